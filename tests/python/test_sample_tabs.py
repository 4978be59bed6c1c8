"""Tabs whose stop lies past the line's end: documents written for the
older layout rules keep such a tab and what follows it on its line where
the paragraph sets that stop itself, or sets none, and otherwise send the
tab to the next line, where it takes its stop; the newer rules send a left
or default tab to the next line, and let one opening its line take the
rest of it. In both, a tab that starts at the line's end opens the next
line, a tab ending its paragraph inside the line adds none, a list
marker's tab keeps the item's text on the marker's line inside the column,
and text aligned at such a stop stays on its line."""

import re

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, story_xml, word_parts
from test_measure import CHAR, SIZE, fixed_measurer, line_text, measure, runs_of, stops
from test_sample_pages import laid_out, measurer, page_regions, texts
from test_sample_regions import footer_pages

OLDER, NEWER = True, False
MARKER = measure.marker_tab_run(SIZE)


@pytest.mark.parametrize("rules, items, tabs, lines, advances", [
    # The older rules: the tab runs to its stop past the end (at 30
    # characters, the default interval), the word after it goes on from
    # there, and the words after that start the next line.
    (OLDER, ["ab", "\t", "cd"], (), ["ab\tcd"], [20, 280, 20]),
    (OLDER, ["ab", "\t", "cd ef"], (), ["ab\tcd ", "ef"], [20, 280, 20]),
    (OLDER, ["ab", "\t"], (), ["ab\t"], [20, 280]),
    (OLDER, ["\t", "ab"], (), ["\tab"], [300, 20]),
    # A right stop past the end ends its text there, a centred one centres
    # it there, while it keeps clear of the tab's start.
    (OLDER, ["ab", "\t", "cd"], ((15, "right", None),), ["ab\tcd"], [20, 110, 20]),
    (OLDER, ["ab", "\t", "cd ef"], ((15, "right", None),), ["ab\tcd ef"], [20, 80, 50]),
    (OLDER, ["ab", "\t", "cd"], ((15, "center", None),), ["ab\tcd"], [20, 120, 20]),
    (OLDER, ["ab", "\t", "cdefghijklmnop"], ((15, "right", None),),
     ["ab\tcdefghijklmnop"], [20, 0, 140]),
    # The newer rules: a left or default tab goes to the next line; one
    # opening its line takes the rest of it and what follows starts the
    # next; one ending its paragraph takes the rest of its line...
    (NEWER, ["ab", "\t", "cd"], (), ["ab", "\t", "cd"], [20]),
    (NEWER, ["ab", "\t"], (), ["ab\t"], [20, 80]),
    (NEWER, ["ab", "\t", "cd"], ((15, "left", None),), ["ab", "\t", "cd"], [20]),
    (NEWER, ["ab", "\t", "\t", "cd"], ((1, "left", None), (15, "left", None)),
     ["ab", "\t", "\tcd"], [20]),
    # ...and text aligned at a stop past the end is aligned at the end.
    (NEWER, ["ab", "\t", "cd"], ((15, "right", None),), ["ab\tcd"], [20, 60, 20]),
    (NEWER, ["ab", "\t", "cdefghijk"], ((15, "right", None),), ["ab\tcdefghijk"], [20, 0, 90]),
    # A list marker's tab to a stop past the end stops a space's width on,
    # under either rules, and the item's text wraps inside the line.
    (OLDER, ["a", MARKER, "bc"], (), ["a\tbc"], [10, 10, 20]),
    (NEWER, ["a", MARKER, "bc"], (), ["a\tbc"], [10, 10, 20]),
    (OLDER, ["a", MARKER, "bcdefg hijk"], (), ["a\tbcdefg ", "hijk"], [10, 10, 70]),
    # A marker's tab to a stop within the line runs to it as any tab does.
    (OLDER, ["a", MARKER, "bc"], ((4, "left", None),), ["a\tbc"], [10, 30, 20]),
], ids=["older-left", "older-wraps-after", "older-trailing", "older-opening", "older-right",
        "older-right-two-words", "older-centre", "older-right-wider-than-its-room",
        "newer-default", "newer-trailing", "newer-left", "newer-tab-after", "newer-right",
        "newer-right-wider-than-its-room", "older-marker", "newer-marker", "marker-wraps",
        "marker-within"])
