"""Text the sample draws as a reader of the document would see it: letters
with an effect the painter does not draw are drawn plain and named (white
ones of the older effects in a colour the page shows, those of a text
fill of one colour in that colour), raised and lowered text off the
baseline on a line grown to hold it, and a paragraph hidden to its mark
takes no line at all."""

import pytest

from png_reader import pixels
from test_sample_pages import edges, laid_out, measurer, para, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)

EFFECTS_NAMED = "run(s) of engraved, embossed, outlined or shadowed text drawn plain"
WHITE = '<w:color w:val="FFFFFF"/>'


def run(text, props=""):
    return '<w:r><w:rPr>%s</w:rPr><w:t xml:space="preserve">%s</w:t></w:r>' % (props, text)


def page_of(body, styles=None):
    """The first page's text pieces by text, and the left-out line."""
    _, pages, page = laid_out(body, styles=styles)
    return texts(page["primitives"]), envelope.left_out_text(pages.left_out)


# -- Effects ----------------------------------------------------------------

@pytest.mark.parametrize("effect", ["imprint", "emboss", "outline", "shadow"])
def test_white_text_with_an_effect_is_drawn_visible_and_named(effect):
    found, left_out = page_of(para("GHOST", run_props=WHITE + "<w:%s/>" % effect))
    assert found["GHOST"]["color"] not in ("#FFFFFF", "#ffffff")
    assert "1 " + EFFECTS_NAMED in left_out, left_out


@pytest.mark.parametrize("body, styles, colour, named", [
    # Coloured text keeps its colour; the effect is still named.
    (para("GHOST", run_props='<w:color w:val="C00000"/><w:shadow/>'), None, "#C00000", True),
    # White text on its own shading, or its paragraph's, is seen as it is.
    (para("GHOST", run_props=WHITE + '<w:emboss/><w:shd w:val="clear" w:fill="1F3864"/>'),
     None, "#FFFFFF", True),
    (para("GHOST", '<w:shd w:val="clear" w:fill="1F3864"/>', WHITE + "<w:imprint/>"), None,
     "#FFFFFF", True),
    # An effect switched off is no effect; one from a character style is.
    (para("GHOST", run_props=WHITE + '<w:outline w:val="0"/>'), None, "#FFFFFF", False),
    (para("GHOST", run_props='<w:rStyle w:val="Engraved"/>'),
     '<w:style w:type="character" w:styleId="Engraved"><w:rPr><w:imprint/>%s</w:rPr>'
     '</w:style>' % WHITE, "#808080", True),
    (para("GHOST", run_props='<w:rStyle w:val="Engraved"/><w:imprint w:val="false"/>'),
     '<w:style w:type="character" w:styleId="Engraved"><w:rPr><w:imprint/>%s</w:rPr>'
     '</w:style>' % WHITE, "#FFFFFF", False),
], ids=["coloured", "own-shading", "paragraph-shading", "switched-off", "from-a-style",
        "style-switched-off"])
def test_effects_keep_the_colour_the_page_shows_and_are_named_where_they_are(
        body, styles, colour, named):
    found, left_out = page_of(body, styles)
    assert found["GHOST"]["color"].upper() == colour
    assert (EFFECTS_NAMED in left_out) == named, left_out


TEXT_EFFECTS_NAMED = ("run(s) with glow, shadow, reflection, outline, fill or 3-D text effects "
                      "drawn plain")
GLOW = ('<w14:glow w14:rad="63500"><w14:schemeClr w14:val="accent1"><w14:alpha w14:val="60000"/>'
        '</w14:schemeClr></w14:glow>')
REFLECTION = ('<w14:reflection w14:blurRad="6350" w14:stA="55000" w14:stPos="0" w14:endA="300" '
              'w14:endPos="45500" w14:dist="0" w14:dir="5400000" w14:sx="100000" '
              'w14:sy="-100000" w14:kx="0" w14:ky="0" w14:algn="bl"/>')
OUTLINE = ('<w14:textOutline w14:w="9525" w14:cap="flat" w14:cmpd="sng" w14:algn="ctr">%s'
           '</w14:textOutline>')
