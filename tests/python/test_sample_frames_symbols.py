"""Framed paragraphs of a footer as wide as their text and never printed
over by the paragraph after them; characters of symbol fonts drawn as the
characters they show, and those the sample cannot map named on the
"left out" line."""

import unicodedata

import pytest

from test_sample_pages import LEFT, laid_out, para, story_xml, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)
import measure  # noqa: E402
import symbol_fonts  # noqa: E402

RIGHT = 720  # the right margin of a Letter page with 1 inch margins
FOOTER_REF = '<w:footerReference w:type="default" r:id="rId8"/>'


def footer_page(footer):
    """The first display page of a one-paragraph body whose default footer
    holds the paragraphs `footer`, and the left-out line."""
    _, pages, page = laid_out(para("Body"), related=[
        ("rId8", "footer", "footer1.xml", story_xml("ftr", footer))], section=FOOTER_REF)
    return page, envelope.left_out_text(pages.left_out)


def framed(runs, frame='w:wrap="around"', props=""):
    return '<w:p><w:pPr><w:framePr %s/>%s</w:pPr>%s</w:p>' % (frame, props, runs)


def run(text, props=""):
    return '<w:r><w:rPr>%s</w:rPr><w:t xml:space="preserve">%s</w:t></w:r>' % (props, text)


TAB = "<w:r><w:tab/></w:r>"
BREAK = "<w:r><w:br/></w:r>"
PAST_THE_COLUMN = '<w:tabs><w:tab w:val="right" w:pos="10800"/></w:tabs>'
CENTRED = '<w:jc w:val="center"/>'


def boxes(region):
    """A region's text pieces as (text, left, right, baseline)."""
    return [(item["text"], item["x"], item["x"] + item["width"], item["baselineY"])
            for item in region["primitives"] if item["kind"] == "text" and item["text"].strip()]


def overlaps(one, other, line=12.0):
    """Whether two text pieces share ink: on the same line and across."""
    return (abs(one[3] - other[3]) < line and one[1] < other[2] - 0.5
            and other[1] < one[2] - 0.5)


# -- Frames -----------------------------------------------------------------

def test_a_page_number_after_a_frame_ending_in_a_tab_keeps_off_its_words():
    footer = framed(run("REF-4471\\") + run("Draft reference of the contract under review.",
                                            "<w:b/>") + '<w:r><w:rPr><w:b/></w:rPr><w:tab/></w:r>',
                    props=PAST_THE_COLUMN) + para("7", CENTRED)
    page, _ = footer_page(footer)
    found = boxes(page["footer"])
    number = next(box for box in found if box[0] == "7")
    assert not [box for box in found if box is not number and overlaps(box, number)]


@pytest.mark.parametrize("runs", [
    run("42") + TAB,
    run("42 ") + TAB + run("  "),
    # Each line is as wide as its text: the widest one sets the frame's width.
    run("1") + TAB + BREAK + run("42") + TAB,
], ids=["tab", "tab-and-spaces", "two-lines"])
def test_a_frame_with_no_width_is_as_wide_as_its_text(runs):
    page, _ = footer_page(framed(runs, 'w:wrap="around" w:hAnchor="margin" w:xAlign="right"',
                                 PAST_THE_COLUMN))
    number = next(box for box in boxes(page["footer"]) if box[0].strip() == "42")
    # Its ink ends at the margin: a trailing space's advance aside.
    assert number[2] == pytest.approx(RIGHT, abs=6)


WORDS = " ".join("word%d" % n for n in range(30))


@pytest.mark.parametrize("before, frame, text", [
    ("", 'w:wrap="around" w:w="9360"', "Wide frame"),
    ("", 'w:wrap="around"', WORDS),
    # Moved down by its own y, below a paragraph whose space after parts them.
    (para("Above", '<w:spacing w:after="240"/>'), 'w:wrap="around" w:w="9360" w:y="200"',
     "Wide frame"),
    # A frame as wide as the column less a sliver leaves no room on its right.
    ("", 'w:wrap="around" w:w="9000"', "Nearly wide frame"),
], ids=["full-width", "wrapping-text", "after-a-paragraph", "sliver-left"])
def test_a_paragraph_with_no_room_beside_a_frame_goes_below_it(before, frame, text):
    page, _ = footer_page(before + framed(run(text), frame) + para("7", CENTRED))
    found = boxes(page["footer"])
    number = next(box for box in found if box[0] == "7")
    frame_lines = [box for box in found if box[0] not in ("7", "Above")]
    assert number[3] > max(box[3] for box in frame_lines) + 10
    # One line below, not further.
    assert number[3] < max(box[3] for box in frame_lines) + 30
    region = page["footer"]
    assert number[3] < region["y"] + region["height"]


