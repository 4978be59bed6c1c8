"""Writes the save benchmark's package from XML text: a body of paragraphs
that each hold external hyperlinks, comments anchored across the body, and
many headers with their own relationships. Built directly (no word
processor), so its size is exact and the build is quick.

    python3 bench/save/make_package.py out.docx [hyperlinks] [comments] [headers]
"""
import io
import sys
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
REL = R + "/"
W14 = "http://schemas.microsoft.com/office/word/2010/wordml"
PACKAGE_RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "application/vnd.openxmlformats-officedocument.wordprocessingml."


def build_bytes(hyperlinks=20000, comments=2000, headers=50, links_per_paragraph=4):
    rels = ['<Relationship Id="rIdStyles" Type="%sstyles" Target="styles.xml"/>' % REL,
            '<Relationship Id="rIdComments" Type="%scomments" Target="comments.xml"/>' % REL]
    body = []
    paragraphs = (hyperlinks + links_per_paragraph - 1) // links_per_paragraph
    paragraphs = max(paragraphs, comments)
    link = 0
    for p in range(paragraphs):
        parts = ['<w:p w14:paraId="%08X">' % (p + 1)]
        commented = p < comments
        if commented:
            parts.append('<w:commentRangeStart w:id="%d"/>' % p)
        parts.append('<w:r><w:t xml:space="preserve">Paragraph %d with links: </w:t></w:r>' % p)
        for _ in range(links_per_paragraph):
            if link >= hyperlinks:
                break
            rid = "rIdL%d" % link
            rels.append('<Relationship Id="%s" Type="%shyperlink" '
                        'Target="https://example.com/page/%d?q=a&amp;b=%d" '
                        'TargetMode="External"/>' % (rid, REL, link, link))
            parts.append('<w:hyperlink r:id="%s"><w:r><w:rPr><w:rStyle w:val="Hyperlink"/>'
                         '</w:rPr><w:t>link %d</w:t></w:r></w:hyperlink>' % (rid, link))
            parts.append('<w:r><w:t xml:space="preserve"> </w:t></w:r>')
            link += 1
        if commented:
            parts.append('<w:commentRangeEnd w:id="%d"/><w:r><w:rPr><w:rStyle '
                         'w:val="CommentReference"/></w:rPr><w:commentReference w:id="%d"/>'
                         '</w:r>' % (p, p))
        parts.append("</w:p>")
        body.append("".join(parts))
    section = ['<w:sectPr>']
    header_parts = {}
    for h in range(headers):
        rid = "rIdH%d" % h
        rels.append('<Relationship Id="%s" Type="%sheader" Target="header%d.xml"/>'
                    % (rid, REL, h + 1))
        header_parts["word/header%d.xml" % (h + 1)] = (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<w:hdr xmlns:w="%s" xmlns:r="%s"><w:p><w:r><w:t xml:space="preserve">Header %d '
            '</w:t></w:r><w:hyperlink r:id="rId1"><w:r><w:t>home</w:t></w:r></w:hyperlink>'
            '</w:p></w:hdr>' % (W, R, h + 1))
        header_parts["word/_rels/header%d.xml.rels" % (h + 1)] = (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%shyperlink" '
            'Target="https://example.com/header/%d" TargetMode="External"/></Relationships>'
            % (PACKAGE_RELS_NS, REL, h + 1))
        if h < 3:
            kind = ("default", "first", "even")[h]
            section.append('<w:headerReference w:type="%s" r:id="%s"/>' % (kind, rid))
    section.append('<w:pgSz w:w="12240" w:h="15840"/></w:sectPr>')
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                '<w:document xmlns:w="%s" xmlns:r="%s" xmlns:w14="%s"><w:body>%s%s</w:body>'
                '</w:document>' % (W, R, W14, "".join(body), "".join(section)))
    comment_xml = "".join(
        '<w:comment w:id="%d" w:author="Reviewer %d" w:date="2024-01-01T00:00:00Z" '
        'w:initials="R"><w:p><w:r><w:t>Comment number %d</w:t></w:r></w:p></w:comment>'
        % (c, c % 7, c) for c in range(comments))
    overrides = ['<Override PartName="/word/document.xml" ContentType="%sdocument.main+xml"/>' % CT,
                 '<Override PartName="/word/styles.xml" ContentType="%sstyles+xml"/>' % CT,
                 '<Override PartName="/word/comments.xml" ContentType="%scomments+xml"/>' % CT]
    overrides += ['<Override PartName="/word/header%d.xml" ContentType="%sheader+xml"/>'
                  % (h + 1, CT) for h in range(headers)]
    parts = {
        "[Content_Types].xml": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/'
            'vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>%s</Types>'
            % "".join(overrides)),
        "_rels/.rels": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%sofficeDocument" '
            'Target="word/document.xml"/></Relationships>' % (PACKAGE_RELS_NS, REL)),
        "word/document.xml": document,
        "word/_rels/document.xml.rels": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            '<Relationships xmlns="%s">%s</Relationships>' % (PACKAGE_RELS_NS, "".join(rels))),
        "word/styles.xml": ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                            '<w:styles xmlns:w="%s"/>' % W),
        "word/comments.xml": ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                              '<w:comments xmlns:w="%s">%s</w:comments>' % (W, comment_xml)),
    }
    parts.update(header_parts)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            archive.writestr(name, text.encode("utf-8"))
    return out.getvalue()


def build(path, hyperlinks=20000, comments=2000, headers=50):
    with open(path, "wb") as f:
        f.write(build_bytes(hyperlinks, comments, headers))


if __name__ == "__main__":
    args = [int(a) for a in sys.argv[2:]]
    build(sys.argv[1], *args)
