"""The sample stands a floating table of the body that leaves no room for
text beside it where its w:tblpPr puts it, the text after it going on
above and below it; one that leaves room beside it (for which the text,
measured at the column's full width, would run over it) stays in the flow
and is named on the left-out line, as is one in a table cell or a header."""

import pytest

from docx_builder import story_xml
from test_sample_pages import LEFT, PAGE_HEIGHT, edges, laid_out, lines, para, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)

FRAME = edges(("top", "left", "bottom", "right", "insideH", "insideV"))
FULL = 9360  # twips: the 624 px text width of a Letter page with 1 inch margins
WIDE = 10800  # twips: 720 px, wider than the text


def floating_table(position, width=FULL, text="cell", props=FRAME, row=""):
    """A one-cell table `width` twips wide whose w:tblpPr has the
    attributes `position`."""
    return ('<w:tbl><w:tblPr><w:tblpPr %s/>%s<w:tblW w:w="%d" w:type="dxa"/></w:tblPr>'
            '<w:tblGrid><w:gridCol w:w="%d"/></w:tblGrid><w:tr>%s<w:tc>%s</w:tc></w:tr></w:tbl>'
            % (position, props, width, width, row, para(text)))


def table_fragments(pages, page=0):
    return [fragment for fragment in pages.layout.to_dict()["pages"][page]["fragments"]
            if fragment["kind"] == "table"]


def left_out(pages):
    return envelope.left_out_text(pages.left_out)


def test_a_full_width_table_anchored_to_the_page_stands_there_with_the_text_going_on_above():
    # Row 0 is one cell over two; row 1's cells give it different bottom
    # lines, drawn beside the cells as a rule of its own.
    thick = '<w:tcBorders><w:top w:val="single" w:sz="24" w:color="FF0000"/></w:tcBorders>'
    body = (para("Before") + '<w:tbl><w:tblPr><w:tblpPr w:vertAnchor="page" '
            'w:horzAnchor="page" w:tblpX="1440" w:tblpY="4500" w:bottomFromText="150"/>'
            '</w:tblPr><w:tblGrid><w:gridCol w:w="4680"/><w:gridCol w:w="4680"/></w:tblGrid>'
            '<w:tr><w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr>%s</w:tc></w:tr>'
            '<w:tr><w:tc><w:tcPr>%s</w:tcPr>%s</w:tc><w:tc>%s</w:tc></w:tr></w:tbl>'
            % (para("Top"), thick, para("Left"), para("Right")) + para("After"))
    _, pages, page = laid_out(body)
    [fragment] = table_fragments(pages)
    assert fragment.get("isFloating") is True
    assert (fragment["x"], fragment["y"]) == (pytest.approx(96), pytest.approx(300))
    shown = texts(page["primitives"])
    assert shown["Before"]["baselineY"] < 150  # at the top, where it was
    assert 300 < shown["Top"]["baselineY"] < shown["Left"]["baselineY"]
    bottom = fragment["y"] + fragment["height"]
    # Where it stands, on the line under Before: the table lies far below.
    assert shown["After"]["baselineY"] - shown["Before"]["baselineY"] == pytest.approx(
        shown["Before"]["baselineY"] - 96, abs=6)
    assert "floating table" not in left_out(pages)
    # The rule stands with the table, at its second row's top.
    red = [line for line in lines(page) if line[5] == "#FF0000" and line[1] == line[3]]
    assert red and all(fragment["y"] < line[1] < bottom and line[0] == pytest.approx(96)
                       and line[2] == pytest.approx(96 + 312) for line in red)


@pytest.mark.parametrize("position, x, y", [
    ('w:horzAnchor="margin" w:tblpXSpec="center"', LEFT + (624 - 720) / 2, None),
    ('w:horzAnchor="margin" w:tblpXSpec="right"', 720 - 720, None),
    ('w:horzAnchor="page" w:tblpXSpec="center"', (816 - 720) / 2, None),
    ('w:horzAnchor="page" w:tblpXSpec="right"', 816 - 720, None),
    # An alignment places the table whatever offset is also given.
    ('w:horzAnchor="page" w:tblpXSpec="left" w:tblpX="1440"', 0, None),
    # An offset below 0 is held at 0.
    ('w:horzAnchor="page" w:tblpX="-300"', 0, None),
    # Page 1 is odd: its inside is its left.
    ('w:horzAnchor="page" w:tblpXSpec="inside"', 0, None),
    ('w:horzAnchor="page" w:tblpXSpec="outside"', 816 - 720, None),
    ('w:vertAnchor="margin" w:tblpYSpec="bottom"', None, lambda h: PAGE_HEIGHT - 96 - h),
    ('w:vertAnchor="page" w:tblpYSpec="bottom"', None, lambda h: PAGE_HEIGHT - h),
    ('w:vertAnchor="margin" w:tblpYSpec="center"', None, lambda h: 96 + (864 - h) / 2),
    ('w:vertAnchor="page" w:tblpYSpec="top" w:tblpY="3000"', None, lambda h: 0),
], ids=["margin-center", "margin-right", "page-center", "page-right", "spec-over-offset",
        "negative-offset-held", "inside", "outside", "margin-bottom", "page-bottom", "margin-center-down",
        "page-top-over-offset"])
