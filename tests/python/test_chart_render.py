"""Charts through Document.layout and render_png: text styles name real
typefaces (theme font references resolved), a point's own label shows
without label settings, and the chart's own axis title stays off the page."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p
from png_reader import pixels
from project_data import data_file

DEJAVU_SANS = data_file("fonts/DejaVuSans.ttf")
COLUMNS = [{"name": "S1", "categories": ["Q1", "Q2", "Q3"], "values": [3, 7, 5]}]


@pytest.fixture(scope="module")
def doc():
    return t.Document.open(docx(p("Hello")))


def chart_layout(doc, chart):
    block = {"kind": "chart", "id": "c1", "width": 320, "height": 240, "chart": chart}
    measure = {"kind": "chart", "width": 320, "height": 240}
    return doc.layout({"measured": [{"block": block, "measure": measure}]})


def primitives(doc, chart):
    return chart_layout(doc, chart).display_list.to_dict()["pages"][0]["primitives"]


def texts(doc, chart):
    return [q for q in primitives(doc, chart) if q["kind"] == "text"]


def test_a_theme_font_reference_renders_in_the_registered_face(doc):
    chart = {"chartType": "column", "series": COLUMNS, "text": {"font": "+mn-lt", "sizePt": 9}}
    fonts = {q["font"] for q in texts(doc, chart)}
    assert "400 12px Calibri" in fonts
    assert not any(" +" in font for font in fonts)

    # One regular face under the family the reference names is all it takes.
    reader = t.Document.open(docx(p("Hello")))
    reader.register_font("Calibri", DEJAVU_SANS.read_bytes())
    layout = chart_layout(reader, chart)
    png = reader.render_png(layout.display_list)
    inked = {px for row in pixels(png.bytes) for px in row if px[:3] == (0x22, 0x22, 0x22)}
    assert inked, "no label was painted in the text colour"


@pytest.mark.parametrize("font, family", [
    ("+mj-lt", "Calibri Light"),
    ("Arial", "Arial"),
    ("", "Calibri, sans-serif"),
    ("+xx-yy", "Calibri"),
])
def test_every_label_takes_the_resolved_family(doc, font, family):
    chart = {"chartType": "column", "series": COLUMNS, "text": {"font": font}}
    runs = texts(doc, chart)
    assert runs
    assert {q["font"].split("px ", 1)[1] for q in runs} == {family}


@pytest.mark.parametrize("where", ["plotGroups", "series"])
def test_a_point_label_shows_without_label_settings(doc, where):
    series = {"values": [2, 9, 4], "points": [{"index": 1, "label": "peak"},
                                               {"index": 7, "label": "past the points"},
                                               {"label": "no index"}]}
    chart = {"chartType": "line", "legend": {"visible": False}}
    if where == "series":
        chart["series"] = [series]
    else:
        chart["plotGroups"] = [{"chartType": "line", "series": [series]}]
    page = primitives(doc, chart)
    shown = [q["text"] for q in page if q["kind"] == "text"]
    assert shown.count("peak") == 1
    assert "past the points" not in shown and "no index" not in shown
    # A label key is a 7 px square; none was asked for.
    assert not [q for q in page if q["kind"] == "rect" and q["w"] == 7 and q["h"] == 7]


def test_the_charts_own_value_axis_title_is_not_drawn(doc):
    chart = {"chartType": "column", "series": COLUMNS,
             "axes": {"value": {"title": "Units", "min": 0, "max": 10}}}
    shown = [q["text"] for q in texts(doc, chart)]
    assert "Units" not in shown
    ticks = [s for s in shown if s.isdigit()]
    assert ticks[0] == "10" and ticks[-1] == "0"


def combo_chart(line_ids, more_axes=()):
    """A column group and a line group, the line on the axis ids given."""
    return {
        "legend": {"visible": False},
        "axisList": [{"id": "1", "axisType": "category"}, {"id": "2"}, *more_axes],
        "plotGroups": [
            {"chartType": "column", "axisIds": ["1", "2"],
             "series": [{"categories": ["a", "b", "c", "d"], "values": [4, 6, 5, 7],
                         "color": "0000AA"}]},
            {"chartType": "line", "axisIds": line_ids, "marker": False,
             "series": [{"values": [5, 5, 5, 5], "color": "AA0000"}]},
        ],
    }


def combo_parts(doc, chart):
    page = primitives(doc, chart)
    shown = [q["text"] for q in page if q["kind"] == "text"]
    columns = [q for q in page if q["kind"] == "rect" and q["fill"] == "#0000AA"]
    segments = [q for q in page if q["kind"] == "line" and q["color"] == "#AA0000"]
    return shown, columns, segments


def test_groups_on_one_value_axis_draw_one_scale(doc):
    shown, columns, segments = combo_parts(doc, combo_chart(["1", "2"]))
    assert shown == ["8", "7", "6", "5", "4", "3", "2", "1", "0", "a", "b", "c", "d"]
    # The line's 5 is level with the top of the column of 5.
    assert len(columns) == 4 and len(segments) == 3
    assert {q["y1"] for q in segments} == {q["y2"] for q in segments} == {columns[2]["y"]}


def test_a_secondary_value_axis_keeps_its_own_scale_and_side(doc):
    more = [{"id": "3", "axisType": "category"}, {"id": "4"}]
    shown, columns, segments = combo_parts(doc, combo_chart(["3", "4"], more))
    assert shown.count("0") == 2 and "8" in shown and shown.count("6") == 2
    assert segments[0]["y1"] < columns[2]["y"]


@pytest.mark.parametrize("hidden, labels, zeros", [
    ([], 2, 2),
    (["3"], 1, 2),
    (["4"], 2, 1),
])
def test_a_hidden_secondary_axis_draws_no_labels(doc, hidden, labels, zeros):
    more = [{"id": "3", "axisType": "category"}, {"id": "4"}]
    for axis in more:
        axis["hidden"] = axis["id"] in hidden
    chart = combo_chart(["3", "4"], more)
    chart["plotGroups"][1]["series"][0]["categories"] = ["a", "b", "c", "d"]
    shown, columns, segments = combo_parts(doc, chart)
    assert [shown.count(c) for c in "abcd"] == [labels] * 4
    assert shown.count("0") == zeros
    # The line keeps its own scale, 0 to 6, its 5 above the column of 5.
    assert segments[0]["y1"] < columns[2]["y"]


@pytest.mark.parametrize("where", ["series", "group", "top-level series"])
def test_deleted_labels_draw_neither_values_nor_point_texts(doc, where):
    series = {"values": [2.5, 9.5, 4.5], "points": [{"index": 1, "label": "peak"}]}
    group = {"chartType": "column", "dataLabels": {"showValue": True}, "series": [series]}
    chart = {"legend": {"visible": False}, "plotGroups": [group]}
    if where == "series":
        series["dataLabels"] = {"delete": True}
    elif where == "group":
        group["dataLabels"]["delete"] = True
    else:
        series["dataLabels"] = {"showValue": True, "delete": True}
        chart = {"chartType": "column", "legend": {"visible": False}, "series": [series]}
    shown = [q["text"] for q in texts(doc, chart)]
    assert "peak" not in shown
    assert not {"2.5", "9.5", "4.5"} & set(shown)

    # A series that keeps its labels under a deleting group shows them all.
    if where == "group":
        series["dataLabels"] = {"delete": False}
        shown = [q["text"] for q in texts(doc, chart)]
        assert "peak" in shown and {"2.5", "4.5"} <= set(shown)


@pytest.mark.parametrize("value_line, drawn", [
    ({"none": True}, []),
    ({"color": "#00AA00", "widthEmu": -9525}, [("#00AA00", 1)]),
    ({"widthEmu": 28575}, [("#666666", 3)]),
    ({"color": "00AA00"}, [("#00AA00", 1)]),
])
def test_axis_lines_are_drawn_as_their_axes_say(doc, value_line, drawn):
    chart = {"legend": {"visible": False},
             "axisList": [{"id": "1", "axisType": "category",
                           "line": {"color": "#AA0000", "widthEmu": 19050}},
                          {"id": "2", "line": value_line}],
             "plotGroups": [{"chartType": "column", "axisIds": ["1", "2"],
                             "series": [{"values": [1, 2]}]}]}
    lines = [q for q in primitives(doc, chart) if q["kind"] == "line"]
    # The value axis's line runs up the left edge, the category axis's along
    # the bottom, in the red 2 px line its axis gives it.
    left = [(q["color"], q["strokeWidth"]) for q in lines if q["x1"] == q["x2"]]
    bottom = [(q["color"], q["strokeWidth"]) for q in lines if q["y1"] == q["y2"]]
    assert left == drawn
    assert bottom == [("#AA0000", 2)]


def two_groups(first, second):
    """Two plot groups on the axes 1 (categories) and 2 (values) unless they
    name their own, in the order given."""
    return {"legend": {"visible": False},
            "axisList": [{"id": "1", "axisType": "category"}, {"id": "2"}],
            "plotGroups": [first, second]}


def column_group(categories, values, ids=("1", "2"), kind="column"):
    return {"chartType": kind, "axisIds": list(ids),
            "series": [{"categories": categories, "values": values, "color": "0000AA"}]}


def line_group(categories, values, ids=("1", "2")):
    return {"chartType": "line", "axisIds": list(ids), "marker": False,
            "series": [{"categories": categories, "values": values, "color": "AA0000"}]}


def centre(q):
    return q["x"] + (q["w"] if "w" in q else q["width"]) / 2


@pytest.mark.parametrize("line_first", [False, True])
def test_groups_with_different_category_counts_share_the_slots(doc, line_first):
    columns = column_group(["a", "b"], [4, 6])
    line = line_group(["a", "b", "c", "d"], [1, 2, 3, 4])
    chart = two_groups(line, columns) if line_first else two_groups(columns, line)
    page = primitives(doc, chart)
    labels = {q["text"]: q for q in page if q["kind"] == "text" and q["text"].isalpha()}
    shown = [q["text"] for q in page if q["kind"] == "text" and q["text"].isalpha()]
    assert sorted(shown) == ["a", "b", "c", "d"]
    bars = [q for q in page if q["kind"] == "rect" and q["fill"] == "#0000AA"]
    segments = [q for q in page if q["kind"] == "line" and q["color"] == "#AA0000"]
    assert len(bars) == 2 and len(segments) == 3
    # The line's first point stands over the column of "a", its third under "c".
    assert abs(segments[0]["x1"] - centre(bars[0])) <= 0.5
    assert abs(centre(bars[0]) - centre(labels["a"])) <= 0.5
    assert abs(segments[2]["x1"] - centre(labels["c"])) <= 0.5


def text_box(q):
    """A text's extent on the page: its width, one font size high around
    its baseline (10 px, the default size)."""
    return q["x"], q["baselineY"] - 8, q["x"] + q["width"], q["baselineY"] + 2


def overlapping(boxes):
    return [(a, b) for i, a in enumerate(boxes) for b in boxes[i + 1:]
            if a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]]


@pytest.mark.parametrize("bars_first", [True, False])
def test_bars_across_and_a_line_up_draw_a_scale_each_on_its_own_edges(doc, bars_first):
    bars = column_group(["p", "q"], [10, 30], kind="bar")
    line = line_group(["p", "q"], [200, 600])
    page = primitives(doc, two_groups(bars, line) if bars_first else two_groups(line, bars))
    labels = [q for q in page if q["kind"] == "text"]
    assert overlapping([text_box(q) for q in labels]) == []
    ticks = [q for q in labels if q["text"].isdigit()]
    # The scale across is the row of labels on one baseline.
    rows = {}
    for q in ticks:
        rows.setdefault(q["baselineY"], []).append(q)
    across_row = max(rows, key=lambda y: len(rows[y]))
    across = {float(q["text"]): centre(q) for q in rows[across_row]}
    # A vertical scale's label stands a quarter of its size below its tick.
    up = {float(q["text"]): q["baselineY"] - 2.5 for q in ticks if q["baselineY"] != across_row}
    assert 30 <= max(across) < 200 and max(up) >= 600
    shown = [q for q in labels if q["text"].isalpha()]
    assert sorted(q["text"] for q in shown) == ["p", "p", "q", "q"]

    # The first group's scales stand left and below; the other group's on
    # the right and on top.
    bar_ends = [q for q in page if q["kind"] == "rect" and q["fill"] == "#0000AA"]
    plot_left = min(q["x"] for q in bar_ends)
    up_x = {q["x"] for q in ticks if q["baselineY"] != across_row}
    if bars_first:
        assert across_row > max(q["y"] + q["h"] for q in bar_ends)
        assert min(up_x) > max(q["x"] + q["w"] for q in bar_ends)
    else:
        assert across_row < min(q["y"] for q in bar_ends)
        assert max(up_x) < plot_left

    def on_scale(scale, value):
        top = max(scale)
        return scale[0] + (scale[top] - scale[0]) * value / top

    # Each bar ends at its value on the scale across, each point of the line
    # stands level with its value on the scale up.
    ends = sorted(q["x"] + q["w"] for q in bar_ends)
    assert ends == pytest.approx([on_scale(across, 10), on_scale(across, 30)], abs=1)
    segment = next(q for q in page if q["kind"] == "line" and q["color"] == "#AA0000")
    assert segment["y1"] == pytest.approx(on_scale(up, 200), abs=1)
    assert segment["y2"] == pytest.approx(on_scale(up, 600), abs=1)


def test_a_group_without_axis_ids_joins_the_primary_axes(doc):
    columns = column_group(["a", "b", "c", "d"], [4, 6, 5, 7], ids=())
    line = line_group(["a", "b", "c", "d"], [20, 5, 5, 5])
    shown = [q["text"] for q in texts(doc, two_groups(columns, line))]
    assert shown.count("0") == 1
    assert [s for s in shown if s.isalpha()] == ["a", "b", "c", "d"]
