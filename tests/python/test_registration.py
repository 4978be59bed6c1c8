"""Registering font faces and images on a Document: what each call accepts,
the order of its refusals, and the caps. A refusal leaves the registered
state as it was, which the next call shows: ids keep counting from where the
last success left them, and the image cap still has room."""

import struct

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p
from project_data import data_file

MAX_BYTES = 33554432


def zeros_or(data):
    """Large inputs are written in the tables as their length in zero bytes,
    made only when a case runs."""
    return bytes(data) if isinstance(data, int) else data


def short_id(value):
    if isinstance(value, bytes):
        return "%d-bytes" % len(value)
    return None


def document():
    return t.Document.open(docx(p("x")))


def sfnt(tables):
    """A font file holding only the named tables, each its given bytes."""
    offset = 12 + 16 * len(tables)
    records, body = b"", b""
    for tag, data in tables.items():
        records += struct.pack(">4sIII", tag.encode("ascii"), 0, offset + len(body), len(data))
        body += data
    return struct.pack(">IHHHH", 0x00010000, len(tables), 0, 0, 0) + records + body


REQUIRED = {"head": bytes(54), "hhea": bytes(36), "OS/2": bytes(78)}
# Carries every table a face needs, though no outline: it still registers.
TINY_FONT = sfnt(REQUIRED)


def without(tag):
    return sfnt({k: v for k, v in REQUIRED.items() if k != tag})


def shortened(tag):
    return sfnt({k: (v[:-1] if k == tag else v) for k, v in REQUIRED.items()})


@pytest.fixture
def dejavu_sans():
    return data_file("fonts/DejaVuSans.ttf").read_bytes()


def test_faces_count_from_zero_and_a_family_keeps_every_face(dejavu_sans):
    doc = document()
    assert doc.register_font("DejaVu Sans", dejavu_sans) == 0
    assert doc.register_font("DejaVu Sans", dejavu_sans) == 1
    assert doc.register_font(" dejavu sans ", dejavu_sans, bold=True, italic=True) == 2
    assert doc.register_font("Tiny", TINY_FONT) == 3
    # Each Document has a store of its own.
    assert document().register_font("DejaVu Sans", dejavu_sans) == 0


@pytest.mark.parametrize("family, data, exception, message", [
    ("F", MAX_BYTES + 1, t.RenderError, "font exceeds 33554432 bytes"),
    # The size check comes before the family is looked at.
    ("  ", MAX_BYTES + 1, t.RenderError, "font exceeds 33554432 bytes"),
    # Exactly at the limit passes the size check and reaches the reader.
    ("F", MAX_BYTES, ValueError, "font parse error: unknown font format 0x00000000"),
    (" \t\u3000\u2003\n", TINY_FONT, ValueError, "font family is empty"),
    ("", b"not a font", ValueError, "font family is empty"),
    ("F", b"not a font", ValueError, "font parse error: file too short for a font"),
    ("F", TINY_FONT[:30], ValueError, "font parse error: truncated table directory"),
    ("F", without("OS/2"), ValueError, "font is missing required table OS/2"),
    ("F", shortened("hhea"), ValueError, "font is missing required table hhea"),
    ("F", sfnt({"hhea": bytes(36)}), ValueError, "font is missing required table head"),
    ("F", sfnt({"head": bytes(54)}), ValueError, "font is missing required table hhea"),
], ids=short_id)
def test_font_refusals(family, data, exception, message):
    doc = document()
    with pytest.raises(exception) as caught:
        doc.register_font(family, zeros_or(data))
    assert type(caught.value) is exception
    assert str(caught.value) == message
    assert doc.register_font("F", TINY_FONT) == 0


def test_the_257th_face_is_refused_before_its_bytes_are_read():
    doc = document()
    assert [doc.register_font("Tiny", TINY_FONT) for _ in range(256)] == list(range(256))
    for family, data in (("Tiny", TINY_FONT), ("", b"not a font")):
        with pytest.raises(t.RenderError) as caught:
            doc.register_font(family, data)
        assert str(caught.value) == "more than 256 font faces"
    with pytest.raises(t.RenderError) as caught:
        doc.register_font("Tiny", b"\0" * (MAX_BYTES + 1))
    assert str(caught.value) == "font exceeds 33554432 bytes"