RED_OUTLINE = OUTLINE % '<w14:solidFill><w14:srgbClr w14:val="FF0000"/></w14:solidFill>'
TEXT_FILL = "<w14:textFill>%s</w14:textFill>"
SOLID = "<w14:solidFill>%s</w14:solidFill>"
OUTLINED_STYLE = ('<w:style w:type="character" w:styleId="Outlined"><w:rPr>%s</w:rPr></w:style>'
                  % RED_OUTLINE)
BLUE = '<w:color w:val="1F3864"/>'


@pytest.mark.parametrize("props, styles, colour, runs_named", [
    (BLUE + GLOW, None, "#1F3864", 1),
    (BLUE + REFLECTION, None, "#1F3864", 1),
    (BLUE + RED_OUTLINE, None, "#1F3864", 1),
    (BLUE + GLOW + REFLECTION + '<w14:shadow w14:blurRad="50800"/>' + '<w14:props3d/>'
     + '<w14:scene3d/>', None, "#1F3864", 1),
    # Of a character style, and switched off over it by an outline of no fill.
    ('<w:rStyle w:val="Outlined"/>', OUTLINED_STYLE, "#000000", 1),
    ('<w:rStyle w:val="Outlined"/>' + OUTLINE % "<w14:noFill/>", OUTLINED_STYLE, "#000000", 0),
    # A fill of one colour colours the letters, through the theme; one of
    # more colours, or of a colour the theme lacks, leaves them as they are.
    (BLUE + TEXT_FILL % SOLID % ('<w14:schemeClr w14:val="accent2"><w14:lumMod '
                                 'w14:val="75000"/></w14:schemeClr>'), None, "#C55A11", 0),
    (BLUE + TEXT_FILL % SOLID % '<w14:schemeClr w14:val="accent9"/>', None, "#1F3864", 0),
    (BLUE + TEXT_FILL % ('<w14:gradFill><w14:gsLst><w14:gs w14:pos="0"><w14:srgbClr '
                         'w14:val="FF0000"/></w14:gs></w14:gsLst></w14:gradFill>'), None,
     "#1F3864", 1),
    # A fill drawn without the outline that goes with it could fade into
    # the page: the letters keep the run's colour, whichever layer gives
    # the outline; an outline of no fill goes with none.
    (BLUE + RED_OUTLINE + TEXT_FILL % SOLID % '<w14:srgbClr w14:val="FFF3EE"/>', None,
     "#1F3864", 1),
    ('<w:rStyle w:val="Outlined"/>' + BLUE + TEXT_FILL % SOLID % '<w14:srgbClr w14:val="FFF3EE"/>',
     OUTLINED_STYLE, "#1F3864", 1),
    (BLUE + OUTLINE % "<w14:noFill/>" + TEXT_FILL % SOLID % '<w14:srgbClr w14:val="C00000"/>',
     None, "#C00000", 0),
    # Nothing readable inside: an empty fill colours nothing, an empty
    # outline keeps the run's colour.
    (BLUE + TEXT_FILL % "", None, "#1F3864", 0),
    (BLUE + "<w14:textOutline/>" + TEXT_FILL % SOLID % '<w14:srgbClr w14:val="C00000"/>', None,
     "#1F3864", 1),
], ids=["glow", "reflection", "outline", "several", "from-a-style", "switched-off",
        "solid-fill", "fill-the-theme-lacks", "gradient-fill", "fill-with-outline",
        "fill-with-a-styles-outline", "fill-with-no-outline", "empty-fill", "empty-outline"])
def test_text_effects_are_drawn_plain_and_named(props, styles, colour, runs_named):
    found, left_out = page_of("<w:p>%s%s</w:p>" % (run("FX", props), run(" PLAIN")), styles)
    assert found["FX"]["color"].upper() == colour
    named = "%d %s" % (runs_named, TEXT_EFFECTS_NAMED) if runs_named else ""
    assert left_out == named