def test_a_tab_past_the_lines_end_follows_the_documents_rules(rules, items, tabs, lines,
                                                             advances):
    shape = measure.ParagraphShape(tabs=stops(*tabs), default_tab=30 * CHAR,
                                   tabs_past_end=rules)
    measured = fixed_measurer().paragraph(runs_of(items), 10 * CHAR, shape)
    runs, got = measured["block"]["runs"], measured["measure"]["lines"]
    assert [line_text(runs, line) for line in got] == lines
    assert [a["advance"] for a in got[0]["runAdvances"]] == advances


@pytest.mark.parametrize("rules, items, tabs, interval, lines, advances", [
    # Under the older rules, in a paragraph that sets stops none of which
    # lies past the end, a tab that cannot reach one on its line goes to
    # the next, where it takes its first stop: a left one, or a right one
    # that the text after it ends at. The newer rules do the same.
    (OLDER, ["ab", "\t", "cd", "\t", "ef"], ((3, "left", None),), 30,
     ["ab\tcd", "\tef"], [[20, 10, 20], [30, 20]]),
    (OLDER, ["ab", "\t", "cd", "\t", "ef"], ((6, "right", None),), 30,
     ["ab\tcd", "\tef"], [[20, 20, 20], [40, 20]]),
    (NEWER, ["ab", "\t", "cd", "\t", "ef"], ((6, "right", None),), 30,
     ["ab\tcd", "\tef"], [[20, 20, 20], [40, 20]]),
    (NEWER, ["a", "\t", "b", "\t", "c"], ((8, "left", None), (15, "left", None)), 30,
     ["a\tb", "\tc"], [[10, 70, 10], [80, 10]]),
    # Such a tab ending its paragraph, or its line before a break, stays
    # and takes the rest of the line.
    (OLDER, ["ab", "\t", "cd", "\t"], ((3, "left", None),), 30,
     ["ab\tcd\t"], [[20, 10, 20, 50]]),
    (OLDER, ["ab", "\t", "cd", "\t", "\n", "ef"], ((3, "left", None),), 30,
     ["ab\tcd\t\n", "ef"], [[20, 10, 20, 50, 0], [20]]),
    # A tab that starts at the line's end opens the next line, even one
    # ending its paragraph or running to a stop the paragraph sets past
    # the end. A tab that reached the end at a stop the paragraph sets
    # stays on its line; one that reached it at a default stop goes on
    # with it.
    (OLDER, ["a", "\t", "b", "\t", "\t"], ((5, "center", None), (10, "right", None)), 30,
     ["a\tb\t", "\t"], [[10, 35, 10, 45], [50]]),
    (NEWER, ["a", "\t", "b", "\t", "\t"], ((5, "left", None), (10, "left", None)), 30,
     ["a\tb\t", "\t"], [[10, 40, 10, 40], [50]]),
    (OLDER, ["abc", "\t", "\t", "\t", "\t", "\t", "Z"], (), 2.5,
     ["abc\t\t", "\t\t\tZ"], [[30, 20, 25], [25, 25, 25, 10]]),
    (OLDER, ["ab", "\t", "cd", "\t", "ef"], ((15, "left", None), (16, "left", None)), 30,
     ["ab\tcd", "\tef"], [[20, 130, 20], [150, 20]]),
    # Tabs after spaces that run past the end go to the next line; the
    # spaces hang in what is left of theirs.
    (OLDER, ["ab", "\t", " " * 20, "\t", "\t"], (), 3,
     ["ab\t" + " " * 20, "\t\t"], [[20, 10, 70], [30, 30]]),
], ids=["older-left-stop", "older-right-stop", "newer-right-stop", "newer-own-stop-past",
        "older-trailing", "older-before-a-break", "older-own-stop-at-the-end",
        "newer-own-stop-at-the-end", "older-run-of-tabs",
        "older-past-own-stop", "older-after-spaces"])
