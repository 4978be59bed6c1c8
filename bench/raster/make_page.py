"""The benchmark page: an A4 DOCX of 45 single-line paragraphs of 11 pt
DejaVu Sans written with python-docx (a benchmark-only dependency), and the
display list that puts the same lines where pdftotext finds them in
LibreOffice's PDF of it."""
import random
import re
import subprocess

PARAGRAPHS = 45
WORDS = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
         "incididunt ut labore et dolore magna aliqua enim ad minim veniam quis").split()
# pdftotext's line boxes reach 0.35 em below the baseline.
DESCENT = 0.35
POINT_SIZE = 11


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
    import docx
    from docx.shared import Mm, Pt
    document = docx.Document()
    section = document.sections[0]
    section.page_width, section.page_height = Mm(210), Mm(297)
    style = document.styles["Normal"]
    style.font.name = "DejaVu Sans"
    style.font.size = Pt(POINT_SIZE)
    style.paragraph_format.space_after = Pt(0)
    for text in lines():
        document.add_paragraph(text)
    document.save(path)


def pdf_lines(pdf):
    """(xMin, yMax, text) of each line pdftotext -bbox-layout finds, in points."""
    xhtml = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], check=True,
                           capture_output=True, text=True).stdout
    found = []
    first_page = xhtml.split("</page>")[0]
    for attrs, body in re.findall(r"<line ([^>]*)>(.*?)</line>", first_page, re.S):
        box = dict(re.findall(r'(\w+)="([\d.]+)"', attrs))
        words = re.findall(r"<word[^>]*>(.*?)</word>", body)
        found.append((float(box["xMin"]), float(box["yMax"]), " ".join(words)))
    return found


def display_list(pdf, scale=1.0):
    """Page and lines in CSS pixels times `scale` (1 at 96 dpi)."""
    px = 96 / 72 * scale
    size = POINT_SIZE * px
    primitives = []
    for x, y_max, text in pdf_lines(pdf):
        baseline = (y_max - DESCENT * POINT_SIZE) * px
        primitives.append({"kind": "text", "text": text, "x": round(x * px, 3),
                           "baselineY": round(baseline, 3), "width": round(500 * px, 3),
                           "font": "400 %.3fpx DejaVu Sans, sans-serif" % size,
                           "color": "#000000"})
    page = {"pageIndex": 0, "width": round(210 / 25.4 * 96 * scale, 3),
            "height": round(297 / 25.4 * 96 * scale, 3), "primitives": primitives}
    return {"pages": [page]}