def contrast(rgb, ground=(255, 255, 255)):
    """The contrast ratio of two sRGB colours, from 1 (none) to 21."""
    def luminance(colour):
        lit = [value / 255 for value in colour[:3]]
        lit = [value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
               for value in lit]
        return 0.2126 * lit[0] + 0.7152 * lit[1] + 0.0722 * lit[2]
    high, low = sorted((luminance(rgb), luminance(ground)), reverse=True)
    return (high + 0.05) / (low + 0.05)


ACCENT_THEME = ('<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
                'name="T"><a:themeElements><a:clrScheme name="T"><a:accent1><a:srgbClr '
                'val="4F81BD"/></a:accent1><a:accent6><a:srgbClr val="F79646"/></a:accent6>'
                '</a:clrScheme></a:themeElements></a:theme>')
PALE = ('<w:b/><w:color w:val="F79646"/><w:sz w:val="28"/>' + GLOW
        + OUTLINE % ('<w14:gradFill><w14:gsLst><w14:gs w14:pos="0"><w14:schemeClr '
                     'w14:val="accent6"><w14:shade w14:val="50000"/></w14:schemeClr></w14:gs>'
                     '<w14:gs w14:pos="100000"><w14:schemeClr w14:val="accent6"><w14:tint '
                     'w14:val="77000"/></w14:schemeClr></w14:gs></w14:gsLst></w14:gradFill>')
        + TEXT_FILL % SOLID % '<w14:schemeClr w14:val="accent6"><w14:tint w14:val="15000"/>'
        '</w14:schemeClr>')
NAVY = '<w:sz w:val="28"/>' + TEXT_FILL % SOLID % '<w14:srgbClr w14:val="1F3864"/>'


@pytest.mark.parametrize("props, check", [
    # Pale letters inside a dark outline the painter leaves out: drawn in
    # the run's colour, which the white page shows (the fill alone: 1.1).
    (PALE, lambda ink: contrast(ink) >= 2),
    (NAVY, lambda ink: all(abs(a - b) <= 8 for a, b in zip(ink, (0x1F, 0x38, 0x64)))),
], ids=["pale-fill-inside-an-outline", "fill-without-an-outline"])
def test_letters_with_a_text_fill_stand_out_on_the_rendered_page(props, check):
    doc, pages, page = laid_out("<w:p>%s</w:p>" % run("WORD", props),
                                related=[("rId9", "theme", "theme/theme1.xml", ACCENT_THEME)])
    measurer().register(doc)
    rows = pixels(doc.render_png(pages.display_list, 0).bytes)
    ink = min((pixel for row in rows for pixel in row), key=lambda pixel: sum(pixel[:3]))
    assert ink[:3] != (255, 255, 255)
    assert check(ink[:3]), ink


# -- Raised and lowered text ------------------------------------------------

@pytest.mark.parametrize("props, styles, shift", [
    ('<w:position w:val="-8"/>', None, 16 / 3),  # 4 pt lower: 5.3 px
    ('<w:position w:val="6"/>', None, -4.0),  # 3 pt higher
    # Through a character style, and what does not read moves nothing.
    ('<w:rStyle w:val="Low"/>', '<w:style w:type="character" w:styleId="Low"><w:rPr>'
     '<w:position w:val="-8"/></w:rPr></w:style>', 16 / 3),
    ('<w:position w:val="low"/>', None, 0.0),
], ids=["lowered", "raised", "from-a-style", "not-a-number"])
def test_a_run_position_shifts_its_baseline(props, styles, shift):
    found, _ = page_of("<w:p>%s%s</w:p>" % (run("LEVEL "), run("LOW", props)), styles)
    assert found["LOW"]["baselineY"] - found["LEVEL "]["baselineY"] == pytest.approx(
        shift, abs=0.01)


def test_an_absurd_position_is_held_and_the_page_still_renders():
    doc, pages, page = laid_out("<w:p>%s%s</w:p>" % (
        run("LEVEL "), run("FAR", '<w:position w:val="99999999"/>')))
    found = texts(page["primitives"])
    assert found["LEVEL "]["baselineY"] - found["FAR"]["baselineY"] <= 1584 * 4 / 3
    measurer().register(doc)
    assert doc.render_png(pages.display_list, 0).bytes[:8] == b"\x89PNG\r\n\x1a\n"


