"""The sample's measurer (examples/measure.py): where it breaks lines, what
its typeset lines point at, and that text it lays out with a real face stays
within the page's margins once the engine paints it."""

import collections
import pathlib
import sys

import pytest

import docx_builder
import tarnwickdale_docx as t
from png_reader import pixels

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import envelope  # noqa: E402  (lives beside the sample, not in a package)
import measure  # noqa: E402
import package_format  # noqa: E402
import section_pages  # noqa: E402

CHAR = 10  # px: every character of the fixed face at SIZE
SIZE = CHAR / measure.PX_PER_PT


class FixedFace(measure.Face):
    """Every character one em wide, so widths count characters."""

    def __init__(self):
        self.data = b""
        self.units_per_em = 1000
        self.ascender, self.descender, self.line_gap = 800, 200, 0
        self.advances = {}
        self.missing = 1000


def fixed_measurer():
    return measure.Measurer("Fixed", {(False, False): FixedFace()})


def runs_of(items):
    """Strings are text runs; "\n" a line break and "\t" a tab; runs stay
    as they are."""
    special = {"\n": measure.line_break_run, "\t": measure.tab_run}
    return [item if isinstance(item, measure.Run) else special[item](SIZE)
            if item in special else measure.text_run(item, SIZE) for item in items]


def bold(text):
    """A run the measurer keeps apart from plain text beside it (the fixed
    face measures bold as it does the rest)."""
    return measure.text_run(text, SIZE, bold=True)


def piece(runs, index, start, end):
    """What a run index and UTF-16 range of a line point at, in a block's
    runs."""
    run = runs[index]
    if run["kind"] != "text":
        return {"lineBreak": "\n", "tab": "\t"}[run["kind"]]
    return run["text"].encode("utf-16-le")[2 * start:2 * end].decode("utf-16-le")


def line_text(runs, line):
    if (line["headRun"], line["headChar"]) == (line["tailRun"], line["tailChar"]):
        return ""
    return "".join(
        piece(runs, index, line["headChar"] if index == line["headRun"] else 0,
              line["tailChar"] if index == line["tailRun"] else 1 << 30)
        for index in range(line["headRun"], min(line["tailRun"] + 1, len(runs))))


@pytest.mark.parametrize("items, width, lines, widths", [
    (["one two"], 100, ["one two"], [70]),
    (["one two three"], 100, ["one two ", "three"], [70, 50]),
    # Spaces at a line's end hang past it and do not count.
    (["abc   def"], 30, ["abc   ", "def"], [30, 30]),
    # A word wider than the line is cut at the character that would pass its end.
    (["a bbbbbbbbbbbb c"], 50, ["a ", "bbbbb", "bbbbb", "bb c"], [10, 50, 50, 40]),
    (["abc", bold("defghij")], 50, ["abcde", "fghij"], [50, 50]),
    # "aa b" would fit, but the word goes on in the next run.
    (["aa b", bold("b cc")], 40, ["aa ", "bb ", "cc"], [20, 20, 20]),
    # A line may end after a hyphen inside a word, before any word is cut,
    # at a run's end too.
    (["aa-bb\u2010cc-dd"], 70, ["aa-bb\u2010", "cc-dd"], [60, 50]),
    (["a bbbb-", bold("cc")], 70, ["a bbbb-", "cc"], [70, 20]),
    (["a bbbbbbbb-c"], 50, ["a ", "bbbbb", "bbb-c"], [10, 50, 50]),
    # Offsets count UTF-16 units: each of these letters is two.
    (["\U0001D49C\U0001D49C bb"], 30, ["\U0001D49C\U0001D49C ", "bb"], [20, 20]),
    (["one", "\n", "two"], 100, ["one\n", "two"], [30, 30]),
    (["one", "\n"], 100, ["one\n", ""], [30, 0]),
    # A tab runs to the next half-inch stop.
    (["ab", "\t", "c"], 200, ["ab\tc"], [58]),
    ([], 100, [""], [0]),
    ([""], 100, [""], [0]),
])
def test_line_breaking(items, width, lines, widths):
    measured = fixed_measurer().paragraph(runs_of(items), width)
    runs = measured["block"]["runs"]
    got = measured["measure"]["lines"]
    assert [line_text(runs, line) for line in got] == lines
    assert [line["width"] for line in got] == widths
    for line, text in zip(got, lines):
        # The run pieces cover the line exactly, in order, each at its width;
        # spaces that end it hang no further than its end.
        advances = line["runAdvances"]
        assert "".join(piece(runs, a["runIndex"], a["startChar"], a["endChar"])
                       for a in advances) == text
        tabs = [a["advance"] for a in advances if runs[a["runIndex"]]["kind"] == "tab"]
        assert sum(a["advance"] for a in advances) == pytest.approx(min(
            CHAR * len(text.replace("\n", "").replace("\t", "")) + sum(tabs), max(width, line[
                "width"])))
    assert measured["measure"]["totalHeight"] == pytest.approx(
        sum(line["lineHeight"] for line in got))


