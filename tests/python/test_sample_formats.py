"""The sample's reader of formats (examples/package_format.py): properties
resolved through defaults, table, paragraph and character styles and the
numbering part in their order; what bad values, loops and missing parts
fall back to; and each paragraph found by its place in its story."""

import pathlib
import sys

import pytest

from docx_builder import docx, tbl, word_parts

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import package_format  # noqa: E402  (lives beside the sample, not in a package)

STYLES = (
    '<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault>'
    '<w:pPrDefault><w:pPr><w:spacing w:after="160"/><w:ind w:left="100"/></w:pPr>'
    '</w:pPrDefault></w:docDefaults>'
    '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"/>'
    '<w:style w:type="paragraph" w:styleId="Base"><w:pPr><w:ind w:left="720" w:hanging="360"/>'
    '<w:tabs><w:tab w:val="left" w:pos="2000"/><w:tab w:val="right" w:pos="3000"/></w:tabs>'
    '</w:pPr><w:rPr><w:b/><w:sz w:val="28"/></w:rPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="Derived"><w:basedOn w:val="Base"/>'
    '<w:pPr><w:ind w:firstLine="200"/><w:tabs><w:tab w:val="clear" w:pos="2000"/></w:tabs></w:pPr>'
    '</w:style>'
    '<w:style w:type="paragraph" w:styleId="Self"><w:basedOn w:val="Self"/>'
    '<w:rPr><w:sz w:val="30"/></w:rPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="A"><w:basedOn w:val="B"/>'
    '<w:rPr><w:sz w:val="32"/></w:rPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="B"><w:basedOn w:val="A"/>'
    '<w:rPr><w:i/></w:rPr></w:style>'
    '<w:style w:type="character" w:styleId="Strong"><w:rPr><w:b w:val="0"/><w:caps/>'
    '<w:color w:val="FF0000"/></w:rPr></w:style>'
    '<w:style w:type="table" w:styleId="Grid"><w:pPr><w:spacing w:after="0"/></w:pPr>'
    '<w:rPr><w:sz w:val="18"/></w:rPr></w:style>')
NUMBERING = (
    '<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:suff w:val="space"/>'
    '<w:pPr><w:ind w:left="1440" w:hanging="720"/></w:pPr><w:rPr><w:b/></w:rPr></w:lvl>'
    '</w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>'
    '<w:num w:numId="2"><w:abstractNumId w:val="9"/></w:num>')


def formats(body, styles=STYLES, numbering=NUMBERING, settings=None):
    return package_format.PackageFormat(docx(None, word_parts(styles, numbering, settings,
                                                              body)))


def paragraph(props="", runs='<w:r><w:t>x</w:t></w:r>', **parts):
    return formats("<w:p><w:pPr>%s</w:pPr>%s</w:p>" % (props, runs), **parts).paragraphs[
        ("body", "p0")]


@pytest.mark.parametrize("props, indent, size, bold", [
    ("", {"left": 100}, 11, False),
    ('<w:pStyle w:val="Base"/>', {"left": 720, "hanging": 360, "firstLine": 0}, 14, True),
    # A later layer's first-line indent replaces an earlier hanging one.
    ('<w:pStyle w:val="Derived"/>', {"left": 720, "hanging": 0, "firstLine": 200}, 14, True),
    # A style based on itself, or two based on each other, are read once each.
    ('<w:pStyle w:val="Self"/>', {"left": 100}, 15, False),
    ('<w:pStyle w:val="A"/>', {"left": 100}, 16, False),
    # A missing style leaves the default paragraph style.
    ('<w:pStyle w:val="Missing"/>', {"left": 100}, 11, False),
    # Direct values that are no numbers, negative where they may not be, or
    # too large keep what the styles gave.
    ('<w:pStyle w:val="Base"/><w:ind w:left="x" w:hanging="-5"/>',
     {"left": 720, "hanging": 360, "firstLine": 0}, 14, True),
    ('<w:ind w:left="40000" w:right="-360"/>', {"left": 100, "right": -360}, 11, False),
])
def test_paragraph_properties_resolve_through_the_style_chain(props, indent, size, bold):
    found = paragraph(props)
    assert found.indent == indent
    assert (found.runs[0][2].size, found.runs[0][2].bold) == (size, bold)


