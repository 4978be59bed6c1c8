"""The open benchmark's drawing case: a text document, and the same text with
2000 pictures over 20 media parts. Each is opened in a process of its own by
run_one.py; the pictures may cost at most 2x the open time of the text alone,
and the peak memory may grow by less than 2x the media bytes (pictures share
their media entry's data URL instead of copying it).

    PYTHONPATH=build/python python3 bench/open/drawings.py [paragraphs] [repeats]
"""
import io
import json
import os
import random
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
WP = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"
A = "http://schemas.openxmlformats.org/drawingml/2006/main"
PIC = "http://schemas.openxmlformats.org/drawingml/2006/picture"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
WORDS = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod".split()
MEDIA_PARTS = 20
PICTURES = 2000
MEDIA_BYTES = 200_000


def picture(index, media):
    return ('<w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="914400"/>'
            '<wp:docPr id="%d" name="Picture %d"/><a:graphic><a:graphicData uri="%s">'
            '<pic:pic><pic:nvPicPr><pic:cNvPr id="%d" name="p%d.png"/><pic:cNvPicPr/>'
            '</pic:nvPicPr><pic:blipFill><a:blip r:embed="rIdImg%d"/><a:stretch>'
            '<a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/>'
            '<a:ext cx="914400" cy="914400"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/>'
            '</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>'
            '</w:drawing></w:r>' % (index + 1, index + 1, PIC, index + 1, index, media))


def build(paragraphs, with_pictures, seed=7):
    rng = random.Random(seed)
    body = []
    for i in range(paragraphs):
        text = " ".join(rng.choice(WORDS) for _ in range(12))
        runs = '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % text
        if with_pictures and i < PICTURES:
            runs += picture(i, i % MEDIA_PARTS)
        body.append("<w:p>%s</w:p>" % runs)
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                '<w:document xmlns:w="%s" xmlns:r="%s" xmlns:wp="%s" xmlns:a="%s" '
                'xmlns:pic="%s"><w:body>%s</w:body></w:document>'
                % (W, R, WP, A, PIC, "".join(body)))
    rels = "".join('<Relationship Id="rIdImg%d" Type="%simage" Target="media/image%d.png"/>'
                   % (m, REL, m) for m in range(MEDIA_PARTS)) if with_pictures else ""
    parts = {
        "[Content_Types].xml": (
            '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats'
            '.org/package/2006/content-types"><Default Extension="rels" ContentType="application'
            '/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" '
            'ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>'
            '</Types>'),
        "_rels/.rels": (
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="%sofficeDocument" Target="word/document.xml"/>'
            '</Relationships>' % REL),
        "word/document.xml": document,
        "word/_rels/document.xml.rels": (
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '%s</Relationships>' % rels),
    }
    media_bytes = 0
    if with_pictures:
        for m in range(MEDIA_PARTS):
            data = b"\x89PNG\r\n\x1a\n" + rng.randbytes(MEDIA_BYTES - 8)
            parts["word/media/image%d.png" % m] = data
            media_bytes += len(data)
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in parts.items():
            archive.writestr(name, data.encode("utf-8") if isinstance(data, str) else data)
    return out.getvalue(), media_bytes


def run(path, repeats):
    result = subprocess.run([sys.executable, os.path.join(HERE, "run_one.py"), path,
                             str(repeats)], check=True, capture_output=True, text=True)
    return json.loads(result.stdout.strip().splitlines()[-1])


def main(paragraphs, repeats):
    with tempfile.TemporaryDirectory() as tmp:
        results = {}
        media_bytes = 0
        for name, with_pictures in (("text", False), ("pictures", True)):
            data, media = build(paragraphs, with_pictures)
            media_bytes = max(media_bytes, media)
            path = os.path.join(tmp, name + ".docx")
            with open(path, "wb") as f:
                f.write(data)
            results[name] = run(path, repeats)
            print(json.dumps({"case": name, "paragraphs": paragraphs, **results[name]}))
        text, pictures = results["text"], results["pictures"]
        print(json.dumps({
            "pictures": PICTURES, "media_parts": MEDIA_PARTS, "media_bytes": media_bytes,
            "time_ratio": pictures["seconds"] / text["seconds"], "time_target": 2.0,
            "memory_growth_per_media_byte":
                (pictures["peak_rss_bytes"] - text["peak_rss_bytes"]) / media_bytes,
            "memory_target": 2.0,
        }))


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 4000,
         int(sys.argv[2]) if len(sys.argv) > 2 else 3)
