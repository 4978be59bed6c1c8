"""The sample draws what stands around the paragraphs as the document
writes it: tables ruled, shaded, merged and placed as the package says,
the first section's header and footer, the footnotes a page refers to at
its foot, and inline pictures."""

import pathlib
import subprocess
import sys

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, inline_picture, png, relationships_xml, story_xml, word_parts

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import measure  # noqa: E402  (lives beside the sample, not in a package)
import page_regions  # noqa: E402

SECTION = ('<w:sectPr>%s<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
           'w:bottom="1440" w:left="1440" w:header="720" w:footer="720"/></w:sectPr>')
LEFT, PAGE_HEIGHT = 96, 1056


def measurer():
    fonts = EXAMPLES / "fonts"
    return measure.Measurer("DejaVu Sans", {
        (False, False): measure.Face.read(fonts / "DejaVuSans.ttf"),
        (True, False): measure.Face.read(fonts / "DejaVuSans-Bold.ttf")})


def laid_out(body, styles=None, settings=None, related=(), section=""):
    """The document, its pages (page_regions.Pages) and its first page of
    the display list, of a package holding `body` closed by a Letter
    section."""
    data = docx(None, word_parts(styles=styles, settings=settings, body=body + SECTION % section,
                                 related=related))
    doc = t.Document.open(data)
    pages = page_regions.document_pages(doc, measurer(), data)
    return doc, pages, pages.display_list.to_dict()["pages"][0]


def para(text, props="", run_props=""):
    return ('<w:p><w:pPr>%s</w:pPr><w:r><w:rPr>%s</w:rPr><w:t xml:space="preserve">%s</w:t>'
            '</w:r></w:p>' % (props, run_props, text))


def texts(primitives):
    return {item["text"]: item for item in primitives if item["kind"] == "text" and
            item["text"].strip()}


def lines(page):
    """The page's lines as (x1, y1, x2, y2, width, colour)."""
    return [(item["x1"], item["y1"], item["x2"], item["y2"], item["strokeWidth"], item["color"])
            for item in page["primitives"] if item["kind"] == "line"]


def table(rows, props="", widths=(2000, 2000, 2000), cell_props=None):
    """A table of `rows` (lists of cell texts); `cell_props[(row, cell)]`
    gives a cell's properties."""
    grid = "".join('<w:gridCol w:w="%d"/>' % width for width in widths)
    xml = "<w:tbl><w:tblPr>%s</w:tblPr><w:tblGrid>%s</w:tblGrid>" % (props, grid)
    for r, row in enumerate(rows):
        xml += "<w:tr>"
        for c, text in enumerate(row):
            tcpr = (cell_props or {}).get((r, c), "")
            xml += "<w:tc><w:tcPr>%s</w:tcPr>%s</w:tc>" % (tcpr, para(text))
        xml += "</w:tr>"
    return xml + "</w:tbl>"


def edges(names, value='w:val="single" w:sz="4" w:color="000000"'):
    return "<w:tblBorders>%s</w:tblBorders>" % "".join(
        "<w:%s %s/>" % (name, value if name in names else 'w:val="none"')
        for name in ("top", "left", "bottom", "right", "insideH", "insideV"))


GRID_STYLES = ('<w:style w:type="table" w:styleId="Ruled"><w:tblPr>%s</w:tblPr></w:style>'
               '<w:style w:type="table" w:styleId="Grid"><w:basedOn w:val="Ruled"/></w:style>'
               % edges(("top", "left", "bottom", "right", "insideH", "insideV"),
                       'w:val="single" w:sz="12" w:color="FF0000"'))
ROWS = [["a1", "b1", "c1"], ["a2", "b2", "c2"]]
# Column edges at 96 px less the 7.2 px cell margin, every 133.333 px.
COLUMN_XS = [LEFT - 7.2 + 400 / 3 * n for n in range(4)]


def vertical_xs(page):
    return sorted({round(x1, 1) for x1, y1, x2, y2, _, _ in lines(page) if x1 == x2})


