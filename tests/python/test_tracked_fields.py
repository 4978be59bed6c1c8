"""A field inserted, deleted or moved with change tracking on: each revision
view shows or hides its result as it does the change's other text, the
main job's page paints it where the accepted text stands, and the save
writes it back inside its change."""

import io
import pathlib
import sys
import zipfile

import pytest

import tarnwickdale_docx as t
from docx_builder import docx

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import measure  # noqa: E402  (lives beside the sample, not in a package)
import page_regions  # noqa: E402

TITLE = "Boot Camp Session"
URL = "https://example.com/sessions/197"


def r(inner):
    return "<w:r>%s</w:r>" % inner


def complex_field(deleted=False):
    instr, text = ("delInstrText", "delText") if deleted else ("instrText", "t")
    return (r('<w:fldChar w:fldCharType="begin"/>')
            + r('<w:%s xml:space="preserve"> HYPERLINK "%s" </w:%s>' % (instr, URL, instr))
            + r('<w:fldChar w:fldCharType="separate"/>')
            + r('<w:rPr><w:u w:val="single"/></w:rPr><w:%s>%s</w:%s>' % (text, TITLE, text))
            + r('<w:fldChar w:fldCharType="end"/>'))


def simple_field(deleted=False):
    text = "delText" if deleted else "t"
    return '<w:fldSimple w:instr=" PAGE "><w:r><w:%s>%s</w:%s></w:r></w:fldSimple>' % (
        text, TITLE, text)


def paragraph(inner):
    return ('<w:p><w:r><w:t xml:space="preserve">Sessions: </w:t></w:r>%s'
            '<w:r><w:t xml:space="preserve"> and more</w:t></w:r></w:p>' % inner)


def wrapped(wrapper, field):
    return '<w:%s w:id="1" w:author="A" w:date="2024-01-01T00:00:00Z">%s</w:%s>' % (
        wrapper, field, wrapper)


def body_markdown(document, view):
    return document.export_markdown(revision_view=view)["markdown"].split("-->\n")[-1]


# The views a change's text shows in: insertions and moves to it in the
# accepted view, deletions and moves from it in the original one, both in
# the markup view, inside the tag naming the change.
@pytest.mark.parametrize("wrapper, deleted, tag", [
    ("ins", False, '<ins data-author="A" data-date="2024-01-01T00:00:00Z">'),
    ("moveTo", False, '<ins data-move="to" data-author="A" data-date="2024-01-01T00:00:00Z">'),
    ("del", True, '<del data-author="A" data-date="2024-01-01T00:00:00Z">'),
    ("moveFrom", True, '<del data-move="from" data-author="A" data-date="2024-01-01T00:00:00Z">'),
], ids=["ins", "moveTo", "del", "moveFrom"])
@pytest.mark.parametrize("field", [complex_field, simple_field], ids=["complex", "simple"])
def test_each_view_shows_the_field_as_it_shows_the_change(wrapper, deleted, tag, field):
    document = t.Document.open(docx(paragraph(wrapped(wrapper, field(deleted)))))
    shown = {view: TITLE in body_markdown(document, view)
             for view in ("accepted", "original")}
    assert shown == {"accepted": not deleted, "original": deleted}
    markup = body_markdown(document, "markup")
    assert tag in markup and TITLE in markup.split(tag, 1)[1].split("</")[0]
    assert "Sessions:" in markup and "and more" in markup


def test_the_accepted_structure_holds_the_inserted_field_result():
    document = t.Document.open(docx(paragraph(wrapped("ins", complex_field()))))
    exported = document.export_structured(revision_view="accepted")
    inlines = exported["stories"][0]["blocks"][0]["paragraph"]["inlines"]
    fields = [item for item in inlines if item["kind"] == "field"]
    assert len(fields) == 1 and fields[0]["fieldType"] == "HYPERLINK"
    assert TITLE in str(fields[0])


def saved_body(data):
    saved = t.Document.open(data).save()
    return zipfile.ZipFile(io.BytesIO(saved)).read("word/document.xml").decode()


def test_the_save_writes_the_field_inside_its_insertion():
    body = saved_body(docx(paragraph(wrapped("ins", complex_field()))))
    change = body[body.index("<w:ins "):body.index("</w:ins>")]
    for part in ('w:fldCharType="begin"', "HYPERLINK", 'w:fldCharType="separate"', TITLE,
                 'w:fldCharType="end"'):
        assert part in change, part


def test_begin_and_end_in_different_changes_keep_every_run():
    # Each change is assembled on its own: the field closes at the end of
    # the first change, and the end stays a run of the second.
    split = (wrapped("ins", r('<w:fldChar w:fldCharType="begin"/>')
                     + r("<w:instrText> PAGE </w:instrText>")
                     + r('<w:fldChar w:fldCharType="separate"/>') + r("<w:t>4</w:t>"))
             + '<w:ins w:id="2" w:author="B">' + r('<w:fldChar w:fldCharType="end"/>')
             + r("<w:t>b</w:t>") + "</w:ins>")
    data = docx(paragraph(split))
    document = t.Document.open(data)
    assert "Sessions: 4b and more" in body_markdown(document, "accepted")
    assert "Sessions:  and more" in body_markdown(document, "original")
    body = saved_body(data)
    assert body.count("<w:fldChar") == 3
    assert "<w:t>4</w:t>" in body and "<w:t>b</w:t>" in body


def painted_text(data):
    faces = measure.Measurer("DejaVu Sans", {
        (False, False): measure.Face.read(EXAMPLES / "fonts" / "DejaVuSans.ttf"),
        (True, False): measure.Face.read(EXAMPLES / "fonts" / "DejaVuSans-Bold.ttf")})
    pages = page_regions.document_pages(t.Document.open(data), faces, data)
    primitives = pages.display_list.to_dict()["pages"][0]["primitives"]
    return "".join(item["text"] for item in primitives if item["kind"] == "text").replace(" ", "")


# A page number whose begin and end lie in two insertions, its result
# between them untracked: the page shows that result once, as before.
PAGE_ACROSS_CHANGES = (
    wrapped("ins", r('<w:fldChar w:fldCharType="begin"/>') + r("<w:instrText> PAGE </w:instrText>")
            + r('<w:fldChar w:fldCharType="separate"/>'))
    + r("<w:t>1</w:t>") + '<w:ins w:id="2" w:author="A">' + r('<w:fldChar w:fldCharType="end"/>')
    + "</w:ins>")


@pytest.mark.parametrize("inner, painted", [
    (wrapped("ins", complex_field()), "Sessions:BootCampSessionandmore"),
    (wrapped("del", complex_field(True)), "Sessions:andmore"),
    (PAGE_ACROSS_CHANGES, "Sessions:1andmore"),
], ids=["inserted", "deleted", "page across changes"])
def test_the_main_job_paints_the_accepted_field_text(inner, painted):
    assert painted_text(docx(paragraph(inner))) == painted
