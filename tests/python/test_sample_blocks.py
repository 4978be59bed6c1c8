"""The sample draws the edges of its blocks as the package writes them:
automatic space kept off a cell's edges and the top of the document, room
for a paragraph's box, note references with marks of their own, list
markers of blank or aligned levels, underlines in their own colour, the
gutter, and the rules a cell spanning several columns shares with the
cells it meets."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, story_xml, word_parts
from test_sample_pages import LEFT, laid_out, lines, measurer, page_regions, para, table, texts

BOX = ('<w:pBdr><w:top w:val="single" w:sz="8" w:space="%s" w:color="000000"/>'
       '<w:bottom w:val="single" w:sz="8" w:space="%s" w:color="000000"/>%s</w:pBdr>')
PX_PER_PT = 96 / 72


def text_top(item):
    """Where a 10 pt line's letters reach up to, from its baseline."""
    return item["baselineY"] - 10 * PX_PER_PT


def text_bottom(item):
    return item["baselineY"] + 3 * PX_PER_PT


def rules(page):
    """The y of each horizontal paragraph border, top to bottom."""
    return sorted(item["y1"] for item in page["primitives"]
                  if item["kind"] == "line" and item.get("role") == "border")


@pytest.mark.parametrize("automatic, gap", [
    # In one-line rows, automatic space before the first paragraph of a
    # cell and after its last is none...
    ('w:beforeAutospacing="1" w:afterAutospacing="1"', (10, 20)),
    # ...while space given in twips is kept.
    ('w:before="280" w:after="280"', (40, 60)),
], ids=["automatic", "given"])
def test_automatic_space_is_none_at_a_cells_edges(automatic, gap):
    cell = para("x", '<w:spacing %s/>' % automatic)
    xml = table([["a"]] * 4).replace(para("a"), cell)
    _, _, page = laid_out(xml)
    ys = sorted(item["baselineY"] for item in page["primitives"] if item.get("text") == "x")
    assert len(ys) == 4
    assert all(gap[0] < below - above < gap[1] for above, below in zip(ys, ys[1:]))


def test_automatic_space_still_parts_paragraphs_of_a_cell():
    automatic = '<w:spacing w:beforeAutospacing="1" w:afterAutospacing="1"/>'
    xml = table([["a"]]).replace(para("a"), para("one", automatic) + para("two", automatic))
    _, _, page = laid_out(xml)
    found = texts(page["primitives"])
    # One 14 pt space between them, none above the first.
    assert found["two"]["baselineY"] - found["one"]["baselineY"] > 14 * PX_PER_PT + 10
    assert found["one"]["baselineY"] < 96 + 16


def test_automatic_space_is_none_above_the_documents_first_paragraph():
    automatic = '<w:spacing w:beforeAutospacing="1"/>'
    _, _, page = laid_out(para("one", automatic) + para("two", automatic))
    found = texts(page["primitives"])
    assert found["one"]["baselineY"] < 96 + 16
    assert found["two"]["baselineY"] - found["one"]["baselineY"] > 14 * PX_PER_PT + 10


@pytest.mark.parametrize("space, room", [
    ("10", 10 * PX_PER_PT),
    # Past what the format allows, a space is held to 31 pt; below it, to none.
    ("40", 31 * PX_PER_PT),
    ("-5", 0),
])
def test_a_boxed_paragraph_keeps_its_neighbours_clear_of_its_rules(space, room):
    body = para("Above") + para("Boxed", BOX % (space, space, "")) + para("Below")
    _, _, page = laid_out(body)
    found = texts(page["primitives"])
    top, bottom = rules(page)
    assert text_bottom(found["Above"]) < top
    assert top == pytest.approx(found["Boxed"]["baselineY"] - 13.63 - room, abs=2)
    assert bottom < text_top(found["Below"])


