"""Gives the large document the style parts of a real template: the styles
and styles-with-effects parts of the python-docx default template in the
test corpus (tests/data/corpus/python-docx, MIT licence), about 0.4 MiB
each, with the content type and relationship of the second. A document
started from a template carries every style of it, so this is what most
documents open with; the large document's own six styles are all in it.

    python3 bench/open/template_styles.py in.docx out.docx
"""
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
TEMPLATE = os.path.join(HERE, "..", "..", "tests", "data", "corpus", "python-docx",
                        "src_docx_templates_default.docx")
STYLES = "word/styles.xml"
WITH_EFFECTS = "word/stylesWithEffects.xml"
RELS = "word/_rels/document.xml.rels"
TYPES = "[Content_Types].xml"
WITH_EFFECTS_TYPE = "application/vnd.ms-word.stylesWithEffects+xml"
WITH_EFFECTS_REL = "http://schemas.microsoft.com/office/2007/relationships/stylesWithEffects"


def apply(source, target):
    with zipfile.ZipFile(TEMPLATE) as template:
        styles = template.read(STYLES)
        with_effects = template.read(WITH_EFFECTS)
    with zipfile.ZipFile(source) as z:
        parts = [(info, z.read(info.filename)) for info in z.infolist()]
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
        for info, data in parts:
            if info.filename == STYLES:
                data = styles
            elif info.filename == RELS:
                data = data.replace(b"</Relationships>", (
                    '<Relationship Id="rIdStylesWithEffects" Type="%s" '
                    'Target="stylesWithEffects.xml"/></Relationships>'
                    % WITH_EFFECTS_REL).encode())
            elif info.filename == TYPES:
                data = data.replace(b"</Types>", (
                    '<Override PartName="/%s" ContentType="%s"/></Types>'
                    % (WITH_EFFECTS, WITH_EFFECTS_TYPE)).encode())
            out.writestr(info, data)
            if info.filename == STYLES:
                entry = zipfile.ZipInfo(WITH_EFFECTS, date_time=info.date_time)
                entry.compress_type = zipfile.ZIP_DEFLATED
                out.writestr(entry, with_effects)


if __name__ == "__main__":
    apply(sys.argv[1], sys.argv[2])
