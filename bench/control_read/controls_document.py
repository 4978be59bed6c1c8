"""A document of many tagged content controls, for the cost of the
content-control reads: `controls` paragraphs, each holding a plain-text
inline control tagged "t{n}" (n from 1) between two runs, then `plain`
paragraphs without any control. The same arguments give the same bytes.

    python3 bench/control_read/controls_document.py out.docx [controls] [plain]
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import large_document as ld  # noqa: E402


def control(n):
    return ('<w:sdt><w:sdtPr><w:alias w:val="Field %d"/><w:tag w:val="t%d"/><w:id w:val="%d"/>'
            '<w:text/></w:sdtPr><w:sdtContent><w:r><w:t>value %d</w:t></w:r></w:sdtContent>'
            '</w:sdt>' % (n, n, 1000 + n, n))


def build(path, controls=1000, plain=0, seed=13):
    rng = random.Random(seed)
    ids = ld.Ids()
    out = [ids.paragraph("", ld.run(rng, 3) + control(n) + ld.run(rng, 3))
           for n in range(1, controls + 1)]
    out += [ids.paragraph("", ld.run(rng, 6)) for _ in range(plain)]
    ld.write_body_package(path, "".join(out))


if __name__ == "__main__":
    counts = [int(a) for a in sys.argv[2:4]]
    build(sys.argv[1], *counts)