def test_paragraphs_of_one_box_take_its_room_once_and_rule_between_them():
    between = '<w:between w:val="single" w:sz="8" w:space="4" w:color="000000"/>'
    box = BOX % ("10", "10", between)
    body = para("Above") + para("First", box) + para("Second", box) + para("Below")
    _, _, page = laid_out(body)
    found = texts(page["primitives"])
    top, middle, bottom = rules(page)
    assert text_bottom(found["Above"]) < top < text_top(found["First"])
    assert text_bottom(found["First"]) < middle < text_top(found["Second"])
    assert text_bottom(found["Second"]) < bottom < text_top(found["Below"])
    # The group's rules are 10 pt from its text, the one between 4 pt.
    assert text_top(found["Second"]) - middle < 4 * PX_PER_PT + 4


def note_parts(*notes):
    xml = "".join('<w:footnote w:id="%s"><w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r>'
                  '</w:p></w:footnote>' % note for note in notes)
    return [("rId7", "footnotes", "footnotes.xml", story_xml("footnotes", xml))]


def reference(note_id, custom=False):
    return ('<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteReference '
            '%sw:id="%s"/></w:r>' % ('w:customMarkFollows="1" ' if custom else "", note_id))


def page_texts(page):
    shown = [item["text"] for item in page["primitives"] if item["kind"] == "text"]
    for area in page.get("noteAreas", ()):
        shown += [item["text"] for item in area["primitives"] if item["kind"] == "text"]
    return shown


def test_a_reference_followed_by_its_own_mark_shows_no_number():
    body = ('<w:p><w:r><w:t>Starred</w:t></w:r>%s<w:r><w:rPr><w:vertAlign '
            'w:val="superscript"/></w:rPr><w:t>*</w:t></w:r><w:r><w:t xml:space="preserve"> and '
            'numbered</w:t></w:r>%s</w:p>' % (reference("1", custom=True), reference("2")))
    _, _, page = laid_out(body, related=note_parts(("1", "* the note"), ("2", " the second")))
    shown = page_texts(page)
    assert "* the note" in shown and " the second" in shown
    # The numbered note after it is the first of the sequence.
    assert shown.count("1") == 2 and "2" not in shown


def test_a_custom_mark_reference_with_nothing_after_it_still_draws_its_note():
    body = '<w:p><w:r><w:t>Marked</w:t></w:r>%s</w:p>' % reference("1", custom=True)
    _, _, page = laid_out(body, related=note_parts(("1", "the note")))
    shown = page_texts(page)
    assert "the note" in shown and "1" not in shown


def numbering(level):
    return ('<w:abstractNum w:abstractNumId="0">%s</w:abstractNum>'
            '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>' % level)


def numbered(text):
    return para(text, '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>')


def laid_out_list(level, items):
    related = [("rId8", "numbering", "numbering.xml", story_xml("numbering", numbering(level)))]
    return laid_out("".join(numbered(item) for item in items), related=related)[2]


@pytest.mark.parametrize("suffix, x", [
    # Blank text followed by nothing, or a space, takes no room at all...
    ('<w:suff w:val="nothing"/>', LEFT),
    ('<w:suff w:val="space"/>', LEFT),
    # ...followed by a tab, the text still starts after it.
    ("", LEFT + 28.8),
], ids=["nothing", "space", "tab"])
def test_a_blank_list_level_takes_room_only_before_a_tab(suffix, x):
    level = ('<w:lvl w:ilvl="0"><w:numFmt w:val="none"/><w:lvlText w:val=""/>%s'
             '<w:pPr><w:ind w:left="432" w:hanging="432"/></w:pPr></w:lvl>' % suffix)
    page = laid_out_list(level, ["Heading"])
    assert texts(page["primitives"])["Heading"]["x"] == pytest.approx(x, abs=0.01)


LIST_STYLES = (
    '<w:style w:type="paragraph" w:styleId="Indented"><w:pPr><w:ind w:left="720"/></w:pPr>'
    '</w:style>'
    '<w:style w:type="paragraph" w:styleId="ListB"><w:basedOn w:val="Indented"/><w:pPr>'
    '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="ListOwn"><w:pPr><w:numPr><w:ilvl w:val="0"/>'
    '<w:numId w:val="1"/></w:numPr><w:ind w:left="360"/></w:pPr></w:style>')


