"""A drawing's text box takes its fill and outline from its own shape
properties or, where they give none, from its shape's style, its theme
colours through the package's theme (or the default theme where the
package has none), shaded and tinted in linear light; a turned box, which
the sample draws upright, is named; what a box asks of the theme that it
lacks is named and left out."""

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
LACKING = "%d text box fill(s) or outline(s) whose style or colour the theme lacks, left out"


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
     ["#112233"], {("#091623", 1.333)}),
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


OFFICE = [("rId9", "theme", "theme/theme1.xml", theme(
    '<a:accent1><a:srgbClr val="4F81BD"/></a:accent1>'
    '<a:accent2><a:srgbClr val="C0504D"/></a:accent2>'))]


def scheme(slot, modifier=""):
    return '<a:schemeClr val="%s">%s</a:schemeClr>' % (slot, modifier)


def near(found, expected):
    """Whether two "#RRGGBB" colours are within 6 in each channel."""
    return all(abs(int(found[at:at + 2], 16) - int(expected[at:at + 2], 16)) <= 6
               for at in (1, 3, 5))


@pytest.mark.parametrize("body, fill, stroke", [
    # The default style of a text box: its outline accent 1 shaded by half.
    (styled('<a:lnRef idx="2">%s</a:lnRef><a:fillRef idx="1">%s</a:fillRef>' % (
        scheme("accent1", '<a:shade val="50000"/>'), scheme("accent1"))),
     "#4F81BD", "#3A5F8B"),
    # Theme colours the box gives itself, tinted and shaded by half.
    (styled("", fill="<a:solidFill>%s</a:solidFill>" % scheme("accent2", '<a:tint val="50000"/>'),
            line='<a:ln w="12700"><a:solidFill>%s</a:solidFill></a:ln>' % scheme(
                "accent2", '<a:shade val="50000"/>')),
     "#E2C2C1", "#8E3B38"),
], ids=["style", "own"])
def test_theme_colours_are_shaded_and_tinted_in_linear_light(body, fill, stroke):
    fills, sides, named = drawn(body, OFFICE)
    (colour, _), = sides
    assert len(fills) == 1 and near(fills[0], fill) and near(colour, stroke), (fills, colour)
    assert named == ""


@pytest.mark.parametrize("fill, line, fills, sides, named", [
    # Lacking, its own colours are left out, not taken from its style.
    ('<a:solidFill>%s</a:solidFill>' % scheme("accent9"),
     '<a:ln><a:solidFill>%s</a:solidFill></a:ln>' % scheme("phClr"), [], set(), LACKING % 2),
    # A gradient's first stop and a line of no width of its own (0.75 pt),
    # through the default theme; a modifier that does not read changes nothing.
    ('<a:gradFill><a:gsLst><a:gs pos="0">%s</a:gs></a:gsLst></a:gradFill>' % scheme("bg2"),
     '<a:ln><a:solidFill>%s</a:solidFill></a:ln>' % scheme("accent2", '<a:lumMod val="x"/>'),
     ["#E7E6E6"], {("#ED7D31", 1.0)}, "1 text box gradient fill(s) drawn in their first colour"),
], ids=["lacking", "gradient-and-default-width"])
def test_a_box_takes_its_own_theme_colours_over_its_style(fill, line, fills, sides, named):
    assert drawn(styled(ACCENT2, fill=fill, line=line)) == (fills, sides, named)


def test_a_style_fill_that_is_a_gradient_stands_as_its_first_colour():
    fills, _, named = drawn(styled(STYLE % (0, "accent2", 2, "accent1")))
    # The default theme's second fill: accent 1 at a 67 % tint, to accent 1.
    assert fills == ["#A3B2DA"]
    assert named == "1 text box gradient fill(s) drawn in their first colour"


@pytest.mark.parametrize("style", [
    STYLE % (2, "accent9", 1, "accent9"),
    STYLE % (9, "accent2", 9, "accent2"),
    STYLE % ("two", "accent2", "-1", "accent2"),
], ids=["colour-no-theme-has", "index-past-the-styles", "index-not-a-number"])
def test_what_the_theme_lacks_is_left_out_and_named(style):
    fills, sides, named = drawn(styled(style))
    assert (fills, sides) == ([], set())
    assert named == LACKING % 2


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
    # Transparency is not drawn.
    ('<a:srgbClr val="FF0000"><a:tint val="50000"/><a:alpha val="10000"/></a:srgbClr>',
     "#FFBCBC"),
    # Modifiers apply in the order written; a shade or tint out of range is held.
    ('<a:srgbClr val="4F81BD"><a:shade val="50000"/><a:lumMod val="50000"/></a:srgbClr>',
     "#1C2E45"),
    ('<a:srgbClr val="4F81BD"><a:lumMod val="50000"/><a:shade val="50000"/></a:srgbClr>',
     "#182C45"),
    ('<a:srgbClr val="4F81BD"><a:shade val="150000"/><a:tint val="-20000"/></a:srgbClr>',
     "#FFFFFF"),
    ('<a:srgbClr val="FF0000"><a:satMod val="0"/></a:srgbClr>', "#808080"),
    ('<a:srgbClr val="FF0000"><a:shade val="much"/></a:srgbClr>', "#FF0000"),
    ('<a:sysClr val="windowText" lastClr="102030"/>', "#102030"),
    ('<a:sysClr val="window"/>', "#FFFFFF"),
    ('<a:prstClr val="black"/>', "#000000"),
    ('<a:scrgbClr r="100000" g="0" b="0"/>', "#FF0000"),
    ('<a:schemeClr val="phClr"/>', None),
    ('<a:srgbClr val="red"/>', None),
    ('<a:prstClr val="chartreuse"/>', None),
], ids=["rgb", "text-lighter", "background-darker", "tint", "in-order", "reordered",
        "out-of-range", "grey", "unread-modifier",
        "system-last", "system", "preset", "linear-rgb", "placeholder-unset", "rgb-unread",
        "preset-unknown"])
def test_colour_choices_resolve_through_the_theme(choice, colour):
    container = ElementTree.fromstring('<a:solidFill xmlns:a="%s">%s</a:solidFill>' % (A, choice))
    assert theme_colours.Theme().colour(container) == colour


def test_a_theme_part_that_does_not_read_is_the_default_theme():
    for data in (b"<not xml", b'<a:theme xmlns:a="%s"/>' % A.encode(), None):
        found = theme_colours.Theme.read(data)
        assert found.scheme == {} and len(found.fills) == len(found.lines) == 3
