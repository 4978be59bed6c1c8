"""Opening a document: from bytes and from a file, the parse limits, what a
fresh Document reports, and the stamps."""

import errno
import os
import pathlib

import pytest

import tarnwickdale_docx as t
from docx_builder import (CONTENT_TYPES, PACKAGE_RELS, docx, document_xml, p, package, raw_zip,
                          relationships_xml, story_xml, tbl)


@pytest.mark.parametrize("data", [b"x", b""])
def test_bytes_that_are_no_archive_raise_parse_error(data):
    with pytest.raises(t.ParseError) as caught:
        t.Document.open(data)
    assert str(caught.value).startswith("container error: bad zip: ")


def _main_part(**changes):
    return dict({"name": "word/document.xml", "data": document_xml(p("A"))}, **changes)


# The directory decides what an entry is; its local header has only to be one.
@pytest.mark.parametrize("main, outcome", [
    ([_main_part(local_extra=b"\x01\x02")], "A"),
    ([_main_part(local_extra=b"\x01\x00\x10\x00ab")], "A"),
    ([_main_part(), _main_part()],
     "container error: duplicate normalized zip entry path: word/document.xml"),
    ([_main_part(signature=0x04034B51)], "container error: bad zip entry: "),
    ([_main_part(crc=1)], "container error: read failed for word/document.xml: "),
])
def test_local_headers_and_repeated_names(main, outcome):
    data = raw_zip([("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", PACKAGE_RELS)] + main)
    if outcome == "A":
        assert t.Document.open(data).text == "A"
        return
    with pytest.raises(t.ParseError) as caught:
        t.Document.open(data)
    assert str(caught.value).startswith(outcome), str(caught.value)


def _chain(count):
    styles = '<w:style w:type="paragraph" w:styleId="S0"/>'
    for i in range(1, count + 1):
        styles += '<w:style w:type="paragraph" w:styleId="S%d"><w:basedOn w:val="S%d"/></w:style>' % (
            i, i - 1)
    return story_xml("styles", styles)


# The styles part is named as stored; the other fixed parts keep their names.
@pytest.mark.parametrize("name, data, message", [
    ("WORD/Styles.XML", _chain(65), "resource limit nestingDepth exceeded in WORD/Styles.XML"),
    ("WORD/Styles.XML", "<w:styles>", "malformed XML in WORD/Styles.XML at byte "),
    ("WORD/Numbering.XML", "<w:numbering>", "malformed XML in word/numbering.xml at byte "),
    ("WORD/Settings.XML", "<w:settings>", "malformed XML in word/settings.xml at byte "),
])
def test_part_errors_name_the_part(name, data, message):
    with pytest.raises(t.ParseError) as caught:
        t.Document.open(docx(p("A"), {name: data}))
    assert str(caught.value).startswith(message), str(caught.value)
    assert t.Document.open(docx(p("A"), {name: _chain(64) if "Styles" in name else None}))


def test_package_without_main_part_opens_with_a_warning():
    doc = t.Document.open(package({"_rels/.rels": None, "word/styles.xml": "<w:styles/>"}))
    assert doc.warnings == ["No document.xml found in DOCX"]
    assert doc.paragraph_ids == [] and doc.text == ""
    assert doc.sections() == []
    assert doc.structure().sections == 0


@pytest.mark.parametrize("limits", [None, {}])
def test_no_limits_and_empty_limits_are_the_defaults(limits):
    doc = t.Document.open(docx(p("A")), limits=limits)
    assert doc.text == "A"


def test_fresh_document_state():
    doc = t.Document.open(docx(p("A")))
    assert (doc.author, doc.origin, doc.timestamp) == ("python", "local",
                                                       "1970-01-01T00:00:00.000Z")
    assert doc.warnings == [] and doc.template_variables == []
    warnings = doc.warnings
    warnings.append("x")
    assert doc.warnings == []