@pytest.mark.parametrize("props, styles, xs, width, colour", [
    # No borders named anywhere: no line at all.
    ("", None, [], None, None),
    # A frame without inner vertical lines.
    (edges(("top", "left", "bottom", "right", "insideH")), None,
     [COLUMN_XS[0], COLUMN_XS[3]], 1, "#000000"),
    # The full grid, from the style's base, 1.5 pt wide and red.
    ('<w:tblStyle w:val="Grid"/>', GRID_STYLES, COLUMN_XS, 2, "#FF0000"),
], ids=["none", "frame-without-inside-vertical", "style-grid"])
def test_table_borders_come_from_the_table_and_its_style(props, styles, xs, width, colour):
    _, _, page = laid_out(table(ROWS, props), styles=styles)
    assert vertical_xs(page) == [pytest.approx(x, abs=0.1) for x in xs]
    assert {(line[4], line[5]) for line in lines(page)} == ({(width, colour)} if xs else set())
    if xs:
        rows = sorted({round(y1, 1) for x1, y1, x2, y2, _, _ in lines(page) if y1 == y2})
        assert len(rows) == 3  # above, between and below the two rows


@pytest.mark.parametrize("value, width, colour, style", [
    ('w:val="single" w:color="auto"', 1, "#000000", "solid"),
    ('w:val="single" w:sz="-8" w:color="red"', 1, "#000000", "solid"),
    ('w:val="single" w:sz="500" w:color="12345"', 1, "#000000", "solid"),
    ('w:val="single" w:sz="x" w:color="00FF00"', 1, "#00FF00", "solid"),
    ('w:val="fancyArtwork" w:sz="24" w:color="0000FF"', 4, "#0000FF", "solid"),
    ('w:val="double" w:sz="24"', 4, "#000000", "double"),
], ids=["auto-colour", "negative", "too-wide", "not-a-number", "unknown-style", "double"])
def test_bad_border_values_draw_the_thinnest_single_black_line(value, width, colour, style):
    names = ("top", "left", "bottom", "right", "insideH", "insideV")
    _, _, page = laid_out(table(ROWS, edges(names, value)))
    found = {(item["strokeWidth"], item["color"], item.get("borderStyle")) for item in
             page["primitives"] if item["kind"] == "line"}
    assert found == {(width, colour, style)}


def test_a_right_to_left_table_runs_from_the_right():
    _, _, page = laid_out(table([["FIRST", "SECOND", "THIRD"]], "<w:bidiVisual/>"))
    found = texts(page["primitives"])
    assert found["THIRD"]["x"] < found["SECOND"]["x"] < found["FIRST"]["x"]
    # The table keeps to the right margin.
    assert found["FIRST"]["x"] + found["FIRST"]["width"] <= 720


def test_a_shaded_cell_paints_its_fill_behind_its_text():
    _, _, page = laid_out(table(ROWS, cell_props={
        (1, 1): '<w:shd w:val="clear" w:color="auto" w:fill="D9E2F3"/>'}))
    text = texts(page["primitives"])["b2"]
    fills = [item for item in page["primitives"] if item["kind"] == "rect"
             and item.get("fill") == "#D9E2F3"]
    assert len(fills) == 1
    rect = fills[0]
    assert rect["x"] <= text["x"] < rect["x"] + rect["w"]
    assert rect["y"] < text["baselineY"] <= rect["y"] + rect["h"]


GRID = edges(("top", "left", "bottom", "right", "insideH", "insideV"))


def test_cells_merged_down_a_column_are_one_cell_without_a_line_between():
    _, _, page = laid_out(table([["merged", "b1"], ["", "b2"]], GRID, widths=(3000, 3000),
                                cell_props={(0, 0): '<w:vMerge w:val="restart"/>',
                                            (1, 0): "<w:vMerge/>"}))
    found = texts(page["primitives"])
    assert "merged" in found
    # The edge between the rows runs under the second column only.
    inner = [line for line in lines(page) if line[1] == line[3]
             and found["b1"]["baselineY"] < line[1] < found["b2"]["baselineY"]]
    assert inner and all(min(line[0], line[2]) >= LEFT - 7.2 + 200 - 0.1 for line in inner)
    cells = [item for item in page["primitives"] if item["kind"] == "line" and
             item.get("cell", {}).get("rowSpan") == 2]
    assert cells


