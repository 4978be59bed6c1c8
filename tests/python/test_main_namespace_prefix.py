"""A part may bind the WordprocessingML namespace to any prefix (XML tools
write ns0:): it reads, draws and saves as the same part written under w:, and
an unedited save keeps every property element it met, each in its place."""

import io
import re
import zipfile

import pytest

import tarnwickdale_docx as t
from docx_builder import W, package
from test_sample_pages import measurer, page_regions, texts

STRICT = "http://purl.oclc.org/ooxml/wordprocessingml/main"

# A centred bold 24 pt paragraph, one whose size does not read and whose
# italic is off, and a continuous section of 567-twip margins.
BODY = (
    '<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:b/><w:sz w:val="48"/></w:rPr>'
    '<w:t>Centred</w:t></w:r></w:p>'
    '<w:p><w:r><w:rPr><w:i w:val="0"/><w:sz w:val="big"/></w:rPr><w:t>Left</w:t></w:r></w:p>'
    '<w:sectPr w:rsidR="00A1B2C3"><w:type w:val="continuous"/><w:pgSz w:w="12240" w:h="15840"/>'
    '<w:pgMar w:top="567" w:right="567" w:bottom="567" w:left="567" w:header="720"'
    ' w:footer="720" w:gutter="0"/></w:sectPr>')


def under(prefix, declarations=None):
    """The package with BODY's elements and attributes under `prefix`, the
    root declaring `declarations` (prefix -> URI; the main namespace under
    `prefix` when none are given)."""
    if declarations is None:
        declarations = {prefix: W}
    xmlns = "".join(' xmlns:%s="%s"' % item for item in declarations.items())
    body = BODY.replace("w:", prefix + ":")
    return package({"word/document.xml": '<%s:document%s><%s:body>%s</%s:body></%s:document>' % (
        prefix, xmlns, prefix, body, prefix, prefix)})


def read(doc):
    """What the model gives of BODY, in one comparable value."""
    centred, left = doc.paragraphs()[:2]
    run = centred.runs[0]
    section = doc.sections()[0]
    return (centred.alignment, run.bold, run.font_size, left.runs[0].italic,
            left.runs[0].font_size, section.page_width, section.margin_left)


def body_of(saved):
    with zipfile.ZipFile(io.BytesIO(saved)) as archive:
        xml = archive.read("word/document.xml").decode()
    return xml[xml.index("<w:body>"):]


@pytest.mark.parametrize("data", [under("ns0"), under("ns1", {"ns1": STRICT}),
                                  under("ns0", {"ns0": W, "w": W})],
                         ids=["transitional", "strict", "both"])
def test_the_main_namespace_under_another_prefix_reads_draws_and_saves_as_under_w(data):
    usual = t.Document.open(under("w"))
    doc = t.Document.open(data)
    assert read(doc) == read(usual) == ("center", True, 24.0, False, None, 12240, 567)
    assert doc.export_structured(revision_view="accepted") == usual.export_structured(
        revision_view="accepted")

    # The job's text at the section's own left margin, and the page as drawn
    # from the usual form.
    pages = page_regions.document_pages(doc, measurer(), data)
    page = pages.display_list.to_dict()["pages"][0]
    assert round(texts(page["primitives"])["Left"]["x"]) == 38
    usual_page = page_regions.document_pages(usual, measurer(), under("w"))
    assert page == usual_page.display_list.to_dict()["pages"][0]

    # An unedited save writes what it read as the model writes it: the
    # section's type inside the one section, nothing nested in it, the size
    # that did not read kept as written, the italic written once.
    saved = doc.save()
    assert read(t.Document.open(saved)) == read(usual)
    body = body_of(saved)
    assert body == body_of(usual.save())
    sections = re.findall(r"<w:sectPr\b.*?</w:sectPr>", body)
    assert len(sections) == 1 and body.endswith(sections[0] + "</w:body></w:document>")
    assert sections[0].count("sectPr") == 2 and '<w:type w:val="continuous"/>' in sections[0]
    assert '<w:sz w:val="big"/>' in body and body.count("<w:i ") == 1


@pytest.mark.parametrize("declarations, alignment", [
    ({"ns0": W, "w": "urn:elsewhere"}, None),  # w rebound: names stay as written
    ({}, None),                                 # ns0 undeclared
    ({"ns0": "urn:elsewhere"}, None),           # ns0 bound to another namespace
])
def test_a_prefix_not_bound_to_the_main_namespace_stays_unread(declarations, alignment):
    doc = t.Document.open(under("ns0", declarations))
    assert doc.paragraphs()[0].alignment == alignment
    assert doc.sections()[0].margin_left is None
    # Whatever it holds, a save reopens with the same text.
    assert t.Document.open(doc.save()).text == doc.text


def test_a_property_element_under_a_prefix_of_no_read_vocabulary_keeps_its_attributes_in_place():
    # Read by its local name as the main vocabulary's, it is written back as
    # one, never as a second section nested in the first; a declaration the
    # section makes goes with the attributes that need it.
    body = ('<w:p><w:pPr><w:sectPr xmlns:y="urn:y"><w:pgSz w:w="12240" w:h="15840" y:code="9"/>'
            '</w:sectPr></w:pPr></w:p>'
            '<x:sectPr x:d="4"><x:type w:val="continuous" x:e="5"/>'
            '<w:pgSz w:w="12240" w:h="15840"/></x:sectPr>')
    xml = ('<w:document xmlns:w="%s" xmlns:x="urn:x"><w:body>%s</w:body></w:document>'
           % (W, body))
    saved = body_of(t.Document.open(package({"word/document.xml": xml})).save())
    assert '<w:sectPr x:d="4"><w:type w:val="continuous" x:e="5"/>' in saved
    assert saved.count("sectPr") == 4
    assert '<w:pgSz w:w="12240" w:h="15840" y:code="9" xmlns:y="urn:y"/>' in saved
