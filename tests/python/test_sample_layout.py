"""The sample lays paragraphs out as their package formats them: sizes,
spacing and indents from the styles, list markers at their level's indent,
tab stops with leaders, page breaks, CJK text, and each paragraph's format
found by its place in its story."""

import pathlib
import sys

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p, word_parts

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import envelope  # noqa: E402  (lives beside the sample, not in a package)
import measure  # noqa: E402

# A Letter page with 1 inch margins: text from x = 96 to x = 720 px.
SECTION = ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" '
           'w:bottom="1440" w:left="1440"/></w:sectPr>')
LEFT, RIGHT = 96, 720
STYLES = (
    '<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault>'
    '<w:pPrDefault><w:pPr><w:spacing w:after="160" w:line="259" w:lineRule="auto"/></w:pPr>'
    '</w:pPrDefault></w:docDefaults>'
    '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"/>'
    '<w:style w:type="paragraph" w:styleId="Heading1"><w:basedOn w:val="Normal"/>'
    '<w:pPr><w:keepNext/><w:spacing w:before="240"/></w:pPr><w:rPr><w:b/><w:sz w:val="32"/>'
    '</w:rPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="Title"><w:basedOn w:val="Normal"/>'
    '<w:rPr><w:sz w:val="52"/></w:rPr></w:style>')


def measurer():
    fonts = EXAMPLES / "fonts"
    return measure.Measurer("DejaVu Sans", {
        (False, False): measure.Face.read(fonts / "DejaVuSans.ttf"),
        (True, False): measure.Face.read(fonts / "DejaVuSans-Bold.ttf")})


def pages(body, styles=STYLES, numbering=None):
    """The display list's pages of the sample's layout of a package holding
    `body` (a Letter section closes it)."""
    data = docx(None, word_parts(styles=styles, numbering=numbering, body=body + SECTION))
    doc = t.Document.open(data)
    measured, _, _ = envelope.document_envelope(doc, measurer(), data)
    return doc.layout(measured).display_list.to_dict()["pages"]


def texts(page):
    return [item for item in page["primitives"] if item["kind"] == "text" and item["text"]]


def font_px(text):
    return float(text["font"].split("px")[0].split()[-1])


def lines(page):
    """Each line's (left, right) edge, in the order the page holds them."""
    found = {}
    for text in texts(page):
        if text["text"].strip():
            key = (text["baselineY"],)
            left, right = found.get(key, (text["x"], text["x"] + text["width"]))
            found[key] = (min(left, text["x"]), max(right, text["x"] + text["width"]))
    return [found[key] for key in sorted(found)]


def para(text, props="", run_props=""):
    return ('<w:p><w:pPr>%s</w:pPr><w:r><w:rPr>%s</w:rPr><w:t xml:space="preserve">%s</w:t>'
            '</w:r></w:p>' % (props, run_props, text))


@pytest.mark.parametrize("props, run_props, px, bold", [
    # The run's own size wins over its style's; the style's bold stays.
    ('<w:pStyle w:val="Heading1"/>', '<w:sz w:val="20"/>', 13.333, True),
    ('<w:pStyle w:val="Heading1"/>', "", 21.333, True),
    ('<w:pStyle w:val="Title"/>', "", 34.667, False),
    ("", "", 14.667, False),
    # A size that is no number, or past any font's, falls back to the style's.
    ('<w:pStyle w:val="Title"/>', '<w:sz w:val="big"/>', 34.667, False),
    ("", '<w:sz w:val="99999"/>', 14.667, False),
], ids=["heading-run-10pt", "heading-16pt", "title-26pt", "defaults-11pt", "not-a-number",
        "too-large"])
def test_sizes_and_weights_come_from_the_styles(props, run_props, px, bold):
    text, = texts(pages(para("Words", props, run_props))[0])
    assert font_px(text) == pytest.approx(px, abs=0.001)
    assert text["font"].startswith("700 " if bold else "400 ")


def baselines(styles):
    return [text["baselineY"] for text in texts(pages(
        para("One") + para("Two", '<w:pStyle w:val="Heading1"/>') + para("Three"), styles)[0])]


@pytest.mark.parametrize("change, moved", [
    # Heading1's space before, larger than the 8 pt after "One", grows by 12 pt.
    (('<w:spacing w:before="240"/>', '<w:spacing w:before="480"/>'), [0, 16, 16]),
    # The space after every paragraph grows from 8 to 24 pt: "Two" moves down by
    # what it passes Heading1's 12 pt before, "Three" by that and the whole growth.
    (('w:after="160"', 'w:after="480"'), [0, 16, 37.333]),
    # Exact line heights of 30 pt.
    (('w:line="259" w:lineRule="auto"', 'w:line="600" w:lineRule="exact"'), None),
], ids=["before", "after", "exact-lines"])
def test_spacing_and_line_heights_come_from_the_styles(change, moved):
    plain, changed = baselines(STYLES), baselines(STYLES.replace(*change))
    if moved is None:
        # Each line is 40 px tall, its text standing on its descent above the bottom.
        face = measurer().face(False, False)
        sink = face.descent(21.333) - face.descent(14.667)
        assert [b - a for a, b in zip(changed, changed[1:])] == pytest.approx(
            [40 + 16 - sink, 40 + 10.667 + sink], abs=0.01)
    else:
        assert [b - a for a, b in zip(plain, changed)] == pytest.approx(moved, abs=0.01)