@pytest.mark.parametrize("rows, cell_props", [
    # A continuation with no cell above it.
    ([["first", "b1"]], {(0, 0): "<w:vMerge/>"}),
    # A span that runs past the last row.
    ([["a1", "b1"], ["first", "b2"]], {(1, 0): '<w:vMerge w:val="restart"/>'}),
], ids=["continuation-alone", "span-past-the-end"])
def test_a_merge_that_cannot_be_made_is_drawn_as_a_plain_cell(rows, cell_props):
    _, _, page = laid_out(table(rows, GRID, widths=(3000, 3000), cell_props=cell_props))
    assert "first" in texts(page["primitives"])


def test_rows_keep_their_height_and_cells_their_vertical_alignment():
    props = {(0, 0): '<w:vAlign w:val="bottom"/>'}
    body = table([["low", "top"]], GRID, widths=(3000, 3000), cell_props=props).replace(
        "<w:tr>", '<w:tr><w:trPr><w:trHeight w:val="1440"/></w:trPr>') + para("after")
    _, _, page = laid_out(body)
    found = texts(page["primitives"])
    # The row is an inch tall: the text after it starts below that inch.
    assert found["after"]["baselineY"] > LEFT + 96
    assert found["low"]["baselineY"] - found["top"]["baselineY"] > 60


MODERN = ('<w:compat><w:compatSetting w:name="compatibilityMode" '
          'w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat>')


@pytest.mark.parametrize("props, settings, x", [
    ('<w:jc w:val="center"/>', None, 96 + (624 - 400) / 2),
    ('<w:tblInd w:w="720" w:type="dxa"/>', None, 96 + 48 - 7.2),
    # A document asking for the newer layout rules lines the table's edge up instead.
    ("", MODERN, 96),
], ids=["centred", "indented", "edge-at-the-margin"])
def test_a_table_sits_where_its_alignment_and_indent_put_it(props, settings, x):
    _, _, page = laid_out(table(ROWS, props + GRID), settings=settings)
    assert vertical_xs(page)[0] == pytest.approx(x, abs=0.1)


BANDED = ('<w:style w:type="table" w:styleId="Banded"><w:tblStylePr w:type="firstRow">'
          '<w:rPr><w:b/></w:rPr><w:tcPr><w:shd w:val="clear" w:fill="4472C4"/><w:tcBorders>'
          '<w:bottom w:val="single" w:sz="12" w:color="4472C4"/></w:tcBorders></w:tcPr>'
          '</w:tblStylePr><w:tblStylePr w:type="band1Horz"><w:tcPr>'
          '<w:shd w:val="clear" w:fill="D9E2F3"/></w:tcPr></w:tblStylePr></w:style>')


@pytest.mark.parametrize("look, fills", [
    # The header row bold, shaded and ruled below; the rows after it banded from the first.
    ('<w:tblLook w:val="04A0"/>', {"a1": "#4472C4", "a2": "#D9E2F3", "a3": None}),
    # No header row: banding starts at the first row.
    ('<w:tblLook w:firstRow="0" w:val="04A0"/>', {"a1": "#D9E2F3", "a2": None, "a3": "#D9E2F3"}),
    # No banding either; and no look turns nothing on.
    ('<w:tblLook w:val="0220"/>', {"a1": "#4472C4", "a2": None, "a3": None}),
    ("", {"a1": None, "a2": None, "a3": None}),
], ids=["header-and-bands", "bands-only", "header-only", "no-look"])
def test_a_table_styles_conditional_formats_apply_as_the_look_turns_them_on(look, fills):
    rows = [["a1", "b1"], ["a2", "b2"], ["a3", "b3"]]
    _, _, page = laid_out(table(rows, '<w:tblStyle w:val="Banded"/>' + look, widths=(3000, 3000)),
                          styles=BANDED)
    found = texts(page["primitives"])
    rects = [item for item in page["primitives"] if item["kind"] == "rect"]
    for name, fill in fills.items():
        text = found[name]
        behind = [rect["fill"] for rect in rects if rect["x"] <= text["x"] < rect["x"] + rect["w"]
                  and rect["y"] < text["baselineY"] <= rect["y"] + rect["h"]]
        assert behind == ([fill] if fill else []), name
        assert text["font"].startswith("700 " if fill == "#4472C4" else "400 ")
    header = fills["a1"] == "#4472C4"
    assert any(line[5] == "#4472C4" for line in lines(page)) == header


