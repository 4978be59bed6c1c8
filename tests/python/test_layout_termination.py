"""Document.layout on oddly measured lines: a first line taller than an empty
column with a second that gives the height back once opened empty pages
until memory ran out; it lays out in two pages."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p


@pytest.fixture(scope="module")
def doc():
    return t.Document.open(docx(p("Hello")))


def line(height, **extra):
    return {"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 1, "width": 10,
            "ascent": 8, "descent": 2, "lineHeight": height, **extra}


@pytest.mark.parametrize("second", [line(-60), line(20, floatSkipBefore=-80)],
                         ids=["negative height", "negative float skip"])
def test_tall_first_line_with_one_giving_it_back(doc, second):
    block = {"kind": "paragraph", "id": "p", "runs": [{"kind": "text", "text": "x"}],
             "attrs": {"widowControl": True}}
    envelope = {"measured": [{"block": block, "measure": {
        "kind": "paragraph", "lines": [line(900), second], "totalHeight": 840}}]}
    layout = doc.layout(envelope)
    pages = layout.to_dict()["pages"]
    assert [[(f["fromLine"], f["toLine"]) for f in page["fragments"]] for page in pages] == \
        [[(0, 1)], [(1, 2)]]
    assert pages[0]["fragments"][0]["y"] == 96.0
    assert len(layout.display_list) == 2
