"""A drawing's text box whose own shape properties give no fill or outline
takes them from its shape's style, through the package's theme (or the
default theme where the package has none); a turned box, which the sample
draws upright, is named; what a style asks of the theme that it lacks is
named and left out."""

import xml.etree.ElementTree as ElementTree

import pytest

from docx_builder import text_box, vml_text_box
from test_sample_pages import laid_out, para

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)
import theme_colours  # noqa: E402

A = "http://schemas.openxmlformats.org/drawingml/2006/main"
ON_PAGE = {"horizontal": ("page", "posOffset", 200), "vertical": ("page", "posOffset", 400)}
STYLE = ('<a:lnRef idx="%s"><a:schemeClr val="%s"/></a:lnRef>'
         '<a:fillRef idx="%s"><a:schemeClr val="%s"/></a:fillRef>'
         '<a:effectRef idx="0"><a:scrgbClr r="0" g="0" b="0"/></a:effectRef>'
         '<a:fontRef idx="minor"><a:schemeClr val="lt1"/></a:fontRef>')
ACCENT2 = STYLE % (2, "accent2", 1, "accent2")


def theme(colours="", formats=""):
    """A theme part of the scheme colours `colours` (slot XML) and the
    format scheme `formats`."""
    return ('<a:theme xmlns:a="%s" name="T"><a:themeElements><a:clrScheme name="T">%s'
            '</a:clrScheme>%s</a:themeElements></a:theme>' % (A, colours, formats))


def styled(style, fill="", line="", xfrm=""):
    """A floating text box of BOXED on the page, whose shape has the style
    `style` and the properties `fill` and `line` (and an `a:xfrm` of the
    attributes `xfrm`)."""
    box = text_box(para("BOXED"), 200, 100, fill=fill, line=line, style=style, **ON_PAGE)
    if xfrm:
        box = box.replace("<wps:spPr>", "<wps:spPr><a:xfrm %s/>" % xfrm)
    return '<w:p>%s<w:r><w:t>Body</w:t></w:r></w:p>' % box


def drawn(body, related=()):
    """The box's fill colours and its outline's (colour, width)s, and the
    left-out line."""
    _, pages, page = laid_out(body, related=related)
    fills = [item["fill"] for item in page["primitives"] if item["kind"] == "rect"]
    sides = {(item["color"], round(item["strokeWidth"], 3)) for item in page["primitives"]
             if item["kind"] == "line" and item.get("borderOwner") == "textBox"}
    return fills, sides, envelope.left_out_text(pages.left_out)


@pytest.mark.parametrize("body, related, fills, sides", [
    # The default theme's accent 2, a plain fill and a 1 pt line.
    (styled(ACCENT2), (), ["#ED7D31"], {("#ED7D31", 1.333)}),
    # The package's own theme colour, and its line darkened by half.
    (styled((STYLE % (2, "accent2", 1, "accent2")).replace(
        '"accent2"/></a:lnRef>', '"accent2"><a:shade val="50000"/></a:schemeClr></a:lnRef>')),
     [("rId9", "theme", "theme/theme1.xml", theme('<a:accent2><a:srgbClr val="112233"/>'
                                                  '</a:accent2>'))],
     ["#112233"], {("#09111A", 1.333)}),
    # The shape's own fill and line stand over the style's; a line that
    # gives only its width takes the style's colour.
    (styled(ACCENT2, fill='<a:solidFill><a:srgbClr val="00FF00"/></a:solidFill>',
            line='<a:ln w="38100"/>'), (), ["#00FF00"], {("#ED7D31", 4.0)}),
    (styled(ACCENT2, fill="<a:noFill/>", line="<a:ln><a:noFill/></a:ln>"), (), [], set()),
    # Index 0 is no fill and no line.
    (styled(STYLE % (0, "accent2", 0, "accent2")), (), [], set()),
], ids=["default-theme", "package-theme", "own-fill-and-width", "own-none", "index-0"])
def test_a_box_takes_its_fill_and_outline_from_its_style(body, related, fills, sides):
    found_fills, found_sides, named = drawn(body, related)
    assert (found_fills, found_sides, named) == (fills, sides, "")