HEADER = story_xml("hdr", para("HEADER TEXT"))
FOOTER = story_xml("ftr", '<w:p><w:r><w:t xml:space="preserve">Page </w:t></w:r>'
                          '<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>'
                          ' PAGE </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/>'
                          '</w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/>'
                          '</w:r></w:p>')
REFERENCES = ('<w:headerReference w:type="default" r:id="rId7"/>'
              '<w:footerReference w:type="default" r:id="rId8"/>')
RELATED = [("rId7", "header", "header1.xml", HEADER), ("rId8", "footer", "footer1.xml", FOOTER)]


def test_the_default_header_and_footer_are_drawn_on_page_one():
    _, _, page = laid_out(para("Body"), related=RELATED, section=REFERENCES)
    header = texts(page["header"]["primitives"])
    footer = texts(page["footer"]["primitives"])
    assert "HEADER TEXT" in header and "1" in footer and "Page " in footer
    body = texts(page["primitives"])["Body"]
    # The header 0.5 in from the top, over the body; the footer over the page's foot.
    assert 48 < header["HEADER TEXT"]["baselineY"] < body["baselineY"]
    assert body["baselineY"] < footer["1"]["baselineY"] < PAGE_HEIGHT - 48
    assert page["header"]["rId"] == "rId7"


def test_a_title_page_shows_its_own_first_page_header():
    first = story_xml("hdr", para("FIRST PAGE"))
    related = RELATED + [("rId9", "header", "header2.xml", first)]
    section = REFERENCES + '<w:headerReference w:type="first" r:id="rId9"/><w:titlePg/>'
    _, pages, page = laid_out(para("One") + para("Two", "<w:pageBreakBefore/>"),
                              related=related, section=section)
    second = pages.display_list.to_dict()["pages"][1]
    assert list(texts(page["header"]["primitives"])) == ["FIRST PAGE"]
    assert list(texts(second["header"]["primitives"])) == ["HEADER TEXT"]


def test_a_header_taller_than_the_top_margin_pushes_the_body_down():
    tall = story_xml("hdr", "".join(para("Line %d" % n) for n in range(8)))
    _, _, page = laid_out(para("Body"), related=[("rId7", "header", "header1.xml", tall)],
                          section='<w:headerReference w:type="default" r:id="rId7"/>')
    last = texts(page["header"]["primitives"])["Line 7"]
    assert texts(page["primitives"])["Body"]["baselineY"] > last["baselineY"]


def test_a_header_taller_than_the_page_is_cut_off_at_its_foot():
    tall = story_xml("hdr", "".join(para("Line %d" % n) for n in range(200)))
    _, _, page = laid_out(para("Body"), related=[("rId7", "header", "header1.xml", tall)],
                          section='<w:headerReference w:type="default" r:id="rId7"/>')
    drawn = texts(page["header"]["primitives"])
    assert "Line 0" in drawn and "Line 199" not in drawn
    assert all(item["baselineY"] <= PAGE_HEIGHT for item in drawn.values())


