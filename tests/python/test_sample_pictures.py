"""An inline drawing the sample leaves out (a drawing canvas, locked or
not, a group of shapes, a shape, a chart, a picture the renderer cannot
decode, a text box it does not draw) keeps its extent as blank room in its
line, and is named for what it is; a picture is cropped as its blip fill's source rectangle
crops it, and a change of its brightness or contrast is named."""

import pytest

from docx_builder import R, inline_picture, png, text_box
from png_reader import pixels
from test_sample_pages import laid_out, measurer, para, picture_parts, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)

WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"
WPC = "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"
WPG = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"
PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture"
C = "http://schemas.openxmlformats.org/drawingml/2006/chart"
LC = "http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas"
EMU = 9525


def drawing(uri, content, width, height, anchored=False):
    """A run showing graphic `content` (of the graphic data type `uri`),
    `width` by `height` px, inline or floating in front of the text."""
    frame = ('<wp:extent cx="%d" cy="%d"/><wp:docPr id="3" name="Drawing 3"/><a:graphic '
             'xmlns:a="%s"><a:graphicData uri="%s">%s</a:graphicData></a:graphic>' % (
                 width * EMU, height * EMU, A, uri, content))
    if anchored:
        frame = ('<wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" '
                 'relativeHeight="2" behindDoc="0" locked="0" layoutInCell="1" '
                 'allowOverlap="1"><wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="page">'
                 '<wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV relativeFrom='
                 '"page"><wp:posOffset>0</wp:posOffset></wp:positionV>%s</wp:anchor>' % (
                     frame.replace("<wp:docPr", "<wp:wrapNone/><wp:docPr")))
    else:
        frame = "<wp:inline>%s</wp:inline>" % frame
    return '<w:r><w:drawing xmlns:wp="%s">%s</w:drawing></w:r>' % (WP, frame)


def shape(text=None):
    """A rectangle, holding a paragraph of `text` when given."""
    body = ('<wps:txbx><w:txbxContent>%s</w:txbxContent></wps:txbx>' % para(text)
            if text else "")
    return ('<wps:wsp xmlns:wps="%s"><wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x="0" y="0"/>'
            '<a:ext cx="952500" cy="476250"/></a:xfrm><a:prstGeom prst="rect"/></wps:spPr>%s'
            '<wps:bodyPr/></wps:wsp>' % (WPS, body))


def canvas(width=200, height=150, anchored=False):
    return drawing(WPC, '<wpc:wpc xmlns:wpc="%s"><wpc:bg/><wpc:whole/>%s</wpc:wpc>' % (
        WPC, shape("In the canvas")), width, height, anchored)


def locked_canvas(width=200, height=150):
    """A locked canvas holding one filled rectangle, as older diagrams are stored."""
    return drawing(LC, '<lc:lockedCanvas xmlns:lc="%s"><a:nvGrpSpPr><a:cNvPr id="0" name=""/>'
                   '<a:cNvGrpSpPr/></a:nvGrpSpPr><a:grpSpPr/><a:sp><a:nvSpPr><a:cNvPr id="1" '
                   'name="R"/><a:cNvSpPr/></a:nvSpPr><a:spPr><a:xfrm><a:off x="0" y="0"/><a:ext '
                   'cx="952500" cy="476250"/></a:xfrm><a:prstGeom prst="rect"/><a:solidFill>'
                   '<a:srgbClr val="FF0000"/></a:solidFill></a:spPr></a:sp></lc:lockedCanvas>'
                   % LC, width, height)


def group(inner):
    return drawing(WPG, '<wpg:wgp xmlns:wpg="%s"><wpg:cNvGrpSpPr/><wpg:grpSpPr/>%s</wpg:wgp>' % (
        WPG, inner), 200, 150)


def group_picture(rel):
    return ('<pic:pic xmlns:pic="%s"><pic:nvPicPr><pic:cNvPr id="4" name="p"/><pic:cNvPicPr/>'
            '</pic:nvPicPr><pic:blipFill><a:blip xmlns:r="%s" r:embed="%s"/></pic:blipFill>'
            '<pic:spPr/></pic:pic>' % (PIC, R, rel))


CHART = drawing(C, '<c:chart xmlns:c="%s" xmlns:r="%s" r:id="rId9"/>' % (C, R), 200, 150)
# A column chart of one series, which the engine reads as a chart.
BARS = ('<c:chartSpace xmlns:c="%s"><c:chart><c:plotArea><c:layout/><c:barChart><c:barDir '
        'val="col"/><c:grouping val="clustered"/><c:ser><c:idx val="0"/><c:order val="0"/>'
        '<c:val><c:numRef><c:f>S!$A$1:$A$2</c:f><c:numCache><c:ptCount val="2"/><c:pt idx="0">'
        '<c:v>1</c:v></c:pt><c:pt idx="1"><c:v>2</c:v></c:pt></c:numCache></c:numRef></c:val>'
        '</c:ser><c:axId val="1"/><c:axId val="2"/></c:barChart><c:catAx><c:axId val="1"/>'
        '<c:scaling/><c:axPos val="b"/><c:crossAx val="2"/></c:catAx><c:valAx><c:axId val="2"/>'
        '<c:scaling/><c:axPos val="l"/><c:crossAx val="1"/></c:valAx></c:plotArea></c:chart>'
        '</c:chartSpace>' % C)