def test_limits_keys_and_values():
    with pytest.raises(TypeError) as caught:
        t.Document.open(docx(""), limits={1: 5})
    assert str(caught.value) == "parse limit names must be strings"
    with pytest.raises(ValueError) as caught:
        t.Document.open(docx(""), limits={"max_foo": 1})
    assert str(caught.value) == 'unknown parse limit "max_foo"'
    with pytest.raises(OverflowError):
        t.Document.open(docx(""), limits={"max_blocks": -1})
    # True counts as 1: one block passes, two do not.
    t.Document.open(docx(p("A")), limits={"max_blocks": True})
    with pytest.raises(t.ParseError):
        t.Document.open(docx(p("A") + p("B")), limits={"max_blocks": True})


NOTE_BODY = '<w:p><w:r><w:footnoteReference w:id="1"/></w:r></w:p>'
RICH = {
    "word/document.xml": document_xml(
        p("Intro", "00000001")
        + '<w:sdt><w:sdtContent><w:sdt><w:sdtContent>%s</w:sdtContent></w:sdt>'
          '</w:sdtContent></w:sdt>' % p("Deep")
        + tbl([p("a"), p("b")], [p("c"), p("d")])
        + NOTE_BODY
        + '<w:p><w:commentRangeStart w:id="0"/><w:r><w:t>x</w:t></w:r>'
          '<w:commentRangeEnd w:id="0"/></w:p>'),
    "word/_rels/document.xml.rels": relationships_xml([
        ("rId1", "styles", "styles.xml"), ("rId2", "footnotes", "footnotes.xml"),
        ("rId3", "comments", "comments.xml")]),
    "word/styles.xml": story_xml(
        "styles", '<w:style w:type="paragraph" w:styleId="A"><w:name w:val="A"/></w:style>'
                  '<w:style w:type="paragraph" w:styleId="B"><w:basedOn w:val="A"/></w:style>'),
    "word/footnotes.xml": story_xml(
        "footnotes", '<w:footnote w:id="1">%s</w:footnote><w:footnote w:id="2">%s</w:footnote>'
                     % (p("n1"), p("n2"))),
    "word/comments.xml": story_xml(
        "comments", '<w:comment w:id="0" w:author="A">%s</w:comment>' % p("c")),
}

LIMIT_NAMES = {
    "max_xml_bytes": "xmlBytes", "max_xml_events": "xmlEvents",
    "max_xml_text_bytes": "xmlTextBytes", "max_xml_depth": "xmlDepth",
    "max_attributes_per_element": "attributesPerElement",
    "max_attribute_bytes": "attributeBytes", "max_relationships": "relationships",
    "max_leaf_values": "leafValues", "max_blocks": "blocks", "max_paragraphs": "paragraphs",
    "max_tables": "tables", "max_table_rows": "tableRows", "max_table_cells": "tableCells",
    "max_notes": "notes", "max_comments": "comments", "max_nesting_depth": "nestingDepth",
}
def opens(data, key, value):
    try:
        t.Document.open(data, limits={key: value})
        return None
    except t.ParseError as error:
        return str(error)


@pytest.mark.parametrize("key", sorted(LIMIT_NAMES))
def test_each_limit_holds_at_its_boundary(key):
    data = package(RICH)
    # The smallest value that still opens is what the package uses; one less
    # fails naming the limit.
    low, high = 0, 1 << 32
    assert opens(data, key, high) is None
    while low < high:
        middle = (low + high) // 2
        if opens(data, key, middle) is None:
            high = middle
        else:
            low = middle + 1
    assert low > 0, "the package does not use %s" % key
    message = opens(data, key, low - 1)
    assert message is not None
    assert message.startswith("resource limit %s exceeded in " % LIMIT_NAMES[key]), message


# Paragraphs: eight in the body (four in table cells), two notes, one
# comment. Relationships: the package's one, read twice (once more to find
# the header and footer parts), and the main part's three.
@pytest.mark.parametrize("key, used", [
    ("max_paragraphs", 11), ("max_notes", 2), ("max_comments", 1), ("max_relationships", 5),
    ("max_tables", 1), ("max_table_rows", 2), ("max_table_cells", 4), ("max_nesting_depth", 2),
])
def test_counted_limits_count_what_the_package_holds(key, used):
    data = package(RICH)
    assert opens(data, key, used) is None
    assert opens(data, key, used - 1) is not None