def test_a_header_picture_is_registered_for_its_header():
    header = story_xml("hdr", "<w:p>%s</w:p>" % inline_picture("rId1", 40, 20))
    related = [("rId7", "header", "header1.xml", header),
               ("rId8", "image", "media/logo.png", png(40, 20))]
    parts = {"word/_rels/header1.xml.rels": relationships_xml([("rId1", "image",
                                                                "media/logo.png")])}
    data = docx(None, dict(word_parts(body=para("Body") + SECTION % (
        '<w:headerReference w:type="default" r:id="rId7"/>'), related=related), **parts))
    doc = t.Document.open(data)
    pages = page_regions.document_pages(doc, measurer(), data)
    header = pages.display_list.to_dict()["pages"][0]["header"]
    image, = [item for item in header["primitives"] if item["kind"] == "image"]
    assert (image["relId"], image["w"], image["h"]) == ("rId1", 40, 20)
    measurer().register(doc)
    assert doc.render_png(pages.display_list, 0).skipped_images == 0


NOTES = story_xml("footnotes", '<w:footnote w:id="3"><w:p><w:r><w:footnoteRef/></w:r>'
                               '<w:r><w:t xml:space="preserve"> The note text.</w:t></w:r></w:p>'
                               '</w:footnote>')
NOTE_BODY = ('<w:p><w:r><w:t>Noted</w:t></w:r><w:r><w:rPr><w:vertAlign w:val="superscript"/>'
             '</w:rPr><w:footnoteReference w:id="3"/></w:r></w:p>')


@pytest.mark.parametrize("settings, mark", [
    (None, "1"),
    ('<w:footnotePr><w:numFmt w:val="lowerRoman"/></w:footnotePr>', "i"),
], ids=["decimal", "lower-roman"])
def test_a_footnote_is_numbered_raised_and_drawn_at_the_foot_of_its_page(settings, mark):
    _, _, page = laid_out(NOTE_BODY, settings=settings,
                          related=[("rId7", "footnotes", "footnotes.xml", NOTES)])
    body = texts(page["primitives"])
    noted, reference = body["Noted"], body[mark]
    assert reference["baselineY"] < noted["baselineY"]  # raised
    area, = page["noteAreas"]
    note = texts(area["primitives"])
    assert note[mark]["baselineY"] < note[" The note text."]["baselineY"]
    assert area["y"] > PAGE_HEIGHT / 2 and area["separatorPrimitives"]
    assert area["noteIds"] == [3]


def test_endnotes_follow_the_body_numbered_in_lower_roman():
    notes = story_xml("endnotes", '<w:endnote w:id="5"><w:p><w:r><w:endnoteRef/></w:r>'
                                  '<w:r><w:t xml:space="preserve"> The end note.</w:t></w:r>'
                                  '</w:p></w:endnote>')
    body = NOTE_BODY.replace("footnoteReference w:id=\"3\"", "endnoteReference w:id=\"5\"")
    _, _, page = laid_out(body + para("Last"),
                          related=[("rId7", "endnotes", "endnotes.xml", notes)])
    found = texts(page["primitives"])
    reference, mark = [item for item in page["primitives"] if item.get("text") == "i"]
    assert reference["baselineY"] < found["Noted"]["baselineY"]
    assert found["Last"]["baselineY"] < mark["baselineY"] < found[" The end note."]["baselineY"]
    assert "noteAreas" not in page


def separator_note(kind, props):
    return ('<w:%s w:type="separator" w:id="-1"><w:p><w:pPr>%s</w:pPr><w:r><w:separator/>'
            '</w:r></w:p></w:%s>' % (kind, props, kind))


