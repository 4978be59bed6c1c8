"""Pictures in a paragraph's runs: which are inline (`wp:inline`, or a VML
shape in the text's flow) and which float (`wp:anchor`, or a VML shape
placed absolutely), their extents, whether the engine can decode their
bytes, and the size they are laid out at.

    found = paragraph_pictures(p_element)      # {rel_id: [Picture, ...]} in order
    image_format(data)                         # "png", "jpeg", ... or None
    fitted_size(picture, width, height)        # px, scaled down to fit
"""

import collections

from wordml import W

WP = "{http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
V = "{urn:schemas-microsoft-com:vml}"
# A VML style's lengths in px by unit; a bare number is in px.
VML_PX = {"pt": 4 / 3, "in": 96.0, "cm": 96 / 2.54, "mm": 96 / 25.4, "pc": 16.0, "px": 1.0,
          "": 1.0}
EMU_PER_PX = 9525
MAX_EMU = 27273042316900  # the largest extent a drawing may state
MAX_PX = MAX_EMU / EMU_PER_PX
# Leading bytes of the formats the engine decodes.
SIGNATURES = ((b"\x89PNG\r\n\x1a\n", "png"), (b"\xff\xd8\xff", "jpeg"), (b"GIF87a", "gif"),
              (b"GIF89a", "gif"), (b"BM", "bmp"), (b"II*\x00", "tiff"), (b"MM\x00*", "tiff"))


class Picture(collections.namedtuple("Picture", "inline width height")):
    """A picture of a run: inline or floating, its extent in px (None
    when the drawing gives none that reads)."""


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
                    found.setdefault(rel, []).append(
                        Picture(container.tag == WP + "inline", width, height))
    return found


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


def _vml_length(text):
    """A VML style's length in px, or None where it does not read or is not
    a picture's size."""
    if not text:
        return None
    number = text.rstrip("abcdefghijklmnopqrstuvwxyz")
    unit = text[len(number):]
    try:
        value = float(number) * VML_PX[unit]
    except (KeyError, ValueError):
        return None
    return value if 0 < value <= MAX_PX else None


def fitted_size(picture, width, height):
    """A picture's size in px, scaled down, its proportions kept, so that
    it is no wider than `width` and no taller than `height`."""
    scale = min(1.0, width / picture.width, height / picture.height)
    return picture.width * scale, picture.height * scale
