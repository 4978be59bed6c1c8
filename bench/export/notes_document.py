"""A document of many footnotes, for the cost of note stories in the export:
`notes` paragraphs of a few words, each ending in a reference to a footnote
of its own (one paragraph of a few words). The same arguments give the same
bytes.

    python3 bench/export/notes_document.py out.docx [notes]
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import large_document as ld  # noqa: E402

NOTE_REF = '<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteReference w:id="%d"/></w:r>'


def build(path, notes=4000, seed=13):
    rng = random.Random(seed)
    ids = ld.Ids()
    body = "".join(ids.paragraph("", ld.run(rng, 6) + NOTE_REF % (n + 1)) for n in range(notes))
    footnotes = "".join('<w:footnote w:id="%d">%s</w:footnote>'
                        % (n + 1, ids.paragraph("", ld.run(rng, 5))) for n in range(notes))
    ld.write_body_package(path, body, ("footnotes", "rIdNotes", "footnotes",
                                       ld.root("footnotes", footnotes)))


if __name__ == "__main__":
    build(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 4000)
