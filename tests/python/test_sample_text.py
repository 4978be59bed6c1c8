"""The sample's text as the page paints it: advances shaped as the painter
shapes them, runs of one format drawn as one text, lines broken after
hyphens, mixed-direction lines with their bracket pairs, list spacing
and markers as the numbering writes them, shading, the line grid, spaces
that open a line, run scale and spacing, distributed lines, a table
style's cell alignment and the endnotes' separator."""

import collections
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, story_xml, word_parts
from png_reader import pixels

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import bidi  # noqa: E402  (lives beside the sample, not in a package)
import envelope  # noqa: E402
import measure  # noqa: E402
import package_format  # noqa: E402
import page_regions  # noqa: E402
import wordml  # noqa: E402

FONTS = EXAMPLES / "fonts"
# A Letter page with 1 inch margins: text from x = 96 to x = 720 px.
SECTION = ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
           'w:bottom="1440" w:left="1440"/>%s</w:sectPr>')
LEFT, RIGHT = 96, 720


def measurer():
    return measure.Measurer("DejaVu Sans", {
        (False, False): measure.Face.read(FONTS / "DejaVuSans.ttf"),
        (True, False): measure.Face.read(FONTS / "DejaVuSans-Bold.ttf")})


def package(body, grid="", **parts):
    return docx(None, word_parts(body=body + SECTION % grid, **parts))


def laid_out(data):
    """The document of a package and its pages as the sample lays them out."""
    doc = t.Document.open(data)
    pages = page_regions.document_pages(doc, measurer(), data)
    return doc, pages


def primitives(data):
    return laid_out(data)[1].display_list.to_dict()["pages"][0]["primitives"]


def texts(found):
    return [item for item in found if item["kind"] == "text" and item["text"].strip()]


def run(text, run_props="", props=""):
    return ('<w:p><w:pPr>%s</w:pPr><w:r><w:rPr>%s</w:rPr><w:t xml:space="preserve">%s</w:t>'
            '</w:r></w:p>' % (props, run_props, text))


def ink_columns(doc, pages):
    measurer().register(doc)
    rows = pixels(doc.render_png(pages.display_list, 0).bytes)
    return [sorted({x for x, pixel in enumerate(row) if pixel[:3] != (255, 255, 255)})
            for row in rows]


# -- Shaped advances ------------------------------------------------------

def test_kerned_pairs_are_measured_as_the_painter_draws_them():
    """"Te" is kerned: measured as two runs, the second "Te" starts where
    the painter ends the first, so the line inks as the single run does."""
    size = '<w:sz w:val="144"/>'  # 72 pt: a kerning error shows as pixels

    def ink(runs):
        body = "<w:p>%s</w:p>" % "".join(
            '<w:r><w:rPr>%s</w:rPr><w:t>%s</w:t></w:r>' % (size, text) for text in runs)
        doc, pages = laid_out(package(body))
        return [columns for columns in ink_columns(doc, pages) if columns]

    assert ink(["Te", "Te"]) == ink(["TeTe"])


def test_measured_widths_match_the_shaper():
    import uharfbuzz

    data = (FONTS / "DejaVuSans.ttf").read_bytes()
    font = uharfbuzz.Font(uharfbuzz.Face(data))
    size = 11 * measure.PX_PER_PT

    def shaped(text, direction):
        buffer = uharfbuzz.Buffer()
        buffer.add_str(text)
        buffer.direction = direction
        buffer.guess_segment_properties()
        uharfbuzz.shape(font, buffer, {})
        return sum(p.x_advance for p in buffer.glyph_positions) * size / 2048

    face = measure.Face(data)
    word = "\u0628\u0627\u0644\u0639\u0627\u0644\u0645"  # joined letters and a lam-alef
    for text, direction in (("Te", "ltr"), ("AVATAR", "ltr"), (word, "rtl")):
        measured = measurer().paragraph([measure.text_run(text, 11)], 600,
                                        rtl=direction == "rtl")
        line, = measured["measure"]["lines"]
        assert line["width"] == pytest.approx(shaped(text, direction), abs=0.01)
        assert face.width(text, size, direction == "rtl") == pytest.approx(line["width"],
                                                                          abs=0.01)
    # Kerning and joining make both narrower than their letters standing alone.
    assert face.width("Te", size) < face.width("T", size) + face.width("e", size) - 0.5
    assert face.width(word, size, True) < sum(face.width(c, size, True) for c in word) - 5


