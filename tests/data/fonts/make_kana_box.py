"""Writes KanaBox.ttf: a tiny face of our own whose only real glyph is a
filled box mapped to the hiragana letter a (U+3042) and the letter B.

Tests of fallback chains need a face that covers a character the DejaVu
faces lack. Run with fontTools installed:
    python make_kana_box.py
"""

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def box(width, height):
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    pen.lineTo((50, height))
    pen.lineTo((width - 50, height))
    pen.lineTo((width - 50, 0))
    pen.closePath()
    return pen.glyph()


def main():
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder([".notdef", "box"])
    builder.setupCharacterMap({0x3042: "box", ord("B"): "box"})
    builder.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "box": box(1000, 800)})
    builder.setupHorizontalMetrics({".notdef": (500, 0), "box": (1000, 50)})
    builder.setupHorizontalHeader(ascent=880, descent=-120)
    builder.setupNameTable({"familyName": "Kana Box", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120)
    builder.setupPost()
    builder.save("KanaBox.ttf")


if __name__ == "__main__":
    main()
