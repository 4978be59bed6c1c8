"""The sample sizes and turns tables as the package says: a table whose
width is a share of the text width takes it over its grid, and a cell
whose text direction turns its text lays it out along the row's height,
turned, inside the cell."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, word_parts
from test_sample_pages import GRID, LEFT, SECTION, laid_out, lines, measurer, page_regions, para

MARGIN = 7.2  # px of a cell's default left margin, by which a table moves left


def column_table(table_props, widths=(4000, 4000)):
    grid = "".join('<w:gridCol w:w="%d"/>' % width for width in widths)
    cells = "".join("<w:tc>%s</w:tc>" % para("c%d" % n) for n in range(len(widths)))
    return "<w:tbl><w:tblPr>%s%s</w:tblPr><w:tblGrid>%s</w:tblGrid><w:tr>%s</w:tr></w:tbl>" % (
        table_props, GRID, grid, cells)


def vertical_xs(page):
    return sorted({round(x1, 2) for x1, _, x2, _, _, _ in lines(page) if x1 == x2})


def horizontal_ys(page):
    return sorted({round(y1, 2) for _, y1, _, y2, _, _ in lines(page) if y1 == y2})


PCT = '<w:tblW w:w="%s" w:type="pct"/>'
GRID_EDGES = [0, 4000 / 15, 8000 / 15]


@pytest.mark.parametrize("props, edges", [
    # Half of the 624 px text width, the grid's two equal columns alike.
    (PCT % "2500", [0, 156, 312]),
    (PCT % "50%", [0, 156, 312]),
    # The whole text width, shared as the grid shares it.
    (PCT % "5000", [0, 156, 624]),
    # A share that is none, negative, unreadable or past the whole: the grid as written.
    (PCT % "0", GRID_EDGES),
    (PCT % "-2500", GRID_EDGES),
    (PCT % "half", GRID_EDGES),
    (PCT % "5050", GRID_EDGES),
    (PCT % "101%", GRID_EDGES),
    # A width in twips leaves the grid as written.
    ('<w:tblW w:w="3000" w:type="dxa"/>', GRID_EDGES),
], ids=["fiftieths", "percent-sign", "whole", "zero", "negative", "unreadable", "past-100",
        "past-100-percent-sign", "twips"])
def test_a_table_with_a_grid_takes_its_share_of_the_text_width(props, edges):
    widths = (2000, 6000) if props == PCT % "5000" else (4000, 4000)
    _, _, page = laid_out(column_table(props, widths))
    assert vertical_xs(page) == [pytest.approx(LEFT - MARGIN + x, abs=0.01) for x in edges]


def test_a_table_in_a_cell_takes_its_share_of_the_cells_room():
    inner = column_table(PCT % "5000", (1000, 1000))
    outer = ("<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"6000\"/></w:tblGrid><w:tr><w:tc>%s%s"
             "</w:tc></w:tr></w:tbl>" % (inner, para("")))
    _, _, page = laid_out(outer)
    # The outer cell's 400 px less its 2 x 7.2 px margins, shared in two.
    xs = vertical_xs(page)
    assert xs[-1] - xs[0] == pytest.approx(400 - 2 * MARGIN, abs=0.01)
    assert len(xs) == 3 and xs[1] - xs[0] == pytest.approx(xs[2] - xs[1])


def turned_table(direction, text="VERTICAL", height=2000, width=1000, styles_look=""):
    """A one-row table of a cell `width` twips wide whose text runs
    `direction`, beside a plain cell; the row at least `height` twips
    tall, or of no set height for None."""
    row_props = '<w:trPr><w:trHeight w:val="%d"/></w:trPr>' % height if height else ""
    turn = '<w:textDirection w:val="%s"/>' % direction if direction else ""
    return ('<w:tbl><w:tblPr>%s%s</w:tblPr><w:tblGrid><w:gridCol w:w="%d"/>'
            '<w:gridCol w:w="3000"/></w:tblGrid><w:tr>%s<w:tc><w:tcPr>%s</w:tcPr>%s</w:tc>'
            '<w:tc>%s</w:tc></w:tr></w:tbl>' % (styles_look, GRID, width, row_props, turn,
                                                 para(text), para("flat")))


def font_px(item):
    return float(next(token for token in item["font"].split() if token.endswith("px"))[:-2])


def drawn_box(item):
    """The box (left, top, right, bottom) a text primitive covers on the
    page: its letters' box turned about its centre, as the raster draws it."""
    size = font_px(item)
    cx, cy = item["x"] + item["width"] / 2, item["baselineY"] - 0.2 * size
    across, along = 1.2 * size, item["width"]
    if item.get("rotationDeg") in (90, -90):
        across, along = along, across
    return cx - along / 2, cy - across / 2, cx + along / 2, cy + across / 2


def cell_box(page):
    """The first cell's rectangle, from the table's rules."""
    xs, ys = vertical_xs(page), horizontal_ys(page)
    return xs[0], ys[0], xs[1], ys[-1]


def inside(box, cell):
    """Whether a drawn box lies in a cell; a line's width takes in a space
    that ends it, which may reach a pixel past the rule."""
    return (cell[0] - 1 <= box[0] and box[2] <= cell[2] + 1 and cell[1] - 1 <= box[1]
            and box[3] <= cell[3] + 1)


def words(page, text):
    return [item for item in page["primitives"] if item["kind"] == "text"
            and item["text"].strip() and item["text"].strip() in text]