@pytest.mark.parametrize("data", [b"", b"not a font" * 8], ids=["empty", "garbage"])
def test_a_face_the_shaper_cannot_read_still_measures(data):
    counted = measure.Measurer("Broken", {(False, False): measure.Face(data)})
    measured = counted.paragraph([measure.text_run("Hello \u0645\u0631", 11)], 100, rtl=True)
    assert counted.missing_glyphs == 7
    assert measured["measure"]["totalHeight"] > 0


def test_a_face_without_the_glyphs_measures_them_as_missing():
    counted = measurer()
    measured = counted.paragraph([measure.text_run("\u4e00\u4e8c x", 11)], 600)
    assert counted.missing_glyphs == 2
    box = counted.face(False, False).missing * 11 * measure.PX_PER_PT / 2048
    assert measured["measure"]["lines"][0]["runAdvances"][0]["advance"] == pytest.approx(
        round(2 * box + counted.face(False, False).width(" x", 11 * measure.PX_PER_PT), 3),
        abs=0.002)


# -- Runs of one format, hyphens ---------------------------------------------------

AGREEMENT = "\u0627\u062a\u0641\u0627\u0642\u064a\u0640\u0629"  # joined letters and a tatweel
BOLD = "<w:b/>"


@pytest.mark.parametrize("runs, drawn", [
    # A word cut into runs of one format is one text, its letters joined.
    ([("", AGREEMENT[:2]), ("", AGREEMENT[2:4]), ("", AGREEMENT[4:7]), ("", AGREEMENT[7:])],
     [(AGREEMENT, True)]),
    ([("", "Te"), ("", "Te")], [("TeTe", False)]),
    # Another format keeps its own text, and so do runs that meet at a space.
    ([("", "Te"), (BOLD, "Te"), ("", "Te")], [("Te", False), ("Te", False), ("Te", False)]),
    ([("", "Te "), ("", "Te")], [("Te", False), ("Te", False)]),
    # Text of one format in two directions is still drawn a direction at a time.
    ([("", "ab"), ("", AGREEMENT)], [("ab", False), (AGREEMENT, True)]),
])
def test_runs_of_one_format_are_drawn_as_one_text(runs, drawn):
    body = "<w:p>%s</w:p>" % "".join(
        '<w:r><w:rPr>%s</w:rPr><w:t xml:space="preserve">%s</w:t></w:r>' % run for run in runs)
    found = sorted(texts(primitives(package(body))), key=lambda item: item["x"])
    assert [(item["text"].strip(), bool(item.get("rtl"))) for item in found] == drawn


def test_a_long_hyphenated_word_breaks_after_its_hyphens():
    word = "-".join(["segment"] * 30)
    lines = collections.defaultdict(list)
    for item in texts(primitives(package(run(word)))):
        lines[item["baselineY"]].append(item)
    drawn = ["".join(item["text"] for item in sorted(line, key=lambda item: item["x"]))
             for _, line in sorted(lines.items())]
    assert len(drawn) > 1 and "".join(drawn) == word
    assert all(line.endswith("-") for line in drawn[:-1])
    assert all(re.fullmatch(r"(segment-)*segment-?", line) for line in drawn)


def test_a_justified_right_to_left_paragraph_fills_its_lines_and_ends_the_last_at_the_right():
    words = " ".join(["\u05e9\u05dc\u05d5\u05dd", "\u05e2\u05d5\u05dc\u05dd"] * 30)
    lines = collections.defaultdict(list)
    for item in texts(primitives(package(run(words, props='<w:bidi/><w:jc w:val="both"/>')))):
        lines[item["baselineY"]].append(item)
    spans = [(min(item["x"] for item in line), max(item["x"] + item["width"] for item in line))
             for _, line in sorted(lines.items())]
    assert len(spans) > 2
    assert all(abs(end - RIGHT) <= 1 for _, end in spans)
    assert all(abs(start - LEFT) <= 1 for start, _ in spans[:-1])
    assert spans[-1][0] > LEFT + 48