@pytest.mark.parametrize("props", ["", '<w:pStyle w:val="Missing"/>'])
def test_a_style_without_an_id_stands_in_for_no_paragraph(props):
    nameless = STYLES + '<w:style><w:name w:val="Tiny"/><w:rPr><w:sz w:val="2"/></w:rPr></w:style>'
    assert paragraph(props, styles=nameless).runs[0][2].size == 11


def test_a_style_based_on_another_keeps_or_clears_its_tab_stops():
    assert [(stop.val, stop.pos) for stop in paragraph(
        '<w:pStyle w:val="Derived"/>').sorted_tabs] == [("right", 3000)]


def test_more_than_64_tab_stops_are_read_up_to_64():
    tabs = "".join('<w:tab w:val="left" w:pos="%d"/>' % (100 * n) for n in range(1, 100))
    assert len(paragraph("<w:tabs>%s</w:tabs>" % tabs).sorted_tabs) == 64


@pytest.mark.parametrize("run_props, expected", [
    ("", dict(size=11, bold=False, caps=False, color=None)),
    # The character style turns bold off and adds capitals and a colour;
    # direct properties go over it.
    ('<w:rStyle w:val="Strong"/>', dict(bold=False, caps=True, color="#FF0000")),
    ('<w:rStyle w:val="Strong"/><w:b/><w:color w:val="auto"/>', dict(bold=True, color=None)),
    ('<w:rStyle w:val="Missing"/><w:sz w:val="-4"/>', dict(size=11)),
    ('<w:u w:val="double"/><w:dstrike/><w:vertAlign w:val="superscript"/>',
     dict(underline="double", strike=True, vert_align="superscript")),
])
def test_run_properties_resolve_through_the_character_style(run_props, expected):
    found = paragraph(runs='<w:r><w:rPr>%s</w:rPr><w:t>x</w:t></w:r>' % run_props)
    run = found.runs[0][2]
    assert {key: getattr(run, key) for key in expected} == expected


@pytest.mark.parametrize("num_pr, indent, suffix, marker_bold", [
    ('<w:numId w:val="1"/><w:ilvl w:val="0"/>', {"left": 1440, "hanging": 720,
                                                 "firstLine": 0}, "space", True),
    # Without a level, the first.
    ('<w:numId w:val="1"/>', {"left": 1440, "hanging": 720, "firstLine": 0}, "space", True),
    # A missing level, instance or abstract definition leaves the paragraph as it is.
    ('<w:numId w:val="1"/><w:ilvl w:val="3"/>', {"left": 100}, None, False),
    ('<w:numId w:val="7"/>', {"left": 100}, None, False),
    ('<w:numId w:val="2"/>', {"left": 100}, None, False),
])
def test_list_levels_give_indents_suffix_and_marker_format(num_pr, indent, suffix, marker_bold):
    found = paragraph("<w:numPr>%s</w:numPr>" % num_pr)
    assert (found.indent, found.suffix, found.marker.bold) == (indent, suffix, marker_bold)
    assert found.runs[0][2].bold is False  # the level's run properties are the marker's


# A list whose level hangs its number at 360 and its text at 720, and styles
# that number their paragraphs with it.
STYLED_LISTS = (
    STYLES
    + '<w:style w:type="paragraph" w:styleId="List"><w:pPr><w:numPr><w:numId w:val="3"/>'
    '</w:numPr><w:ind w:left="360"/></w:pPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="ListFlush"><w:basedOn w:val="List"/>'
    '<w:pPr><w:ind w:firstLine="0"/></w:pPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="ListBare"><w:pPr><w:numPr><w:numId w:val="3"/>'
    '</w:numPr></w:pPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="Wide"><w:pPr><w:ind w:left="1440"/></w:pPr>'
    '</w:style>'
    '<w:style w:type="paragraph" w:styleId="ListWide"><w:basedOn w:val="Wide"/><w:pPr>'
    '<w:numPr><w:numId w:val="3"/></w:numPr></w:pPr></w:style>'
    '<w:style w:type="paragraph" w:styleId="ListWideOwn"><w:basedOn w:val="ListWide"/><w:pPr>'
    '<w:ind w:right="200"/></w:pPr></w:style>')
HANGING_LIST = NUMBERING + (
    '<w:abstractNum w:abstractNumId="3"><w:lvl w:ilvl="0"><w:pPr>'
    '<w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>'
    '<w:num w:numId="3"><w:abstractNumId w:val="3"/></w:num>')
LEVEL_INDENT = {"left": 720, "hanging": 360, "firstLine": 0}


