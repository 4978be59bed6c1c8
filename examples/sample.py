"""The main job on the bundled sample: open it, show its structure, sections,
stories, text and Markdown, measure its paragraphs and tables with a real font
(examples/measure.py), lay them out on pages, each section in its own page
setup and columns, each line placed as its paragraph's alignment and
direction say, render the
first page to a PNG file with its header, footer and footnotes
(examples/page_regions.py), edit one paragraph by its ID, save, reopen the
saved bytes and show the edit read back. A package the engine refuses to
open, and a page that cannot be written, end the job with one line on
standard error and status 1.

    python examples/sample.py [path/to/file.docx] [--out DIR]

The page is written as <name>-page-1.png, named after the package, into DIR
(made when missing), or into the current directory.
"""

import argparse
import pathlib
import struct
import sys

import tarnwickdale_docx as t

import package_format  # beside the sample, as the modules that lay it out

HERE = pathlib.Path(__file__).resolve().parent
FONTS = HERE / "fonts"
FAMILY = "DejaVu Sans"
TWIPS_PER_INCH = 1440


def inches(twips):
    return "?" if twips is None else "%.2fin" % (twips / TWIPS_PER_INCH)


def render_first_page(doc, path, out, formats):
    """Measures the document with the bundled faces, lays it out in the
    formats its package gives (a PackageFormat), renders page 1 and writes
    it; returns the job's status. Whatever cannot be laid out or rendered
    is said, and the job goes on; a page that cannot be written ends it."""
    print("\nlayout")
    try:
        import envelope
        import measure
        import page_regions
        measurer = measure.Measurer(FAMILY, {
            (False, False): measure.Face.read(FONTS / "DejaVuSans.ttf"),
            (True, False): measure.Face.read(FONTS / "DejaVuSans-Bold.ttf")})
    except ImportError as error:
        print("  no page: the measurer needs uharfbuzz (%s); pip install uharfbuzz" % error)
        return 0
    try:
        pages = page_regions.document_pages(doc, measurer, formats=formats)
    except t.ExportError as error:
        print("  no layout: the body could not be read: %s" % error)
        return 0
    except (t.LayoutError, ValueError) as error:
        print("  no layout: %s" % error)
        return 0
    if pages.note:
        print("  " + pages.note)
    if pages.left_out:
        print("  left out: " + envelope.left_out_text(pages.left_out))
    listed = pages.layout.to_dict()["pages"]
    print("  %r, %d fragment(s) on the first page" % (
        pages.layout, len(listed[0]["fragments"]) if listed else 0))
    if not listed:
        return 0
    # Italic text paints upright: no oblique face is bundled, so the measurer
    # registers the upright faces for the italic styles too.
    measurer.register(doc)
    try:
        png = doc.render_png(pages.display_list, 0)
    except t.RenderError as error:
        print("  page 1 not rendered: %s" % error)
        return 0
    if png.skipped_images:
        print("  left out: %d picture(s) the renderer could not decode" % png.skipped_images)
    target = out / ("%s-page-1.png" % path.stem)
    try:
        out.mkdir(parents=True, exist_ok=True)
        png.write(str(target))
    except OSError as error:
        # The page was the job's product: not writing it is a failure.
        print("page 1 not written: %s: %s" % (target, error.strerror or error), file=sys.stderr)
        return 1
    # A PNG file's first chunk, after its 8-byte signature, starts with its size.
    width, height = struct.unpack(">II", png.bytes[16:24])
    print("wrote %s (%d\u00d7%d px, %d bytes)" % (target, width, height, len(png)))
    return 0


def refuse(path, message):
    """A package the engine will not open ends the job with one line and
    status 1: its refusal is the whole answer, and nothing is written."""
    print("refused: %s: %s" % (path, message), file=sys.stderr)
    return 1


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("path", nargs="?", type=pathlib.Path, default=HERE / "sample.docx")
    parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path("."),
                        help="the folder the page is written into")
    args = parser.parse_args(argv[1:])
    path, out = args.path, args.out
    try:
        doc = t.Document.open_path(path)
    except OSError as error:
        return refuse(path, error.strerror or error)
    except (t.DocxError, ValueError) as error:
        return refuse(path, error)
    print("tarnwickdale_docx %s" % t.__version__)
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

    # Where the formats and columns are read; a package gone since it
    # opened is stood in for by the one the document saves.
    try:
        package = path.read_bytes()
    except OSError:
        package = doc.save()
    formats = package_format.read_package_format(package)
    # A paragraph's text holds its runs, not what its inline content
    # controls and tracked insertions show: where the page shows more than
    # is printed, a line says so, and where to read it.
    unprinted = formats.unprinted_paragraphs and (
        "  (%d paragraph(s) hold content controls or tracked insertions whose text is not "
        "printed here; the Markdown below shows it)" % formats.unprinted_paragraphs)

    print("\nparagraphs")
    for paragraph in doc.paragraphs():
        if paragraph.text:
            style = " [%s]" % paragraph.style if paragraph.style else ""
            print("  %s%s %s" % (paragraph.id or "-", style, paragraph.text))
    if unprinted:
        print(unprinted)

    if doc.warnings:
        print("\nwarnings")
        for warning in doc.warnings:
            print("  " + warning)

    print("\ntext\n" + doc.text)
    if unprinted:
        print(unprinted)

    # The same content as Markdown, each block behind a marker that names its anchor.
    print("\nmarkdown\n" + doc.export_markdown(revision_view="accepted")["markdown"])

    if render_first_page(doc, path, out, formats):
        return 1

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
    sys.exit(main(sys.argv))
