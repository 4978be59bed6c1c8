"""The main job on the bundled sample: open it, then show its structure,
sections, stories and text. Grows with each capability.

    python examples/sample.py [path/to/file.docx]
"""

import pathlib
import sys

import tarnwickdale_docx as t

TWIPS_PER_INCH = 1440


def inches(twips):
    return "?" if twips is None else "%.2fin" % (twips / TWIPS_PER_INCH)


def main(argv):
    path = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).with_name(
        "sample.docx")
    print("tarnwickdale_docx %s" % t.__version__)
    doc = t.Document.open_path(path)
    print("opened %s: %r" % (path.name, doc))

    structure = doc.structure()
    print("\nstructure")
    for name in ("body_paragraphs", "body_tables", "sections", "headers", "footers",
                 "footnotes", "endnotes"):
        print("  %-16s %d" % (name, getattr(structure, name)))

    print("\nsections")
    for number, section in enumerate(doc.sections(), 1):
        print("  %d. %s x %s %s, margins %s/%s/%s/%s, %d paragraph(s)" % (
            number, inches(section.page_width), inches(section.page_height),
            section.orientation or "portrait", inches(section.margin_top),
            inches(section.margin_right), inches(section.margin_bottom),
            inches(section.margin_left), len(section.paragraphs)))

    for title, stories in (("headers", doc.headers()), ("footers", doc.footers())):
        print("\n%s" % title)
        for story in stories:
            print("  %s: %r" % (story.rel_id, story.text))

    print("\ntables")
    for number, table in enumerate(doc.tables(), 1):
        print("  %d. %d row(s) x %d cell(s)" % (
            number, len(table), max((len(row) for row in table.rows), default=0)))

    print("\nparagraphs")
    for paragraph in doc.paragraphs():
        if paragraph.text:
            style = " [%s]" % paragraph.style if paragraph.style else ""
            print("  %s%s %s" % (paragraph.id or "-", style, paragraph.text))

    if doc.warnings:
        print("\nwarnings")
        for warning in doc.warnings:
            print("  " + warning)

    print("\ntext\n" + doc.text)

    # Edit the first paragraph that has an ID, save, and read the result back.
    editable = next((p for p in doc.paragraphs() if p.id and p.text), None)
    if editable is None:
        print("\nedit\n  no paragraph carries an ID to edit by")
    else:
        try:
            edit = doc.replace_text(editable.id, editable.text.upper())
            print("\nedit\n  %r" % edit)
        except t.UnsupportedEditError as error:
            print("\nedit\n  skipped: %s" % error)
    saved = doc.save(now="2026-01-01T00:00:00.000Z")
    again = t.Document.open(saved)
    print("\nsaved %d bytes; reopened with %d paragraph(s), text %s" % (
        len(saved), len(again), "unchanged" if again.text == doc.text else "CHANGED"))


if __name__ == "__main__":
    main(sys.argv)