@pytest.mark.parametrize("props, span", [
    ("", (LEFT, LEFT + 144)),
    # A separator that reads right to left stands at the right.
    ("<w:bidi/>", (LEFT + 624 - 144, LEFT + 624)),
], ids=["left-to-right", "right-to-left"])
def test_a_note_separator_stands_at_its_paragraphs_start_side(props, span):
    footnotes = story_xml("footnotes", separator_note("footnote", props) + NOTES[
        NOTES.index("<w:footnote "):NOTES.rindex("</w:footnotes>")])
    _, _, page = laid_out(NOTE_BODY, related=[("rId7", "footnotes", "footnotes.xml", footnotes)])
    line, = page["noteAreas"][0]["separatorPrimitives"]
    assert (line["x1"], line["x2"]) == pytest.approx(span)
    endnotes = story_xml("endnotes", separator_note("endnote", props) + '<w:endnote w:id="5">'
                         '<w:p><w:r><w:t>End.</w:t></w:r></w:p></w:endnote>')
    body = NOTE_BODY.replace("footnoteReference w:id=\"3\"", "endnoteReference w:id=\"5\"")
    _, _, page = laid_out(body, related=[("rId7", "endnotes", "endnotes.xml", endnotes)])
    rule, = [item for item in page["primitives"] if item["kind"] == "line"]
    assert (rule["x1"], rule["x2"]) == pytest.approx(span)



def test_an_endnote_picture_is_drawn_with_the_body():
    # Endnotes are drawn in the body's list: their pictures resolve there,
    # apart from the body's own pictures of the same relationship ID.
    notes = story_xml("endnotes", '<w:endnote w:id="5"><w:p><w:r><w:t>End.</w:t></w:r>%s'
                      '</w:p></w:endnote>' % inline_picture("rId1", 40, 20))
    related = [("rId7", "endnotes", "endnotes.xml", notes),
               ("rId8", "image", "media/logo.png", png(40, 20))]
    parts = {"word/_rels/endnotes.xml.rels": relationships_xml([("rId1", "image",
                                                                 "media/logo.png")])}
    body = NOTE_BODY.replace("footnoteReference w:id=\"3\"", "endnoteReference w:id=\"5\"")
    data = docx(None, dict(word_parts(body=body + SECTION % "", related=related), **parts))
    doc = t.Document.open(data)
    pages = page_regions.document_pages(doc, measurer(), data)
    images = [item for item in pages.display_list.to_dict()["pages"][0]["primitives"]
              if item["kind"] == "image"]
    assert [(item["w"], item["h"]) for item in images] == [(40, 20)]
    measurer().register(doc)
    assert doc.render_png(pages.display_list, 0).skipped_images == 0

def picture_parts(data):
    return [("rId7", "image", "media/image1.png", data)]


def test_an_inline_picture_is_drawn_at_its_extent():
    doc, pages, page = laid_out("<w:p>%s</w:p>" % inline_picture("rId7", 100, 50),
                                related=picture_parts(png(100, 50)))
    image, = [item for item in page["primitives"] if item["kind"] == "image"]
    assert (image["relId"], image["w"], image["h"]) == ("rId7", 100, 50)
    measurer().register(doc)
    assert doc.render_png(pages.display_list, 0).skipped_images == 0


def test_a_picture_wider_than_its_line_is_scaled_to_it():
    _, _, page = laid_out("<w:p>%s</w:p>" % inline_picture("rId7", 1248, 100),
                          related=picture_parts(png(8, 8)))
    image, = [item for item in page["primitives"] if item["kind"] == "image"]
    assert (image["w"], image["h"]) == (pytest.approx(624), pytest.approx(50))


def test_a_picture_that_cannot_be_decoded_is_counted_and_left_out():
    _, pages, page = laid_out("<w:p>%s</w:p>" % inline_picture("rId7", 100, 50) + para("after"),
                              related=picture_parts(b"not a picture"))
    assert not [item for item in page["primitives"] if item["kind"] == "image"]
    assert pages.left_out["picture that cannot be decoded"] == 1


def test_a_package_without_package_relationships_keeps_its_formats():
    body = para("Centred", '<w:jc w:val="center"/>') + SECTION % ""
    data = docx(None, dict(word_parts(body=body), **{"_rels/.rels": None}))
    doc = t.Document.open(data)
    pages = page_regions.document_pages(doc, measurer(), data)
    text = texts(pages.display_list.to_dict()["pages"][0]["primitives"])["Centred"]
    assert text["x"] + text["width"] / 2 == pytest.approx(96 + 624 / 2, abs=0.5)


