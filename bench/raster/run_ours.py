"""Our side in a process of its own: cold renders (a fresh Document each
time) and warm renders (the same Document again), best of the rounds, with
the PNG size and peak resident memory, as one JSON line. The photograph is
registered for the body as "rIdPhoto".

    python3 run_ours.py list.json font.ttf rounds page.docx photo.jpg
"""
import json
import os
import sys
import time

import tarnwickdale_docx as t

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from process_memory import peak_bytes  # noqa: E402


def main(path, font_path, rounds, docx_path, photo_path):
    with open(path, encoding="utf-8") as f:
        dl = t.DisplayList.from_json(f.read())
    with open(font_path, "rb") as f:
        font = f.read()
    with open(docx_path, "rb") as f:
        package = f.read()
    with open(photo_path, "rb") as f:
        photo = f.read()
    cold, warm, png = [], [], None
    for _ in range(rounds):
        doc = t.Document.open(package)
        doc.register_font("DejaVu Sans", font)
        doc.register_image("rIdPhoto", photo)
        start = time.perf_counter()
        png = doc.render_png(dl)
        cold.append(time.perf_counter() - start)
        start = time.perf_counter()
        doc.render_png(dl)
        warm.append(time.perf_counter() - start)
    print(json.dumps({"cold": min(cold), "warm": min(warm), "png_bytes": len(png),
                      "peak_rss_bytes": peak_bytes()}))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5])
