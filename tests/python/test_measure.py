"""The sample's measurer (examples/measure.py): where it breaks lines, what
its typeset lines point at, and that text it lays out with a real face stays
within the page's margins once the engine paints it."""

import pathlib
import sys

import pytest

import tarnwickdale_docx as t
from png_reader import pixels

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import measure  # noqa: E402  (lives beside the sample, not in a package)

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
    """Strings are text runs; "\n" a line break and "\t" a tab."""
    special = {"\n": measure.line_break_run, "\t": measure.tab_run}
    return [special[item](SIZE) if item in special else measure.text_run(item, SIZE)
            for item in items]


def piece(runs, index, start, end):
    """What a run index and UTF-16 range of a line point at."""
    run = runs[index]
    if run.kind != "text":
        return {"lineBreak": "\n", "tab": "\t"}[run.kind]
    return run.text.encode("utf-16-le")[2 * start:2 * end].decode("utf-16-le")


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
    # A word wider than the line takes a line of its own and overflows it.
    (["a bbbbbbbbbbbb c"], 50, ["a ", "bbbbbbbbbbbb ", "c"], [10, 120, 10]),
    # "aa b" would fit, but the word goes on in the next run.
    (["aa b", "b cc"], 40, ["aa ", "bb ", "cc"], [20, 20, 20]),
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
    runs = runs_of(items)
    measured = fixed_measurer().paragraph(runs, width)
    got = measured["measure"]["lines"]
    assert [line_text(runs, line) for line in got] == lines
    assert [line["width"] for line in got] == widths
    for line, text in zip(got, lines):
        # The run pieces cover the line exactly, in order, each at its width.
        advances = line["runAdvances"]
        assert "".join(piece(runs, a["runIndex"], a["startChar"], a["endChar"])
                       for a in advances) == text
        tabs = [a["advance"] for a in advances if runs[a["runIndex"]].kind == "tab"]
        assert sum(a["advance"] for a in advances) == pytest.approx(
            CHAR * len(text.replace("\n", "").replace("\t", "")) + sum(tabs))
    assert measured["measure"]["totalHeight"] == pytest.approx(
        sum(line["lineHeight"] for line in got))


def test_empty_paragraph_takes_a_line_of_its_style():
    style = measure.BODY_STYLE._replace(size=2 * SIZE, line_spacing=1.0)
    line, = fixed_measurer().paragraph([], 100, style)["measure"]["lines"]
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

    options, note = measure.page_options(t.Document.open(docx(p("x") + section)))
    assert options == measure.DEFAULT_PAGE
    assert note.endswith("using the default page (8.5 x 11 in, 1 in margins)")
