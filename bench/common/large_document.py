"""The large document of the open, export and save benchmarks, written
straight from WordprocessingML text and zipped with the standard library: a
few thousand paragraphs with mixed run formatting, headings, bulleted and
numbered lists, 4x3 tables, and four sections with a header and a footer
each. With pictures, each follows the body as an inline drawing of its own
media part (an uncompressible PNG of about the given size), for the memory
figures of media-heavy documents. The same arguments give the same bytes.

    python3 bench/common/large_document.py out.docx [paragraphs] [pictures] [kib]

The benches import it with bench/common on sys.path and call build(path,
paragraphs) or build(path, paragraphs, pictures=n, picture_kib=k).
"""
import random
import struct
import sys
import zipfile
import zlib

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
W14 = "http://schemas.microsoft.com/office/word/2010/wordml"
REL = R + "/"
CT = "application/vnd.openxmlformats-officedocument.wordprocessingml."
WORDS = ("lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
         "incididunt ut labore et dolore magna aliqua ut enim ad minim veniam quis nostrud "
         "exercitation ullamco laboris nisi aliquip ex ea commodo consequat").split()
RUN_FORMATS = ("", "<w:b/>", "<w:i/><w:sz w:val=\"28\"/>", "<w:color w:val=\"C02020\"/>",
               "<w:u w:val=\"single\"/>")
SECTIONS = 4


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


def run(rng, words, formatting=""):
    props = "<w:rPr>%s</w:rPr>" % formatting if formatting else ""
    return '<w:r>%s<w:t xml:space="preserve">%s </w:t></w:r>' % (props, sentence(rng, words))


class Ids:
    def __init__(self):
        self.next = 0

    def paragraph(self, props, runs):
        self.next += 1
        return '<w:p w14:paraId="%08X">%s%s</w:p>' % (self.next, props, runs)


def section_properties(s):
    return ('<w:sectPr><w:headerReference w:type="default" r:id="rIdH%d"/>'
            '<w:footerReference w:type="default" r:id="rIdF%d"/>%s</w:sectPr>'
            % (s, s, '<w:type w:val="nextPage"/>' if s else ""))


def body(rng, ids, paragraphs):
    out, written, section = [], 0, 0
    section_every = max(1, paragraphs // SECTIONS)
    while written < paragraphs:
        kind = written % 40
        if kind == 0:
            out.append(ids.paragraph('<w:pPr><w:pStyle w:val="Heading%d"/></w:pPr>'
                                     % (1 + written % 3), run(rng, 4)))
            written += 1
        elif 10 <= kind <= 12 or kind in (20, 21):
            style, num = ("ListBullet", 1) if kind <= 12 else ("ListNumber", 2)
            out.append(ids.paragraph(
                '<w:pPr><w:pStyle w:val="%s"/><w:numPr><w:ilvl w:val="0"/><w:numId w:val="%d"/>'
                '</w:numPr></w:pPr>' % (style, num), run(rng, 6)))
            written += 1
        elif kind == 30:
            rows = "".join(
                "<w:tr>%s</w:tr>" % "".join(
                    '<w:tc><w:tcPr><w:tcW w:w="3000" w:type="dxa"/></w:tcPr>%s</w:tc>'
                    % ids.paragraph("", run(rng, 3)) for _ in range(3)) for _ in range(4))
            out.append('<w:tbl><w:tblPr><w:tblW w:w="9000" w:type="dxa"/></w:tblPr><w:tblGrid>'
                       '%s</w:tblGrid>%s</w:tbl>' % ('<w:gridCol w:w="3000"/>' * 3, rows))
            written += 12
        else:
            runs = "".join(run(rng, 5, RUN_FORMATS[(written + k) % 5])
                           for k in range(2 + written % 5))
            out.append(ids.paragraph("", runs))
            written += 1
        if written >= section_every * (section + 1) and section < SECTIONS - 1:
            out.append(ids.paragraph("<w:pPr>%s</w:pPr>" % section_properties(section), ""))
            section += 1
    return "".join(out) + section_properties(SECTIONS - 1)


WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture"
EMU_PER_INCH = 914400


def png(side, rng):
    """A side x side RGB picture of random bytes, stored uncompressed so its
    size is what was asked for."""
    raw = b"".join(b"\x00" + rng.randbytes(side * 3) for _ in range(side))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b""))


