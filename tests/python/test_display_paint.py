"""What the main job's pages paint over what: a table's cell shading lies
beneath every rule, and a paragraph's box takes in a first line that hangs
out past the others."""

import pathlib
import sys

import tarnwickdale_docx as t
from docx_builder import docx, word_parts
from png_reader import pixels

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import measure  # noqa: E402  (lives beside the sample, not in a package)
import page_regions  # noqa: E402

# A Letter page with 1 inch margins: text from x = 96 to x = 720 px.
SECTION = ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
           'w:bottom="1440" w:left="1440"/></w:sectPr>')
LEFT = 96


def laid_out(body):
    """The document and the sample's pages of a package holding `body`."""
    data = docx(None, word_parts(body=body + SECTION))
    doc = t.Document.open(data)
    fonts = EXAMPLES / "fonts"
    measurer = measure.Measurer("DejaVu Sans", {
        (False, False): measure.Face.read(fonts / "DejaVuSans.ttf"),
        (True, False): measure.Face.read(fonts / "DejaVuSans-Bold.ttf")})
    pages = page_regions.document_pages(doc, measurer, data)
    measurer.register(doc)
    return doc, pages


def primitives(pages):
    return pages.display_list.to_dict()["pages"][0]["primitives"]


def shaded_table():
    """3 x 3 cells with single 1 pt rules on every edge, rows 1 and 3 shaded."""
    rule = '<w:%s w:val="single" w:sz="8" w:space="0" w:color="000000"/>'
    borders = "".join(rule % side for side in ("top", "left", "bottom", "right", "insideH",
                                                  "insideV"))
    rows = ""
    for shaded in (True, False, True):
        fill = '<w:shd w:val="clear" w:color="auto" w:fill="A0A0A0"/>' if shaded else ""
        cell = '<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/>%s</w:tcPr><w:p/></w:tc>' % fill
        rows += "<w:tr>%s</w:tr>" % (cell * 3)
    return ('<w:tbl><w:tblPr><w:tblW w:w="6000" w:type="dxa"/><w:tblBorders>%s</w:tblBorders>'
            '</w:tblPr><w:tblGrid>%s</w:tblGrid>%s</w:tbl><w:p/>'
            % (borders, '<w:gridCol w:w="2000"/>' * 3, rows))


def covers(rect, line):
    half = line["strokeWidth"] / 2
    return (rect["x"] < max(line["x1"], line["x2"]) + half
            and rect["x"] + rect["w"] > min(line["x1"], line["x2"]) - half
            and rect["y"] < max(line["y1"], line["y2"]) + half
            and rect["y"] + rect["h"] > min(line["y1"], line["y2"]) - half)


def test_no_cell_fill_is_painted_over_a_rule():
    _, pages = laid_out(shaded_table())
    painted = primitives(pages)
    rules = [(i, item) for i, item in enumerate(painted) if item["kind"] == "line"]
    fills = [(i, item) for i, item in enumerate(painted) if item["kind"] == "rect"]
    assert len(rules) == 24 and len(fills) == 6
    assert not [(i, j) for j, line in rules for i, rect in fills if i > j and covers(rect, line)]


def test_a_rule_between_shaded_cells_is_as_dark_as_between_plain_ones():
    doc, pages = laid_out(shaded_table())
    painted = primitives(pages)
    rows = pixels(doc.render_png(pages.display_list, 0).bytes)
    # The rule between the first and second column, through a shaded and a plain row.
    inner = sorted({item["x1"] for item in painted if item["kind"] == "line"
                    and item["x1"] == item["x2"]})[1]
    fills = sorted({(item["y"], item["h"]) for item in painted if item["kind"] == "rect"})
    shaded_y = int(fills[0][0] + fills[0][1] / 2)
    plain_y = int(fills[0][0] + fills[0][1] * 1.5)

    def darkest(y):
        return min(sum(rows[y][x][:3]) for x in range(int(inner) - 2, int(inner) + 3))

    assert darkest(shaded_y) <= darkest(plain_y) + 24


def test_a_box_takes_in_a_hanging_first_line():
    rule = '<w:%s w:val="single" w:sz="4" w:space="1" w:color="000000"/>'
    box = "<w:pBdr>%s</w:pBdr>" % "".join(rule % side for side in ("top", "left", "bottom",
                                                                    "right"))
    text = " ".join(["hanging"] * 40)
    _, pages = laid_out('<w:p><w:pPr>%s<w:ind w:left="1440" w:hanging="1440"/></w:pPr>'
                        '<w:r><w:t>%s</w:t></w:r></w:p>' % (box, text))
    painted = primitives(pages)
    texts = [item for item in painted if item["kind"] == "text" and item["text"].strip()]
    first = min(texts, key=lambda item: item["baselineY"])
    later = [item for item in texts if item["baselineY"] > first["baselineY"]]
    assert later and min(item["x"] for item in later) > LEFT + 90
    sides = sorted(item["x1"] for item in painted
                   if item["kind"] == "line" and item["x1"] == item["x2"])
    assert sides[0] < first["x"] <= LEFT + 1
