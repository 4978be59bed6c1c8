"""Pictures in a paragraph's runs: which are inline (`wp:inline`, or a VML
shape in the text's flow) and which float (`wp:anchor`, or a VML shape
placed absolutely), where a floating one is anchored and whether text
wraps around it, their extents, how they are cropped, whether the engine
can decode their bytes, and the size they are laid out at; and the
paragraph's other drawings (canvases, groups, shapes, charts, diagrams)
with their extents, which a line keeps room for when they are left out.

    found = paragraph_pictures(runs)           # {rel_id: [Picture, ...]} in order, and
                                               # found.drawings: the other drawings
    met = InlineDrawings(found)                # met.picture(rel), met.drawing(element)
    image_format(data)                         # "png", "jpeg", ... or None
    fitted_size(picture, width, height)        # px, scaled down to fit
    anchored_point(anchor, width, height, page, column)  # where a floating one stands
    paragraph_text_boxes(runs)                 # [TextBox, ...] in order
    vml_text_boxes(runs)                       # [TextBox or None, ...], a VML drawing each
    unit_outline(geometry, width, height)      # a box's outline in the unit square
    box_drawings(content)                      # what a box holds in drawings of its own
"""

import collections
import math
import re
import sys

from wordml import DEFAULT_LINE_EMU, W, colour, number, whole_number

WP = "{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
V = "{urn:schemas-microsoft-com:vml}"
WPS = "{http://schemas.microsoft.com/office/word/2010/wordprocessingShape}"
PIC = "{http://schemas.openxmlformats.org/drawingml/2006/picture}"
WPC = "{http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas}"
WPG = "{http://schemas.microsoft.com/office/word/2010/wordprocessingGroup}"
CHART = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"
DIAGRAM = "{http://schemas.openxmlformats.org/drawingml/2006/diagram}"
# A locked canvas's graphic data type, transitional and Strict: an attribute
# value, which reading a Strict part as its twin leaves as written.
LOCKED_CANVAS = ("http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas",
                 "http://purl.oclc.org/ooxml/drawingml/lockedCanvas")
O = "{urn:schemas-microsoft-com:office:office}"
MC = "{http://schemas.openxmlformats.org/markup-compatibility/2006}"
# A VML style's lengths in px by unit; a bare number is in px.
VML_PX = {"pt": 4 / 3, "in": 96.0, "cm": 96 / 2.54, "mm": 96 / 25.4, "pc": 16.0, "px": 1.0,
          "": 1.0}
EMU_PER_PX = 9525
MAX_EMU = 27273042316900  # the largest extent a drawing may state
MAX_PX = MAX_EMU / EMU_PER_PX
# Leading bytes of the formats the engine decodes.
SIGNATURES = ((b"\x89PNG\r\n\x1a\n", "png"), (b"\xff\xd8\xff", "jpeg"), (b"GIF87a", "gif"),
              (b"GIF89a", "gif"), (b"BM", "bmp"), (b"II*\x00", "tiff"), (b"MM\x00*", "tiff"))


class Picture(collections.namedtuple("Picture", "inline width height anchor turn recoloured "
                                                "crop", defaults=(None, None, False, None))):
    """A picture of a run: inline or floating, its extent in px (None
    when the drawing gives none that reads), a floating drawing's Anchor
    (None for a VML shape, whose place is not read), how it is turned (a
    Turn, or None when it stands upright), whether its drawing recolours
    it (a duotone, grey scale, colour change, black and white, or a change
    of brightness or contrast) and how it is cropped (a Crop, or None when
    it is shown whole)."""


class Crop(collections.namedtuple("Crop", "top right bottom left")):
    """The shares of a picture's bytes its drawing cuts away at each side
    before fitting the rest to its extent; a negative share adds blank room
    on that side, the picture drawn smaller inside its frame."""

    def run_keys(self):
        """The layout's keys of an image run cropped so; None for a crop
        that leaves nothing of the picture (its sides meeting or crossing),
        which is not drawn so."""
        if 1 - self.left - self.right < MIN_SHOWN or 1 - self.top - self.bottom < MIN_SHOWN:
            return None
        return {key: round(value, 6) for key, value in zip(
            ("cropTop", "cropRight", "cropBottom", "cropLeft"), self) if value}


