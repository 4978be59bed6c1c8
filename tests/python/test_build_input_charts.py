"""Charts in Document.layout's build input: the envelope keeps a chart block's
chart as given, so the build input is the first to read it, and a malformed
chart fails the call as a LayoutError."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p


@pytest.fixture(scope="module")
def doc():
    return t.Document.open(docx(p("Hello")))


def chart_block(**fields):
    block = {"kind": "chart", "id": "c1", "width": 320, "height": 240, **fields}
    return {"block": block, "measure": {"kind": "chart", "width": 320, "height": 240}}


def test_a_well_formed_chart_lays_out(doc):
    chart = {"chartType": "bar", "title": "Sales",
             "plotGroups": [{"chartType": "bar", "axisIds": ["1", "2"],
                             "series": [{"name": "S1", "categories": ["Q1", "Q2"],
                                         "values": [1, 2.5], "points": [[1, 3]]}]}],
             "axisList": [{"id": "1", "axisType": "category"}, {"id": "2", "min": 0}],
             "legend": {"position": "right", "overlay": False},
             "position": {"horizontal": {"relativeTo": "page"}}}
    layout = doc.layout({"measured": [chart_block(chart=chart), chart_block(chart={})]})
    assert layout.pages == 1


@pytest.mark.parametrize("chart, message", [
    ({"legend": {"overlay": None}}, "invalid type: null, expected a boolean"),
    ({"series": [{"values": [1, None]}]}, "invalid type: null, expected f64"),
    ({"axisList": None}, "invalid type: null, expected a sequence"),
    ({"plotGroups": [{"series": [{"points": [[0, 1, None, None, None, None, 2]]}]}]},
     "invalid length 7, expected 6 elements in sequence"),
    ("bar", 'invalid type: string "bar", expected struct ChartIn'),
])
def test_a_malformed_chart_fails_the_call(doc, chart, message):
    with pytest.raises(t.LayoutError) as caught:
        doc.layout({"measured": [chart_block(chart=chart)]})
    assert str(caught.value) == "parse resident display input: " + message


def test_a_null_chart_fails_the_call(doc):
    with pytest.raises(t.LayoutError) as caught:
        doc.layout({"measured": [chart_block(chart=None)]})
    assert str(caught.value) == ("parse resident display input: "
                                 "invalid type: null, expected struct ChartIn")