def picture_run(n, rel_id):
    """An inline drawing one inch square showing the picture of `rel_id`."""
    size = '<a:ext cx="%d" cy="%d"/>' % (EMU_PER_INCH, EMU_PER_INCH)
    return (
        '<w:r><w:drawing><wp:inline xmlns:wp="%s" distT="0" distB="0" distL="0" distR="0">'
        '<wp:extent cx="%d" cy="%d"/><wp:docPr id="%d" name="Picture %d"/>'
        '<a:graphic xmlns:a="%s"><a:graphicData uri="%s"><pic:pic xmlns:pic="%s">'
        '<pic:nvPicPr><pic:cNvPr id="%d" name="image%d.png"/><pic:cNvPicPr/></pic:nvPicPr>'
        '<pic:blipFill><a:blip r:embed="%s"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>'
        '<pic:spPr><a:xfrm><a:off x="0" y="0"/>%s</a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
        '</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>'
        '</w:r>' % (WP, EMU_PER_INCH, EMU_PER_INCH, n, n, A, PIC, PIC, n, n, rel_id, size))


def pictures_body(ids, pictures, picture_kib, seed):
    """The captioned picture paragraphs and the media parts they show."""
    rng = random.Random(seed)
    side = int((picture_kib * 1024 / 3) ** 0.5)
    paragraphs, media, rels = [], {}, []
    for n in range(1, pictures + 1):
        rel_id = "rIdImg%d" % n
        media["word/media/image%d.png" % n] = png(side, rng)
        rels.append('<Relationship Id="%s" Type="%simage" Target="media/image%d.png"/>'
                    % (rel_id, REL, n))
        paragraphs.append(ids.paragraph("", "<w:r><w:t>Picture %d</w:t></w:r>" % n))
        paragraphs.append(ids.paragraph("", picture_run(n, rel_id)))
    return "".join(paragraphs), media, rels


def root(tag, content):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:%s xmlns:w="%s" '
            'xmlns:r="%s" xmlns:w14="%s">%s</w:%s>' % (tag, W, R, W14, content, tag))


def write_body_package(path, body_xml, story=None):
    """Writes the least package that holds `body_xml` as its document body:
    no styles, numbering or other parts, one empty section, fixed time
    stamps so the same body gives the same bytes. `story`, when given, is one
    more part the document relates to, as (part, relationship id, kind, xml):
    ("comments", "rIdComments", "comments", xml) writes word/comments.xml."""
    parts = {
        "word/document.xml": root("document", "<w:body>%s<w:sectPr/></w:body>" % body_xml),
        "_rels/.rels": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns='
            '"http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" '
            'Type="%sofficeDocument" Target="word/document.xml"/></Relationships>' % REL),
    }
    override = ""
    if story:
        part, rel_id, kind, xml = story
        parts["word/%s.xml" % part] = xml
        parts["word/_rels/document.xml.rels"] = (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns='
            '"http://schemas.openxmlformats.org/package/2006/relationships"><Relationship '
            'Id="%s" Type="%s%s" Target="%s.xml"/></Relationships>' % (rel_id, REL, kind, part))
        override = '<Override PartName="/word/%s.xml" ContentType="%s%s+xml"/>' % (part, CT, kind)
    parts["[Content_Types].xml"] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Types xmlns='
        '"http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension='
        '"rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/><Override PartName='
        '"/word/document.xml" ContentType="%sdocument.main+xml"/>%s</Types>' % (CT, override))
    write_package(path, parts)