class Drawing(collections.namedtuple("Drawing", "kind inline width height")):
    """A drawing of a run other than a picture or a text box: what it is
    ("drawing canvas", "group of shapes", "shape", "chart" or "diagram"),
    whether it is inline, and its extent in px (None when the drawing
    gives none that reads)."""


class Turn(collections.namedtuple("Turn", "degrees flip_h flip_v")):
    """How a picture is turned: clockwise by `degrees` (None when the
    drawing says so in a way that does not read), then mirrored across,
    down or both."""

    def run_keys(self):
        """The layout's keys of an image run turned so."""
        keys = {"rotationDeg": self.degrees} if self.degrees else {}
        keys.update({key: True for key, on in (("flipH", self.flip_h), ("flipV", self.flip_v))
                     if on})
        return keys


ROTATION_UNITS = 60000  # a drawing's angles are in 60000ths of a degree
VML_ANGLE_UNITS = 65536  # a VML angle written with "fd" is in 65536ths of a degree
# What recolours a picture's bytes, in its blip (DrawingML) or on its VML
# image data.
RECOLOURING = tuple(A + name for name in ("duotone", "grayscl", "clrChange", "biLevel"))
VML_RECOLOURING = ("grayscale", "bilevel")
# A crop's sides are in thousandths of a percent (or written as a percentage);
# one may cut the whole picture away, or add blank room up to ten times its size.
CROP_UNITS = 100000
CROP_RANGE = (-10.0, 1.0)
MIN_SHOWN = 0.001  # the least share of a picture a crop may leave, across and down
VML_CROP_UNITS = 65536  # a VML crop written with "f" is in 65536ths


def _turn(xfrm):
    """How a drawing's transform (`a:xfrm`) turns its picture: a Turn, or
    None for none."""
    if xfrm is None:
        return None
    flips = [xfrm.get(name) in ("1", "true", "on") for name in ("flipH", "flipV")]
    text = xfrm.get("rot")
    degrees = 0.0
    if text is not None:
        try:
            degrees = int(text.strip()) / ROTATION_UNITS % 360
        except ValueError:
            degrees = None
    if degrees == 0 and not any(flips):
        return None
    return Turn(degrees, *flips)


def _vml_turn(style):
    """How a VML shape's style (see _vml_style) turns it: a Turn, or None."""
    flip = style.get("flip", "").split()
    flips = ["x" in flip, "y" in flip]
    text = style.get("rotation", "")
    degrees = 0.0
    if text:
        try:
            degrees = (float(text[:-2]) / VML_ANGLE_UNITS if text.endswith("fd")
                       else float(text)) % 360
        except ValueError:
            degrees = None
        if degrees is not None and not math.isfinite(degrees):
            degrees = None
    if degrees == 0 and not any(flips):
        return None
    return Turn(degrees, *flips)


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
        value = whole_number(extent.get(name), 1, MAX_EMU)
        if value is None:
            return None, None
        out.append(value / EMU_PER_PX)
    return tuple(out)


# What the export names the drawings ParagraphPictures lists among the
# content it does not represent: by what the engine reads of them (a chart
# it cannot read is a drawing), so they are met in document order whatever
# the name.
DRAWING_ELEMENTS = ("wps:wsp", "wpg:wgp", "c:chart", "w:drawing")


class ParagraphPictures(dict):
    """The pictures of a paragraph's runs: by the relationship ID of their
    bytes, in document order; and in `drawings` its other drawings (not
    pictures, not text boxes) as Drawings, in document order. Under the
    ID "" stand, in document order, the drawings the export gives as
    pictures of no bytes: a locked canvas as its Drawing, any other as
    None."""

    def __init__(self):
        super().__init__()
        self.drawings = []


