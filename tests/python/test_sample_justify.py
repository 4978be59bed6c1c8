"""Justified paragraphs as the sample lays them out and paints them: the
measurer hands a stretch of spaces over together with the word beside it,
and every word of a stretched line still stands apart from the next, the
line's ink ending at the right margin."""

import pathlib
import sys

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, word_parts
from png_reader import pixels
from test_sample_pages import measurer

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import page_regions  # noqa: E402  (lives beside the sample, not in a package)

# A Letter page with 1 inch margins: text from x = 96 to x = 720 px.
SECTION = ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
           'w:bottom="1440" w:left="1440"/></w:sectPr>')
LEFT, RIGHT = 96, 720
JUSTIFY = '<w:jc w:val="both"/>'

# Three to five spaces after each sentence, as typed.
SPACED = ("Auto-configure.   Do not let the user configure things.    Networking is one of "
          "the most complicated areas of our system.    Asking a novice to choose between "
          "network settings is asking for trouble.     Find what the system needs on its "
          "own and leave the choice to those who ask for it.")
SINGLE = " ".join(SPACED.split())


def paragraph(text, props=""):
    return ('<w:p><w:pPr>%s</w:pPr><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>'
            % (props, text))


def rendered(body):
    """The first page's display list and pixel rows, laid out and painted
    as the sample does it."""
    data = docx(None, word_parts(body=body + SECTION))
    doc = t.Document.open(data)
    faces = measurer()
    pages = page_regions.document_pages(doc, faces, data)
    faces.register(doc)
    return (pages.display_list.to_dict()["pages"][0],
            pixels(doc.render_png(pages.display_list, 0).bytes))


def first_lines(page):
    """The baselines of the paragraphs' first lines, top to bottom."""
    return sorted({round(q["baselineY"]) for q in page["primitives"]
                   if q["kind"] == "text" and q.get("lineIndex") == 0 and q["text"].strip()})


def line_ink(rows, baseline):
    """The inked columns of the line on `baseline`, from the tops of its
    capitals to the bottom of its descenders."""
    band = rows[baseline - 12:baseline + 4]
    return sorted({x for row in band for x, pixel in enumerate(row)
                   if pixel[:3] != (255, 255, 255)})


def gaps(columns):
    """The blanks of at least 3 px between inked columns."""
    return [(a, b) for a, b in zip(columns, columns[1:]) if b - a - 1 >= 3]


@pytest.mark.parametrize("text", [SPACED, SINGLE], ids=["spaced", "single"])
def test_a_justified_line_keeps_its_words_apart_and_ends_at_the_margin(text):
    # The same words aligned left in a second paragraph break the same way.
    page, rows = rendered(paragraph(text, JUSTIFY) + paragraph(text))
    justified, left = (line_ink(rows, baseline) for baseline in first_lines(page))
    assert justified[0] == left[0] == LEFT
    assert len(gaps(justified)) == len(gaps(left)) >= 8
    assert justified[-1] + 1 == pytest.approx(RIGHT, abs=3)


def test_a_justified_line_of_spaces_paints_nothing_past_its_edge():
    # A line of one word and a thousand spaces, and one of spaces only,
    # each followed by a line that makes it no paragraph's last.
    page, rows = rendered(paragraph("word" + " " * 1000 + "next words here", JUSTIFY)
                          + paragraph(" " * 1000 + "after", JUSTIFY))
    inked = [x for row in rows for x, pixel in enumerate(row) if pixel[:3] != (255, 255, 255)]
    assert inked and LEFT <= min(inked) and max(inked) < RIGHT
