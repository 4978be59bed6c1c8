"""Pictures in a paragraph's runs: which are inline (`wp:inline`, or a VML
shape in the text's flow) and which float (`wp:anchor`, or a VML shape
placed absolutely), where a floating one is anchored and whether text
wraps around it, their extents, whether the engine can decode their
bytes, and the size they are laid out at.

    found = paragraph_pictures(p_element)      # {rel_id: [Picture, ...]} in order
    image_format(data)                         # "png", "jpeg", ... or None
    fitted_size(picture, width, height)        # px, scaled down to fit
    anchored_point(anchor, width, height, page, column)  # where a floating one stands
    paragraph_text_boxes(runs)                 # [TextBox, ...] in order
    vml_text_boxes(runs)                       # [TextBox or None, ...], a VML drawing each
"""

import collections

from wordml import W, colour

WP = "{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
V = "{urn:schemas-microsoft-com:vml}"
WPS = "{http://schemas.microsoft.com/office/word/2010/wordprocessingShape}"
# A VML style's lengths in px by unit; a bare number is in px.
VML_PX = {"pt": 4 / 3, "in": 96.0, "cm": 96 / 2.54, "mm": 96 / 25.4, "pc": 16.0, "px": 1.0,
          "": 1.0}
EMU_PER_PX = 9525
MAX_EMU = 27273042316900  # the largest extent a drawing may state
MAX_PX = MAX_EMU / EMU_PER_PX
# Leading bytes of the formats the engine decodes.
SIGNATURES = ((b"\x89PNG\r\n\x1a\n", "png"), (b"\xff\xd8\xff", "jpeg"), (b"GIF87a", "gif"),
              (b"GIF89a", "gif"), (b"BM", "bmp"), (b"II*\x00", "tiff"), (b"MM\x00*", "tiff"))


class Picture(collections.namedtuple("Picture", "inline width height anchor",
                                     defaults=(None,))):
    """A picture of a run: inline or floating, its extent in px (None
    when the drawing gives none that reads), and a floating drawing's
    Anchor (None for a VML shape, whose place is not read)."""


class Anchor(collections.namedtuple("Anchor", "wrap behind z horizontal vertical simple")):
    """Where a floating drawing stands: `wrap` the local name of its wrap
    element ("wrapNone", "wrapSquare", ...; "wrapNone" without one), whether it
    is behind the text, its stacking height, its horizontal and vertical
    Axis, and its simple position (x, y) in px from the page's corner when
    it uses one, else None."""


class Axis(collections.namedtuple("Axis", "relative align offset")):
    """One direction of a floating drawing's place: what it is measured
    from (`relativeFrom`), its alignment there, or else its offset in px."""


MAX_HEIGHT = 0xFFFFFFFF  # the highest stacking height a drawing may state
# Wraps that leave the text where it is: no room is kept around the picture.
NO_WRAP = "wrapNone"
WRAPS = ("wrapNone", "wrapSquare", "wrapTight", "wrapThrough", "wrapTopAndBottom")
# An axis with nothing that reads stands at the start of what it is measured from.
NO_AXIS = Axis(None, None, 0.0)


def _extent(container):
    extent = container.find(WP + "extent")
    if extent is None:
        return None, None
    out = []
    for name in ("cx", "cy"):
        try:
            value = int(extent.get(name, ""))
        except ValueError:
            return None, None
        if not 0 < value <= MAX_EMU:
            return None, None
        out.append(value / EMU_PER_PX)
    return tuple(out)


def paragraph_pictures(runs):
    """The pictures that `w:drawing` elements of the runs show, by the
    relationship ID of their bytes, in document order."""
    found = {}
    for run in runs:
        pictures = [child for child in run if child.tag in (W + "pict", W + "object")]
        for picture in pictures:
            for shape in picture.findall(V + "shape"):
                data = shape.find(V + "imagedata")
                rel = data.get(R + "id") if data is not None else None
                if rel:
                    style = _vml_style(shape.get("style", ""))
                    width, height = (_vml_length(style.get(name)) for name in ("width", "height"))
                    if width is None or height is None:
                        width = height = None
                    found.setdefault(rel, []).append(
                        Picture(style.get("position", "static") == "static", width, height))
        for drawing in run.iter(W + "drawing"):
            for container in drawing:
                if container.tag not in (WP + "inline", WP + "anchor"):
                    continue
                blip = next(container.iter(A + "blip"), None)
                rel = blip.get(R + "embed") if blip is not None else None
                if rel:
                    width, height = _extent(container)
                    inline = container.tag == WP + "inline"
                    found.setdefault(rel, []).append(Picture(
                        inline, width, height, None if inline else _anchor(container)))
    return found


