"""Strict packages and measures written with units: the sample reads a
package in the Strict namespaces and relationship types as its transitional
twin (its header, footer and charts included), and a measure written in
points, inches, centimetres, millimetres or picas as the same number of
twips (or half-points), so each twin draws the same page. A measure that
does not read is no measure at all, and a part in a namespace the sample
does not know is named on the "left out" line."""

import pathlib
import sys

import pytest

import tarnwickdale_docx as t
from docx_builder import CONTENT_TYPES, inline_picture, package, png
from test_sample_pages import measurer, texts
from test_sample_pictures import A, LC, WP, locked_canvas

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import envelope  # noqa: E402  (lives beside the sample, not in a package)
import package_format  # noqa: E402
import page_regions  # noqa: E402

TRANSITIONAL = {
    "w": "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "rel": "http://schemas.openxmlformats.org/officeDocument/2006/relationships/",
    "drawing": "http://schemas.openxmlformats.org/drawingml/2006/"}
STRICT = {
    "w": "http://purl.oclc.org/ooxml/wordprocessingml/main",
    "r": "http://purl.oclc.org/ooxml/officeDocument/relationships",
    "rel": "http://purl.oclc.org/ooxml/officeDocument/relationships/",
    "drawing": "http://purl.oclc.org/ooxml/drawingml/"}

# Each measure of the fixture: its twips (half-points for sizes, fiftieths
# of a percent for the table's width) and the same written with a unit, in
# points and in a mixture of the others.
MEASURES = {
    "page_w": ("12240", "612pt", "8.5in"), "page_h": ("15840", "792pt", "11in"),
    "top": ("1440", "72pt", "1in"), "bottom": ("1440", "72pt", "2.54cm"),
    "left": ("1440", "72pt", "25.4mm"), "right": ("1440", "72pt", "6pc"),
    "header": ("720", "36pt", "3pi"), "footer": ("720", "36pt", "0.5in"),
    "interval": ("720", "36pt", "1.27cm"), "after": ("160", "8pt", "8pt"),
    "before": ("240", "12pt", "1pc"), "indent": ("720", "36pt", "12.7mm"),
    "stop": ("2880", "144pt", "2in"), "hanging": ("360", "18pt", "0.25in"),
    "column": ("2340", "117pt", "1.625in"), "cell_margin": ("108", "5.4pt", "0.075in"),
    "row": ("600", "30pt", "30pt"), "run_spacing": ("40", "2pt", "2pt"),
    "size": ("22", "11pt", "11pt"), "heading": ("40", "20pt", "20pt"),
    "small": ("18", "9pt", "0.125in"), "table": ("2500", "50%", "50%"),
}
TWIPS, POINTS, MIXED = 0, 1, 2

STYLES = (
    '<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="{size}"/></w:rPr></w:rPrDefault>'
    '<w:pPrDefault><w:pPr><w:spacing w:after="{after}" w:line="259" w:lineRule="auto"/>'
    '</w:pPr></w:pPrDefault></w:docDefaults>'
    '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"/>'
    '<w:style w:type="paragraph" w:styleId="Heading1"><w:pPr><w:keepNext/>'
    '<w:spacing w:before="{before}"/></w:pPr>'
    '<w:rPr><w:b/><w:color w:val="FF0000"/><w:sz w:val="{heading}"/></w:rPr></w:style>'
    '<w:style w:type="table" w:styleId="Blue"><w:tblPr><w:tblCellMar>'
    '<w:left w:w="{cell_margin}" w:type="dxa"/><w:right w:w="{cell_margin}" w:type="dxa"/>'
    '</w:tblCellMar><w:tblBorders>'
    '<w:top w:val="single" w:sz="12" w:color="0000FF"/>'
    '<w:bottom w:val="single" w:sz="12" w:color="0000FF"/></w:tblBorders></w:tblPr></w:style>')
NUMBERING = (
    '<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/>'
    '<w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/>'
    '<w:pPr><w:ind w:left="{indent}" w:hanging="{hanging}"/></w:pPr></w:lvl></w:abstractNum>'
    '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>')