def paragraph_pictures(runs):
    """The pictures that `w:drawing` elements and VML shapes of the runs
    show, and their other drawings, as ParagraphPictures. A text box's own
    drawings are its paragraphs', not these."""
    found = ParagraphPictures()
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
                    recoloured = any(data.get(name, "f").lower() in ("t", "true")
                                     for name in VML_RECOLOURING)
                    found.setdefault(rel, []).append(
                        Picture(style.get("position", "static") == "static", width, height,
                                None, _vml_turn(style), recoloured, _vml_crop(data)))
        for drawing in _drawings(run):
            for container in drawing:
                if container.tag not in (WP + "inline", WP + "anchor"):
                    continue
                data = container.find(A + "graphic/" + A + "graphicData")
                content = next(iter(data), None) if data is not None else None
                if content is not None and content.tag == PIC + "pic":
                    _add_picture(found, container, content)
                    continue
                kind = _drawing_kind(content)
                width, height = _extent(container)
                inline = container.tag == WP + "inline"
                if kind is not None:
                    found.drawings.append(Drawing(kind, inline, width, height))
                elif data is not None and data.get("uri") in LOCKED_CANVAS:
                    # The shapes of an older diagram, which the export gives as
                    # a picture of no bytes: met as one, a drawing canvas.
                    found.setdefault("", []).append(
                        Drawing("drawing canvas", inline, width, height))
                elif not _holds_text_box(content):
                    found.setdefault("", []).append(None)
    return found


def _add_picture(found, container, picture):
    """Adds the Picture a drawing's `pic:pic` shows under the relationship
    ID of its bytes (embedded or linked), when it names one."""
    fill = picture.find(PIC + "blipFill")
    blip = fill.find(A + "blip") if fill is not None else None
    rel = (blip.get(R + "embed") or blip.get(R + "link")) if blip is not None else None
    if not rel:
        found.setdefault("", []).append(None)
        return
    width, height = _extent(container)
    inline = container.tag == WP + "inline"
    xfrm = picture.find(PIC + "spPr/" + A + "xfrm")
    found.setdefault(rel, []).append(Picture(
        inline, width, height, None if inline else _anchor(container), _turn(xfrm),
        any(map(_recolours, blip)), _crop(fill.find(A + "srcRect"))))


def _drawing_kind(content):
    """What a drawing's graphic content other than a picture is (see
    Drawing); None for a text box, which is read apart, and for content the
    export gives as a picture without bytes."""
    if content is None:
        return None
    if content.tag == WPS + "wsp":
        return None if _holds_text_box(content) else "shape"
    return {WPC + "wpc": "drawing canvas", WPG + "wgp": "group of shapes",
            CHART + "chart": "chart", DIAGRAM + "relIds": "diagram"}.get(content.tag)


def _holds_text_box(content):
    """Whether a drawing's graphic content is a shape holding a text box."""
    return content is not None and content.find(WPS + "txbx/" + W + "txbxContent") is not None


class InlineDrawings:
    """A paragraph's pictures and other drawings (ParagraphPictures) and its
    text boxes (as (story, TextBox) pairs), met one at a time in the order
    the export gives them."""

    def __init__(self, found, text_boxes=()):
        self._pictures = {rel: list(items) for rel, items in found.items()}
        self._drawings = list(getattr(found, "drawings", ()))
        self._text_boxes = [box for _, box in text_boxes]

    def picture(self, rel):
        """The next Picture of the bytes of `rel`, or None."""
        items = self._pictures.get(rel)
        return items.pop(0) if items else None

    def drawing(self, element):
        """The next Drawing, when the export names one `element`; else None."""
        if element in DRAWING_ELEMENTS and self._drawings:
            return self._drawings.pop(0)
        return None

    def text_box(self):
        """The next text box of a drawing's shape, or None."""
        return self._text_boxes.pop(0) if self._text_boxes else None