def test_a_tab_that_cannot_reach_a_stop_on_its_line_goes_to_the_next(rules, items, tabs,
                                                                    interval, lines, advances):
    shape = measure.ParagraphShape(tabs=stops(*tabs), default_tab=interval * CHAR,
                                   tabs_past_end=rules)
    measured = fixed_measurer().paragraph(runs_of(items), 10 * CHAR, shape)
    runs, got = measured["block"]["runs"], measured["measure"]["lines"]
    assert [line_text(runs, line) for line in got] == lines
    assert [[a["advance"] for a in line["runAdvances"]] for line in got] == advances


# A settings part whose default tab interval (12000 twips, 800 px) lies past
# the 624 px column; the newer rules asked for, or not.
SETTINGS = '<w:defaultTabStop w:val="12000"/>%s'
MODE_15 = ('<w:compat><w:compatSetting w:name="compatibilityMode" '
           'w:uri="http://schemas.microsoft.com/office/word" w:val="%s"/></w:compat>')


def tabbed(*texts, props=""):
    """A paragraph of `texts` with a tab between each two."""
    runs = "<w:tab/>".join('<w:t xml:space="preserve">%s</w:t>' % text for text in texts)
    return '<w:p><w:pPr>%s</w:pPr><w:r>%s</w:r></w:p>' % (props, runs)


def page_of(body, mode=None, related=()):
    settings = SETTINGS % (MODE_15 % mode if mode else "")
    return laid_out(body, settings=settings, related=related)[2]


@pytest.mark.parametrize("mode", [None, "14", "fifteen"], ids=["none", "14", "not-a-number"])
def test_an_older_document_keeps_a_tab_past_the_margin_on_its_line(mode):
    page = page_of(tabbed("BEFORE", "AFTER") + tabbed("TRAILING", "") + para_text("NEXT")
                   + tabbed("LEFTWORD", "MID", "RIGHTWORD", props=(
                       '<w:tabs><w:tab w:val="center" w:pos="4680"/>'
                       '<w:tab w:val="right" w:pos="10000"/></w:tabs>')), mode)
    found = texts(page["primitives"])
    # Drawn where the stop says, past the page's edge, for the raster to clip.
    assert found["AFTER"]["baselineY"] == found["BEFORE"]["baselineY"]
    assert found["AFTER"]["x"] == pytest.approx(96 + 800, abs=0.01)
    step = found["NEXT"]["baselineY"] - found["TRAILING"]["baselineY"]
    assert step == pytest.approx(found["TRAILING"]["baselineY"] - found["AFTER"]["baselineY"])
    assert {found[word]["baselineY"] for word in ("LEFTWORD", "MID", "RIGHTWORD")} == {
        found["LEFTWORD"]["baselineY"]}
    right = found["RIGHTWORD"]
    assert right["x"] + right["width"] == pytest.approx(96 + 10000 / 15, abs=0.01)


def test_a_newer_document_starts_what_follows_such_a_tab_on_the_next_line():
    page = page_of(tabbed("BEFORE", "AFTER") + para_text("NEXT"), "15")
    found = texts(page["primitives"])
    assert found["BEFORE"]["baselineY"] < found["AFTER"]["baselineY"] < found["NEXT"]["baselineY"]
    assert found["AFTER"]["x"] == pytest.approx(96, abs=0.01)


def para_text(text):
    return '<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % text


NUMBERING = ('<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/>'
             '<w:lvlText w:val="\u2022"/><w:suff w:val="tab"/></w:lvl></w:abstractNum>'
             '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>')