SETTINGS = '<w:defaultTabStop w:val="{interval}"/>'
# A picture of 40 by 30 px, in the transitional namespaces.
PICTURE = inline_picture("rIdImage", 40, 30).replace("{", "{{").replace("}", "}}")
BODY = (
    '<w:p>' + PICTURE + '</w:p>'
    '<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>Heading</w:t></w:r></w:p>'
    '<w:p><w:pPr><w:shd w:val="clear" w:color="auto" w:fill="D9D9D9"/>'
    '<w:tabs><w:tab w:val="left" w:pos="{stop}"/></w:tabs><w:ind w:left="{indent}"/></w:pPr>'
    '<w:r><w:t>Shaded</w:t></w:r><w:r><w:tab/><w:t>Tabbed</w:t></w:r></w:p>'
    '<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr>'
    '<w:r><w:t>Item</w:t></w:r></w:p>'
    '<w:tbl><w:tblPr><w:tblStyle w:val="Blue"/><w:tblW w:w="{table}" w:type="pct"/></w:tblPr>'
    '<w:tblGrid><w:gridCol w:w="{column}"/><w:gridCol w:w="{column}"/></w:tblGrid>'
    '<w:tr><w:trPr><w:trHeight w:val="{row}"/></w:trPr>'
    '<w:tc><w:tcPr><w:tcW w:w="{column}" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>Cell</w:t>'
    '</w:r></w:p></w:tc>'
    '<w:tc><w:tcPr><w:tcW w:w="{column}" w:type="dxa"/></w:tcPr><w:p><w:r><w:t>Other</w:t>'
    '</w:r></w:p></w:tc></w:tr></w:tbl>'
    '<w:p><w:r><w:rPr><w:spacing w:val="{run_spacing}"/><w:sz w:val="{small}"/></w:rPr>'
    '<w:t>Spaced</w:t></w:r></w:p>'
    '<w:sectPr><w:pgSz w:w="{page_w}" w:h="{page_h}"/><w:pgMar w:top="{top}" '
    'w:right="{right}" w:bottom="{bottom}" w:left="{left}" w:header="{header}" '
    'w:footer="{footer}" w:gutter="0"/></w:sectPr>')


def part(root, inner, names, measures):
    xml = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:%s xmlns:w="%s">%s</w:%s>'
           % (root, names["w"], inner.format(**measures), root))
    return (xml.replace(TRANSITIONAL["drawing"], names["drawing"])
            .replace(TRANSITIONAL["r"] + '"', names["r"] + '"'))


def relationships(names, rels):
    items = "".join('<Relationship Id="rId%s" Type="%s%s" Target="%s"/>'
                    % (kind.capitalize(), names["rel"], kind, target) for kind, target in rels)
    return ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
            'relationships">' + items + '</Relationships>')


# The fixture's body with a default header and footer, each of one line.
HEADED = BODY.replace(
    "<w:sectPr>", '<w:sectPr xmlns:r="%s"><w:headerReference w:type="default" r:id="rIdHeader"/>'
    '<w:footerReference w:type="default" r:id="rIdFooter"/>' % TRANSITIONAL["r"])
STORIES = {"header": ("hdr", "HEADTEXT"), "footer": ("ftr", "FOOTTEXT")}


def fixture(names=TRANSITIONAL, units=TWIPS, body=BODY, styles=STYLES, stories=()):
    """The fixture package in the namespaces `names` with its measures
    written in `units`, and the STORIES named in `stories`."""
    measures = {name: forms[units] for name, forms in MEASURES.items()}
    parts = {
        "[Content_Types].xml": CONTENT_TYPES,
        "_rels/.rels": relationships(names, [("officeDocument", "word/document.xml")]),
        "word/_rels/document.xml.rels": relationships(names, [
            ("styles", "styles.xml"), ("numbering", "numbering.xml"),
            ("settings", "settings.xml"), ("image", "media/picture.png")]
            + [(kind, kind + "1.xml") for kind in stories]),
        "word/media/picture.png": png(40, 30),
        "word/document.xml": part("document", "<w:body>%s</w:body>" % body, names, measures),
        "word/styles.xml": part("styles", styles, names, measures),
        "word/numbering.xml": part("numbering", NUMBERING, names, measures),
        "word/settings.xml": part("settings", SETTINGS, names, measures),
    }
    for kind in stories:
        root, text = STORIES[kind]
        parts["word/%s1.xml" % kind] = part(root, "<w:p><w:r><w:t>%s</w:t></w:r></w:p>" % text,
                                            names, measures)
    return package(parts)


def drawn(data):
    """The sample's pages of a package and its first page."""
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    return pages, pages.display_list.to_dict()["pages"][0]


@pytest.mark.parametrize("names, units", [
    (TRANSITIONAL, POINTS), (TRANSITIONAL, MIXED), (STRICT, TWIPS), (STRICT, POINTS),
    (STRICT, MIXED)], ids=["points", "other-units", "strict", "strict-points",
                           "strict-other-units"])