def _recolours(child):
    """Whether a child of a picture's blip changes its colours: a
    recolouring, or a change of brightness or contrast."""
    if child.tag == A + "lum":
        return any((child.get(name) or "0").strip() not in ("0", "")
                   for name in ("bright", "contrast"))
    return child.tag in RECOLOURING


def _crop(rect):
    """How a blip fill's source rectangle (`a:srcRect`) crops its picture:
    a Crop, or None for none. A side that does not read, or reads past
    CROP_RANGE, cuts nothing."""
    if rect is None:
        return None
    sides = []
    for name in ("t", "r", "b", "l"):
        text = (rect.get(name) or "").strip()
        percent = text.endswith("%")
        unit = 100 if percent else CROP_UNITS
        share = number(text[:-1] if percent else text, CROP_RANGE[0] * unit,
                       CROP_RANGE[1] * unit)
        sides.append(share / unit if share is not None else 0.0)
    return Crop(*sides) if any(sides) else None


def _vml_crop(data):
    """How a VML picture's image data crops it (its `croptop`, `cropright`,
    `cropbottom` and `cropleft`, a share written plain or in 65536ths with
    "f"): a Crop, or None for none. A side that does not read, or reads past
    CROP_RANGE, cuts nothing."""
    sides = []
    for name in ("croptop", "cropright", "cropbottom", "cropleft"):
        text = (data.get(name) or "").strip().lower()
        unit = VML_CROP_UNITS if text.endswith("f") else 1
        share = number(text.rstrip("f"), CROP_RANGE[0] * unit, CROP_RANGE[1] * unit)
        sides.append(share / unit if share is not None else 0.0)
    return Crop(*sides) if any(sides) else None


def _emu_px(text):
    """An EMU count written as text, in px; None where it does not read."""
    value = whole_number(text, -MAX_EMU, MAX_EMU)
    return None if value is None else value / EMU_PER_PX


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


class TextBox(collections.namedtuple("TextBox", "content inline width height anchor fill "
                                                "outline outline_width insets grows geometry "
                                                "gradient paint turn",
                                      defaults=(None, False, None, None))):
    """A text box a run shows through a drawing's shape: its w:txbxContent,
    whether it is inline, its extent in px (None when the drawing gives
    none that reads), a floating one's Anchor, its fill and outline colours
    ("#RRGGBB", None for none), its outline's width in px (0 for none), its
    insets (top, right, bottom, left) in px (None when they do not read),
    whether it grows to hold its text, the Geometry of its shape (None for
    a plain rectangle), whether its fill is a gradient, of which `fill`
    is the first colour, the BoxPaint that gives a drawing's box its fill
    and outline through the package's theme (None for a VML box, whose
    colours are its own), and how its shape is turned (a Turn, or None
    when it stands upright)."""


class BoxPaint(collections.namedtuple("BoxPaint", "fill line line_width")):
    """Where a drawing's text box takes its fill and outline from, each
    read through the package's theme (see theme_colours.Theme.paint): the
    element holding the colour its own shape properties give (a solid
    fill, a gradient's first stop, its `a:ln`'s solid fill) or, where they
    give none, its shape style's `a:fillRef` and `a:lnRef`; None where
    neither gives one, or its own properties give one of no colour (none,
    a picture, a pattern). `line_width` is the width in px its own `a:ln`
    gives (None where it gives none that reads; 0.75 pt for a line of its
    own colour)."""


# The fills a drawing's shape may give itself or its outline.
FILLS = tuple(A + name for name in ("noFill", "solidFill", "gradFill", "blipFill", "pattFill",
                                    "grpFill"))


class Geometry(collections.namedtuple("Geometry", "kind value")):
    """The outline of a shape: `kind` one of OUTLINES, "path" for a path
    of its own (`value` its commands in the unit square), or None for one
    this job does not draw; `value` is what the kind takes (see
    unit_outline)."""


