"""The sample's pages where the flow keeps room clear: balanced columns
that hold their section on its page, a floating table as wide as the
column with the text after its anchor going on above and below it, and
w:tblpPr read as word processors read it (an ignored one lays the table
in the flow)."""

from xml.etree import ElementTree

import pytest

from test_sample_pages import laid_out, para, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)
import table_format  # noqa: E402
from wordml import W  # noqa: E402

COLUMN_TWIPS = 9360  # the 624 px text width of a Letter page with 1 inch margins
FOOT = 1056 - 96  # the text area's foot


def layout_pages(pages):
    return pages.layout.to_dict()["pages"]


def table_fragment(pages):
    [fragment] = [fragment for page in layout_pages(pages) for fragment in page["fragments"]
                  if fragment["kind"] == "table"]
    return fragment


def paragraph_fragments(pages):
    """(page index, fragment) of every paragraph fragment, in page order."""
    return [(number, fragment) for number, page in enumerate(layout_pages(pages))
            for fragment in page["fragments"] if fragment["kind"] == "paragraph"]


def one_line_rows(position, rows=3):
    """A column-wide table of `rows` one-line rows whose w:tblpPr has the
    attributes `position` (None: no w:tblpPr)."""
    tblppr = "<w:tblpPr %s/>" % position if position is not None else ""
    cells = "".join("<w:tr><w:tc>%s</w:tc></w:tr>" % para("row %d" % row) for row in range(rows))
    return ('<w:tbl><w:tblPr>%s<w:tblW w:w="%d" w:type="dxa"/></w:tblPr><w:tblGrid>'
            '<w:gridCol w:w="%d"/></w:tblGrid>%s</w:tbl>'
            % (tblppr, COLUMN_TWIPS, COLUMN_TWIPS, cells))


def test_five_paragraphs_in_two_balanced_columns_stay_on_the_page_with_what_follows():
    columns = ('<w:sectPr><w:type w:val="continuous"/><w:cols w:num="2" w:space="720"/>'
               '<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
               'w:bottom="1440" w:left="1440" w:header="720" w:footer="720"/></w:sectPr>')
    body = "".join(para("P%d" % n) for n in range(1, 5)) + para("P5", props=columns)
    _, pages, page = laid_out(body + para("AFTER"), section='<w:type w:val="continuous"/>')
    assert len(layout_pages(pages)) == 1
    shown = texts(page["primitives"])
    assert {"P1", "P2", "P3", "P4", "P5", "AFTER"} <= set(shown)
    second = 96 + (624 - 48) / 2 + 48
    xs = [shown["P%d" % n]["x"] for n in range(1, 6)]
    assert xs[:3] == [pytest.approx(96)] * 3
    assert xs[3:] == [pytest.approx(second)] * 2
    ys = [shown["P%d" % n]["baselineY"] for n in range(1, 6)]
    assert ys[3] == pytest.approx(ys[0]) and ys[4] == pytest.approx(ys[1])
    assert shown["AFTER"]["x"] == pytest.approx(96)
    assert shown["AFTER"]["baselineY"] > ys[2]


def anchored(position, after=3):
    """ANCHOR, a floating table of three rows at `position`, then `after`
    paragraphs: (pages, the ANCHOR fragment, the table's fragment, the
    later paragraphs' (page, fragment))."""
    body = para("ANCHOR") + one_line_rows(position) + "".join(
        para("Text %d" % n) for n in range(after))
    _, pages, _ = laid_out(body)
    paragraphs = paragraph_fragments(pages)
    return pages, paragraphs[0][1], table_fragment(pages), paragraphs[1:]


def without_table(after=3):
    _, pages, _ = laid_out(para("ANCHOR") + "".join(para("Text %d" % n) for n in range(after)))
    return [fragment["y"] for _, fragment in paragraph_fragments(pages)[1:]]


@pytest.mark.parametrize("position, table_top", [
    # Set 4000 twips below the line after ANCHOR, where it stands in the flow.
    ('w:vertAnchor="text" w:horzAnchor="margin" w:tblpY="4000"', lambda anchor_foot, h: (
        anchor_foot + 4000 / 15)),
    # At the text area's foot, its last row ending there.
    ('w:vertAnchor="margin" w:horzAnchor="margin" w:tblpYSpec="bottom"', lambda _, h: FOOT - h),
    # Past the foot: on its anchor's page all the same, its foot on the foot.
    ('w:vertAnchor="text" w:horzAnchor="margin" w:tblpY="12600"', lambda _, h: FOOT - h),
], ids=["below-the-anchor", "at-the-foot", "past-the-foot"])
def test_text_after_a_full_width_table_goes_on_under_its_anchor(position, table_top):
    pages, anchor, table, after = anchored(position)
    assert len(layout_pages(pages)) == 1
    assert table.get("isFloating") is True
    anchor_foot = anchor["y"] + anchor["height"]
    assert table["y"] == pytest.approx(table_top(anchor_foot, table["height"]), abs=1)
    assert table["y"] + table["height"] <= FOOT + 1
    # As if the table were absent.
    assert [fragment["y"] for _, fragment in after] == pytest.approx(without_table())