def test_a_page_that_cannot_be_written_fails_the_job_in_one_line(tmp_path):
    taken = tmp_path / "taken"
    taken.write_text("a file, not a folder")
    result = subprocess.run([sys.executable, str(EXAMPLES / "sample.py"), "--out", str(taken)],
                            capture_output=True, text=True, check=False)
    assert result.returncode == 1
    assert len(result.stderr.splitlines()) == 1 and "page 1 not written" in result.stderr


def gridless(widths, props="", width_type="dxa"):
    cells = "".join('<w:tc><w:tcPr><w:tcW w:w="%s" w:type="%s"/></w:tcPr>%s</w:tc>' % (
        width, width_type, para("c%d" % n)) for n, width in enumerate(widths))
    return "<w:tbl><w:tblPr>%s%s</w:tblPr><w:tr>%s</w:tr></w:tbl>" % (props, GRID, cells)


@pytest.mark.parametrize("table_xml, edges_at", [
    (gridless([2000, 4000]), [0, 400 / 3, 400]),
    # Half and a quarter of the table's 6000 twips.
    (gridless([2500, 1250], '<w:tblW w:w="6000" w:type="dxa"/>', "pct"), [0, 200, 300]),
    # A cell without a usable width shares what the others leave of the text width.
    (gridless([3000, "auto"]), [0, 200, 624]),
    (gridless([3000, -5]), [0, 200, 624]),
    (gridless([3000, 99999]), [0, 200, 624]),
    # The table's own width bounds what the cells ask for.
    (gridless([6000, 6000], '<w:tblW w:w="6000" w:type="dxa"/>'), [0, 200, 400]),
    # A row's room before its cells takes its share: no cell stands there.
    (gridless([3000]).replace("<w:tr>", '<w:tr><w:trPr><w:gridBefore w:val="1"/>'
                              '<w:wBefore w:w="1500" w:type="dxa"/></w:trPr>'), [100, 300]),
], ids=["twips", "percent-of-the-table", "auto", "negative", "past-the-page", "bounded",
        "room-before"])
def test_a_table_without_a_grid_takes_its_cells_widths(table_xml, edges_at):
    _, _, page = laid_out(table_xml)
    assert vertical_xs(page) == [pytest.approx(COLUMN_XS[0] + x, abs=2) for x in edges_at]


RULE = 'w:val="single" w:sz="%d" w:color="%s"'


def horizontal_lines(page, between):
    """The lines across the page between two baselines."""
    low, high = between
    return {(line[4], line[5]) for line in lines(page)
            if line[1] == line[3] and low < line[1] < high}


@pytest.mark.parametrize("upper, lower, drawn", [
    # A white bottom over a black 1.5 pt top: the wider wins.
    ('<w:bottom %s/>' % (RULE % (4, "FFFFFF")), '<w:top %s/>' % (RULE % (12, "000000")),
     {(2, "#000000")}),
    # The same width: the darker wins.
    ('<w:bottom %s/>' % (RULE % (4, "FFFFFF")), '<w:top %s/>' % (RULE % (4, "000000")),
     {(1, "#000000")}),
    # None on one side, a line on the other: the line.
    ('<w:bottom w:val="nil"/>', '<w:top %s/>' % (RULE % (4, "FF0000")), {(1, "#FF0000")}),
], ids=["wider", "darker", "none-and-a-line"])
def test_an_edge_two_rows_share_draws_the_stronger_line(upper, lower, drawn):
    props = {(0, 0): "<w:tcBorders>%s</w:tcBorders>" % upper,
             (1, 0): "<w:tcBorders>%s</w:tcBorders>" % lower}
    _, _, page = laid_out(table([["up"], ["down"]], widths=(3000,), cell_props=props))
    found = texts(page["primitives"])
    assert horizontal_lines(page, (found["up"]["baselineY"], found["down"]["baselineY"])) == drawn