def test_empty_paragraph_takes_a_line_of_its_style():
    shape = measure.ParagraphShape(empty_size=2 * SIZE, line=1.0)
    line, = fixed_measurer().paragraph([], 100, shape)["measure"]["lines"]
    assert (line["ascent"], line["lineHeight"]) == (16, 20)


LONG = ("The measurer breaks this paragraph at its spaces into lines no wider than the "
        "text column, and the engine paints every line where the measurer put it, so no "
        "word reaches past the right margin. Incomprehensibilities fill the last line. ") * 3


def test_text_laid_out_with_a_real_face_stays_within_the_margins():
    from docx_builder import docx, p

    doc = t.Document.open(docx(p(LONG) + p("Bold words, too.")))
    faces = {(False, False): measure.Face.read(EXAMPLES / "fonts" / "DejaVuSans.ttf"),
             (True, False): measure.Face.read(EXAMPLES / "fonts" / "DejaVuSans-Bold.ttf")}
    measurer = measure.Measurer("DejaVu Sans", faces)
    width, margin = 400, 40
    envelope = {"measured": [
        measurer.paragraph([measure.text_run(LONG, 11)], width - 2 * margin),
        measurer.paragraph([measure.text_run("Bold words, too.", 11, bold=True)], 100)],
        "options": {"pageSize": {"w": width, "h": 600},
                    "margins": {"top": margin, "right": margin, "bottom": margin,
                                "left": margin}}}
    layout = doc.layout(envelope)
    measurer.register(doc)
    page = layout.display_list.to_dict()["pages"][0]
    texts = [primitive for primitive in page["primitives"] if primitive["kind"] == "text"]
    assert len(texts) > 8
    # The widest character of the text, "W", is the allowance for a line's
    # trailing space and for what the painter's kerning moves.
    allowance = faces[(False, False)].width("W", 11 * measure.PX_PER_PT)
    right = width - margin
    assert max(text["x"] + text["width"] for text in texts) <= right + allowance
    ink = [x for row in pixels(doc.render_png(layout.display_list).bytes)
           for x, pixel in enumerate(row) if pixel[:3] != (255, 255, 255)]
    assert ink and min(ink) >= margin - 1
    assert max(ink) <= right + allowance


@pytest.mark.parametrize("section", [
    "<w:sectPr/>",
    '<w:sectPr><w:pgSz w:w="2000" w:h="3000"/>'
    '<w:pgMar w:top="0" w:right="1000" w:bottom="0" w:left="1000"/></w:sectPr>',
])
def test_section_without_a_usable_page_gives_the_default_page(section):
    from docx_builder import docx, p

    options, note, _ = section_pages.page_options(t.Document.open(docx(p("x") + section)))
    assert options == section_pages.DEFAULT_PAGE
    assert note.endswith("using the default page (8.5 x 11 in, 1 in margins)")


