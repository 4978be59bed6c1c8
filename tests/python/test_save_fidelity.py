"""An unedited save gives back every block as it was read: every top-level
block of every story part (the body's blocks, a header's or footer's, each
note's and each comment's) reads the same after open and save, compared
canonically. The comparison names the part, the block and the first
difference."""

import io
import posixpath
import zipfile
import xml.etree.ElementTree as ET

import pytest

import tarnwickdale_docx as t
from docx_builder import docx

NOW = "2024-05-01T12:00:00.000Z"

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
W14 = "http://schemas.microsoft.com/office/word/2010/wordml"
XML = "http://www.w3.org/XML/1998/namespace"
PACKAGE_RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
# A Strict package is written in the transitional vocabulary: its names
# compare under the transitional namespaces.
STRICT = {
    "http://purl.oclc.org/ooxml/wordprocessingml/main": W,
    "http://purl.oclc.org/ooxml/officeDocument/relationships":
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/drawingml/main":
        "http://schemas.openxmlformats.org/drawingml/2006/main",
    "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing":
        "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
    "http://purl.oclc.org/ooxml/drawingml/picture":
        "http://schemas.openxmlformats.org/drawingml/2006/picture",
    "http://purl.oclc.org/ooxml/officeDocument/math":
        "http://schemas.openxmlformats.org/officeDocument/2006/math",
}
STORY_TYPES = ("/officeDocument", "/header", "/footer", "/footnotes", "/endnotes", "/comments")
# Word writes these anew on every save; they carry no content.
REGENERATED = {"{%s}proofErr" % W, "{%s}lastRenderedPageBreak" % W}
# The identity the save stamps on a paragraph or row that had none.
STAMPED = {"{%s}paraId" % W14, "{%s}textId" % W14}
# Elements whose children are properties: their order is the writer's.
PROPERTY_LISTS = {"rPr", "pPr", "tblPr", "trPr", "tcPr", "sectPr", "sdtPr", "tblPrEx",
                  "pBdr", "tblBorders", "tcBorders", "tblCellMar", "tcMar", "numPr",
                  "footnotePr", "endnotePr", "ffData", "framePr", "cnfStyle"}

# What a save may change, each with its reason; the list stays short. Each
# entry takes the canonical element (tag, attributes) and answers whether
# the difference is allowed.
ALLOWED = {
    # The save writes the transitional vocabulary, which has no conformance
    # class of its own.
    "conformance": lambda tag, name: name == "conformance",
}


def clark(name):
    for strict, transitional in STRICT.items():
        if name.startswith("{%s}" % strict):
            return "{%s}%s" % (transitional, name[len(strict) + 2:])
    return name


def local(name):
    return name.rsplit("}", 1)[-1]


def is_empty_property_list(element):
    # An empty property list says nothing, whether written or left out (a
    # table's is written, as the format asks).
    return (local(element.tag) in ("rPr", "pPr", "tblPr", "trPr", "tcPr") and not len(element)
            and not element.attrib)


def canonical(element):
    """(tag, sorted attributes, text, children) with what the save may change
    taken out."""
    tag = clark(element.tag)
    attributes = []
    for name, value in element.attrib.items():
        name = clark(name)
        if local(name).startswith("rsid") or any(rule(tag, local(name))
                                                 for rule in ALLOWED.values()):
            continue
        attributes.append((name, value))
    children = [canonical(child) for child in element
                if clark(child.tag) not in REGENERATED and not is_empty_property_list(child)]
    if local(tag) in PROPERTY_LISTS:
        children.sort(key=repr)
    # Blanks between elements are layout of the XML text, not content; the
    # text of a leaf element is content, blanks and all.
    text = element.text or ""
    if len(element) and not text.strip():
        text = ""
    return (tag, tuple(sorted(attributes)), text, tuple(children))


def first_difference(before, after, path):
    """A short account of where two canonical elements first differ."""
    tag, attributes, text, children = before
    here = path + "/" + local(tag)
    if tag != after[0]:
        return "%s: element %s became %s" % (path, local(tag), local(after[0]))
    names = {name for name, _ in attributes}
    after = (after[0], tuple(a for a in after[1] if a[0] in names or a[0] not in STAMPED),
             after[2], after[3])
    if attributes != after[1]:
        gone = sorted(set(attributes) - set(after[1]))
        new = sorted(set(after[1]) - set(attributes))
        return "%s: attributes %s became %s" % (here, gone, new)
    if text != after[2]:
        return "%s: text %r became %r" % (here, text, after[2])
    if local(tag) in PROPERTY_LISTS and children != after[3]:
        gone = [c for c in children if c not in after[3]]
        new = [c for c in after[3] if c not in children]
        if gone and new and gone[0][0] == new[0][0]:
            return first_difference(gone[0], new[0], here)
        return "%s: children %s became %s" % (here, [local(c[0]) for c in gone],
                                               [local(c[0]) for c in new])
    for index, (old, new) in enumerate(zip(children, after[3])):
        if old != new:
            return first_difference(old, new, "%s[%d]" % (here, index))
    if len(children) != len(after[3]):
        return "%s: %d children became %d" % (here, len(children), len(after[3]))
    return None


def parts_of(package):
    with zipfile.ZipFile(io.BytesIO(package)) as archive:
        return {info.filename: archive.read(info.filename) for info in archive.infolist()}


