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
    ld.write_body_package(path, body, ("comments", "rIdComments", "comments",
                                       ld.root("comments", notes)))


if __name__ == "__main__":
    build(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 4000)