@pytest.mark.parametrize("props, indent", [
    # Numbered through its style: the style's own left indent stands, the
    # level hangs the number from it.
    ('<w:pStyle w:val="List"/>', {"left": 360, "hanging": 360, "firstLine": 0}),
    # A first line the style chain sets stands too, through its base.
    ('<w:pStyle w:val="ListFlush"/>', {"left": 360, "hanging": 0, "firstLine": 0}),
    # The document defaults' indent is not the style's: the level's wins,
    # as it does over what the list's style inherits from its base...
    ('<w:pStyle w:val="ListBare"/>', LEVEL_INDENT),
    ('<w:pStyle w:val="ListWide"/>', LEVEL_INDENT),
    # ...while a style based on the list's sets its own over the level's.
    ('<w:pStyle w:val="ListWideOwn"/>', dict(LEVEL_INDENT, right=200)),
    # A list the paragraph names itself takes the level's indents over its style's.
    ('<w:pStyle w:val="List"/><w:numPr><w:numId w:val="3"/></w:numPr>', LEVEL_INDENT),
    ('<w:pStyle w:val="Base"/><w:numPr><w:numId w:val="3"/></w:numPr>', LEVEL_INDENT),
    # Direct indents win over both.
    ('<w:pStyle w:val="List"/><w:ind w:left="1000"/>',
     {"left": 1000, "hanging": 360, "firstLine": 0}),
    # A style's numbering switched off leaves the style's indent alone.
    ('<w:pStyle w:val="List"/><w:numPr><w:numId w:val="0"/></w:numPr>', {"left": 360}),
])
def test_a_list_numbered_through_its_style_keeps_the_styles_own_indents(props, indent):
    found = paragraph(props, styles=STYLED_LISTS, numbering=HANGING_LIST)
    assert found.num_id in ("3", "0")
    assert found.indent == indent


def test_paragraphs_are_keyed_by_their_place_in_their_story():
    cell = '<w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:r><w:t>cell</w:t></w:r></w:p>'
    table = tbl(["<w:p/>", '<w:sdt><w:sdtContent>%s</w:sdtContent></w:sdt>' % cell]).replace(
        "<w:tbl>", '<w:tbl><w:tblPr><w:tblStyle w:val="Grid"/></w:tblPr>')
    wrapped = table.replace("<w:tc><w:sdt>", "<w:sdt><w:sdtContent><w:tc><w:sdt>").replace(
        "</w:sdt></w:tc>", "</w:sdt></w:tc></w:sdtContent></w:sdt>")
    body = ('<w:customXml><w:p/></w:customXml>' + wrapped
            + '<w:p><w:pPr><w:jc w:val="center"/></w:pPr></w:p>')
    found = formats(body).paragraphs
    assert sorted(found) == [("body", "p0"), ("body", "p1"), ("body", "t0:r0c0:p0"),
                             ("body", "t0:r0c1:p0")]
    cell = found[("body", "t0:r0c1:p0")]
    assert (cell.jc, cell.text, cell.spacing["after"], cell.runs[0][2].size) == (
        "right", "cell", 0, 9)
    assert found[("body", "p1")].jc == "center"


@pytest.mark.parametrize("settings, interval", [
    ('<w:defaultTabStop w:val="567"/>', 567),
    ('<w:defaultTabStop w:val="0"/>', 720),
    ('<w:defaultTabStop w:val="half"/>', 720),
    (None, 720),
])
def test_the_default_tab_stop_comes_from_the_settings(settings, interval):
    assert formats("<w:p/>", settings=settings).default_tab == interval


@pytest.mark.parametrize("run_props, text, drawn", [
    ('<w:sz w:val="20"/><w:szCs w:val="30"/><w:bCs/>', "Latin", (10, False)),
    # Right-to-left letters, and the text of a right-to-left run, take the
    # complex-script size and weight.
    ('<w:sz w:val="20"/><w:szCs w:val="30"/><w:bCs/>', "\u0646\u0635", (15, True)),
    ('<w:sz w:val="20"/><w:szCs w:val="30"/><w:rtl/>', "12", (15, False)),
])
def test_complex_script_text_takes_its_own_size_and_weight(run_props, text, drawn):
    found = paragraph(runs='<w:r><w:rPr>%s</w:rPr><w:t>%s</w:t></w:r>' % (run_props, text))
    run = found.runs[0][2].for_text(text)
    assert (run.size, run.bold) == drawn