def test_forty_paragraphs_run_above_a_full_width_table_and_on_below_it():
    pages, _, table, after = anchored(
        'w:vertAnchor="text" w:horzAnchor="margin" w:tblpY="4000"', after=40)
    top, foot = table["y"], table["y"] + table["height"]
    on_its_page = [fragment for page, fragment in after if page == 0]
    assert all(fragment["y"] + fragment["height"] <= top or fragment["y"] >= foot
               for fragment in on_its_page)
    above = [fragment for fragment in on_its_page if fragment["y"] < top]
    below = [fragment for fragment in on_its_page if fragment["y"] >= foot]
    assert above and below and on_its_page == above + below
    # The text keeps its order: down the pages, each paragraph (its block
    # numbered as the document holds it) after the one before it.
    assert len(after) == 40
    down = sorted(after, key=lambda item: (item[0], item[1]["y"]))
    assert [fragment["blockId"] for _, fragment in down] == sorted(
        fragment["blockId"] for _, fragment in after)


def test_a_table_centred_without_a_vertical_anchor_is_centred_between_the_margins():
    pages, _, table, _ = anchored('w:tblpYSpec="center"')
    assert table.get("isFloating") is True
    assert table["y"] + table["height"] / 2 == pytest.approx(528, abs=2)


@pytest.mark.parametrize("position", [
    "",
    'w:tblpX="0" w:tblpY="0" w:horzAnchor="text" w:vertAnchor="margin"',
], ids=["no-settings", "at-zero-against-the-column-and-margin"])
def test_a_table_whose_tblppr_does_not_float_it_is_laid_in_the_flow(position):
    pages, anchor, table, after = anchored(position)
    plain_pages, plain_anchor, plain_table, _ = anchored(None)
    assert table.get("isFloating") is None
    assert (table["x"], table["y"]) == (plain_table["x"], plain_table["y"])
    assert table["y"] == pytest.approx(anchor["y"] + anchor["height"], abs=1)
    assert "floating table" not in envelope.left_out_text(pages.left_out)


@pytest.mark.parametrize("attributes, expected", [
    ("", None),
    ('w:tblpX="0" w:tblpY="0" w:horzAnchor="text" w:vertAnchor="margin"', None),
    ('w:tblpX="0" w:tblpY="0" w:vertAnchor="page"', None),
    ('w:leftFromText="180" w:rightFromText="180"', None),
    # Anchored to the text down, or given anything that moves it, it floats.
    ('w:vertAnchor="text"', {"horzAnchor": "text", "vertAnchor": "text"}),
    ('w:horzAnchor="margin"', {"horzAnchor": "margin", "vertAnchor": "margin"}),
    ('w:tblpYSpec="center"', {"horzAnchor": "text", "vertAnchor": "margin",
                              "tblpYSpec": "center"}),
    # 1 twip is how a table at 0 is written, and reads as 0.
    ('w:tblpY="1"', {"horzAnchor": "text", "vertAnchor": "margin", "tblpY": 0}),
    # Lengths held to 0..32767; one that is not a number is not given.
    ('w:tblpX="-300" w:tblpY="40000" w:topFromText="1e999" w:bottomFromText="-5"',
     {"horzAnchor": "text", "vertAnchor": "margin", "tblpX": 0, "tblpY": 32767,
      "topFromText": 32767, "bottomFromText": 0}),
    ('w:vertAnchor="text" w:tblpY="lots" w:leftFromText="nan" w:tblpX="1in"',
     {"horzAnchor": "text", "vertAnchor": "text"}),
], ids=["no-settings", "zero-at-column-and-margin", "zero-at-column-and-page", "distances-only",
        "against-the-text", "against-the-margin-across", "aligned", "one-twip", "held",
        "not-numbers"])
def test_tblppr_reads_as_word_processors_read_it(attributes, expected):
    element = ElementTree.fromstring('<w:tblpPr xmlns:w="%s" %s/>' % (W[1:-1], attributes))
    assert table_format.float_position(element) == expected


@pytest.mark.parametrize("position", [
    'w:vertAnchor="text" w:tblpY="lots"', 'w:tblpY="1e999"', 'w:tblpY="-1e999" w:tblpX="nan"',
    'w:vertAnchor="text" w:bottomFromText="99999999"',
])
def test_tblppr_lengths_out_of_reach_never_stop_the_job(position):
    pages, _, _, after = anchored(position)
    assert len(after) == 3
    # No page stands empty for the table's distances alone.
    assert all(page["fragments"] for page in layout_pages(pages))
