"""A ruby's base stays the paragraph's text and its guide (the reading
printed above it) reaches the exports after it, where the job names what it
does not draw; a picture standing in for a graphic the engine does not read
is exported and drawn in its place. A save writes both back as read."""

import io
import zipfile

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, inline_picture, png, relationships_xml, word_parts
from test_sample_pages import laid_out

RUBY_PROPERTIES = ('<w:rubyPr><w:rubyAlign w:val="distributeSpace"/><w:hps w:val="10"/>'
                   '<w:hpsRaise w:val="18"/><w:hpsBaseText w:val="21"/><w:lid w:val="ja-JP"/>'
                   '</w:rubyPr>')


def ruby(base, guide):
    """A run of one ruby; None leaves its base or its guide out."""
    rt = ('<w:rt><w:r><w:rPr><w:sz w:val="10"/></w:rPr><w:t>%s</w:t></w:r></w:rt>' % guide
          if guide is not None else "")
    base = ("<w:rubyBase><w:r><w:t>%s</w:t></w:r></w:rubyBase>" % base
            if base is not None else "")
    return "<w:r><w:ruby>%s%s%s</w:ruby></w:r>" % (RUBY_PROPERTIES, rt, base)


WORD = '<w:r><w:t xml:space="preserve">Word </w:t></w:r>'


def paragraph(inner):
    return '<w:p w14:paraId="00000001">%s</w:p>' % inner


def open_body(body, related=()):
    return t.Document.open(docx(None, word_parts(body=body, related=related)))


def main_part(data):
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        return archive.read("word/document.xml").decode("utf-8")


def exported(doc):
    return doc.export_structured(revision_view="accepted")


def flat_inlines(inlines):
    """(kind, text or alt text) of the inlines, a content control's or a
    field's own inlines in their place."""
    out = []
    for item in inlines:
        if item["kind"] == "contentControl":
            out += flat_inlines(item["inlines"])
        elif item["kind"] == "text":
            out.append(("text", item["text"]))
        else:
            out.append((item["kind"], item.get("element"), item.get("altText")))
    return out


def ruby_reports(result):
    return [d for d in result["diagnostics"] if "w:ruby" in d["message"]]


def test_the_guide_follows_its_base_in_the_exports_and_the_job_names_it():
    doc = open_body(paragraph(WORD + ruby("BASE", "GUIDE") +
                              '<w:r><w:t xml:space="preserve"> tail</w:t></w:r>'))
    assert doc.text == "Word BASE tail"
    assert [q.text for q in doc.paragraphs()] == ["Word BASE tail"]

    result = exported(doc)
    inlines = result["stories"][0]["blocks"][0]["paragraph"]["inlines"]
    assert flat_inlines(inlines) == [("text", "Word BASE"), ("unsupported", "w:ruby", "GUIDE"),
                                     ("text", " tail")]
    # The guide is anchored over its base.
    start, end = inlines[1]["anchor"]["start"], inlines[1]["anchor"]["end"]
    assert (start["offset"], end["offset"]) == (5, 9)
    reports = ruby_reports(result)
    assert [(d["code"], d["severity"]) for d in reports] == [("unsupported-content", "info")]

    markdown = doc.export_markdown(revision_view="accepted")["markdown"]
    assert "\nWord BASE<!-- docx-unsupported: w:ruby -->(GUIDE) tail\n" in markdown

    _, pages, page = laid_out(paragraph(WORD + ruby("BASE", "GUIDE")))
    assert pages.left_out["ruby text"] == 1
    assert any("BASE" in item["text"] for item in page["primitives"] if item["kind"] == "text")