# -- Where the engine places lines the measurer gives alignment and direction

HEBREW = "\u05d0\u05d1"  # two right-to-left letters
PAGE = {"pageSize": {"w": 200, "h": 400},
        "margins": {"top": 20, "right": 30, "bottom": 20, "left": 50}}
RIGHT = PAGE["pageSize"]["w"] - PAGE["margins"]["right"]  # 170; the column is 120 px wide


def placed_lines(paragraph):
    """The x range of each line's text on the page, by line."""
    doc = t.Document.open(docx_builder.docx(docx_builder.p("x")))
    page = doc.layout({"measured": [paragraph], "options": PAGE}).display_list.to_dict()[
        "pages"][0]
    lines = collections.defaultdict(list)
    for text in page["primitives"]:
        if text["kind"] == "text" and text["text"].strip():
            lines[text["lineIndex"]].append(text)
    return [(min(text["x"] for text in line), max(text["x"] + text["width"] for text in line))
            for _, line in sorted(lines.items())]


@pytest.mark.parametrize("alignment, rtl, text, edges", [
    # A line's trailing space hangs past its end: "aaaa bbbb " ends at the margin.
    ("right", False, "aaaa bbbb cccc dd", [(80, 170), (100, 170)]),
    ("center", False, "aaaa bbbb cccc dd", [(65, 155), (75, 145)]),
    (None, True, HEBREW + " " + HEBREW, [(120, 170)]),
    # Right-to-left without a keyword sits on the right; "left" is its far side.
    ("left", True, HEBREW, [(50, 70)]),
    # Justified lines reach both margins, all but the last.
    ("justify", False, "aa bb cc dd ee ff", [(50, 170), (50, 100)]),
    # The start side: each line from the margin, its trailing space with it.
    (None, False, "aaaa bbbb cccc dd", [(50, 150), (50, 120)]),
])
def test_lines_sit_where_alignment_and_direction_put_them(alignment, rtl, text, edges):
    measured = fixed_measurer().paragraph(runs_of([text]), 120, alignment=alignment, rtl=rtl)
    assert placed_lines(measured) == [pytest.approx(edge, abs=0.01) for edge in edges]
    attrs = measured["block"]["attrs"]
    assert (attrs.get("alignment"), attrs.get("bidi", False)) == (alignment, rtl)


def display_order(paragraph):
    """The texts of the first line, left to right, with their direction."""
    doc = t.Document.open(docx_builder.docx(docx_builder.p("x")))
    page = doc.layout({"measured": [paragraph], "options": PAGE}).display_list.to_dict()[
        "pages"][0]
    texts = sorted((text for text in page["primitives"]
                    if text["kind"] == "text" and text["text"].strip()), key=lambda t: t["x"])
    return [(text["text"].strip(), bool(text.get("rtl"))) for text in texts]


GIMEL = "\u05d2\u05d3"


@pytest.mark.parametrize("rtl, items, order", [
    # Left-to-right words and digits inside right-to-left text keep their own
    # order; the right-to-left words run from the right.
    (True, [HEBREW + " 12 " + GIMEL + " cd 34"],
     [("cd 34", False), (GIMEL, True), ("12", False), (HEBREW, True)]),
    # A right-to-left phrase in a left-to-right line is one slice, painted
    # right to left, between its neighbours.
    (False, ["ab " + HEBREW + " " + GIMEL + " cd"],
     [("ab", False), (HEBREW + " " + GIMEL, True), ("cd", False)]),
    # Digits glued to right-to-left letters are cut from them and read left to right.
    (True, ["12" + HEBREW], [(HEBREW, True), ("12", False)]),
    # Runs of a right-to-left paragraph follow one another from the right.
    (True, [HEBREW + " ", GIMEL], [(GIMEL, True), (HEBREW, True)]),
])
def test_mixed_directions_display_in_bidi_order(rtl, items, order):
    paragraph = fixed_measurer().paragraph(runs_of(items), 400, rtl=rtl)
    assert display_order(paragraph) == order


