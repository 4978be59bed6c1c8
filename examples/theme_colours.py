"""The colours of a package's theme and the fill and line styles its shapes
refer to (a shape's `wps:style`), with DrawingML colour choices resolved
through them: the package's theme part, or the default theme where the
package has none.

    theme = package_theme(formats)             # the package's theme, read once
    theme.colour(container)                    # "#RRGGBB" of its colour choice, or None
    theme.fill(fill_ref)                       # Styled fill of an a:fillRef
    theme.line(line_ref)                       # Styled line of an a:lnRef
    theme.paint(source, width)                 # Styled of a shape's own colour or a reference
    theme.text_colour(solid_fill)              # "#RRGGBB" of a run's w14:solidFill, or None
    theme.word_colour(element)                 # "#RRGGBB" of w:color or w:themeColor, or None

A colour's modifiers apply in the order the markup gives them: shades and
tints in linear light, the others on the sRGB colour's lightness and
saturation. Transparency is not drawn.
"""

import colorsys
import collections
import weakref
import xml.etree.ElementTree as ElementTree

from package_format import W14, related_parts
from pictures import A, EMU_PER_PX, FILLS
from wordml import DEFAULT_LINE_EMU, W, colour, hex_number, whole_number

STRICT_A = "{http://purl.oclc.org/ooxml/drawingml/main}"
PERCENT = 100000  # a modifier's value is in 100000ths
# The scheme colours of the default theme, by slot.
DEFAULT_SCHEME = {"dk1": "000000", "lt1": "FFFFFF", "dk2": "44546A", "lt2": "E7E6E6",
                  "accent1": "4472C4", "accent2": "ED7D31", "accent3": "A5A5A5",
                  "accent4": "FFC000", "accent5": "5B9BD5", "accent6": "70AD47",
                  "hlink": "0563C1", "folHlink": "954F72"}
# Other names of the slots, as a document's default colour map reads them.
SCHEME_NAMES = {"tx1": "dk1", "bg1": "lt1", "tx2": "dk2", "bg2": "lt2", "text1": "dk1",
                "background1": "lt1", "text2": "dk2", "background2": "lt2"}
# The system colours a shape may name without a last colour of its own.
SYSTEM_COLOURS = {"windowText": "000000", "window": "FFFFFF", "btnText": "000000",
                  "btnFace": "F0F0F0", "captionText": "000000", "menuText": "000000",
                  "highlight": "0078D7", "highlightText": "FFFFFF", "grayText": "6D6D6D"}
# The preset colours most often met, by name.
PRESET_COLOURS = {"black": "000000", "white": "FFFFFF", "red": "FF0000", "green": "008000",
                  "lime": "00FF00", "blue": "0000FF", "yellow": "FFFF00", "cyan": "00FFFF",
                  "aqua": "00FFFF", "magenta": "FF00FF", "fuchsia": "FF00FF", "gray": "808080",
                  "grey": "808080", "silver": "C0C0C0", "maroon": "800000", "navy": "000080",
                  "olive": "808000", "purple": "800080", "teal": "008080", "orange": "FFA500"}
# The theme colours WordprocessingML names, by the slot each stands for.
WORD_THEME_COLOURS = dict(
    {"dark1": "dk1", "light1": "lt1", "dark2": "dk2", "light2": "lt2", "hyperlink": "hlink",
     "followedHyperlink": "folHlink"},
    **{name: SCHEME_NAMES[name] for name in ("text1", "background1", "text2", "background2")},
    **{"accent%d" % number: "accent%d" % number for number in range(1, 7)})
