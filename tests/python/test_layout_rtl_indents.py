"""A right-to-left paragraph takes its indents on its own side: the start
indent (`w:left`) on the right, the end indent (`w:right`) on the left, and
a first-line or hanging indent at the right end of its first line. The same
paragraphs left to right keep theirs on the left."""

import pathlib
import sys

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, word_parts

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import measure  # noqa: E402  (lives beside the sample, not in a package)
import page_regions  # noqa: E402

# A Letter page with 1 inch margins: text from x = 96 to x = 720 px.
SECTION = ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
           'w:bottom="1440" w:left="1440"/></w:sectPr>')
LEFT, RIGHT = 96, 720
ARABIC = " ".join(["\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064a\u0643\u0645"] * 30)
LATIN = " ".join(["peace be upon you"] * 24)


def lines(props, rtl=True):
    """Each line's (left, right) edge, top to bottom, of one paragraph."""
    run = ('<w:r><w:rPr><w:rtl/></w:rPr><w:t>%s</w:t></w:r>' % ARABIC if rtl
           else '<w:r><w:t>%s</w:t></w:r>' % LATIN)
    data = docx(None, word_parts(body='<w:p><w:pPr>%s</w:pPr>%s</w:p>%s' % (props, run, SECTION)))
    doc = t.Document.open(data)
    fonts = EXAMPLES / "fonts"
    measurer = measure.Measurer("DejaVu Sans", {
        (False, False): measure.Face.read(fonts / "DejaVuSans.ttf"),
        (True, False): measure.Face.read(fonts / "DejaVuSans-Bold.ttf")})
    page = page_regions.document_pages(doc, measurer, data).display_list.to_dict()["pages"][0]
    found = {}
    for text in page["primitives"]:
        if text["kind"] == "text" and text["text"].strip():
            left, right = found.get(text["baselineY"], (text["x"], text["x"] + text["width"]))
            found[text["baselineY"]] = (min(left, text["x"]),
                                        max(right, text["x"] + text["width"]))
    return [found[key] for key in sorted(found)]


@pytest.mark.parametrize("indent, first, rest", [
    ('w:left="2880"', RIGHT - 192, RIGHT - 192),
    ('w:left="1440" w:hanging="720"', RIGHT - 48, RIGHT - 96),
    ('w:left="720" w:firstLine="720"', RIGHT - 96, RIGHT - 48),
    # The end indent narrows the lines from the left; they still end at the margin.
    ('w:right="2880"', RIGHT, RIGHT),
])
def test_right_to_left_lines_end_at_their_start_indent(indent, first, rest):
    found = lines('<w:bidi/><w:ind %s/>' % indent)
    assert len(found) >= 3
    assert found[0][1] == pytest.approx(first, abs=2)
    assert [right for _, right in found[1:]] == pytest.approx([rest] * (len(found) - 1), abs=2)
    end = LEFT + (192 if "right=" in indent else 0)
    assert min(left for left, _ in found) >= end - 2


@pytest.mark.parametrize("indent, first, rest", [
    ('w:left="2880"', LEFT + 192, LEFT + 192),
    ('w:left="1440" w:hanging="720"', LEFT + 48, LEFT + 96),
])
def test_left_to_right_lines_start_at_their_start_indent(indent, first, rest):
    found = lines('<w:ind %s/>' % indent, rtl=False)
    assert len(found) >= 3
    assert found[0][0] == pytest.approx(first, abs=2)
    assert [left for left, _ in found[1:]] == pytest.approx([rest] * (len(found) - 1), abs=2)