# The outlines drawn in their own shape, by what each takes: a rounded
# rectangle the radius of its corners as a share of its shorter side, one
# with quarter-ellipse corners their width and height as shares of its own
# ("rounded"), a triangle its apex as a share of its width.
OUTLINES = ("rect", "roundRect", "rounded", "ellipse", "diamond", "triangle")
# A drawing's preset shapes drawn, as (outline, its value), by preset name;
# a value of None is the preset's adjust value, read as the outline takes it.
PRESETS = {"rect": ("rect", None), "flowChartProcess": ("rect", None),
           "roundRect": ("roundRect", None), "flowChartAlternateProcess": ("roundRect", 1 / 6),
           "flowChartTerminator": ("rounded", (3475 / 21600, 0.5)),
           "ellipse": ("ellipse", None), "flowChartConnector": ("ellipse", None),
           "diamond": ("diamond", None), "flowChartDecision": ("diamond", None),
           "triangle": ("triangle", None)}
# A preset's adjust value where it gives none, in 100000ths.
PRESET_ADJUST = {"roundRect": 16667, "triangle": 50000}
# VML shape types by number, as the presets they are.
VML_SHAPE_TYPES = {1: "rect", 2: "roundRect", 3: "ellipse", 4: "diamond", 5: "triangle",
                   97: "verticalScroll", 98: "horizontalScroll", 109: "flowChartProcess",
                   110: "flowChartDecision", 116: "flowChartTerminator",
                   120: "flowChartConnector", 176: "flowChartAlternateProcess", 202: "rect"}
VML_ADJUST_UNITS = 21600  # a VML shape type's adjust values count from 0 to this
VML_ARC_SIZE = 0.2  # a rounded VML rectangle's corners where it gives none: a fifth of half its side
MAX_PATH_COMMANDS = 4096  # a VML path longer than this is not read
PLAIN = Geometry("rect", None)


def box_geometry(shape, shape_types=None):
    """The Geometry of a text box's shape: a drawing's `wps:wsp`, or a VML
    shape (whose `v:shapetype` definitions, by ID, are `shape_types`)."""
    if shape.tag == WPS + "wsp":
        properties = shape.find(WPS + "spPr")
        preset = properties.find(A + "prstGeom") if properties is not None else None
        if preset is None:
            # A custom outline (or none given, which is drawn as a rectangle).
            custom = properties is not None and properties.find(A + "custGeom") is not None
            return Geometry(None, None) if custom else PLAIN
        adjust = None
        for guide in preset.iter(A + "gd"):
            formula = (guide.get("fmla") or "").split()
            if guide.get("name") == "adj" and len(formula) == 2 and formula[0] == "val":
                adjust = _number(formula[1])
        return _preset(preset.get("prst", ""), None if adjust is None else adjust / 100000)
    if shape.tag == V + "rect":
        return PLAIN
    if shape.tag == V + "oval":
        return Geometry("ellipse", None)
    if shape.tag == V + "roundrect":
        size = _vml_fraction(shape.get("arcsize"), VML_ARC_SIZE)
        return Geometry("roundRect", None if size is None else size / 2)
    if shape.tag != V + "shape":
        return Geometry(None, None)
    used = (shape_types or {}).get((shape.get("type") or "").lstrip("#"))
    type_number = shape.get(O + "spt") or (used.get(O + "spt") if used is not None else None)
    if type_number is None:
        found = re.fullmatch(r"#?_x0000_t(\d+)", shape.get("type") or "")
        type_number = found.group(1) if found else None
    kind = VML_SHAPE_TYPES.get(int(_number(type_number) or 0))
    adjust = (shape.get("adj") or (used.get("adj") if used is not None else None) or "")
    adjust = _number(adjust.split(",")[0])
    if kind is not None:
        return _preset(kind, None if adjust is None else adjust / VML_ADJUST_UNITS)
    path = shape.get("path") or (used.get("path") if used is not None else None)
    if path is None:
        # A type whose definition is not at hand (in another part, say) is
        # not drawn; a shape of no type is a rectangle.
        return PLAIN if type_number is None else Geometry(None, None)
    # Sizes on the shape itself stand over its type's.
    size, origin = ((shape.get(name) or (used.get(name) if used is not None else None))
                    for name in ("coordsize", "coordorigin"))
    commands = _vml_path(path, size, origin)
    return Geometry("path", commands) if commands else Geometry(None, None)