def test_a_floating_table_takes_the_place_its_alignment_or_offset_gives(position, x, y):
    _, pages, _ = laid_out(floating_table(position, WIDE) + para("After"))
    [fragment] = table_fragments(pages)
    assert fragment.get("isFloating") is True
    if x is not None:
        assert fragment["x"] == pytest.approx(x)
    if y is not None:
        assert fragment["y"] == pytest.approx(y(fragment["height"]))


HEADER_REF = '<w:headerReference w:type="default" r:id="rId7"/>'
TWO_COLUMNS = '<w:cols w:num="2" w:space="720"/>'


@pytest.mark.parametrize("body, section, related, kind", [
    # Narrow, with room on its right.
    (floating_table('w:vertAnchor="page" w:tblpY="3000"', 3000), "", (),
     "1 floating table(s) with text beside them laid in the flow"),
    # Full width, but its distance from the text is what keeps text off.
    (floating_table('w:vertAnchor="text" w:rightFromText="300"', FULL - 360), "", (), None),
    (floating_table('w:tblpX="360"', FULL - 360), "", (), "1 floating table(s) with text beside them laid in the flow"),
    # As wide as a column, but anchored to the margin: beside the second
    # column there is room.
    (floating_table('w:horzAnchor="margin"', 4320), TWO_COLUMNS, (),
     "1 floating table(s) with text beside them laid in the flow"),
    # A table the layout cannot stand whole on a page.
    (floating_table('w:vertAnchor="page" w:tblpY="100"',
                    row='<w:trPr><w:trHeight w:val="15000" w:hRule="exact"/></w:trPr>'), "", (),
     "1 floating table(s) laid in the flow"),
    ('<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w="9000"/></w:tblGrid><w:tr><w:tc>%s%s</w:tc>'
     '</w:tr></w:tbl>' % (floating_table('w:vertAnchor="page" w:tblpY="3000"', 8000),
                          para("")), "", (), "1 floating table(s) laid in the flow"),
    (para("Body"), HEADER_REF, [("rId7", "header", "header1.xml", story_xml(
        "hdr", floating_table('w:vertAnchor="page" w:tblpY="3000"') + para("")))],
     "1 floating table(s) laid in the flow"),
], ids=["room-beside", "distance-fills-the-room", "room-on-the-left", "room-in-another-column",
        "taller-than-a-page", "in-a-cell", "in-a-header"])
def test_a_floating_table_with_room_beside_or_no_place_of_its_own_stays_in_the_flow(
        body, section, related, kind):
    _, pages, _ = laid_out(body, section=section, related=related)
    floating = [fragment for fragment in table_fragments(pages) if fragment.get("isFloating")]
    if kind is None:
        assert floating and "floating table" not in left_out(pages)
    else:
        assert not floating and kind in left_out(pages)


@pytest.mark.parametrize("bad, plain", [
    # An alignment the format does not know: the table's own alignment.
    ('w:vertAnchor="text" w:tblpXSpec="middle"', 'w:vertAnchor="text"'),
    ('w:vertAnchor="text" w:tblpX="1in?"', 'w:vertAnchor="text"'),
    # An anchor the format does not know: the margin's, as when none is named.
    ('w:vertAnchor="sky" w:tblpY="1500"', 'w:tblpY="1500"'),
    ('w:horzAnchor="page" w:vertAnchor="page" w:tblpY="lots"',
     'w:horzAnchor="page" w:vertAnchor="page"'),
], ids=["unknown-x-spec", "unreadable-x", "unknown-anchor", "unreadable-y"])
def test_a_setting_that_does_not_read_counts_as_not_given(bad, plain):
    def place(position):
        _, pages, _ = laid_out(para("Before") + floating_table(
            position, WIDE, props='<w:jc w:val="center"/>'))
        [fragment] = table_fragments(pages)
        assert fragment.get("isFloating") is True
        return fragment["x"], fragment["y"]

    assert place(bad) == place(plain)