def test_a_paragraph_that_finds_room_beside_a_frame_stays_on_its_line():
    page, _ = footer_page(framed(run("Short"), 'w:wrap="around" w:hAnchor="margin"')
                          + para("7", CENTRED))
    found = {box[0]: box for box in boxes(page["footer"])}
    assert found["7"][3] == pytest.approx(found["Short"][3])
    assert found["7"][1] > found["Short"][2]


# -- Symbol fonts -----------------------------------------------------------

def sym(char, font=None):
    named = ' w:font="%s"' % font if font is not None else ""
    return '<w:r><w:sym%s w:char="%s"/></w:r>' % (named, char)


SYMBOL_RUN = '<w:rFonts w:ascii="Symbol" w:hAnsi="Symbol"/>'


def body_page(body):
    _, pages, page = laid_out(body)
    shown = "".join(item["text"] for item in page["primitives"] if item["kind"] == "text")
    return shown, envelope.left_out_text(pages.left_out)


@pytest.mark.parametrize("runs, drawn, unmapped", [
    (sym("F062", "Symbol") + sym("F0D3", "Symbol"), "\u03b2\u00a9", 0),
    (run("\uf0b7", SYMBOL_RUN), "\u2022", 0),
    # The font is named in any case; a w:sym's own font wins over its run's.
    (sym("F0AE", "SYMBOL"), "\u2192", 0),
    ('<w:r><w:rPr>%s</w:rPr><w:sym w:font="Wingdings" w:char="F0FC"/></w:r>' % SYMBOL_RUN,
     "\u2713", 0),
    # A symbol font reads a code below F000 as F000 plus the code; a
    # character past its encoding, or in no symbol font, is the one it names.
    (sym("00DA", "Symbol") + sym("F0DA", "Symbol") + sym("0062", "Symbol"),
     "\u2228\u2228\u03b2", 0),
    (sym("2713") + sym("0062", "Arial") + sym("2713", "Symbol"), "\u2713b\u2713", 0),
    # A w:sym naming no font is read in its run's.
    (run("x", SYMBOL_RUN).replace("<w:t xml:space=\"preserve\">x</w:t>", '<w:sym w:char="62"/>'),
     "\u03b2", 0),
    # No font, an unknown font, a character the font's table lacks: named.
    (sym("F062"), "\uf062", 1),
    (sym("F062", "Nonesuch") + sym("F021", "Wingdings 2"), "\uf062\uf021", 2),
    (run("\uf0f0", SYMBOL_RUN), "\uf0f0", 1),
    # Text below U+0100 in a symbol font shows the font's symbols too.
    (run("ab", SYMBOL_RUN), "\u03b1\u03b2", 0),
    (run("J!", '<w:rFonts w:ascii="Wingdings" w:hAnsi="Wingdings"/>'), "\u263a!", 1),
], ids=["sym", "run-text", "font-case", "sym-font-wins", "low-codes", "outside-the-encoding",
        "sym-in-run-font", "no-font",
        "unknown-fonts", "empty-byte", "latin-in-symbol", "latin-in-wingdings"])
def test_symbol_characters_are_drawn_as_what_they_show(runs, drawn, unmapped):
    shown, left_out = body_page("<w:p>%s%s%s</w:p>" % (run("a"), runs, run("z")))
    assert shown.replace(" ", "") == "a%sz" % drawn
    wording = "%d character(s) of symbol fonts the sample cannot map" % unmapped
    assert (wording in left_out) == bool(unmapped), left_out


def test_capitals_leave_symbol_characters_as_they_are():
    shown, _ = body_page("<w:p>%s%s</w:p>" % (run("ab", "<w:caps/>"),
                                              run("\uf061", "<w:caps/>" + SYMBOL_RUN)))
    assert shown == "AB\u03b1"