def _emu_px(text):
    """An EMU count written as text, in px; None where it does not read."""
    try:
        value = int((text or "").strip())
    except ValueError:
        return None
    return value / EMU_PER_PX if abs(value) <= MAX_EMU else None


def _axis(element):
    if element is None:
        return NO_AXIS
    align = element.find(WP + "align")
    offset = element.find(WP + "posOffset")
    relative = element.get("relativeFrom")
    if align is not None and (align.text or "").strip():
        return Axis(relative, align.text.strip(), 0.0)
    return Axis(relative, None, (_emu_px(offset.text) if offset is not None else None) or 0.0)


def _anchor(container):
    wrap = next((child.tag[len(WP):] for child in container
                 if child.tag in tuple(WP + name for name in WRAPS)), NO_WRAP)
    try:
        z = min(max(int(container.get("relativeHeight", "0")), 0), MAX_HEIGHT)
    except ValueError:
        z = 0
    simple = None
    if container.get("simplePos") in ("1", "true", "on"):
        point = container.find(WP + "simplePos")
        if point is not None:
            simple = tuple(_emu_px(point.get(name)) or 0.0 for name in ("x", "y"))
    return Anchor(wrap, container.get("behindDoc") in ("1", "true", "on"), z,
                  _axis(container.find(WP + "positionH")),
                  _axis(container.find(WP + "positionV")), simple)


# What a floating picture may be placed against across the page, other than
# its paragraph's column.
PAGE_BANDS = ("page", "margin", "leftMargin", "rightMargin", "insideMargin", "outsideMargin")


def _band(relative, near, far, size, margin_near, margin_far, column):
    """The stretch (start, end) of a page's side that a floating picture
    is placed in, along one direction of a page `size` px long: the page,
    the margin between them, either margin, or the column (the paragraph's
    text for the vertical direction), as `relative` names it."""
    if relative == "page":
        return 0.0, size
    if relative == "margin":
        return margin_near, size - margin_far
    if relative in (near, "insideMargin"):
        # The page is taken as an odd one: its inside margin is the near one.
        return 0.0, margin_near
    if relative in (far, "outsideMargin"):
        return size - margin_far, size
    return column


def _along(axis, band, size):
    """Where a picture `size` px long starts in `band`, as its axis says."""
    start, end = band
    if axis.align == "center":
        return start + (end - start - size) / 2
    if axis.align in ("right", "bottom", "outside"):
        return end - size
    if axis.align is not None:
        return start
    return start + axis.offset


def anchored_point(anchor, width, height, page, column):
    """Where a floating picture of `width` by `height` px stands: (x from
    the page's left edge, y from the page's top edge or None, y from the
    paragraph's top or None). `page` is the layout options' page
    ("pageSize", "margins"), `column` the (start, end) of the text's column
    from the page's left edge. A picture placed against its paragraph or
    line stands where the paragraph's top is, moved by its offset (one
    aligned there stands at that top); the others stand where the page
    puts them."""
    size, margins = page["pageSize"], page["margins"]
    if anchor.simple is not None:
        return anchor.simple[0], anchor.simple[1], None
    x = _along(anchor.horizontal, _band(
        anchor.horizontal.relative, "leftMargin", "rightMargin", size["w"], margins["left"],
        margins["right"], column), width)
    vertical = anchor.vertical
    if vertical.relative in ("page", "margin", "topMargin", "bottomMargin", "insideMargin",
                             "outsideMargin"):
        return x, _along(vertical, _band(vertical.relative, "topMargin", "bottomMargin",
                                         size["h"], margins["top"], margins["bottom"], None),
                         height), None
    return x, None, vertical.offset if vertical.align is None else 0.0


def image_format(data):
    """The format of image bytes the engine decodes, or None."""
    if data is None:
        return None
    for signature, name in SIGNATURES:
        if data.startswith(signature):
            return name
    if data[:4] == b"RIFF" and data[8:12] == b"WEBP":
        return "webp"
    return None


def _vml_style(text):
    """A VML shape's style as {property: value}, names in lower case."""
    style = {}
    for declaration in text.split(";"):
        name, _, value = declaration.partition(":")
        style[name.strip().lower()] = value.strip().lower()
    return style


def _vml_px(text):
    """A VML length ("12pt", "0.5in", "48px", "48") in px, signed, or None
    where it does not read."""
    text = text or ""
    number = text.rstrip("abcdefghijklmnopqrstuvwxyz")
    try:
        return float(number) * VML_PX[text[len(number):]]
    except (KeyError, ValueError):
        return None


