"""Paragraph lines in a section of three newspaper columns stay in the column
they are placed in: centred, right-aligned and justified lines are set
against the column's width, also where a paragraph carries on into the next
column."""

import pathlib
import sys

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, word_parts

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import envelope  # noqa: E402  (lives beside the sample, not in a package)
import measure  # noqa: E402

# A Letter page with 1 inch margins in three columns half an inch apart:
# each column 176 px wide, at x = 96, 320 and 544.
SECTION = ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
           'w:bottom="1440" w:left="1440"/><w:cols w:num="3" w:space="720"/></w:sectPr>')
COLUMN_WIDTH = 176
COLUMN_LEFTS = [96, 320, 544]
TOLERANCE = 2

WORDS = "Columns keep their lines within the width the section gives each of them. "


def measurer():
    fonts = EXAMPLES / "fonts"
    return measure.Measurer("DejaVu Sans", {
        (False, False): measure.Face.read(fonts / "DejaVuSans.ttf"),
        (True, False): measure.Face.read(fonts / "DejaVuSans-Bold.ttf")})


def para(text, jc):
    return ('<w:p><w:pPr><w:jc w:val="%s"/></w:pPr><w:r><w:t xml:space="preserve">%s</w:t>'
            '</w:r></w:p>' % (jc, text))


def first_page(body):
    data = docx(None, word_parts(body=body + SECTION))
    doc = t.Document.open(data)
    measured, _, _ = envelope.document_envelope(doc, measurer(), data)
    return doc.layout(measured).display_list.to_dict()["pages"][0]


def block_of(item):
    return item.get("blockId", item.get("blockKey"))


def column_of(x):
    return max(i for i, left in enumerate(COLUMN_LEFTS) if x >= left - TOLERANCE or i == 0)


def paragraph_lines(page):
    """Each paragraph's lines in page order, keyed by the paragraph's first
    words: per line its column, left and right edge."""
    blocks, edges = [], {}
    for item in page["primitives"]:
        if item["kind"] != "text" or not item["text"].strip():
            continue
        block = block_of(item)
        if block not in edges:
            blocks.append((block, item["text"]))
            edges[block] = {}
        key = (column_of(item["x"]), item["baselineY"])
        left, right = edges[block].get(key, (item["x"], item["x"] + item["width"]))
        edges[block][key] = (min(left, item["x"]), max(right, item["x"] + item["width"]))
    return {text: [(key[0],) + edges[block][key] for key in sorted(edges[block])]
            for block, text in blocks}


def lines_starting(page, words):
    found = [lines for text, lines in paragraph_lines(page).items() if text.startswith(words)]
    assert len(found) == 1, paragraph_lines(page).keys()
    return found[0]


@pytest.fixture(scope="module")
def page():
    return first_page(para("Report", "center") + para("Closing", "right") +
                      para("Justified. " + WORDS * 3, "both") + para(WORDS * 40, "both"))


def test_the_section_has_three_columns_of_176_px(page):
    assert [(b["x"], b["width"]) for b in page["columnBounds"]] == [
        (left, COLUMN_WIDTH) for left in COLUMN_LEFTS]


def test_a_centred_line_is_centred_on_its_column(page):
    (column, left, right), = lines_starting(page, "Report")
    assert column == 0
    assert (left + right) / 2 == pytest.approx(COLUMN_LEFTS[0] + COLUMN_WIDTH / 2, abs=TOLERANCE)


def test_a_right_aligned_line_ends_at_its_columns_right_edge(page):
    (column, _, right), = lines_starting(page, "Closing")
    assert column == 0
    assert right == pytest.approx(COLUMN_LEFTS[0] + COLUMN_WIDTH, abs=TOLERANCE)


def test_justified_lines_fill_their_column_and_no_more(page):
    lines = lines_starting(page, "Justified")
    assert len(lines) > 3 and {column for column, _, _ in lines} == {0}
    column_right = COLUMN_LEFTS[0] + COLUMN_WIDTH
    for _, left, right in lines[:-1]:
        assert left == pytest.approx(COLUMN_LEFTS[0], abs=TOLERANCE)
        assert right == pytest.approx(column_right, abs=TOLERANCE)
    # The last line is set as it comes, not stretched.
    assert lines[-1][2] < column_right - TOLERANCE


def test_a_paragraph_carried_into_the_second_column_is_set_in_that_column(page):
    long_paragraph = max(paragraph_lines(page).values(), key=len)
    assert long_paragraph[0][0] == 0
    carried = [(left, right) for column, left, right in long_paragraph if column == 1]
    assert len(carried) > 3
    column_right = COLUMN_LEFTS[1] + COLUMN_WIDTH
    for left, right in carried[:-1]:
        assert left == pytest.approx(COLUMN_LEFTS[1], abs=TOLERANCE)
        assert right == pytest.approx(column_right, abs=TOLERANCE)
    assert max(right for _, right in carried) <= column_right + TOLERANCE