# -- Bidirectional levels -----------------------------------------------------

HEBREW = "\u05e9\u05dc\u05d5\u05dd"


@pytest.mark.parametrize("text, base, expected", [
    # Latin text in a right-to-left paragraph: its brackets enclose Latin
    # text, so they read left to right with it.
    ("Context (with hint)", 1, [2] * 19),
    # Brackets holding Latin text inside right-to-left text, with the
    # right-to-left text before them, take the paragraph's direction.
    (HEBREW + " (abc) x", 1, [1] * 5 + [1, 2, 2, 2, 1, 1, 2]),
    ("abc \u05d0(\u05d1)x", 0, [0, 0, 0, 0, 1, 1, 1, 1, 0]),
    # A bracket without its pair is a plain neutral.
    ("\u05d0 (b", 1, [1, 1, 1, 2]),
    # Digits after Hebrew are a number, above the right-to-left text;
    # a mark takes the level of the letter it marks.
    ("\u05d0 12.5", 1, [1, 1, 2, 2, 2, 2]),
    ("\u0628\u064e\u0627", 0, [1, 1, 1]),
    ("", 0, []),
])
def test_bidi_levels(text, base, expected):
    assert bidi.levels(text, base) == expected


def test_a_right_to_left_paragraph_of_latin_text_reads_as_written():
    found = texts(primitives(package(run("Context (with hint)", props="<w:bidi/>"))))
    assert "".join(item["text"] for item in sorted(found, key=lambda item: item["x"])) == (
        "Context (with hint)")
    assert max(item["x"] + item["width"] for item in found) == pytest.approx(RIGHT, abs=0.01)


# -- Lists ----------------------------------------------------------------------

def numbering(*levels):
    """A numbering part with one list per level element given."""
    out = ""
    for number, level in enumerate(levels, 1):
        out += ('<w:abstractNum w:abstractNumId="%d"><w:lvl w:ilvl="0">%s<w:lvlJc w:val="left"/>'
                '<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>'
                % (number, level))
    for number in range(1, len(levels) + 1):
        out += '<w:num w:numId="%d"><w:abstractNumId w:val="%d"/></w:num>' % (number, number)
    return out


BULLET = '<w:numFmt w:val="bullet"/><w:lvlText w:val="\u2022"/>'


def item(num_id, text, props=""):
    return run(text, '<w:sz w:val="20"/>', '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="%d"/>'
               '</w:numPr>%s' % (num_id, props))


def test_automatic_spacing_parts_a_list_from_its_neighbours_not_its_items():
    auto = '<w:spacing w:beforeAutospacing="1" w:afterAutospacing="1"/>'
    body = (run("Before", '<w:sz w:val="20"/>') + "".join(
        item(1, "Item %d" % number, auto) for number in range(5)) + item(2, "Other", auto))
    found = texts(primitives(package(body, numbering=numbering(BULLET, BULLET))))
    lines = sorted({item["baselineY"] for item in found})
    assert len(lines) == 7
    steps = [b - a for a, b in zip(lines, lines[1:])]
    # 14 pt (18.667 px) before the first item, none between items, and
    # 14 pt after the last one, where the next list's item begins.
    assert all(step < 24 for step in steps[1:5])
    assert steps[0] == pytest.approx(steps[1] + 18.667, abs=0.01)
    assert steps[5] == pytest.approx(steps[1] + 18.667, abs=0.01)