def _vml_length(text):
    """A VML style's length in px, or None where it does not read or is not
    a picture's size."""
    value = _vml_px(text)
    return value if value is not None and 0 < value <= MAX_PX else None


def fitted_size(picture, width, height):
    """A picture's size in px, scaled down, its proportions kept, so that
    it is no wider than `width` and no taller than `height`."""
    scale = min(1.0, width / picture.width, height / picture.height)
    return picture.width * scale, picture.height * scale


# A text box's insets, EMU, where its body properties give none.
TEXT_BOX_INSETS = (("tIns", 45720), ("rIns", 91440), ("bIns", 45720), ("lIns", 91440))
DEFAULT_OUTLINE_EMU = 9525  # an outline that gives no width is 0.75 pt wide


class TextBox(collections.namedtuple("TextBox", "content inline width height anchor fill "
                                                "outline outline_width insets grows")):
    """A text box a run shows through a drawing's shape: its w:txbxContent,
    whether it is inline, its extent in px (None when the drawing gives
    none that reads), a floating one's Anchor, its fill and outline colours
    ("#RRGGBB", None for none), its outline's width in px (0 for none), its
    insets (top, right, bottom, left) in px (None when they do not read),
    and whether it grows to hold its text."""


def _drawings(element):
    """The w:drawing elements under an element, but not those of a text
    box's own content: they are that text box's."""
    for child in element:
        if child.tag == W + "drawing":
            yield child
        elif child.tag != W + "txbxContent":
            yield from _drawings(child)


def paragraph_text_boxes(runs):
    """The text boxes that drawings of the runs show as one shape (not in a
    group), in document order."""
    found = []
    for run in runs:
        for drawing in _drawings(run):
            for container in drawing:
                if container.tag not in (WP + "inline", WP + "anchor"):
                    continue
                shape = container.find(A + "graphic/" + A + "graphicData/" + WPS + "wsp")
                content = shape.find(WPS + "txbx/" + W + "txbxContent") if (
                    shape is not None) else None
                if content is not None:
                    found.append(_text_box(container, shape, content))
    return found


def _text_box(container, shape, content):
    width, height = _extent(container)
    inline = container.tag == WP + "inline"
    properties = shape.find(WPS + "spPr")
    fill = _fill_colour(properties, None)
    line = properties.find(A + "ln") if properties is not None else None
    outline, outline_width = None, 0.0
    if line is not None:
        outline = _fill_colour(line, "#000000")
        emu = _emu_px(line.get("w", str(DEFAULT_OUTLINE_EMU)))
        outline_width = emu if outline is not None and emu and emu > 0 else 0.0
        if not outline_width:
            outline = None
    body = shape.find(WPS + "bodyPr")
    insets = []
    for name, default in TEXT_BOX_INSETS:
        value = _emu_px(body.get(name, str(default)) if body is not None else str(default))
        insets.append(value if value is not None and value >= 0 else None)
    grows = body is not None and body.find(A + "spAutoFit") is not None
    return TextBox(content, inline, width, height, None if inline else _anchor(container),
                   fill, outline, outline_width, None if None in insets else tuple(insets),
                   grows)


def _fill_colour(element, stand_in):
    """The colour of an element's solid fill as "#RRGGBB"; None when it has
    no fill or no solid one; `stand_in` for a solid fill of a colour other
    than a plain RGB one (a theme's, a system's)."""
    if element is None:
        return None
    solid = element.find(A + "solidFill")
    if solid is None:
        return None
    rgb = solid.find(A + "srgbClr")
    return (colour(rgb.get("val")) if rgb is not None else None) or stand_in


W10 = "{urn:schemas-microsoft-com:office:word}"
# The colours a VML shape may name, as CSS colours.
VML_COLOURS = {"black": "#000000", "white": "#FFFFFF", "red": "#FF0000", "lime": "#00FF00",
               "blue": "#0000FF", "yellow": "#FFFF00", "aqua": "#00FFFF", "fuchsia": "#FF00FF",
               "gray": "#808080", "silver": "#C0C0C0", "maroon": "#800000", "green": "#008000",
               "navy": "#000080", "olive": "#808000", "purple": "#800080", "teal": "#008080"}
# Where a VML shape's place is measured from, as a drawing's anchor names it,
# across and down ("text" is the paragraph's column, and the paragraph).
VML_RELATIVE = {"page": ("page", "page"), "margin": ("margin", "margin"),
                "text": ("column", "paragraph"), "char": ("character", "line"),
                "line": ("character", "line"), "left-margin-area": ("leftMargin", None),
                "right-margin-area": ("rightMargin", None),
                "inner-margin-area": ("insideMargin", "insideMargin"),
                "outer-margin-area": ("outsideMargin", "outsideMargin"),
                "top-margin-area": (None, "topMargin"),
                "bottom-margin-area": (None, "bottomMargin")}
