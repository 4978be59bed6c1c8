"""The sample draws a floating picture that no text wraps around where its
anchor puts it, at its extent, behind or in front of the text, in the body
and in headers, taking no room in its line; pictures that text wraps
around, and those that cannot be drawn, are named on the left-out line.
Pictures are drawn turned as their drawings turn them, and those recoloured
by their drawings are named."""

import pytest

import tarnwickdale_docx as t
from docx_builder import (R, anchored_picture, docx, inline_picture, png, relationships_xml,
                          story_xml, word_parts)
from test_sample_pages import (LEFT, PAGE_HEIGHT, SECTION, laid_out, measurer, page_regions,
                               para, picture_parts, texts)

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)

PAGE_BREAK = '<w:p><w:r><w:br w:type="page"/></w:r></w:p>'
HEADER_REF = '<w:headerReference w:type="default" r:id="rId8"/>'


def images(primitives):
    return [item for item in primitives if item["kind"] == "image"]


def placed(primitives):
    return [(item["x"], item["y"], item["w"], item["h"]) for item in images(primitives)]


def floating(text, **anchor):
    """A paragraph of `text` anchoring a 40 by 20 px picture of rId7."""
    return ('<w:p>%s<w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>'
            % (anchored_picture("rId7", 40, 20, **anchor), text))


def with_header(header, body, section=""):
    """The document (its first display page and its Pages) of `body` under
    a default header `header` whose rId1 is a 40 by 20 px picture."""
    related = [("rId8", "header", "header1.xml", story_xml("hdr", header)),
               ("rId9", "image", "media/logo.png", png(40, 20))]
    parts = {"word/_rels/header1.xml.rels": relationships_xml([("rId1", "image",
                                                                "media/logo.png")])}
    data = docx(None, dict(word_parts(body=body + SECTION % (HEADER_REF + section),
                                      related=related), **parts))
    doc = t.Document.open(data)
    pages = page_regions.document_pages(doc, measurer(), data)
    return doc, pages, pages.display_list.to_dict()["pages"]


@pytest.mark.parametrize("horizontal, vertical, point", [
    (("page", "posOffset", 50), ("page", "posOffset", 40), (50, 40)),
    (("margin", "align", "center"), ("margin", "align", "bottom"),
     (LEFT + (624 - 40) / 2, PAGE_HEIGHT - 96 - 20)),
    (("leftMargin", "align", "right"), ("topMargin", "align", "center"), (96 - 40, (96 - 20) / 2)),
    (("rightMargin", "align", "left"), ("bottomMargin", "posOffset", 10), (720, 970)),
    (("column", "posOffset", 30), ("paragraph", "posOffset", 12), (LEFT + 30, 96 + 12)),
    (("character", "align", "right"), ("line", "align", "top"), (720 - 40, 96)),
    (("insideMargin", "align", "left"), ("page", "align", "center"), (0, (PAGE_HEIGHT - 20) / 2)),
], ids=["page-offsets", "margin-aligned", "left-and-top-margins", "right-and-bottom-margins",
        "column-and-paragraph", "character-and-line", "inside-margin-of-an-odd-page"])
def test_a_floating_picture_stands_where_its_anchor_puts_it(horizontal, vertical, point):
    doc, pages, page = laid_out(floating("Anchor", horizontal=horizontal, vertical=vertical),
                                related=picture_parts(png(40, 20)))
    assert placed(page["primitives"]) == [pytest.approx(point + (40, 20))]
    assert not pages.left_out
    measurer().register(doc)
    assert doc.render_png(pages.display_list, 0).skipped_images == 0


def test_a_simple_position_places_the_picture_from_the_pages_corner():
    _, _, page = laid_out(floating("Anchor", horizontal=("margin", "align", "center"),
                                   simple=(200, 300)), related=picture_parts(png(40, 20)))
    assert placed(page["primitives"]) == [pytest.approx((200, 300, 40, 20))]


def test_a_floating_picture_takes_no_room_in_its_line():
    big = '<w:p>%s<w:r><w:t>Anchor</w:t></w:r></w:p>' % anchored_picture(
        "rId7", 300, 200, horizontal=("page", "posOffset", 0))
    _, _, plain = laid_out(para("Anchor") + para("Next"))
    _, _, page = laid_out(big + para("Next"), related=picture_parts(png(30, 20)))
    for text in ("Anchor", "Next"):
        assert (texts(page["primitives"])[text]["x"], texts(page["primitives"])[text][
            "baselineY"]) == pytest.approx((texts(plain["primitives"])[text]["x"],
                                            texts(plain["primitives"])[text]["baselineY"]))


