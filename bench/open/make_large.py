"""Writes the large document of the open benchmark with python-docx, so the
input comes from a real client: a few thousand paragraphs with mixed run
formatting, headings, bulleted and numbered lists, tables, and a header and
footer in every section.

    python3 bench/open/make_large.py out.docx [paragraphs]
"""
import random
import sys

import docx
from docx.enum.section import WD_SECTION
from docx.shared import Pt, RGBColor

WORDS = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
         "incididunt ut labore et dolore magna aliqua ut enim ad minim veniam quis nostrud "
         "exercitation ullamco laboris nisi aliquip ex ea commodo consequat").split()


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


def build(path, paragraphs=4000, seed=7):
    rng = random.Random(seed)
    document = docx.Document()
    written = 0
    section_every = paragraphs // 4
    while written < paragraphs:
        if written and written % section_every == 0:
            document.add_section(WD_SECTION.NEW_PAGE)
        section = document.sections[-1]
        if not section.header.paragraphs[0].text:
            section.header.is_linked_to_previous = False
            section.header.paragraphs[0].text = "Header of section %d" % len(document.sections)
            section.footer.is_linked_to_previous = False
            section.footer.paragraphs[0].text = "Footer {page} %d" % len(document.sections)
        kind = written % 40
        if kind == 0:
            document.add_heading(sentence(rng, 4), level=1 + written % 3)
            written += 1
        elif kind in (10, 11, 12):
            document.add_paragraph(sentence(rng, 8), style="List Bullet")
            written += 1
        elif kind in (20, 21):
            document.add_paragraph(sentence(rng, 8), style="List Number")
            written += 1
        elif kind == 30:
            rows, cols = 4, 3
            table = document.add_table(rows=rows, cols=cols)
            table.style = "Table Grid"
            for r in range(rows):
                for c in range(cols):
                    table.cell(r, c).text = sentence(rng, 3)
            written += rows * cols
        else:
            paragraph = document.add_paragraph()
            for _ in range(rng.randint(2, 6)):
                run = paragraph.add_run(sentence(rng, rng.randint(3, 12)) + " ")
                run.bold = rng.random() < 0.2
                run.italic = rng.random() < 0.2
                if rng.random() < 0.15:
                    run.font.size = Pt(rng.choice((9, 11, 14, 18)))
                if rng.random() < 0.1:
                    run.font.color.rgb = RGBColor(0xC0, 0x20, 0x20)
                if rng.random() < 0.1:
                    run.underline = True
            written += 1
    document.save(path)


if __name__ == "__main__":
    build(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 4000)
