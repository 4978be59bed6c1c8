"""Content controls bound to data: a plain text control shows the text its
binding resolves to in a custom XML part; any other bound control shows
the text it stores and is named on the "left out" line. Only a plain path
is followed, and a part declaring a document type is never read."""

import xml.etree.ElementTree as ElementTree

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, relationships_xml, text_box, word_parts
from test_sample_pages import SECTION, measurer, texts

import data_bindings  # noqa: E402  (beside the sample, on the path test_sample_pages gives)
import envelope  # noqa: E402
import page_regions  # noqa: E402

ITEM = "{11111111-2222-3333-4444-555555555555}"
DATA = ('<data xmlns="urn:d" xmlns:o="urn:o"><a>FIRST</a><a>SECOND<o:b>INNER</o:b></a>'
        '<o:a>OTHER</o:a></data>')
MAPS = "xmlns:ns0='urn:d' xmlns:x=\"urn:o\""


@pytest.mark.parametrize("xpath, mappings, expected", [
    ("/ns0:data[1]/ns0:a[1]", MAPS, "FIRST"),
    ("/ns0:data[1]/ns0:a[2]", MAPS, "SECONDINNER"),
    ("/ns0:data[1]/ns0:a[2]/x:b[1]", MAPS, "INNER"),
    ("/ns0:data[1]/x:a[1]", MAPS, "OTHER"),
    # A name without a prefix is in no namespace; a prefix must be mapped.
    ("/data[1]/a[1]", MAPS, None),
    ("/ns0:data[1]/ns1:a[1]", MAPS, None),
    ("/ns0:data[1]/ns0:a[3]", MAPS, None),
    ("/ns0:data[2]", MAPS, None),
    # Anything but a plain path is not evaluated.
    ("/ns0:data[1]/ns0:a", MAPS, None),
    ("//ns0:a[1]", MAPS, None),
    ("ns0:data[1]/ns0:a[1]", MAPS, None),
    ("/ns0:data[1]/ns0:a[last()]", MAPS, None),
    ("/ns0:data[1]/ns0:a[0]", MAPS, None),
    ("/ns0:data[1]/ns0:a[1]/text()", MAPS, None),
    ("/ns0:data[1]/*[1]", MAPS, None),
    ("/ns0:data[1]/ns0:a[1] | /ns0:data[1]", MAPS, None),
    ("", MAPS, None),
    (None, None, None),
], ids=lambda value: str(value))
def test_only_a_plain_path_resolves(xpath, mappings, expected):
    assert data_bindings.resolved(ElementTree.fromstring(DATA), xpath, mappings) == expected


def bound_page(control, custom="<root><a>BOUND</a></root>", item=ITEM):
    """The first page's texts and the left-out line of a paragraph holding
    the inline content control `control` (its w:sdtPr inner XML; it stores
    STORED), whose package relates a custom XML part `custom` with the item
    ID `item`."""
    body = ('<w:p><w:r><w:t xml:space="preserve">Before </w:t></w:r><w:sdt><w:sdtPr>%s'
            '</w:sdtPr><w:sdtContent><w:r><w:rPr><w:b/></w:rPr><w:t>STORED</w:t></w:r>'
            '</w:sdtContent></w:sdt><w:r><w:t xml:space="preserve"> after</w:t></w:r></w:p>'
            % control)
    parts = word_parts(body=body + SECTION % "")
    parts["word/_rels/document.xml.rels"] = relationships_xml(
        [("rId9", "customXml", "../customXml/item1.xml")])
    parts["customXml/item1.xml"] = custom
    parts["customXml/_rels/item1.xml.rels"] = relationships_xml(
        [("rId1", "customXmlProps", "itemProps1.xml")])
    parts["customXml/itemProps1.xml"] = (
        '<ds:datastoreItem ds:itemID="%s" xmlns:ds="http://schemas.openxmlformats.org/'
        'officeDocument/2006/customXml"/>' % item)
    data = docx(None, parts)
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    page = pages.display_list.to_dict()["pages"][0]
    return texts(page["primitives"]), envelope.left_out_text(pages.left_out)


BINDING = ('<w:id w:val="-42"/><w:dataBinding w:xpath="/root[1]/a[1]" w:storeItemID="%s"/>'
           % ITEM)
