"""Paragraphs through the layout's build input: values the layout input keeps
as given are first checked when the build input is read back, and a value
the wire refuses fails the call with LayoutError."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p

PREFIX = "parse resident display input: "


@pytest.fixture(scope="module")
def doc():
    return t.Document.open(docx(p("Hello")))


def measured(run, attrs=None):
    block = {"kind": "paragraph", "id": 1, "runs": [run]}
    if attrs is not None:
        block["attrs"] = attrs
    line = {"headRun": 0, "headChar": 0, "tailRun": 0, "tailChar": 1, "width": 10,
            "ascent": 8, "descent": 2, "lineHeight": 20}
    return {"measured": [{"block": block, "measure": {"kind": "paragraph", "lines": [line],
                                                      "totalHeight": 20}}]}


TEXT = {"kind": "text", "text": "x"}


def widget(**fields):
    return dict(TEXT, inlineSdtWidget=dict({"kind": "checkbox", "groupId": "g", "pos": 3},
                                           **fields))


@pytest.mark.parametrize("envelope, message", [
    (measured(TEXT, {"listMarkerRevision": "moveFrom"}),
     "unknown variant `moveFrom`, expected `ins` or `del`"),
    (measured({"kind": "text", "text": "x", "inlineSdtWidget": {"kind": "checkbox", "pos": 3}}),
     "missing field `groupId`"),
    (measured(widget(pos=1.5)), "invalid type: floating point `1.5`, expected i64"),
    (measured(widget(listItems=None)), "invalid type: null, expected a sequence"),
    (measured({"kind": "tab", "leaderGlyphs": "dotted"}),
     'invalid type: string "dotted", expected struct LeaderGlyphIn'),
    (measured(dict(TEXT, footnoteRefId=1.5)), "invalid type: floating point `1.5`, expected i64"),
])
def test_values_the_wire_refuses_are_layout_errors(doc, envelope, message):
    with pytest.raises(t.LayoutError) as caught:
        doc.layout(envelope)
    assert str(caught.value) == PREFIX + message


def test_paragraphs_with_their_attributes_lay_out(doc):
    attrs = {"listMarkerRevision": "del", "tabs": [{"val": "left", "pos": 720}],
             "borders": {"bottom": {"style": "single", "width": 1}},
             "pPrIns": {"revisionId": 4, "author": "a"}, "keepNext": True}
    run = widget(listItems=[{"displayText": "Red", "value": "r"}], checked=True)
    layout = doc.layout(measured(dict(run, bidiLevel=1, commentIds=[2, 3], hyperlink={
        "href": "https://x.test/"}), attrs))
    assert layout.pages == 1