def test_justified_lines_give_the_engine_their_single_spaces():
    measured = fixed_measurer().paragraph(runs_of(["aa bb  cc dd"]), 110, alignment="justify")
    first, last = measured["measure"]["lines"]
    runs = measured["block"]["runs"]
    # Single spaces stand apart, to be widened; a stretch of two stays whole
    # with its word, and the trailing space is left out.
    assert [piece(runs, 0, a["startChar"], a["endChar"]) for a in first["runAdvances"]] == [
        "aa", " ", "bb  cc"]
    assert [piece(runs, 0, a["startChar"], a["endChar"]) for a in last["runAdvances"]] == ["dd"]


def test_joined_letters_are_measured_as_the_painter_joins_them():
    """An Arabic word's letters take their joined forms, narrower than
    standing alone: the line's ink starts where its text was measured to."""
    faces = {(False, False): measure.Face.read(EXAMPLES / "fonts" / "DejaVuSans.ttf")}
    measurer = measure.Measurer("DejaVu Sans", faces)
    word = "\u0628\u0627\u0644\u0639\u0627\u0644\u0645"  # bi-l-'alam: joined, and lam-alef
    size = 11 * measure.PX_PER_PT
    alone = sum(faces[(False, False)].width(char, size) for char in word)
    assert faces[(False, False)].width(word, size) < alone - 5
    doc = t.Document.open(docx_builder.docx(docx_builder.p("x")))
    measurer.register(doc)
    layout = doc.layout({"measured": [measurer.paragraph([measure.text_run(word, 11)], 120,
                                                         rtl=True)], "options": PAGE})
    text, = [p for p in layout.display_list.to_dict()["pages"][0]["primitives"]
             if p["kind"] == "text"]
    assert text["x"] + text["width"] == pytest.approx(RIGHT, abs=0.01)
    ink = [x for row in pixels(doc.render_png(layout.display_list).bytes)
           for x, pixel in enumerate(row) if pixel[:3] != (255, 255, 255)]
    assert abs(min(ink) - text["x"]) <= 2 and RIGHT - 2 <= max(ink) + 1 <= RIGHT + 1


# -- Alignment, direction and columns as the package gives them ------------

STYLES = docx_builder.story_xml("styles", (
    '<w:docDefaults><w:pPrDefault><w:pPr>%s</w:pPr></w:pPrDefault></w:docDefaults>'
    '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"/>'
    '<w:style w:type="paragraph" w:styleId="Centred"><w:pPr><w:jc w:val="center"/></w:pPr>'
    '</w:style>'
    '<w:style w:type="paragraph" w:styleId="Quote"><w:basedOn w:val="Centred"/></w:style>'
    '<w:style w:type="paragraph" w:styleId="Loop"><w:basedOn w:val="Loop"/></w:style>'))
STYLES_RELS = docx_builder.relationships_xml([("rId1", "styles", "styles.xml")])
ARABIC = "\u0646\u0635 \u0639\u0631\u0628\u064a"  # "Arabic text"


def envelope_of(body, defaults=""):
    data = docx_builder.docx(body, {"word/styles.xml": STYLES % defaults,
                                    "word/_rels/document.xml.rels": STYLES_RELS})
    return envelope.document_envelope(t.Document.open(data), fixed_measurer(), data)


def placement(block):
    attrs = block["attrs"]
    return attrs.get("alignment"), attrs.get("bidi", False)


def run(text, props=""):
    return '<w:r><w:rPr>%s</w:rPr><w:t xml:space="preserve">%s</w:t></w:r>' % (props, text)