# The leading bytes of a placeable metafile, which the renderer does not decode.
METAFILE = b"\xd7\xcd\xc6\x9a" + bytes(60)


def in_cell(xml):
    return ('<w:tbl><w:tblGrid><w:gridCol w:w="9000"/></w:tblGrid><w:tr><w:tc>%s%s%s</w:tc>'
            '</w:tr></w:tbl><w:p/>' % (para("BEFORE"), xml, para("AFTER")))


def blank_rooms(page):
    """The (w, h) of the blanks holding drawings' room on a page."""
    return [(item["w"], item["h"]) for item in page["primitives"]
            if item["kind"] == "shape" and item.get("blockKey") == "blank"]


@pytest.mark.parametrize("runs, related, named, extent", [
    (canvas(), (), "1 drawing canvas(es)", (200, 150)),
    (group(shape("In the group")), (), "1 group(s) of shapes", (200, 150)),
    (drawing(WPS, shape(), 200, 150), (), "1 shape(s)", (200, 150)),
    (CHART, [("rId9", "chart", "charts/chart1.xml", BARS)], "1 chart(s)", (200, 150)),
    # A chart whose part does not read is given as a drawing, and is still one.
    (CHART, [("rId9", "chart", "charts/chart1.xml", "<c:chartSpace xmlns:c='%s'/>" % C)],
     "1 chart(s)", (200, 150)),
    (inline_picture("rId7", 80, 200), picture_parts(METAFILE),
     "1 picture(s) the renderer cannot decode", (80, 200)),
    # Wider than its line: fitted to it, as a picture is.
    (canvas(1248, 100), (), "1 drawing canvas(es)", (1248, 100)),
    # A floating one takes no room in its line.
    (canvas(anchored=True), (), "1 drawing canvas(es)", None),
    # The export gives a locked canvas as a picture of no bytes: it is a
    # canvas all the same, met in its turn beside a picture of no bytes.
    (locked_canvas(), (), "1 drawing canvas(es)", (200, 150)),
    (inline_picture("rId7", 80, 200).replace(' r:embed="rId7"', "") + locked_canvas(), (),
     "1 drawing canvas(es), 1 picture(s) the renderer cannot decode", (200, 150)),
    (locked_canvas().replace('<wp:extent cx="1905000" cy="1428750"/>', ""), (),
     "1 drawing canvas(es)", None),
], ids=["canvas", "group", "shape", "chart", "chart-that-does-not-read", "metafile",
        "wider-than-its-line", "floating", "locked-canvas", "locked-canvas-after-no-bytes",
        "locked-canvas-without-extent"])
def test_a_drawing_left_out_keeps_its_room_blank_and_is_named(runs, related, named, extent):
    doc, pages, page = laid_out(para("BEFORE") + "<w:p>%s</w:p>" % runs + para("AFTER"),
                                related=related)
    # Where the lines stand with a picture of that extent in its place.
    stand_in = inline_picture("rId8", *extent) if extent else ""
    _, _, drawn = laid_out(para("BEFORE") + "<w:p>%s</w:p>" % stand_in + para("AFTER"),
                           related=[("rId8", "image", "media/stand-in.png", png(8, 8))])
    assert envelope.left_out_text(pages.left_out) == named
    assert blank_rooms(page) == [(item["w"], item["h"]) for item in drawn["primitives"]
                                 if item["kind"] == "image"]
    before, after = (texts(page["primitives"])[text]["baselineY"] for text in ("BEFORE", "AFTER"))
    assert after == texts(drawn["primitives"])["AFTER"]["baselineY"]
    if extent:  # below BEFORE by at least the height it is drawn at
        assert after - before > extent[1] * min(1, 624 / extent[0])
    # Nothing is painted between the two lines.
    measurer().register(doc)
    rendered = doc.render_png(pages.display_list, 0)
    assert rendered.skipped_images == 0
    assert {pixel[:3] for row in pixels(rendered.bytes)[round(before) + 5:round(after) - 15]
            for pixel in row} == {(255, 255, 255)}


def test_a_text_box_left_out_in_a_table_cell_keeps_its_room():
    _, pages, page = laid_out(in_cell("<w:p>%s</w:p>" % text_box(para("Boxed"), 200, 150,
                                                                  inline=True)))
    found = texts(page["primitives"])
    assert envelope.left_out_text(pages.left_out) == "1 text box(es)"
    assert blank_rooms(page) == [(200, 150)]
    assert found["AFTER"]["baselineY"] - found["BEFORE"]["baselineY"] > 150