# Spot checks across Symbol's and Wingdings' encodings, by the character
# names Unicode gives.
@pytest.mark.parametrize("font, byte, name", [
    ("symbol", 0x22, "FOR ALL"), ("symbol", 0x2D, "MINUS SIGN"),
    ("symbol", 0x40, "APPROXIMATELY EQUAL TO"), ("symbol", 0x41, "GREEK CAPITAL LETTER ALPHA"),
    ("symbol", 0x57, "GREEK CAPITAL LETTER OMEGA"), ("symbol", 0x61, "GREEK SMALL LETTER ALPHA"),
    ("symbol", 0x7A, "GREEK SMALL LETTER ZETA"), ("symbol", 0x7E, "TILDE OPERATOR"),
    ("symbol", 0xA0, "EURO SIGN"), ("symbol", 0xA5, "INFINITY"),
    ("symbol", 0xAE, "RIGHTWARDS ARROW"), ("symbol", 0xB7, "BULLET"),
    ("symbol", 0xC0, "ALEF SYMBOL"), ("symbol", 0xD2, "REGISTERED SIGN"),
    ("symbol", 0xD3, "COPYRIGHT SIGN"), ("symbol", 0xD4, "TRADE MARK SIGN"),
    ("symbol", 0xDE, "RIGHTWARDS DOUBLE ARROW"), ("symbol", 0xE5, "N-ARY SUMMATION"),
    ("symbol", 0xF2, "INTEGRAL"), ("symbol", 0xFE, "RIGHT CURLY BRACKET LOWER HOOK"),
    ("wingdings", 0x22, "BLACK SCISSORS"), ("wingdings", 0x46, "WHITE RIGHT POINTING INDEX"),
    ("wingdings", 0x4A, "WHITE SMILING FACE"), ("wingdings", 0x5E, "ARIES"),
    ("wingdings", 0x69, "PISCES"), ("wingdings", 0x81, "CIRCLED DIGIT ONE"),
    ("wingdings", 0x8A, "CIRCLED NUMBER TEN"),
    ("wingdings", 0x8C, "DINGBAT NEGATIVE CIRCLED DIGIT ONE"),
    ("wingdings", 0x95, "DINGBAT NEGATIVE CIRCLED NUMBER TEN"), ("wingdings", 0xAB, "BLACK STAR"),
    ("wingdings", 0xF0, "RIGHTWARDS WHITE ARROW"), ("wingdings", 0xFC, "CHECK MARK"),
])
def test_symbol_bytes_map_to_their_unicode_twins(font, byte, name):
    assert unicodedata.name(symbol_fonts.SYMBOL_FONTS[font][chr(0xF000 + byte)]) == name


def test_the_symbol_table_covers_the_encoding_and_the_faces_draw_it():
    defined = [byte for byte in range(0x20, 0x100)
               if not 0x7F <= byte < 0xA0 and byte not in (0xF0, 0xFF)]
    assert sorted(ord(char) - 0xF000 for char in symbol_fonts.SYMBOL) == defined
    fonts = measure.Face.read(envelope.__file__.rsplit("/", 1)[0] + "/fonts/DejaVuSans.ttf")
    tables = symbol_fonts.SYMBOL_FONTS.values()
    assert [char for table in tables for char in table.values() if not fonts.covers(char)] == []


@pytest.mark.parametrize("frame", ['w:wrap="around"', 'w:wrap="around" w:yAlign="bottom"'],
                         ids=["in-the-flow", "aligned-to-the-foot"])
def test_a_frame_with_space_before_makes_its_header_as_tall_as_its_text(frame):
    # The frame's text sits below its space before: the header reaches it,
    # and the body starts below.
    header = story_xml("hdr", framed(run("FRAMED"), frame, '<w:spacing w:before="1440"/>'))
    _, _, page = laid_out(para("Body"), related=[("rId7", "header", "header1.xml", header)],
                          section='<w:headerReference w:type="default" r:id="rId7"/>')
    framed_text = texts(page["header"]["primitives"])["FRAMED"]
    assert framed_text["baselineY"] > 48 + 96
    assert texts(page["primitives"])["Body"]["baselineY"] > framed_text["baselineY"]
