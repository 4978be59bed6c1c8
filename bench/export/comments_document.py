"""A document of many comments, for the cost of comment bodies in the seed and
the export: `comments` paragraphs of a few words, each with a comment range
around its second run and a comment of its own whose body is two paragraphs
of a few words; every tenth comment also holds a 2x2 table. The same
arguments give the same bytes.

    python3 bench/export/comments_document.py out.docx [comments]
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import large_document as ld  # noqa: E402

RANGE_START = '<w:commentRangeStart w:id="%d"/>'
RANGE_END = ('<w:commentRangeEnd w:id="%d"/><w:r><w:commentReference w:id="%d"/></w:r>')


def table(rng, ids):
    cell = lambda: "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>%s</w:tc>" % (
        ids.paragraph("", ld.run(rng, 2)))
    rows = "".join("<w:tr>%s%s</w:tr>" % (cell(), cell()) for _ in range(2))
    return ('<w:tbl><w:tblPr><w:tblW w:w="4000" w:type="dxa"/></w:tblPr><w:tblGrid>'
            '<w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>%s</w:tbl>' % rows)


def comment(rng, ids, n):
    body = ids.paragraph("", ld.run(rng, 5, "<w:i/>") + ld.run(rng, 3))
    body += ids.paragraph("", ld.run(rng, 4))
    if n % 10 == 0:
        body += table(rng, ids) + ids.paragraph("", "")
    return ('<w:comment w:id="%d" w:author="Reviewer %d" w:date="2026-01-01T00:00:00Z" '
            'w:initials="R">%s</w:comment>' % (n, n % 7, body))


def build(path, comments=4000, seed=17):
    rng = random.Random(seed)
    ids = ld.Ids()
    body = "".join(ids.paragraph("", ld.run(rng, 4) + RANGE_START % n + ld.run(rng, 3, "<w:b/>")
                                 + RANGE_END % (n, n) + ld.run(rng, 2))
                   for n in range(comments))
    notes = "".join(comment(rng, ids, n) for n in range(comments))
    parts = {
        "word/document.xml": ld.root("document", "<w:body>%s<w:sectPr/></w:body>" % body),
        "word/comments.xml": ld.root("comments", notes),
        "word/_rels/document.xml.rels": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns='
            '"http://schemas.openxmlformats.org/package/2006/relationships"><Relationship '
            'Id="rIdComments" Type="%scomments" Target="comments.xml"/></Relationships>' % ld.REL),
        "_rels/.rels": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns='
            '"http://schemas.openxmlformats.org/package/2006/relationships"><Relationship '
            'Id="rId1" Type="%sofficeDocument" Target="word/document.xml"/></Relationships>'
            % ld.REL),
        "[Content_Types].xml": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Types xmlns='
            '"http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension='
            '"rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/><Override PartName='
            '"/word/document.xml" ContentType="%sdocument.main+xml"/><Override PartName='
            '"/word/comments.xml" ContentType="%scomments+xml"/></Types>' % (ld.CT, ld.CT)),
    }
    ld.write_package(path, parts)


if __name__ == "__main__":
    build(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 4000)