@pytest.mark.parametrize("defaults, props, runs, expected", [
    ("", '<w:jc w:val="right"/>', run("x"), ("right", False)),
    ("", '<w:jc w:val="end"/>', run("x"), ("right", False)),
    # Through the style and the one it is based on; a loop of styles ends.
    ("", '<w:pStyle w:val="Quote"/>', run("x"), ("center", False)),
    ("", '<w:pStyle w:val="Loop"/>', run("x"), (None, False)),
    ("<w:bidi/>", "", run(ARABIC), (None, True)),
    ("<w:bidi/>", '<w:bidi w:val="0"/>', run(ARABIC, "<w:rtl/>"), (None, False)),
    # The end of a right-to-left paragraph is on the left.
    ("", '<w:bidi/><w:jc w:val="right"/>', run(ARABIC), ("left", True)),
    ("", '<w:bidi/><w:jc w:val="start"/>', run(ARABIC), (None, True)),
    ("", '<w:jc w:val="both"/>', run("x"), ("justify", False)),
    # Right-to-left runs make the paragraph so unless left-to-right letters come first.
    ("", "", run("12 ") + run(ARABIC, "<w:rtl/>"), (None, True)),
    ("", "", run("x") + run("12 " + ARABIC, "<w:rtl/>"), (None, True)),
    ("", "", run("abc " + ARABIC, "<w:rtl/>"), (None, False)),
])
def test_paragraph_alignment_and_direction_resolved_from_the_package(defaults, props, runs,
                                                                    expected):
    body = "<w:p><w:pPr>%s</w:pPr>%s</w:p>" % (props, runs)
    block, = envelope_of(body, defaults)[0]["measured"]
    assert placement(block["block"]) == expected


def test_justified_right_to_left_paragraphs_are_justified():
    measured, skipped, _ = envelope_of(
        '<w:p><w:pPr><w:bidi/><w:jc w:val="both"/></w:pPr>%s</w:p>' % run(ARABIC))
    assert placement(measured["measured"][0]["block"]) == ("justify", True)
    assert "justified right-to-left" not in skipped


def test_paragraphs_get_their_placement_wherever_the_body_holds_them():
    right = '<w:pPr><w:jc w:val="right"/></w:pPr>'
    cell = '<w:p>%s%s</w:p>' % (right, run("in a cell"))
    body = ('<w:p w14:paraId="0000000A">%s%s</w:p>' % (right, run("own ID"))
            # A repeated ID is no ID: the paragraph is known by its place.
            + '<w:p w14:paraId="0000000A">%s</w:p>' % run("plain")
            + docx_builder.tbl(["<w:p/>", "<w:p/>" + cell])
            + '<w:sdt><w:sdtContent><w:p>%s%s</w:p></w:sdtContent></w:sdt>' % (
                right, run("in a control"))
            + '<w:p>%s%s</w:p>' % (right, run("after")))
    measured = envelope_of(body)[0]["measured"]
    table = measured[2]["block"]
    cells = [cell["blocks"] for row in table["rows"] for cell in row["cells"]]
    found = [placement(b["block"]) for b in measured[:2]] + [
        placement(b) for blocks in cells for b in blocks] + [
        placement(b["block"]) for b in measured[3:]]
    assert found == [("right", False), (None, False), (None, False), (None, False),
                     ("right", False), ("right", False), ("right", False)]


@pytest.mark.parametrize("count, space, equal, columns, width, left_out", [
    ("3", 720, True, {"count": 3, "gap": 48, "separator": False}, 176, ""),
    ("2", 0, False, {"count": 2, "gap": 0, "separator": False}, 312,
     "unequal column widths, laid out equal"),
    ("1", 720, True, None, 624, ""),
    (None, 720, True, None, 624, ""),
    ("0", 720, True, None, 624, "a column count of 0, laid out as one column"),
    ("1001", 0, True, None, 624, "a column count of 1001, laid out as one column"),
    ("x", 720, True, None, 624, "a column count of x, laid out as one column"),
    # Columns with no room left for text.
    ("9", 1440, True, None, 624, "a column count of 9, laid out as one column"),
])
def test_column_setups_as_layout_options(count, space, equal, columns, width, left_out):
    got = section_pages.column_options(package_format.ColumnSetup(count, space, False, equal), 624)
    assert got[:2] == (columns, width)
    assert envelope.left_out_text(got[2]) == left_out


