"""The sample's headers and footers as each page shows them: page-number
fields with the page's own label and the page count, framed paragraphs
where their frames put them, positional tabs, and the body clear of the
header and footer its own page shows; and the left-out line naming what
the pages do not draw as written."""

import pytest

from test_sample_pages import LEFT, PAGE_HEIGHT, laid_out, para, story_xml, texts

import envelope  # noqa: E402  (beside the sample, on the path test_sample_pages gives)

RIGHT = 720  # the right margin of a Letter page with 1 inch margins
PAGE_BREAK = '<w:p><w:r><w:br w:type="page"/></w:r></w:p>'


def complex_field(instruction, result):
    return ('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">'
            ' %s </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>'
            '<w:r><w:t>%s</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>'
            % (instruction, result))


def run(text):
    return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % text


PAGE_OF = story_xml("ftr", "<w:p>%s%s%s%s</w:p>" % (
    run("Page "), complex_field("PAGE", "14"), run(" of "),
    '<w:fldSimple w:instr=" NUMPAGES "><w:r><w:t>14</w:t></w:r></w:fldSimple>'))
FOOTER_REF = '<w:footerReference w:type="default" r:id="rId8"/>'


def footer_pages(footer, body, section=""):
    """The display pages of `body` whose default footer is `footer`."""
    _, pages, _ = laid_out(body, related=[("rId8", "footer", "footer1.xml", footer)],
                           section=FOOTER_REF + section)
    return pages, pages.display_list.to_dict()["pages"]


def shown(region):
    """A region's text as read left to right, line by line."""
    items = sorted((item for item in region["primitives"] if item["kind"] == "text"),
                   key=lambda item: (round(item["baselineY"]), item["x"]))
    return "".join(item["text"] for item in items)


THREE_PAGES = para("One") + PAGE_BREAK + para("Two") + PAGE_BREAK + para("Three")


@pytest.mark.parametrize("numbering, labels", [
    ("", ["1", "2", "3"]),
    ('<w:pgNumType w:fmt="lowerRoman"/>', ["i", "ii", "iii"]),
    ('<w:pgNumType w:fmt="upperLetter" w:start="3"/>', ["C", "D", "E"]),
    ('<w:pgNumType w:fmt="upperRoman" w:start="0"/>', ["0", "I", "II"]),
    # What cannot be read numbers the pages in decimal from 1.
    ('<w:pgNumType w:fmt="klingon" w:start="-4"/>', ["1", "2", "3"]),
    ('<w:pgNumType w:start="x"/>', ["1", "2", "3"]),
    ('<w:pgNumType w:fmt="lowerLetter" w:start="4294967296"/>', ["a", "b", "c"]),
    ('<w:pgNumType w:fmt="lowerLetter" w:start="2147483000"/>',
     ["2147483000", "2147483001", "2147483002"]),
], ids=["decimal", "lower-roman", "letters-from-3", "roman-from-0", "unknown", "not-a-number",
        "past-2-31", "letters-too-long"])
def test_each_page_shows_its_own_label_and_the_page_count(numbering, labels):
    _, pages = footer_pages(PAGE_OF, THREE_PAGES, numbering)
    assert [shown(page["footer"]) for page in pages] == [
        "Page %s of 3" % label for label in labels]
    assert [page["pageLabel"] for page in pages] == labels


@pytest.mark.parametrize("numbering, second", [
    ("", "at 2 of 2"),
    ('<w:pgNumType w:fmt="upperRoman" w:start="4"/>', "at V of 2"),
], ids=["decimal", "upper-roman-from-4"])
def test_page_fields_in_the_body_show_the_page_they_land_on(numbering, second):
    body = (para("One") + PAGE_BREAK + "<w:p>%s%s%s%s</w:p>" % (
        run("at "), complex_field("PAGE", "9"), run(" of "), complex_field("NUMPAGES", "9")))
    _, pages = footer_pages(PAGE_OF, body, numbering)
    assert shown(pages[1]) == second