LONG = "Words wrap under the indent of the paragraph they belong to. " * 6


def test_a_hanging_indent_hangs_the_first_line():
    page = pages(para(LONG, '<w:ind w:left="1440" w:hanging="720"/>'))[0]
    starts = [left for left, _ in lines(page)]
    assert len(starts) > 2
    assert starts[0] == pytest.approx(LEFT + 48, abs=0.01)
    assert starts[1:] == [pytest.approx(LEFT + 96, abs=0.01)] * (len(starts) - 1)
    assert max(right for _, right in lines(page)) <= RIGHT + 1


@pytest.mark.parametrize("indent, first, rest, reach", [
    # A negative indent sets the lines out into the margin, and the lines
    # are as much wider; first-line and hanging indents count from it.
    ('<w:ind w:left="-720"/>', -48, -48, 0),
    ('<w:ind w:left="-1080" w:firstLine="1080"/>', 0, -72, 0),
    ('<w:ind w:left="-720" w:firstLine="1440"/>', 48, -48, 0),
    ('<w:ind w:left="-720" w:hanging="360"/>', -72, -48, 0),
    ('<w:ind w:left="-720" w:right="-720"/>', -48, -48, 48),
    # Never past the page's edge, however far the indents reach.
    ('<w:ind w:left="-3000"/>', -96, -96, 0),
    ('<w:ind w:left="-720" w:hanging="3000"/>', -96, -48, 0),
    ('<w:ind w:left="-31680" w:right="-31680"/>', -96, -96, 96),
])
def test_a_negative_indent_sets_the_lines_out_into_the_margin(indent, first, rest, reach):
    edges = lines(pages(para(LONG, indent))[0])
    starts = [left for left, _ in edges]
    assert len(starts) > 2
    assert starts[0] == pytest.approx(LEFT + first, abs=0.01)
    assert starts[1:] == [pytest.approx(LEFT + rest, abs=0.01)] * (len(starts) - 1)
    # Filled to the room they have: a full line reaches within a word of its end.
    ends = [right for _, right in edges[:-1]]
    assert max(ends) <= RIGHT + reach + 5
    assert min(ends) >= RIGHT + reach - 80


@pytest.mark.parametrize("indent, end", [
    ('<w:ind w:right="-720"/>', RIGHT + 48),
    ('<w:ind w:right="-3000"/>', 816),
])
def test_a_negative_right_indent_ends_right_aligned_lines_in_the_margin(indent, end):
    edges = lines(pages(para(LONG, indent + '<w:jc w:val="right"/>'))[0])
    assert len(edges) > 2
    assert [right for _, right in edges] == [pytest.approx(end, abs=0.01)] * len(edges)


@pytest.mark.parametrize("indent", [
    '<w:ind w:left="20000"/>', '<w:ind w:right="20000"/>', '<w:ind w:firstLine="20000"/>',
    '<w:ind w:left="9000" w:right="9000"/>', '<w:ind w:left="-99999" w:hanging="abc"/>',
])
def test_indents_too_large_or_bad_keep_text_on_the_page(indent):
    edges = lines(pages(para(LONG, indent))[0])
    # A line's trailing space may hang past the margin; a negative indent
    # sets the lines out as far as the page's edge.
    low = 0 if "-" in indent else LEFT
    assert edges and all(low - 0.01 <= left and right <= RIGHT + 5 for left, right in edges)


@pytest.mark.parametrize("spacing", [
    '<w:spacing w:line="30000" w:lineRule="exact"/>', '<w:spacing w:before="30000"/>',
    '<w:spacing w:line="-240" w:after="-9" w:before="1e9"/>',
])
def test_spacing_too_large_or_bad_keeps_text_on_the_page(spacing):
    for page in pages(para("Words", spacing) + para("after")):
        assert all(96 <= text["baselineY"] <= 1056 - 96 for text in texts(page))


NUMBERING = ('<w:abstractNum w:abstractNumId="0">' + "".join(
    '<w:lvl w:ilvl="%d"><w:numFmt w:val="bullet"/><w:lvlText w:val="\uf0b7"/>'
    '<w:pPr><w:ind w:left="%d" w:hanging="360"/></w:pPr>'
    '<w:rPr><w:rFonts w:ascii="Symbol" w:hAnsi="Symbol"/></w:rPr></w:lvl>' % (level, 720 * (level + 1))
    for level in range(3)) + '</w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>')