def test_behind_and_in_front_pictures_paint_under_and_over_the_text():
    body = ('<w:p>%s%s<w:r><w:t>Anchor</w:t></w:r></w:p>' % (
        anchored_picture("rId7", 40, 20, behind=True, horizontal=("page", "posOffset", 10)),
        anchored_picture("rId7", 40, 20, horizontal=("page", "posOffset", 300))))
    _, _, page = laid_out(body, related=picture_parts(png(40, 20)))
    kinds = [(item["kind"], item.get("x")) for item in page["primitives"]]
    text = [at for at, (kind, _) in enumerate(kinds) if kind == "text"]
    assert kinds[0] == ("image", 10) and kinds[-1] == ("image", 300)
    assert 0 < min(text) and max(text) < len(kinds) - 1


def test_behind_pictures_stack_by_their_height():
    body = '<w:p>%s%s</w:p>' % (
        anchored_picture("rId7", 40, 20, behind=True, z=9, horizontal=("page", "posOffset", 1)),
        anchored_picture("rId7", 40, 20, behind=True, z=2, horizontal=("page", "posOffset", 2)))
    _, _, page = laid_out(body, related=picture_parts(png(40, 20)))
    assert [item["x"] for item in images(page["primitives"])] == [2, 1]


def test_a_header_logo_behind_the_text_is_drawn_under_the_body():
    logo = anchored_picture("rId1", 40, 20, behind=True, horizontal=("page", "posOffset", 100),
                            vertical=("margin", "posOffset", 0))
    front = anchored_picture("rId1", 40, 20, horizontal=("margin", "align", "right"),
                             vertical=("paragraph", "posOffset", 0))
    doc, pages, shown = with_header("<w:p>%s%s<w:r><w:t>Head</w:t></w:r></w:p>" % (logo, front),
                                    para("Body") + PAGE_BREAK + para("Two"))
    for page in shown:
        # Measured from the page's top margin, not from the header's top,
        # and first on the page, under the body's text.
        assert page["primitives"][0]["kind"] == "image"
        assert placed(page["primitives"]) == [(100, 96, 40, 20)]
        # The picture in front stays with the header, at its paragraph.
        assert placed(page["header"]["primitives"]) == [(720 - 40, 48, 40, 20)]
    measurer().register(doc)
    assert doc.render_png(pages.display_list, 1).skipped_images == 0


def test_a_picture_placed_on_the_page_stays_there_below_a_tall_header():
    tall = "".join(para("Line %d" % n) for n in range(12))
    fixed = anchored_picture("rId7", 40, 20, horizontal=("page", "posOffset", 10),
                             vertical=("page", "posOffset", 500))
    moving = anchored_picture("rId7", 40, 20, horizontal=("page", "posOffset", 60),
                              vertical=("paragraph", "posOffset", 0))
    body = "<w:p>%s%s<w:r><w:t>Body</w:t></w:r></w:p>" % (fixed, moving)
    _, _, shown = with_header(tall, body.replace('r:embed="rId7"', 'r:embed="rId9"'))
    page = shown[0]
    top = texts(page["primitives"])["Body"]["baselineY"]
    assert top > texts(page["header"]["primitives"])["Line 11"]["baselineY"]
    by_x = {item["x"]: item["y"] for item in images(page["primitives"])}
    assert by_x[10] == 500
    assert top - 20 < by_x[60] < top  # at the paragraph's top, moved down with it


def test_a_paragraph_over_two_pages_shows_its_picture_once_where_it_starts():
    long = "<w:p>%s<w:r><w:t>%s</w:t></w:r></w:p>" % (
        anchored_picture("rId7", 40, 20, horizontal=("page", "posOffset", 10),
                         vertical=("paragraph", "posOffset", 0)), "words " * 1200)
    _, pages, _ = laid_out(para("Opening") * 30 + long, related=picture_parts(png(40, 20)))
    shown = [placed(page["primitives"]) for page in pages.display_list.to_dict()["pages"]]
    assert len(shown) > 2 and len(shown[0]) == 1 and not any(shown[1:])


