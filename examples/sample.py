"""The main job on the bundled sample: open it, show its structure, sections,
stories, text and Markdown, lay the paragraphs out on pages, edit one
paragraph by its ID, save, reopen the saved bytes and show the edit read
back. Grows with each capability.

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

    # The same content as Markdown, each block behind a marker that names its anchor.
    print("\nmarkdown\n" + doc.export_markdown(revision_view="accepted")["markdown"])

    # Lay the paragraphs out on pages. The engine measures no text: here each
    # paragraph is taken as lines of 60 UTF-16 units, 18 px high.
    measured = []
    for number, paragraph in enumerate(doc.paragraphs()):
        units = len(paragraph.text.encode("utf-16-le")) // 2
        lines = [{"headRun": 0, "headChar": start, "tailRun": 0,
                  "tailChar": min(start + 60, units), "width": 0, "ascent": 14,
                  "descent": 4, "lineHeight": 18} for start in range(0, max(units, 1), 60)]
        measured.append({
            "block": {"kind": "paragraph", "id": number,
                      "runs": [{"kind": "text", "text": paragraph.text}]},
            "measure": {"kind": "paragraph", "lines": lines, "totalHeight": 18 * len(lines)}})
    layout = doc.layout({"measured": measured})
    print("\nlayout\n  %r, %d fragment(s) on the first page" % (
        layout, len(layout.to_dict()["pages"][0]["fragments"])))

    # Edit one paragraph by its ID, save, reopen the saved bytes and read the
    # edited paragraph back by the same ID.
    print("\nedit")
    editable = next((p for p in doc.paragraphs() if p.id and p.text and not p.style), None)
    editable = editable or next((p for p in doc.paragraphs() if p.id and p.text), None)
    if editable is None:
        print("  no paragraph carries an ID to edit by")
    else:
        new_text = "Edited: " + editable.text
        try:
            edit = doc.replace_text(editable.id, new_text)
            print("  %s before: %s" % (editable.id, editable.text))
            print("  %s after:  %s  (%r)" % (editable.id, doc[doc.paragraph_ids.index(
                editable.id)].text, edit))
        except t.UnsupportedEditError as error:
            print("  skipped: %s" % error)
            editable = None
    saved = doc.save(now="2026-01-01T00:00:00.000Z")
    again = t.Document.open(saved)
    print("\nsaved %d bytes; reopened with %d paragraph(s), text %s" % (
        len(saved), len(again), "kept" if again.text == doc.text else "CHANGED"))
    if editable is not None:
        print("  %s reread: %s" % (editable.id, again[again.paragraph_ids.index(editable.id)].text))


if __name__ == "__main__":
    main(sys.argv)