def test_other_fields_keep_their_last_result():
    footer = story_xml("ftr", "<w:p>%s</w:p>" % complex_field("DATE \\@ yyyy", "2019"))
    _, pages = footer_pages(footer, THREE_PAGES)
    assert [shown(page["footer"]) for page in pages] == ["2019"] * 3


def framed(text, frame):
    return '<w:p><w:pPr><w:framePr %s/></w:pPr>%s</w:p>' % (frame, run(text))


@pytest.mark.parametrize("frame, centre", [
    ('w:wrap="around" w:hAnchor="margin" w:xAlign="right" w:y="1"', RIGHT),
    ('w:hAnchor="margin" w:xAlign="center"', (LEFT + RIGHT) / 2),
    ('w:hAnchor="text" w:xAlign="left"', LEFT),
    # At 2 inches from the page's edge, 1 inch past the margin.
    ('w:hAnchor="page" w:x="2880"', LEFT + 96),
    # What cannot be read leaves the paragraph plain, at the margin.
    ('w:hAnchor="margin" w:xAlign="sideways"', LEFT),
    ('w:hAnchor="galaxy" w:xAlign="right"', LEFT),
], ids=["right", "centre", "left", "page-x", "unknown-align", "unknown-anchor"])
def test_a_framed_footer_paragraph_stands_where_its_frame_puts_it(frame, centre):
    pages, (page,) = footer_pages(story_xml("ftr", framed("42", frame)), para("Body"))
    number = texts(page["footer"]["primitives"])["42"]
    if centre == RIGHT:
        assert number["x"] + number["width"] == pytest.approx(RIGHT, abs=2)
    elif centre == LEFT or "x=" in frame:
        assert number["x"] == pytest.approx(centre, abs=2)
    else:
        assert number["x"] + number["width"] / 2 == pytest.approx(centre, abs=2)
    plain = "sideways" in frame or "galaxy" in frame
    assert ("framed paragraph(s) with values" in envelope.left_out_text(pages.left_out)) == plain


def test_a_right_to_left_framed_paragraph_stands_where_its_frame_puts_it():
    footer = story_xml("ftr", framed("42", 'w:hAnchor="margin" w:xAlign="left"').replace(
        "<w:pPr>", "<w:pPr><w:bidi/>"))
    _, (page,) = footer_pages(footer, para("Body"))
    assert texts(page["footer"]["primitives"])["42"]["x"] == pytest.approx(LEFT, abs=2)


def test_a_paragraph_after_a_frame_shares_its_line():
    footer = story_xml("ftr", framed("7", 'w:hAnchor="margin" w:xAlign="right"')
                       + para("Company name"))
    _, (page,) = footer_pages(footer, para("Body"))
    found = texts(page["footer"]["primitives"])
    assert found["7"]["baselineY"] == pytest.approx(found["Company name"]["baselineY"])
    assert found["Company name"]["x"] == pytest.approx(LEFT)


def test_a_paragraph_after_a_frame_keeps_off_its_side():
    words = " ".join("word%d" % n for n in range(40))
    footer = story_xml("ftr", framed("77", 'w:hAnchor="margin" w:xAlign="right"')
                       + para(words, '<w:jc w:val="right"/>'))
    _, (page,) = footer_pages(footer, para("Body"))
    number = texts(page["footer"]["primitives"])["77"]
    beside = [item for item in page["footer"]["primitives"] if item["kind"] == "text"
              and item["text"] != "77"]
    assert len({item["baselineY"] for item in beside}) > 1
    assert max(item["x"] + item["width"] for item in beside) <= number["x"] + 0.5


def ptab(alignment, extra=""):
    return ('<w:r><w:ptab w:relativeTo="margin" w:alignment="%s" w:leader="none"%s/></w:r>'
            % (alignment, extra))


