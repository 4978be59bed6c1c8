"""Small DOCX packages built from XML strings, so a test shows the document
it reads."""

import io
import struct
import zipfile
import zlib

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
W14 = "http://schemas.microsoft.com/office/word/2010/wordml"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" '
    'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/></Types>')
PACKAGE_RELS = (
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="' + REL + 'officeDocument" Target="word/document.xml"/>'
    '</Relationships>')


def document_xml(body):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<w:document xmlns:w="%s" xmlns:r="%s" xmlns:w14="%s"><w:body>%s</w:body>'
            '</w:document>' % (W, R, W14, body))


def relationships_xml(rels):
    """rels: (Id, type suffix, target) triples."""
    items = "".join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % (i, REL, kind, target)
                    for i, kind, target in rels)
    return ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + items + "</Relationships>")


def story_xml(root, body):
    return '<w:%s xmlns:w="%s" xmlns:w14="%s">%s</w:%s>' % (root, W, W14, body, root)


def package(parts):
    """A ZIP of the parts (name -> str or bytes), with content types and the
    package relationships added unless given; a part given as None is left
    out."""
    parts = dict(parts)
    parts.setdefault("[Content_Types].xml", CONTENT_TYPES)
    parts.setdefault("_rels/.rels", PACKAGE_RELS)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in parts.items():
            if data is None:
                continue
            archive.writestr(name, data.encode("utf-8") if isinstance(data, str) else data)
    return out.getvalue()


def raw_zip(entries):
    """A stored ZIP written byte by byte, for archives no library writes:
    entries are (name, data) pairs or dicts adding "local_extra" (in the
    local header only), "signature" (of the local header) and "crc"."""
    out, directory = b"", b""
    for entry in entries:
        if not isinstance(entry, dict):
            entry = {"name": entry[0], "data": entry[1]}
        name = entry["name"].encode("utf-8")
        data = entry["data"].encode("utf-8") if isinstance(entry["data"], str) else entry["data"]
        crc = entry.get("crc", zlib.crc32(data))
        extra = entry.get("local_extra", b"")
        offset = len(out)
        out += struct.pack("<IHHHHHIIIHH", entry.get("signature", 0x04034B50), 20, 0, 0, 0,
                           0x21, crc, len(data), len(data), len(name), len(extra))
        out += name + extra + data
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 0, 0, 0x21, crc,
                                 len(data), len(data), len(name), 0, 0, 0, 0, 0, offset) + name
    return out + directory + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries),
                                         len(entries), len(directory), len(out), 0)


def docx(body, parts=None):
    """A package whose main part holds `body`, with further parts by name."""
    named = dict(parts or {})
    named.setdefault("word/document.xml", document_xml(body))
    return package(named)


def p(text="", para_id=None, props=""):
    attr = ' w14:paraId="%s"' % para_id if para_id else ""
    run = "<w:r><w:t xml:space=\"preserve\">%s</w:t></w:r>" % text if text else ""
    ppr = "<w:pPr>%s</w:pPr>" % props if props else ""
    return "<w:p%s>%s%s</w:p>" % (attr, ppr, run)


def tbl(*rows):
    """Each row a list of cell contents (block XML)."""
    xml = "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>"
    for row in rows:
        xml += "<w:tr>" + "".join("<w:tc>%s</w:tc>" % cell for cell in row) + "</w:tr>"
    return xml + "</w:tbl>"


def word_parts(styles=None, numbering=None, settings=None, body=None, related=()):
    """A package's parts (for `docx`) whose main part holds `body` and names
    the styles, numbering and settings parts whose inner XML is given, and
    the `related` parts: (Id, type suffix, name under word/, content)."""
    parts, rels = {}, []
    for number, (name, inner) in enumerate((("styles", styles), ("numbering", numbering),
                                            ("settings", settings)), 1):
        if inner is not None:
            parts["word/%s.xml" % name] = story_xml(name, inner)
            rels.append(("rId%d" % number, name, "%s.xml" % name))
    for rel_id, kind, name, content in related:
        parts["word/" + name] = content
        rels.append((rel_id, kind, name))
    parts["word/_rels/document.xml.rels"] = relationships_xml(rels)
    if body is not None:
        parts["word/document.xml"] = document_xml(body)
    return parts