@pytest.mark.parametrize("call", [
    lambda doc: doc.register_font("F", bytearray(TINY_FONT)),
    lambda doc: doc.register_font(b"F", TINY_FONT),
    lambda doc: doc.register_font("F", TINY_FONT, bold=1),
    lambda doc: doc.register_font("F", TINY_FONT, True),
    lambda doc: doc.register_image("rId1", memoryview(b"png")),
    lambda doc: doc.register_image("rId1", b"png", scope=None),
    lambda doc: doc.register_image("rId1", b"png", scope="header_footer", part=b"rId2"),
    lambda doc: doc.register_image("rId1", b"png", "body"),
])
def test_argument_types_are_checked_by_binding(call):
    doc = document()
    with pytest.raises(TypeError):
        call(doc)
    assert doc.register_font("F", TINY_FONT) == 0


@pytest.mark.parametrize("kwargs", [
    {},
    {"scope": "body", "part": "ignored"},
    {"scope": "BODY"},
    {"scope": "Footnotes"},
    {"scope": "endnotes"},
    {"scope": "header_footer", "part": "rId9"},
    {"scope": "Header_Footer", "part": ""},
])
def test_image_scopes_accepted(kwargs):
    assert document().register_image("rId1", b"\x89PNG not decoded here", **kwargs) is None


SCOPE_MESSAGE = "scope must be body, header_footer, footnotes, or endnotes, not "


@pytest.mark.parametrize("rel_id, data, kwargs, exception, message", [
    ("rId1", b"", {"scope": "Header"}, ValueError, SCOPE_MESSAGE + '"header"'),
    ("rId1", b"", {"scope": " body"}, ValueError, SCOPE_MESSAGE + '" body"'),
    ("rId1", b"", {"scope": 'a"\\\n\u0130'}, ValueError, SCOPE_MESSAGE + '"a\\"\\\\\\n\u0130"'),
    # The scope is checked first, then the part, then the size, then the id.
    ("", MAX_BYTES + 1, {"scope": "head"}, ValueError, SCOPE_MESSAGE + '"head"'),
    ("", MAX_BYTES + 1, {"scope": "header_footer"}, ValueError,
     "the header_footer scope needs the part's relationship id"),
    ("", MAX_BYTES + 1, {}, t.RenderError, "image exceeds 33554432 bytes"),
    ("", b"png", {}, ValueError, "image relationship id is empty"),
])
def test_image_refusals(rel_id, data, kwargs, exception, message):
    doc = document()
    with pytest.raises(exception) as caught:
        doc.register_image(rel_id, zeros_or(data), **kwargs)
    assert type(caught.value) is exception
    assert str(caught.value) == message


def test_an_image_of_exactly_the_limit_registers():
    assert document().register_image(" ", b"\0" * MAX_BYTES) is None


def test_image_cap_counts_keys_and_replacing_adds_none():
    doc = document()
    with pytest.raises(ValueError):
        doc.register_image("", b"png")
    for i in range(256):
        doc.register_image("rId%d" % i, b"png")
    # The same key, however the scope is written, replaces the bytes.
    doc.register_image("rId0", b"other", scope="BODY")
    doc.register_image("rId255", b"other", part="ignored")
    # The same id in another scope or part is another key.
    for rel_id, kwargs in (("rId0", {"scope": "footnotes"}), ("rId0", {"scope": "endnotes"}),
                           ("rId0", {"scope": "header_footer", "part": ""}),
                           ("rId0", {"scope": "header_footer", "part": "rId0"}),
                           ("rId256", {})):
        with pytest.raises(t.RenderError) as caught:
            doc.register_image(rel_id, b"png", **kwargs)
        assert str(caught.value) == "more than 256 images"


def test_scoped_images_are_keys_of_their_own():
    doc = document()
    for kwargs in ({}, {"scope": "footnotes"}, {"scope": "endnotes"},
                   {"scope": "header_footer", "part": ""},
                   {"scope": "header_footer", "part": "rId1"}):
        doc.register_image("rId1", b"png", **kwargs)
    for i in range(251):
        doc.register_image("extra%d" % i, b"png")
    with pytest.raises(t.RenderError) as caught:
        doc.register_image("one too many", b"png")
    assert str(caught.value) == "more than 256 images"