def relationship_targets(parts, source, types):
    rels = posixpath.join(posixpath.dirname(source), "_rels", posixpath.basename(source) + ".rels")
    if rels not in parts:
        return []
    targets = []
    for rel in ET.fromstring(parts[rels]).iter("{%s}Relationship" % PACKAGE_RELS):
        if rel.get("TargetMode") == "External" or not rel.get("Type", "").endswith(types):
            continue
        target = rel.get("Target", "")
        name = target[1:] if target.startswith("/") else posixpath.normpath(
            posixpath.join(posixpath.dirname(source), target))
        targets.append(name)
    return targets


def story_parts(parts):
    main = relationship_targets(parts, "", ("/officeDocument",))
    names = [name for name in main if name in parts][:1]
    if names:
        names += [n for n in relationship_targets(parts, names[0], STORY_TYPES[1:]) if n in parts]
    return list(dict.fromkeys(names))


def blocks(data):
    """The top-level blocks of a story part by a name that says where each
    stands: the body's and a header's children, each note's and comment's
    children under its id."""
    root = canonical(ET.fromstring(data))
    found = {}
    bodies = [child for child in root[3] if child[0] == "{%s}body" % W]
    if local(root[0]) in ("hdr", "ftr"):
        bodies = [root]
    if bodies:
        # A second body's blocks go under its number.
        for number, body in enumerate(bodies, 1):
            prefix = "body %d " % number if number > 1 else ""
            for index, child in enumerate(body[3]):
                found["%sblock %d" % (prefix, index)] = child
        return found
    for tag, attributes, _, children in root[3]:
        key = "%s %s" % (local(tag), dict(attributes).get("{%s}id" % W, "?"))
        for index, child in enumerate(children):
            found["%s block %d" % (key, index)] = child
        # A note's or comment's own attributes are part of what it says.
        found[key] = (tag, attributes, "", ())
    return found


def differences(source, saved):
    """Every changed part's first changed block, as text."""
    before, after = parts_of(source), parts_of(saved)
    found = []
    for name in story_parts(before):
        if name not in after:
            found.append("%s: missing after the save" % name)
            continue
        old, new = blocks(before[name]), blocks(after[name])
        for key, block in old.items():
            if key not in new:
                found.append("%s %s: missing after the save" % (name, key))
                break
            difference = first_difference(block, new[key], "")
            if difference:
                found.append("%s %s %s" % (name, key, difference))
                break
        else:
            extra = sorted(set(new) - set(old))
            if extra:
                found.append("%s: new blocks %s" % (name, extra[:3]))
    return found


STAMP = 'w:id="9" w:author="A" w:date="2020-01-01T00:00:00Z"'
TOC_ENTRY = ('<w:p><w:hyperlink w:anchor="_Toc%d" w:history="1"><w:r><w:t>%s</w:t></w:r>'
             '<w:r><w:tab/></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r>'
             '<w:r><w:instrText xml:space="preserve"> PAGEREF _Toc%d \\h </w:instrText></w:r>'
             '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>%d</w:t></w:r>'
             '<w:r><w:fldChar w:fldCharType="end"/></w:r></w:hyperlink>%s</w:p>')
TOC = ('<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r>'
       '<w:r><w:instrText xml:space="preserve"> TOC \\o "1-3" \\h </w:instrText></w:r>'
       '<w:r><w:fldChar w:fldCharType="separate"/></w:r>'
       + TOC_ENTRY[len('<w:p>'):] % (1, "Intro", 1, 1, "")
       + TOC_ENTRY % (2, "Body", 2, 2, "")
       + TOC_ENTRY % (3, "Glossary", 3, 3,
                      '<w:r><w:rPr><w:b/></w:rPr><w:fldChar w:fldCharType="end"/></w:r>'))
COMMENTS = ('<w:comments xmlns:w="%s"><w:comment w:id="0" w:author="A" w:initials="A">'
            '<w:p><w:r><w:rPr><w:rStyle w:val="a7"/></w:rPr><w:annotationRef/></w:r>'
            '<w:r><w:t>note</w:t></w:r></w:p></w:comment></w:comments>' % W)
COMMENT_RELS = ('<Relationships xmlns="%s"><Relationship Id="rId9" Type="http://schemas.'
                'openxmlformats.org/officeDocument/2006/relationships/comments" '
                'Target="comments.xml"/></Relationships>' % PACKAGE_RELS)
HEADER = '<w:hdr xmlns:w="%s"><w:p><w:r><w:t>head</w:t></w:r></w:p></w:hdr>' % W
EMPTY_CONTROL = '<w:sdt><w:sdtPr><w:id w:val="7"/></w:sdtPr><w:sdtEndPr/></w:sdt>'
HEADER_RELS = ('<Relationships xmlns="%s"><Relationship Id="rId7" Type="http://schemas.'
               'openxmlformats.org/officeDocument/2006/relationships/header" '
               'Target="header1.xml"/></Relationships>' % PACKAGE_RELS)

COMMENT_WITHOUT_MARK = (
    '<w:comments xmlns:w="%s"><w:comment w:id="0" w:author="A" w:initials="A">'
    '<w:p><w:r><w:rPr><w:b w:val="false"/></w:rPr><w:t>first</w:t></w:r></w:p>'
    '<w:p><w:r><w:rPr><w:i/></w:rPr></w:r><w:r><w:t>second</w:t></w:r></w:p>'
    '</w:comment></w:comments>' % W)
# A pre-release namespace under a standard prefix, as early 2013 writers
# left it.
W15_PRERELEASE = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="%s" '
    'xmlns:w15="http://schemas.microsoft.com/office/word/2010/11/wordml"><w:body><w:sdt><w:sdtPr>'
    '<w15:appearance w15:val="hidden"/><w15:repeatingSection/></w:sdtPr><w:sdtContent><w:p>'
    '<w:r><w:t>x</w:t></w:r></w:p></w:sdtContent></w:sdt><w:p/></w:body></w:document>' % W)

