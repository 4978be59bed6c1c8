"""The display list a layout builds: pages with their bounds, and a
paragraph's lines drawn as positioned text with their document positions."""

import tarnwickdale_docx as t
from docx_builder import docx, p


def test_a_paragraph_becomes_positioned_text():
    doc = t.Document.open(docx(p("Hello")))
    line = {"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 11, "width": 80,
            "ascent": 12, "descent": 3, "lineHeight": 18,
            "runAdvances": [{"runIndex": 0, "startChar": 0, "endChar": 11, "advance": 80}]}
    block = {"kind": "paragraph", "id": "p1", "attrs": {"alignment": "right"},
             "runs": [{"kind": "text", "text": "Hello world", "pmStart": 1, "bold": True}]}
    layout = doc.layout({"measured": [{"block": block, "measure": {
        "kind": "paragraph", "lines": [line], "totalHeight": 18}}],
        "options": {"columns": {"count": 2, "gap": 48, "separator": True}}})
    page = layout.display_list.to_dict()["pages"][0]
    assert page["contentBounds"] == {"x": 96, "y": 96, "width": 624, "height": 864}
    assert [b["width"] for b in page["columnBounds"]] == [288, 288]
    texts = [q for q in page["primitives"] if q["kind"] == "text"]
    assert len(texts) == 1
    text = texts[0]
    assert text["text"] == "Hello world"
    assert text["font"] == "700 14.667px Calibri, sans-serif"
    # Right-aligned in its column, as wide as the fragment.
    assert text["x"] == 96 + 288 - 80
    assert text["baselineY"] == 96 + 12
    assert (text["docStart"], text["docEnd"]) == (1, 12)
    assert text["blockKey"] == "p1"
    separators = [q for q in page["primitives"] if q.get("role") == "separator"]
    assert [q["x1"] for q in separators] == [96 + 288 + 24]
