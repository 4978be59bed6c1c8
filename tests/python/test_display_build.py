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


def test_a_floating_picture_of_a_paragraph_split_over_pages_is_drawn_once():
    # A paragraph of 60 lines of 18 px runs over two Letter pages: its
    # floating pictures are drawn with its first fragment only.
    doc = t.Document.open(docx(p("Hello")))
    lines = [{"headRun": 0, "headChar": n, "tailRun": 0, "tailChar": n + 1, "width": 10,
              "ascent": 14, "descent": 4, "lineHeight": 18} for n in range(60)]
    runs = [{"kind": "text", "text": "x" * 60},
            {"kind": "image", "src": "front", "width": 20, "height": 20, "wrapType": "inFront"},
            {"kind": "image", "src": "under", "width": 20, "height": 20, "wrapType": "behind"}]
    block = {"kind": "paragraph", "id": 1, "runs": runs}
    layout = doc.layout({"measured": [{"block": block, "measure": {
        "kind": "paragraph", "lines": lines, "totalHeight": 60 * 18}}]})
    pages = layout.display_list.to_dict()["pages"]
    assert len(pages) == 2
    drawn = [[q["relId"] for q in page["primitives"] if q["kind"] == "image"] for page in pages]
    assert drawn == [["under", "front"], []]