# Bookmarks beside rows and cells inside nested content controls, each
# standing inside or outside the controls that share its place.
ROW_CONTROL = '<w:sdt><w:sdtPr><w:id w:val="%d"/></w:sdtPr><w:sdtContent>%s</w:sdtContent></w:sdt>'
MARKED_CONTROLS = (
    '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>'
    '<w:bookmarkStart w:id="1" w:name="a"/>'
    + ROW_CONTROL % (1, '<w:bookmarkStart w:id="2" w:name="b"/>' + ROW_CONTROL % (
        2, '<w:tr><w:bookmarkStart w:id="3" w:name="c"/>'
        + ROW_CONTROL % (3, '<w:tc><w:p/></w:tc>')
        + '<w:bookmarkEnd w:id="3"/><w:tc><w:p/></w:tc></w:tr>') + '<w:bookmarkEnd w:id="2"/>')
    + '<w:bookmarkEnd w:id="1"/></w:tbl><w:p/>')

MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
W16SE = "http://schemas.microsoft.com/office/word/2015/wordml/symex"


def main_part(body):
    """A main part that also declares the markup-compatibility and symbol
    extension prefixes, as current word processors write it."""
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="%s" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
            'xmlns:w14="%s" xmlns:mc="%s" xmlns:w16se="%s" mc:Ignorable="w14 w16se"><w:body>%s'
            '</w:body></w:document>' % (W, W14, MC, W16SE, body))


# A header whose only paragraph holds a picture watermark, as word processors
# write one: styled, with a run of its own formatting.
PICTURE_HEADER = (
    '<w:hdr xmlns:w="%s" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
    'relationships" xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:'
    'office:office"><w:p><w:pPr><w:pStyle w:val="Header"/></w:pPr><w:r><w:rPr><w:noProof/>'
    '</w:rPr><w:pict><v:shape id="WordPictureWatermark1" o:spid="_x0000_s2049" type="#_x0000_t75"'
    ' style="position:absolute;margin-left:0;margin-top:0;width:400pt;height:300pt;'
    'z-index:-251657216;mso-position-horizontal:center;mso-position-horizontal-relative:margin;'
    'mso-position-vertical:center;mso-position-vertical-relative:margin" o:allowincell="f">'
    '<v:imagedata r:id="rId1" o:title="logo" gain="19661f" blacklevel="22938f"/></v:shape>'
    '</w:pict></w:r></w:p></w:hdr>' % W)
PICTURE_HEADER_RELS = (
    '<Relationships xmlns="%s"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
    'officeDocument/2006/relationships/image" Target="media/image1.png"/></Relationships>'
    % PACKAGE_RELS)