CHOICES = tuple(A + name for name in ("srgbClr", "schemeClr", "sysClr", "prstClr", "scrgbClr"))
PLACEHOLDER = "phClr"  # a style's colour, which the shape's reference gives
# The fill and line styles of the default theme: a plain fill and two
# gradients of the shape's colour; lines of 0.5, 1 and 1.5 pt in it.
DEFAULT_FORMATS = (
    '<a:fmtScheme xmlns:a="%s"><a:fillStyleLst>'
    '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
    '<a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="67000"/>'
    '</a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"/></a:gs></a:gsLst>'
    '</a:gradFill>'
    '<a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="94000"/>'
    '</a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="78000"/>'
    '</a:schemeClr></a:gs></a:gsLst></a:gradFill></a:fillStyleLst><a:lnStyleLst>'
    '<a:ln w="6350"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>'
    '<a:ln w="12700"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>'
    '<a:ln w="19050"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln>'
    '</a:lnStyleLst><a:bgFillStyleLst>'
    '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill>'
    '<a:solidFill><a:schemeClr val="phClr"><a:tint val="95000"/></a:schemeClr></a:solidFill>'
    '<a:gradFill><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="93000"/>'
    '</a:schemeClr></a:gs><a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="63000"/>'
    '</a:schemeClr></a:gs></a:gsLst></a:gradFill></a:bgFillStyleLst></a:fmtScheme>' % A[1:-1])
BACKGROUND_INDEX = 1001  # a fill reference from here on names a background fill
MAX_INDEX = 2 ** 31
MAX_LINE_EMU = 20116800  # the widest line a drawing may state (1584 pt)


class Styled(collections.namedtuple("Styled", "colour gradient width lacking")):
    """What a shape's style reference gives it: the colour of its fill or
    line ("#RRGGBB", None for none), whether that fill is a gradient (of
    which `colour` is the first colour), a line's width in px (0 for a
    fill), and whether the theme lacks what the reference names (a style
    or a colour), which is then left out."""


NOTHING = Styled(None, False, 0.0, False)
LACKING = Styled(None, False, 0.0, True)


