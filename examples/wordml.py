"""The WordprocessingML namespace and the readers of its small values:
on/off properties, bounded numbers, hex colours, border edges and the
children of an element seen through the content controls and custom XML
that wrap them. Every reader of the package's formats shares these."""

import xml.etree.ElementTree as ElementTree

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
MAX_TWIPS = 31680  # 22 inches: no page is wider, so no length of one is longer
MAX_BORDER_EIGHTHS = 96  # 12 pt, the widest border a word processor draws
THINNEST_BORDER_EIGHTHS = 2  # a quarter point
WRAPPING = (W + "sdt", W + "customXml")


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


def colour(text):
    """A hex colour as CSS text; None for "auto" or anything else."""
    if text and len(text) == 6 and all(c in "0123456789abcdefABCDEF" for c in text):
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


def read_xml(data):
    """The element tree of a part of the package."""
    return ElementTree.fromstring(data)