def test_positional_tabs_align_at_the_margins_and_the_centre():
    footer = story_xml("ftr", "<w:p>%s%s%s%s%s</w:p>" % (
        run("LEFTPART"), ptab("center"), run("MIDPART"), ptab("right"), run("RIGHTPART")))
    _, (page,) = footer_pages(footer, para("Body"))
    found = texts(page["footer"]["primitives"])
    assert found["LEFTPART"]["x"] == pytest.approx(LEFT, abs=4)
    middle = found["MIDPART"]
    assert middle["x"] + middle["width"] / 2 == pytest.approx((LEFT + RIGHT) / 2, abs=4)
    assert found["RIGHTPART"]["x"] + found["RIGHTPART"]["width"] == pytest.approx(RIGHT, abs=4)


def test_a_positional_tab_fills_with_its_leader_and_one_it_cannot_read_is_plain():
    footer = story_xml("ftr", "<w:p>%s%s%s</w:p><w:p>%s%s%s</w:p>" % (
        run("A"), ptab("right", ' w:leader="dot"'), run("B"),
        run("C"), ptab("diagonal"), run("D")))
    _, (page,) = footer_pages(footer.replace('w:leader="none" w:leader="dot"', 'w:leader="dot"'),
                              para("Body"))
    found = texts(page["footer"]["primitives"])
    assert found["B"]["x"] + found["B"]["width"] == pytest.approx(RIGHT, abs=4)
    assert any(set(item["text"]) == {"."} for item in page["footer"]["primitives"]
               if item["kind"] == "text")
    # A plain tab: the next default stop, half an inch in.
    assert found["D"]["x"] == pytest.approx(LEFT + 48, abs=1)


def test_the_body_clears_only_the_header_its_page_shows():
    tall = story_xml("hdr", "".join(para("Line %d" % n) for n in range(8)))
    _, pages, first = laid_out(
        para("First body line") + PAGE_BREAK + para("Second page"),
        related=[("rId7", "header", "header1.xml", tall)],
        section='<w:headerReference w:type="default" r:id="rId7"/><w:titlePg/>')
    second = pages.display_list.to_dict()["pages"][1]
    assert "header" not in first
    top = texts(first["primitives"])["First body line"]
    assert LEFT < top["baselineY"] < LEFT + 20  # at the top margin
    below = texts(second["header"]["primitives"])["Line 7"]["baselineY"]
    assert texts(second["primitives"])["Second page"]["baselineY"] > below


def test_a_body_below_a_tall_header_keeps_its_foot_at_the_bottom_margin():
    tall = story_xml("hdr", "".join(para("Line %d" % n) for n in range(12)))
    _, _, page = laid_out(
        para("Body"), related=[("rId7", "header", "header1.xml", tall)],
        section='<w:headerReference w:type="default" r:id="rId7"/>'
                '<w:cols w:num="2" w:space="720" w:sep="1"/>')
    below = texts(page["header"]["primitives"])["Line 11"]["baselineY"]
    foot = 1056 - 96  # a Letter page with 1 inch margins
    separators = [item for item in page["primitives"]
                  if item["kind"] == "line" and item.get("role") == "separator"]
    assert separators and all(below < item["y1"] < item["y2"] == pytest.approx(foot)
                              for item in separators)
    for bound in [page["contentBounds"]] + page["columnBounds"]:
        assert bound["y"] > below
        assert bound["y"] + bound["height"] == pytest.approx(foot)


def bordered(props):
    return '<w:p><w:r><w:rPr>%s</w:rPr><w:t>ruled</w:t></w:r></w:p>' % props


BORDER = '<w:bdr w:val="single" w:sz="4"/>'


def character_style(style_id, props, based_on=None):
    based = '<w:basedOn w:val="%s"/>' % based_on if based_on else ""
    return '<w:style w:type="character" w:styleId="%s">%s<w:rPr>%s</w:rPr></w:style>' % (
        style_id, based, props)


