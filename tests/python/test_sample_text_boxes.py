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
    # Theme colours of its own, through the default theme.
    ("<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>",
     "<a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln>",
     ["#4472C4"], 4),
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


def spaced(box, text="Anchor"):
    """A paragraph with 1360 twips of space before, anchoring `box`."""
    return ('<w:p><w:pPr><w:spacing w:before="1360" w:after="0"/></w:pPr>%s<w:r>'
            '<w:t>%s</w:t></w:r></w:p>' % (box, text))


FIRST_FOOT = 96 + 15.5  # "FIRST" at 12 pt on a Letter page with 1 in margins
AGAINST_TEXT = ("position:absolute;margin-top:0;margin-left:0;width:30pt;height:15pt;"
                "mso-position-vertical-relative:text")


@pytest.mark.parametrize("after, box, anchor, top", [
    (0, text_box(para("Boxed"), 120, 40, vertical=("paragraph", "posOffset", 0)), spaced,
     FIRST_FOOT),
    # A paragraph begins below the space after of the one before it.
    (200, text_box(para("Boxed"), 40, 20, vertical=("paragraph", "posOffset", 0)), anchored,
     FIRST_FOOT + 200 / 15),
    (200, text_box(para("Boxed"), 40, 20, vertical=("paragraph", "posOffset", 0)), spaced,
     FIRST_FOOT + 200 / 15),
    (200, vml_text_box(para("Boxed"), AGAINST_TEXT), anchored, FIRST_FOOT + 200 / 15),
    # One in the flow before it has taken that space already.
    (200, text_box(para("Inline"), 40, 20, inline=True) + text_box(
        para("Boxed"), 40, 20, vertical=("paragraph", "posOffset", 0)), anchored,
     FIRST_FOOT + 200 / 15 + 20),
], ids=["no-space-after", "space-after", "space-after-and-before", "vml-against-text",
        "after-a-box-in-the-flow"])
def test_a_box_against_its_paragraph_stands_where_the_paragraph_begins(after, box, anchor, top):
    body = para("FIRST", '<w:spacing w:after="%d"/>' % after) + anchor(box)
    _, _, page = laid_out(body)
    assert rects(page["primitives"])[-1]["y"] == pytest.approx(top, abs=1)


def test_a_header_box_against_its_paragraph_stands_at_the_headers_top():
    box = text_box(para("Boxed"), 120, 40, vertical=("paragraph", "posOffset", 0))
    header = story_xml("hdr", spaced(box, "FACT SHEET"))
    data = docx(None, word_parts(body=para("Body text") + SECTION % (
        '<w:headerReference w:type="default" r:id="rId8"/>'),
        related=[("rId8", "header", "header1.xml", header)]))
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    fill, = rects(pages.display_list.to_dict()["pages"][0]["header"]["primitives"])
    assert fill["y"] == pytest.approx(48, abs=1)


WORDART = ('<w:p><w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" '
           'style="width:100pt;height:20pt" type="#_x0000_t136"><v:textpath '
           'string="WORDART"/></v:shape></w:pict></w:r></w:p>')
HELD = para("Boxed") + WORDART
OFFICE = 'xmlns:o="urn:schemas-microsoft-com:office:office"'
ON_PAGE = {"horizontal": ("page", "posOffset", 200), "vertical": ("page", "posOffset", 400)}


def preset(name, guides=""):
    """A drawing's text box of HELD, 200 by 100 px at (200, 400), of the
    preset shape `name`."""
    box = text_box(HELD, 200, 100, **ON_PAGE)
    return box.replace('<a:prstGeom prst="rect"/>',
                       '<a:prstGeom prst="%s"><a:avLst>%s</a:avLst></a:prstGeom>' % (name, guides))


@pytest.mark.parametrize("box, stroke", [
    (vml_text_box(HELD, VML_PLACED, 'arcsize="0.3" strokeweight="1.5pt"', tag="roundrect"), 2),
    (vml_text_box(HELD, VML_PLACED, 'strokeweight="1.5pt"', tag="oval"), 2),
    (vml_text_box(HELD, VML_PLACED, OFFICE + ' o:spt="3" strokeweight="1.5pt"'), 2),
    (vml_text_box(HELD, VML_PLACED, 'strokeweight="1.5pt" coordsize="100,100" '
                  'path="m50,l100,100,,100xe"'), 2),
    (preset("ellipse"), 2),
    (preset("roundRect", '<a:gd name="adj" fmla="val 25000"/>'), 2),
    (preset("flowChartDecision"), 2),
    (vml_text_box(HELD, VML_PLACED, OFFICE + ' o:spt="116" strokeweight="1.5pt"'), 2),
], ids=["vml-rounded", "vml-oval", "vml-type-3", "vml-path", "ellipse", "rounded", "diamond",
        "vml-terminator"])
