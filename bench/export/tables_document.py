"""A document of many small tables, for the cost of table-cell stories in the
export: `tables` tables of 5x5 cells (25 cell stories each), each cell one
paragraph of a few words, a short paragraph between tables. The same
arguments give the same bytes.

    python3 bench/export/tables_document.py out.docx [tables]
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import large_document as ld  # noqa: E402

ROWS = COLUMNS = 5


def build(path, tables=2000, seed=11):
    rng = random.Random(seed)
    ids = ld.Ids()
    out = []
    for _ in range(tables):
        rows = "".join(
            "<w:tr>%s</w:tr>" % "".join(
                '<w:tc><w:tcPr><w:tcW w:w="1800" w:type="dxa"/></w:tcPr>%s</w:tc>'
                % ids.paragraph("", ld.run(rng, 3)) for _ in range(COLUMNS)) for _ in range(ROWS))
        out.append('<w:tbl><w:tblPr><w:tblW w:w="9000" w:type="dxa"/></w:tblPr><w:tblGrid>'
                   '%s</w:tblGrid>%s</w:tbl>' % ('<w:gridCol w:w="1800"/>' * COLUMNS, rows))
        out.append(ids.paragraph("", ld.run(rng, 4)))
    ld.write_body_package(path, "".join(out))


if __name__ == "__main__":
    build(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 2000)