@pytest.mark.parametrize("body, styles, kind", [
    ('<w:tbl><w:tblPr><w:tblpPr w:vertAnchor="page" w:tblpY="2000"/></w:tblPr><w:tblGrid>'
     '<w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc>%s</w:tc></w:tr></w:tbl>' % para("cell"),
     None, "1 floating table(s) with text beside them laid in the flow"),
    (framed("boxed", 'w:hAnchor="margin" w:xAlign="right"'), None,
     "1 framed paragraph(s) outside headers and footers laid in the flow"),
    (bordered(BORDER), None, "1 run border(s)"),
    # A border the run's character style gives (or the style it is based
    # on, or its paragraph's style) is the run's as its own is.
    (bordered('<w:rStyle w:val="Boxed"/>'), character_style("Boxed", BORDER), "1 run border(s)"),
    (bordered('<w:rStyle w:val="Boxed"/>'), character_style("Boxed", "", "Base")
     + character_style("Base", BORDER), "1 run border(s)"),
    (para("ruled", '<w:pStyle w:val="Ruled"/>'), '<w:style w:type="paragraph" '
     'w:styleId="Ruled"><w:rPr>%s</w:rPr></w:style>' % BORDER, "1 run border(s)"),
], ids=["floating-table", "frame-in-the-body", "run-border", "style-run-border",
        "based-on-run-border", "paragraph-style-run-border"])
def test_the_left_out_line_names_what_the_body_draws_otherwise(body, styles, kind):

    _, pages, _ = laid_out(body, styles=styles)
    assert kind in envelope.left_out_text(pages.left_out)


@pytest.mark.parametrize("props, styles", [
    # Switched off over a style's border, or none at all.
    ('<w:rStyle w:val="Boxed"/><w:bdr w:val="nil"/>', character_style("Boxed", BORDER)),
    ('<w:bdr w:val="none" w:sz="4"/>', None),
    # A style that is not there, or a chain that loops, gives nothing.
    ('<w:rStyle w:val="Missing"/>', None),
    ('<w:rStyle w:val="A"/>', character_style("A", "", "B") + character_style("B", "", "A")),
], ids=["switched-off", "none", "missing-style", "looping-chain"])
def test_a_run_without_a_border_names_none(props, styles):
    _, pages, page = laid_out(bordered(props), styles=styles)
    assert "run border" not in envelope.left_out_text(pages.left_out)
    assert "ruled" in texts(page["primitives"])



HEADER_REF = '<w:headerReference w:type="default" r:id="rId7"/>'
TOP = 96  # the top margin of a Letter page with 1 inch margins


def header_pages(header, body, section=""):
    _, pages, _ = laid_out(body, related=[("rId7", "header", "header1.xml", header)],
                           section=HEADER_REF + section)
    return pages, pages.display_list.to_dict()["pages"]


@pytest.mark.parametrize("anchor, top", [
    ('w:vAnchor="page" w:y="2880"', 192.0),
    ('w:vAnchor="margin" w:y="2880"', TOP + 192.0),
    # Against the text (as when none is named), below the paragraph's place.
    ('w:vAnchor="text" w:y="720"', 48 + 15.5 + 48),
    ('w:y="720"', 48 + 15.5 + 48),
    # An offset past the page is held: the frame stands at the page's foot.
    ('w:vAnchor="page" w:y="99999999999"', PAGE_HEIGHT - 15.5),
    ('w:vAnchor="margin" w:y="-1e400"', 0.0),
    # Aligned within the page, or between the margins.
    ('w:vAnchor="page" w:yAlign="bottom"', PAGE_HEIGHT - 15.5),
    ('w:vAnchor="margin" w:yAlign="top" w:y="2880"', TOP),
], ids=["page", "margin", "text", "none-named", "past-the-page", "far-above", "page-bottom",
        "margin-top"])
def test_a_header_frame_stands_where_its_vertical_anchor_puts_it(anchor, top):
    frame = 'w:w="2880" w:hAnchor="page" w:x="2880" ' + anchor
    header = story_xml("hdr", para("Header line") + framed("LOGO", frame))
    pages, (page,) = header_pages(header, para("Body"))
    drawn = texts(page["header"]["primitives"])
    ascent = drawn["Header line"]["baselineY"] - 48  # the header stands 0.5 in down
    logo = drawn["LOGO"]
    assert logo["x"] == pytest.approx(192, abs=1)
    assert logo["baselineY"] - ascent == pytest.approx(top, abs=1)
    assert "framed paragraph" not in envelope.left_out_text(pages.left_out)


