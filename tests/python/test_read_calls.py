"""The export and content-control calls from Python: option conversion and
checks, refusals raised as ExportError with their failure dict, queries and
structured content read through the json module, and Markdown rendered from
an export dict."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p

EXPORTS = ("export_structured", "export_markdown")


@pytest.fixture(scope="module")
def document():
    return t.Document.open(docx(p("Hello", para_id="1A2B3C4D")))


def refusal(call):
    with pytest.raises(t.ExportError) as caught:
        call()
    return caught.value


@pytest.mark.parametrize("name", EXPORTS)
@pytest.mark.parametrize("options, code, message", [
    ({"max_blocks": 0}, "invalid-options", "maxBlocks must be at least 1"),
    ({"max_blocks": 1000001}, "limit-exceeded", "maxBlocks may be at most 1000000"),
    ({"max_bytes": 1000}, "invalid-options", "maxBytes must be at least 1024"),
    ({"max_bytes": 67108865}, "limit-exceeded", "maxBytes may be at most 67108864"),
    ({"stories": [], "max_bytes": 10}, "invalid-options",
     "stories must name at least one category"),
])
def test_export_option_refusals(document, name, options, code, message):
    error = refusal(lambda: getattr(document, name)(revision_view="accepted", **options))
    assert str(error) == "%s: %s" % (code, message)
    assert error.failure == {"code": code, "target": None, "message": message}


@pytest.mark.parametrize("call, options, message", [
    ("list", {"max_controls": 0}, "invalid-options: maxControls must be at least 1"),
    ("list", {"max_controls": 1000001}, "limit-exceeded: maxControls may be at most 1000000"),
    ("find", {"max_bytes": 1023}, "invalid-options: maxBytes must be at least 1024"),
    ("find", {"stories": []}, "invalid-options: stories must name at least one category"),
])
def test_control_read_option_refusals(document, call, options, message):
    if call == "list":
        error = refusal(lambda: document.list_content_controls(**options))
    else:
        error = refusal(lambda: document.find_content_controls({"kind": "tag", "tag": "x"},
                                                                **options))
    assert str(error) == message
    assert error.failure["target"] is None


@pytest.mark.parametrize("options, exception, message", [
    ({"revision_view": "Accepted"}, ValueError,
     'revision_view must be accepted, original, or markup, not "Accepted"'),
    ({"revision_view": "accepted", "stories": ["body", "Body"]}, ValueError,
     'stories may name body, headers, footers, footnotes, endnotes, or comments, not "Body"'),
    ({"revision_view": "x", "stories": ["Body"]}, ValueError,
     'revision_view must be accepted, original, or markup, not "x"'),
    ({"revision_view": "accepted", "stories": "body"}, TypeError, None),
    ({"revision_view": "accepted", "max_bytes": -1}, OverflowError, None),
    ({"stories": ["body"]}, TypeError,
     "Document.export_structured() missing 1 required keyword argument: 'revision_view'"),
])
def test_export_argument_errors(document, options, exception, message):
    with pytest.raises(exception) as caught:
        document.export_structured(**options)
    if message is not None:
        assert str(caught.value) == message


@pytest.mark.parametrize("query, message", [
    ({"kind": "color"}, "invalid query: unknown variant `color`"),
    ({"kind": "id", "controlId": "a", "tag": "b"}, "invalid query: unknown field `tag`"),
    ({"kind": "tag"}, "invalid query: missing field `tag`"),
    ("tag", "invalid query: invalid type"),
])
def test_invalid_queries(document, query, message):
    with pytest.raises(ValueError) as caught:
        document.find_content_controls(query)
    assert str(caught.value).startswith(message)


def test_query_that_json_refuses_propagates(document):
    with pytest.raises(TypeError) as caught:
        document.find_content_controls({"kind": "tag", "tag": {1, 2}})
    assert "not JSON serializable" in str(caught.value)
    with pytest.raises(TypeError):
        t.render_docx_markdown(object())


HELLO = {
    "schemaVersion": 1, "revisionView": "accepted", "anchorScope": "snapshot",
    "includedStories": ["body"], "includeFormatting": True,
    "stories": [{"story": "body", "kind": "body", "part": "word/document.xml", "noteId": None,
                 "comment": None, "uses": [], "blocks": [
                     {"id": "s0.b0", "anchor": {"kind": "paragraph", "story": "body",
                                                "paraId": "1A2B3C4D"},
                      "kind": "paragraph", "paragraph": {"styleId": None, "inlines": [
                          {"id": "s0.b0.i0", "anchor": {"kind": "paragraph", "story": "body",
                                                        "paraId": "1A2B3C4D"},
                           "marks": [], "link": None, "revisions": [],
                           "kind": "text", "text": "Hello"}]}}]}],
    "diagnostics": [], "truncated": False,
}


def test_render_docx_markdown():
    result = t.render_docx_markdown(HELLO)
    assert list(result) == ["markdown", "anchors", "diagnostics", "truncated"]
    assert result["markdown"] == "<!-- docx-story: body body -->\n\n<!-- docx-export:0 -->\nHello\n"
    assert result["anchors"] == [{"marker": "docx-export:0",
                                  "anchor": {"kind": "paragraph", "story": "body",
                                             "paraId": "1A2B3C4D"}}]
    assert result["truncated"] is False


@pytest.mark.parametrize("content, message", [
    ("x", "invalid structured content: invalid type: string \"x\""),
    ({}, "invalid structured content: missing field `schemaVersion`"),
    (dict(HELLO, schemaVersion=2), "invalid structured content: structured content schema "
                                   "version 2 is not supported; expected 1"),
])
def test_render_docx_markdown_refuses_bad_content(content, message):
    with pytest.raises(ValueError) as caught:
        t.render_docx_markdown(content)
    assert str(caught.value).startswith(message)


def test_render_docx_markdown_byte_limits():
    error = refusal(lambda: t.render_docx_markdown(HELLO, max_bytes=1000))
    assert error.failure == {"code": "invalid-options", "target": None,
                             "message": "maxBytes must be at least 1024"}
    assert t.render_docx_markdown(HELLO, max_bytes=1024)["truncated"] is False