def _preset(name, adjust):
    """The Geometry of a preset shape, its adjust value given as a share
    (None when it gives none)."""
    if name not in PRESETS:
        return Geometry(None, None)
    kind, value = PRESETS[name]
    if value is None and kind in PRESET_ADJUST:
        value = PRESET_ADJUST[kind] / 100000 if adjust is None else adjust
    return Geometry(kind, value)


def _number(text):
    """A finite number written as text (blanks around it allowed), or None."""
    return number((text or "").strip(), -sys.float_info.max, sys.float_info.max)


def _vml_fraction(text, default):
    """A VML fraction ("0.25", "25%", or "16384f" in 65536ths), or `default`
    where none is given; None where it does not read."""
    text = (text or "").strip().lower()
    if not text:
        return default
    if text.endswith("%"):
        value = _number(text[:-1])
        return None if value is None else value / 100
    if text.endswith("f"):
        value = _number(text[:-1])
        return None if value is None else value / 65536
    return _number(text)


# The VML path commands read, by how many numbers each point takes and
# whether it counts from the point before.
VML_PATH = {"m": ("move", 2, False), "l": ("line", 2, False), "c": ("cubic", 6, False),
            "t": ("move", 2, True), "r": ("line", 2, True), "v": ("cubic", 6, True),
            "x": ("close", 0, False), "e": (None, 0, False)}
# A VML path's commands (its two-letter ones first, which this job does not
# read) and the numbers after each.
VML_COMMAND = re.compile(r"(nf|ns|ae|al|at|ar|wa|wr|qx|qy|qb|h[a-i]|[a-z])([^a-z]*)")


def _vml_path(path, size, origin):
    """A VML path's commands in the unit square its coordinate size and
    origin make of the shape, or None where it uses what this job does not
    read (formulas, arcs, or any other command)."""
    width, height = (_vml_pair(size) or (None, None)) if size else (21600.0, 21600.0)
    left, top = (_vml_pair(origin) or (None, None)) if origin else (0.0, 0.0)
    if None in (width, height, left, top) or width <= 0 or height <= 0:
        return None
    text = path.strip().lower()
    parts = VML_COMMAND.findall(text)
    if "".join(name + numbers for name, numbers in parts) != text or (
            len(parts) > MAX_PATH_COMMANDS):
        return None  # something before the first command, or too long
    out, x, y = [], 0.0, 0.0
    for name, numbers in parts:
        if name not in VML_PATH:
            return None
        kind, count, relative = VML_PATH[name]
        numbers = numbers.strip()
        values = [_number(value) if value.strip() else 0.0
                  for value in re.split(r"\s*,\s*|\s+", numbers)] if numbers else []
        if None in values or (count == 0 and values):
            return None
        if kind == "close":
            out.append({"type": "close"})
        if not count:
            continue
        # Numbers left out count as 0; a command may take several points.
        values = (values or [0.0] * count) + [0.0] * (-len(values) % count)
        for at in range(0, len(values), count):
            points = values[at:at + count]
            if relative:
                points = [value + (x if index % 2 == 0 else y)
                          for index, value in enumerate(points)]
            x, y = points[-2], points[-1]
            out.append(_command(kind, [(value - left) / width if index % 2 == 0 else
                                       (value - top) / height
                                       for index, value in enumerate(points)]))
    # A path that draws nothing is no outline.
    return out if any(command["type"] in ("line", "cubic") for command in out) else None


def _vml_pair(text):
    """Two numbers written "a,b", or None where they do not read."""
    values = [_number(value) if value.strip() else 0.0 for value in text.split(",")]
    return tuple(values) if len(values) == 2 and None not in values else None


