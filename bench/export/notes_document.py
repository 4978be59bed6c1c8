"""A document of many footnotes, for the cost of note stories in the export:
`notes` paragraphs of a few words, each ending in a reference to a footnote
of its own (one paragraph of a few words). The same arguments give the same
bytes.

    python3 bench/export/notes_document.py out.docx [notes]
"""
import os
import random
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import large_document as ld  # noqa: E402

NOTE_REF = '<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteReference w:id="%d"/></w:r>'


def build(path, notes=4000, seed=13):
    rng = random.Random(seed)
    ids = ld.Ids()
    body = "".join(ids.paragraph("", ld.run(rng, 6) + NOTE_REF % (n + 1)) for n in range(notes))
    footnotes = "".join('<w:footnote w:id="%d">%s</w:footnote>'
                        % (n + 1, ids.paragraph("", ld.run(rng, 5))) for n in range(notes))
    parts = {
        "word/document.xml": ld.root("document", "<w:body>%s<w:sectPr/></w:body>" % body),
        "word/footnotes.xml": ld.root("footnotes", footnotes),
        "word/_rels/document.xml.rels": (
            '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns='
            '"http://schemas.openxmlformats.org/package/2006/relationships"><Relationship '
            'Id="rIdNotes" Type="%sfootnotes" Target="footnotes.xml"/></Relationships>' % ld.REL),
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
            '"/word/footnotes.xml" ContentType="%sfootnotes+xml"/></Types>' % (ld.CT, ld.CT)),
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name in sorted(parts):
            entry = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            entry.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(entry, parts[name])


if __name__ == "__main__":
    build(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 4000)
