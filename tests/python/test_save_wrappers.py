"""Wrappers a reader looks through (smart tags, custom XML, direction
overrides, content controls around rows and cells) are read as their
container's own content, and a save puts them back around it."""

import io
import zipfile

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p, relationships_xml, story_xml

NOW = "2024-05-01T12:00:00.000Z"


def run(text):
    space = ' xml:space="preserve"' if text.strip() != text else ""
    return "<w:r><w:t%s>%s</w:t></w:r>" % (space, text)


SMART_TAG = ('<w:smartTag w:uri="urn:schemas-microsoft-com:office:smarttags" w:element="City">'
             '<w:smartTagPr><w:attr w:name="country" w:val="FR"/></w:smartTagPr>'
             + run("Paris") + run(" centre") + "</w:smartTag>")
CUSTOM = ('<w:customXml w:uri="urn:x" w:element="name"><w:customXmlPr><w:placeholder w:val="x"/>'
          '</w:customXmlPr>' + run("Ann") + "</w:customXml>")
DIR = '<w:dir w:val="rtl">' + run("abc") + "</w:dir>"
BDO = '<w:bdo w:val="ltr">' + run("def") + "</w:bdo>"
NESTED = ('<w:smartTag w:element="outer"><w:customXml w:element="inner">' + run("in")
          + '</w:customXml><w:dir w:val="rtl"></w:dir></w:smartTag>')
ROW_SDT = ('<w:sdt><w:sdtPr><w:alias w:val="Items"/><w:id w:val="5"/></w:sdtPr><w:sdtContent>'
           "<w:tr><w:tc>" + p("a") + "</w:tc></w:tr><w:tr><w:tc>" + p("b")
           + "</w:tc></w:tr></w:sdtContent></w:sdt>")
CELL_SDT = ('<w:sdt><w:sdtPr><w:tag w:val="cell"/></w:sdtPr><w:sdtEndPr/><w:sdtContent><w:tc>'
            + p("c") + "</w:tc></w:sdtContent></w:sdt>")
ROW_CUSTOM = ('<w:customXml w:element="rows"><w:customXmlPr/><w:tr><w:tc>' + p("d")
              + "</w:tc></w:tr></w:customXml>")
BLOCK_CUSTOM = ('<w:customXml w:uri="urn:x" w:element="section"><w:customXmlPr>'
                '<w:attr w:name="k" w:val="v"/></w:customXmlPr>' + p("one") + p("two")
                + "</w:customXml>")
CELL_BLOCKS = '<w:customXml w:element="cell">' + p("in cell") + "</w:customXml>"
SDT_BLOCKS = ('<w:sdt><w:sdtPr><w:tag w:val="t"/></w:sdtPr><w:sdtContent><w:smartTag '
              'w:element="x">' + p("in control") + "</w:smartTag></w:sdtContent></w:sdt>")


def table(rows):
    return '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid>%s</w:tbl>' % rows