NAMED = "1 content control(s) bound to data shown with the text they store"


def test_a_plain_text_control_shows_its_bound_text_in_its_stored_format():
    drawn, left_out = bound_page(BINDING + "<w:text/>")
    assert "STORED" not in drawn and NAMED not in left_out
    before, bound, after = drawn["Before "], drawn["BOUND"], drawn[" after"]
    assert bound["font"].startswith("700")
    assert before["x"] < bound["x"] < after["x"]
    assert after["x"] == pytest.approx(bound["x"] + bound["width"], abs=0.5)


@pytest.mark.parametrize("control, custom, item", [
    # A bound date shows its value as the control's format writes it.
    (BINDING + '<w:date w:fullDate="2024-01-01T00:00:00Z"/>', None, ITEM),
    # The binding names a part the package lacks.
    (BINDING.replace(ITEM, "{99999999-0000-0000-0000-000000000000}") + "<w:text/>",
     None, ITEM),
    (BINDING + "<w:text/>", None, "{not-it}"),
    (BINDING.replace("/root[1]/a[1]", "/root[1]/a[2]") + "<w:text/>", None, ITEM),
    (BINDING.replace("/root[1]/a[1]", "count(/root)") + "<w:text/>", None, ITEM),
    # A part that declares a document type is not read.
    (BINDING + "<w:text/>", '<?xml version="1.0"?><!DOCTYPE root [<!ENTITY e "BOUND">]>'
                            '<root><a>&e;</a></root>', ITEM),
    (BINDING + "<w:text/>", "<root><a>BOUND</a>", ITEM),
    # An empty value leaves the stored text, as word processors show it.
    (BINDING + "<w:text/>", "<root><a/></root>", ITEM),
], ids=["date", "unknown-store", "unknown-item", "no-such-element", "not-a-plain-path",
        "document-type", "broken-part", "empty-value"])
def test_a_binding_that_does_not_resolve_shows_the_stored_text_named(control, custom, item):
    drawn, left_out = bound_page(control, custom or "<root><a>BOUND</a></root>", item)
    assert "STORED" in drawn and "BOUND" not in drawn
    assert NAMED in left_out


CONTROL = ('<w:sdt><w:sdtPr><w:id w:val="7"/><w:dataBinding w:xpath="/root[1]/a[1]" '
           'w:storeItemID="%s"/><w:text/></w:sdtPr><w:sdtContent>%%s</w:sdtContent></w:sdt>'
           % ITEM)
STORED_CELL = "<w:tc><w:p><w:r><w:t>STORED</w:t></w:r></w:p></w:tc>"


@pytest.mark.parametrize("body", [
    CONTROL % "<w:p><w:r><w:t>STORED</w:t></w:r></w:p>",
    '<w:tbl><w:tblGrid><w:gridCol w:w="3000"/></w:tblGrid><w:tr>%s</w:tr></w:tbl>'
    % (CONTROL % STORED_CELL),
    '<w:tbl><w:tblGrid><w:gridCol w:w="3000"/></w:tblGrid>%s</w:tbl>'
    % (CONTROL % ("<w:tr>%s</w:tr>" % STORED_CELL)),
], ids=["around-paragraphs", "around-a-cell", "around-a-row"])
def test_a_control_bound_to_data_around_blocks_or_cells_is_named(body):
    data = docx(None, word_parts(body=body + SECTION % ""))
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    assert "STORED" in texts(pages.display_list.to_dict()["pages"][0]["primitives"])
    assert NAMED in envelope.left_out_text(pages.left_out)


def test_a_bound_control_in_a_text_box_shows_its_stored_text_named():
    control = ('<w:p><w:sdt><w:sdtPr><w:id w:val="5"/><w:dataBinding w:xpath="/root[1]/a[1]" '
               'w:storeItemID="%s"/><w:text/></w:sdtPr><w:sdtContent><w:r><w:t>STORED</w:t>'
               '</w:r></w:sdtContent></w:sdt></w:p>' % ITEM)
    box = text_box(control, 200, 100)
    data = docx(None, word_parts(body="<w:p>%s</w:p>" % box + SECTION % ""))
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    assert "STORED" in texts(pages.display_list.to_dict()["pages"][0]["primitives"])
    assert NAMED in envelope.left_out_text(pages.left_out)
