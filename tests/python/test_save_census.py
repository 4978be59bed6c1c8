"""A save keeps what a real document holds: every story part of every corpus
package holds, after open and save, at least as many elements and attributes
of each name as before; and small documents keep markup the model has no
record of byte for byte."""

import collections
import functools
import io
import re
import zipfile
import xml.etree.ElementTree as ET

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p
from project_data import SAVE_NOT_YET_FAITHFUL, corpus_cases, corpus_files

FILES = corpus_files()
NOW = "2024-05-01T12:00:00.000Z"

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
# A Strict package is written in the transitional vocabulary: its names
# count under the transitional namespaces.
STRICT = {
    "http://purl.oclc.org/ooxml/wordprocessingml/main": W,
    "http://purl.oclc.org/ooxml/officeDocument/relationships": R,
}
STORY = re.compile(r"^word/(document|header\d*|footer\d*|footnotes|endnotes|comments)\.xml$")
# Word writes these anew on every save.
REGENERATED = {"{%s}proofErr" % W, "{%s}lastRenderedPageBreak" % W}


# Names repeat by the hundred thousand in a large part: each is mapped once.
@functools.lru_cache(maxsize=None)
def clark(name):
    for strict, transitional in STRICT.items():
        name = name.replace("{%s}" % strict, "{%s}" % transitional)
    return name


def is_on(value):
    return value in ("1", "true", "on")


# What a save may leave out, each with its reason; the list stays short.
def excepted(element, attribute, value):
    local = element.split("}")[-1]
    if attribute is None:
        # An empty property list says nothing: the run, paragraph, row or
        # cell is written without one.
        return local in ("rPr", "pPr", "trPr", "tcPr") and value == "empty"
    name = attribute.split("}")[-1]
    return (
        # The save writes the transitional vocabulary, which has no
        # conformance class of its own.
        (local == "document" and name == "conformance")
        # An on/off property that is on is written as its bare element.
        or (local == "bidiVisual" and name == "val" and is_on(value)))


def census(data):
    counts = collections.Counter()
    root = ET.fromstring(data)
    moved = {id(el) for mf in root.iter("{%s}moveFrom" % W) for el in mf.iter()}
    for el in root.iter():
        tag = clark(el.tag)
        if tag in REGENERATED:
            continue
        # Moved-from text is written as deleted text, as in a deletion.
        if id(el) in moved:
            tag = tag.replace("}delText", "}t").replace("}delInstrText", "}instrText")
        empty = not len(el) and not el.attrib
        if not excepted(tag, None, "empty" if empty else None):
            counts[tag] += 1
        for name, value in el.attrib.items():
            key = counted_attribute(tag, name, value)
            if key is not None:
                counts[key] += 1
    return counts


@functools.lru_cache(maxsize=None)
def counted_attribute(tag, name, value):
    """The census key of an attribute, or None for one a save may drop."""
    name = clark(name)
    if name.split("}")[-1].startswith("rsid") or excepted(tag, name, value):
        return None
    return tag + "@" + name


def story_parts(package):
    with zipfile.ZipFile(io.BytesIO(package)) as archive:
        return {n: archive.read(n) for n in archive.namelist() if STORY.match(n)}


@pytest.mark.parametrize("path", corpus_cases(SAVE_NOT_YET_FAITHFUL))
def test_save_keeps_every_element_and_attribute(path):
    source = path.read_bytes()
    saved = t.Document.open(source).save(now=NOW)
    assert t.Document.open(source).save(now=NOW) == saved
    before, after = story_parts(source), story_parts(saved)
    lost = {}
    for name, data in before.items():
        assert name in after, name
        kept = census(after[name])
        for key, count in census(data).items():
            if kept[key] < count:
                lost[name + " " + key] = count - kept[key]
    assert lost == {}


W16SE = "http://schemas.microsoft.com/office/word/2015/wordml/symex"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
EMOJI = ('<mc:AlternateContent xmlns:mc="%s"><mc:Choice xmlns:w16se="%s" Requires="w16se">'
         '<w16se:symEx w16se:font="Segoe UI Emoji" w16se:char="2764"/></mc:Choice>'
         '<mc:Fallback><w:t>\u2764</w:t></mc:Fallback></mc:AlternateContent>' % (MC, W16SE))
MOVED = "Here is the text to be moved."
STAMP = 'w:author="A" w:date="2020-01-01T00:00:00Z"'
FRAME = ('<w:framePr w:dropCap="drop" w:lines="3" w:wrap="around" w:vAnchor="text" '
         'w:hAnchor="text"/>')
CNF = '<w:cnfStyle w:val="100000000000" w:firstRow="1" w:lastRow="0"/>'
LIST_ITEMS = ''.join('<w:listItem w:displayText="%s" w:value="%d"/>' % (text, i)
                     for i, text in enumerate(["One", "Two", "Three"], 1))


def run(text, props=""):
    return '<w:r>%s<w:t xml:space="preserve">%s</w:t></w:r>' % (
        "<w:rPr>%s</w:rPr>" % props if props else "", text)


