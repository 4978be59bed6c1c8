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


# ---- reads of an opened document

from docx_builder import relationships_xml, story_xml  # noqa: E402
from project_data import corpus_files  # noqa: E402


def test_export_of_a_body_paragraph(document):
    markdown = document.export_markdown(revision_view="accepted")
    assert markdown["markdown"] == ("<!-- docx-story: body body -->\n\n"
                                    "<!-- docx-export:0 -->\nHello\n")
    exported = document.export_structured(revision_view="accepted")
    assert exported["stories"][0]["blocks"][0]["paragraph"]["inlines"][0]["text"] == "Hello"
    assert t.render_docx_markdown(exported) == markdown


def sdt(content, props="", block=False):
    tag = "w:sdtContent"
    return "<w:sdt><w:sdtPr>%s</w:sdtPr><%s>%s</%s></w:sdt>" % (props, tag, content, tag)


def run(text):
    return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % text


FOOTNOTES_RELS = relationships_xml([("rIdF", "footnotes", "footnotes.xml")])


@pytest.fixture(scope="module")
def controls():
    body = (
        '<w:p w14:paraId="1A2B3C4D">%s%s</w:p>'
        % (sdt(run("one"), '<w:tag w:val="first"/>'), sdt(run("two"), '<w:tag w:val="second"/>'))
        + sdt(p("a", para_id="0000000A") + p("b", para_id="0000000B"),
              '<w:tag w:val="block"/>')
        + sdt('<w:p w14:paraId="0000000C">%s</w:p>' % sdt(run("inner"), '<w:tag w:val="child"/>'),
              '<w:tag w:val="parent"/><w:lock w:val="contentLocked"/>')
        + '<w:p w14:paraId="0000000D"><w:r><w:footnoteReference w:id="1"/></w:r></w:p>')
    footnotes = story_xml("footnotes", '<w:footnote w:id="1"><w:p w14:paraId="0000000E">%s</w:p>'
                                       '</w:footnote>' % sdt(run("note"), '<w:tag w:val="fn"/>'))
    return t.Document.open(docx(body, {"word/footnotes.xml": footnotes,
                                       "word/_rels/document.xml.rels": FOOTNOTES_RELS}))


def by_tag(snapshot):
    return {control["tag"]: control for control in snapshot["controls"]}


def test_listed_controls(controls):
    snapshot = controls.list_content_controls()
    listed = by_tag(snapshot)
    assert listed["first"]["controlId"] == "body|1A2B3C4D|0"
    assert listed["second"]["controlId"] == "body|1A2B3C4D|1"
    assert listed["block"]["value"] == {"kind": "text", "text": "a\nb"}
    assert listed["child"]["parentControlId"] == listed["parent"]["controlId"]
    assert listed["child"]["effectiveLock"] == {"content": True, "control": True, "known": True}
    assert listed["fn"]["anchor"]["story"].startswith("fn:")
    found = controls.find_content_controls({"kind": "tag", "tag": "second"})
    assert [c["tag"] for c in found["controls"]] == ["second"]


def test_control_read_limits(controls):
    count = len(controls.list_content_controls()["controls"])
    error = refusal(lambda: controls.list_content_controls(max_controls=count - 1))
    assert str(error) == ("limit-exceeded: the read holds %d content controls, more than "
                          "maxControls %d" % (count, count - 1))
    import json
    exact = len(json.dumps(controls.list_content_controls(), separators=(",", ":"),
                           ensure_ascii=False).encode())
    assert controls.list_content_controls(max_bytes=exact)["controls"]
    error = refusal(lambda: controls.list_content_controls(max_bytes=exact - 1))
    assert error.failure["code"] == "limit-exceeded"
    body_only = controls.list_content_controls(stories=["body"])
    assert ('1 content controls in footnotes stories are not included; select "footnotes" to '
            'include them.') in [d["message"] for d in body_only["diagnostics"]]