def png(width, height, rgb=(200, 40, 40), right=None):
    """A PNG file of one colour, `width` by `height` pixels; its right half
    in the colour `right`, when given."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    half = width // 2 if right else width
    row = bytes(rgb) * half + bytes(right or rgb) * (width - half)
    rows = b"".join(b"\0" + row for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2,
                                                              0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def inline_picture(rel_id, width_px, height_px):
    """A run showing the picture of `rel_id` inline, `width_px` by
    `height_px` as its extent says."""
    return ('<w:r><w:drawing><wp:inline xmlns:wp="http://schemas.openxmlformats.org/'
            'drawingml/2006/wordprocessingDrawing"><wp:extent cx="%d" cy="%d"/>'
            '<wp:docPr id="1" name="Picture 1"/><a:graphic xmlns:a="http://schemas.'
            'openxmlformats.org/drawingml/2006/main"><a:graphicData uri="http://schemas.'
            'openxmlformats.org/drawingml/2006/picture"><pic:pic xmlns:pic="http://schemas.'
            'openxmlformats.org/drawingml/2006/picture"><pic:nvPicPr><pic:cNvPr id="1" '
            'name="p.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip xmlns:r="%s" r:embed="%s"/>'
            '<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" '
            'y="0"/><a:ext cx="%d" cy="%d"/></a:xfrm><a:prstGeom prst="rect"/></pic:spPr>'
            '</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>' % (
                width_px * 9525, height_px * 9525, R, rel_id, width_px * 9525, height_px * 9525))


def anchored_picture(rel_id, width_px, height_px, horizontal=("column", "posOffset", 0),
                     vertical=("paragraph", "posOffset", 0), wrap="<wp:wrapNone/>", behind=False,
                     z=1, simple=None):
    """A run showing the picture of `rel_id` floating, `width_px` by
    `height_px`: each of `horizontal` and `vertical` is (relativeFrom,
    "align" or "posOffset", the alignment or the offset in px); `simple`,
    an (x, y) in px the picture's simple position puts it at."""
    def axis(name, relative, how, value):
        text = value if how == "align" else str(round(value * 9525))
        return '<wp:position%s relativeFrom="%s"><wp:%s>%s</wp:%s></wp:position%s>' % (
            name, relative, how, text, how, name)
    x, y = simple or (0, 0)
    return ('<w:r><w:drawing><wp:anchor xmlns:wp="http://schemas.openxmlformats.org/'
            'drawingml/2006/wordprocessingDrawing" distT="0" distB="0" distL="0" distR="0" '
            'simplePos="%d" relativeHeight="%d" behindDoc="%d" locked="0" layoutInCell="1" '
            'allowOverlap="1"><wp:simplePos x="%d" y="%d"/>%s%s<wp:extent cx="%d" cy="%d"/>%s'
            '<wp:docPr id="1" name="Picture 1"/><a:graphic xmlns:a="http://schemas.'
            'openxmlformats.org/drawingml/2006/main"><a:graphicData uri="http://schemas.'
            'openxmlformats.org/drawingml/2006/picture"><pic:pic xmlns:pic="http://schemas.'
            'openxmlformats.org/drawingml/2006/picture"><pic:nvPicPr><pic:cNvPr id="1" '
            'name="p.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip xmlns:r="%s" '
            'r:embed="%s"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic>'
            '</wp:anchor></w:drawing></w:r>' % (
                simple is not None, z, behind, x * 9525, y * 9525, axis("H", *horizontal),
                axis("V", *vertical), width_px * 9525, height_px * 9525, wrap, R, rel_id))


