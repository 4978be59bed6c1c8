"""Document.layout's build input: the pages are written, normalised and read
back before the display list is made, so whole floats reach integer fields as
integers and a value the wire refuses fails the call as a LayoutError."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p


@pytest.fixture(scope="module")
def doc():
    return t.Document.open(docx(p("Hello")))


def paragraph(block_id, lines, pm_start=None):
    block = {"kind": "paragraph", "id": block_id, "runs": [{"kind": "text", "text": "x"}]}
    if pm_start is not None:
        block["pmStart"] = pm_start
    line = {"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 1, "width": 10,
            "ascent": 8, "descent": 2, "lineHeight": 20}
    return {"block": block, "measure": {"kind": "paragraph", "lines": [line] * lines,
                                        "totalHeight": 20 * lines}}


def test_column_counts_written_as_floats_read_back_as_integers(doc):
    layout = doc.layout({"measured": [paragraph(1, 80)],
                         "options": {"columns": {"count": 2, "gap": 48}}})
    page = layout.to_dict()["pages"][0]
    assert page["columns"]["count"] == 2.0
    assert len(layout.display_list) == layout.pages


def test_whole_source_positions_pass_and_fractional_ones_fail(doc):
    assert doc.layout({"measured": [paragraph(1, 3, pm_start=12.0)]}).pages == 1
    with pytest.raises(t.LayoutError) as caught:
        doc.layout({"measured": [paragraph(1, 3, pm_start=12.5)]})
    assert str(caught.value) == ("parse resident display input: invalid type: "
                                 "floating point `12.5`, expected i64")
