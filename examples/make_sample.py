"""Writes examples/sample.docx: a small memo whose XML is written here, with a
header, a footer with the page number, styles, a table ruled by its style, a
footnote and paragraph IDs on every paragraph, as current word processors
write them. The archive's bytes are the same on every run.

    python examples/make_sample.py [out.docx]
"""

import pathlib
import sys
import zipfile
from xml.sax.saxutils import escape

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
W14 = "http://schemas.microsoft.com/office/word/2010/wordml"
MC = "http://schemas.openxmlformats.org/markup-compatibility/2006"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
PACKAGE_RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
WORD_TYPE = "application/vnd.openxmlformats-officedocument.wordprocessingml."
NAMESPACES = 'xmlns:w="%s" xmlns:r="%s" xmlns:w14="%s" xmlns:mc="%s" mc:Ignorable="w14"' % (
    W, R, W14, MC)
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


class Ids:
    """Paragraph and text IDs in the form word processors write: eight
    upper-case hex digits below 0x80000000."""

    def __init__(self, start):
        self.next = start

    def __call__(self):
        value = self.next
        self.next += 0x1111
        return ' w14:paraId="%08X" w14:textId="%08X"' % (value, value + 1)


def run(text, props=""):
    rpr = "<w:rPr>%s</w:rPr>" % props if props else ""
    return '<w:r>%s<w:t xml:space="preserve">%s</w:t></w:r>' % (rpr, escape(text))


def para(ids, content, style=None, props=""):
    ppr = ('<w:pStyle w:val="%s"/>' % style if style else "") + props
    ppr = "<w:pPr>%s</w:pPr>" % ppr if ppr else ""
    return "<w:p%s>%s%s</w:p>" % (ids(), ppr, content)


def table(ids, rows, widths):
    grid = "".join('<w:gridCol w:w="%d"/>' % w for w in widths)
    xml = ('<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/><w:tblW w:w="0" w:type="auto"/>'
           "</w:tblPr><w:tblGrid>%s</w:tblGrid>" % grid)
    for number, cells in enumerate(rows):
        bold = "<w:b/>" if number == 0 else ""
        xml += "<w:tr>" + "".join(
            '<w:tc><w:tcPr><w:tcW w:w="%d" w:type="dxa"/></w:tcPr>%s</w:tc>'
            % (width, para(ids, run(text, bold))) for width, text in zip(widths, cells)) + "</w:tr>"
    return xml + "</w:tbl>"


def document():
    ids = Ids(0x1A2B3C01)
    body = [
        para(ids, run("Quarterly report"), "Title"),
        para(ids, run("Summary"), "Heading1"),
        para(ids, run("Sales rose in every region this quarter, led by the north.")),
        para(ids, run("The new warehouse opened on time and under budget.")
             + '<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr>'
             '<w:footnoteReference w:id="1"/></w:r>'),
        para(ids, run("Figures"), "Heading1"),
        table(ids, [("Region", "Units", "Change"), ("North", "1,240", "+18%"),
                    ("South", "980", "+6%"), ("West", "1,105", "+11%")], (3000, 2000, 2000)),
        para(ids, run("Next steps"), "Heading1"),
        para(ids, run("Hire two more drivers before the holiday season."), "ListParagraph"),
        para(ids, run("Review the ") + run("west", "<w:i/>") + run(" region's pricing."),
             "ListParagraph"),
    ]
    sect = ('<w:sectPr><w:headerReference w:type="default" r:id="rId3"/>'
            '<w:footerReference w:type="default" r:id="rId4"/>'
            '<w:pgSz w:w="11906" w:h="16838"/>'
            '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708"'
            ' w:footer="708" w:gutter="0"/></w:sectPr>')
    return HEAD + "<w:document %s><w:body>%s%s</w:body></w:document>" % (
        NAMESPACES, "".join(body), sect)


def story(root, ids, text, style_id):
    return HEAD + "<w:%s %s>%s</w:%s>" % (root, NAMESPACES, para(ids, run(text), style_id), root)


def footer():
    """The footer: a line of text and the page number, a field showing its
    last result."""
    ids = Ids(0x2B3C4E01)
    number = ('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve">'
              " PAGE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
              '<w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>')
    content = run("Internal: do not circulate") + '<w:r><w:tab/></w:r>' + run("Page ") + number
    props = '<w:tabs><w:tab w:val="right" w:pos="9026"/></w:tabs>'
    return HEAD + "<w:ftr %s>%s</w:ftr>" % (NAMESPACES, para(ids, content, "Footer", props))


def footnotes():
    ids = Ids(0x3C4D5E01)
    separator = ('<w:footnote w:type="separator" w:id="-1"><w:p%s><w:r><w:separator/></w:r>'
                 "</w:p></w:footnote>" % ids())
    continuation = ('<w:footnote w:type="continuationSeparator" w:id="0"><w:p%s><w:r>'
                    "<w:continuationSeparator/></w:r></w:p></w:footnote>" % ids())
    note = ('<w:footnote w:id="1"><w:p%s><w:pPr><w:pStyle w:val="FootnoteText"/></w:pPr>'
            '<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:footnoteRef/></w:r>'
            "%s</w:p></w:footnote>" % (ids(), run(" Opened on 3 March.")))
    return HEAD + "<w:footnotes %s>%s%s%s</w:footnotes>" % (NAMESPACES, separator, continuation,
                                                           note)