def write_package(path, parts):
    """Zips the parts ({name: text}) in name order with fixed time stamps, so
    the same parts give the same bytes."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name in sorted(parts):
            entry = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(entry, parts[name])


STYLES = "".join(
    '<w:style w:type="paragraph" w:styleId="%s"><w:name w:val="%s"/>%s</w:style>' % (sid, sid, ppr)
    for sid, ppr in [("Normal", ""), ("ListBullet", ""), ("ListNumber", "")] +
    [("Heading%d" % n, '<w:pPr><w:outlineLvl w:val="%d"/></w:pPr>' % (n - 1)) for n in (1, 2, 3)])
NUMBERING = (
    '<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/>'
    '<w:numFmt w:val="bullet"/><w:lvlText w:val="\u2022"/></w:lvl></w:abstractNum>'
    '<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/>'
    '<w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl></w:abstractNum>'
    '<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>'
    '<w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num>')


def build(path, paragraphs=4000, seed=7, pictures=0, picture_kib=256):
    rng = random.Random(seed)
    ids = Ids()
    rels = ['<Relationship Id="rIdStyles" Type="%sstyles" Target="styles.xml"/>' % REL,
            '<Relationship Id="rIdNumbering" Type="%snumbering" Target="numbering.xml"/>' % REL]
    overrides = ['<Override PartName="/word/document.xml" ContentType="%sdocument.main+xml"/>' % CT,
                 '<Override PartName="/word/styles.xml" ContentType="%sstyles+xml"/>' % CT,
                 '<Override PartName="/word/numbering.xml" ContentType="%snumbering+xml"/>' % CT]
    parts, defaults = {}, []
    for s in range(SECTIONS):
        for kind, tag, letter in (("header", "hdr", "H"), ("footer", "ftr", "F")):
            name = "%s%d.xml" % (kind, s + 1)
            text = "%s of section %d" % (kind.capitalize(), s + 1)
            parts["word/" + name] = root(tag, ids.paragraph("", '<w:r><w:t>%s</w:t></w:r>' % text))
            rels.append('<Relationship Id="rId%s%d" Type="%s%s" Target="%s"/>'
                        % (letter, s, REL, kind, name))
            overrides.append('<Override PartName="/word/%s" ContentType="%s%s+xml"/>'
                             % (name, CT, kind))
    text = body(rng, ids, paragraphs)
    if pictures:
        shown, media, picture_rels = pictures_body(ids, pictures, picture_kib, seed)
        # The pictures close the last section, before its properties.
        last = text.rindex("<w:sectPr>")
        text = text[:last] + shown + text[last:]
        parts.update(media)
        rels += picture_rels
        defaults.append('<Default Extension="png" ContentType="image/png"/>')
    parts["word/document.xml"] = root("document", "<w:body>%s</w:body>" % text)
    parts["word/styles.xml"] = root("styles", STYLES)
    parts["word/numbering.xml"] = root("numbering", NUMBERING)
    parts["word/_rels/document.xml.rels"] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns='
        '"http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>'
        % "".join(rels))
    parts["_rels/.rels"] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns='
        '"http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" '
        'Type="%sofficeDocument" Target="word/document.xml"/></Relationships>' % REL)
    parts["[Content_Types].xml"] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Types xmlns='
        '"http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" '
        'ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default '
        'Extension="xml" ContentType="application/xml"/>%s%s</Types>'
        % ("".join(defaults), "".join(overrides)))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name in ["[Content_Types].xml"] + sorted(n for n in parts if n != "[Content_Types].xml"):
            # A fixed time stamp, so the same arguments give the same bytes.
            entry = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(entry, parts[name])


if __name__ == "__main__":
    counts = [int(a) for a in sys.argv[2:5]]
    build(sys.argv[1], *counts[:1], **dict(zip(("pictures", "picture_kib"), counts[1:])))