def test_open_path_reads_the_file(tmp_path):
    path = tmp_path / "a.docx"
    path.write_bytes(docx(p("From a file")))
    for argument in (str(path), path):
        assert t.Document.open_path(argument).text == "From a file"


def test_open_path_missing_file(tmp_path):
    path = str(tmp_path / "missing.docx")
    with pytest.raises(FileNotFoundError) as caught:
        t.Document.open_path(path)
    assert caught.value.errno == 2
    assert caught.value.strerror == "%s (os error 2)" % os.strerror(2)
    assert caught.value.filename == path


def test_open_path_directory_and_special_files(tmp_path):
    with pytest.raises(IsADirectoryError) as caught:
        t.Document.open_path(tmp_path)
    assert caught.value.errno == errno.EISDIR
    assert caught.value.filename == str(tmp_path)
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    for special in (str(fifo), "/dev/null"):
        with pytest.raises(OSError) as caught:
            t.Document.open_path(special)
        assert caught.value.errno is None
        assert caught.value.strerror == "not a regular file"


def test_open_path_nul_in_path():
    with pytest.raises(OSError) as caught:
        t.Document.open_path("a\0b.docx")
    assert caught.value.errno is None
    assert caught.value.strerror == "file name contained an unexpected NUL byte"


def test_open_path_refuses_a_file_too_large_to_be_a_package(tmp_path):
    path = tmp_path / "huge.docx"
    with open(path, "wb") as f:
        f.truncate(2190000001)  # sparse: nothing is written
    with pytest.raises(OSError) as caught:
        t.Document.open_path(path)
    assert caught.value.errno == errno.EFBIG


def test_open_path_reads_the_file_before_the_limits(tmp_path):
    with pytest.raises(FileNotFoundError):
        t.Document.open_path(tmp_path / "missing.docx", limits={"max_foo": 1})
    path = tmp_path / "a.docx"
    path.write_bytes(docx(p("A")))
    with pytest.raises(ValueError):
        t.Document.open_path(path, limits={"max_foo": 1})


def test_same_bytes_give_the_same_fresh_ids():
    data = docx(p("A", "00000010") + p("B", "00000010"))
    first = t.Document.open(data).paragraph_ids
    assert first == t.Document.open(data).paragraph_ids
    assert first[0] == "00000010" and first[1] != "00000010"
    assert len(first[1]) == 8 and first[1] == first[1].upper()
    int(first[1], 16)


def test_repeated_id_in_a_header_keeps_its_id():
    data = docx(p("A", "00000010") + '<w:sectPr><w:headerReference w:type="default" r:id="rIdH"/>'
                '</w:sectPr>',
                {"word/_rels/document.xml.rels":
                     relationships_xml([("rIdH", "header", "header1.xml")]),
                 "word/header1.xml": story_xml("hdr", p("H", "00000010"))})
    doc = t.Document.open(data)
    assert doc.paragraph_ids == ["00000010"]
    assert [h.text for h in doc.headers()] == ["H"]


class TestStamps:
    def test_origin_is_case_folded(self):
        doc = t.Document.open(docx(""))
        doc.origin = "REMOTE"
        assert doc.origin == "remote"
        doc.origin = "Agent"
        assert doc.origin == "agent"

    def test_unknown_origin_is_refused_and_kept(self):
        doc = t.Document.open(docx(""))
        with pytest.raises(ValueError) as caught:
            doc.origin = "Remote "
        assert str(caught.value) == 'origin must be local, agent, remote, or system, not "remote "'
        assert doc.origin == "local"

    def test_origin_must_be_text(self):
        doc = t.Document.open(docx(""))
        with pytest.raises(TypeError):
            doc.origin = 2
        assert doc.origin == "local"

    def test_author_and_timestamp_are_stored_unchecked(self):
        doc = t.Document.open(docx(""))
        doc.author = ""
        doc.timestamp = "yesterday"
        assert (doc.author, doc.timestamp) == ("", "yesterday")
        for name in ("author", "timestamp"):
            with pytest.raises(TypeError):
                setattr(doc, name, 5)
            with pytest.raises(AttributeError) as caught:
                delattr(doc, name)
            assert str(caught.value) == "property has no deleter"