@pytest.mark.parametrize("mode", [None, "15"], ids=["older", "newer"])
def test_a_bullets_tab_past_the_margin_keeps_the_items_text_on_its_line(mode):
    words = "item text " * 12
    item = ('<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr>'
            '<w:r><w:t xml:space="preserve">%s</w:t></w:r></w:p>' % words)
    related = [("rId8", "numbering", "numbering.xml", story_xml("numbering", NUMBERING))]
    page = page_of(item, mode, related)
    drawn = [item for item in page["primitives"] if item["kind"] == "text" and item["text"].strip()]
    bullet = next(item for item in drawn if item["text"] == "\u2022")
    on_its_line = [item for item in drawn if item["baselineY"] == bullet["baselineY"]
                   and item is not bullet]
    assert on_its_line and on_its_line[0]["x"] < bullet["x"] + bullet["width"] + 10
    # The rest wraps within the column.
    assert max(item["x"] + item["width"] for item in drawn) <= 96 + 624 + 0.01
    assert len({item["baselineY"] for item in drawn}) > 1


def stops_xml(*specs):
    """A paragraph's stops from (alignment, position in twips) pairs."""
    return "<w:tabs>%s</w:tabs>" % "".join(
        '<w:tab w:val="%s" w:pos="%d"/>' % spec for spec in specs) if specs else ""


def settled(body, interval, mode=None):
    settings = '<w:defaultTabStop w:val="%d"/>%s' % (interval, MODE_15 % mode if mode else "")
    return texts(laid_out(body, settings=settings)[2]["primitives"])


TABS = "\t" * 14
SPACES = " " * 264


# What a word processor written for the documents draws on a Letter page
# with 1 in margins (the column 96..720 px): each row's paragraph, then
# "NEXT" in a paragraph of its own; each word's line, counted from the
# paragraph's first, and its x (or, at a right stop, where its ink ends).
@pytest.mark.parametrize("mode, interval, tabs, text, placed", [
    (None, 12000, [("right", 9000)], "B1\tB2\tZ2", {"Z2": (1, None, 96 + 600)}),
    (None, 12000, [("left", 6000)], "D1\tD2\tZ4", {"Z4": (1, 96 + 400, None)}),
    (None, 12000, [("left", 2000)], "L3 runs well past its stop\tZ8",
     {"Z8": (1, 96 + 2000 / 15, None)}),
    (None, 12000, [("left", 10000)], "E1\tZ5", {"Z5": (0, 96 + 10000 / 15, None)}),
    (None, 12000, [], "A1\tZ1", {"Z1": (0, 96 + 800, None)}),
    (None, 720, [("center", 4680), ("right", 9360)], "A\tB\t\t", {"NEXT": (2, 96, None)}),
    (None, 720, [], "S4 word" + TABS, {"NEXT": (2, 96, None)}),
    (None, 720, [], "S5 word" + TABS + "TAIL5", {"TAIL5": (1, 96 + 144, None)}),
    (None, 720, [], "T9\t" + SPACES + "\t\t\t", {"NEXT": (2, 96, None)}),
    (None, 720, [("left", 2000)], "TRAIL\tX\t", {"NEXT": (1, 96, None)}),
    ("15", 12000, [("right", 9000)], "B1\tB2\tZ2", {"Z2": (1, None, 96 + 600)}),
    ("15", 12000, [("left", 8000), ("left", 10000)], "F1\tF2\tZ6",
     {"Z6": (1, 96 + 8000 / 15, None)}),
    ("15", 12000, [], "A1\tZ1", {"Z1": (2, 96, None)}),
], ids=["older-right-stop", "older-left-stop", "older-long-text", "older-own-stop-past",
        "older-no-stops", "older-trailing-at-the-end", "older-tabs-to-the-end",
        "older-tabs-then-text", "older-spaces-then-tabs", "older-trailing-inside",
        "newer-right-stop", "newer-own-stop-past", "newer-no-stops"])