def test_a_picture_placed_in_its_column_follows_the_paragraph_there():
    body = para("Left") + '<w:p><w:r><w:br w:type="column"/></w:r></w:p>' + floating(
        "Right", horizontal=("column", "posOffset", 10), vertical=("paragraph", "posOffset", 0))
    _, _, page = laid_out(body, related=picture_parts(png(40, 20)),
                          section='<w:cols w:num="2" w:space="720"/>')
    right = texts(page["primitives"])["Right"]["x"]
    (x, _, _, _), = placed(page["primitives"])
    assert right > LEFT + 300 and x == pytest.approx(right + 10, abs=1)


@pytest.mark.parametrize("wrap", ['<wp:wrapSquare wrapText="bothSides"/>', "<wp:wrapTight/>",
                                  "<wp:wrapThrough/>", "<wp:wrapTopAndBottom/>"])
def test_a_picture_text_wraps_around_is_named_and_left_out(wrap):
    _, pages, page = laid_out(floating("Anchor", wrap=wrap), related=picture_parts(png(40, 20)))
    assert not images(page["primitives"])
    assert "Anchor" in texts(page["primitives"])
    assert envelope.left_out_text(pages.left_out) == (
        "1 floating picture(s) with text wrapped around them")


@pytest.mark.parametrize("body, data, kind", [
    (floating("Anchor"), b"not a picture", "picture that cannot be decoded"),
    ('<w:tbl><w:tblGrid><w:gridCol w:w="4000"/></w:tblGrid><w:tr><w:tc>%s</w:tc></w:tr>'
     '</w:tbl>' % floating("Cell"), png(40, 20), "floating picture in a table cell"),
], ids=["undecodable", "in-a-cell"])
def test_a_floating_picture_the_sample_cannot_draw_is_counted(body, data, kind):
    _, pages, page = laid_out(body, related=picture_parts(data))
    assert not images(page["primitives"])
    assert dict(pages.left_out) == {kind: 1}


def test_many_floating_copies_of_one_picture_are_all_drawn():
    # More than the renderer registers pictures: the copies share their bytes.
    copies = "".join(anchored_picture("rId7", 4, 4, horizontal=("page", "posOffset", n),
                                      vertical=("page", "posOffset", n)) for n in range(300))
    doc, pages, page = laid_out("<w:p>%s</w:p>" % copies + para("After"),
                                related=picture_parts(png(4, 4)))
    assert sorted(x for x, _, _, _ in placed(page["primitives"])) == list(range(300))
    assert not pages.left_out
    measurer().register(doc)
    assert doc.render_png(pages.display_list, 0).skipped_images == 0


SPACED = '<w:spacing w:before="1360" w:after="0"/>'
FIRST_FOOT = 96 + 15.5  # "FIRST" at 12 pt on a Letter page with 1 in margins


@pytest.mark.parametrize("after, spacing, top", [
    (0, SPACED, FIRST_FOOT),
    # A paragraph begins below the space after of the one before it.
    (200, "", FIRST_FOOT + 200 / 15),
    (200, SPACED, FIRST_FOOT + 200 / 15),
], ids=["no-space-after", "space-after", "space-after-and-before"])
def test_a_picture_against_its_paragraph_stands_where_the_paragraph_begins(after, spacing, top):
    body = para("FIRST", '<w:spacing w:after="%d"/>' % after) + floating("Anchor").replace(
        "<w:p>", "<w:p><w:pPr>%s</w:pPr>" % spacing, 1)
    _, _, page = laid_out(body, related=picture_parts(png(40, 20)))
    (_, y, _, _), = placed(page["primitives"])
    assert y == pytest.approx(top, abs=1)


def test_a_picture_against_its_line_stands_where_its_text_does():
    body = para("FIRST", '<w:spacing w:after="0"/>') + floating("Spaced").replace(
        "<w:p>", "<w:p><w:pPr>%s</w:pPr>" % SPACED, 1)
    _, _, page = laid_out(body, related=picture_parts(png(40, 20)))
    assert texts(page["primitives"])["Spaced"]["baselineY"] > FIRST_FOOT + 80
    # Against its line, it stands where the paragraph's text does.
    _, _, page = laid_out(body.replace('relativeFrom="paragraph"', 'relativeFrom="line"'),
                          related=picture_parts(png(40, 20)))
    (_, y, _, _), = placed(page["primitives"])
    assert y == pytest.approx(FIRST_FOOT + 1360 / 15, abs=1)