def test_a_box_is_drawn_in_its_own_shape(box, stroke):
    doc, pages, page = laid_out(anchored(box))
    shape, = [item for item in page["primitives"] if item["kind"] == "shape"]
    # The outline is drawn once, in its own shape: no rectangle, no rules.
    assert rects(page["primitives"]) == [] and outline(page["primitives"]) == []
    assert shape["stroke"]["width"] == stroke and "fill" in shape
    xs = [value for command in shape["geometryPath"] for key, value in command.items()
          if key.endswith("x")]
    ys = [value for command in shape["geometryPath"] for key, value in command.items()
          if key.endswith("y")]
    assert 200 <= min(xs) < max(xs) <= 400 and 400 <= min(ys) < max(ys) <= 500
    assert {"line", "cubic"} & {command["type"] for command in shape["geometryPath"]}
    # Under the box's text, which it holds as before.
    order = [item.get("text") for item in page["primitives"] if item["kind"] in ("shape", "text")]
    assert order.index(None) < order.index("Boxed")
    assert envelope.left_out_text(pages.left_out) == "1 word art shape(s) in text boxes"
    measurer().register(doc)
    doc.render_png(pages.display_list, 0)


@pytest.mark.parametrize("box", [
    vml_text_box(HELD, VML_PLACED, OFFICE + ' o:spt="98"'),
    vml_text_box(HELD, VML_PLACED, 'path="m@0,l@1,xe"'),
    vml_text_box(HELD, VML_PLACED, 'path="m0,0 qx100,100 e"'),
    vml_text_box(HELD, VML_PLACED, 'type="#_x0000_t114"'),
    preset("cloud"),
    text_box(HELD, 200, 100, **ON_PAGE).replace(
        '<a:prstGeom prst="rect"/>', '<a:custGeom><a:pathLst/></a:custGeom>'),
], ids=["vml-scroll", "vml-formulas", "vml-arc", "type-defined-elsewhere", "unknown-preset",
        "custom"])
def test_a_box_in_a_shape_not_drawn_is_a_named_rectangle(box):
    _, pages, page = laid_out(anchored(box))
    assert [item for item in page["primitives"] if item["kind"] == "shape"] == []
    assert len(rects(page["primitives"])) == 1 and len(outline(page["primitives"])) == 4
    assert "Boxed" in texts(page["primitives"])
    assert envelope.left_out_text(pages.left_out) == (
        "text box shapes drawn as rectangles, 1 word art shape(s) in text boxes")


def test_a_vml_shape_type_defined_in_an_earlier_drawing_gives_its_outline():
    # A word processor writes a type's definition in the first drawing
    # that uses it; a later drawing only names it.
    definition = ('<w:p><w:r><w:pict><v:shapetype xmlns:v="urn:schemas-microsoft-com:vml" '
                  'id="_x0000_t150" coordsize="100,100" path="m50,l100,100,,100xe"/>'
                  '</w:pict></w:r></w:p>')
    box = vml_text_box(HELD, VML_PLACED, 'type="#_x0000_t150"')
    _, pages, page = laid_out(definition + anchored(box))
    shape, = [item for item in page["primitives"] if item["kind"] == "shape"]
    assert {command["type"] for command in shape["geometryPath"]} >= {"move", "line"}
    assert rects(page["primitives"]) == [] and outline(page["primitives"]) == []
    assert "text box shapes drawn as rectangles" not in envelope.left_out_text(pages.left_out)


def test_a_rectangle_stays_a_rectangle_and_what_a_box_holds_is_named():
    drawing = ('<w:p><w:r><w:drawing><wp:inline xmlns:wp="http://schemas.openxmlformats.org/'
               'drawingml/2006/wordprocessingDrawing"><wp:extent cx="9525" cy="9525"/>'
               '<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
               '<a:graphicData uri="chart"/></a:graphic></wp:inline></w:drawing></w:r></w:p>')
    box = vml_text_box(HELD + drawing, VML_PLACED, tag="rect")
    _, pages, page = laid_out(anchored(box))
    assert [item for item in page["primitives"] if item["kind"] == "shape"] == []
    assert len(rects(page["primitives"])) == 1 and len(outline(page["primitives"])) == 4
    assert envelope.left_out_text(pages.left_out) == (
        "1 drawing(s) in text boxes, 1 word art shape(s) in text boxes")