def test_a_frame_anchored_to_the_page_takes_no_room_in_its_header_nor_beside_its_text():
    header = story_xml("hdr", framed("LOGO", 'w:hAnchor="margin" w:xAlign="left" '
                                             'w:vAnchor="page" w:y="4320"')
                       + "".join(para("Line %d" % n) for n in range(4)))
    _, (page,) = header_pages(header, para("Body"))
    drawn = texts(page["header"]["primitives"])
    # The header's lines run at the margin from its top, clear of nothing.
    assert drawn["Line 0"]["x"] == LEFT
    assert drawn["Line 0"]["baselineY"] < 70
    body = texts(page["primitives"])["Body"]
    assert drawn["Line 3"]["baselineY"] < body["baselineY"] < drawn["LOGO"]["baselineY"]


def test_a_frame_with_a_vertical_anchor_it_does_not_know_is_laid_in_the_flow():
    header = story_xml("hdr", framed("LOGO", 'w:vAnchor="sky" w:y="2880"'))
    pages, (page,) = header_pages(header, para("Body"))
    assert texts(page["header"]["primitives"])["LOGO"]["baselineY"] < TOP
    assert "framed paragraph(s) with values" in envelope.left_out_text(pages.left_out)


def tall_regions(header_lines, footer_lines, body_lines=60):
    """The pages of a body between a header and a footer of so many lines,
    and the left-out line."""
    header = story_xml("hdr", "".join(para("Head %d" % n) for n in range(header_lines)))
    footer = story_xml("ftr", "".join(para("Foot %d" % n) for n in range(footer_lines)))
    _, pages, _ = laid_out(
        "".join(para("Body %d" % n) for n in range(body_lines)),
        related=[("rId7", "header", "header1.xml", header),
                 ("rId8", "footer", "footer1.xml", footer)],
        section=HEADER_REF + FOOTER_REF)
    return pages.display_list.to_dict()["pages"], envelope.left_out_text(pages.left_out)


def line_box(item, ascent=12.376, height=15.521):
    """The top and foot of a 10 pt line of the bundled face a text stands on."""
    top = item["baselineY"] - ascent
    return top, top + height


@pytest.mark.parametrize("header_lines, footer_lines", [(10, 24), (30, 2), (2, 40)],
                         ids=["both-tall", "header-past-a-third", "footer-past-a-third"])
def test_the_body_runs_from_the_headers_foot_to_the_footers_top(header_lines, footer_lines):
    pages, left_out = tall_regions(header_lines, footer_lines)
    page = pages[0]
    header_foot = max(line_box(item)[1] for item in page["header"]["primitives"])
    footer_top = min(line_box(item)[0] for item in page["footer"]["primitives"])
    body = [line_box(item) for item in page["primitives"] if item["kind"] == "text"]
    assert body and min(top for top, _ in body) >= header_foot - 0.5
    assert max(foot for _, foot in body) <= footer_top + 0.5
    # The body fills the room above the footer or the bottom margin, as far
    # as whole lines go.
    assert min(footer_top, PAGE_HEIGHT - 96) - max(foot for _, foot in body) < 15.6
    assert "overlap" not in left_out


def test_a_header_and_footer_leaving_the_body_less_than_an_inch_overlap_it_named():
    pages, left_out = tall_regions(30, 30, body_lines=12)
    page = pages[0]
    body = [line_box(item) for item in page["primitives"] if item["kind"] == "text"]
    # An inch of body: six lines, between the two.
    assert len(body) == 6
    assert "%d page(s) whose header and footer" % len(pages) in left_out
    assert all("Body" in "".join(texts(page["primitives"])) for page in pages)