def test_controls_with_the_same_properties_take_their_own_source_facts():
    # Both controls share one properties key; only the first one's source
    # content carries a tracked formatting change, which the model does not
    # hold. Bound to their own occurrences, only that one is withheld.
    changed = ('<w:r><w:rPr><w:b/><w:rPrChange w:id="1" w:author="a"><w:rPr/></w:rPrChange>'
               '</w:rPr><w:t>one</w:t></w:r>')
    props = '<w:tag w:val="same"/>'
    body = ('<w:p w14:paraId="0000000A">%s</w:p><w:p w14:paraId="0000000B">%s</w:p>'
            % (sdt(changed, props), sdt(run("two"), props)))
    snapshot = t.Document.open(docx(body)).list_content_controls()
    assert [(c["controlId"], c["value"]) for c in snapshot["controls"]] == [
        ("body|0000000A|0", {"kind": "unavailable", "reason": "tracked-revisions"}),
        ("body|0000000B|0", {"kind": "text", "text": "two"}),
    ]


def test_controls_only_the_package_holds_name_their_parents():
    # A comment body is read from the package only: its nested controls
    # still list their enclosing control and inherit its content lock.
    deep = sdt(run("y"), '<w:tag w:val="deep"/>')
    outer = sdt('<w:p>%s</w:p><w:p>%s</w:p>'
                % (sdt(run("x"), '<w:tag w:val="inner"/>'),
                   sdt(deep, '<w:tag w:val="mid"/><w:lock w:val="Odd"/>')),
                '<w:tag w:val="outer"/><w:lock w:val="contentLocked"/>')
    comments = story_xml("comments", '<w:comment w:id="0" w:author="a">%s</w:comment>' % outer)
    body = '<w:p><w:r><w:t>x</w:t></w:r><w:r><w:commentReference w:id="0"/></w:r></w:p>'
    document = t.Document.open(docx(body, {
        "word/comments.xml": comments,
        "word/_rels/document.xml.rels": relationships_xml([("rIdC", "comments", "comments.xml")])}))
    listed = by_tag(document.list_content_controls(stories=["comments"]))
    assert list(listed) == ["outer", "inner", "mid", "deep"]
    assert listed["outer"]["parentControlId"] is None
    assert listed["outer"]["placement"] == "block"
    for child, parent in (("inner", "outer"), ("mid", "outer"), ("deep", "mid")):
        assert listed[child]["parentControlId"] == listed[parent]["controlId"]
    assert listed["inner"]["effectiveLock"] == {"content": True, "control": True, "known": True}
    # An unknown lock on the way down leaves every control below it unknown.
    assert listed["deep"]["effectiveLock"] == {"content": True, "control": True, "known": False}
    assert listed["deep"]["value"] == {"kind": "unavailable", "reason": "unsupported-story"}


@pytest.mark.parametrize("path", corpus_files(), ids=lambda path: path.name)
def test_corpus_reads(path):
    document = t.Document.open_path(str(path))
    for view in ("accepted", "original", "markup"):
        exported = document.export_structured(revision_view=view)
        assert exported["revisionView"] == view
    small = document.export_structured(revision_view="accepted", max_bytes=1024)
    import json
    assert len(json.dumps(small, separators=(",", ":"), ensure_ascii=False).encode()) <= 1024
    if small["truncated"]:
        assert small["diagnostics"][-1]["code"] == "truncated"
    markdown = document.export_markdown(revision_view="accepted")
    assert t.render_docx_markdown(document.export_structured(revision_view="accepted")) == markdown
    document.list_content_controls()


def test_an_edit_during_a_read_is_refused_and_the_read_sees_whole_paragraphs():
    import threading
    body = "".join(p("paragraph %d" % i, para_id="%08X" % (i + 1)) for i in range(2000))
    document = t.Document.open(docx(body))
    texts = set()
    stop = threading.Event()

    def read():
        while not stop.is_set():
            exported = document.export_structured(revision_view="accepted")
            first = exported["stories"][0]["blocks"][0]["paragraph"]["inlines"]
            texts.add("".join(inline["text"] for inline in first))

    reader = threading.Thread(target=read)
    reader.start()
    refused = None
    try:
        # Edits land between reads; one that meets a read in progress is refused.
        for attempt in range(100000):
            try:
                document.replace_text("00000001", "edit %d" % attempt)
            except RuntimeError as error:
                refused = str(error)
                break
    finally:
        stop.set()
        reader.join()
    assert refused == "Already borrowed"
    assert texts <= {"paragraph 0"} | {"edit %d" % i for i in range(attempt)}
