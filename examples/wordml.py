"""The WordprocessingML namespace and the readers of its small values:
on/off properties, bounded numbers, hex colours, border edges and the
children of an element seen through the content controls and custom XML
that wrap them; and the reader of a part's XML, which gives every part in
the transitional namespaces with its measures in their plain units. Every
reader of the package's formats shares these."""

import math
import re
import xml.etree.ElementTree as ElementTree

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
PACKAGE_RELATIONSHIPS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
MAX_TWIPS = 31680  # 22 inches: no page is wider, so no length of one is longer
MAX_BORDER_EIGHTHS = 96  # 12 pt, the widest border a word processor draws
THINNEST_BORDER_EIGHTHS = 2  # a quarter point
DEFAULT_LINE_EMU = 9525  # a drawing's line that gives no width is 0.75 pt wide
WRAPPING = (W + "sdt", W + "customXml")
HEX_DIGITS = frozenset("0123456789abcdefABCDEF")


def on(element):
    """An on/off property: present and not switched off."""
    return element is not None and element.get(W + "val") not in ("0", "false", "off")


def switched_on(text):
    """An on/off attribute's value that switches it on; absent is off."""
    return text in ("1", "true", "on")


def number(text, low=0, high=MAX_TWIPS):
    """A whole or decimal number within [low, high], or None."""
    if text is None:
        return None
    try:
        value = float(text)
    except ValueError:
        return None
    return value if low <= value <= high and value == value else None


def whole_number(text, low, high):
    """A whole number written in decimal (blanks around it allowed) within
    [low, high], or None."""
    try:
        value = int(text or "")
    except ValueError:
        return None
    return value if low <= value <= high else None


def hex_number(text, digits):
    """The value of one to `digits` hex digits, or None for anything else."""
    if not text or len(text) > digits or not HEX_DIGITS.issuperset(text):
        return None
    return int(text, 16)


def colour(text):
    """A hex colour as CSS text; None for "auto" or anything else."""
    if text and len(text) == 6 and hex_number(text, 6) is not None:
        return "#" + text.upper()
    return None


def border_line(element, missing_width=4):
    """A border edge as (style, width in eighths of a point, space in
    points, CSS colour); None when it draws nothing. A width that is
    missing, negative, too large or not a number counts as
    `missing_width`; a space is held to what the format allows (0 to 31
    pt), one that is not a number counts as 0."""
    style = element.get(W + "val")
    if style in (None, "nil", "none"):
        return None
    width = number(element.get(W + "sz"), 0, MAX_BORDER_EIGHTHS)
    space = number(element.get(W + "space"), float("-inf"), float("inf")) or 0.0
    return (style, missing_width if width is None else width, min(max(space, 0.0), 31.0),
            colour(element.get(W + "color")))


# The share of the pattern colour a hatch pattern paints, as one even tint:
# half for stripes and crosses, a quarter for their thin kinds.
HATCH_SHARES = dict(
    [(name, 50) for name in ("horzStripe", "vertStripe", "reverseDiagStripe", "diagStripe",
                             "horzCross", "diagCross")]
    + [(name, 25) for name in ("thinHorzStripe", "thinVertStripe", "thinReverseDiagStripe",
                               "thinDiagStripe", "thinHorzCross", "thinDiagCross")])
# The percentages whose names drop their half.
HALF_PERCENTS = {"pct12": 12.5, "pct37": 37.5, "pct62": 62.5, "pct87": 87.5}


def _share(pattern):
    """The percentage of the pattern colour a shading pattern paints, or
    None for a pattern that paints the fill alone."""
    if pattern == "solid":
        return 100.0
    if pattern in HATCH_SHARES:
        return float(HATCH_SHARES[pattern])
    if pattern in HALF_PERCENTS:
        return HALF_PERCENTS[pattern]
    if pattern and pattern.startswith("pct"):
        return number(pattern[3:], 0, 100)
    return None