def test_a_header_picture_against_its_paragraph_stands_at_the_headers_top():
    front = anchored_picture("rId1", 40, 20, horizontal=("margin", "align", "left"),
                             vertical=("paragraph", "posOffset", 0))
    _, _, shown = with_header("<w:p><w:pPr>%s</w:pPr>%s<w:r><w:t>Head</w:t></w:r></w:p>" % (
        SPACED, front), para("Body"))
    assert placed(shown[0]["header"]["primitives"]) == [pytest.approx((LEFT, 48, 40, 20))]


def turned(xfrm):
    """A floating and an inline picture of rId7 whose transform is `xfrm`."""
    spr = '<pic:spPr><a:xfrm %s><a:off x="0" y="0"/><a:ext cx="1" cy="1"/></a:xfrm></pic:spPr>'
    floating_one = anchored_picture("rId7", 40, 20, horizontal=("page", "posOffset", 300),
                                    vertical=("page", "posOffset", 300))
    inline_one = inline_picture("rId7", 40, 20).replace("<a:xfrm>", "<a:xfrm %s>" % xfrm)
    return "<w:p>%s%s</w:p>" % (floating_one.replace("<pic:spPr/>", spr % xfrm), inline_one)


@pytest.mark.parametrize("xfrm, keys, named", [
    ('rot="5400000"', {"rotationDeg": 90}, ""),
    ('rot="-5400000" flipH="1"', {"rotationDeg": 270, "flipH": True}, ""),
    ('flipV="1"', {"flipV": True}, ""),
    ('rot="quarter"', {}, "2 turned picture(s) drawn unturned"),
], ids=["quarter-turn", "turned-back-and-mirrored", "upside-down", "unreadable"])
def test_a_turned_picture_is_drawn_turned(xfrm, keys, named):
    doc, pages, page = laid_out(turned(xfrm), related=picture_parts(png(40, 20)))
    drawn = images(page["primitives"])
    assert len(drawn) == 2
    for item in drawn:
        assert item.get("rotationDeg") == keys.get("rotationDeg")
        assert (item["flipH"], item["flipV"]) == (keys.get("flipH", False),
                                                  keys.get("flipV", False))
    assert envelope.left_out_text(pages.left_out) == named
    measurer().register(doc)
    assert doc.render_png(pages.display_list, 0).skipped_images == 0


@pytest.mark.parametrize("recolouring", [
    '<a:duotone><a:prstClr val="black"/><a:srgbClr val="FF0000"/></a:duotone>',
    "<a:grayscl/>", '<a:biLevel thresh="50000"/>',
    '<a:clrChange><a:clrFrom><a:srgbClr val="FFFFFF"/></a:clrFrom><a:clrTo>'
    '<a:srgbClr val="FFFFFF"><a:alpha val="0"/></a:srgbClr></a:clrTo></a:clrChange>',
    '<a:lum bright="40000"/>',
], ids=["duotone", "grey-scale", "black-and-white", "colour-change", "brightened"])
def test_a_recoloured_picture_is_named(recolouring):
    body = floating("Anchor").replace('r:embed="rId7"/>', 'r:embed="rId7">%s</a:blip>' % (
        recolouring))
    _, pages, page = laid_out(body, related=picture_parts(png(40, 20)))
    assert len(images(page["primitives"])) == 1
    assert envelope.left_out_text(pages.left_out) == (
        "1 recoloured picture(s) drawn in their stored colours")


@pytest.mark.parametrize("style, extra, keys, named", [
    ("rotation:90", "", {"rotationDeg": 90}, ""),
    ("rotation:5898240fd;flip:x", "", {"rotationDeg": 90, "flipH": True}, ""),
    ("rotation:sideways", "", {}, "1 turned picture(s) drawn unturned"),
    ("", ' grayscale="t"', {}, "1 recoloured picture(s) drawn in their stored colours"),
], ids=["degrees", "fixed-degrees-mirrored", "unreadable", "grey-scale"])
def test_a_vml_picture_is_turned_or_named_as_its_style_says(style, extra, keys, named):
    vml = ('<w:p><w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" '
           'style="width:30pt;height:15pt;%s"><v:imagedata xmlns:r="%s" r:id="rId7"%s/>'
           '</v:shape></w:pict></w:r></w:p>' % (style, R, extra))
    _, pages, page = laid_out(vml, related=picture_parts(png(40, 20)))
    item, = images(page["primitives"])
    assert item.get("rotationDeg") == keys.get("rotationDeg")
    assert item["flipH"] == keys.get("flipH", False)
    assert envelope.left_out_text(pages.left_out) == named