def test_a_picture_in_a_group_lends_its_extent_to_no_later_picture():
    # The group's picture and the paragraph's own show the same bytes: the
    # paragraph's is drawn at its own extent, the group named and kept apart.
    runs = group(group_picture("rId7")) + inline_picture("rId7", 40, 20)
    _, pages, page = laid_out("<w:p>%s</w:p>" % runs, related=picture_parts(png(40, 20)))
    image, = [item for item in page["primitives"] if item["kind"] == "image"]
    assert (image["w"], image["h"]) == (40, 20)
    assert blank_rooms(page) == [(200, 150)]
    assert envelope.left_out_text(pages.left_out) == "1 group(s) of shapes"


def cropped(source="", blip=""):
    """A paragraph of an inline 80 by 40 px picture of rId7 whose blip fill
    holds the source rectangle of attributes `source` (none when empty)
    and whose blip holds `blip`."""
    picture = inline_picture("rId7", 80, 40).replace(
        'r:embed="rId7"/>', 'r:embed="rId7">%s</a:blip>' % blip)
    if source:
        picture = picture.replace("<a:stretch>", "<a:srcRect %s/><a:stretch>" % source)
    return "<w:p>%s</w:p>" % picture


def vml_cropped(crop):
    return ('<w:p><w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" '
            'style="width:60pt;height:30pt"><v:imagedata xmlns:r="%s" r:id="rId7" %s/>'
            '</v:shape></w:pict></w:r></w:p>' % (R, crop))


def crop(top=0, right=0, bottom=0, left=0):
    return {"top": top, "right": right, "bottom": bottom, "left": left}


@pytest.mark.parametrize("body, expected, named", [
    (cropped('r="45324"'), crop(right=0.453), ""),
    (cropped('l="12.5%" b="50%"'), crop(bottom=0.5, left=0.125), ""),
    # A negative side adds blank room: the picture stands smaller in its frame.
    (cropped('l="-52" t="-1387" r="-52" b="-1387"'), crop(-0.014, -0.001, -0.014, -0.001), ""),
    (cropped('r="half" b="20000"'), crop(bottom=0.2), ""),
    (cropped('r="99999999999999999999"'), None, ""),
    (cropped('l="60000" r="50000"'), None, "1 picture(s) cropped past their size, drawn whole"),
    (cropped('t="100000"'), None, "1 picture(s) cropped past their size, drawn whole"),
    (cropped(blip='<a:lum bright="0" contrast="0"/>'), None, ""),
    (cropped(blip='<a:lum contrast="-20000"/>'), None,
     "1 recoloured picture(s) drawn in their stored colours"),
    (vml_cropped('cropleft="32768f" croptop=".25"'), crop(top=0.25, left=0.5), ""),
], ids=["right", "percentages", "negative", "side-not-a-number", "side-past-its-range",
        "sides-past-the-width", "whole-height", "unchanged-brightness", "contrast",
        "vml-crop"])
def test_a_picture_is_cropped_as_its_drawing_says(body, expected, named):
    _, pages, page = laid_out(body, related=picture_parts(png(80, 40)))
    image, = [item for item in page["primitives"] if item["kind"] == "image"]
    assert image.get("crop") == expected
    assert envelope.left_out_text(pages.left_out) == named


RED, BLUE = (220, 30, 30), (30, 30, 220)


def colours(rows, left, top, right, bottom):
    """The colours (red, blue, white or other) of a stretch of a page."""
    names = {RED: "red", BLUE: "blue", (255, 255, 255): "white"}
    return {names.get(pixel[:3], "other") for row in rows[top:bottom] for pixel in row[left:right]}


@pytest.mark.parametrize("source, shown", [
    ('r="50000"', {"red"}),
    ('l="50000"', {"blue"}),
    ('l="-100000"', {"white", "red", "blue"}),
    ('l="60000" r="50000"', {"red", "blue"}),
], ids=["left-half", "right-half", "blank-on-the-left", "past-its-size-whole"])
def test_a_cropped_picture_shows_what_its_crop_leaves_inside_its_frame(source, shown):
    doc, pages, page = laid_out(cropped(source) + para("AFTER"),
                                related=picture_parts(png(80, 40, RED, BLUE)))
    image, = [item for item in page["primitives"] if item["kind"] == "image"]
    left, top = round(image["x"]), round(image["y"])
    measurer().register(doc)
    rows = pixels(doc.render_png(pages.display_list, 0).bytes)
    # Within the frame, a pixel in from its edges, where sampling blends none.
    assert colours(rows, left + 1, top + 1, left + 79, top + 39) - {"other"} == shown
    # Nothing of the picture past its frame.
    bands = [(left - 20, top - 20, left + 100, top), (left - 20, top + 40, left + 100, top + 60),
             (left - 20, top, left, top + 40), (left + 80, top, left + 100, top + 40)]
    assert not {"red", "blue"} & set().union(*(colours(rows, *band) for band in bands))
