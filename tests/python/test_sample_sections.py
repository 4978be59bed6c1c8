"""Each section of a document laid out on its own page: its size, margins
and columns, how it starts (a new page, an even or odd one, a new column or
on down the same page), and on each page its own section's headers,
footers, page numbers and page borders."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, story_xml, word_parts
from test_sample_pages import EXAMPLES, measurer, para, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)
import page_regions  # noqa: E402

PORTRAIT, LANDSCAPE = (12240, 15840), (15840, 12240)  # Letter, in twips
PAGE_BREAK = '<w:p><w:r><w:br w:type="page"/></w:r></w:p>'
LONG = " ".join(["Words enough to fill several lines of a page."] * 12)


def sect(inner="", size=PORTRAIT, start=None, margins=True):
    """A section's properties: `inner` first, a Letter page (or `size`)
    with 1 inch margins unless `margins` is False, and how it starts."""
    kind = '<w:type w:val="%s"/>' % start if start else ""
    page = ('<w:pgSz w:w="%d" w:h="%d"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" '
            'w:left="1440" w:header="720" w:footer="720"/>' % size) if margins else ""
    return "<w:sectPr>%s%s%s</w:sectPr>" % (kind, inner, page)


def body_of(sections):
    """Body XML of (paragraph texts, section properties) pairs, each
    section's properties closing its last paragraph, the last section's
    closing the body. A text None stands for a page break."""
    out = ""
    for index, (words, props) in enumerate(sections):
        last = index == len(sections) - 1
        for at, text in enumerate(words):
            closing = at == len(words) - 1 and not last
            out += PAGE_BREAK if text is None else para(text, props if closing else "")
        if last:
            out += props
    return out


def pages_of(sections, stories=(), settings=None):
    """The document and its Pages; `stories` are (Id, "header" or "footer",
    inner XML) of the headers and footers the sections name."""
    related = [(rel, kind, "%s%d.xml" % (kind, at), story_xml(kind[0] + "dr" if kind ==
                                                               "header" else "ftr", inner))
               for at, (rel, kind, inner) in enumerate(stories, 1)]
    data = docx(None, word_parts(body=body_of(sections), related=related, settings=settings))
    doc = t.Document.open(data)
    return doc, page_regions.document_pages(doc, measurer(), data)


def page_of(pages, text):
    """The number of the page whose primitives show `text`, or None."""
    for number, page in enumerate(pages.display_list.to_dict()["pages"], 1):
        if text in texts(page["primitives"]):
            return number
    return None


def fragments_of(pages, text_start):
    """(page number, fragment) of each paragraph fragment whose lines
    start with `text_start`."""
    out = []
    for page in pages.layout.to_dict()["pages"]:
        for fragment in page["fragments"]:
            lines = fragment.get("resolvedLines") or []
            words = [segment.get("text", "") for segment in lines[0]["segments"]] if lines else []
            if "".join(words).startswith(text_start):
                out.append((page["number"], fragment))
    return out


def test_a_landscape_section_is_laid_out_on_its_own_page_at_its_own_width():
    _, pages = pages_of([(["P " + LONG], sect()), (["L " + LONG], sect(size=LANDSCAPE))])
    laid = pages.layout.to_dict()["pages"]
    assert [(page["size"]["w"], page["size"]["h"]) for page in laid] == [(816, 1056),
                                                                          (1056, 816)]
    (_, portrait), = fragments_of(pages, "P ")
    (page, landscape), = fragments_of(pages, "L ")
    assert page == 2 and (portrait["width"], landscape["width"]) == (624, 864)
    # Measured at its own width, the same text takes fewer, longer lines.
    assert landscape["toLine"] - landscape["fromLine"] < portrait["toLine"] - portrait["fromLine"]
    assert pages.left_out == {} and pages.note is None


@pytest.mark.parametrize("start, page_of_b, fillers", [
    ("continuous", 1, []),
    ("nextPage", 2, []),
    (None, 2, []),  # a section that names no start starts a new page
    ("evenPage", 2, []),
    ("oddPage", 3, [2]),  # page 2 is left blank
    ("nextColumn", 2, []),  # one column: the next column is on the next page
])
def test_a_section_starts_where_its_break_type_says(start, page_of_b, fillers):
    _, pages = pages_of([(["A"], sect()), (["B"], sect(start=start))])
    assert page_of(pages, "A") == 1 and page_of(pages, "B") == page_of_b
    laid = pages.layout.to_dict()["pages"]
    assert [page["number"] for page in laid if page.get("parityFiller")] == fillers


def test_a_continuous_two_column_section_balances_its_columns_below_the_text_before_it():
    two = '<w:cols w:num="2" w:space="720"/>'
    words = ["Item %d" % n for n in range(6)]
    _, pages = pages_of([(["Intro " + LONG], sect()), (words, sect(two, start="continuous")),
                         (["After"], sect(start="continuous"))])
    assert len(pages.layout.to_dict()["pages"]) == 1
    placed = [fragments_of(pages, word)[0][1] for word in words]
    (_, intro), = fragments_of(pages, "Intro ")
    (_, after), = fragments_of(pages, "After")
    column = (624 - 48) / 2
    # Below the one-column text, three items to a column, each column's width.
    assert all(item["y"] >= intro["y"] + intro["height"] for item in placed)
    assert [item["x"] for item in placed] == [96] * 3 + [96 + column + 48] * 3
    assert all(item["width"] == column for item in placed)
    assert [item["y"] for item in placed[:3]] == [item["y"] for item in placed[3:]]
    # The section after goes on below the balanced columns, across the page.
    assert after["y"] >= placed[2]["y"] + placed[2]["height"] and after["width"] == 624


def header_refs(*refs):
    return "".join('<w:%sReference w:type="%s" r:id="%s"/>' % ref for ref in refs)


PAGE_FIELD = ('<w:p><w:r><w:t xml:space="preserve">Page </w:t></w:r><w:fldSimple w:instr=" PAGE '
              '"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>')


def region_texts(page, kind):
    return sorted(texts((page.get(kind) or {}).get("primitives", [])))


def test_each_page_shows_its_own_sections_headers_footers_and_numbers():
    stories = [("rId7", "header", para("H one")), ("rId8", "header", para("H two")),
               ("rId9", "header", para("H two first")), ("rId10", "footer", PAGE_FIELD)]
    roman = '<w:pgNumType w:fmt="lowerRoman" w:start="1"/>'
    _, pages = pages_of([
        (["A", None, "B"], sect(header_refs(("header", "default", "rId7"),
                                            ("footer", "default", "rId10")))),
        # Its own default and title-page headers, numbered anew in lower Roman.
        (["C", None, "D"], sect(header_refs(("header", "default", "rId8"),
                                            ("header", "first", "rId9")) + "<w:titlePg/>"
                                + roman)),
        # No header of its own: the previous section's default one; its
        # numbers go on from the section before, in decimal.
        (["E"], sect()),
    ], stories)
    listed = pages.display_list.to_dict()["pages"]
    assert [page_of(pages, text) for text in "ABCDE"] == [1, 2, 3, 4, 5]
    assert [region_texts(page, "header") for page in listed] == [
        ["H one"], ["H one"], ["H two first"], ["H two"], ["H two"]]
    assert [page["pageLabel"] for page in listed] == ["1", "2", "i", "ii", "3"]
    # The default footer the later sections take from the first shows each
    # page's label; a title page no section gives a first-page footer has none.
    assert [region_texts(page, "footer") for page in listed] == [
        ["1", "Page "], ["2", "Page "], [], ["Page ", "ii"], ["3", "Page "]]


RED = 'w:val="single" w:sz="12" w:space="24" w:color="FF0000"'
BORDERS = '<w:pgBorders w:offsetFrom="page">%s</w:pgBorders>' % "".join(
    "<w:%s %s/>" % (side, RED) for side in ("top", "left", "bottom", "right"))


@pytest.mark.parametrize("first, second, shown", [
    (BORDERS, "", [True, False]),
    ("", BORDERS, [False, True]),
])
def test_page_borders_are_drawn_on_their_own_sections_pages(first, second, shown):
    _, pages = pages_of([(["A"], sect(first)), (["B"], sect(second))])
    listed = pages.display_list.to_dict()["pages"]
    assert [bool(page.get("pageBorders")) for page in listed] == shown


def test_a_later_section_without_a_page_size_takes_the_default_page():
    _, pages = pages_of([(["A"], sect(size=LANDSCAPE)), (["B"], sect(margins=False))])
    laid = pages.layout.to_dict()["pages"]
    assert [(page["size"]["w"], page["size"]["h"]) for page in laid] == [(1056, 816),
                                                                          (816, 1056)]
    assert laid[1]["margins"]["left"] == 96
    assert pages.note == ("section 2 gives no page size and margins that leave room for text; "
                          "using the default page (8.5 x 11 in, 1 in margins) there")


def test_a_document_of_one_section_is_laid_out_without_section_breaks():
    doc = t.Document.open_path(EXAMPLES / "sample.docx")
    data = (EXAMPLES / "sample.docx").read_bytes()
    layout_input, _, _ = envelope.document_envelope(doc, measurer(), data)
    assert not [item for item in layout_input["measured"]
                if item["block"]["kind"] == "sectionBreak"]
    assert set(layout_input["options"]) == {"pageSize", "margins"}