WPS = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"


def text_box(content, width_px, height_px, horizontal=("column", "posOffset", 0),
             vertical=("paragraph", "posOffset", 0), wrap="<wp:wrapNone/>", behind=False,
             inline=False, fill="<a:solidFill><a:srgbClr val=\"FFFF00\"/></a:solidFill>",
             line="<a:ln w=\"19050\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
                  "</a:ln>", body_pr="", extent=True, alternate=False, style=""):
    """A run showing a text box of `content` (paragraph XML), `width_px` by
    `height_px`, floating as `horizontal`, `vertical` and `wrap` say (see
    anchored_picture) or `inline`; `fill` and `line` go in its shape
    properties, `style` is its wps:style's children, `body_pr` is its
    wps:bodyPr's attributes and children as (attributes, children);
    `alternate` wraps the drawing as a word processor with a VML fallback
    writes it."""
    def axis(name, relative, how, value):
        text = value if how == "align" else str(round(value * 9525))
        return '<wp:position%s relativeFrom="%s"><wp:%s>%s</wp:%s></wp:position%s>' % (
            name, relative, how, text, how, name)
    size = '<wp:extent cx="%d" cy="%d"/>' % (width_px * 9525, height_px * 9525) if extent else ""
    attributes, children = body_pr or ("", "")
    graphic = ('<wp:docPr id="5" name="Text Box 5"/><a:graphic xmlns:a="http://schemas.'
               'openxmlformats.org/drawingml/2006/main"><a:graphicData uri="%s"><wps:wsp '
               'xmlns:wps="%s"><wps:cNvSpPr txBox="1"/><wps:spPr><a:prstGeom prst="rect"/>%s%s'
               '</wps:spPr>%s<wps:txbx><w:txbxContent>%s</w:txbxContent></wps:txbx>'
               '<wps:bodyPr%s>%s</wps:bodyPr></wps:wsp></a:graphicData></a:graphic>' % (
                   WPS, WPS, fill, line, "<wps:style>%s</wps:style>" % style if style else "",
                   content, attributes, children))
    wp = 'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"'
    if inline:
        drawing = '<wp:inline %s>%s%s</wp:inline>' % (wp, size, graphic)
    else:
        drawing = ('<wp:anchor %s distT="0" distB="0" distL="0" distR="0" simplePos="0" '
                   'relativeHeight="3" behindDoc="%d" locked="0" layoutInCell="1" '
                   'allowOverlap="1"><wp:simplePos x="0" y="0"/>%s%s%s%s%s</wp:anchor>' % (
                       wp, behind, axis("H", *horizontal), axis("V", *vertical), size, wrap,
                       graphic))
    drawing = "<w:drawing>%s</w:drawing>" % drawing
    if alternate:
        drawing = ('<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/'
                   'markup-compatibility/2006"><mc:Choice Requires="wps">%s</mc:Choice>'
                   '<mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent>' % drawing)
    return "<w:r>%s</w:r>" % drawing


def vml_text_box(content, style, attributes="", inset=None, wrap=None, tag="shape"):
    """A run showing a VML shape (`tag`) of `style` holding a text box of
    `content` (paragraph XML); `attributes` go on the shape, `inset` on its
    text box, `wrap` is the w10:wrap type."""
    inset = ' inset="%s"' % inset if inset is not None else ""
    wrap = ('<w10:wrap xmlns:w10="urn:schemas-microsoft-com:office:word" type="%s"/>' % wrap
            if wrap else "")
    return ('<w:r><w:pict><v:%s xmlns:v="urn:schemas-microsoft-com:vml" style="%s" %s>'
            '<v:textbox%s><w:txbxContent>%s</w:txbxContent></v:textbox>%s</v:%s></w:pict>'
            '</w:r>' % (tag, style, attributes, inset, content, wrap, tag))