@pytest.mark.parametrize("direction, turn", [
    ("btLr", -90), ("tbRl", 90),
    # Any other direction lays the text flat, as before.
    ("lrTb", None), ("tbRlV", None), ("sideways", None),
])
def test_a_turned_cell_draws_its_text_turned_inside_the_cell(direction, turn):
    _, _, page = laid_out(turned_table(direction))
    drawn = words(page, "VERTICAL")
    if turn is None:
        assert all("rotationDeg" not in item for item in drawn)
        return
    # One word, not cut across the narrow cell, running along the row's 2000 twips.
    assert [(item["text"], item["rotationDeg"]) for item in drawn] == [("VERTICAL", turn)]
    cell = cell_box(page)
    assert cell[3] - cell[1] == pytest.approx(2000 / 15, abs=1)
    assert inside(drawn_box(drawn[0]), cell)


def test_turned_text_wraps_at_the_rows_height():
    _, _, page = laid_out(turned_table("btLr", "ONE TWO THREE FOUR FIVE", height=1000,
                                       width=2000))
    drawn = words(page, "ONE TWO THREE FOUR FIVE")
    assert len(drawn) > 1 and all(item["rotationDeg"] == -90 for item in drawn)
    cell = cell_box(page)
    assert all(inside(drawn_box(item), cell) for item in drawn)
    # Lines stand side by side across the cell, the first on its left.
    xs = [item["x"] + item["width"] / 2 for item in drawn]
    assert xs == sorted(xs) and len(set(xs)) == len(xs)


STYLED = ('<w:style w:type="table" w:styleId="Turned"><w:tblStylePr w:type="firstCol">'
          '<w:tcPr><w:textDirection w:val="tbRl"/></w:tcPr></w:tblStylePr></w:style>')
LOOK = '<w:tblStyle w:val="Turned"/><w:tblLook w:firstColumn="1" w:val="0000"/>'


@pytest.mark.parametrize("own, turn", [(None, 90), ("lrTb", None)], ids=["style", "own-flat"])
def test_a_table_styles_conditional_format_turns_a_cell_unless_the_cell_says_otherwise(own,
                                                                                      turn):
    _, _, page = laid_out(turned_table(own, styles_look=LOOK), styles=STYLED)
    assert [item.get("rotationDeg") for item in words(page, "VERTICAL")][:1] == [turn]


def test_a_row_of_no_set_height_grows_to_its_turned_text():
    text = "A LONGER TURNED HEADING"
    _, _, page = laid_out(turned_table("btLr", text, height=None) + para("after"))
    drawn = words(page, text)
    assert [item["text"] for item in drawn] == [text]
    cell = cell_box(page)
    assert inside(drawn_box(drawn[0]), cell)
    # The row holds the whole line and no more than its cell margins beside it.
    assert cell[3] - cell[1] == pytest.approx(drawn[0]["width"], abs=2)
    after = next(item for item in page["primitives"] if item.get("text") == "after")
    assert after["baselineY"] > cell[3]


def test_a_row_of_turned_text_is_not_cut_across_pages():
    # Paragraphs fill the page but for a little room, then a row whose
    # plain cell could be cut between its lines.
    filler = "".join(para("line %d" % n) for n in range(50))
    plain = "".join(para("plain %d" % n) for n in range(6))
    row = turned_table("btLr", height=None).replace(para("flat"), plain)
    data = docx(None, word_parts(body=filler + row + SECTION % ""))
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    drawn = [[item["text"] for item in page["primitives"] if item.get("text", "").strip()
              in ("VERTICAL", "plain 0")] for page in pages.display_list.to_dict()["pages"]]
    assert len(drawn) > 1 and drawn[0] == [] and sorted(drawn[1]) == ["VERTICAL", "plain 0"]


SIDES = ("top", "left", "bottom", "right")


@pytest.mark.parametrize("after", ['<w:spacing w:after="200"/>', ""], ids=["space-after", "none"])
def test_a_boxed_table_nested_at_a_cells_top_keeps_all_four_sides(after):
    # A check box as forms draw it: a small one-cell table with all four
    # sides at the top of a cell that has none, below a paragraph.
    box = ('<w:tbl><w:tblPr><w:tblBorders>%s</w:tblBorders></w:tblPr><w:tblGrid>'
           '<w:gridCol w:w="300"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w="300" w:type="dxa"/>'
           '</w:tcPr><w:p/></w:tc></w:tr></w:tbl>' % "".join(
               '<w:%s w:val="single" w:sz="4" w:color="000000"/>' % side for side in SIDES))
    outer = ('<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w="3000"/></w:tblGrid><w:tr><w:tc>'
             '<w:tcPr><w:tcBorders>%s</w:tcBorders></w:tcPr>%s<w:p/></w:tc></w:tr></w:tbl>' % (
                 "".join('<w:%s w:val="nil"/>' % side for side in SIDES), box))
    _, _, page = laid_out(para("Before", after) + outer)
    xs, ys = vertical_xs(page), horizontal_ys(page)
    assert len(xs) == 2 and len(ys) == 2
    # The box is 20 px wide; its top and bottom span it.
    assert xs[1] - xs[0] == pytest.approx(20, abs=0.01)
    across = [line for line in lines(page) if line[1] == line[3]]
    assert sorted(round(line[1], 2) for line in across) == ys
    assert all(line[2] - line[0] == pytest.approx(20, abs=0.01) for line in across)