VML_WRAPS = {"none": "wrapNone", "square": "wrapSquare", "tight": "wrapTight",
             "through": "wrapThrough", "topAndBottom": "wrapTopAndBottom"}
VML_INSETS = (0.05 * 96, 0.1 * 96, 0.05 * 96, 0.1 * 96)  # top, right, bottom, left, px


def vml_text_boxes(runs):
    """For each VML drawing of the runs that is not a picture (a `w:pict`
    without `v:imagedata`), in document order: the text box its shape
    holds, or None when it holds none."""
    found = []
    for run in runs:
        for pict in run.findall(W + "pict"):
            if next(pict.iter(V + "imagedata"), None) is not None:
                continue
            shape = next((child for child in pict
                          if child.find(V + "textbox/" + W + "txbxContent") is not None), None)
            found.append(_vml_text_box(shape) if shape is not None else None)
    return found


def _vml_text_box(shape):
    style = _vml_style(shape.get("style", ""))
    width, height = (_vml_length(style.get(name)) for name in ("width", "height"))
    if width is None or height is None:
        width = height = None
    textbox = shape.find(V + "textbox")
    inline = style.get("position", "static") == "static"
    anchor = None
    if not inline:
        wrap = shape.find(W10 + "wrap")
        try:
            z = int(style.get("z-index", "0"))
        except ValueError:
            z = 0
        anchor = Anchor(VML_WRAPS.get(wrap.get("type"), "wrapSquare") if wrap is not None
                        else NO_WRAP, z < 0, min(abs(z), MAX_HEIGHT),
                        _vml_axis(style, "horizontal", "margin-left", 0),
                        _vml_axis(style, "vertical", "margin-top", 1), None)
    fill = None
    if shape.get("filled", "t").lower() not in ("f", "false"):
        fill = _vml_colour(shape.get("fillcolor", "white"))
    outline, outline_width = None, 0.0
    if shape.get("stroked", "t").lower() not in ("f", "false"):
        outline = _vml_colour(shape.get("strokecolor", "black")) or "#000000"
        outline_width = _vml_length(shape.get("strokeweight", "0.75pt")) or 0.0
        if not outline_width:
            outline = None
    insets = _vml_insets(textbox.get("inset"))
    grows = "mso-fit-shape-to-text:t" in textbox.get("style", "").replace(" ", "").lower()
    return TextBox(textbox.find(W + "txbxContent"), inline, width, height, anchor, fill,
                   outline, outline_width, insets, grows)


def _vml_axis(style, direction, margin, index):
    """One direction of an absolutely placed VML shape's place, as an Axis."""
    relative = VML_RELATIVE.get(style.get("mso-position-%s-relative" % direction, "text"),
                                VML_RELATIVE["text"])[index]
    align = style.get("mso-position-%s" % direction, "absolute")
    if align not in ("absolute", ""):
        return Axis(relative, align, 0.0)
    offset = _vml_offset(style.get(margin)) + _vml_offset(style.get(
        "left" if index == 0 else "top"))
    return Axis(relative, None, offset)


def _vml_offset(text):
    """A VML style's signed length in px; 0 where it does not read."""
    value = _vml_px(text)
    return value if value is not None and abs(value) <= MAX_PX else 0.0


def _vml_colour(text):
    """A VML colour ("#RGB", "#RRGGBB" or a name, maybe followed by an
    index in brackets) as "#RRGGBB"; None where it does not read."""
    text = (text or "").split("[")[0].strip().lower()
    if text in VML_COLOURS:
        return VML_COLOURS[text]
    if text.startswith("#") and len(text) == 4:
        text = "#" + "".join(char * 2 for char in text[1:])
    return colour(text[1:]) if text.startswith("#") else None


def _vml_insets(text):
    """A VML text box's insets (top, right, bottom, left) in px, written as
    "left,top,right,bottom"; a side left empty keeps its default, and None
    when one does not read."""
    if not text:
        return VML_INSETS
    written = [part.strip().lower() for part in text.split(",")][:4]
    written += [""] * (4 - len(written))
    out = []
    for part, default in zip(written, (VML_INSETS[3], VML_INSETS[0], VML_INSETS[1],
                                       VML_INSETS[2])):
        if not part:
            out.append(default)
            continue
        value = _vml_px(part)
        if value is None or not 0 <= value <= MAX_PX:
            return None
        out.append(value)
    left, top, right, bottom = out
    return top, right, bottom, left
