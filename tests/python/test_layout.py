"""Document.layout: measured blocks in, a Layout with its Layout JSON and
display list out; the refusals of the envelope and of pagination."""

import json
from concurrent.futures import ThreadPoolExecutor

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p
from layout_envelope import layout_envelope
from project_data import CORPUS, corpus_files

ONE_PAGE = ('{"pageSize":{"w":816.0,"h":1056.0},"pages":[{"number":1,"fragments":[],'
            '"margins":{"top":96.0,"right":96.0,"bottom":96.0,"left":96.0,"header":96.0,'
            '"footer":96.0},"size":{"w":816.0,"h":1056.0}}]}')


@pytest.fixture(scope="module")
def doc():
    return t.Document.open(docx(p("Hello")))


def line(height=20):
    return {"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 1, "width": 10,
            "ascent": 8, "descent": 2, "lineHeight": height}


def paragraph(block_id, lines, attrs=None):
    block = {"kind": "paragraph", "id": block_id, "runs": [{"kind": "text", "text": "x"}]}
    if attrs:
        block["attrs"] = attrs
    return {"block": block, "measure": {"kind": "paragraph", "lines": [line()] * lines,
                                        "totalHeight": 20 * lines}}


def test_an_empty_envelope_gives_one_page(doc, tmp_path):
    layout = doc.layout({"measured": []})
    assert len(layout) == 1
    assert layout.pages == 1
    assert repr(layout) == "Layout(pages=1)"
    assert layout.json == ONE_PAGE
    assert layout.to_dict() == json.loads(ONE_PAGE)
    assert doc.layout('{"measured": []}').json == ONE_PAGE
    assert doc.layout([[]]).json == ONE_PAGE
    path = tmp_path / "layout.json"
    assert layout.write(path) is None
    assert path.read_text() == ONE_PAGE


def test_the_display_list_has_a_page_per_page(doc):
    layout = doc.layout({"measured": [paragraph(1, 50)]})
    assert len(layout) == 2
    dl = layout.display_list
    assert isinstance(dl, t.DisplayList)
    assert len(dl) == 2
    assert dl.json == layout.display_list.json
    assert dl is not layout.display_list
    assert [page["width"] for page in dl.to_dict()["pages"]] == [816, 816]


def test_a_dict_and_its_text_lay_out_alike(doc):
    envelope = {"measured": [paragraph("a", 3, {"keepNext": True}), paragraph("b", 40)],
                "options": {"columns": {"count": 2, "gap": 24}}}
    assert doc.layout(envelope).json == doc.layout(json.dumps(envelope)).json


@pytest.mark.parametrize("envelope, message", [
    ('{"options":{}}', "invalid layout input: missing field `measured` at line 1 column"),
    ("[]", "invalid layout input: "),
    ('{"measured":[]} x', "invalid layout input: trailing characters"),
    ({"measured": [], "options": {"pageGap": float("nan")}}, "invalid layout input: "),
])
def test_envelope_refusals_are_value_errors(doc, envelope, message):
    with pytest.raises(ValueError) as caught:
        doc.layout(envelope)
    assert str(caught.value).startswith(message)


def test_bytes_fail_in_the_json_module(doc):
    with pytest.raises(TypeError) as caught:
        doc.layout(b'{"measured":[]}')
    assert "bytes" in str(caught.value)
    assert not isinstance(caught.value, ValueError)


@pytest.mark.parametrize("envelope, message", [
    ({"measured": [], "options": {"pageSize": {"w": 816, "h": 1056},
                                  "margins": {"top": 96, "right": 400, "bottom": 96,
                                              "left": 500}}},
     "invalid: layoutDocument: page size and margins yield no content area"),
    ({"measured": [{"block": {"kind": "Table", "id": 1},
                    "measure": {"kind": "paragraph", "lines": [], "totalHeight": 0}}]},
     "unsupported: unknown block kind"),
    ({"measured": [], "options": {"columns": {"count": 1e12, "gap": 0}}},
     "invalid: layoutDocument: column count must be a whole number from 1 to 1000"),
])
def test_pagination_refusals_are_layout_errors(doc, envelope, message):
    with pytest.raises(t.LayoutError) as caught:
        doc.layout(envelope)
    assert str(caught.value) == message


def test_numbers_of_the_flow(doc):
    # 6 lines with 100 px left: the widow rule keeps two lines together.
    filler = {"block": {"kind": "paragraph", "id": "f", "runs": []},
              "measure": {"kind": "paragraph", "lines": [line(764)], "totalHeight": 764}}
    pages = doc.layout({"measured": [filler, paragraph("p", 6)]}).to_dict()["pages"]
    assert pages[0]["fragments"][1]["toLine"] == 4
    assert pages[1]["fragments"][0]["fromLine"] == 4
    shape = {"block": {"kind": "shape", "id": "s", "shapeType": "rect", "geometryPath": [], "children": [],
                       "width": 200, "height": 50, "relativeHeight": 5000000000,
                       "position": {"horizontal": {"relativeTo": "margin",
                                                   "align": "center"}}},
             "measure": {"kind": "shape", "width": 200, "height": 50}}
    text = doc.layout({"measured": [shape]}).json
    assert '"x":308.0' in text
    assert '"zIndex":2147483647.0' in text


def corpus_envelopes():
    for path in corpus_files():
        document = t.Document.open_path(path)
        yield path, document, layout_envelope(document)


def test_every_corpus_document_lays_out_alike_everywhere():
    # Made once, then laid out again and from four threads at once.
    cases = [(path.name, document, envelope, document.layout(envelope).json)
             for path, document, envelope in corpus_envelopes()]
    for name, document, envelope, text in cases:
        assert document.layout(envelope).json == text, name
    with ThreadPoolExecutor(max_workers=4) as pool:
        jobs = [(name, text, pool.submit(document.layout, envelope))
                for name, document, envelope, text in cases for _ in range(4)]
        for name, text, job in jobs:
            assert job.result().json == text, name


def pages_of(name):
    document = t.Document.open_path(CORPUS / "python-docx" / name)
    return document.layout(layout_envelope(document)).to_dict()["pages"]


def test_a_landscape_first_section():
    sizes = [(page["size"]["w"], page["size"]["h"])
             for page in pages_of("features_steps_test_files_sct-section-props.docx")]
    assert sizes[0] == (1056.0, 816.0)
    assert len(sizes) > 1
    assert all(size == (816.0, 1056.0) for size in sizes[1:])


def test_page_breaks_of_a_real_document():
    pages = pages_of("features_steps_test_files_doc-add-section.docx")
    assert len(pages) == 3
    assert all(len(page["fragments"]) == 1 for page in pages)