@pytest.mark.parametrize("inner, text, guides", [
    # Each of two rubies side by side has its own guide.
    (ruby("\u6f22", "\u304b\u3093") + ruby("\u5b57", "\u3058"), "\u6f22\u5b57",
     ["\u304b\u3093", "\u3058"]),
    # Two of one guide stay two.
    (ruby("A", "g") + '<w:r><w:t>-</w:t></w:r>' + ruby("B", "g"), "A-B", ["g", "g"]),
    # What a ruby lacking a part has, or nothing.
    (WORD + ruby("BASE", None), "Word BASE", []),
    (WORD + ruby(None, "GUIDE"), "Word ", []),
    (WORD + ruby(None, None), "Word ", []),
    (WORD + "<w:r><w:ruby/></w:r>", "Word ", []),
    # Inside a link, a content control and a field's result.
    ('<w:hyperlink w:anchor="a">%s</w:hyperlink>' % ruby("BASE", "GUIDE"), "BASE", ["GUIDE"]),
    ("<w:sdt><w:sdtPr><w:id w:val=\"5\"/></w:sdtPr><w:sdtContent>%s</w:sdtContent></w:sdt>"
     % ruby("BASE", "GUIDE"), "", ["GUIDE"]),  # a control holds its text apart
    ('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>QUOTE x</w:instrText></w:r>'
     '<w:r><w:fldChar w:fldCharType="separate"/></w:r>%s'
     '<w:r><w:fldChar w:fldCharType="end"/></w:r>' % ruby("BASE", "GUIDE"), "BASE", ["GUIDE"]),
])
def test_each_guide_is_exported_once_after_its_base(inner, text, guides):
    body = paragraph(inner)
    doc = open_body(body)
    assert doc.text == text
    result = exported(doc)

    def collect(inlines):
        found = []
        for item in inlines:
            if item["kind"] == "unsupported" and item["element"] == "w:ruby":
                found.append(item["altText"])
            for key in ("inlines",):
                found += collect(item.get(key) or [])
            found += collect((item.get("cachedResult") or {}).get("inlines") or [])
        return found

    assert collect(result["stories"][0]["blocks"][0]["paragraph"]["inlines"]) == guides
    assert len(ruby_reports(result)) == len(guides)
    assert body in main_part(doc.save(now="2024-05-01T12:00:00.000Z"))


CHART_EX = "http://schemas.microsoft.com/office/drawing/2014/chartex"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"


def chart_ex_drawing(rel_id):
    """A drawing of a newer chart kind, which the engine does not read."""
    return ('<w:drawing><wp:inline xmlns:wp="%s"><wp:extent cx="2857500" cy="1428750"/>'
            '<wp:docPr id="2" name="Chart 2"/><a:graphic xmlns:a="%s"><a:graphicData uri="%s">'
            '<cx:chart xmlns:cx="%s" xmlns:r="%s" r:id="%s"/></a:graphicData></a:graphic>'
            '</wp:inline></w:drawing>' % (WP, A, CHART_EX, CHART_EX, R, rel_id))


def alternatives(choice, fallback):
    return ('<w:r><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/'
            'markup-compatibility/2006"><mc:Choice xmlns:cx1="http://schemas.microsoft.com/'
            'office/drawing/2015/9/8/chartex" Requires="cx1">%s</mc:Choice>'
            '<mc:Fallback>%s</mc:Fallback></mc:AlternateContent></w:r>' % (choice, fallback))


def picture_drawing(rel_id, width, height):
    return inline_picture(rel_id, width, height)[len("<w:r>"):-len("</w:r>")]


def chart_ex_package(body):
    parts = word_parts(body=body, related=[("rId7", "image", "media/image1.png", png(300, 150))])
    parts["word/_rels/document.xml.rels"] = relationships_xml([
        ("rId7", "image", "media/image1.png")]).replace(
        "</Relationships>", '<Relationship Id="rId9" Type="http://schemas.microsoft.com/office/'
        '2014/relationships/chartEx" Target="charts/chartEx1.xml"/></Relationships>')
    parts["word/charts/chartEx1.xml"] = '<cx:chartSpace xmlns:cx="%s"/>' % CHART_EX
    return docx(None, parts)


def test_a_picture_standing_in_for_a_newer_chart_is_exported_and_drawn():
    run = alternatives(chart_ex_drawing("rId9"), picture_drawing("rId7", 300, 150))
    body = paragraph(run)
    data = chart_ex_package(body)
    doc = t.Document.open(data)
    inlines = exported(doc)["stories"][0]["blocks"][0]["paragraph"]["inlines"]
    assert [(i["kind"], i.get("relationshipId")) for i in inlines] == [("image", "rId7")]

    import page_regions
    from test_sample_pages import measurer
    pages = page_regions.document_pages(doc, measurer(), data)
    page = pages.display_list.to_dict()["pages"][0]
    image, = [item for item in page["primitives"] if item["kind"] == "image"]
    assert (image["relId"], image["w"], image["h"]) == ("rId7", 300, 150)
    assert "picture that cannot be decoded" not in pages.left_out
    measurer().register(doc)
    assert doc.render_png(pages.display_list, 0).skipped_images == 0

    # The save writes the alternatives whole, the chart kind it did not read included.
    assert run in main_part(doc.save(now="2024-05-01T12:00:00.000Z"))
