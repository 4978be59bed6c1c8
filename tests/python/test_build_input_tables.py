"""Tables and their measures in Document.layout's build input: rows, cells
and nested tables are read back typed, so a cell value the layout envelope
keeps unread (a tracked marker) is checked there and fails the call as a
LayoutError."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p


@pytest.fixture(scope="module")
def doc():
    return t.Document.open(docx(p("Hello")))


def table(block_id, inner=None, **cell):
    """A one-cell table spanning two grid columns, with its measure; `inner`
    is a measured block put in the cell."""
    blocks, measures = ([inner["block"]], [inner["measure"]]) if inner else ([], [])
    cell = {"id": f"{block_id}-cell", "blocks": blocks, "colSpan": 2, **cell}
    block = {"kind": "table", "id": block_id,
             "rows": [{"id": f"{block_id}-row", "cells": [cell]}]}
    measure = {"kind": "table", "columnWidths": [100, 100], "totalWidth": 200,
               "totalHeight": 20,
               "rows": [{"height": 20, "cells": [{"blocks": measures, "width": 200,
                                                  "height": 20, "colSpan": 2}]}]}
    return {"block": block, "measure": measure}


def test_a_cell_spanning_two_columns_lays_out(doc):
    layout = doc.layout({"measured": [table("t")]})
    fragments = layout.to_dict()["pages"][0]["fragments"]
    assert [fragment["kind"] for fragment in fragments] == ["table"]


def test_a_tracked_cell_marker_is_checked(doc):
    marked = table("t", trackedMarker={"kind": "del", "info": {"author": "A"}})
    assert doc.layout({"measured": [marked]}).pages == 1
    with pytest.raises(t.LayoutError) as caught:
        doc.layout({"measured": [table("t", trackedMarker={"kind": "merge"})]})
    assert str(caught.value) == "parse resident display input: missing field `info`"


def test_a_table_nested_five_levels_deep_lays_out(doc):
    nested = None
    for level in range(5):
        nested = table(f"t{level}", nested)
    assert doc.layout({"measured": [nested]}).pages == 1
