"""A hyperlink inside a hyperlink (a contents line whose page number links on
its own): its text stays in every view and export, inside the enclosing
link's text, its target is reported where no export carries it, and a save
writes the nested link back as it was read."""

import io
import pathlib
import sys
import zipfile

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, word_parts

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import measure  # noqa: E402  (lives beside the sample, not in a package)
import page_regions  # noqa: E402

NOW = "2024-05-01T12:00:00.000Z"
FONTS = EXAMPLES / "fonts"
SECTION = ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
           'w:bottom="1440" w:left="1440"/></w:sectPr>')


def run(text):
    space = ' xml:space="preserve"' if text.strip() != text else ""
    return "<w:r><w:t%s>%s</w:t></w:r>" % (space, text)


INNER = ('<w:hyperlink r:id="rId7" w:tooltip="page" w:history="1">' + run("INNER")
         + "</w:hyperlink>")
LINE = ('<w:hyperlink w:anchor="a1">' + run("Outer text ")
        + '<w:hyperlink w:anchor="a2">' + run("INNER") + "</w:hyperlink>"
        + run(" tail") + "</w:hyperlink>")
# The same line, its page number linking outside the document.
EXTERNAL = '<w:hyperlink w:anchor="a1">' + run("Outer text ") + INNER + run(" tail") + "</w:hyperlink>"
LINK_RELATIONSHIP = ("rId7", "hyperlink", "https://example.com/page")


def package(line, after=""):
    parts = word_parts(body='<w:p w14:paraId="00000001">%s</w:p>' % line + after + SECTION)
    rels = parts["word/_rels/document.xml.rels"]
    parts["word/_rels/document.xml.rels"] = rels.replace(
        "</Relationships>", '<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/'
        'officeDocument/2006/relationships/hyperlink" Target="https://example.com/page" '
        'TargetMode="External"/></Relationships>')
    return docx(None, parts)


def main_part(data):
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        return archive.read("word/document.xml").decode("utf-8")


def structured(doc):
    return doc.export_structured(revision_view="accepted")


def nested_reports(exported):
    return [(d["code"], d["severity"], d["message"]) for d in exported["diagnostics"]
            if "inside another hyperlink" in d["message"]]


@pytest.mark.parametrize("line, target", [(LINE, "#a2"), (EXTERNAL, "https://example.com/page")])
def test_the_nested_text_is_in_every_view_and_export(line, target):
    doc = t.Document.open(package(line))
    assert doc.text == "Outer text INNER tail"
    assert [q.text for q in doc.paragraphs()] == ["Outer text INNER tail"]
    assert doc.paragraph("00000001").text == "Outer text INNER tail"

    markdown = doc.export_markdown(revision_view="accepted")["markdown"]
    assert markdown.endswith("\n[Outer text INNER tail](#a1)\n")

    exported = structured(doc)
    inlines = exported["stories"][0]["blocks"][0]["paragraph"]["inlines"]
    assert [(i["kind"], i["text"], i["link"]) for i in inlines] == [
        ("text", "Outer text INNER tail", {"href": "#a1", "title": None})]
    reports = nested_reports(exported)
    assert reports == [("unsupported-content", "info",
                        "A hyperlink to %s inside another hyperlink is exported as part of that "
                        "link's text; its own target stays in the package." % target)]


def test_a_nested_link_in_a_link_without_a_target_carries_its_own():
    doc = t.Document.open(package('<w:hyperlink>' + run("see ") + '<w:hyperlink w:anchor="a2">'
                                  + run("page 3") + "</w:hyperlink></w:hyperlink>"))
    assert doc.export_markdown(revision_view="accepted")["markdown"].endswith(
        "\nsee [page 3](#a2)\n")
    assert nested_reports(structured(doc)) == []


def test_the_main_jobs_page_shows_the_nested_text_on_the_line():
    data = package(LINE)
    doc = t.Document.open(data)
    faces = {(False, False): measure.Face.read(FONTS / "DejaVuSans.ttf"),
             (True, False): measure.Face.read(FONTS / "DejaVuSans-Bold.ttf")}
    pages = page_regions.document_pages(doc, measure.Measurer("DejaVu Sans", faces), data)
    found = [item for item in pages.display_list.to_dict()["pages"][0]["primitives"]
             if item["kind"] == "text" and item["text"].strip()]
    assert "".join(item["text"] for item in found) == "Outer text INNER tail"
    assert len({item["baselineY"] for item in found}) == 1  # one line
    assert [item["x"] for item in found] == sorted(item["x"] for item in found)


def test_a_save_writes_the_nested_link_back_as_read():
    source = package(EXTERNAL, after='<w:p w14:paraId="00000002">' + run("other") + "</w:p>")
    paragraph = '<w:p w14:paraId="00000001">%s</w:p>' % EXTERNAL
    assert paragraph in main_part(source)

    doc = t.Document.open(source)
    saved = doc.save(now=NOW)
    assert paragraph in main_part(saved)

    # An edit elsewhere leaves it as it was; the line itself is not a plain
    # run and is refused unchanged.
    doc.replace_text("00000002", "edited")
    with pytest.raises(t.UnsupportedEditError):
        doc.replace_text("00000001", "x")
    edited = doc.save(now=NOW)
    assert paragraph in main_part(edited)
    assert main_part(edited).replace("edited", "other") == main_part(saved)

    reopened = t.Document.open(edited)
    assert reopened.text == "Outer text INNER tail\nedited"
    assert nested_reports(structured(reopened)) == nested_reports(structured(doc))
    assert main_part(reopened.save(now=NOW)) == main_part(edited)