# Markup each save once lost or rewrote, as small documents: open, save, and
# every block reads as it was written.
FIXTURES = {
    "tab stops written with a unit": (
        '<w:p><w:pPr><w:tabs><w:tab w:val="left" w:pos="1in"/><w:tab w:val="right" '
        'w:leader="dot" w:pos="467.50pt"/><w:tab w:val="center" w:pos="1xx"/>'
        '<w:tab w:val="decimal" w:leader="none" w:pos="+720"/></w:tabs></w:pPr></w:p>', {}),
    "unknown elements and alternatives between blocks": (
        "", {"word/document.xml": main_part(
            '<w:p/><w:p2><w:r><w:t>x</w:t></w:r><w:bookmarkStart w:id="0" w:name="b"/></w:p2>'
            '<mc:AlternateContent><mc:Choice Requires="w14"><w:p><w:r><w:t>new</w:t></w:r></w:p>'
            '</mc:Choice><mc:Fallback><w:p/></mc:Fallback></mc:AlternateContent><w:p/>')}),
    "attributes no reader takes": (
        "", {"word/document.xml": main_part(
            '<w:p><w:pPr w:foo="1"><w:jc w:val="center"/></w:pPr><w:r>'
            '<w:t mc:Ignorable="w14">x</w:t><w:sym w:font="Wingdings" w:char="F04A" w:bar="2"/>'
            '<w:instrText mc:Ignorable="w14" xml:space="preserve"> PAGE </w:instrText>'
            '</w:r><w:r><w16se:symEx w16se:font="Segoe UI Emoji" w16se:char="1F600"/></w:r></w:p>'
            '<w:p><w:pPr w14:foo="2"/></w:p><w:p><w:hyperlink w:anchor="a" w:history="true" '
            'mc:Ignorable="w14"><w:r><w:t>x</w:t></w:r></w:hyperlink><w:hyperlink mc:Ignorable="w14">'
            '<w:r><w:t>y</w:t></w:r></w:hyperlink><w:bookmarkStart w:id="1" w:name="a" '
            'w:displacedByCustomXml="next"/><w:bookmarkEnd w:id="1" w:displacedByCustomXml="prev"/>'
            '</w:p>'
            '<w:tbl mc:Ignorable="w14"><w:tblPr mc:Ignorable="w14"><w:tblW w:w="0" w:type="auto"/>'
            '</w:tblPr><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:trPr '
            'mc:Ignorable="w14"/><w:tc mc:Ignorable="w14"><w:tcPr mc:Ignorable="w14"><w:tcW w:w="0" '
            'w:type="auto"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>'
            '<w:sectPr mc:Ignorable="w14"><w:pgSz w:w="12240" w:h="15840"/></w:sectPr>')}),
    "note paragraphs with their edit IDs": (
        '<w:p><w:r><w:footnoteReference w:id="1"/></w:r></w:p>',
        {"word/footnotes.xml": (
            '<w:footnotes xmlns:w="%s" xmlns:w14="%s"><w:footnote w:id="1"><w:p w14:paraId='
            '"1A2B3C4D" w14:textId="77777777" w14:editId="12345678"><w:r><w:footnoteRef/></w:r>'
            '<w:r><w:t>n</w:t></w:r></w:p></w:footnote></w:footnotes>' % (W, W14)),
         "word/_rels/document.xml.rels": (
            '<Relationships xmlns="%s"><Relationship Id="rId9" Type="http://schemas.'
            'openxmlformats.org/officeDocument/2006/relationships/footnotes" '
            'Target="footnotes.xml"/></Relationships>' % PACKAGE_RELS)}),
    "comments over a field's result": (
        '<w:p><w:commentRangeStart w:id="3"/><w:r><w:fldChar w:fldCharType="begin"/></w:r>'
        '<w:r><w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/>'
        '</w:r><w:commentRangeStart w:id="2"/><w:r><w:t>1</w:t></w:r><w:commentRangeEnd w:id="2"/>'
        '<w:r><w:fldChar w:fldCharType="end"/></w:r><w:commentRangeEnd w:id="3"/>'
        '<w:r><w:commentReference w:id="2"/></w:r><w:r><w:commentReference w:id="3"/></w:r></w:p>',
        {"word/comments.xml": COMMENTS.replace('w:id="0"', 'w:id="2"').replace(
            '</w:comments>', '<w:comment w:id="3" w:author="B"><w:p/></w:comment></w:comments>'),
         "word/_rels/document.xml.rels": COMMENT_RELS}),
    "a comment without initials over a link's text": (
        '<w:p><w:hyperlink w:anchor="a"><w:commentRangeStart w:id="2"/><w:r><w:t>x</w:t></w:r>'
        '<w:commentRangeEnd w:id="2"/><w:permStart w:id="1" w:edGrp="everyone"/></w:hyperlink>'
        '<w:r><w:commentReference w:id="2"/></w:r></w:p>',
        {"word/comments.xml": COMMENTS.replace('w:id="0"', 'w:id="2"').replace(
            ' w:initials="A"', ''),
         "word/_rels/document.xml.rels": COMMENT_RELS}),
    "conditional formats written as flags alone": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:trPr><w:cnfStyle '
        'w:firstRow="1"/></w:trPr><w:tc><w:tcPr><w:cnfStyle w:oddVBand="true" w:lastColumn="0"/>'
        '</w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>', {}),
    "conditional formats that clear every place or cannot be read": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:trPr><w:cnfStyle '
        'w:val="000000000000"/></w:trPr><w:tc><w:tcPr><w:cnfStyle w:val="1"/></w:tcPr><w:p/></w:tc>'
        '</w:tr><w:tr><w:trPr><w:cnfStyle/></w:trPr><w:tc><w:tcPr><w:cnfStyle w:val="01"/>'
        '</w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>', {}),
    "conditional format digits that cannot be read beside flags": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:trPr><w:cnfStyle '
        'w:val="abc" w:oddVBand="1"/></w:trPr><w:tc><w:tcPr><w:cnfStyle w:val="10000000000x"/>'
        '</w:tcPr><w:p/></w:tc></w:tr><w:tr><w:trPr><w:cnfStyle w:firstRow="0" '
        'w:val="1000000000002"/></w:trPr><w:tc><w:tcPr><w:cnfStyle w:val="10000000000x" '
        'w:oddVBand="1"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>', {}),
    "rows and cells inserted by one reviewer and deleted by another": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:trPr><w:ins w:id="1" '
        'w:author="A"/><w:del w:id="2" w:author="B" w:date="2024-05-01T00:00:00Z"/></w:trPr><w:tc>'
        '<w:tcPr><w:cellIns w:id="3" w:author="A"/><w:cellDel w:id="4" w:author="B"/></w:tcPr>'
        '<w:p/></w:tc></w:tr><w:tr><w:trPr><w:del w:id="5" w:author="B"/><w:ins w:id="6" '
        'w:author="A"/></w:trPr><w:tc><w:tcPr><w:cellIns w:id="7" w:author="A"/><w:cellMerge '
        'w:id="8" w:author="B" w:vMerge="cont"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>', {}),
    "a row marked inserted twice": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:trPr><w:ins w:id="1" '
        'w:author="A"/><w:ins w:id="2" w:author="C"/><w:del w:id="3" w:author="B"/><w:del w:id="4" '
        'w:author="D"/></w:trPr><w:tc><w:tcPr><w:cellDel w:id="5" w:author="B"/><w:cellDel w:id="6"'
        ' w:author="D"/></w:tcPr><w:p/></w:tc></w:tr><w:tr><w:trPr><w:ins w:id="7" w:author="A"/>'
        '<w:ins w:id="8" w:author="C"/></w:trPr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>', {}),
    "a symbol of the 2015 extension with a plain one to fall back on": (
        "", {"word/document.xml": main_part(
            '<w:p><w:r><w:rPr><w:rFonts w:ascii="Segoe UI Emoji" w:hAnsi="Segoe UI Emoji"/>'
            '</w:rPr><mc:AlternateContent><mc:Choice Requires="w16se"><w16se:symEx '
            'w16se:font="Segoe UI Emoji" w16se:char="1F60A"/></mc:Choice><mc:Fallback><w:sym '
            'w:font="Segoe UI Emoji" w:char="F04A"/></mc:Fallback></mc:AlternateContent></w:r>'
            '</w:p>')}),
    "comments out of id order over several paragraphs, two over the same text": (
        '<w:p><w:commentRangeStart w:id="7"/><w:r><w:t>a</w:t></w:r></w:p><w:p>'
        '<w:commentRangeStart w:id="3"/><w:commentRangeStart w:id="5"/><w:r><w:t>b</w:t></w:r>'
        '<w:commentRangeEnd w:id="7"/><w:r><w:commentReference w:id="7"/></w:r>'
        '<w:commentRangeEnd w:id="3"/><w:commentRangeEnd w:id="5"/><w:r><w:commentReference '
        'w:id="3"/></w:r><w:r><w:commentReference w:id="5"/></w:r></w:p>',
        {"word/comments.xml": COMMENTS.replace('w:id="0"', 'w:id="5"').replace(
            '</w:comments>', '<w:comment w:id="7" w:author="B"><w:p/></w:comment><w:comment '
            'w:id="3" w:author="C"><w:p/></w:comment></w:comments>'),
         "word/_rels/document.xml.rels": COMMENT_RELS}),
    "a header's picture watermark": (
        '<w:p/><w:sectPr><w:headerReference w:type="default" r:id="rId7"/></w:sectPr>',
        {"word/header1.xml": PICTURE_HEADER, "word/_rels/header1.xml.rels": PICTURE_HEADER_RELS,
         "word/media/image1.png": b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
         "word/_rels/document.xml.rels": HEADER_RELS}),
    "columns without a count and a grid with children": (
        '<w:p/><w:sectPr><w:cols w:space="720"><w:col w:w="3000"/><w:col w:w="3000"/>'
        '<w:colExt w:val="1"/></w:cols><w:docGrid w:linePitch="360"><w:foo/></w:docGrid>'
        '</w:sectPr>', {}),
    "table of contents over three paragraphs": (TOC, {}),
    "note reference at the baseline": (
        '<w:p><w:r><w:rPr><w:rStyle w:val="FootnoteReference"/><w:vertAlign w:val="baseline"/>'
        '</w:rPr><w:footnoteReference w:id="1"/></w:r></w:p>', {}),
    "theme fonts only": (
        '<w:p><w:r><w:rPr><w:rFonts w:asciiTheme="minorHAnsi" w:cstheme="minorBidi"/></w:rPr>'
        '<w:t>x</w:t></w:r></w:p>', {}),
    "comment reference in the document's own style": (
        '<w:p><w:commentRangeStart w:id="0"/><w:r><w:t>x</w:t></w:r><w:commentRangeEnd w:id="0"/>'
        '<w:r><w:rPr><w:rStyle w:val="a7"/></w:rPr><w:commentReference w:id="0"/></w:r></w:p>',
        {"word/comments.xml": COMMENTS, "word/_rels/document.xml.rels": COMMENT_RELS}),
    "tracked formatting": (
        '<w:p><w:pPr><w:rPr><w:b/><w:rPrChange %s><w:rPr/></w:rPrChange></w:rPr></w:pPr>'
        '<w:r><w:rPr><w:i/><w:rPrChange %s><w:rPr><w:b/></w:rPr></w:rPrChange></w:rPr>'
        '<w:t>x</w:t></w:r></w:p>' % (STAMP, STAMP), {}),
    "cell shading with a theme fill": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc><w:tcPr>'
        '<w:shd w:val="clear" w:color="auto" w:fill="F2F2F2" w:themeFill="background1" '
        'w:themeFillShade="F2"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl>', {}),
    "paper code and page colour": (
        '<w:p/><w:sectPr><w:pgSz w:w="11906" w:h="16838" w:code="9"/></w:sectPr>', {}),
    "hyperlink tooltip": (
        '<w:p><w:hyperlink w:anchor="a" w:tooltip="Go there" w:history="1"><w:r><w:t>x</w:t>'
        '</w:r></w:hyperlink></w:p>', {}),
    "on and off words as written": (
        '<w:p><w:pPr><w:contextualSpacing w:val="1"/></w:pPr><w:r><w:rPr><w:b w:val="false"/>'
        '<w:i w:val="1"/><w:u w:val="single" w:color="auto"/><w:lang w:val="x-none"/></w:rPr>'
        '<w:t xml:space="preserve">a </w:t></w:r><w:r><w:t> b</w:t></w:r></w:p>', {}),
    "form fields as written": (
        '<w:p><w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val=""/>'
        '<w:enabled/><w:checkBox><w:sizeAuto/><w:default w:val="1"/></w:checkBox></w:ffData>'
        '</w:fldChar></w:r><w:r><w:instrText>FORMCHECKBOX</w:instrText></w:r>'
        '<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>'
        '<w:p><w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="Text1"/>'
        '<w:enabled/><w:calcOnExit w:val="0"/><w:textInput><w:maxLength w:val="40"/>'
        '</w:textInput></w:ffData></w:fldChar></w:r><w:r><w:instrText xml:space="preserve">'
        ' FORMTEXT </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>'
        '<w:r><w:t>x</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>', {}),
    "run items as written": (
        '<w:p><w:hyperlink w:anchor="a" w:tooltip=""><w:r><w:t>x</w:t></w:r></w:hyperlink>'
        '<w:r><w:t>a</w:t><w:cr/><w:t>b</w:t></w:r>'
        '<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr>'
        '<w:footnoteReference w:customMarkFollows="1" w:id="1"/></w:r>'
        '<w:r><w:t>*</w:t></w:r></w:p>', {}),
    "a grid with a tracked change and a width with a unit": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="1in"/><w:gridCol w:w="2000"/><w:tblGridChange w:id="5">'
        '<w:tblGrid><w:gridCol w:w="1000"/></w:tblGrid></w:tblGridChange></w:tblGrid><w:tr><w:tc>'
        '<w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>', {}),
    "a field without an instruction": (
        '<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:fldChar w:fldCharType="end"/>'
        '</w:r></w:p>', {}),
    "field and table switches as written": (
        '<w:p><w:r><w:fldChar w:fldCharType="begin" w:fldLock="1"/></w:r>'
        '<w:r><w:instrText xml:space="preserve"> DATE </w:instrText></w:r>'
        '<w:r><w:fldChar w:fldCharType="separate" w:dirty="false"/></w:r><w:r><w:t>x</w:t></w:r>'
        '<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>'
        '<w:tbl><w:tblPr><w:bidiVisual w:val="1"/></w:tblPr><w:tblGrid><w:gridCol w:w="2000"/>'
        '</w:tblGrid><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>'
        '<w:p/><w:sectPr><w:headerReference w:type="odd" r:id="rId7"/></w:sectPr>',
        {"word/header1.xml": HEADER, "word/_rels/document.xml.rels": HEADER_RELS}),
    "measures written with a unit": (
        '<w:tbl><w:tblPr><w:tblW w:w="50%" w:type="pct"/><w:tblInd w:w="0.5in" w:type="dxa"/>'
        '<w:tblCellMar><w:left w:w="0.1in" w:type="dxa"/></w:tblCellMar></w:tblPr><w:tblGrid>'
        '<w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc><w:tcPr><w:tcW w:w="1in" w:type="dxa"/>'
        '</w:tcPr><w:p><w:pPr><w:spacing w:before="12pt" w:after="0.5in" w:line="240"/>'
        '<w:ind w:left="1in" w:hanging="2pt"/></w:pPr><w:r><w:rPr><w:spacing w:val="-0.5pt"/>'
        '<w:kern w:val="8pt"/><w:position w:val="-1.5pt"/><w:sz w:val="12pt"/>'
        '<w:szCs w:val="0.5in"/></w:rPr><w:t>x</w:t></w:r></w:p></w:tc></w:tr></w:tbl>'
        '<w:p/><w:sectPr><w:pgSz w:w="595.30pt" w:h="841.90pt"/><w:pgMar w:top="72pt" '
        'w:right="1in" w:bottom="72pt" w:left="72pt" w:header="35.40pt" w:footer="35.40pt" '
        'w:gutter="0pt"/><w:cols w:num="2" w:space="35.40pt"><w:col w:w="1in" w:space="12pt"/>'
        '<w:col w:w="100"/></w:cols></w:sectPr>', {}),
    "text effects as written": (
        '<w:p><w:r><w:rPr><w14:shadow w14:blurRad="50800" w14:dist="38100" w14:dir="2700000" '
        'w14:sx="100000" w14:sy="100000" w14:kx="0" w14:ky="0" w14:algn="tl"><w14:schemeClr '
        'w14:val="tx1"><w14:alpha w14:val="60000"/></w14:schemeClr></w14:shadow><w14:textFill>'
        '<w14:solidFill><w14:schemeClr w14:val="accent1"/></w14:solidFill></w14:textFill>'
        '<w14:glow w14:rad="0"/></w:rPr><w:t>x</w:t></w:r></w:p>', {}),
    "grid columns with and without a width": (
        '<w:tbl><w:tblGrid><w:gridCol/><w:gridCol w:w="0"/><w:gridCol w:w="1440"/></w:tblGrid>'
        '<w:tr><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>',
        {}),
    "comment without an annotation reference": (
        '<w:p><w:commentRangeStart w:id="0"/><w:r><w:t>x</w:t></w:r><w:commentRangeEnd w:id="0"/>'
        '<w:r><w:commentReference w:id="0"/></w:r></w:p>',
        {"word/comments.xml": COMMENT_WITHOUT_MARK,
         "word/_rels/document.xml.rels": COMMENT_RELS}),
    "extension prefix bound to a pre-release namespace": (
        '', {"word/document.xml": W15_PRERELEASE}),
    "lone cell with a span of one": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc>'
        '<w:tcPr><w:gridSpan w:val="1"/></w:tcPr><w:p/></w:tc></w:tr><w:tr><w:tc><w:p/></w:tc>'
        '<w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>', {}),
    "table borders that are none": (
        '<w:tbl><w:tblPr><w:tblBorders><w:top w:val="none" w:sz="0" w:space="0" w:color="auto"/>'
        '</w:tblBorders><w:tblLook w:val="04A0"/></w:tblPr><w:tblGrid><w:gridCol w:w="2000"/>'
        '</w:tblGrid><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>', {}),
    "insertion inside a move": (
        '<w:p><w:moveFrom %s><w:ins w:id="10" w:author="A"><w:r><w:t>b</w:t></w:r></w:ins>'
        '<w:r><w:delText>c</w:delText></w:r></w:moveFrom></w:p>' % STAMP, {}),
    "a page background and a second body": (
        "", {"word/document.xml": (
            '<w:document xmlns:w="%s"><w:background w:color="FFFF00"/><w:body><w:p><w:r>'
            '<w:t>one</w:t></w:r></w:p></w:body><w:body><w:p><w:r><w:t>two</w:t></w:r></w:p>'
            '</w:body></w:document>' % W)}),
    "bookmarks beside rows and cells in nested controls": (MARKED_CONTROLS, {}),
    "indents under their bidirectional names": (
        '<w:p><w:pPr><w:ind w:start="720" w:end="1in" w:hanging="100"/></w:pPr></w:p>'
        '<w:p><w:pPr><w:ind w:left="720" w:start="700" w:right="0"/></w:pPr></w:p>', {}),
    "plain and deleted text inside deletions": (
        '<w:p><w:moveFrom %s><w:r><w:t>moved</w:t></w:r><w:r><w:delText>gone</w:delText></w:r>'
        '</w:moveFrom><w:del w:id="11" w:author="A"><w:r><w:instrText>x</w:instrText></w:r>'
        '<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:delInstrText xml:space="preserve">'
        ' PAGE </w:delInstrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>'
        '<w:r><w:delText>1</w:delText></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:del>'
        '</w:p>' % STAMP, {}),
    "section numbers and grid as written": (
        '<w:p><w:pPr><w:sectPr><w:docGrid w:linePitch="abc"/></w:sectPr></w:pPr></w:p>'
        '<w:p><w:pPr><w:sectPr><w:docGrid w:type="bogus"/></w:sectPr></w:pPr></w:p>'
        '<w:p/><w:sectPr><w:paperSrc w:first="nan" w:other="0x10"/><w:lnNumType w:countBy="5pt" '
        'w:start="abc"/><w:pgNumType w:start="0x10" w:chapStyle="1.5"/><w:cols w:num="2.5" '
        'w:space="720"/><w:docGrid w:type="bogus" w:linePitch="360.5" w:charSpace="1e400"/>'
        '</w:sectPr>', {}),
    "content control without a content element": (
        EMPTY_CONTROL + '<w:p/><w:sectPr><w:headerReference w:type="default" r:id="rId7"/>'
        '</w:sectPr>',
        {"word/header1.xml": '<w:hdr xmlns:w="%s">%s<w:p/></w:hdr>' % (W, EMPTY_CONTROL),
         "word/_rels/document.xml.rels": HEADER_RELS}),
}