def test_each_twin_draws_the_page_of_the_transitional_package_in_twips(names, units):
    pages, page = drawn(fixture(names, units))
    assert page == drawn(fixture())[1]
    assert not pages.left_out


def test_a_strict_package_in_points_draws_its_formatting():
    _, page = drawn(fixture(STRICT, POINTS))
    found = texts(page["primitives"])
    # The heading style: bold, 20 pt, red.
    assert (found["Heading"]["font"].split()[:2], found["Heading"]["color"]) == (
        ["700", "26.667px"], "#FF0000")
    # The shaded paragraph indented half an inch, its tab stop at 2 in.
    shading = [item for item in page["primitives"] if item["kind"] == "rect"]
    assert [(item["x"], item["w"], item["fill"]) for item in shading] == [(144, 576, "#D9D9D9")]
    assert (found["Shaded"]["x"], found["Tabbed"]["x"]) == (144, 288)
    # The list level's indent: the number hangs a quarter inch before the text.
    assert (found["1."]["x"], found["Item"]["x"]) == (120, 144)
    # Half the column wide, ruled in blue above and below its 30 pt row.
    rules = [item for item in page["primitives"] if item["kind"] == "line"]
    assert {item["color"] for item in rules} == {"#0000FF"}
    assert min(item["x1"] for item in rules) == pytest.approx(96 - 7.2)
    assert max(item["x2"] for item in rules) == pytest.approx(96 - 7.2 + 312)
    top, bottom = sorted({item["y1"] for item in rules})
    assert bottom - top == pytest.approx(40)
    # A run of 9 pt spaced 2 pt apart, and the picture at its size.
    assert (found["Spaced"]["font"].split()[1], found["Spaced"]["letterSpacing"]) == (
        "12px", pytest.approx(8 / 3, abs=0.001))
    assert [(item["w"], item["h"]) for item in page["primitives"] if item["kind"] == "image"] == [
        (40, 30)]


def test_a_strict_packages_header_and_footer_are_exported_and_drawn_as_its_twins():
    strict = fixture(STRICT, body=HEADED, stories=STORIES)
    markdown = t.Document.open(strict).export_markdown(
        revision_view="accepted", stories=["headers", "footers"])["markdown"]
    assert [line for line in markdown.splitlines() if line and "<!--" not in line] == [
        "HEADTEXT", "FOOTTEXT"]
    pages, page = drawn(strict)
    assert not pages.left_out
    # Half an inch from the page's top and bottom edges, as the section says.
    assert list(texts(page["header"]["primitives"])) == ["HEADTEXT"]
    assert list(texts(page["footer"]["primitives"])) == ["FOOTTEXT"]
    assert (page["header"]["y"], page["footer"]["y"] + page["footer"]["height"]) == (
        48, pytest.approx(1056 - 48))
    assert page == drawn(fixture(TRANSITIONAL, body=HEADED, stories=STORIES))[1]


CHART = (
    '<c:chartSpace xmlns:c="{drawing}chart"><c:chart><c:plotArea><c:barChart>'
    '<c:barDir val="col"/><c:ser><c:idx val="0"/><c:val><c:numRef><c:numCache>'
    '<c:ptCount val="1"/><c:pt idx="0"><c:v>3</c:v></c:pt></c:numCache></c:numRef></c:val>'
    '</c:ser></c:barChart></c:plotArea></c:chart></c:chartSpace>')
CHART_REFERENCE = (
    '<w:p><w:r><w:drawing><wp:inline xmlns:wp="{drawing}wordprocessingDrawing">'
    '<wp:extent cx="2743200" cy="1828800"/><wp:docPr id="1" name="Chart 1"/>'
    '<a:graphic xmlns:a="{drawing}main"><a:graphicData uri="{drawing}chart">'
    '<c:chart xmlns:c="{drawing}chart" xmlns:r="{r}" r:id="rIdChart"/>'
    '</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>')


def chart_package(names):
    """A body of one chart, its parts and relationships in the namespaces
    `names`."""
    return package({
        "[Content_Types].xml": CONTENT_TYPES,
        "_rels/.rels": relationships(names, [("officeDocument", "word/document.xml")]),
        "word/_rels/document.xml.rels": relationships(names, [("chart", "charts/chart1.xml")]),
        "word/document.xml": '<w:document xmlns:w="%s"><w:body>%s</w:body></w:document>' % (
            names["w"], CHART_REFERENCE.format(**names)),
        "word/charts/chart1.xml": CHART.format(**names),
    })