def test_tabs_past_the_lines_end_land_where_the_documents_rules_put_them(mode, interval, tabs,
                                                                        text, placed):
    runs = "".join('<w:t xml:space="preserve">%s</w:t>' % part if part != "\t" else "<w:tab/>"
                   for part in re.split("(\t)", text) if part)
    body = ('<w:p><w:pPr>%s</w:pPr><w:r>%s</w:r></w:p>' % (stops_xml(*tabs), runs)
            + para_text("NEXT") + para_text("AFTER"))
    found = settled(body, interval, mode)
    first = next(drawn for key, drawn in found.items() if text.startswith(key))
    step = found["AFTER"]["baselineY"] - found["NEXT"]["baselineY"]
    for word, (line, x, end) in placed.items():
        drawn = found[word]
        assert drawn["baselineY"] - first["baselineY"] == pytest.approx(line * step, abs=0.01)
        if x is not None:
            assert drawn["x"] == pytest.approx(x, abs=3)
        if end is not None:
            assert drawn["x"] + drawn["width"] == pytest.approx(end, abs=3)


def test_a_footer_word_after_the_last_stop_is_drawn_on_the_page():
    # A footer's usual centre and right stops, and one tab too many: the
    # word after it goes to the next line, centred, where the page shows it.
    footer = story_xml("ftr", tabbed("Left", "Centre", "Right", "Extra", props=stops_xml(
        ("center", 4680), ("right", 9360))))
    _, (page,) = footer_pages(footer, para_text("Body"))
    found = texts(page["footer"]["primitives"])
    assert found["Right"]["x"] + found["Right"]["width"] == pytest.approx(720, abs=0.01)
    extra = found["Extra"]
    assert extra["baselineY"] > found["Right"]["baselineY"]
    assert extra["x"] + extra["width"] / 2 == pytest.approx(96 + 312, abs=0.01)


# A Letter page with 1.25 in margins (the column 120..696 px) whose default
# footer is `footer`.
WIDE_MARGINS = ('<w:sectPr><w:footerReference w:type="default" r:id="rId8"/>'
                '<w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1800" '
                'w:bottom="1440" w:left="1800" w:header="720" w:footer="720"/></w:sectPr>')


def test_a_tab_to_the_paragraphs_own_stop_at_the_lines_end_keeps_its_line():
    # A footer's rule drawn by two underlined tabs to a centre stop and a
    # right stop at the column's end, and a third tab that cannot start
    # there: the rule spans the column on the first line, and the third
    # tab alone takes the second.
    ruled = '<w:r><w:rPr><w:u w:val="single"/></w:rPr><w:tab/><w:tab/></w:r>'
    footer = ('<w:p><w:pPr>%s</w:pPr>%s<w:r><w:tab/></w:r></w:p>'
              % (stops_xml(("center", 4320), ("right", 8640)), ruled)
              + para_text("AFTER") + para_text("LAST"))
    data = docx(None, word_parts(body=para_text("Body") + WIDE_MARGINS, related=[
        ("rId8", "footer", "footer1.xml", story_xml("ftr", footer))]))
    pages = page_regions.document_pages(t.Document.open(data), measurer(), data)
    region = pages.display_list.to_dict()["pages"][0]["footer"]
    found = texts(region["primitives"])
    step = found["LAST"]["baselineY"] - found["AFTER"]["baselineY"]
    # One rule across the column, drawn tab by tab, on the first line.
    rules = [(item["x"], item["x"] + item["w"], item["y"]) for item in region["primitives"]
             if item.get("deco") == "underline"]
    assert [rule[:2] for rule in rules] == [(120, 408), (408, 696)]
    assert len({rule[2] for rule in rules}) == 1
    assert rules[0][2] < region["y"] + step
    # The tabs' paragraph takes two lines: AFTER stands on the third.
    assert region["height"] == pytest.approx(4 * step, abs=0.01)
    assert 2 * step < found["AFTER"]["baselineY"] - region["y"] < 3 * step
