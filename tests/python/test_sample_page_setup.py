"""The sample's page set-up as the first section writes it: its page
borders drawn on the pages they apply to (art borders as lines, and named),
line numbers named as left out, and a negative top or bottom margin that
keeps the body at its size whatever the header or footer takes."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, story_xml, word_parts
from png_reader import pixels
from test_sample_pages import measurer, para, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)
import page_regions  # noqa: E402

WIDTH, HEIGHT = 816, 1056  # a Letter page, px
PAGE_BREAK = '<w:p><w:r><w:br w:type="page"/></w:r></w:p>'
HEADER_REF = '<w:headerReference w:type="default" r:id="rId7"/>'
FOOTER_REF = '<w:footerReference w:type="default" r:id="rId8"/>'
# Five lines of 24 pt text.
TALL = "".join(para("Line %d" % n, run_props='<w:sz w:val="48"/>') for n in range(5))


def section(inner="", top=1440, bottom=1440):
    return ('<w:sectPr>%s<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="%d" w:right="1440" '
            'w:bottom="%d" w:left="1440" w:header="720" w:footer="720"/></w:sectPr>'
            % (inner, top, bottom))


def pages_of(body, sect, header=None, footer=None):
    related = []
    if header is not None:
        related.append(("rId7", "header", "header1.xml", story_xml("hdr", header)))
    if footer is not None:
        related.append(("rId8", "footer", "footer1.xml", story_xml("ftr", footer)))
    data = docx(None, word_parts(body=body + sect, related=related))
    doc = t.Document.open(data)
    return doc, page_regions.document_pages(doc, measurer(), data)


def borders(sides, attrs='w:offsetFrom="page"'):
    return "<w:pgBorders %s>%s</w:pgBorders>" % (attrs, "".join(
        "<w:%s %s/>" % (side, value) for side, value in sides.items()))


RED = 'w:val="single" w:sz="12" w:space="24" w:color="FF0000"'
FOUR_RED = borders({side: RED for side in ("top", "left", "bottom", "right")})


def test_page_borders_from_the_page_edge_are_drawn_on_the_rendered_page():
    doc, pages = pages_of(para("Body"), section(FOUR_RED))
    page = pages.display_list.to_dict()["pages"][0]
    border, = page["pageBorders"]
    assert (border["x"], border["y"], border["w"], border["h"]) == (32, 32, 752, 992)
    assert all(border[side] == {"width": 2, "color": "#FF0000", "style": "solid"}
               for side in ("top", "left", "bottom", "right"))
    measurer().register(doc)
    rows = pixels(doc.render_png(pages.display_list, 0).bytes)
    red = [(x, y) for y, row in enumerate(rows) for x, pixel in enumerate(row)
           if pixel[0] > 200 and pixel[1] < 80 and pixel[2] < 80]
    xs, ys = {x for x, _ in red}, {y for _, y in red}
    # The 2 px rules lie on the rectangle 32 px inside each edge.
    assert min(xs) in (31, 32) and max(xs) in (WIDTH - 33, WIDTH - 32)
    assert min(ys) in (31, 32) and max(ys) in (HEIGHT - 33, HEIGHT - 32)
    # A rule runs the page's length, and nothing red stands between the rules.
    assert sum(1 for x, _ in red if x == min(xs)) > 900
    assert not [x for x, y in red if 40 < x < WIDTH - 40 and 40 < y < HEIGHT - 40]


@pytest.mark.parametrize("pg_borders, on_pages, first", [
    # An unknown display shows them on every page; firstPage and notFirstPage choose.
    (borders({"top": RED}, 'w:offsetFrom="page" w:display="sometimes"'), [True, True],
     {"x": 0, "y": 32, "top": {"width": 2, "color": "#FF0000", "style": "solid"}}),
    (borders({"top": RED}, 'w:display="firstPage"'), [True, False], {"x": 96, "y": 64}),
    (borders({"top": RED}, 'w:display="notFirstPage"'), [False, True], None),
    # A space past 31 pt is held there; an unknown style draws solid, "auto" black;
    # a missing width is the thinnest the engine draws.
    (borders({"left": 'w:val="apples" w:sz="24" w:space="40" w:color="auto"'}),
     [True, True], {"x": 41.333, "left": {"width": 4, "color": "#000000", "style": "solid"}}),
    (borders({"bottom": 'w:val="double" w:space="-4"', "zz": RED}, 'w:zOrder="back"'),
     [True, True], {"h": 864, "zOrder": "back",
                    "bottom": {"width": 3, "color": "#000000", "style": "double"}}),
    # Sides that draw nothing give no border.
    (borders({side: 'w:val="none" w:sz="12"' for side in ("top", "left", "bottom", "right")}),
     [False, False], None),
    (borders({"top": 'w:val="nil"'}), [False, False], None),
], ids=["display-unknown", "first-page", "not-first-page", "clamped-unknown-style", "double",
        "all-none", "nil"])
def test_page_borders_show_on_the_pages_they_apply_to(pg_borders, on_pages, first):
    _, pages = pages_of(para("One") + PAGE_BREAK + para("Two"), section(pg_borders))
    listed = pages.display_list.to_dict()["pages"]
    assert [bool(page.get("pageBorders")) for page in listed] == on_pages
    if first is not None:
        border = listed[0]["pageBorders"][0]
        assert {key: border.get(key) for key in first} == first


ART = 'w:val="mapleMuffins" w:sz="20" w:space="24"'
NAMED = {"art page border": "art page borders drawn as plain lines",
         "line numbers": "line numbers"}


@pytest.mark.parametrize("first, later, named", [
    (borders({side: ART for side in ("top", "left", "bottom", "right")}), "",
     {"art page border"}),
    # One side of art among lines is enough.
    (borders({"top": RED, "left": 'w:val="basicWideMidline" w:sz="12"'}), "",
     {"art page border"}),
    (FOUR_RED, "", set()),
    (borders({"top": 'w:val="nil"'}), "", set()),
    ('<w:lnNumType w:countBy="1" w:restart="newPage"/>', "", {"line numbers"}),
    # A count that does not read is as none given; a count of 0 numbers no line.
    ('<w:lnNumType w:countBy="x"/>' + borders({"top": ART}), "",
     {"line numbers", "art page border"}),
    ('<w:lnNumType w:countBy="0"/>', "", set()),
    # A later section's are named as the first's are.
    ("", borders({"top": ART}) + '<w:lnNumType w:countBy="1"/>',
     {"line numbers", "art page border"}),
], ids=["art", "one-art-side", "lines", "nil", "line-numbers", "unread-count", "count-0",
        "later-section"])
def test_art_page_borders_and_line_numbers_are_named_as_left_out(first, later, named):
    body = para("One", section(first)) + para("Two") if later else para("One")
    _, pages = pages_of(body, section(later) if later else section(first))
    assert set(pages.left_out) & set(NAMED) == named
    wording = envelope.left_out_text(pages.left_out)
    assert [NAMED[kind] in wording for kind in sorted(NAMED)] == [
        kind in named for kind in sorted(NAMED)]
    # The last page is the art borders' section's.
    border = pages.display_list.to_dict()["pages"][-1].get("pageBorders")
    if "art page border" in named:
        # Still drawn, as a plain line.
        assert border[0]["top"]["style"] == "solid"


def test_page_borders_stay_put_when_a_tall_header_moves_the_body_down():
    # From the text: 32 px above the top margin the section writes, not the moved body.
    _, pages = pages_of(para("Body"), section(HEADER_REF + borders({"top": RED}, "")),
                        header=TALL)
    page = pages.display_list.to_dict()["pages"][0]
    assert texts(page["primitives"])["Body"]["baselineY"] > 200
    assert (page["pageBorders"][0]["y"], page["pageBorders"][0]["h"]) == (64, 896)


def test_a_negative_top_margin_starts_the_body_there_under_a_taller_header():
    body = para("First") + para("Second")
    _, fixed = pages_of(body, section(HEADER_REF, top=-1440), header=TALL)
    _, pushed = pages_of(body, section(HEADER_REF, top=1440), header=TALL)
    page = fixed.display_list.to_dict()["pages"][0]
    header = texts(page["header"]["primitives"])
    first = texts(page["primitives"])["First"]["baselineY"]
    assert first == pytest.approx(108, abs=3)
    # The header still stands where its distance puts it, overlapping the body.
    assert header["Line 0"]["baselineY"] < first < header["Line 4"]["baselineY"]
    below = texts(pushed.display_list.to_dict()["pages"][0]["primitives"])["First"]["baselineY"]
    assert below > header["Line 4"]["baselineY"]


def test_a_negative_bottom_margin_lets_the_body_run_down_to_it_over_the_footer():
    body = "".join(para("Line %d" % n) for n in range(60))
    _, fixed = pages_of(body, section(FOOTER_REF, bottom=-1440), footer=TALL)
    _, kept = pages_of(body, section(FOOTER_REF, bottom=1440), footer=TALL)

    def lowest(pages):
        page = pages.display_list.to_dict()["pages"][0]
        footer_top = page["footer"]["y"]
        return max(item["baselineY"] for item in texts(page["primitives"]).values()), footer_top

    foot, footer_top = lowest(fixed)
    assert footer_top < foot <= HEIGHT - 96
    foot, footer_top = lowest(kept)
    assert foot < footer_top


@pytest.mark.parametrize("top, bottom", [(-8000, 8000), (-8000, -8000), (8000, -8000)])
def test_negative_margins_that_leave_no_text_height_give_the_default_page(top, bottom):
    _, pages = pages_of(para("Body"), section(HEADER_REF, top=top, bottom=bottom), header=TALL)
    assert pages.note.endswith("using the default page (8.5 x 11 in, 1 in margins)")
    page = pages.display_list.to_dict()["pages"][0]
    # The default page's margins, pushed down by the header as a positive margin is.
    assert texts(page["primitives"])["Body"]["baselineY"] > 200