def test_a_strict_chart_is_read_as_its_transitional_twin():
    def read_chart(names):
        data = chart_package(names)
        doc = t.Document.open(data)
        inline, = doc.export_structured(revision_view="accepted")["stories"][0]["blocks"][0][
            "paragraph"]["inlines"]
        return inline.pop("kind"), page_regions.document_pages(doc, measurer(), data).left_out

    strict = read_chart(STRICT)
    assert strict == read_chart(TRANSITIONAL)
    # A chart, not a picture without a source; the sample leaves it out as one.
    assert strict[0] != "image" and strict[1] == {"chart": 1}


def read(props="", run_props=""):
    """The format of a paragraph of the style "Indented" (left 360,
    hanging 180) under the fixture's styles."""
    body = ('<w:p><w:pPr><w:pStyle w:val="Indented"/>%s</w:pPr><w:r><w:rPr>%s</w:rPr>'
            '<w:t>x</w:t></w:r></w:p>' % (props, run_props))
    styles = STYLES + ('<w:style w:type="paragraph" w:styleId="Indented"><w:pPr>'
                       '<w:ind w:left="360" w:hanging="180"/></w:pPr></w:style>')
    body = body.replace("{", "{{").replace("}", "}}")
    formats = package_format.PackageFormat(fixture(TRANSITIONAL, TWIPS, body, styles))
    return formats.paragraphs[("body", "p0")]


@pytest.mark.parametrize("side, value, twips", [
    ("left", "1in", 1440), ("left", "2.54cm", 1440), ("left", "25.4mm", 1440),
    ("left", "6pc", 1440), ("left", "6pi", 1440), ("left", "72pt", 1440),
    ("left", " 36pt ", 720), ("left", "155.85pt", 3117), ("left", "0.3mm", 17),
    ("left", "-0.5in", -720),
    # What does not read as a measure is none, and the style's indent shows.
    ("left", "12xx", 360), ("left", "pt", 360), ("left", "1.5.2pt", 360),
    ("left", "1e3pt", 360), ("left", "5 pt", 360), ("left", "+5pt", 360),
    ("left", ".5in", 360), ("left", "72PT", 360), ("left", "9" * 400 + "pt", 360),
    # So is one past the widest page, or negative where it may not be.
    ("left", "23in", 360), ("hanging", "-0.5in", 180),
])
def test_a_measure_with_a_unit_reads_as_twips_and_one_that_does_not_read_as_none(side, value,
                                                                                 twips):
    assert read('<w:ind w:%s="%s"/>' % (side, value)).indent[side] == twips


@pytest.mark.parametrize("value, size", [
    ("12pt", 12), ("10.25pt", 10.5), ("0.25in", 18),
    # Past the largest size, none at all, or not a size: the default's 11 pt.
    ("1600pt", 11), ("0pt", 11), ("-12pt", 11), ("12em", 11),
])
def test_a_font_size_with_a_unit_reads_as_half_points(value, size):
    assert read(run_props='<w:sz w:val="%s"/>' % value).runs[0][2].size == size


def test_a_package_in_a_namespace_the_sample_does_not_know_is_named_as_unread():
    other = dict(TRANSITIONAL, w="urn:example:wordprocessing")
    pages, page = drawn(fixture(other))
    # The engine reads the text; the sample draws it without the formats.
    assert "Heading" in texts(page["primitives"])
    assert pages.left_out["unread package XML"] == 1


def test_a_strict_locked_canvas_keeps_its_room_and_is_named_as_its_twin():
    # Its graphic data type is an attribute value, in the Strict namespace.
    runs = locked_canvas()
    strict_runs = (runs.replace(LC, STRICT["drawing"] + "lockedCanvas")
                   .replace(A, STRICT["drawing"] + "main")
                   .replace(WP, STRICT["drawing"] + "wordprocessingDrawing"))
    body = ("<w:p><w:r><w:t>BEFORE</w:t></w:r></w:p><w:p>%s</w:p>"
            "<w:p><w:r><w:t>AFTER</w:t></w:r></w:p>")
    pages, page = drawn(fixture(STRICT, body=body % strict_runs))
    twin_pages, twin = drawn(fixture(TRANSITIONAL, body=body % runs))
    assert envelope.left_out_text(pages.left_out) == "1 drawing canvas(es)"
    assert pages.left_out == twin_pages.left_out and page == twin
