"""Characters of symbol fonts as the Unicode characters they draw.

A symbol font keeps its characters at private code points, F020..F0FF
(the byte of its own encoding plus F000): the DejaVu faces the sample
paints with have no glyph there, so each is drawn as the character the
font shows at that byte.

    symbol_marker("\\uf04a", "Wingdings")   # ("\u263a", 0), for a list marker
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

# Wingdings' characters that have a clear Unicode twin the bundled faces
# draw, by byte: its space, its hands and faces, crosses and signs, the zodiac, its
# circles, squares, diamonds and stars, circled numbers, erase keys and
# white arrows; its common bullets, checks and boxes as word processors
# show them. Its pictures of office things, its clocks and ornaments have
# none the faces draw: they stay unmapped, and are named.
_WINGDINGS = {
    0x20: " ", 0x22: "\u2702", 0x23: "\u2701", 0x29: "\u2706", 0x3E: "\u2707", 0x3F: "\u270d",
    0x41: "\u270c", 0x45: "\u261c", 0x46: "\u261e", 0x47: "\u261d", 0x48: "\u261f",
    0x4A: "\u263a", 0x4C: "\u2639", 0x4E: "\u2620", 0x51: "\u2708", 0x52: "\u263c",
    0x54: "\u2744", 0x56: "\u271e", 0x58: "\u2720", 0x59: "\u2721", 0x5A: "\u262a",
    0x5B: "\u262f", 0x5D: "\u2638",
    0x6C: "\u25cf", 0x6E: "\u25a0", 0x6F: "\u25a1", 0x71: "\u2751", 0x72: "\u2752",
    0x74: "\u29eb", 0x75: "\u25c6", 0x76: "\u2756", 0x78: "\u2327", 0x7A: "\u2318",
    0xA4: "\u25c9", 0xA5: "\u25ce", 0xA7: "\u25aa", 0xA8: "\u25a1", 0xAA: "\u2726",
    0xAB: "\u2605", 0xAC: "\u2736", 0xAD: "\u2734", 0xAE: "\u2739", 0xAF: "\u2735",
    0xB3: "\u2311", 0xB5: "\u272a", 0xB6: "\u2730", 0xD5: "\u232b", 0xD6: "\u2326",
    0xD8: "\u27a2", 0xE8: "\u2794", 0xEF: "\u21e6", 0xF0: "\u21e8", 0xF1: "\u21e7",
    0xF2: "\u21e9", 0xF3: "\u2b04", 0xF4: "\u21f3", 0xF5: "\u2b00", 0xF6: "\u2b01",
    0xF7: "\u2b03", 0xF8: "\u2b02", 0xFB: "\u2717", 0xFC: "\u2713", 0xFD: "\u2612",
    0xFE: "\u2611"}
_WINGDINGS.update((0x5E + at, chr(0x2648 + at)) for at in range(12))  # Aries to Pisces
_WINGDINGS.update((0x81 + at, chr(0x2460 + at)) for at in range(10))  # 1 to 10, circled
_WINGDINGS.update((0x8C + at, chr(0x2776 + at)) for at in range(10))  # and on black

# Symbol fonts by name (lower case), each as far as it is mapped: Symbol
# whole, Wingdings where its characters have twins the faces draw.
SYMBOL_FONTS = {
    "symbol": SYMBOL,
    "wingdings": {chr(0xF000 + byte): char for byte, char in _WINGDINGS.items()}}
# A list marker's bullet when its font is not known: the common bullets of
# either font.
SYMBOL_BULLETS = {"\uf0b7": "\u2022", "\uf0a7": "\u25aa", "\uf0d8": "\u27a2", "\uf076": "\u2756",
                  "\uf0fc": "\u2713", "\uf06e": "\u25a0", "\uf0a8": "\u25a1", "\uf071": "\u2751",
                  "\uf0e0": "\u27a2", "\uf0d7": "\u25b6", "\uf02d": "\u2013", "\uf0b2": "\u25c7"}
PRIVATE = range(0xF020, 0xF100)  # where a symbol font's characters stand


def is_symbol(char, font):
    """Whether `char` drawn in `font` is one of a symbol font's characters:
    one at F020..F0FF in any font, and in a known symbol font one at
    0x20..0xFF too, which that font reads as F000 plus its code (a `w:sym`
    written "00DA" in Symbol is its "F0DA")."""
    code = ord(char)
    return code in PRIVATE or (
        0x20 <= code < 0x100 and (font or "").lower() in SYMBOL_FONTS)


def symbol_marker(text, font, covers=lambda char: True):
    """A list marker's `text` in `font` as the characters it shows, through
    the tables text takes and then the common bullets of either font (a
    font's table may lack a bullet word processors show), and how many of
    its symbol characters it cannot show: those at F000..F0FF, and in a
    known symbol font those below U+0100 too, which it draws at F0xx. One
    neither maps, or whose character the marker's face lacks (`covers`
    says), is drawn as a bullet; any other character as itself."""
    table = SYMBOL_FONTS.get((font or "").lower())
    out, unmapped = [], 0
    for char in text:
        code = ord(char)
        if table is not None and 0x20 <= code < 0x100:
            char, code = chr(0xF000 + code), 0xF000 + code
        if 0xF000 <= code <= 0xF0FF:
            shown = next((found for found in ((table or {}).get(char), SYMBOL_BULLETS.get(char))
                          if found is not None and covers(found)), None)
            if shown is None:
                shown, unmapped = "\u2022", unmapped + 1
            char = shown
        out.append(char)
    return "".join(out), unmapped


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
