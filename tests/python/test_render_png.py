"""render_png: pages painted into PNG bytes, the size caps, the page
argument, and the refusals of fields and fonts the painter does not draw."""

import json

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p
from png_reader import chunks, pixels, size
from project_data import data_file

DEJAVU_SANS = data_file("fonts/DejaVuSans.ttf")


def document(fonts=True):
    doc = t.Document.open(docx(p("render")))
    if fonts:
        doc.register_font("DejaVu Sans", DEJAVU_SANS.read_bytes())
    return doc


def page_list(primitives=(), width=40, height=20, **page):
    page.update({"pageIndex": 0, "width": width, "height": height,
                 "primitives": list(primitives)})
    return t.DisplayList.from_json(json.dumps({"pages": [page]}))


def text(**fields):
    run = {"kind": "text", "text": "Hi", "x": 2, "baselineY": 15, "width": 30,
           "font": "400 12px DejaVu Sans, sans-serif", "color": "#000000"}
    run.update(fields)
    return run


def glyph_run(**fields):
    run = {"kind": "glyphRun", "fontId": 0, "size": 12, "color": "#000000", "text": "a",
           "glyphs": [{"id": 68, "x": 2, "y": 15, "cluster": 0, "advance": 7}]}
    run.update(fields)
    return run


def rect(**fields):
    shape = {"kind": "rect", "x": 1, "y": 1, "w": 5, "h": 5, "fill": "#ff0000"}
    shape.update(fields)
    return shape


def test_no_pages():
    with pytest.raises(t.RenderError) as caught:
        document().render_png(t.DisplayList.from_json('{"pages":[]}'))
    assert str(caught.value) == "page ordinal 0 is out of range"


@pytest.mark.parametrize("page, shown", [(-1, "-1"), ("2", "2"), (None, "None"), (1.5, "1.5")])
def test_page_that_is_no_index(page, shown):
    with pytest.raises(IndexError) as caught:
        document().render_png(page_list(), page)
    assert str(caught.value) == "page index %s out of range" % shown


@pytest.mark.parametrize("width, height, message", [
    (16385, 1, "requested render is 16385x1px, exceeds the 16384px per-side cap; "
               "lower the page dimensions"),
    (4097, 4097, "requested render is 4097x4097px, exceeds the 16777216-pixel allocation cap; "
                 "lower the page dimensions"),
    (1e39, 1, "requested render is 4294967295x1px, exceeds the 16384px per-side cap; "
              "lower the page dimensions"),
    (0, 10, "page width must be finite and positive"),
    (-3, 10, "page width must be finite and positive"),
    (1e-50, 10, "page width must be finite and positive"),
    (10, 0, "page height must be finite and positive"),
])
def test_page_size_refusals(width, height, message):
    with pytest.raises(t.RenderError) as caught:
        document().render_png(page_list(width=width, height=height))
    assert str(caught.value) == message


def test_largest_page_renders():
    png = document().render_png(page_list(width=16384, height=1024))
    assert size(png.bytes) == (16384, 1024)


def test_an_empty_page_is_white_and_the_same_twice():
    doc = document()
    dl = page_list(width=100.2, height=3)
    png = doc.render_png(dl)
    assert [kind for kind, _ in chunks(png.bytes)] == ["IHDR", "IDAT", "IEND"]
    assert size(png.bytes) == (101, 3)
    assert {px for row in pixels(png.bytes) for px in row} == {(255, 255, 255, 255)}
    assert png.skipped_images == 0
    assert len(png) == len(png.bytes)
    assert repr(png) == "Png(bytes=%d, skipped_images=0)" % len(png)
    assert doc.render_png(dl).bytes == png.bytes


def test_half_black_background_is_mid_grey():
    png = document().render_png(page_list(background="rgba(0, 0, 0, 0.5)", width=4, height=4))
    assert {px for row in pixels(png.bytes) for px in row} == {(127, 127, 127, 255)}


def test_rect_with_alpha_over_white():
    png = document().render_png(page_list([rect(x=0, y=0, w=2, h=1, fill="#0000ff80")],
                                          width=4, height=1))
    row = pixels(png.bytes)[0]
    assert row[0] == row[1] == (127, 127, 255, 255)
    assert row[2] == (255, 255, 255, 255)


@pytest.mark.parametrize("primitive, message", [
    (rect(flipH=True), "image visual fields are attached to a non-image primitive"),
    (rect(effects=[1]), "effects are attached to an unsupported primitive"),
    (rect(style="dashed"), "decoration style is attached to a non-decoration primitive"),
    (rect(w=-1, x=1e39), "rectangle dimensions must be non-negative"),
    (rect(x=3e38, w=3e38), "invalid rectangle"),
    (rect(x=1e39), "display-list number is outside the raster coordinate range"),
    (rect(fill="red"), "bad color: red"),
    (text(fallbackFont="X"), "fallbackFont is attached to a non-glyph primitive"),
    (text(font="1001 12px DejaVu Sans"), "unsupported CSS font weight: 1001"),
    (text(font="400 12px Missing"), "missing font chain for `missing|0|0`"),
    (text(font="400 12px dejavu sans", text="a"), None),
    (text(font="small-caps 400 12px DejaVu Sans"), "unsupported text field: smallCaps"),
    (text(textShadow="1px", smallCaps=True), "unsupported text field: textShadow"),
    (text(horizontalScale=0), "horizontalScale must be positive"),
    (text(horizontalScale=-10), "horizontalScale must be positive"),
    (text(text="a" * 1000001), "page exceeds the 1000000 painted glyph budget"),
    (text(text="", font="nonsense"), None),
    (glyph_run(size=0), "glyph run size must be finite and positive"),
    (glyph_run(glyphs=[], size=0), None),
    (glyph_run(allCaps=True, textOutline=True), "unsupported glyphRun field: allCaps"),
    (glyph_run(glyphs=[{"id": 65536, "x": 1, "y": 1, "cluster": 0, "advance": 1}]),
     "glyph id 65536 exceeds the font outline range"),
    (glyph_run(fontId=9), "unknown FontId for this FontStore"),
    (glyph_run(modernEffects={}, fallbackFont="x"), "unsupported glyphRun field: modernEffects"),
    ({"kind": "line", "x1": 0, "y1": 0, "x2": 1, "y2": 1, "strokeWidth": 1, "color": "#000",
      "leaderGlyphs": {}, "modernEffects": {}},
     "leaderGlyphs are attached to a non-text primitive"),
    ({"kind": "line", "x1": 0, "y1": 0, "x2": 1, "y2": 1, "strokeWidth": 1, "color": "#000"},
     None),
    ({"kind": "image", "relId": "rId9", "x": 0, "y": 0, "w": 4, "h": 4, "filter": "blur"},
     "unsupported image field: filter"),
    (rect(clipGroup={"clip": {"x": -50, "w": 10, "h": 10}}, fill="nonsense"), None),
])
def test_refusals(primitive, message):
    dl = page_list([primitive])
    if message is None:
        document().render_png(dl)
        return
    with pytest.raises(t.RenderError) as caught:
        document().render_png(dl)
    assert str(caught.value) == message


def test_a_failed_render_changes_no_registration():
    doc = document()
    with pytest.raises(t.RenderError):
        doc.render_png(page_list([text(font="400 12px Missing")]))
    good = page_list([text()])
    assert doc.render_png(good).bytes == document().render_png(good).bytes