@pytest.mark.parametrize("name", sorted(FIXTURES))
def test_small_documents_save_every_block_as_written(name):
    body, parts = FIXTURES[name]
    source = docx(body, parts)
    saved = t.Document.open(source).save(now=NOW)
    assert differences(source, saved) == []
    # A second save of the saved package gives the same bytes.
    assert t.Document.open(saved).save(now=NOW) == saved


def test_a_row_or_cell_inserted_and_deleted_writes_its_insertion_first():
    body, parts = FIXTURES["rows and cells inserted by one reviewer and deleted by another"]
    saved = t.Document.open(docx(body, parts)).save(now=NOW)
    root = ET.fromstring(parts_of(saved)["word/document.xml"])

    def marks(name):
        return [[(local(mark.tag), mark.get("{%s}author" % W)) for mark in properties]
                for properties in root.iter("{%s}%s" % (W, name))]

    assert marks("trPr") == [[("ins", "A"), ("del", "B")], [("ins", "A"), ("del", "B")]]
    assert marks("tcPr") == [[("cellIns", "A"), ("cellDel", "B")],
                             [("cellIns", "A"), ("cellMerge", "B")]]


def test_the_main_part_keeps_what_stands_beside_its_body():
    body, parts = FIXTURES["a page background and a second body"]
    saved = t.Document.open(docx(body, parts)).save(now=NOW)
    root = ET.fromstring(parts_of(saved)["word/document.xml"])
    assert [local(child.tag) for child in root] == ["background", "body", "body"]
    assert root[0].get("{%s}color" % W) == "FFFF00"