@pytest.mark.parametrize("level, marker, named", [
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val=" "/>', None, False),
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\uf0a7"/><w:rPr><w:rFonts '
     'w:ascii="Wingdings" w:hAnsi="Wingdings"/></w:rPr>', "\u25aa", False),
    # A symbol font's character below U+0100 is its private-use one.
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\u00a7"/><w:rPr><w:rFonts '
     'w:ascii="Wingdings"/></w:rPr>', "\u25aa", False),
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\uf0b7"/><w:rPr><w:rFonts '
     'w:ascii="Symbol"/></w:rPr>', "\u2022", False),
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\uf0d8"/>', "\u27a2", False),
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="o"/><w:rPr><w:rFonts '
     'w:ascii="Courier New"/></w:rPr>', "o", False),
    ('<w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/>', "1.", False),
    # A marker goes through the tables text takes: Wingdings' smiling face...
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\uf04a"/><w:rPr><w:rFonts '
     'w:ascii="Wingdings" w:hAnsi="Wingdings"/></w:rPr>', "\u263a", False),
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="J"/><w:rPr><w:b/><w:rFonts '
     'w:ascii="Wingdings"/></w:rPr>', "\u263a", False),
    # ...while one neither its font's table nor the common bullets map is
    # drawn as a bullet and named.
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\uf021"/><w:rPr><w:rFonts '
     'w:ascii="Wingdings"/></w:rPr>', "\u2022", True),
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\uf09a"/>', "\u2022", True),
    # A bullet its font's table lacks is drawn as the common bullets show it.
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\uf0b2"/><w:rPr><w:rFonts '
     'w:ascii="Wingdings" w:hAnsi="Wingdings"/></w:rPr>', "\u25c7", False),
    ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\uf0b7"/><w:rPr><w:rFonts '
     'w:ascii="Wingdings"/></w:rPr>', "\u2022", False),
], ids=["blank", "wingdings-square", "wingdings-low-code", "symbol-bullet", "unknown-font",
        "plain-letter", "numbered", "wingdings-face", "wingdings-face-bold",
        "wingdings-unmapped", "unknown-font-unmapped", "wingdings-common-diamond",
        "wingdings-common-bullet"])
def test_list_markers_are_drawn_as_their_level_writes_them(level, marker, named):
    doc, pages = laid_out(package(item(1, "Words"), numbering=numbering(level)))
    found = texts(pages.display_list.to_dict()["pages"][0]["primitives"])
    words, = [item for item in found if item["text"] == "Words"]
    # The text starts at its indent after the marker's tab, drawn or not.
    assert words["x"] == pytest.approx(LEFT + 48, abs=0.01)
    assert [item["text"] for item in found if item is not words] == (
        [marker] if marker else [])
    left_out = envelope.left_out_text(pages.left_out)
    assert ("1 character(s) of symbol fonts the sample cannot map" in left_out) == named, (
        left_out)


def test_a_picture_bullet_draws_a_bullet_and_is_named_as_left_out():
    level = ('<w:numFmt w:val="bullet"/><w:lvlText w:val="\uf0b7"/>'
             '<w:lvlPicBulletId w:val="0"/>')
    data = package(item(1, "Words"), numbering=numbering(level))
    doc, pages = laid_out(data)
    found = texts(pages.display_list.to_dict()["pages"][0]["primitives"])
    assert [item["text"] for item in found] == ["\u2022", "Words"]
    assert "1 picture bullet(s) drawn as \u2022" in envelope.left_out_text(pages.left_out)


# -- Shading --------------------------------------------------------------------

@pytest.mark.parametrize("attributes, expected", [
    ('w:val="pct5" w:color="auto" w:fill="auto"', "#F2F2F2"),
    ('w:val="pct50" w:color="FF0000" w:fill="0000FF"', "#800080"),
    ('w:val="pct12" w:color="000000" w:fill="FFFFFF"', "#DFDFDF"),  # 12.5 %
    ('w:val="solid" w:color="auto" w:fill="FFFFFF"', "#000000"),
    ('w:val="diagStripe" w:color="0000FF" w:fill="auto"', "#8080FF"),
    ('w:val="thinHorzCross" w:color="000000" w:fill="FFFFFF"', "#BFBFBF"),
    ('w:val="clear" w:color="auto" w:fill="E6E6E6"', "#E6E6E6"),
    ('w:val="clear" w:color="auto" w:fill="auto"', None),
    ('w:val="nil" w:fill="E6E6E6"', None),
    # What cannot be read paints the fill alone.
    ('w:val="pct120" w:color="000000" w:fill="E6E6E6"', "#E6E6E6"),
    ('w:val="pctx" w:color="000000" w:fill="E6E6E6"', "#E6E6E6"),
    ('w:val="zigzag" w:color="000000" w:fill="E6E6E6"', "#E6E6E6"),
    ('w:val="pct25" w:color="12345" w:fill="E6E6E6"', "#E6E6E6"),
    ('w:val="pct25" w:color="zzzzzz" w:fill="auto"', None),
])
def test_shading_paints_its_pattern_as_a_tint(attributes, expected):
    element = ElementTree.fromstring(
        '<w:shd xmlns:w="%s" %s/>' % (wordml.W[1:-1], attributes))
    assert wordml.shading_fill(element) == expected