def shading_fill(element):
    """The colour a shading element (`w:shd`) paints: its fill ("auto" is
    none, white on the page) with its pattern's share of the pattern colour
    ("auto" is black) over it: all of it for "solid", N % for "pctN" and a
    fixed tint for the hatches. None when nothing is painted. A share out
    of range, an unknown pattern or a pattern colour that is not six hex
    digits paints the fill alone."""
    if element is None or element.get(W + "val") == "nil":
        return None
    fill = colour(element.get(W + "fill"))
    share = _share(element.get(W + "val"))
    given = element.get(W + "color")
    pattern = "#000000" if given in (None, "auto") else colour(given)
    if not share or pattern is None:
        return fill
    under = fill or "#FFFFFF"
    mixed = [round(int(pattern[at:at + 2], 16) * share / 100
                   + int(under[at:at + 2], 16) * (100 - share) / 100) for at in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(mixed)


def unwrapped(element, tags):
    """The children of `element` whose tag is one of `tags`, looking
    through content controls and custom XML that wrap them."""
    for child in element:
        if child.tag in tags:
            yield child
        elif child.tag in WRAPPING:
            content = child.find(W + "sdtContent") if child.tag == W + "sdt" else child
            if content is not None:
                yield from unwrapped(content, tags)


# A Strict package names its vocabularies under another root; each reads as
# its transitional twin, so one set of names serves both.
STRICT_ROOT = "{http://purl.oclc.org/ooxml/"
TRANSITIONAL = {
    "wordprocessingml/main": "wordprocessingml/2006/main",
    "officeDocument/relationships": "officeDocument/2006/relationships",
    "drawingml/main": "drawingml/2006/main",
    "drawingml/wordprocessingDrawing": "drawingml/2006/wordprocessingDrawing",
    "drawingml/picture": "drawingml/2006/picture",
}
TRANSITIONAL_ROOT = "{http://schemas.openxmlformats.org/"

# A measure may be written with a unit ("72pt", "1in", "2.54cm"): twips per
# unit. A number with no unit is already in the attribute's own unit.
TWIPS_PER_UNIT = {"mm": 1440 / 25.4, "cm": 1440 / 2.54, "in": 1440.0, "pt": 20.0,
                  "pc": 240.0, "pi": 240.0}
UNIVERSAL_MEASURE = re.compile(
    r"[ \t\r\n]*(-?[0-9]+(?:\.[0-9]+)?)(mm|cm|in|pt|pc|pi)[ \t\r\n]*\Z")
TWIPS, HALF_POINTS = 1, 10  # twips in one of the attribute's units
_TWIPS_NAMED = {
    "spacing": ("before", "after", "line", "val"),
    "ind": ("left", "right", "start", "end", "firstLine", "hanging"),
    "tab": ("pos",),
    "framePr": ("w", "h", "x", "y", "hSpace", "vSpace"),
    "pgSz": ("w", "h"),
    "pgMar": ("top", "right", "bottom", "left", "header", "footer", "gutter"),
    "cols": ("space",),
    "col": ("w", "space"),
    "defaultTabStop": ("val",),
    "trHeight": ("val",),
    "gridCol": ("w",),
    "tblpPr": ("leftFromText", "rightFromText", "topFromText", "bottomFromText", "tblpX",
               "tblpY"),
}
# Widths, indents and the sides of cell margins all write their measure as "w".
_TWIPS_NAMED.update((name, ("w",)) for name in (
    "tblW", "tcW", "tblInd", "tblCellSpacing", "wBefore", "wAfter",
    "top", "bottom", "left", "right", "start", "end"))
# Each element of the main namespace that holds a measure: {attribute: its unit}.
MEASURES = {W + element: {W + name: TWIPS for name in names}
            for element, names in _TWIPS_NAMED.items()}
MEASURES.update((W + element, {W + "val": HALF_POINTS})
                for element in ("sz", "szCs", "kern", "position"))


def plain_measure(text, unit):
    """A measure written with a unit ("36pt", "0.5in") in `unit` (TWIPS,
    HALF_POINTS), rounded to whole units; None for text that is not one."""
    found = UNIVERSAL_MEASURE.match(text)
    if found is None:
        return None
    value = float(found.group(1)) * TWIPS_PER_UNIT[found.group(2)] / unit
    if not math.isfinite(value):
        return None
    # Half away from zero.
    return math.copysign(math.floor(abs(value) + 0.5), value)


def _transitional(name):
    """A tag or attribute name in a Strict namespace as its transitional twin."""
    uri, _, local = name[len(STRICT_ROOT):].partition("}")
    twin = TRANSITIONAL.get(uri)
    return TRANSITIONAL_ROOT + twin + "}" + local if twin else name


def _to_transitional(element):
    """Renames what `element` and its attributes name in a Strict
    namespace."""
    if element.tag.startswith(STRICT_ROOT):
        element.tag = _transitional(element.tag)
    if any(name.startswith(STRICT_ROOT) for name in element.keys()):
        element.attrib = {_transitional(name) if name.startswith(STRICT_ROOT) else name: value
                          for name, value in element.items()}


def _to_plain_units(element, units):
    """Writes the measures of `element` ({attribute: unit}) in their
    attribute's plain unit. A measure that does not read is left as
    written: it reads as no number at all."""
    for name, unit in units.items():
        text = element.get(name)
        if text and "a" <= text.rstrip(" \t\r\n")[-1:] <= "z":
            value = plain_measure(text, unit)
            if value is not None:
                element.set(name, "%d" % value)


def read_xml(data):
    """The element tree of a part of the package, read in the transitional
    namespaces with its measures in their plain units (twips, half-points).
    A part whose root is neither WordprocessingML (of either namespace) nor
    a relationships list is not one this reader knows: ParseError."""
    root = ElementTree.fromstring(data)
    # A Strict part is Strict from its root on.
    strict = root.tag.startswith(STRICT_ROOT)
    for element in root.iter():
        if strict:
            _to_transitional(element)
        units = MEASURES.get(element.tag)
        if units is not None:
            _to_plain_units(element, units)
    if not root.tag.startswith((W, PACKAGE_RELATIONSHIPS)):
        raise ElementTree.ParseError("unread namespace: %s" % root.tag.partition("}")[0][1:])
    return root