# Each case: the body, the text it reads, and markup the saved main part
# holds exactly as written.
CASES = {
    "body bookmark": (
        '<w:bookmarkStart w:id="7" w:name="_Toc1"/>'
        + p("Heading", props='<w:pStyle w:val="Heading1"/>') + '<w:bookmarkEnd w:id="7"/>',
        "Heading", ['<w:bookmarkStart w:id="7" w:name="_Toc1"/><w:p>', '<w:bookmarkEnd w:id="7"/>']),
    "cell bookmark": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc>'
        '<w:bookmarkStart w:id="9" w:name="cell"/>' + p("c") + '<w:bookmarkEnd w:id="9"/>'
        '</w:tc></w:tr></w:tbl>',
        "c", ['<w:bookmarkStart w:id="9" w:name="cell"/><w:p>', '</w:p><w:bookmarkEnd w:id="9"/>']),
    "move": (
        '<w:p><w:moveFromRangeStart w:id="2" w:name="move1" %s/>'
        '<w:moveFrom w:id="3" %s>%s</w:moveFrom><w:moveFromRangeEnd w:id="2"/></w:p>'
        '<w:p><w:moveToRangeStart w:id="4" w:name="move1" %s/>'
        '<w:moveTo w:id="5" %s>%s</w:moveTo><w:moveToRangeEnd w:id="4"/></w:p>'
        % (STAMP, STAMP, run(MOVED).replace("w:t", "w:delText"), STAMP, STAMP, run(MOVED)),
        "",
        ['<w:moveFromRangeStart w:id="2" w:name="move1" %s/>' % STAMP,
         '<w:moveToRangeStart w:id="4" w:name="move1" %s/>' % STAMP,
         '<w:moveFromRangeEnd w:id="2"/>', '<w:moveToRangeEnd w:id="4"/>',
         '<w:delText xml:space="preserve">%s</w:delText>' % MOVED,
         '<w:t xml:space="preserve">%s</w:t>' % MOVED]),
    "emoji": (
        "<w:p>" + run("Colored:") + "<w:r>" + EMOJI + "</w:r></w:p>",
        "Colored:\u2764", [EMOJI]),
    "run content without a record": (
        '<w:p><w:permStart w:id="1" w:edGrp="everyone"/><w:r><w:ptab w:relativeTo="margin" '
        'w:alignment="right" w:leader="none"/><w:t>a</w:t><w:pgNum/></w:r><w:r><w:ruby>'
        '<w:rubyPr><w:rubyAlign w:val="center"/></w:rubyPr><w:rt><w:r><w:t>x</w:t></w:r></w:rt>'
        '<w:rubyBase><w:r><w:t>y</w:t></w:r></w:rubyBase></w:ruby></w:r><w:permEnd w:id="1"/>'
        '</w:p>',
        "ay",
        ['<w:permStart w:id="1" w:edGrp="everyone"/>', '<w:permEnd w:id="1"/>',
         '<w:ptab w:relativeTo="margin" w:alignment="right" w:leader="none"/>', "<w:pgNum/>",
         '<w:ruby><w:rubyPr><w:rubyAlign w:val="center"/></w:rubyPr><w:rt><w:r><w:t>x</w:t>'
         '</w:r></w:rt><w:rubyBase><w:r><w:t>y</w:t></w:r></w:rubyBase></w:ruby>']),
    "row exceptions and field data": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr w14:paraId="0000000A" '
        'w14:textId="0000000B"><w:tblPrEx><w:tblBorders><w:top w:val="single"/></w:tblBorders>'
        '</w:tblPrEx><w:tc><w:tcPr><w:hMerge w:val="restart"/></w:tcPr><w:p>'
        '<w:r><w:fldChar w:fldCharType="begin"><w:fldData xml:space="preserve">AAAA</w:fldData>'
        '</w:fldChar></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>'
        '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r>'
        '<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p></w:tc></w:tr></w:tbl>',
        "1",
        ['<w:tr w14:paraId="0000000A" w14:textId="0000000B"><w:tblPrEx><w:tblBorders>'
         '<w:top w:val="single"/></w:tblBorders></w:tblPrEx><w:tc>',
         '<w:hMerge w:val="restart"/>', '<w:fldData xml:space="preserve">AAAA</w:fldData>']),
    "properties": (
        '<w:p><w:pPr>' + FRAME + CNF + '<w:textDirection w:val="tbRl"/>'
        '<w:textAlignment w:val="center"/></w:pPr>'
        + run("drop", "<w:noProof/><w:webHidden/>") + "</w:p>"
        '<w:sdt><w:sdtPr><w:dropDownList>' + LIST_ITEMS + '</w:dropDownList></w:sdtPr>'
        '<w:sdtContent>' + p("One") + '</w:sdtContent></w:sdt>'
        '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:formProt w:val="0"/>'
        '<w:textDirection w:val="lrTb"/></w:sectPr>',
        "drop\nOne",
        [FRAME, CNF, '<w:textDirection w:val="tbRl"/><w:textAlignment w:val="center"/>',
         "<w:noProof/><w:webHidden/>", LIST_ITEMS,
         '<w:formProt w:val="0"/><w:textDirection w:val="lrTb"/>']),
}


@pytest.mark.parametrize("name", sorted(CASES))
def test_markup_without_a_record_survives_a_save(name):
    body, text, kept = CASES[name]
    doc = t.Document.open(docx(body))
    assert doc.text == text
    saved = doc.save(now=NOW)
    main = story_parts(saved)["word/document.xml"].decode("utf-8")
    for markup in kept:
        assert markup in main, markup
    again = t.Document.open(saved)
    assert again.text == text
    assert again.save(now=NOW) == saved