def style(kind, style_id, name, ppr="", rpr="", based_on="Normal", default=False):
    return ('<w:style w:type="%s" w:styleId="%s"%s><w:name w:val="%s"/>%s%s%s</w:style>' % (
        kind, style_id, ' w:default="1"' if default else "", name,
        '<w:basedOn w:val="%s"/>' % based_on if based_on else "",
        "<w:pPr>%s</w:pPr>" % ppr if ppr else "", "<w:rPr>%s</w:rPr>" % rpr if rpr else ""))


def table_style(style_id, name, based_on, borders):
    """A table style as word processors write the plain grid: its paragraphs
    without space after, its cells' margins and its borders."""
    return ('<w:style w:type="table" w:styleId="%s"><w:name w:val="%s"/><w:basedOn w:val="%s"/>'
            '<w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr><w:tblPr>'
            '%s<w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/>'
            '<w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar>'
            "</w:tblPr></w:style>" % (style_id, name, based_on, borders))


def styles():
    defaults = ('<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Calibri" w:hAnsi="Calibri"/>'
                '<w:sz w:val="22"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>'
                '<w:spacing w:after="160" w:line="259" w:lineRule="auto"/></w:pPr></w:pPrDefault>'
                "</w:docDefaults>")
    items = [
        style("paragraph", "Normal", "Normal", based_on=None, default=True),
        style("paragraph", "Title", "Title", rpr='<w:sz w:val="48"/>'),
        style("paragraph", "Heading1", "heading 1", '<w:keepNext/><w:outlineLvl w:val="0"/>',
              '<w:b/><w:sz w:val="32"/>'),
        style("paragraph", "ListParagraph", "List Paragraph", '<w:ind w:left="720"/>'),
        style("paragraph", "FootnoteText", "footnote text", rpr='<w:sz w:val="20"/>'),
        style("paragraph", "Header", "header"),
        style("paragraph", "Footer", "footer"),
        style("character", "DefaultParagraphFont", "Default Paragraph Font", based_on=None,
              default=True),
        style("character", "FootnoteReference", "footnote reference",
              rpr='<w:vertAlign w:val="superscript"/>', based_on="DefaultParagraphFont"),
        style("table", "TableNormal", "Normal Table", based_on=None, default=True),
        table_style("TableGrid", "Table Grid", "TableNormal", "<w:tblBorders>%s</w:tblBorders>"
                    % "".join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="auto"/>' % edge
                              for edge in ("top", "left", "bottom", "right", "insideH",
                                           "insideV"))),
    ]
    return HEAD + "<w:styles %s>%s%s</w:styles>" % (NAMESPACES, defaults, "".join(items))


def settings():
    return HEAD + ('<w:settings %s><w:defaultTabStop w:val="708"/>'
                   '<w:characterSpacingControl w:val="doNotCompress"/></w:settings>' % NAMESPACES)


def relationships(items):
    return HEAD + '<Relationships xmlns="%s">%s</Relationships>' % (PACKAGE_RELS, "".join(
        '<Relationship Id="%s" Type="%s%s" Target="%s"/>' % (i, REL, kind, target)
        for i, kind, target in items))


def content_types():
    overrides = [("/word/document.xml", "document.main+xml"),
                 ("/word/styles.xml", "styles+xml"),
                 ("/word/settings.xml", "settings+xml"),
                 ("/word/header1.xml", "header+xml"),
                 ("/word/footer1.xml", "footer+xml"),
                 ("/word/footnotes.xml", "footnotes+xml")]
    return HEAD + (
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
        'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>%s</Types>'
        % "".join('<Override PartName="%s" ContentType="%s%s"/>' % (name, WORD_TYPE, kind)
                  for name, kind in overrides))


def parts():
    return [
        ("[Content_Types].xml", content_types()),
        ("_rels/.rels", relationships([("rId1", "officeDocument", "word/document.xml")])),
        ("word/document.xml", document()),
        ("word/_rels/document.xml.rels", relationships([
            ("rId1", "styles", "styles.xml"), ("rId2", "settings", "settings.xml"),
            ("rId3", "header", "header1.xml"), ("rId4", "footer", "footer1.xml"),
            ("rId5", "footnotes", "footnotes.xml")])),
        ("word/styles.xml", styles()),
        ("word/settings.xml", settings()),
        ("word/header1.xml", story("hdr", Ids(0x2B3C4D01), "Tarnwickdale Freight", "Header")),
        ("word/footer1.xml", footer()),
        ("word/footnotes.xml", footnotes()),
    ]


def main(argv):
    out = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).with_name(
        "sample.docx")
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, xml in parts():
            entry = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, xml.encode("utf-8"))
    print("wrote %s" % out)


if __name__ == "__main__":
    main(sys.argv)
