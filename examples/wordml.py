"""The WordprocessingML namespace and the readers of its small values:
on/off properties, bounded numbers, hex colours, border edges and the
children of an element seen through the content controls and custom XML
that wrap them. Every reader of the package's formats shares these."""

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
MAX_TWIPS = 31680  # 22 inches: no page is wider, so no length of one is longer
MAX_BORDER_EIGHTHS = 96  # 12 pt, the widest border a word processor draws
THINNEST_BORDER_EIGHTHS = 2  # a quarter point
WRAPPING = (W + "sdt", W + "customXml")


def on(element):
    """An on/off property: present and not switched off."""
    return element is not None and element.get(W + "val") not in ("0", "false", "off")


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
    `missing_width`."""
    style = element.get(W + "val")
    if style in (None, "nil", "none"):
        return None
    width = number(element.get(W + "sz"), 0, MAX_BORDER_EIGHTHS)
    space = number(element.get(W + "space"), 0, 31)
    return (style, missing_width if width is None else width, space or 0,
            colour(element.get(W + "color")))


def shading_fill(element):
    """The colour a shading element (`w:shd`) fills with: its fill, or for
    a solid pattern its pattern colour; None for none, "auto" or "nil"."""
    if element is None or element.get(W + "val") == "nil":
        return None
    if element.get(W + "val") == "solid":
        return colour(element.get(W + "color")) or "#000000"
    return colour(element.get(W + "fill"))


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
