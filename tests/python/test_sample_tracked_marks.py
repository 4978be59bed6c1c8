"""Paragraphs joined by a tracked paragraph mark, which the export leaves
out, drawn as the package stores them: each on its own line, their text as
accepted in their runs' formats, and named on the "left out" line."""

import pytest

from test_sample_pages import LEFT, laid_out, para, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)

DELETED_MARK = '<w:rPr><w:del w:id="1" w:author="A" w:date="2024-01-01T00:00:00Z"/></w:rPr>'
JOINED = ('<w:p><w:pPr>%s</w:pPr><w:r><w:t xml:space="preserve">HEADPART </w:t></w:r>'
          '<w:del w:id="2" w:author="A"><w:r><w:delText>GONE</w:delText></w:r></w:del>'
          '<w:ins w:id="3" w:author="A"><w:r><w:t>ADDED</w:t></w:r></w:ins></w:p>'
          '<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>TAILPART</w:t></w:r><w:r><w:tab/></w:r>'
          '<w:r><w:t>AFTERTAB</w:t></w:r></w:p>' % DELETED_MARK)
NAMED = "2 paragraph(s) drawn as stored, their tracked paragraph mark unapplied"


def drawn_texts(page):
    return {text.strip(): item for text, item in texts(page["primitives"]).items()}


def test_paragraphs_joined_by_a_deleted_mark_are_drawn_each_on_its_own():
    _, pages, page = laid_out(JOINED + para("THIRD", '<w:jc w:val="center"/>'))
    drawn = drawn_texts(page)
    assert "GONE" not in drawn
    head, added, tail = drawn["HEADPART"], drawn["ADDED"], drawn["TAILPART"]
    third = drawn["THIRD"]
    # Each on its own line, in order; the inserted text after the kept one.
    assert head["baselineY"] == added["baselineY"] < tail["baselineY"] < third["baselineY"]
    assert head["x"] == tail["x"] == LEFT and added["x"] > head["x"] + head["width"] - 1
    # Their runs keep their formats, a tab its stop.
    assert tail["font"].startswith("700") and not head["font"].startswith("700")
    assert drawn["AFTERTAB"]["x"] == pytest.approx(LEFT + 96)
    # The paragraph after them is the package's third: its own alignment.
    assert third["x"] + third["width"] / 2 == pytest.approx((LEFT + 720) / 2, abs=1)
    left_out = envelope.left_out_text(pages.left_out)
    assert NAMED in left_out and "does not represent" not in left_out


def test_joined_paragraphs_in_a_table_cell_are_drawn_and_their_drawings_named():
    picture = ('<w:r><w:drawing><wp:inline xmlns:wp="http://schemas.openxmlformats.org/'
               'drawingml/2006/wordprocessingDrawing"><wp:extent cx="381000" cy="190500"/>'
               '<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">'
               '<a:graphicData><pic:pic xmlns:pic="http://schemas.openxmlformats.org/'
               'drawingml/2006/picture"><pic:blipFill><a:blip xmlns:r="http://'
               'schemas.openxmlformats.org/officeDocument/2006/relationships" r:embed="rId5"/>'
               '</pic:blipFill></pic:pic></a:graphicData>'
               '</a:graphic></wp:inline></w:drawing></w:r>')
    cell = JOINED.replace("</w:p>", picture + "</w:p>", 1) + para("THIRD",
                                                                   '<w:jc w:val="right"/>')
    _, pages, page = laid_out('<w:tbl><w:tblGrid><w:gridCol w:w="6000"/></w:tblGrid><w:tr>'
                              '<w:tc>%s</w:tc></w:tr></w:tbl>' % cell + para("After"))
    drawn = drawn_texts(page)
    assert {"HEADPART", "ADDED", "TAILPART", "AFTERTAB", "THIRD"} <= set(drawn)
    assert drawn["HEADPART"]["baselineY"] < drawn["TAILPART"]["baselineY"] < (
        drawn["THIRD"]["baselineY"])
    assert drawn["THIRD"]["x"] > drawn["TAILPART"]["x"]  # right-aligned in its cell
    left_out = envelope.left_out_text(pages.left_out)
    assert NAMED in left_out and "1 drawing(s)" in left_out


def joined(text, props=""):
    """A paragraph whose mark is a tracked deletion, holding `text` and a
    deleted run."""
    kept = '<w:r><w:t>%s</w:t></w:r>' % text if text else ""
    return ('<w:p><w:pPr>%s%s</w:pPr>%s<w:del w:id="4" w:author="A"><w:r><w:delText>GONE'
            '</w:delText></w:r></w:del></w:p>' % (props, DELETED_MARK, kept))


LINE = 15.521  # a 10 pt line of the bundled face


@pytest.mark.parametrize("between, lines", [
    # All their text deleted, the joined paragraphs make one empty line.
    (joined("", '<w:spacing w:before="600"/>') + para(""), 1),
    (joined("") + joined("") + para(""), 1),
    # An empty one adds nothing to the text of the other.
    (joined("HEADPART") + para(""), 1),
    (joined("") + para("TAILPART"), 1),
    (joined("HEADPART") + para("TAILPART"), 2),
], ids=["empty-pair", "empty-three", "text-then-empty", "empty-then-text", "both-text"])
def test_an_empty_paragraph_joined_by_a_deleted_mark_takes_no_line(between, lines):
    _, _, page = laid_out(para("BEFORE") + between + para("AFTER"))
    drawn = drawn_texts(page)
    assert drawn["AFTER"]["baselineY"] - drawn["BEFORE"]["baselineY"] == pytest.approx(
        (lines + 1) * LINE, abs=0.5)