def test_cells_and_runs_paint_their_shading():
    cell = ('<w:tbl><w:tblGrid><w:gridCol w:w="3000"/></w:tblGrid><w:tr><w:tc><w:tcPr>'
            '<w:tcW w:w="3000" w:type="dxa"/><w:shd w:val="pct5" w:color="auto" w:fill="auto"/>'
            '</w:tcPr><w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>')
    shaded = run("Shaded", '<w:shd w:val="clear" w:color="auto" w:fill="E6E6E6"/>')
    found = primitives(package(cell + shaded))
    fills = [item["fill"] for item in found if item["kind"] == "rect" and item.get("fill")]
    assert fills and all("#ECECEC" <= fill <= "#F8F8F8" for fill in fills)
    highlight, = [item for item in found if item["kind"] == "decoration"
                  and item["deco"] == "highlight"]
    word, = [item for item in texts(found) if item["text"] == "Shaded"]
    assert highlight["color"] == "#E6E6E6"
    assert (highlight["x"], highlight["w"]) == (word["x"], word["width"])


# -- The line grid ----------------------------------------------------------------

@pytest.mark.parametrize("grid, props, step", [
    ('<w:docGrid w:type="lines" w:linePitch="480"/>', "", 32.0),
    ('<w:docGrid w:type="linesAndChars" w:linePitch="480" w:charSpace="0"/>', "", 32.0),
    # Two pitches for a line taller than one.
    ('<w:docGrid w:type="lines" w:linePitch="200"/>', "", 2 * 200 / 15),
    ('<w:docGrid w:type="lines" w:linePitch="480"/>', '<w:snapToGrid w:val="0"/>', None),
    ('<w:docGrid w:type="default" w:linePitch="480"/>', "", None),
    ('<w:docGrid w:type="lines"/>', "", None),
    ('<w:docGrid w:type="lines" w:linePitch="0"/>', "", None),
    ('<w:docGrid w:type="lines" w:linePitch="-480"/>', "", None),
    ('<w:docGrid w:type="lines" w:linePitch="30000"/>', "", None),
], ids=["lines", "lines-and-chars", "two-pitches", "paragraph-off", "no-grid", "no-pitch",
        "zero", "negative", "past-20-inches"])
def test_body_lines_keep_the_line_grid(grid, props, step):
    body = "".join(run("Line %d" % number, props=props) for number in range(3))
    lines = [item["baselineY"] for item in texts(primitives(package(body, grid)))]
    steps = [b - a for a, b in zip(lines, lines[1:])]
    natural = measurer().face(False, False).height(10 * measure.PX_PER_PT)  # the default size
    assert steps == pytest.approx([step or natural] * 2, abs=0.01)


# -- Spaces, scale and spacing, distributed lines ---------------------------------

def test_spaces_that_open_a_line_stop_at_the_margin():
    found = primitives(package(run(" " * 300 + "word", '<w:u w:val="single"/>')))
    underlines = [item for item in found if item["kind"] == "decoration"
                  and item["deco"] == "underline"]
    assert len(underlines) == 2
    assert max(item["x"] + item["w"] for item in underlines) <= RIGHT + 0.01
    word, = [item for item in texts(found)]
    assert word["x"] == LEFT  # the word goes on at the next line's start


