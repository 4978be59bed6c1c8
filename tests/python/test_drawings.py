"""Drawings read into the model and saved back: every drawing of a run keeps
its markup through a save, and the errors and warnings of chart and SmartArt
references."""

import io
import xml.etree.ElementTree as ET
import zipfile

import pytest

import tarnwickdale_docx as t
from docx_builder import REL, docx, document_xml, package, relationships_xml
from project_data import corpus_cases

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
MC = "{http://schemas.openxmlformats.org/markup-compatibility/2006}"
DRAWINGS = {W + "drawing", W + "pict", W + "object"}
NOW = "2024-05-01T12:00:00.000Z"


def document_part(package_bytes):
    with zipfile.ZipFile(io.BytesIO(package_bytes)) as archive:
        return archive.read("word/document.xml")


def outermost_drawings(xml):
    """The drawing, pict and object elements, and the alternate-content
    wrappers that hold them, not nested in another one, in document order,
    each in canonical form."""
    found = []

    def holds_drawing(element):
        return any(e.tag in DRAWINGS for e in element.iter())

    def walk(element):
        for child in element:
            if child.tag in DRAWINGS or (child.tag == MC + "AlternateContent"
                                         and holds_drawing(child)):
                found.append(ET.canonicalize(ET.tostring(child)))
            else:
                walk(child)

    walk(ET.fromstring(xml))
    return found


# The files whose drawings hold what a save still rewrites: none now.
DRAWINGS_NOT_YET_FAITHFUL = {}


@pytest.mark.parametrize("path", corpus_cases(DRAWINGS_NOT_YET_FAITHFUL))
def test_a_save_keeps_every_drawing_of_the_corpus(path):
    source = path.read_bytes()
    original = document_part(source)
    try:
        doc = t.Document.open(source)
    except t.ParseError:
        pytest.skip("the package does not open")
    saved = doc.save(now=NOW)
    assert outermost_drawings(document_part(saved)) == outermost_drawings(original)
    again = t.Document.open(saved).save(now=NOW)
    assert document_part(again) == document_part(saved)


CHART = REL + "chart"


def chart_document(target):
    body = ('<w:p><w:r><w:drawing><wp:inline xmlns:wp="wp"><a:graphic xmlns:a="a"><a:graphicData>'
            '<c:chart xmlns:c="c" r:id="rId7"/></a:graphicData></a:graphic></wp:inline>'
            '</w:drawing></w:r></w:p>')
    return package({
        "word/document.xml": document_xml(body),
        "word/_rels/document.xml.rels": relationships_xml([("rId7", "chart", target)]),
    })


def test_a_chart_target_above_the_package_root_fails_the_open():
    with pytest.raises(t.ParseError) as caught:
        t.Document.open(chart_document("../../c.xml"))
    assert str(caught.value) == ("invalid relationship in word/document.xml: unsafe internal "
                                 "target path ../../c.xml")


def test_a_smart_art_graphic_without_its_data_part_warns_and_keeps_its_markup():
    body = ('<w:p><w:r><w:drawing><wp:inline xmlns:wp="wp"><a:graphic xmlns:a="a"><a:graphicData>'
            '<dgm:relIds xmlns:dgm="d" r:dm="rId4" r:lo="rId5"/></a:graphicData></a:graphic>'
            '</wp:inline></w:drawing></w:r></w:p>')
    source = package({
        "word/document.xml": document_xml(body),
        "word/_rels/document.xml.rels": relationships_xml([("rId4", "diagramData",
                                                            "diagrams/data1.xml")]),
    })
    doc = t.Document.open(source)
    assert doc.warnings == ["SmartArt diagram was skipped: no diagram data part was found."]
    saved = doc.save(now=NOW)
    assert outermost_drawings(document_part(saved)) == outermost_drawings(
        document_part(source))


TEXT_BOX = ('<w:drawing><wp:inline xmlns:wp="wp"><wp:extent cx="10" cy="20"/>'
            '<a:graphic xmlns:a="a"><a:graphicData><wps:wsp xmlns:wps="wps"><wps:spPr/>'
            '<wps:txbx><w:txbxContent><w:p><w:r><w:t>inside</w:t></w:r></w:p></w:txbxContent>'
            '</wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:inline>'
            '</w:drawing>')


def test_a_text_box_stays_before_the_text_after_it_in_its_run():
    source = package({"word/document.xml": document_xml(
        '<w:p><w:r>' + TEXT_BOX + '<w:t>after</w:t></w:r></w:p>')})
    saved = document_part(t.Document.open(source).save(now=NOW)).decode("utf-8")
    assert saved.index("inside") < saved.index("after")
    assert saved.count("<w:txbxContent>") == 1


def test_a_text_box_nested_past_the_nesting_limit_fails_the_open():
    def boxes(levels):
        nested = "<w:p><w:r><w:t>deep</w:t></w:r></w:p>"
        for _ in range(levels):
            nested = "<w:p><w:r>" + TEXT_BOX.replace(
                "<w:p><w:r><w:t>inside</w:t></w:r></w:p>", nested) + "</w:r></w:p>"
        return package({"word/document.xml": document_xml(nested)})

    limits = {"max_nesting_depth": 3}
    t.Document.open(boxes(3), limits=limits)
    with pytest.raises(t.ParseError) as caught:
        t.Document.open(boxes(4), limits=limits)
    assert str(caught.value) == "resource limit nestingDepth exceeded in word/document.xml"
