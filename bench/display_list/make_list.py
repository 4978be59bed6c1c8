"""A generated display list shaped like what layout writes: pages of text
runs with their document metadata, some pre-shaped glyph runs, table cells
with borders, underlines and the odd shape with free drawing values.

    python3 make_list.py target_bytes > list.json
"""
import json
import random
import sys

WORDS = ["lorem", "ipsum", "dolor", "sit", "amet", "café", "naïve", "Straße", "€uro", "\"q\""]


def text_run(rng, x, y, pos, line):
    text = " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 9)))
    return {"kind": "text", "text": text, "x": round(x, 3), "baselineY": round(y, 3),
            "width": round(len(text) * 6.1, 3), "font": "400 14.667px Calibri, sans-serif",
            "color": "#000000", "docStart": pos, "docEnd": pos + len(text), "blockId": line // 8,
            "paraId": "%08X" % (line // 8), "fromLine": 0, "toLine": 8, "lineIndex": line % 8,
            "logicalOrder": line, "bidiLevel": 0, "lang": "en-US"}


def glyph_run(rng, x, y):
    glyphs = []
    for i in range(rng.randint(8, 30)):
        glyphs.append({"id": rng.randint(3, 900), "x": round(x + i * 7.25, 2), "y": y,
                       "cluster": i, "advance": 7.25})
    return {"kind": "glyphRun", "fontId": 0, "size": 14.667, "color": "#1F3864",
            "text": "x" * len(glyphs), "glyphs": glyphs, "docStart": 5, "docEnd": 9}


def cell(rng, x, y, row, col):
    return [
        {"kind": "rect", "x": x, "y": y, "w": 120, "h": 24, "fill": "#F2F2F2",
         "cell": {"row": row, "col": col, "rowSpan": 1, "colSpan": 1, "cellId": "c%d_%d" % (row, col),
                  "ownsTopBorder": True},
         "table": {"tableId": "t1", "rowStart": 0, "rowEnd": 9, "rowCount": 10, "columnCount": 4}},
        {"kind": "line", "x1": x, "y1": y, "x2": x + 120, "y2": y, "strokeWidth": 0.5,
         "color": "#000000", "role": "table-border", "borderStyle": "solid", "borderOwner": "cell"},
    ]


def shape(rng, x, y):
    return {"kind": "shape", "x": x, "y": y, "w": 90, "h": 60,
            "geometryPath": [{"type": "move", "x": 0, "y": 0}, {"type": "line", "x": 90, "y": 0},
                             {"type": "cubic", "cp1x": 90, "cp1y": 30, "cp2x": 45, "cp2y": 60,
                              "x": 0, "y": 60}, {"type": "close"}],
            "fill": "#4472C4", "stroke": {"color": "#2F528F", "width": 1},
            "fillPaint": {"type": "solid", "color": {"rgb": "4472C4", "alpha": 0.8}},
            "effects": [{"kind": "shadow", "blur": 4.0, "dist": 3}], "shapeType": "rect"}


def make(target_bytes, seed=7):
    rng = random.Random(seed)
    pages = []
    size = 0
    pos = 0
    line = 0
    while size < target_bytes:
        prims = []
        for row in range(40):
            y = 96 + row * 22.5
            for part in range(3):
                prims.append(text_run(rng, 96 + part * 200, y, pos, line))
                pos += 40
            line += 1
            if row % 10 == 0:
                prims.append(glyph_run(rng, 96, y + 11))
                prims.append({"kind": "decoration", "deco": "underline", "x": 96, "y": y + 2,
                              "w": 180, "h": 1, "color": "#000000", "href": "https://example.com"})
        for r in range(3):
            for c in range(4):
                prims.extend(cell(rng, 96 + c * 120, 900 + r * 24, r, c))
        prims.append(shape(rng, 600, 80))
        page = {"pageIndex": len(pages), "width": 816, "height": 1056,
                "contentBounds": {"x": 96, "y": 96, "width": 624, "height": 864},
                "sectionIndex": 0, "primitives": prims}
        text = json.dumps(page, separators=(",", ":"), ensure_ascii=False)
        size += len(text.encode()) + 1
        pages.append(text)
    return '{"contractVersion":1,"pages":[' + ",".join(pages) + "]}"


if __name__ == "__main__":
    sys.stdout.write(make(int(sys.argv[1]) if len(sys.argv) > 1 else 50_000_000))
