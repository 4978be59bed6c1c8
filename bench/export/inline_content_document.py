"""A document of inline content other than runs, for the cost of seeding it:
`paragraphs` paragraphs of a few words, each with bookmarks around its
second run and one more kind in turn: an inline content control of runs
(every fourth holding a link and a nested control), a link holding a field,
a field showing a link in its result, an insertion holding a field and a
control, a table with a bookmark in each cell. The same arguments give the
same bytes.

    python3 bench/export/inline_content_document.py out.docx [paragraphs]
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import large_document as ld  # noqa: E402


def control(rng, n, inner):
    return ('<w:sdt><w:sdtPr><w:alias w:val="box %d"/><w:tag w:val="t%d"/><w:id w:val="%d"/>'
            '</w:sdtPr><w:sdtContent>%s</w:sdtContent></w:sdt>' % (n, n, 1000 + n, inner))


def field(rng, inner):
    return '<w:fldSimple w:instr=" PAGE ">%s</w:fldSimple>' % inner


def link(rng, inner):
    return '<w:hyperlink w:anchor="m%d">%s</w:hyperlink>' % (rng.randrange(50), inner)


def extra(rng, n):
    kind = n % 5
    if kind == 0:
        inner = ld.run(rng, 3, "<w:i/>") + ld.run(rng, 2)
        if n % 4 == 0:
            inner += link(rng, ld.run(rng, 2)) + control(rng, n + 1, ld.run(rng, 1, "<w:b/>"))
        return control(rng, n, inner)
    if kind == 1:
        return link(rng, ld.run(rng, 2) + field(rng, ld.run(rng, 1)))
    if kind == 2:
        return field(rng, link(rng, ld.run(rng, 1)))
    if kind == 3:
        return ('<w:ins w:id="%d" w:author="A" w:date="2026-01-01T00:00:00Z">%s%s</w:ins>'
                % (n, field(rng, ld.run(rng, 1)), control(rng, n, ld.run(rng, 2))))
    cell = lambda k: ('<w:tc><w:tcPr><w:tcW w:w="2000" w:type="dxa"/></w:tcPr><w:p>'
                      '<w:bookmarkStart w:id="%d" w:name="c%d_%d"/>%s<w:bookmarkEnd w:id="%d"/>'
                      '</w:p></w:tc>' % (90000 + 2 * n + k, n, k, ld.run(rng, 2), 90000 + 2 * n + k))
    return ('</w:p><w:tbl><w:tblPr><w:tblW w:w="4000" w:type="dxa"/></w:tblPr><w:tblGrid>'
            '<w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid><w:tr>%s%s</w:tr></w:tbl>'
            '<w:p>' % (cell(0), cell(1)))


def build(path, paragraphs=4000, seed=23):
    rng = random.Random(seed)
    ids = ld.Ids()
    body = "".join(
        ids.paragraph("", ld.run(rng, 4) + '<w:bookmarkStart w:id="%d" w:name="m%d"/>' % (n, n)
                      + ld.run(rng, 3, "<w:b/>") + '<w:bookmarkEnd w:id="%d"/>' % n
                      + extra(rng, n) + ld.run(rng, 2))
        for n in range(paragraphs))
    ld.write_body_package(path, body)


if __name__ == "__main__":
    build(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 4000)