class Theme:
    """A theme's scheme colours (`scheme`, slot -> six hex digits) and its
    fill, background fill and line styles, in order (the default theme's
    where it gives none)."""

    def __init__(self, scheme=None, formats=None):
        self.scheme = dict(scheme or {})
        defaults = ElementTree.fromstring(DEFAULT_FORMATS)

        def styles(name):
            found = formats.find(A + name) if formats is not None else None
            return list(found if found is not None else ()) or list(defaults.find(A + name))

        self.fills = styles("fillStyleLst")
        self.backgrounds = styles("bgFillStyleLst")
        self.lines = styles("lnStyleLst")

    @classmethod
    def read(cls, data):
        """The theme of a theme part's bytes; the default theme where they
        do not read."""
        try:
            root = ElementTree.fromstring(data)
        except (ElementTree.ParseError, TypeError, ValueError):
            return cls()
        for element in root.iter():
            if isinstance(element.tag, str) and element.tag.startswith(STRICT_A):
                element.tag = A + element.tag[len(STRICT_A):]
        elements = root.find(A + "themeElements")
        if elements is None:
            return cls()
        scheme = {}
        slots = elements.find(A + "clrScheme")
        for slot in slots if slots is not None else ():
            name = slot.tag[len(A):] if slot.tag.startswith(A) else None
            rgb = _base(next((child for child in slot if child.tag in CHOICES), None), {}, None)
            if name in DEFAULT_SCHEME and rgb is not None:
                scheme[name] = "%02X%02X%02X" % rgb
        return cls(scheme, elements.find(A + "fmtScheme"))

    def colour(self, container, placeholder=None):
        """The colour of the colour choice among a container's children (a
        solid fill's, a gradient stop's, a style reference's), its
        modifiers applied, as "#RRGGBB"; `placeholder` ("#RRGGBB") stands
        for a style's placeholder colour. None where none reads or the
        theme lacks it."""
        if container is None:
            return None
        choice = next((child for child in container if child.tag in CHOICES), None)
        rgb = _base(choice, self.scheme, placeholder)
        if rgb is None:
            return None
        for modifier in choice:
            rgb = _modified(rgb, modifier)
        return "#%02X%02X%02X" % rgb

    def text_colour(self, fill):
        """The colour of a run's text fill of one colour (a `w14:solidFill`),
        as "#RRGGBB"; None where none reads or the theme lacks it."""
        return self.colour(_drawingml_twin(fill))

    def word_colour(self, element):
        """The colour a WordprocessingML element gives in its attributes,
        as "#RRGGBB": its theme colour (`w:themeColor`, lightened by
        `w:themeTint` or darkened by `w:themeShade`, bytes in hex), which
        stands over its `w:color`; None where neither reads ("auto" is
        none)."""
        slot = WORD_THEME_COLOURS.get(element.get(W + "themeColor"))
        if slot is not None:
            # A tint or shade scales the colour's lightness, a tint toward
            # white: the DrawingML modifiers that do so say it.
            holder = ElementTree.Element(A + "solidFill")
            choice = ElementTree.SubElement(holder, A + "schemeClr", val=slot)
            tint = _hex_share(element.get(W + "themeTint"))
            shade = _hex_share(element.get(W + "themeShade"))
            if tint is not None:
                ElementTree.SubElement(choice, A + "lumMod", val=str(round(tint * PERCENT)))
                ElementTree.SubElement(choice, A + "lumOff",
                                       val=str(round((1 - tint) * PERCENT)))
            if shade is not None:
                ElementTree.SubElement(choice, A + "lumMod", val=str(round(shade * PERCENT)))
            found = self.colour(holder)
            if found is not None:
                return found
        return colour(element.get(W + "color"))

    def fill(self, reference):
        """The fill an `a:fillRef` gives: its index's fill style in its
        colour."""
        index, placeholder = _reference(self, reference)
        if index is None:
            return LACKING
        if index == 0:
            return NOTHING
        styles, at = ((self.backgrounds, index - BACKGROUND_INDEX) if index >= BACKGROUND_INDEX
                      else (self.fills, index - 1))
        if at >= len(styles):
            return LACKING
        style = styles[at]
        if style.tag == A + "noFill":
            return NOTHING
        if style.tag == A + "gradFill":
            stop = style.find(A + "gsLst/" + A + "gs")
            found = self.colour(stop, placeholder)
            return Styled(found, True, 0.0, found is None)
        # A picture or pattern fill stands as the reference's colour.
        found = self.colour(style, placeholder) if style.tag == A + "solidFill" else placeholder
        return Styled(found, False, 0.0, found is None)

    def paint(self, source, width=None):
        """What a shape's fill or outline takes from `source`: a style
        reference (`a:fillRef`, `a:lnRef`), or an element holding a colour
        choice the shape gives itself (a solid fill, a gradient stop),
        which is lacking where its colour does not resolve, as a
        reference's is. `width` (px, None for none) is the width the
        shape's own line gives, over a line style's."""
        if source.tag == A + "fillRef":
            return self.fill(source)
        if source.tag == A + "lnRef":
            found = self.line(source)
            return found if width is None or found.colour is None else found._replace(
                width=width)
        found = self.colour(source)
        return Styled(found, False, width or 0.0, found is None)

    def line(self, reference):
        """The line an `a:lnRef` gives: its index's line style, its width
        and its fill in the reference's colour."""
        index, placeholder = _reference(self, reference)
        if index is None:
            return LACKING
        if index == 0:
            return NOTHING
        if index > len(self.lines):
            return LACKING
        style = self.lines[index - 1]
        width = line_width(style.get("w"), DEFAULT_LINE_EMU)
        filling = next((child for child in style if child.tag in FILLS), None)
        if filling is None:
            found = placeholder
        elif filling.tag == A + "noFill":
            return NOTHING
        elif filling.tag == A + "gradFill":
            found = self.colour(filling.find(A + "gsLst/" + A + "gs"), placeholder)
        else:
            found = self.colour(filling, placeholder) if filling.tag == A + "solidFill" else (
                placeholder)
        return Styled(found, False, width, found is None) if width else NOTHING


def line_width(text, default):
    """A line's width written in EMU, in px; `default` EMU where none is
    given or it does not read."""
    value = whole_number(text, 0, MAX_LINE_EMU)
    return (default if value is None else value) / EMU_PER_PX


def _drawingml_twin(container):
    """A colour container of the run vocabulary (`w14:`, its attributes
    `w14:val` and the like), its choice and the choice's modifiers, as its
    DrawingML twin: the two write colours alike in their own names."""
    def twin(element):
        tag = element.tag
        return ElementTree.Element(A + tag[len(W14):] if tag.startswith(W14) else tag, {
            name[len(W14):] if name.startswith(W14) else name: value
            for name, value in element.items()})

    out = twin(container)
    for choice in container:
        found = twin(choice)
        found.extend(twin(modifier) for modifier in choice)
        out.append(found)
    return out


