"""The benchmark page: an A4 DOCX of 45 single-line paragraphs of 11 pt
DejaVu Sans, written straight from WordprocessingML text, and the display
list that sets the same lines inside one-inch margins at DejaVu Sans' own
line height."""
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


def display_list(scale=1.0):
    """Page and lines in CSS pixels times `scale` (1 at 96 dpi)."""
    px = 96 / 72 * scale
    size = POINT_SIZE * px
    primitives = []
    for i, text in enumerate(lines()):
        baseline = (MARGIN_PT + (ASCENT + i * LINE_HEIGHT) * POINT_SIZE) * px
        primitives.append({"kind": "text", "text": text, "x": round(MARGIN_PT * px, 3),
                           "baselineY": round(baseline, 3), "width": round(500 * px, 3),
                           "font": "400 %.3fpx DejaVu Sans, sans-serif" % size,
                           "color": "#000000"})
    page = {"pageIndex": 0, "width": round(210 / 25.4 * 96 * scale, 3),
            "height": round(297 / 25.4 * 96 * scale, 3), "primitives": primitives}
    return {"pages": [page]}