def test_list_markers_stand_at_their_levels_indent_and_wrapped_lines_under_the_text():
    body = "".join(para("Item %d %s" % (level, LONG if level == 2 else ""),
                        '<w:numPr><w:ilvl w:val="%d"/><w:numId w:val="1"/></w:numPr>' % level)
                   for level in range(3))
    page = pages(body, numbering=NUMBERING)[0]
    markers = [text for text in texts(page) if text["text"] == "\u2022"]
    assert [marker["x"] for marker in markers] == [
        pytest.approx(LEFT + 48 * level + 24, abs=0.01) for level in range(3)]
    words = [text for text in texts(page) if text["text"] != "\u2022"]
    item = [text["x"] for text in words if text["text"].startswith("Item")]
    assert item == [pytest.approx(LEFT + 48 * (level + 1), abs=0.01) for level in range(3)]
    wrapped = sorted({text["x"] for text in words if text.get("lineIndex", 0) > 0})
    assert wrapped == [pytest.approx(LEFT + 144, abs=0.01)]


def test_a_list_numbered_through_its_style_hangs_from_the_styles_indent():
    # The style indents 360 twips, its list's level 720 hanging 360: the
    # number stands at the margin and the text at the style's indent.
    styles = STYLES + ('<w:style w:type="paragraph" w:styleId="ListBullet"><w:pPr><w:numPr>'
                       '<w:numId w:val="1"/></w:numPr><w:ind w:left="360"/></w:pPr></w:style>')
    page = pages(para("Styled item", '<w:pStyle w:val="ListBullet"/>'), styles=styles,
                 numbering=NUMBERING)[0]
    marker, item = texts(page)
    assert (marker["text"], item["text"]) == ("\u2022", "Styled item")
    assert (marker["x"], item["x"]) == (pytest.approx(LEFT, abs=0.01),
                                        pytest.approx(LEFT + 24, abs=0.01))


def test_a_right_tab_stop_with_dots_ends_its_text_at_the_margin():
    props = '<w:tabs><w:tab w:val="right" w:leader="dot" w:pos="9360"/></w:tabs>'
    body = ('<w:p><w:pPr>%s</w:pPr><w:r><w:t>Chapter 1</w:t></w:r><w:r><w:tab/></w:r>'
            '<w:r><w:t>7</w:t></w:r></w:p>' % props)
    chapter, dots, seven = texts(pages(body)[0])
    assert (chapter["text"], seven["text"]) == ("Chapter 1", "7")
    assert seven["x"] + seven["width"] == pytest.approx(RIGHT, abs=1)
    assert set(dots["text"]) == {"."} and len(dots["text"]) > 100
    assert dots["x"] == pytest.approx(chapter["x"] + chapter["width"], abs=0.01)
    assert dots["x"] + dots["width"] == pytest.approx(seven["x"], abs=0.01)


@pytest.mark.parametrize("body", [
    '<w:p><w:r><w:t>Before</w:t><w:br w:type="page"/><w:t>After</w:t></w:r></w:p>',
    para("Before") + para("After", "<w:pageBreakBefore/>"),
    '<w:p><w:r><w:t>Before</w:t></w:r><w:r><w:br w:type="page"/></w:r></w:p>' + para("After"),
], ids=["inside", "page-break-before", "closing"])
def test_a_page_break_puts_what_follows_on_the_next_page(body):
    first, second = pages(body)
    assert [text["text"] for text in texts(first)] == ["Before"]
    after, = texts(second)
    assert after["text"] == "After" and after["baselineY"] < 96 + 30


def test_cjk_text_without_spaces_wraps_within_the_text_width():
    page = pages(para("\u6f22\u5b57\u304b\u306a\u4ea4\u3058\u308a\u6587" * 25))[0]
    edges = lines(page)
    assert len(edges) > 1
    assert all(LEFT - 0.01 <= left and right <= RIGHT + 0.01 for left, right in edges)


def test_a_repeated_paragraph_id_keeps_each_paragraph_its_own_format():
    body = (p("First", para_id="60000001")
            + '<w:p w14:paraId="60000001"><w:pPr><w:jc w:val="right"/></w:pPr>'
              '<w:r><w:t>Second</w:t></w:r></w:p>')
    first, second = texts(pages(body)[0])
    assert first["x"] == pytest.approx(LEFT, abs=0.01)
    assert second["x"] + second["width"] == pytest.approx(RIGHT, abs=1)


def test_a_cell_in_a_content_control_keeps_its_own_alignment():
    cell = '<w:tc><w:tcPr><w:tcW w:w="3000" w:type="dxa"/></w:tcPr>%s</w:tc>'
    row = (cell % para("one") + '<w:sdt><w:sdtContent>%s</w:sdtContent></w:sdt>' % (
        cell % para("two", '<w:jc w:val="right"/>')) + cell % para("three"))
    body = ('<w:tbl><w:tblGrid>%s</w:tblGrid><w:tr>%s</w:tr></w:tbl>' % (
        '<w:gridCol w:w="3000"/>' * 3, row)) + para("after")
    found = {text["text"]: text for text in texts(pages(body)[0])}
    # The table moves left by its cell margin, so that cell text lines up
    # with the text around it.
    padding, cell_px = 108 / 15, 200
    assert found["one"]["x"] == pytest.approx(LEFT, abs=0.01)
    assert found["two"]["x"] + found["two"]["width"] == pytest.approx(
        LEFT - padding + 2 * cell_px - padding, abs=1)
    assert found["three"]["x"] == pytest.approx(LEFT + 2 * cell_px, abs=1)