def test_a_merged_cell_takes_its_bottom_from_its_last_continuation():
    rule = "<w:tcBorders><w:bottom %s/></w:tcBorders>" % (RULE % (12, "0000FF"))
    _, _, page = laid_out(table([["merged", "b1"], ["", "b2"], ["after", "b3"]],
                                widths=(3000, 3000),
                                cell_props={(0, 0): '<w:vMerge w:val="restart"/>',
                                            (1, 0): "<w:vMerge/>" + rule}))
    found = texts(page["primitives"])
    under = [line for line in lines(page) if line[1] == line[3] and line[5] == "#0000FF"]
    assert len(under) == 1
    x1, y, x2 = under[0][:3]
    assert found["b2"]["baselineY"] < y < found["after"]["baselineY"]
    assert x1 < found["merged"]["x"] < x2


def test_a_rows_border_exceptions_rule_that_row():
    exception = ('<w:tblPrEx><w:tblBorders><w:top %s/><w:bottom %s/></w:tblBorders></w:tblPrEx>'
                 % (RULE % (12, "00AA00"), RULE % (12, "00AA00")))
    xml = table([["a1"], ["a2"], ["a3"]], widths=(3000,))
    xml = xml.replace("<w:tr>", "<w:tr>%s" % exception, 2).replace(
        "<w:tr>%s" % exception, "<w:tr>", 1)  # the second row only
    _, _, page = laid_out(xml)
    found = texts(page["primitives"])
    green = sorted(line[1] for line in lines(page) if line[5] == "#00AA00" and line[1] == line[3])
    assert len(green) == 2
    assert found["a1"]["baselineY"] < green[0] < found["a2"]["baselineY"] < green[1] < found[
        "a3"]["baselineY"]


def vml_picture(rel, style):
    return ('<w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" style="%s">'
            '<v:imagedata xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships" r:id="%s" o:title=""  xmlns:o="urn:schemas-microsoft-com:office:'
            'office"/></v:shape></w:pict></w:r>' % (style, rel))


@pytest.mark.parametrize("style, drawn, left_out", [
    ("width:75pt;height:37.5pt", (100, 50), None),
    ("WIDTH: 1in; height: 48px", (96, 48), None),
    ("position:absolute;width:75pt;height:37.5pt", None, "floating picture"),
    ("width:75qq;height:37.5pt", None, "picture that cannot be decoded"),
], ids=["points", "inches-and-px", "absolute", "unknown-unit"])
def test_a_vml_picture_in_the_text_is_drawn_at_its_size(style, drawn, left_out):
    _, pages, page = laid_out("<w:p>%s</w:p>" % vml_picture("rId7", style) + para("after"),
                              related=picture_parts(png(100, 50)))
    images = [(item["w"], item["h"]) for item in page["primitives"] if item["kind"] == "image"]
    assert images == ([pytest.approx(drawn)] if drawn else [])
    assert (not pages.left_out) if left_out is None else pages.left_out[left_out] == 1


def check_box(state):
    return ('<w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="Check1"/>'
            '<w:enabled/><w:checkBox><w:sizeAuto/>%s</w:checkBox></w:ffData></w:fldChar></w:r>'
            '<w:r><w:instrText xml:space="preserve"> FORMCHECKBOX </w:instrText></w:r>'
            '<w:r><w:fldChar w:fldCharType="end"/></w:r>' % state)


def test_check_boxes_show_their_state():
    states = ['<w:default w:val="0"/><w:checked/>', '<w:default w:val="1"/>',
              '<w:default w:val="0"/>', '<w:default w:val="1"/><w:checked w:val="0"/>']
    body = "<w:p>%s</w:p>" % "".join(check_box(state) + '<w:r><w:t xml:space="preserve"> '
                                      '</w:t></w:r>' for state in states)
    _, pages, page = laid_out(body)
    shown = "".join(item["text"] for item in page["primitives"] if item["kind"] == "text")
    assert shown.split() == ["\u2612", "\u2612", "\u2610", "\u2610"]
    assert not pages.left_out