# -- Tab stops, indents and line heights ------------------------------------

def stops(*specs):
    """Tab stops from (position in characters, alignment, leader) triples."""
    return tuple(measure.TabStop(CHAR * pos, align, leader) for pos, align, leader in specs)


@pytest.mark.parametrize("items, shape, widths", [
    # Left, right, centred and decimal stops; a centred stop at 10 centres "abcd" on it.
    (["a", "\t", "b"], measure.ParagraphShape(tabs=stops((5, "left", None))), [10, 40, 10]),
    (["a", "\t", "bcd"], measure.ParagraphShape(tabs=stops((8, "right", None))), [10, 40, 30]),
    (["a", "\t", "abcd"], measure.ParagraphShape(tabs=stops((10, "center", None))), [10, 70, 40]),
    (["a", "\t", "12.50"], measure.ParagraphShape(tabs=stops((6, "decimal", None))),
     [10, 30, 50]),
    # Past the last stop a tab runs to the next default stop (every 3 characters).
    (["abcd", "\t", "b"], measure.ParagraphShape(tabs=stops((2, "left", None)), default_tab=30),
     [40, 20, 10]),
    # On a hanging first line the indent is a stop of its own.
    (["a", "\t", "b"], measure.ParagraphShape(start=60, hanging=40), [10, 30, 10]),
])
def test_tabs_run_to_their_stops(items, shape, widths):
    runs = runs_of(items)
    line, = fixed_measurer().paragraph(runs, 200, shape)["measure"]["lines"]
    assert [a["advance"] for a in line["runAdvances"]] == widths


def test_a_tab_to_a_stop_with_a_leader_is_filled_and_others_are_not():
    shape = measure.ParagraphShape(tabs=stops((3, "left", None), (9, "right", "dot")))
    block = fixed_measurer().paragraph(runs_of(["a", "\t", "b", "\t", "c"]), 200, shape)["block"]
    first, second = (run["leaderGlyphs"] for run in block["runs"] if run["kind"] == "tab")
    assert first == {"glyph": ""}
    assert second == {"glyph": ".", "advance": CHAR, "fontSize": SIZE}


@pytest.mark.parametrize("shape, starts", [
    (measure.ParagraphShape(start=40, hanging=20), (20, 40)),
    (measure.ParagraphShape(start=40, hanging=20, marker=True), (40, 40)),
    (measure.ParagraphShape(start=40, first_line=10), (50, 40)),
    (measure.ParagraphShape(first_line=10), (10, 0)),
    (measure.ParagraphShape(hanging=30), (0, 30)),
    (measure.ParagraphShape(hanging=30, marker=True), (30, 30)),
    # A negative start sets the lines out; it counts first-line and hanging
    # indents as a positive one does, and negative ones as none.
    (measure.ParagraphShape(start=-40, first_line=-10), (-40, -40)),
    (measure.ParagraphShape(start=-40, first_line=10), (-30, -40)),
    (measure.ParagraphShape(start=-40, hanging=20), (-60, -40)),
    (measure.ParagraphShape(start=-40, hanging=20, marker=True), (-40, -40)),
])
def test_line_starts_follow_the_indents(shape, starts):
    assert measure.line_starts(shape) == starts


def test_lines_break_within_what_the_indents_leave():
    shape = measure.ParagraphShape(start=30, end=20, hanging=20)
    lines = fixed_measurer().break_lines(runs_of(["aa bb cc dd ee ff"]), 100, shape)
    # The first line starts at 10 and holds 70 px; the later ones start at 30 and hold 50.
    assert [round(width) for _, width in lines] == [50, 50, 50]