# Each case: the body, the text it reads, and markup the saved main part
# holds exactly as written.
CASES = {
    "smart tag with properties": (
        "<w:p>" + run("In ") + SMART_TAG + run(".") + "</w:p>", "In Paris centre.", [SMART_TAG]),
    "inline custom XML": ("<w:p>" + CUSTOM + "</w:p>", "Ann", [CUSTOM]),
    "direction overrides": ("<w:p>" + DIR + BDO + "</w:p>", "abcdef", [DIR + BDO]),
    "nested wrappers, one empty": ("<w:p>" + NESTED + "</w:p>", "in", [NESTED]),
    "field inside a wrapper": (
        '<w:p><w:smartTag w:element="f"><w:r><w:fldChar w:fldCharType="begin"/></w:r>'
        '<w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/>'
        '</w:r>' + run("1") + '<w:r><w:fldChar w:fldCharType="end"/></w:r></w:smartTag></w:p>',
        "1", ['<w:smartTag w:element="f"><w:r><w:fldChar w:fldCharType="begin"/></w:r>',
              '<w:fldChar w:fldCharType="end"/></w:r></w:smartTag></w:p>']),
    "inside a tracked deletion and an inline content control": (
        '<w:p><w:del w:id="1" w:author="A" w:date="2020-01-01T00:00:00Z"><w:smartTag '
        'w:element="d"><w:r><w:delText>gone</w:delText></w:r></w:smartTag></w:del>'
        '<w:sdt><w:sdtPr><w:tag w:val="t"/></w:sdtPr><w:sdtContent><w:dir w:val="rtl">'
        + run("kept") + "</w:dir></w:sdtContent></w:sdt></w:p>",
        "",
        ['<w:smartTag w:element="d"><w:r><w:delText>gone</w:delText></w:r></w:smartTag></w:del>',
         '<w:sdtContent><w:dir w:val="rtl">' + run("kept") + "</w:dir></w:sdtContent>"]),
    "smart tag inside a hyperlink": (
        '<w:p><w:hyperlink w:anchor="b">' + run("go ") + SMART_TAG + "</w:hyperlink></w:p>",
        "go Paris centre", [run("go ") + SMART_TAG + "</w:hyperlink>"]),
    "nested direction overrides inside a hyperlink with a field": (
        '<w:p><w:hyperlink w:anchor="b"><w:dir w:val="rtl">' + BDO
        + '<w:fldSimple w:instr="PAGE">' + run("2") + "</w:fldSimple></w:dir></w:hyperlink></w:p>",
        "def2", ['<w:hyperlink w:anchor="b"><w:dir w:val="rtl">' + BDO + "<w:fldSimple",
                 "</w:fldSimple></w:dir></w:hyperlink>"]),
    "content control around rows": (table(ROW_SDT), "a\nb", [ROW_SDT]),
    "content control around a cell": (
        table("<w:tr><w:tc>" + p("x") + "</w:tc>" + CELL_SDT + "</w:tr>"), "x\nc",
        ["</w:tc>" + CELL_SDT + "</w:tr>"]),
    "custom XML around rows, a content control inside": (
        table(ROW_CUSTOM + '<w:customXml w:element="all">' + ROW_SDT + "</w:customXml>"),
        "d\na\nb",
        ["</w:tblGrid>" + ROW_CUSTOM + '<w:customXml w:element="all">' + ROW_SDT
         + "</w:customXml></w:tbl>"]),
    "custom XML around two paragraphs": (
        p("before") + BLOCK_CUSTOM, "before\none\ntwo", ["</w:p>" + BLOCK_CUSTOM]),
    "custom XML around a cell's paragraph": (
        table("<w:tr><w:tc>" + CELL_BLOCKS + "</w:tc></w:tr>"), "in cell",
        ["<w:tc>" + CELL_BLOCKS + "</w:tc>"]),
    "smart tag around a content control's paragraph": (SDT_BLOCKS, "in control", [SDT_BLOCKS]),
}


def main_part(package):
    with zipfile.ZipFile(io.BytesIO(package)) as archive:
        return archive.read("word/document.xml").decode("utf-8")


@pytest.mark.parametrize("name", sorted(CASES))
def test_wrappers_survive_a_save(name):
    body, text, kept = CASES[name]
    doc = t.Document.open(docx(body))
    assert doc.text == text
    saved = doc.save(now=NOW)
    main = main_part(saved)
    for markup in kept:
        assert markup in main, markup
    again = t.Document.open(saved)
    assert again.text == text
    assert again.save(now=NOW) == saved


def test_an_edited_paragraph_keeps_the_wrapper_around_all_of_it():
    body = ('<w:p w14:paraId="0000000A"><w:smartTag w:element="City"><w:smartTagPr/>'
            + run("Paris") + "</w:smartTag></w:p>" + p("b"))
    doc = t.Document.open(docx(body))
    doc.replace_text("0000000A", "Lyon")
    main = main_part(doc.save(now=NOW))
    assert ('<w:smartTag w:element="City"><w:smartTagPr/><w:r><w:t>Lyon</w:t></w:r>'
            "</w:smartTag>") in main
    assert t.Document.open(doc.save(now=NOW)).text == "Lyon\nb"


def test_a_header_keeps_its_block_wrapper():
    block = '<w:customXml w:element="head">' + p("Head") + "</w:customXml>"
    rels = relationships_xml([("rId3", "header", "header1.xml")])
    body = p("body") + '<w:sectPr><w:headerReference w:type="default" r:id="rId3"/></w:sectPr>'
    doc = t.Document.open(docx(body, {"word/_rels/document.xml.rels": rels,
                                      "word/header1.xml": story_xml("hdr", block)}))
    assert doc.headers()[0].text == "Head"
    saved = doc.save(now=NOW)
    with zipfile.ZipFile(io.BytesIO(saved)) as archive:
        assert block in archive.read("word/header1.xml").decode("utf-8")
    assert t.Document.open(saved).save(now=NOW) == saved
