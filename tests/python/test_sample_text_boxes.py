"""The sample draws a text box that no text wraps around, floating where
its anchor puts it or inline in the flow: its fill, its outline and its
paragraphs, formatted as the package says and set inside its insets. Text
boxes that text wraps around, and those it cannot read, are named on the
left-out line."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, story_xml, text_box, vml_text_box, word_parts
from test_sample_pages import LEFT, SECTION, laid_out, measurer, page_regions, para, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)

TWO = para("First inside") + para("Second inside")
STYLES = ('<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="24"/></w:rPr></w:rPrDefault>'
          '</w:docDefaults>')


def anchored(box, text="Body text"):
    return '<w:p>%s<w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % (box, text)


def rects(primitives):
    return [item for item in primitives if item["kind"] == "rect"]


def outline(primitives):
    return [item for item in primitives if item["kind"] == "line"
            and item.get("borderOwner") == "textBox"]


def test_a_floating_box_draws_its_fill_outline_and_paragraphs_at_its_place():
    box = text_box(TWO, 200, 100, horizontal=("page", "posOffset", 300),
                   vertical=("page", "posOffset", 400))
    _, pages, page = laid_out(anchored(box), styles=STYLES)
    _, _, plain = laid_out(anchored(""), styles=STYLES)
    fill, = rects(page["primitives"])
    assert (fill["x"], fill["y"], fill["w"], fill["h"], fill["fill"]) == (
        300, 400, 200, 100, "#FFFF00")
    sides = outline(page["primitives"])
    assert len(sides) == 4 and {(item["color"], item["strokeWidth"]) for item in sides} == {
        ("#FF0000", 2.0)}
    found = texts(page["primitives"])
    first, second = found["First inside"], found["Second inside"]
    # Inside the default insets (0.1 in across, 0.05 in down) and the outline.
    assert first["x"] == pytest.approx(300 + 2 + 9.6, abs=0.01)
    assert 400 + 2 + 4.8 < first["baselineY"] < second["baselineY"] < 500
    assert second["x"] == first["x"]
    # The body's text stands where it stood without the box.
    body, alone = texts(page["primitives"])["Body text"], texts(plain["primitives"])["Body text"]
    assert (body["x"], body["baselineY"]) == (alone["x"], alone["baselineY"])
    assert "text box" not in envelope.left_out_text(pages.left_out)


def test_a_box_placed_against_its_paragraph_moves_with_it():
    box = text_box(para("Boxed"), 120, 40, horizontal=("column", "posOffset", 50),
                   vertical=("paragraph", "posOffset", 10))
    _, _, page = laid_out(para("Above") + anchored(box, "Anchor"))
    anchor, fill = texts(page["primitives"])["Anchor"], rects(page["primitives"])[0]
    above = texts(page["primitives"])["Above"]
    assert fill["x"] == pytest.approx(LEFT + 50)
    # 10 px below the top of the anchor's line, which is below the line above.
    assert above["baselineY"] < fill["y"] - 10 < anchor["baselineY"]


@pytest.mark.parametrize("fill, line, fills, sides", [
    ("<a:noFill/>", "<a:ln><a:noFill/></a:ln>", [], 0),
    ("<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>",
     "<a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln>", [], 4),
    ("", "", [], 0),
], ids=["no-fill-no-line", "theme-colours", "none-given"])
def test_fills_and_outlines_without_a_plain_colour(fill, line, fills, sides):
    box = text_box(para("Inside"), 200, 60, horizontal=("page", "posOffset", 100),
                   vertical=("page", "posOffset", 300), fill=fill, line=line)
    _, _, page = laid_out(anchored(box))
    assert [item["fill"] for item in rects(page["primitives"])] == fills
    found = outline(page["primitives"])
    assert len(found) == sides
    assert all(item["color"] == "#000000" for item in found)
    assert "Inside" in texts(page["primitives"])


def test_insets_and_text_formatting_come_from_the_package():
    box = text_box('<w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>'
                   '<w:t>Right</w:t></w:r></w:p>', 200, 60,
                   horizontal=("page", "posOffset", 100), vertical=("page", "posOffset", 300),
                   line="", body_pr=(' lIns="0" tIns="0" rIns="190500" bIns="0"', ""))
    _, _, page = laid_out(anchored(box))
    right = texts(page["primitives"])["Right"]
    assert right["font"].startswith("700 ")
    # Right-aligned inside a 20 px right inset.
    assert right["x"] + right["width"] == pytest.approx(100 + 200 - 20, abs=0.01)


def test_an_inline_box_takes_its_height_in_the_flow():
    box = text_box(para("Inline box"), 150, 80, inline=True)
    _, _, page = laid_out(para("Before") + anchored(box, "After"))
    found = texts(page["primitives"])
    fill, = rects(page["primitives"])
    assert fill["x"] == pytest.approx(LEFT) and (fill["w"], fill["h"]) == (150, 80)
    assert found["Before"]["baselineY"] < fill["y"] < found["Inline box"]["baselineY"] < (
        fill["y"] + 80)
    assert found["After"]["baselineY"] > fill["y"] + 80


def test_a_box_that_grows_holds_its_text():
    lines = "".join(para("line %d" % n) for n in range(8))
    grown = text_box(lines, 200, 20, horizontal=("page", "posOffset", 100),
                     vertical=("page", "posOffset", 100),
                     body_pr=("", "<a:spAutoFit/>"))
    fixed = text_box(lines, 200, 20, horizontal=("page", "posOffset", 100),
                     vertical=("page", "posOffset", 100))
    _, _, page = laid_out(anchored(grown))
    height = rects(page["primitives"])[0]["h"]
    assert height > texts(page["primitives"])["line 7"]["baselineY"] - 100
    _, _, page = laid_out(anchored(fixed))
    assert rects(page["primitives"])[0]["h"] == 20


@pytest.mark.parametrize("kwargs, named", [
    ({"wrap": '<wp:wrapSquare wrapText="bothSides"/>'},
     "1 text box(es) with text wrapped around them"),
    ({"wrap": "<wp:wrapTopAndBottom/>"}, "1 text box(es) with text wrapped around them"),
    ({"extent": False}, "1 text box(es)"),
    ({"body_pr": (' lIns="wide"', "")}, "1 text box(es)"),
    ({"body_pr": (' tIns="-5"', "")}, "1 text box(es)"),
], ids=["square", "top-and-bottom", "no-extent", "unreadable-inset", "negative-inset"])
def test_boxes_left_out_are_named(kwargs, named):
    box = text_box(para("Hidden away"), 200, 60, alternate=True, **kwargs)
    _, pages, page = laid_out(anchored(box))
    assert envelope.left_out_text(pages.left_out) == named
    assert "Hidden away" not in texts(page["primitives"])
    assert "Body text" in texts(page["primitives"])


def test_a_box_in_a_table_cell_is_still_named():
    box = text_box(para("Celled"), 100, 40)
    _, pages, _ = laid_out('<w:tbl><w:tblGrid><w:gridCol w:w="4000"/></w:tblGrid><w:tr><w:tc>'
                           '%s</w:tc></w:tr></w:tbl><w:p/>' % anchored(box, "cell"))
    assert envelope.left_out_text(pages.left_out) == "1 text box(es)"


def test_a_header_draws_its_floating_box_without_growing():
    box = text_box(para("Letterhead"), 300, 400, horizontal=("page", "posOffset", 400),
                   vertical=("page", "posOffset", 20))
    header = story_xml("hdr", anchored(box, "Header line"))
    related = [("rId8", "header", "header1.xml", header)]
    data = docx(None, word_parts(body=para("Body text") + SECTION % (
        '<w:headerReference w:type="default" r:id="rId8"/>'), related=related))
    _, _, plain = laid_out(para("Body text"))
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    page = pages.display_list.to_dict()["pages"][0]
    fill, = rects(page["header"]["primitives"])
    assert (fill["x"], fill["y"], fill["w"], fill["h"]) == (400, 20, 300, 400)
    assert "Letterhead" in texts(page["header"]["primitives"])
    # The box reaches far below the top margin, but takes no room there.
    assert texts(page["primitives"])["Body text"]["baselineY"] == (
        texts(plain["primitives"])["Body text"]["baselineY"])
    assert envelope.left_out_text(pages.left_out) == ""


def test_a_box_fixed_on_the_page_stays_there_when_a_tall_header_moves_the_body():
    header = story_xml("hdr", "".join(para("Line %d" % n) for n in range(12)))
    box = text_box(para("Fixed"), 200, 100, horizontal=("page", "posOffset", 300),
                   vertical=("page", "posOffset", 400))
    data = docx(None, word_parts(body=anchored(box) + SECTION % (
        '<w:headerReference w:type="default" r:id="rId8"/>'),
        related=[("rId8", "header", "header1.xml", header)]))
    _, _, alone = laid_out(anchored(box))
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    page = pages.display_list.to_dict()["pages"][0]
    assert texts(page["primitives"])["Body text"]["baselineY"] > (
        texts(alone["primitives"])["Body text"]["baselineY"] + 20)
    fill, = rects(page["primitives"])
    assert fill["y"] == pytest.approx(400)
    assert texts(page["primitives"])["Fixed"]["baselineY"] == pytest.approx(
        texts(alone["primitives"])["Fixed"]["baselineY"])
    assert sorted(round(item["y1"], 3) for item in outline(page["primitives"])) == sorted(
        round(item["y1"], 3) for item in outline(alone["primitives"]))


VML_PLACED = ("position:absolute;margin-left:150pt;margin-top:300pt;width:150pt;height:75pt;"
              "mso-position-horizontal-relative:page;mso-position-vertical-relative:page")


def test_a_vml_box_placed_absolutely_draws_at_its_place():
    box = vml_text_box(TWO, VML_PLACED, 'fillcolor="#0f0" strokecolor="red [3]" '
                       'strokeweight="1.5pt"', inset="0,0,0,0", tag="rect")
    _, pages, page = laid_out(anchored(box), styles=STYLES)
    fill, = rects(page["primitives"])
    assert (fill["x"], fill["y"], fill["w"], fill["h"], fill["fill"]) == (
        200, 400, 200, 100, "#00FF00")
    assert {(item["color"], item["strokeWidth"]) for item in outline(page["primitives"])} == {
        ("#FF0000", 2.0)}
    first = texts(page["primitives"])["First inside"]
    assert first["x"] == pytest.approx(200 + 2) and 400 < first["baselineY"] < 430
    assert "Second inside" in texts(page["primitives"])
    assert envelope.left_out_text(pages.left_out) == ""


def test_vml_drawings_beside_a_vml_box_keep_their_names():
    rect = ('<w:r><w:pict><v:rect xmlns:v="urn:schemas-microsoft-com:vml" '
            'style="width:10pt;height:10pt"/></w:pict></w:r>')
    box = vml_text_box(para("Inline VML"), "width:75pt;height:45pt", 'filled="f"')
    wrapped = vml_text_box(para("Wrapped VML"), VML_PLACED, wrap="square")
    _, pages, page = laid_out(para("Before") + anchored(rect + box + rect + wrapped, "After"))
    found = texts(page["primitives"])
    assert rects(page["primitives"]) == [] and len(outline(page["primitives"])) == 4
    top = min(item["y1"] for item in outline(page["primitives"]))
    assert found["Before"]["baselineY"] < top < found["Inline VML"]["baselineY"] < top + 60
    assert found["After"]["baselineY"] > top + 60
    assert "Wrapped VML" not in found
    assert envelope.left_out_text(pages.left_out) == (
        "2 drawing(s), 1 text box(es) with text wrapped around them")


@pytest.mark.parametrize("style, inset", [
    ("position:absolute;width:wide;height:40pt", None),
    ("position:absolute;width:100pt;height:40pt", "1in,x,0,0"),
], ids=["unreadable-size", "unreadable-inset"])
def test_a_vml_box_that_does_not_read_is_named(style, inset):
    _, pages, page = laid_out(anchored(vml_text_box(para("Lost"), style, inset=inset)))
    assert envelope.left_out_text(pages.left_out) == "1 text box(es)"
    assert "Lost" not in texts(page["primitives"])


def test_a_page_number_in_a_footer_box_shows_each_page_its_own():
    number = ('<w:p><w:r><w:t xml:space="preserve">Page </w:t></w:r>'
              '<w:r><w:fldChar w:fldCharType="begin"/></w:r>'
              '<w:r><w:instrText xml:space="preserve"> PAGE \\* MERGEFORMAT </w:instrText></w:r>'
              '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>7</w:t></w:r>'
              '<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>')
    box = text_box(number, 200, 40, horizontal=("page", "posOffset", 400),
                   vertical=("page", "posOffset", 980))
    footer = story_xml("ftr", anchored(box, "Footer line"))
    related = [("rId8", "footer", "footer1.xml", footer)]
    body = para("One") + '<w:p><w:r><w:br w:type="page"/></w:r></w:p>' + para("Two")
    data = docx(None, word_parts(body=body + SECTION % (
        '<w:footerReference w:type="default" r:id="rId8"/>'), related=related))
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    shown = ["".join(item["text"] for item in page["footer"]["primitives"]
                     if item["kind"] == "text" and item["x"] >= 400)
             for page in pages.display_list.to_dict()["pages"]]
    assert shown == ["Page 1", "Page 2"]
