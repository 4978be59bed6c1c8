"""Every real package given to the project opens, from bytes and from its
path, and its text, paragraphs, tables, sections and stories read."""

import pytest

import tarnwickdale_docx as t
from project_data import corpus_files, refused_files

FILES = corpus_files()
REFUSED = refused_files()
# What the refusal names, where it is not an archive that no ZIP reader
# takes ("container error: bad zip: ..."): entities, a broken entry.
REFUSAL = {
    "document_ExternalEntityInText.docx":
        "unsafe XML in word/document.xml: DTD/entity declarations are forbidden",
    "document_clusterfuzz-testcase-minimized-POIXWPFFuzzer-6733884933668864.docx":
        "container error: read failed for word/theme/theme1.xml: CRC error",
    # Its main part is a theme manager: read as an empty document, a save
    # would write a document over it.
    "integration_stress025.docx":
        "invalid relationship in _rels/.rels: officeDocument target is not a document: "
        "theme/theme/themeManager.xml",
}


@pytest.mark.parametrize("path", REFUSED, ids=[f.name for f in REFUSED])
def test_refused_packages_raise_a_parse_error_naming_the_fault(path):
    with pytest.raises(t.ParseError) as caught:
        t.Document.open_path(path)
    message = str(caught.value)
    if path.name in REFUSAL:
        assert message == REFUSAL[path.name]
    else:
        assert message.startswith("container error: bad zip: "), message
        assert len(message) > len("container error: bad zip: ")


@pytest.mark.parametrize("path", FILES, ids=[f.name for f in FILES])
def test_opens_and_reads(path):
    doc = t.Document.open_path(path)
    same = t.Document.open(path.read_bytes())
    text = doc.text
    assert text == same.text
    assert doc.paragraph_ids == same.paragraph_ids
    paragraphs = doc.paragraphs()
    assert len(paragraphs) == len(doc) == len(doc.paragraph_ids)
    assert doc.structure().body_paragraphs == len(paragraphs)
    # The body's text is its non-empty paragraph texts, one per line.
    assert text == "\n".join(p.text for p in paragraphs if p.text)
    for paragraph in paragraphs:
        assert "".join(r.text for r in paragraph.runs) == paragraph.text
    for table in doc.tables():
        assert len(table) == len(table.rows)
        for row in table.rows:
            assert row.text == "\t".join(c.text for c in row.cells)
    sections = doc.sections()
    assert len(sections) == doc.structure().sections >= 1
    section_paragraphs = sum(len(s.paragraphs) for s in sections)
    assert section_paragraphs == len(paragraphs)
    for story in doc.headers() + doc.footers():
        assert story.kind == "default"
        story.text
    ids = [i for i in doc.paragraph_ids if i is not None]
    assert len(ids) == len(set(ids))
    for index in (0, len(doc) - 1):
        if len(doc):
            assert doc[index].text == paragraphs[index].text
    repr(doc)
    doc.warnings
    doc.template_variables
