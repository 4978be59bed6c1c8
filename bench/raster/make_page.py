"""The benchmark page: an A4 DOCX of 45 single-line paragraphs of 11 pt
DejaVu Sans, written straight from WordprocessingML text, and the display
list that sets the same lines inside one-inch margins at DejaVu Sans' own
line height. The full page adds a bordered 5 x 4 table, a cropped
1600 x 1200 JPEG (registered as "rIdPhoto"), a dashed shape filled with a
gradient and a row with a dot leader."""
import io
import random
import zipfile

PARAGRAPHS = 45
WORDS = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
         "incididunt ut labore et dolore magna aliqua enim ad minim veniam quis").split()
POINT_SIZE = 11
MARGIN_PT = 72
# DejaVu Sans' ascent and line height, in ems.
ASCENT = 0.928
LINE_HEIGHT = 1.164
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def lines(seed=3):
    rng = random.Random(seed)
    out = []
    for i in range(PARAGRAPHS):
        text = "%02d " % (i + 1)
        while True:
            word = rng.choice(WORDS)
            if len(text) + len(word) + 1 > 64:
                break
            text += word + " "
        out.append(text.strip())
    return out


def write_docx(path):
    run_props = ('<w:rPr><w:rFonts w:ascii="DejaVu Sans" w:hAnsi="DejaVu Sans"/>'
                 '<w:sz w:val="%d"/></w:rPr>' % (POINT_SIZE * 2))
    paragraphs = "".join('<w:p><w:pPr><w:spacing w:after="0"/></w:pPr><w:r>%s<w:t>%s</w:t>'
                         '</w:r></w:p>' % (run_props, text) for text in lines())
    margin = MARGIN_PT * 20
    section = ('<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="%d" w:right="%d" '
               'w:bottom="%d" w:left="%d" w:header="720" w:footer="720" w:gutter="0"/>'
               '</w:sectPr>' % (margin, margin, margin, margin))
    parts = {
        "[Content_Types].xml":
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" '
            'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/word/document.xml" ContentType="application/'
            'vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
        "_rels/.rels":
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%sofficeDocument" Target="word/document.xml"/>'
            '</Relationships>' % REL,
        "word/document.xml":
            '<w:document xmlns:w="%s"><w:body>%s%s</w:body></w:document>'
            % (W, paragraphs, section),
    }
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in parts.items():
            archive.writestr(name, data)
    with open(path, "wb") as f:
        f.write(out.getvalue())


def drawings(px):
    """What the full page holds beyond the text, in CSS pixels times `px`
    (pixels per point)."""
    out = []
    # A 5 x 4 table under the text, its borders as lines, a word a cell.
    left, top, col, row = 72, 672, 90, 22
    for r in range(5):
        y = round((top + r * row) * px, 3)
        out.append({"kind": "line", "x1": round(left * px, 3), "y1": y,
                    "x2": round((left + 5 * col) * px, 3), "y2": y,
                    "strokeWidth": round(0.75 * px, 3), "color": "#404040",
                    "role": "table-border"})
    for c in range(6):
        x = round((left + c * col) * px, 3)
        out.append({"kind": "line", "x1": x, "y1": round(top * px, 3), "x2": x,
                    "y2": round((top + 4 * row) * px, 3), "strokeWidth": round(0.75 * px, 3),
                    "color": "#404040", "role": "table-border"})
    for r in range(4):
        for c in range(5):
            out.append({"kind": "text", "text": "cell %d.%d" % (r + 1, c + 1),
                        "x": round((left + c * col + 4) * px, 3),
                        "baselineY": round((top + r * row + 15) * px, 3),
                        "width": round((col - 8) * px, 3),
                        "font": "400 %.3fpx DejaVu Sans, sans-serif" % (10 * px),
                        "color": "#000000"})
    # A cropped photograph beside the text.
    out.append({"kind": "image", "relId": "rIdPhoto", "x": round(330 * px, 3),
                "y": round(90 * px, 3), "w": round(200 * px, 3), "h": round(150 * px, 3),
                "crop": {"top": 0.1, "right": 0.05, "bottom": 0.1, "left": 0.05}})
    # A rounded box in a gradient with a dashed outline.
    x, y, w, h, r = 330, 270, 200, 90, 16
    k = 0.5523 * r
    def pt(a, b):
        return round(a * px, 3), round(b * px, 3)
    path = [("move", (x + r, y)), ("line", (x + w - r, y)),
            ("cubic", (x + w - r + k, y, x + w, y + r - k, x + w, y + r)),
            ("line", (x + w, y + h - r)),
            ("cubic", (x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h)),
            ("line", (x + r, y + h)),
            ("cubic", (x + r - k, y + h, x, y + h - r + k, x, y + h - r)),
            ("line", (x, y + r)), ("cubic", (x, y + r - k, x + r - k, y, x + r, y))]
    commands = []
    for kind, values in path:
        points = [pt(values[i], values[i + 1]) for i in range(0, len(values), 2)]
        if kind in ("move", "line"):
            commands.append({"type": kind, "x": points[0][0], "y": points[0][1]})
        else:
            (a, b), (c, d), (e, f) = points
            commands.append({"type": "cubic", "cp1x": a, "cp1y": b, "cp2x": c, "cp2y": d,
                             "x": e, "y": f})
    commands.append({"type": "close"})
    out.append({"kind": "shape", "x": round(x * px, 3), "y": round(y * px, 3),
                "w": round(w * px, 3), "h": round(h * px, 3), "geometryPath": commands,
                "stroke": {"color": "#203060", "width": round(1.5 * px, 3), "dash": "dash"},
                "fillPaint": {"kind": "gradient", "angle": 30, "stops": [
                    {"position": 0, "color": "#f0c040"}, {"position": 100000,
                                                          "color": "#4080e0"}]}})
    # A row with a dot leader to its number.
    base = round(790 * px, 3)
    font = "400 %.3fpx DejaVu Sans, sans-serif" % (11 * px)
    out.append({"kind": "text", "text": "Total", "x": round(72 * px, 3), "baselineY": base,
                "width": round(40 * px, 3), "font": font, "color": "#000000"})
    out.append({"kind": "text", "text": "\t", "x": round(112 * px, 3), "baselineY": base,
                "width": round(380 * px, 3), "font": font, "color": "#000000",
                "leaderGlyphs": {"glyph": ".", "count": 120, "x": round(114 * px, 3),
                                 "advance": round(3 * px, 3)}})
    out.append({"kind": "text", "text": "42", "x": round(500 * px, 3), "baselineY": base,
                "width": round(20 * px, 3), "font": font, "color": "#000000"})
    return out


def display_list(scale=1.0, full=False):
    """Page and lines in CSS pixels times `scale` (1 at 96 dpi); with `full`,
    the drawings too."""
    px = 96 / 72 * scale
    size = POINT_SIZE * px
    primitives = []
    for i, text in enumerate(lines()):
        baseline = (MARGIN_PT + (ASCENT + i * LINE_HEIGHT) * POINT_SIZE) * px
        primitives.append({"kind": "text", "text": text, "x": round(MARGIN_PT * px, 3),
                           "baselineY": round(baseline, 3), "width": round(500 * px, 3),
                           "font": "400 %.3fpx DejaVu Sans, sans-serif" % size,
                           "color": "#000000"})
    if full:
        primitives += drawings(px)
    page = {"pageIndex": 0, "width": round(210 / 25.4 * 96 * scale, 3),
            "height": round(297 / 25.4 * 96 * scale, 3), "primitives": primitives}
    return {"pages": [page]}