@pytest.mark.parametrize("box", [
    text_box(para("Shaded"), 200, 100, fill='<a:gradFill><a:gsLst><a:gs pos="0"><a:srgbClr '
             'val="00FF00"/></a:gs><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs>'
             '</a:gsLst></a:gradFill>', **ON_PAGE),
    vml_text_box(para("Shaded"), VML_PLACED, 'fillcolor="#00ff00"').replace(
        "</v:textbox>", '</v:textbox><v:fill type="gradient" color2="blue"/>'),
], ids=["drawing", "vml"])
def test_a_gradient_stands_as_its_first_colour_and_is_named(box):
    _, pages, page = laid_out(anchored(box))
    fill, = rects(page["primitives"])
    assert fill["fill"] == "#00FF00"
    assert envelope.left_out_text(pages.left_out) == (
        "1 text box gradient fill(s) drawn in their first colour")


def test_text_past_a_fixed_height_is_cut_at_the_boxs_edge():
    five = "".join(para("line %d" % n) for n in range(5))
    fixed = text_box(five, 200, 30, **ON_PAGE)
    doc, pages, page = laid_out(anchored(fixed))
    found = texts(page["primitives"])
    assert found["line 4"]["baselineY"] > 430  # laid out past the foot ...
    for n in range(5):  # ... and cut at it
        assert found["line %d" % n]["clipGroup"] == {"clip": {"x": 200, "y": 400, "w": 200,
                                                              "h": 30}}
    measurer().register(doc)
    image = doc.render_png(pages.display_list, 0)
    assert image.skipped_images == 0
    # The page says what it does not show.
    assert envelope.left_out_text(pages.left_out) == "1 text box(es) with text cut at their height"
    # A box that holds its text, or grows to, cuts nothing.
    for box in (text_box(para("line"), 200, 30, **ON_PAGE),
                text_box(five, 200, 30, body_pr=("", "<a:spAutoFit/>"), **ON_PAGE)):
        _, pages, page = laid_out(anchored(box))
        assert not any("clipGroup" in item for item in page["primitives"])
        assert envelope.left_out_text(pages.left_out) == ""


@pytest.mark.parametrize("height, named", [
    ("22.5pt", "1 text box(es) with text cut at their height"),
    ("200pt", ""),
])
def test_a_vml_box_that_cuts_its_text_is_named(height, named):
    five = "".join(para("line %d" % n) for n in range(5))
    box = vml_text_box(five, "width:200pt;height:%s" % height)
    _, pages, _ = laid_out(anchored(box))
    assert envelope.left_out_text(pages.left_out) == named


BOXTEXT = vml_text_box(para("BOXTEXT"), "width:200pt;height:100pt")[len("<w:r>"):-len("</w:r>")]


@pytest.mark.parametrize("choice, fallback", [(BOXTEXT, "<w:pict/>"), ("", BOXTEXT)],
                         ids=["the-choice", "the-fallback"])
def test_a_vml_box_in_alternate_content_is_read_as_a_bare_one(choice, fallback):
    box = "<w:r>%s</w:r>" % BOXTEXT
    wrapped = ('<w:r><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-'
               'compatibility/2006"><mc:Choice Requires="w14">%s</mc:Choice><mc:Fallback>%s'
               '</mc:Fallback></mc:AlternateContent></w:r>' % (choice, fallback))
    found = []
    for run in (box, wrapped):
        _, pages, page = laid_out(para("BEFORE") + anchored(run, "") + para("AFTER"))
        found.append(({text: item["baselineY"] for text, item in
                       texts(page["primitives"]).items()},
                      envelope.left_out_text(pages.left_out)))
    assert found[0] == found[1]
    shown, named = found[1]
    assert named == "" and shown["AFTER"] > shown["BOXTEXT"] > shown["BEFORE"]
    assert shown["AFTER"] - shown["BEFORE"] > 133


def test_the_envelope_of_a_box_in_its_own_shape_lays_out():
    data = docx(None, word_parts(body=anchored(preset("ellipse")) + SECTION % ""))
    doc = t.Document.open(data)
    layout_input, _, _ = envelope.document_envelope(doc, measurer(), data)
    assert len(doc.layout(layout_input).to_dict()["pages"]) == 1
