"""Characters of symbol fonts as the Unicode characters they draw.

A symbol font keeps its characters at private code points, F020..F0FF
(the byte of its own encoding plus F000): the DejaVu faces the sample
paints with have no glyph there, so each is drawn as the character the
font shows at that byte.

    symbol_glyph("\\uf0b7", "Symbol")         # "\u2022", for a list marker
    symbol_text("\\uf062", "Symbol")          # ("\u03b2", 0)
    symbol_text("\\uf021", "Wingdings 2")     # ("\\uf021", 1): one it cannot map
"""

# The Symbol font's encoding, its bytes 0x20..0xFF in rows of sixteen, a
# byte it leaves empty as "\0". Its stretched brackets, braces and
# integrals draw as the pieces Unicode gives them; its radical and arrow
# extenders as the lines they continue.
_SYMBOL_ROWS = (
    " !\u2200#\u2203%&\u220b()\u2217+,\u2212./",
    "0123456789:;<=>?",
    "\u2245\u0391\u0392\u03a7\u0394\u0395\u03a6\u0393"
    "\u0397\u0399\u03d1\u039a\u039b\u039c\u039d\u039f",
    "\u03a0\u0398\u03a1\u03a3\u03a4\u03a5\u03c2\u03a9"
    "\u039e\u03a8\u0396[\u2234]\u22a5_",
    "\u203e\u03b1\u03b2\u03c7\u03b4\u03b5\u03c6\u03b3"
    "\u03b7\u03b9\u03d5\u03ba\u03bb\u03bc\u03bd\u03bf",
    "\u03c0\u03b8\u03c1\u03c3\u03c4\u03c5\u03d6\u03c9"
    "\u03be\u03c8\u03b6{|}\u223c\0",
    "\0" * 16,
    "\0" * 16,
    "\u20ac\u03d2\u2032\u2264\u2044\u221e\u0192\u2663"
    "\u2666\u2665\u2660\u2194\u2190\u2191\u2192\u2193",
    "\u00b0\u00b1\u2033\u2265\u00d7\u221d\u2202\u2022"
    "\u00f7\u2260\u2261\u2248\u2026\u2502\u2500\u21b5",
    "\u2135\u2111\u211c\u2118\u2297\u2295\u2205\u2229"
    "\u222a\u2283\u2287\u2284\u2282\u2286\u2208\u2209",
    "\u2220\u2207\u00ae\u00a9\u2122\u220f\u221a\u22c5"
    "\u00ac\u2227\u2228\u21d4\u21d0\u21d1\u21d2\u21d3",
    "\u25ca\u27e8\u00ae\u00a9\u2122\u2211\u239b\u239c"
    "\u239d\u23a1\u23a2\u23a3\u23a7\u23a8\u23a9\u23aa",
    "\0\u27e9\u222b\u2320\u23ae\u2321\u239e\u239f"
    "\u23a0\u23a4\u23a5\u23a6\u23ab\u23ac\u23ad\0",
)
SYMBOL = {chr(0xF020 + at): char for at, char in enumerate("".join(_SYMBOL_ROWS))
          if char != "\0"}

# Symbol fonts by name (lower case), each as far as it is mapped: Symbol
# whole, Wingdings for its common bullets, checks and boxes.
SYMBOL_FONTS = {
    "symbol": SYMBOL,
    "wingdings": {"\uf06c": "\u25cf", "\uf06e": "\u25a0", "\uf06f": "\u25a1", "\uf071": "\u2751",
                  "\uf075": "\u25c6", "\uf076": "\u2756", "\uf0a7": "\u25aa", "\uf0a8": "\u25a1",
                  "\uf0d8": "\u27a2", "\uf0e8": "\u2794", "\uf0fb": "\u2717", "\uf0fc": "\u2713",
                  "\uf0fd": "\u2612", "\uf0fe": "\u2611"}}
# A list marker's bullet when its font is not known: the common bullets of
# either font.
SYMBOL_BULLETS = {"\uf0b7": "\u2022", "\uf0a7": "\u25aa", "\uf0d8": "\u27a2", "\uf076": "\u2756",
                  "\uf0fc": "\u2713", "\uf06e": "\u25a0", "\uf0a8": "\u25a1", "\uf071": "\u2751",
                  "\uf0e0": "\u27a2", "\uf0d7": "\u25b6", "\uf02d": "\u2013", "\uf0b2": "\u25c7"}
PRIVATE = range(0xF020, 0xF100)  # where a symbol font's characters stand


def symbol_glyph(char, font):
    """The character a list level's `char` shows in `font`: a symbol
    font's private-use characters (or its characters below U+0100, which
    it draws at F0xx) as the glyphs they draw, an unknown one as a bullet;
    any other character as itself."""
    table = SYMBOL_FONTS.get((font or "").lower())
    code = ord(char)
    if table is not None and 0x20 <= code < 0x100:
        char, code = chr(0xF000 + code), 0xF000 + code
    if not 0xF000 <= code <= 0xF0FF:
        return char
    return (table or {}).get(char) or SYMBOL_BULLETS.get(char, "\u2022")


def symbol_text(text, font, covers=lambda char: False):
    """`text` drawn in `font` with its symbol characters (those at F020..
    F0FF, and in a known symbol font those below U+0100 too, which it draws
    at F0xx) as the characters they show, and how many it cannot map: those
    the font's table lacks, unless `covers` says the face has them, are
    kept as they stand."""
    table = SYMBOL_FONTS.get((font or "").lower())
    out, unmapped = [], 0
    for char in text:
        code = ord(char)
        if table is not None and 0x20 <= code < 0x100:
            mapped = table.get(chr(0xF000 + code))
            if mapped is None:
                unmapped += 1
            char = mapped or char
        elif code in PRIVATE:
            mapped = (table or {}).get(char)
            if mapped is None and not covers(char):
                unmapped += 1
            char = mapped or char
        out.append(char)
    return "".join(out), unmapped