@pytest.mark.parametrize("text, lines", [
    ("a bb-cc", ["a bb-", "cc"]),
    # No break after a hyphen opening a word, a hyphen-minus before a digit,
    # a hyphen after a Hebrew letter, or before another hyphen or a closing mark.
    ("a -bcd", ["a ", "-bcd"]),
    ("a 1-23", ["a ", "1-23"]),
    ("a 1\u201023", ["a 1\u2010", "23"]),
    ("a \u05d0-\u05d1c", ["a ", "\u05d0-\u05d1c"]),
    ("ab b--cd", ["ab ", "b--cd"]),
    ("a b-)cd", ["a ", "b-)cd"]),
])
def test_lines_break_after_hyphens_as_the_line_break_rules_allow(text, lines):
    measured = fixed_measurer().paragraph(runs_of([text]), 50)
    assert [line_text(measured["block"]["runs"], line)
            for line in measured["measure"]["lines"]] == lines


IDEOGRAPHS = "\u6f22\u5b57\u304b\u306a"


@pytest.mark.parametrize("items, width, lines", [
    ([IDEOGRAPHS * 2], 30, [IDEOGRAPHS[:3], IDEOGRAPHS[3] + IDEOGRAPHS[:2], IDEOGRAPHS[2:]]),
    # Closing punctuation stays with the character before it.
    (["\u6f22\u5b57\u3002\u304b"], 20, ["\u6f22", "\u5b57\u3002", "\u304b"]),
    # Latin words and CJK characters break between each other.
    (["ab" + IDEOGRAPHS], 40, ["ab\u6f22\u5b57", "\u304b\u306a"]),
])
def test_cjk_text_breaks_between_characters(items, width, lines):
    measured = fixed_measurer().paragraph(runs_of(items), width)
    got = measured["measure"]["lines"]
    assert [line_text(measured["block"]["runs"], line) for line in got] == lines


@pytest.mark.parametrize("rule, line, height, ascent", [
    ("auto", 1.5, 15, 10.5),
    ("exact", 30, 30, 28),
    ("atLeast", 30, 30, 28),
    ("atLeast", 5, 10, 8),
])
def test_line_rules_set_the_line_height(rule, line, height, ascent):
    shape = measure.ParagraphShape(line_rule=rule, line=line)
    got, = fixed_measurer().paragraph(runs_of(["a"]), 100, shape)["measure"]["lines"]
    assert (got["lineHeight"], got["ascent"]) == (height, ascent)


def shifted(text, px, size=SIZE):
    """A run raised `px` above the baseline (lowered when negative)."""
    return measure.text_run(text, size, attrs={"positionPx": px})


@pytest.mark.parametrize("rule, line, items, height, ascent, descent", [
    # Raised text lifts the line's top by its shift, lowered text deepens its foot.
    ("auto", 1, [shifted("a", 3)], 13, 11, 2),
    ("auto", 1, ["a", shifted("b", -3)], 13, 8, 5),
    # Line spacing and an at-least height take the taller line as their own.
    ("auto", 1.5, [shifted("a", 3)], 19.5, 14.25, 2),
    ("atLeast", 12, [shifted("a", 3)], 13, 11, 2),
    ("atLeast", 20, [shifted("a", -3)], 20, 15, 5),
    # An exact height stays as it is.
    ("exact", 30, [shifted("a", 3)], 30, 28, 2),
    # Small text shifted within the reach of the level text beside it moves nothing.
    ("auto", 1, ["a", shifted("b", 3, SIZE / 2), shifted("c", -1, SIZE / 2)], 10, 8, 2),
], ids=["raised", "lowered", "spaced", "at-least-passed", "at-least-kept", "exact",
        "within-reach"])
def test_shifted_text_makes_its_line_taller(rule, line, items, height, ascent, descent):
    shape = measure.ParagraphShape(line_rule=rule, line=line)
    got, = fixed_measurer().paragraph(runs_of(items), 100, shape)["measure"]["lines"]
    assert (got["lineHeight"], got["ascent"], got["descent"]) == (height, ascent, descent)