@pytest.mark.parametrize("style, level_indent", [
    # The level's indents stand over what the list's style inherits...
    ("ListB", 'w:left="360" w:hanging="360"'),
    # ...and the indents the list's style sets itself over the level's.
    ("ListOwn", 'w:left="720" w:hanging="360"'),
])
def test_a_list_numbered_through_its_style_takes_the_indents_that_stand(style, level_indent):
    level = ('<w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/><w:lvlText w:val="\u2022"/>'
             '<w:pPr><w:ind %s/></w:pPr></w:lvl>' % level_indent)
    related = [("rId8", "numbering", "numbering.xml", story_xml("numbering", numbering(level)))]
    _, _, page = laid_out(para("Item", '<w:pStyle w:val="%s"/>' % style), styles=LIST_STYLES,
                          related=related)
    found = texts(page["primitives"])
    assert found["\u2022"]["x"] == pytest.approx(LEFT, abs=0.01)
    assert found["Item"]["x"] == pytest.approx(LEFT + 24, abs=0.01)


@pytest.mark.parametrize("jc, anchor", [
    # Right-aligned markers end at the number position (1440 - 360 twips
    # in), centred ones are centred there, and any other word starts them there.
    ("right", lambda item: item["x"] + item["width"]),
    ("center", lambda item: item["x"] + item["width"] / 2),
    ("middle", lambda item: item["x"]),
])
def test_list_markers_align_at_the_number_position_as_their_level_says(jc, anchor):
    level = ('<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="lowerRoman"/>'
             '<w:lvlText w:val="%%1."/><w:lvlJc w:val="%s"/><w:pPr><w:ind w:left="1440" '
             'w:hanging="360"/></w:pPr></w:lvl>' % jc)
    page = laid_out_list(level, ["one", "two", "three"])
    found = texts(page["primitives"])
    markers = [found[marker] for marker in ("i.", "ii.", "iii.")]
    assert [anchor(marker) for marker in markers] == [pytest.approx(168, abs=0.01)] * 3
    assert [found[item]["x"] for item in ("one", "two", "three")] == [pytest.approx(192, abs=0.01)] * 3


@pytest.mark.parametrize("underline, colour", [
    ('w:val="single" w:color="FF0000"', "#FF0000"),
    # "auto", or a colour it cannot read, is the text's.
    ('w:val="double" w:color="auto"', "#00007F"),
    ('w:val="single" w:color="red"', "#00007F"),
])
def test_an_underline_takes_its_own_colour(underline, colour):
    _, _, page = laid_out(para("Ruled", run_props='<w:color w:val="00007F"/><w:u %s/>'
                                                  % underline))
    ruled, = [item for item in page["primitives"] if item.get("deco") == "underline"]
    assert ruled["color"] == colour


@pytest.mark.parametrize("run_props, ruled", [
    # Words only: each word ruled, the spaces between them not.
    ('<w:u w:val="words"/>', ["Ruled", "words", "only"]),
    ('<w:smallCaps/><w:u w:val="words"/>', ["R", "ULED", "WORDS", "ONLY"]),
    ('<w:u w:val="single"/>', ["Ruled words  only"]),
])
def test_an_underline_of_words_leaves_the_spaces_bare(run_props, ruled):
    _, _, page = laid_out(para("Ruled words  only", run_props=run_props))
    drawn = page["primitives"]
    spans = [(item["x"], item["x"] + item["w"]) for item in drawn
             if item.get("deco") == "underline"]
    found = [item for item in drawn if item["kind"] == "text" and item["text"].strip()]
    assert [item["text"] for item in found] == ruled
    # One rule under each word, from its start to its end, none under a space.
    assert spans == [(pytest.approx(item["x"], abs=0.01),
                      pytest.approx(item["x"] + item["width"], abs=0.01)) for item in found]


SECTION_GUTTER = ('<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" '
                  'w:right="1440" w:bottom="1440" w:left="1440" w:gutter="%s"/>%s</w:sectPr>')