def test_a_style_fill_that_is_a_gradient_stands_as_its_first_colour():
    fills, _, named = drawn(styled(STYLE % (0, "accent2", 2, "accent1")))
    # The default theme's second fill: accent 1 at a 67 % tint, to accent 1.
    assert fills == ["#82A1D7"]
    assert named == "1 text box gradient fill(s) drawn in their first colour"


@pytest.mark.parametrize("style", [
    STYLE % (2, "accent9", 1, "accent9"),
    STYLE % (9, "accent2", 9, "accent2"),
    STYLE % ("two", "accent2", "-1", "accent2"),
], ids=["colour-no-theme-has", "index-past-the-styles", "index-not-a-number"])
def test_what_the_theme_lacks_is_left_out_and_named(style):
    fills, sides, named = drawn(styled(style))
    assert (fills, sides) == ([], set())
    assert named == "2 text box fill or outline style(s) the theme lacks, left out"


def test_a_theme_without_formats_or_a_colour_takes_the_default_themes():
    related = [("rId9", "theme", "theme/theme1.xml", theme('<a:accent1><a:srgbClr val="112233"/>'
                                                           '</a:accent1>'))]
    fills, sides, named = drawn(styled(ACCENT2), related)
    assert (fills, sides, named) == (["#ED7D31"], {("#ED7D31", 1.333)}, "")


@pytest.mark.parametrize("body, named", [
    (styled(ACCENT2, xfrm='rot="837439"'), "1 turned text box(es) drawn unturned"),
    (styled(ACCENT2, xfrm='rot="quarter"'), "1 turned text box(es) drawn unturned"),
    (styled(ACCENT2, xfrm='rot="21600000" flipH="1"'), ""),
    ('<w:p>%s</w:p>' % vml_text_box(para("BOXED"), "width:100pt;height:50pt;rotation:30"),
     "1 turned text box(es) drawn unturned"),
], ids=["turned", "turn-not-a-number", "full-turn-mirrored", "vml-turned"])
def test_a_turned_box_is_drawn_upright_and_named(body, named):
    _, pages, page = laid_out(body)
    assert any(item["kind"] == "text" and item["text"] == "BOXED" for item in page["primitives"])
    assert envelope.left_out_text(pages.left_out) == named


@pytest.mark.parametrize("choice, colour", [
    ('<a:srgbClr val="80FF00"/>', "#80FF00"),
    ('<a:schemeClr val="tx1"><a:lumMod val="65000"/><a:lumOff val="35000"/></a:schemeClr>',
     "#595959"),
    ('<a:schemeClr val="bg1"><a:lumMod val="50000"/></a:schemeClr>', "#808080"),
    ('<a:srgbClr val="FF0000"><a:tint val="50000"/><a:alpha val="10000"/></a:srgbClr>',
     "#FF8080"),
    ('<a:srgbClr val="FF0000"><a:satMod val="0"/></a:srgbClr>', "#808080"),
    ('<a:srgbClr val="FF0000"><a:shade val="much"/></a:srgbClr>', "#FF0000"),
    ('<a:sysClr val="windowText" lastClr="102030"/>', "#102030"),
    ('<a:sysClr val="window"/>', "#FFFFFF"),
    ('<a:prstClr val="black"/>', "#000000"),
    ('<a:scrgbClr r="100000" g="0" b="0"/>', "#FF0000"),
    ('<a:schemeClr val="phClr"/>', None),
    ('<a:srgbClr val="red"/>', None),
    ('<a:prstClr val="chartreuse"/>', None),
], ids=["rgb", "text-lighter", "background-darker", "tint", "grey", "unread-modifier",
        "system-last", "system", "preset", "linear-rgb", "placeholder-unset", "rgb-unread",
        "preset-unknown"])
def test_colour_choices_resolve_through_the_theme(choice, colour):
    container = ElementTree.fromstring('<a:solidFill xmlns:a="%s">%s</a:solidFill>' % (A, choice))
    assert theme_colours.Theme().colour(container) == colour


def test_a_theme_part_that_does_not_read_is_the_default_theme():
    for data in (b"<not xml", b'<a:theme xmlns:a="%s"/>' % A.encode(), None):
        found = theme_colours.Theme.read(data)
        assert found.scheme == {} and len(found.fills) == len(found.lines) == 3