@pytest.mark.parametrize("run_props, scale, spacing", [
    ('<w:w w:val="200"/>', 2.0, 0.0),
    ('<w:w w:val="50%"/>', 0.5, 0.0),
    # Past what word processors take, a scale is held to 1..600 %.
    ('<w:w w:val="0"/>', 0.01, 0.0),
    ('<w:w w:val="9000"/>', 6.0, 0.0),
    ('<w:w w:val="wide"/>', 1.0, 0.0),
    ('<w:spacing w:val="60"/>', 1.0, 4.0),
    ('<w:spacing w:val="-30"/>', 1.0, -2.0),
    ('<w:w w:val="200"/><w:spacing w:val="60"/>', 2.0, 8.0),
])
def test_run_scale_and_spacing_widen_the_measured_run(run_props, scale, spacing):
    # The run after is bold so that it stays apart even when the properties
    # read as none.
    body = ('<w:p><w:r><w:rPr>%s</w:rPr><w:t>wide</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>'
            '<w:t>after</w:t></w:r></w:p>' % run_props)
    wide, after = texts(primitives(package(body)))
    plain = measurer().face(False, False).width("wide", 10 * measure.PX_PER_PT)
    # Each character is followed by its spacing, which the painter scales.
    assert after["x"] - wide["x"] == pytest.approx(plain * scale + 4 * spacing, abs=0.01)


@pytest.mark.parametrize("value, twips", [("99999999", 31680), ("-99999999", -31680),
                                           ("x", 0)])
def test_huge_character_spacing_is_held_to_what_word_processors_take(value, twips):
    rpr = ElementTree.fromstring('<w:rPr xmlns:w="%s"><w:spacing w:val="%s"/></w:rPr>' % (
        wordml.W[1:-1], value))
    assert package_format.apply_run_properties(package_format.PLAIN_RUN, rpr).spacing == twips


def test_the_last_line_of_a_distributed_paragraph_is_spread():
    body = run("one two three", props='<w:jc w:val="distribute"/>') + run(
        "one two three", props='<w:jc w:val="both"/>')
    found = texts(primitives(package(body)))
    distributed, justified = (item for item in found if item["text"] == "three")
    assert distributed["x"] + distributed["width"] == pytest.approx(RIGHT, abs=0.01)
    assert justified["x"] + justified["width"] < RIGHT - 200


# -- Tables and notes ---------------------------------------------------------------

def test_a_table_style_aligns_its_cells_vertically():
    styles = ('<w:style w:type="table" w:styleId="Middle"><w:tcPr><w:vAlign w:val="center"/>'
              '</w:tcPr></w:style>')
    cell = '<w:tc><w:tcPr>%s</w:tcPr><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>'
    table = ('<w:tbl><w:tblPr><w:tblStyle w:val="Middle"/></w:tblPr><w:tblGrid>'
             '<w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid><w:tr>%s%s</w:tr>'
             '</w:tbl>' % (cell % "", cell % '<w:vAlign w:val="bottom"/>'))
    data = package(table + "<w:p/>", styles=styles)
    doc = t.Document.open(data)
    measured, _, _ = envelope.document_envelope(doc, measurer(), data)
    cells = measured["measured"][0]["block"]["rows"][0]["cells"]
    assert [cell.get("verticalAlign") for cell in cells] == ["center", "bottom"]


def test_endnotes_follow_the_body_below_their_separator():
    notes = ('<w:endnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p>'
             '</w:endnote><w:endnote w:id="1"><w:p><w:r><w:t>Noted.</w:t></w:r></w:p>'
             '</w:endnote>')
    body = '<w:p><w:r><w:t>Body</w:t></w:r><w:r><w:endnoteReference w:id="1"/></w:r></w:p>'
    found = primitives(package(body, related=[("rId9", "endnotes", "endnotes.xml",
                                               story_xml("endnotes", notes))]))
    line, = [item for item in found if item["kind"] == "line"]
    body_text = next(item for item in texts(found) if item["text"] == "Body")
    note = next(item for item in texts(found) if item["text"] == "Noted.")
    assert (line["x1"], line["x2"]) == (LEFT, LEFT + 144)
    assert body_text["baselineY"] < line["y1"] < note["baselineY"] - 10