@pytest.mark.parametrize("gutter, extra, settings, x, y", [
    ("720", "", None, 144, 96),
    ("720", "", "<w:gutterAtTop/>", 96, 144),
    ("720", "<w:rtlGutter/>", None, 96, 96),
    # A gutter that is negative, not a number or wider than the page is none.
    ("-720", "", None, 96, 96),
    ("wide", "", None, 96, 96),
    ("20000", "", None, 96, 96),
], ids=["left", "top", "right", "negative", "not-a-number", "wider-than-the-page"])
def test_the_gutter_widens_its_margin(gutter, extra, settings, x, y):
    body = para("Gutter " * 40) + SECTION_GUTTER % (gutter, extra)
    data = docx(None, word_parts(settings=settings, body=body))
    doc = t.Document.open(data)
    page = page_regions.document_pages(doc, measurer(), data).display_list.to_dict()["pages"][0]
    words = [item for item in page["primitives"] if item["kind"] == "text" and item["text"]]
    assert min(item["x"] for item in words) == pytest.approx(x, abs=0.01)
    assert min(item["baselineY"] for item in words) == pytest.approx(y + 12.1, abs=1)
    right = max(item["x"] + item["width"] for item in words)
    assert right <= 816 - 96 - (48 if extra else 0) + 0.01


def cell(text, props=""):
    return "<w:tc><w:tcPr>%s</w:tcPr>%s</w:tc>" % (props, para(text))


def ruled_table(*rows):
    grid = '<w:gridCol w:w="3000"/>' * max(len(row) for row in rows)
    return "<w:tbl><w:tblPr/><w:tblGrid>%s</w:tblGrid>%s</w:tbl>" % (
        grid, "".join("<w:tr>%s</w:tr>" % "".join(row) for row in rows))


def table_rules(page):
    return sorted((item["x1"], item["y1"], item["x2"], item["y2"], item["color"])
                  for item in page["primitives"] if item["kind"] == "line")


TOP = '<w:tcBorders><w:top w:val="single" w:sz="8" w:color="%s"/></w:tcBorders>'
SPAN = '<w:gridSpan w:val="3"/>'


@pytest.mark.parametrize("tops, drawn", [
    # The second and third cells' tops: one rule across them, none above the first.
    (("", TOP % "000000", TOP % "000000"), [(288.8, 688.8, "#000000")]),
    # Different lines along the edge: each stretch its own.
    ((TOP % "0000FF", "", TOP % "000000"), [(88.8, 288.8, "#0000FF"),
                                             (488.8, 688.8, "#000000")]),
    # One line all along: the spanning cell's bottom, as before.
    ((TOP % "000000",) * 3, [(88.8, 688.8, "#000000")]),
], ids=["two-of-three", "two-stretches", "all-along"])
def test_an_edge_under_a_cell_spanning_columns_is_decided_along_each_stretch(tops, drawn):
    rows = ([cell("Full", SPAN)], [cell(text, top) for text, top in zip("abc", tops)])
    _, _, page = laid_out(ruled_table(*rows))
    found = table_rules(page)
    assert [(x1, x2, colour) for x1, _, x2, _, colour in found] == drawn
    # Across, at the top of the second row.
    assert len({y for _, y, _, y2, _ in found} | {y2 for _, _, _, y2, _ in found}) == 1


def test_a_cell_merged_down_a_column_takes_each_rows_neighbour_along_that_row():
    left = '<w:tcBorders><w:left w:val="single" w:sz="8" w:color="FF0000"/></w:tcBorders>'
    rows = ([cell("merged", '<w:vMerge w:val="restart"/>'), cell("one")],
            [cell("", "<w:vMerge/>"), cell("two", left)])
    _, _, page = laid_out(ruled_table(*rows))
    found = texts(page["primitives"])
    (x1, y1, x2, y2, colour), = table_rules(page)
    # Beside the second row only: from its top to its foot.
    assert (x1, x2, colour) == (288.8, 288.8, "#FF0000")
    assert found["one"]["baselineY"] < y1 < found["two"]["baselineY"] < y2
