"""A list counts on one counter whichever of its numbering instances a
paragraph uses: an instance's start override restarts it once, at that
instance's first paragraph, and the other instances then continue it, in
the export and on the main job's page alike."""

import tarnwickdale_docx as t
from docx_builder import docx, story_xml, word_parts
from test_sample_pages import laid_out, para, texts

NUMBERING = ('<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/>'
             '<w:numFmt w:val="decimal"/><w:lvlText w:val="%1)"/>'
             '<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>'
             '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>'
             '<w:num w:numId="2"><w:abstractNumId w:val="0"/>'
             '<w:lvlOverride w:ilvl="0"><w:startOverride w:val="10"/></w:lvlOverride></w:num>')
USES = (1, 1, 1, 1, 2, 2, 2, 1, 1, 2, 2, 2)
MARKERS = ["1)", "2)", "3)", "4)", "10)", "11)", "12)", "13)", "14)", "15)", "16)", "17)"]
RELATED = [("rId8", "numbering", "numbering.xml", story_xml("numbering", NUMBERING))]


def items():
    return "".join(para("item %d" % n, '<w:numPr><w:ilvl w:val="0"/><w:numId w:val="%d"/>'
                                       '</w:numPr>' % num_id)
                   for n, num_id in enumerate(USES, 1))


def test_two_instances_of_one_list_count_on_in_the_export():
    document = t.Document.open(docx(None, word_parts(body=items(), related=RELATED)))
    blocks = document.export_structured(revision_view="accepted")["stories"][0]["blocks"]
    assert [block["list"]["marker"] for block in blocks] == MARKERS
    markdown = document.export_markdown(revision_view="accepted")["markdown"]
    assert [line.split(" ")[0] for line in markdown.splitlines() if " item " in line] == MARKERS


def test_two_instances_of_one_list_count_on_on_the_page():
    _, _, page = laid_out(items(), related=RELATED)
    shown = texts(page["primitives"])
    assert [marker for marker in MARKERS if marker in shown] == MARKERS
    assert "5)" not in shown and "6)" not in shown


DEEP = ('<w:abstractNum w:abstractNumId="3">' + "".join(
    '<w:lvl w:ilvl="%d"><w:start w:val="1"/><w:numFmt w:val="decimal"/>'
    '<w:lvlText w:val="%s"/><w:pPr><w:ind w:left="%d" w:hanging="720"/></w:pPr></w:lvl>'
    % (level, ".".join("%%%d" % n for n in range(1, level + 2)) + ".", 720 * (level + 1))
    for level in range(3)) + '</w:abstractNum><w:num w:numId="4"><w:abstractNumId w:val="3"/>'
    '</w:num>')


def test_levels_above_the_first_item_count_at_their_start():
    # The first item stands at the third level: the two above it, which no
    # item has reached, count at their start.
    levels = (2, 2, 1, 0)
    body = "".join(para("deep %d" % n, '<w:numPr><w:ilvl w:val="%d"/><w:numId w:val="4"/>'
                                       '</w:numPr>' % level) for n, level in enumerate(levels, 1))
    related = [("rId8", "numbering", "numbering.xml", story_xml("numbering", DEEP))]
    expected = ["1.1.1.", "1.1.2.", "1.1.", "1."]
    document = t.Document.open(docx(None, word_parts(body=body, related=related)))
    blocks = document.export_structured(revision_view="accepted")["stories"][0]["blocks"]
    assert [block["list"]["marker"] for block in blocks] == expected
    markdown = document.export_markdown(revision_view="accepted")["markdown"]
    assert [line.split()[-3] for line in markdown.splitlines() if " deep " in line] == expected
    _, _, page = laid_out(body, related=related)
    assert [marker for marker in expected if marker in texts(page["primitives"])] == expected