def _command(kind, values):
    """A path command of the display list's kind, from its numbers."""
    names = {"move": ("x", "y"), "line": ("x", "y"),
             "cubic": ("cp1x", "cp1y", "cp2x", "cp2y", "x", "y")}[kind]
    return dict({"type": kind}, **{name: round(value, 6) for name, value in zip(names, values)})


KAPPA = 0.5522847498  # a quarter circle's control points, as a share of its radius


def unit_outline(geometry, width, height):
    """The outline of a box `width` by `height` px in its geometry, as path
    commands in the unit square: [] for a plain rectangle, None for a
    geometry this job does not draw."""
    if geometry is None or geometry.kind == "rect":
        return []
    kind, value = geometry
    if kind == "path":
        return value
    if kind == "ellipse":
        return _rounded(0.5, 0.5)
    if kind == "rounded":
        return _rounded(*value)
    if kind == "roundRect":
        if value is None:
            return None
        radius = min(max(value, 0.0), 0.5) * min(width, height)
        return _rounded(radius / width, radius / height) if radius > 0 else []
    if kind == "diamond":
        return [_command("move", (0.5, 0)), _command("line", (1, 0.5)),
                _command("line", (0.5, 1)), _command("line", (0, 0.5)), {"type": "close"}]
    if kind == "triangle":
        apex = min(max(value, 0.0), 1.0)
        return [_command("move", (apex, 0)), _command("line", (1, 1)), _command("line", (0, 1)),
                {"type": "close"}]
    return None


def _rounded(across, down):
    """A rectangle of the unit square whose corners are quarter ellipses
    `across` wide and `down` high (an ellipse at a half each)."""
    k_across, k_down = KAPPA * across, KAPPA * down
    out = [_command("move", (across, 0))]
    corners = (((1 - across, 0), (1 - across + k_across, 0, 1, down - k_down, 1, down)),
               ((1, 1 - down), (1, 1 - down + k_down, 1 - across + k_across, 1, 1 - across, 1)),
               ((across, 1), (across - k_across, 1, 0, 1 - down + k_down, 0, 1 - down)),
               ((0, down), (0, down - k_down, across - k_across, 0, across, 0)))
    for start, curve in corners:
        if _command("line", start) != _command("line", (out[-1]["x"], out[-1]["y"])):
            out.append(_command("line", start))
        out.append(_command("cubic", curve))
    out.append({"type": "close"})
    return out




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
    line = properties.find(A + "ln") if properties is not None else None
    filling = _filling(properties)
    body = shape.find(WPS + "bodyPr")
    insets = []
    for name, default in TEXT_BOX_INSETS:
        value = _emu_px(body.get(name, str(default)) if body is not None else str(default))
        insets.append(value if value is not None and value >= 0 else None)
    grows = body is not None and body.find(A + "spAutoFit") is not None
    xfrm = properties.find(A + "xfrm") if properties is not None else None
    # Its fill and outline are read through the theme (see BoxPaint).
    return TextBox(content, inline, width, height, None if inline else _anchor(container),
                   None, None, 0.0, None if None in insets else tuple(insets), grows,
                   box_geometry(shape), filling is not None and filling.tag == A + "gradFill",
                   _box_paint(shape.find(WPS + "style"), filling, line), _turn(xfrm))


def _box_paint(style, filling, line):
    """The BoxPaint of a drawing's box whose shape style (`wps:style`) is
    `style`, whose own fill is `filling` (see _filling) and whose outline
    (`a:ln`) is `line`."""
    own_line = _filling(line)
    if filling is None:
        fill = style.find(A + "fillRef") if style is not None else None
    elif filling.tag == A + "gradFill":
        fill = filling.find(A + "gsLst/" + A + "gs")  # drawn as its first colour
    else:
        fill = filling if filling.tag == A + "solidFill" else None
    if own_line is None:
        outline = style.find(A + "lnRef") if style is not None else None
    else:
        outline = own_line if own_line.tag == A + "solidFill" else None
    width = _emu_px(line.get("w")) if line is not None and line.get("w") else None
    if width is None or width < 0:
        width = DEFAULT_LINE_EMU / EMU_PER_PX if own_line is not None else None
    return BoxPaint(fill, outline, width)


