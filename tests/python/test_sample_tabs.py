"""Tabs whose stop lies past the line's end: documents written for the
older layout rules keep such a tab and what follows it on its line, the
newer rules let a left or default tab take the rest of its line; in both,
a list marker's tab keeps the item's text on the marker's line inside the
column, and text aligned at such a stop stays on its line."""

import pytest

from docx_builder import story_xml
from test_measure import CHAR, SIZE, fixed_measurer, line_text, measure, runs_of, stops
from test_sample_pages import laid_out, texts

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
    # The newer rules: a left or default tab takes the rest of its line and
    # what follows starts the next, with no line for the tab alone...
    (NEWER, ["ab", "\t", "cd"], (), ["ab\t", "cd"], [20, 80]),
    (NEWER, ["ab", "\t"], (), ["ab\t"], [20, 80]),
    (NEWER, ["ab", "\t", "cd"], ((15, "left", None),), ["ab\t", "cd"], [20, 80]),
    (NEWER, ["ab", "\t", "\t", "cd"], ((1, "left", None), (15, "left", None)),
     ["ab\t", "\tcd"], [20, 80]),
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