def _reference(theme, reference):
    """(index, colour) of a style reference: None for an index that does
    not read or a colour the theme lacks, which leave the reference out."""
    index = whole_number(reference.get("idx"), 0, MAX_INDEX - 1)
    if index is None:
        return None, None
    placeholder = theme.colour(reference)
    return (index if index == 0 or placeholder is not None else None), placeholder


def _base(choice, scheme, placeholder):
    """The (r, g, b) a colour choice element names before its modifiers,
    or None."""
    if choice is None:
        return None
    name = choice.tag[len(A):]
    text = None
    if name == "srgbClr":
        text = choice.get("val")
    elif name == "schemeClr":
        val = choice.get("val")
        if val == PLACEHOLDER:
            text = (placeholder or "")[1:]
        else:
            slot = SCHEME_NAMES.get(val, val)
            text = scheme.get(slot) or DEFAULT_SCHEME.get(slot)
    elif name == "sysClr":
        text = choice.get("lastClr") if colour(choice.get("lastClr")) else SYSTEM_COLOURS.get(
            choice.get("val"))
    elif name == "prstClr":
        text = PRESET_COLOURS.get(choice.get("val"))
    elif name == "scrgbClr":
        shares = [_share(choice.get(key)) for key in "rgb"]
        if None in shares:
            return None
        return tuple(round(255 * _gamma(min(max(share, 0.0), 1.0))) for share in shares)
    found = colour(text)
    return None if found is None else tuple(int(found[at:at + 2], 16) for at in (1, 3, 5))


def _hex_share(text):
    """A WordprocessingML tint or shade (a byte in two hex digits) as a
    share of 255, or None."""
    value = hex_number(text, 2)
    return None if value is None else value / 255


def _share(text):
    """A DrawingML percentage (100000ths) as a share, or None."""
    value = whole_number(text, -MAX_INDEX, MAX_INDEX)
    return None if value is None else value / PERCENT


def _gamma(linear):
    """A linear light share as the sRGB share that shows it."""
    return 12.92 * linear if linear <= 0.0031308 else 1.055 * linear ** (1 / 2.4) - 0.055


def _linear(shown):
    """An sRGB share as the linear light share it shows."""
    return shown / 12.92 if shown <= 0.04045 else ((shown + 0.055) / 1.055) ** 2.4


def _modified(rgb, modifier):
    """(r, g, b) changed by one colour modifier: darker by a shade (toward
    black) or lighter by a tint (toward white) in linear light, its
    lightness and saturation scaled or moved; any other modifier (its
    transparency, say), and one whose value does not read, leaves it as it
    is. A shade or tint past 100 % or below 0 is held there."""
    name = modifier.tag[len(A):] if modifier.tag.startswith(A) else None
    share = _share(modifier.get("val"))
    if share is None or name not in ("shade", "tint", "lumMod", "lumOff", "satMod"):
        return rgb
    if name in ("shade", "tint"):
        share = min(max(share, 0.0), 1.0)
        lit = [_linear(value / 255) for value in rgb]
        lit = [value * share if name == "shade" else 1 - (1 - value) * share for value in lit]
        return tuple(_byte(255 * _gamma(value)) for value in lit)
    hue, light, saturation = colorsys.rgb_to_hls(*(value / 255 for value in rgb))
    if name == "lumMod":
        light *= share
    elif name == "lumOff":
        light += share
    else:
        saturation *= share
    light, saturation = min(max(light, 0.0), 1.0), min(max(saturation, 0.0), 1.0)
    return tuple(_byte(value * 255) for value in colorsys.hls_to_rgb(hue, light, saturation))


def _byte(value):
    """A channel's value as a byte, halves rounded up."""
    return int(min(max(value, 0.0), 255.0) + 0.5)


_THEMES = weakref.WeakKeyDictionary()  # a PackageFormat -> its Theme


def package_theme(formats):
    """The theme of the package a PackageFormat read (through the main
    part's relationship to it), read once; the default theme where the
    package has none or it does not read."""
    if formats in _THEMES:
        return _THEMES[formats]

    main = formats.main_part
    found = related_parts(formats, main, ("/theme",)) if main else []
    data = formats.part(found[0][1]) if found else None
    theme = Theme.read(data) if data else None
    _THEMES[formats] = theme = theme or Theme()
    return theme