def _filling(element):
    """The fill a shape's properties or its outline give themselves (one
    of FILLS), or None."""
    if element is None:
        return None
    return next((child for child in element if child.tag in FILLS), None)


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


def vml_text_boxes(runs, shape_types=None):
    """For each VML drawing of the runs that is not a picture (a `w:pict`
    without `v:imagedata`, bare or as the branch of alternate content that
    is read), in document order: the text box its shape holds, or None
    when it holds none. `shape_types` holds the `v:shapetype` definitions
    met so far, by ID, and gains the runs' own: a word processor defines a
    type once, in the first drawing that uses it, and later drawings name
    it."""
    types = {} if shape_types is None else shape_types
    found = []
    for run in runs:
        for pict in _vml_drawings(run):
            types.update((element.get("id"), element) for element in pict.iter(V + "shapetype")
                         if element.get("id"))
            if next(pict.iter(V + "imagedata"), None) is not None:
                continue
            shape = next((child for child in pict
                          if child.find(V + "textbox/" + W + "txbxContent") is not None), None)
            found.append(_vml_text_box(shape, types) if shape is not None else None)
    return found


# What a branch of alternate content may show, as a run's own drawing.
DRAWN = (W + "drawing", W + "pict", W + "object")


def _vml_drawings(run):
    """The VML drawings (`w:pict`) a run shows: its own, and those of its
    alternate content (`mc:AlternateContent`) where the branch read is a
    VML one. The branch read is the first choice that shows a drawing,
    else the first fallback that does, as the export reads it."""
    for child in run:
        if child.tag == W + "pict":
            yield child
        elif child.tag == MC + "AlternateContent":
            branches = child.findall(MC + "Choice") + child.findall(MC + "Fallback")
            branch = next((branch for branch in branches
                           if any(drawn.tag in DRAWN for drawn in branch)), None)
            if branch is not None and branch.find(W + "drawing") is None:
                yield from branch.findall(W + "pict")


def _vml_text_box(shape, shape_types):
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
    filling = shape.find(V + "fill")
    gradient = fill is not None and filling is not None and (
        filling.get("type") or "").lower() in ("gradient", "gradientradial")
    return TextBox(textbox.find(W + "txbxContent"), inline, width, height, anchor, fill,
                   outline, outline_width, insets, grows, box_geometry(shape, shape_types),
                   gradient, None, _vml_turn(style))


def box_drawings(content):
    """What a text box's content (`w:txbxContent`) shows through drawings
    other than pictures and text boxes, which are read apart: by kind, "word
    art" (a VML shape along a text path) and "drawing". The boxes it holds
    are not looked into, nor a drawing's fallback or deleted runs."""
    found = collections.Counter()
    for run in _own_runs(content):
        for pict in run.findall(W + "pict"):
            if next(pict.iter(V + "imagedata"), None) is not None or any(
                    child.find(V + "textbox/" + W + "txbxContent") is not None
                    for child in pict):
                continue
            found["word art" if next(pict.iter(V + "textpath"), None) is not None
                  else "drawing"] += 1
        for drawing in _drawings(run):
            for container in drawing:
                if container.tag not in (WP + "inline", WP + "anchor"):
                    continue
                blip = next(container.iter(A + "blip"), None)
                shape = container.find(A + "graphic/" + A + "graphicData/" + WPS + "wsp")
                if (blip is not None and blip.get(R + "embed")) or (
                        shape is not None and shape.find(WPS + "txbx/" + W + "txbxContent")
                        is not None):
                    continue
                found["drawing"] += 1
    return found


def _own_runs(element):
    """The runs under an element, but not those of text boxes it holds, of
    a drawing's fallback, or deleted."""
    for child in element:
        if child.tag == W + "r":
            yield child
        elif child.tag not in (W + "txbxContent", MC + "Fallback", W + "del"):
            yield from _own_runs(child)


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
