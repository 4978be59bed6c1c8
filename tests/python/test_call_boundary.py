"""The call boundary as a caller meets it: argument binding, conversion
errors with their notes, parse-limit reading and the panic exception.
Members whose bodies have not landed stop with NotImplementedError once the
boundary has accepted their arguments."""

import os
import pathlib
import sys

import pytest

import tarnwickdale_docx as t

HAS_NOTES = sys.version_info >= (3, 11)


def notes_of(error):
    return getattr(error, "__notes__", [])


def assert_note(error, name):
    if HAS_NOTES:
        assert notes_of(error) == ["while processing '%s'" % name]


@pytest.mark.parametrize("call, message", [
    (lambda: t.Document.open(b"", None),
     "Document.open() takes 1 positional arguments but 2 were given"),
    (lambda: t.Document.open(),
     "Document.open() missing 1 required positional argument: 'data'"),
    (lambda: t.Document.open(b"", limit={}),
     "Document.open() got an unexpected keyword argument 'limit'"),
    (lambda: t.Document.open(b"", data=b""),
     "Document.open() got multiple values for argument 'data'"),
    (lambda: t.Document.open_path(),
     "Document.open_path() missing 1 required positional argument: 'path'"),
    (lambda: t.DisplayList.from_json("{}", "{}"),
     "DisplayList.from_json() takes 1 positional arguments but 2 were given"),
    (lambda: t.render_docx_markdown(),
     "render_docx_markdown() missing 1 required positional argument: 'content'"),
    (lambda: t.render_docx_markdown({}, 5),
     "render_docx_markdown() takes 1 positional arguments but 2 were given"),
])
def test_binding_errors(call, message):
    with pytest.raises(TypeError) as caught:
        call()
    assert str(caught.value) == message
    assert notes_of(caught.value) == []


@pytest.mark.parametrize("data, message", [
    (bytearray(b"PK"), "'bytearray' object is not an instance of 'bytes'"),
    (memoryview(b"PK"), "'memoryview' object is not an instance of 'bytes'"),
    ("PK", "'str' object is not an instance of 'bytes'"),
    (None, "'None' is not an instance of 'bytes'"),
])
def test_open_refuses_anything_but_bytes(data, message):
    with pytest.raises(TypeError) as caught:
        t.Document.open(data)
    assert str(caught.value) == message
    assert_note(caught.value, "data")


def test_open_refuses_limits_that_are_not_a_dict():
    with pytest.raises(TypeError) as caught:
        t.Document.open(b"", limits=[("max_blocks", 1)])
    assert str(caught.value) == "'list' object is not an instance of 'dict'"
    assert_note(caught.value, "limits")


class Bytes(bytes):
    pass


@pytest.mark.parametrize("data, limits", [
    (b"x", None),
    (b"x", {}),
    (Bytes(b"x"), {"max_blocks": 0}),
    (b"x", {"max_blocks": True, "max_comments": 2**64 - 1}),
])
def test_accepted_arguments_reach_the_body(data, limits):
    # Past the boundary the package reader refuses the bytes themselves.
    with pytest.raises(t.ParseError) as caught:
        t.Document.open(data, limits=limits)
    assert str(caught.value).startswith("container error: ")


@pytest.mark.parametrize("limits, exception, message", [
    ({1: 5}, TypeError, "parse limit names must be strings"),
    ({"max_foo": 1}, ValueError, 'unknown parse limit "max_foo"'),
    ({"max\n": 1}, ValueError, 'unknown parse limit "max\\n"'),
    ({"max_blocks": -1}, OverflowError, None),
    ({"max_blocks": 2**64}, OverflowError, None),
    ({"max_blocks": 1.5}, TypeError, None),
    # The value is converted before the name is looked up.
    ({"max_foo": "x"}, TypeError, None),
])
def test_limits_dict_errors(limits, exception, message):
    with pytest.raises(exception) as caught:
        t.Document.open(b"", limits=limits)
    if message is not None:
        assert str(caught.value) == message


def test_path_conversion():
    class PathLike:
        def __fspath__(self):
            return "missing.docx"

    for path in ("missing.docx", pathlib.Path("missing.docx"), PathLike()):
        with pytest.raises(FileNotFoundError) as caught:
            t.Document.open_path(path)
        assert caught.value.filename == "missing.docx"
    with pytest.raises(TypeError) as caught:
        t.Document.open_path(b"missing.docx")
    assert str(caught.value) == "'bytes' object is not an instance of 'str'"
    assert_note(caught.value, "path")
    with pytest.raises(TypeError) as caught:
        t.Document.open_path(5)
    assert_note(caught.value, "path")


def test_text_conversion_of_from_json():
    with pytest.raises(TypeError) as caught:
        t.DisplayList.from_json(text=b"{}")
    assert str(caught.value) == "'bytes' object is not an instance of 'str'"
    assert_note(caught.value, "text")


@pytest.mark.parametrize("max_bytes, exception, message", [
    (-1, OverflowError, "out of range integral type conversion attempted"),
    (2**32, OverflowError, "out of range integral type conversion attempted"),
    (2**70, OverflowError, None),
    ("1024", TypeError, None),
    (1.0, TypeError, None),
])
def test_unsigned_32_bit_options(max_bytes, exception, message):
    with pytest.raises(exception) as caught:
        t.render_docx_markdown({}, max_bytes=max_bytes)
    if message is not None:
        assert str(caught.value) == message
    assert_note(caught.value, "max_bytes")


def test_integer_options_take_index_and_bool():
    class Index:
        def __index__(self):
            return 4096

    # Accepted as integers, the content is read next and refused.
    for max_bytes in (True, Index(), 2**32 - 1):
        with pytest.raises(ValueError, match="^invalid structured content: "):
            t.render_docx_markdown({}, max_bytes=max_bytes)


@pytest.mark.parametrize("change, message", [
    ("grow", "dictionary changed size during iteration"),
    ("swap", "dictionary keys changed during iteration"),
])
def test_limits_dict_changed_while_read_is_a_panic(change, message):
    limits = {}

    class Meddler:
        def __index__(self):
            if change == "grow":
                limits["max_notes"] = 1
            else:
                del limits["max_blocks"]
                limits["max_notes"] = 1
            return 1

    limits["max_blocks"] = Meddler()
    with pytest.raises(BaseException) as caught:
        try:
            t.Document.open(b"", limits=limits)
        except Exception:  # the panic must pass through this handler
            pytest.fail("the panic exception was caught as an Exception")
    assert not isinstance(caught.value, Exception)
    assert type(caught.value).__name__ == "PanicException"
    assert str(caught.value) == message