def test_a_field_instruction_keeps_its_line_breaks_and_tabs():
    # A mail-merge greeting line breaks its instruction in two; a raw line
    # feed in the attribute would read back as a blank.
    source = docx('<w:p><w:fldSimple w:instr="A&#xA;B&#x9;C"><w:r><w:t>x</w:t></w:r>'
                  '</w:fldSimple></w:p>')
    saved = t.Document.open(source).save(now=NOW)
    assert 'w:instr="A&#xA;B&#x9;C"' in parts_of(saved)["word/document.xml"].decode()
    export = t.Document.open(saved).export_structured(revision_view="accepted")
    field = export["stories"][0]["blocks"][0]["paragraph"]["inlines"][0]
    assert field["instruction"] == "A\nB\tC"


# Every element kind the save writes anew, carrying a markup-compatibility
# attribute ({m} marks where), in the smallest body that holds it.
CONTROL = ('<w:sdt{m}><w:sdtPr{m}><w:id w:val="1"/></w:sdtPr><w:sdtContent{m}>%s</w:sdtContent>'
           '</w:sdt>')
MARKED_ELEMENTS = {
    "p": '<w:p{m}><w:r><w:t>x</w:t></w:r></w:p>',
    "pPr": ('<w:p><w:pPr{m}><w:jc{m} w:val="center"/><w:spacing{m} w:after="0"/><w:numPr{m}>'
            '<w:numId w:val="1"/></w:numPr><w:pBdr{m}><w:top w:val="single"/></w:pBdr></w:pPr>'
            '</w:p>'),
    "paragraph mark rPr": '<w:p><w:pPr><w:rPr{m}><w:b/></w:rPr></w:pPr></w:p>',
    "r": '<w:p><w:r{m}><w:t>x</w:t></w:r></w:p>',
    "rPr": ('<w:p><w:r><w:rPr{m}><w:b{m}/><w:sz{m} w:val="20"/><w:lang{m} w:val="en-US"/>'
            '</w:rPr><w:t>x</w:t></w:r></w:p>'),
    "rPr alone": '<w:p><w:r><w:rPr{m}/><w:t>x</w:t></w:r></w:p>',
    "t": '<w:p><w:r><w:t{m}>x</w:t></w:r></w:p>',
    "items without text": (
        '<w:p><w:r><w:tab{m}/><w:br{m}/><w:br{m} w:type="page"/><w:cr{m}/><w:softHyphen{m}/>'
        '<w:noBreakHyphen{m}/><w:sym{m} w:font="Symbol" w:char="F020"/>'
        '<w:footnoteReference{m} w:id="1"/><w:endnoteReference{m} w:id="1"/></w:r></w:p>'),
    "field characters": (
        '<w:p><w:r><w:fldChar{m} w:fldCharType="begin"/></w:r><w:r><w:instrText{m}>PAGE'
        '</w:instrText></w:r><w:r><w:fldChar{m} w:fldCharType="end"/></w:r></w:p>'),
    "fldSimple": '<w:p><w:fldSimple{m} w:instr="PAGE"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>',
    "hyperlink": '<w:p><w:hyperlink{m} w:anchor="a"><w:r><w:t>x</w:t></w:r></w:hyperlink></w:p>',
    "inline sdt": '<w:p>%s</w:p>' % (CONTROL % '<w:r><w:t>x</w:t></w:r>'),
    "block sdt": CONTROL % '<w:p/>' + '<w:p/>',
    "bookmarks": '<w:p><w:bookmarkStart{m} w:id="1" w:name="a"/><w:bookmarkEnd{m} w:id="1"/></w:p>',
    "tracked changes": (
        '<w:p><w:ins{m} w:id="1" w:author="A"><w:r><w:t>x</w:t></w:r></w:ins><w:del{m} w:id="2" '
        'w:author="A"><w:r><w:delText{m}>y</w:delText></w:r></w:del></w:p>'),
    "moves": (
        '<w:p><w:moveFromRangeStart{m} w:id="3" w:name="m"/><w:moveFrom{m} w:id="4" w:author="A">'
        '<w:r><w:t>x</w:t></w:r></w:moveFrom><w:moveFromRangeEnd{m} w:id="3"/></w:p>'),
    "comment ranges": (
        '<w:p><w:commentRangeStart{m} w:id="0"/><w:r><w:t>x</w:t></w:r><w:commentRangeEnd{m} '
        'w:id="0"/><w:r><w:commentReference{m} w:id="0"/></w:r></w:p>'),
    "run property change": (
        '<w:p><w:r><w:rPr><w:b/><w:rPrChange{m} w:id="6" w:author="A"><w:rPr{m}/></w:rPrChange>'
        '</w:rPr><w:t>x</w:t></w:r></w:p>'),
    "paragraph property change": (
        '<w:p><w:pPr><w:jc w:val="center"/><w:pPrChange{m} w:id="5" w:author="A"><w:pPr/>'
        '</w:pPrChange></w:pPr></w:p>'),
    "table": (
        '<w:tbl{m}><w:tblPr{m}><w:tblW{m} w:w="0" w:type="auto"/><w:jc{m} w:val="center"/>'
        '</w:tblPr><w:tblGrid{m}><w:gridCol{m} w:w="2000"/></w:tblGrid><w:tr{m}><w:tblPrEx{m}>'
        '<w:tblLayout w:type="fixed"/></w:tblPrEx><w:trPr{m}><w:cantSplit{m}/></w:trPr><w:tc{m}>'
        '<w:tcPr{m}><w:tcW{m} w:w="0" w:type="auto"/><w:vAlign{m} w:val="center"/></w:tcPr><w:p/>'
        '</w:tc></w:tr></w:tbl><w:p/>'),
    "sectPr": ('<w:p/><w:sectPr{m}><w:pgSz{m} w:w="12240" w:h="15840"/><w:cols{m} w:space="720"/>'
               '</w:sectPr>'),
    "inside property lists' children": (
        '<w:p><w:pPr><w:pBdr><w:top{m} w:val="single"/></w:pBdr><w:numPr><w:numId{m} w:val="1"/>'
        '</w:numPr></w:pPr></w:p>'),
    "revision marks of a paragraph mark and a row": (
        '<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:trPr><w:ins{m} w:id="7" '
        'w:author="A"/></w:trPr><w:tc><w:p><w:pPr><w:rPr><w:ins{m} w:id="8" w:author="A"/></w:rPr>'
        '</w:pPr></w:p></w:tc></w:tr></w:tbl><w:p/>'),
    "wrappers": (
        '<w:p><w:smartTag{m} w:uri="u" w:element="e"><w:r><w:t>x</w:t></w:r></w:smartTag>'
        '<w:customXml{m} w:element="e"><w:r><w:t>y</w:t></w:r></w:customXml></w:p>'),
}
# What an unedited save still drops of them; the README's list of what a
# save loses names the same.
STILL_DROPPED = {"paragraph property change", "inside property lists' children",
                 "revision marks of a paragraph mark and a row"}


def test_markup_compatibility_attributes_stay_on_every_element_the_save_writes():
    dropped = {}
    for name, body in MARKED_ELEMENTS.items():
        parts = {"word/document.xml": main_part(body.format(m=' mc:Ignorable="w14"'))}
        if "comment" in body:
            parts.update({"word/comments.xml": COMMENTS,
                          "word/_rels/document.xml.rels": COMMENT_RELS})
        source = docx("", parts)
        found = differences(source, t.Document.open(source).save(now=NOW))
        if found:
            dropped[name] = found
    assert set(dropped) == STILL_DROPPED, dropped