def label_in_a_cell(props):
    """A one-cell table ruled in red holding "2-" at 14 pt with the run
    properties `props`, and AFTER below it."""
    return ('<w:tbl><w:tblPr>%s</w:tblPr><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr>'
            '<w:tc><w:tcPr/><w:p>%s</w:p></w:tc></w:tr></w:tbl>' % (
                edges(("top", "left", "bottom", "right"),
                      'w:val="single" w:sz="4" w:color="FF0000"'),
                run("2-", '<w:sz w:val="28"/>' + props))) + para("AFTER")


def label_page(props):
    """The baseline of AFTER below the label, and the count of dark pixels
    the label paints (the cell's red rules are not dark)."""
    doc, pages, page = laid_out(label_in_a_cell(props))
    measurer().register(doc)
    rows = pixels(doc.render_png(pages.display_list, 0).bytes)
    after = texts(page["primitives"])["AFTER"]["baselineY"]
    ink = sum(1 for row in rows[:round(after) - 20] for pixel in row if max(pixel[:3]) < 160)
    return after, ink


@pytest.mark.parametrize("body", [
    label_in_a_cell,
    lambda props: "<w:p>%s</w:p>" % run("LINE", '<w:sz w:val="28"/>' + props) + para("AFTER"),
], ids=["label-in-a-cell", "paragraph"])
@pytest.mark.parametrize("shift", [16, -16], ids=["raised", "lowered"])
def test_raised_and_lowered_text_make_their_line_taller(body, shift):
    # 8 pt up or down on 14 pt text: the line grows by the shift, so the
    # cell keeps all of the label inside it and what follows moves down.
    level, _ = page_of(body(""))
    moved, _ = page_of(body('<w:position w:val="%d"/>' % shift))
    assert moved["AFTER"]["baselineY"] - level["AFTER"]["baselineY"] >= 8
    if body is label_in_a_cell:
        (_, level_ink), (_, moved_ink) = label_page(""), label_page(
            '<w:position w:val="%d"/>' % shift)
        assert moved_ink >= 0.95 * level_ink


# -- Paragraphs hidden to their mark ----------------------------------------

HIDDEN_MARK = "<w:rPr><w:vanish/></w:rPr>"


def hidden(text, mark=HIDDEN_MARK):
    return para(text, mark, "<w:vanish/>")


@pytest.mark.parametrize("between, lines", [
    ("", 1),
    # Hidden to its mark, with text or none: no line of its own.
    (hidden("HIDDEN"), 1),
    ("<w:p><w:pPr>%s</w:pPr></w:p>" % HIDDEN_MARK, 1),
    (hidden("HIDDEN") + hidden("MORE"), 1),
    # Hidden text before a mark that shows leaves an empty line, as does
    # a hidden mark after text that shows.
    (hidden("HIDDEN", ""), 2),
    (para("SHOWN", HIDDEN_MARK), 2),
], ids=["nothing", "hidden", "empty-hidden", "two-hidden", "mark-shown", "text-shown"])
def test_a_paragraph_hidden_to_its_mark_takes_no_line(between, lines):
    found, _ = page_of(para("ONE") + between + para("TWO"))
    assert "HIDDEN" not in found and "MORE" not in found
    step = found["TWO"]["baselineY"] - found["ONE"]["baselineY"]
    single, _ = page_of(para("ONE") + para("TWO"))
    line = single["TWO"]["baselineY"] - single["ONE"]["baselineY"]
    assert step == pytest.approx(line * lines, abs=0.01)


def test_a_hidden_paragraph_with_no_paragraph_after_it_keeps_its_line():
    # Its mark has nothing to join: the table after it, or the story's end.
    table = ('<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc>'
             '<w:tcPr/>%s</w:tc></w:tr></w:tbl>' % para("CELL"))
    found, _ = page_of(para("ONE") + hidden("HIDDEN") + table)
    single, _ = page_of(para("ONE") + table)
    assert found["CELL"]["baselineY"] > single["CELL"]["baselineY"] + 10
