"""Pictures, shapes and text boxes in Document.layout's build input: the
drawing values the envelope keeps as given (paths, fills, strokes,
transforms, rotation bounds) are first read here, so a bad one fails the call
as a LayoutError instead of reaching drawing."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p


@pytest.fixture(scope="module")
def doc():
    return t.Document.open(docx(p("Hello")))


def shape(**fields):
    block = {"kind": "shape", "id": "s", "shapeType": "rect", "geometryPath": [],
             "children": [], "width": 200, "height": 50, **fields}
    return {"block": block, "measure": {"kind": "shape", "width": 200, "height": 50}}


def picture(**fields):
    block = {"kind": "image", "id": 3, "src": "data:image/png;base64,AA==",
             "width": 20, "height": 10, **fields}
    return {"block": block, "measure": {"kind": "image", "width": 20, "height": 10}}


def text_box(**fields):
    block = {"kind": "textBox", "id": 4, "width": 100, "content": [], **fields}
    return {"block": block, "measure": {"kind": "textBox", "width": 100, "height": 30,
                                        "innerMeasures": []}}


def test_well_formed_drawings_lay_out(doc):
    path = [{"type": "move", "x": 0, "y": 0}, {"type": "line", "x": 0.5, "y": 1},
            {"type": "close"}]
    measured = [
        shape(geometryPath=path, fill={"type": "solid", "color": "#ff0000"},
              stroke={"width": 1.5, "customDash": [3, 1]}, transform={"rotation": 90}),
        picture(rotationBounds={"width": 22, "height": 12}, crop={"left": 0.1}),
        text_box(margins={"top": 1, "right": 2, "bottom": 3, "left": 4}),
    ]
    assert doc.layout({"measured": measured}).pages == 1


@pytest.mark.parametrize("entry, message", [
    (shape(geometryPath=[{"type": "arc"}]),
     "unknown variant `arc`, expected one of `move`, `line`, `quad`, `cubic`, `close`"),
    (shape(fill="solid"), 'invalid type: string "solid", expected struct ShapeFillIn'),
    (shape(fill={"gradientStops": None}), "invalid type: null, expected a sequence"),
    (shape(fill={"themeRefIndex": -1}), "invalid value: integer `-1`, expected u64"),
    (shape(children=[{"id": "c", "shapeType": "rect", "geometryPath": [["close", 5]],
                      "children": [], "width": 1, "height": 1}]),
     "invalid length 1, expected 0 elements in sequence"),
    (picture(rotationBounds="wide"),
     'invalid type: string "wide", expected struct RotationBoundsIn'),
])
def test_bad_drawing_values_fail_the_call(doc, entry, message):
    with pytest.raises(t.LayoutError) as caught:
        doc.layout({"measured": [entry]})
    assert str(caught.value) == "parse resident display input: " + message
