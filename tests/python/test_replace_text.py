"""replace_text: one paragraph's text rewritten through the edit engine,
with its formatting kept and what it touched reported as an Edit."""

import io
import threading
import zipfile

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p, tbl

BOLD_HELLO = ('<w:p w14:paraId="0000000A"><w:pPr><w:pStyle w:val="Title"/></w:pPr>'
              '<w:r><w:rPr><w:b/><w:sz w:val="24"/></w:rPr><w:t>Hello</w:t></w:r></w:p>')


def test_rewrite_keeps_style_and_run_formatting():
    doc = t.Document.open(docx(BOLD_HELLO))
    edit = doc.replace_text("0000000A", "World")
    assert (edit.para_id, edit.story, edit.start, edit.end) == ("0000000A", "body", 0, 5)
    assert edit.new_para_ids == [] and edit.revision_ids == []
    assert repr(edit) == 'Edit(para_id="0000000A", start=0, end=5)'
    paragraph = doc.paragraph("0000000A")
    assert paragraph.text == "World" and paragraph.style == "Title"
    [run] = paragraph.runs
    assert run.bold is True and run.font_size == 12.0


@pytest.mark.parametrize("text, end", [
    ("a\U0001F600", 3),       # outside the BMP: two UTF-16 units
    ("tab\there", 8),         # a tab is storable text
    ("", 0),                  # an empty text leaves the paragraph without runs
])
def test_offsets_count_utf16_units(text, end):
    doc = t.Document.open(docx(p("abc", para_id="0000000B")))
    assert doc.replace_text("0000000B", text).end == end
    assert doc.paragraph("0000000B").text == text


def test_paragraph_in_a_table_cell_is_edited_in_the_body_story():
    doc = t.Document.open(docx(tbl([p("cell", para_id="0000000C")])))
    assert doc.replace_text("0000000C", "new").story == "body"
    assert doc.tables()[0].text == "new"


@pytest.mark.parametrize("body, para_id, text, exception, message", [
    (p("x", para_id="0000000D"), "00000099", "y", KeyError, "paragraph 00000099 was not found"),
    ('<w:p w14:paraId="0000000D"><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r></w:p>', "0000000D",
     "z", t.UnsupportedEditError, "paragraph 0000000D is not a plain single-run paragraph"),
    (p("x", para_id="0000000D"), "0000000D", "a\nb", t.EditError,
     "inserted text may not contain paragraph or line breaks"),
    (p("x", para_id="0000000D"), "0000000D", "a\u2028b", t.EditError,
     "inserted text may not contain paragraph or line breaks"),
    (p("", para_id="0000000D"), "0000000D", "", t.EditError, "the range is empty"),
    # Characters XML cannot carry would make the saved part ill-formed.
    (p("x", para_id="0000000D"), "0000000D", "page\x0cbreak", t.EditError,
     "character U+000C at offset 4 of the inserted text cannot be stored in a document"),
    (p("x", para_id="0000000D"), "0000000D", "\x00", t.EditError,
     "character U+0000 at offset 0 of the inserted text cannot be stored in a document"),
])
def test_refusals_change_nothing(body, para_id, text, exception, message):
    doc = t.Document.open(docx(body))
    before = [q.text for q in doc.paragraphs()]
    with pytest.raises(exception) as caught:
        doc.replace_text(para_id, text)
    assert caught.value.args[0] == message
    assert [q.text for q in doc.paragraphs()] == before


def test_unsupported_edit_is_an_edit_error_and_key_errors_are_not_docx_errors():
    doc = t.Document.open(docx(p("x", para_id="0000000E")))
    with pytest.raises(KeyError) as caught:
        doc.replace_text("00000001", "y")
    assert not isinstance(caught.value, t.DocxError)
    assert issubclass(t.UnsupportedEditError, t.EditError)


def test_rewrite_keeps_a_size_written_with_a_unit_as_written():
    doc = t.Document.open(docx(
        '<w:p w14:paraId="00000012"><w:r><w:rPr><w:position w:val="-1.5pt"/>'
        '<w:sz w:val="12pt"/></w:rPr><w:t>old</w:t></w:r></w:p>'))
    doc.replace_text("00000012", "new")
    [run] = doc.paragraph("00000012").runs
    assert run.text == "new" and run.font_size == 12.0
    with zipfile.ZipFile(io.BytesIO(doc.save())) as archive:
        saved = archive.read("word/document.xml").decode()
    assert '<w:position w:val="-1.5pt"/><w:sz w:val="12pt"/>' in saved


def test_edited_repeat_keeps_its_fresh_id_through_a_save():
    doc = t.Document.open(docx(p("one", para_id="00000010") + p("two", para_id="00000010")))
    first, fresh = doc.paragraph_ids
    assert first == "00000010" and fresh != "00000010"
    doc.replace_text(fresh, "edited")
    reopened = t.Document.open(doc.save())
    assert reopened.paragraph_ids == ["00000010", fresh]
    assert reopened.text == "one\nedited"


def test_concurrent_readers_never_see_a_torn_paragraph():
    doc = t.Document.open(docx(p("old text", para_id="00000011")))
    seen = set()
    stop = threading.Event()

    def read():
        while not stop.is_set():
            try:
                seen.add(doc.paragraph("00000011").text)
            except RuntimeError as error:  # the edit holds the document
                assert str(error) == "Already mutably borrowed"

    readers = [threading.Thread(target=read) for _ in range(3)]
    for reader in readers:
        reader.start()
    try:
        for i in range(200):
            while True:
                try:
                    doc.replace_text("00000011", "new text %d" % i)
                    break
                except RuntimeError as error:  # a reader holds the document
                    assert str(error) == "Already borrowed"
    finally:
        stop.set()
        for reader in readers:
            reader.join()
    assert seen <= {"old text"} | {"new text %d" % i for i in range(200)}
    assert doc.paragraph("00000011").text == "new text 199"


def test_a_thousand_edits_in_document_order_reach_views_sections_and_the_save():
    # Body paragraphs, table cells and a table inside a block content
    # control, over four sections.
    blocks, n = [], 0
    while n < 1000:
        pid = "%08X" % (0x100 + n)
        if n % 10 == 3:
            blocks.append(tbl([p("cell", para_id=pid)]))
        elif n % 10 == 7:
            blocks.append("<w:sdt><w:sdtPr/><w:sdtContent>%s</w:sdtContent></w:sdt>"
                          % tbl([p("in a control", para_id=pid)]))
        elif n in (250, 500, 750):
            blocks.append(p("break", para_id=pid, props="<w:sectPr/>"))
        else:
            blocks.append(p("old", para_id=pid))
        n += 1
    doc = t.Document.open(docx("".join(blocks)))
    ids = doc.paragraph_ids
    assert len(ids) == 1000
    for i, pid in enumerate(ids):
        doc.replace_text(pid, "new %d" % i)
    expected = ["new %d" % i for i in range(1000)]
    assert doc.text.split("\n") == expected
    assert [q.text for s in doc.sections() for q in s.paragraphs] == expected
    reopened = t.Document.open(doc.save())
    assert reopened.paragraph_ids == ids
    assert reopened.text.split("\n") == expected
