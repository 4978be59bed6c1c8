"""How a document formats its paragraphs and runs, read from the package's
XML: the styles part (paragraph, character and table styles through
`w:basedOn`, and the document defaults), the numbering part, the settings and
each section's setup and columns.

    formats = PackageFormat(package_bytes)
    paragraph = formats.paragraphs.get(("body", "p3"))   # found by its place
    paragraph.spacing, paragraph.indent, paragraph.tabs, paragraph.run_at(12)

A paragraph is known by its place in its story (the n-th paragraph of the
body, of a table cell, ...), never by an ID, which may repeat. Content
controls and custom XML wrap blocks, rows and cells without taking a place of
their own. The same walk serves any story whose root holds blocks.

Properties are resolved in the usual order, later layers over earlier ones:
the document defaults, the table style (for text in a table), the paragraph
style chain, the numbering level (its indents; its run properties go to the
list marker only), the character style chain and direct formatting. A list
numbered through its paragraph style keeps the indents that the style
naming the list, and the styles based on it down to the paragraph's own,
set themselves over the level's, the level giving the rest (over what the
list's style inherits from its bases). Values
that are missing, not numbers, negative where they may not be or absurdly
large fall back to what the earlier layers gave; lengths stay in twips (and
sizes in points) here.
"""

import collections
import io
import posixpath
import unicodedata
import zipfile
from xml.etree.ElementTree import ParseError

from left_out import INVISIBLE
from pictures import paragraph_pictures, paragraph_text_boxes, vml_text_boxes
from table_format import KNOWN_STYLES, TableFormat
from wordml import (MAX_TWIPS, W, border_line, colour, hex_number, number, on, read_xml,
                    shading_fill, switched_on, unwrapped)

PACKAGE_REL = "{http://schemas.openxmlformats.org/package/2006/relationships}Relationship"
MAX_POINTS = 1584  # the largest font size a word processor takes
MAX_SPACING_TWIPS = MAX_POINTS * 20  # the widest character spacing, either way
DEFAULT_SIZE = 10.0  # points, when neither styles nor defaults give one
DEFAULT_TAB_TWIPS = 720
AUTO_SPACING_TWIPS = 280  # what "automatic" space before and after comes to: 14 pt
MAX_TAB_STOPS = 64
DEFAULT_COLUMN_SPACE = 720  # twips between columns when a section names none
# Content that wraps blocks, rows, cells or runs without being any of them.
WRAPPERS = {W + name for name in ("sdt", "customXml", "smartTag", "ins", "moveTo", "hyperlink",
                                  "fldSimple", "dir", "bdo")}
SKIPPED = {W + name for name in ("del", "moveFrom", "pPr", "rPr", "sdtPr", "sdtEndPr")}
# What wraps runs whose text a paragraph's `text` leaves out though the
# page shows it: inline content controls, tracked insertions and moves.
UNPRINTED = {W + name for name in ("sdt", "ins", "moveTo")}
# What a package that does not read raises as the standard library reads it.
PACKAGE_ERRORS = (zipfile.BadZipFile, ParseError, KeyError, ValueError, EOFError,
                  NotImplementedError, RuntimeError)
# Marks in a paragraph that show nothing.
SILENT = {W + name.partition(":")[2] for name in INVISIBLE}
# Run content that stands for one character of the text the export gives.
RUN_CHARACTERS = {W + "tab": "\t", W + "ptab": "\t", W + "br": "\n", W + "cr": "\n",
                  W + "noBreakHyphen": "\u2011", W + "footnoteReference": "\x02",
                  W + "endnoteReference": "\x02"}
# A list level's marker alignments; any other word aligns it left.
MARKER_ALIGNMENTS = {"left": "left", "start": "left", "right": "right", "end": "right",
                     "center": "center"}
NOTE_REFERENCES = {W + "footnoteReference": "footnote", W + "endnoteReference": "endnote"}
JUSTIFIED = {"both", "distribute", "justify", "thaiDistribute", "lowKashida", "mediumKashida",
             "highKashida"}
BORDER_EDGES = ("top", "bottom", "left", "right", "between", "bar")
PAGE_BORDER_SIDES = ("top", "left", "bottom", "right")
# The colour names a highlight takes, as CSS colours.
HIGHLIGHTS = {"black": "#000000", "blue": "#0000FF", "cyan": "#00FFFF", "green": "#00FF00",
              "magenta": "#FF00FF", "red": "#FF0000", "yellow": "#FFFF00", "white": "#FFFFFF",
              "darkBlue": "#000080", "darkCyan": "#008080", "darkGreen": "#008000",
              "darkMagenta": "#800080", "darkRed": "#800000", "darkYellow": "#808000",
              "darkGray": "#808080", "lightGray": "#C0C0C0"}


def strong_class(text):
    """The direction of a text's first strong letter: "L", "R", or None."""
    for char in text:
        kind = unicodedata.bidirectional(char)
        if kind == "L":
            return "L"
        if kind in ("R", "AL"):
            return "R"
    return None


# -- Run properties ---------------------------------------------------------

class RunFormat(collections.namedtuple(
        "RunFormat", "size bold italic underline color strike caps small_caps hidden "
                     "vert_align highlight rtl size_cs bold_cs italic_cs scale spacing shading "
                     "underline_color font position effects text_effects text_fill border",
        defaults=(100.0, 0.0, None, None, None, 0.0, (), (), None, False))):
    """A run's resolved properties: size in points, underline as its style
    word (None for none) and its own colour (None for the text's), colours
    as CSS text, vert_align "superscript",
    "subscript" or None; the size, bold and italic of its complex-script
    text (right-to-left letters) apart; its characters' width in percent,
    the space after each in twips and the shading behind them; `font` the
    font its `w:rFonts` names for its text (None for the theme's or the
    defaults'); `position` how far its text is raised above the baseline
    (lowered when negative) in points, `effects` the names of the
    effects its letters are drawn with, of EFFECTS, in that order, and
    `text_effects` those of TEXT_EFFECTS, in that order; `text_fill` the
    `w14:solidFill` of a text fill of one colour, which stands over
    `color` where no outline goes with it, or None; `border` whether its
    letters are boxed by a border of their own (`w:bdr`)."""

    def for_text(self, text):
        """The properties `text` is drawn with: right-to-left text and the
        text of a right-to-left run take the complex-script size, bold and
        italic."""
        if self.rtl or strong_class(text) == "R":
            return self._replace(size=self.size_cs, bold=self.bold_cs, italic=self.italic_cs)
        return self


PLAIN_RUN = RunFormat(DEFAULT_SIZE, False, False, None, None, False, False, False, False, None,
                      None, False, DEFAULT_SIZE, False, False)
TOGGLES = {"bold": "b", "italic": "i", "caps": "caps", "small_caps": "smallCaps",
           "hidden": "vanish", "rtl": "rtl", "bold_cs": "bCs", "italic_cs": "iCs"}
# The effects letters may be drawn with, each switched on and off as a
# toggle is: engraved into the page, raised from it, hollow and shadowed.
EFFECTS = ("imprint", "emboss", "outline", "shadow")
W14 = "{http://schemas.microsoft.com/office/word/2010/wordml}"
# The text effects of the `w14` vocabulary: a glow, a shadow and a
# reflection around the letters, their outline and fill, and a 3-D body and
# scene. A layer that names one sets it over what the layers before it gave.
TEXT_EFFECTS = ("glow", "shadow", "reflection", "textOutline", "textFill", "props3d", "scene3d")


def apply_run_properties(run, rpr):
    """`run` with what the properties element `rpr` sets over it."""
    if rpr is None:
        return run
    changes = {}
    for field, tag in TOGGLES.items():
        found = rpr.find(W + tag)
        if found is not None:
            changes[field] = on(found)
    strikes = [rpr.find(W + "strike"), rpr.find(W + "dstrike")]
    if any(found is not None for found in strikes):
        changes["strike"] = any(on(found) for found in strikes)
    for field, tag in (("size", "sz"), ("size_cs", "szCs")):
        size = rpr.find(W + tag)
        half_points = number(size.get(W + "val"), 1, 2 * MAX_POINTS) if size is not None else None
        if half_points is not None:
            changes[field] = half_points / 2
    found = rpr.find(W + "u")
    if found is not None:
        style = found.get(W + "val", "single")
        changes["underline"] = None if style == "none" else style
        changes["underline_color"] = colour(found.get(W + "color"))
    found = rpr.find(W + "color")
    if found is not None:
        changes["color"] = colour(found.get(W + "val"))
    found = rpr.find(W + "vertAlign")
    if found is not None:
        value = found.get(W + "val")
        changes["vert_align"] = value if value in ("superscript", "subscript") else None
    found = rpr.find(W + "highlight")
    if found is not None:
        changes["highlight"] = HIGHLIGHTS.get(found.get(W + "val"))
    found = rpr.find(W + "w")
    if found is not None:
        # Out of range, a scale is held to what word processors take.
        scale = number((found.get(W + "val") or "").rstrip("%"), -1e9, 1e9)
        changes["scale"] = 100.0 if scale is None else min(max(scale, 1.0), 600.0)
    found = rpr.find(W + "spacing")
    if found is not None:
        spacing = number(found.get(W + "val"), -1e12, 1e12)
        changes["spacing"] = 0.0 if spacing is None else min(max(spacing, -MAX_SPACING_TWIPS),
                                                              MAX_SPACING_TWIPS)
    found = rpr.find(W + "shd")
    if found is not None:
        changes["shading"] = shading_fill(found)
    found = rpr.find(W + "rFonts")
    if found is not None and (found.get(W + "hAnsi") or found.get(W + "ascii")):
        changes["font"] = found.get(W + "hAnsi") or found.get(W + "ascii")
    found = rpr.find(W + "position")
    if found is not None:
        # Half-points; one that is not a number moves nothing, and the
        # shift is held to the largest font size either way.
        half_points = number(found.get(W + "val"), -1e12, 1e12)
        changes["position"] = 0.0 if half_points is None else min(
            max(half_points / 2, -MAX_POINTS), MAX_POINTS)
    found = rpr.find(W + "bdr")
    if found is not None:
        changes["border"] = found.get(W + "val") not in ("nil", "none")
    switched = {tag: on(rpr.find(W + tag)) for tag in EFFECTS if rpr.find(W + tag) is not None}
    if switched:
        changes["effects"] = tuple(tag for tag in EFFECTS
                                   if switched.get(tag, tag in run.effects))
    changes.update(_text_effects(run, rpr))
    return run._replace(**changes) if changes else run


def _text_effects(run, rpr):
    """What the text effects a properties element names (see TEXT_EFFECTS)
    change of `run`: an outline of no fill is none, and a fill of one
    colour is a text fill (`text_fill`), not an effect; any other fill, as
    any other effect named, is one."""
    named = {name: rpr.find(W14 + name) for name in TEXT_EFFECTS}
    named = {name: element for name, element in named.items() if element is not None}
    if not named:
        return {}
    changes = {}
    switched = {name: True for name in named}
    if "textOutline" in named:
        switched["textOutline"] = named["textOutline"].find(W14 + "noFill") is None
    if "textFill" in named:
        solid = named["textFill"].find(W14 + "solidFill")
        switched["textFill"] = solid is None and len(named["textFill"]) > 0
        changes["text_fill"] = solid
    changes["text_effects"] = tuple(name for name in TEXT_EFFECTS
                                    if switched.get(name, name in run.text_effects))
    return changes


# -- Paragraph properties ---------------------------------------------------

class TabStop(collections.namedtuple("TabStop", "val pos leader")):
    """A tab stop: its kind ("left", "right", "center", "decimal", "bar"),
    its position in twips from the text's start edge and its leader word."""


class ParagraphFormat:
    """A paragraph's resolved properties. Lengths in twips; `spacing` holds
    "before", "after", "line" (240ths of a line for the "auto" rule, twips
    otherwise), "lineRule" and the automatic flags; `indent` "left",
    "right", "firstLine" and "hanging"; `runs` the accepted text of the
    paragraph as (start, end, RunFormat) stretches over `text`."""

    def __init__(self):
        self.style_id = None
        self.jc = None
        self.rtl = None
        self.spacing = {}
        self.indent = {}
        # keepNext, keepLines, widowControl, pageBreakBefore, contextualSpacing, snapToGrid
        self.flags = {}
        self.borders = {}
        self.shading = None
        self.tabs = {}  # position -> TabStop; a "clear" stop removes what the earlier layers set
        self.num_id = None
        self.level = None
        self.mark = PLAIN_RUN  # the paragraph mark's run properties: an empty line's size
        self.marker = PLAIN_RUN  # the list marker's
        self.suffix = None
        # The list level's own marker: its text, number format, whether a
        # picture stands for it and the font its text is drawn in.
        self.level_text = self.level_format = self.level_font = None
        self.picture_bullet = False
        # Where the marker stands at the number position: "left" (it starts
        # there), "right" (it ends there) or "center".
        self.level_jc = "left"
        # Whether the paragraph before, and the one after, are items of the
        # same list.
        self.list_prev = self.list_next = False
        # Whether the paragraph before, and the one after, draw the same
        # box: the group draws one box, ruled between its paragraphs.
        self.box_prev = self.box_next = False
        # Whether it opens, and closes, the content of a table cell; the
        # body's first paragraph opens the document as well.
        self.at_top = self.at_bottom = False
        self.text = ""
        self.runs = []
        self.pictures = {}  # relationship ID -> the Pictures drawn with its bytes, in order
        self.frame = None  # the w:framePr element that frames the paragraph
        self.ptabs = {}  # offset in `text` -> the w:ptab element standing there
        self.symbols = {}  # offset in `text` -> the font a w:sym standing there names
        self.checkboxes = []  # whether each check box form field is ticked, in order
        # (start, end, "PAGE" or "NUMPAGES") of each page-number field's result in `text`
        self.page_fields = []
        self.bordered_runs = 0  # runs of text with a border, their own or their style's
        # The text boxes its drawings show, in order, as (the story their
        # paragraphs are read under, TextBox); and for each of its VML
        # drawings that is not a picture, the same or None.
        self.text_boxes = []
        self.vml_boxes = []
        # Whether the paragraph shows nothing: its runs and its mark are
        # hidden, and its mark joins the paragraph after it.
        self.hidden = False

    def copy(self):
        other = ParagraphFormat()
        other.__dict__.update({key: (dict(value) if isinstance(value, dict) else value)
                               for key, value in self.__dict__.items()})
        other.runs = list(self.runs)
        return other

    def apply(self, ppr):
        """Takes over what the properties element `ppr` sets."""
        if ppr is None:
            return
        found = ppr.find(W + "jc")
        if found is not None:
            self.jc = found.get(W + "val")
        found = ppr.find(W + "bidi")
        if found is not None:
            self.rtl = on(found)
        found = ppr.find(W + "spacing")
        if found is not None:
            self._spacing(found)
        found = ppr.find(W + "ind")
        if found is not None:
            self._indent(found)
        for key in ("keepNext", "keepLines", "widowControl", "pageBreakBefore",
                    "contextualSpacing", "snapToGrid"):
            found = ppr.find(W + key)
            if found is not None:
                self.flags[key] = on(found)
        found = ppr.find(W + "pBdr")
        if found is not None:
            for edge in BORDER_EDGES:
                line = found.find(W + edge)
                if line is not None:
                    self.borders[edge] = line
        found = ppr.find(W + "shd")
        if found is not None:
            self.shading = shading_fill(found)
        found = ppr.find(W + "framePr")
        if found is not None:
            self.frame = found
        found = ppr.find(W + "tabs")
        if found is not None:
            for tab in found.findall(W + "tab"):
                pos = number(tab.get(W + "pos"))
                val = tab.get(W + "val")
                if pos is None or not val:
                    continue
                if val == "clear":
                    self.tabs.pop(pos, None)
                else:
                    self.tabs[pos] = TabStop({"start": "left", "end": "right"}.get(val, val), pos,
                                             tab.get(W + "leader"))
        found = ppr.find(W + "numPr")
        if found is not None:
            num_id = found.find(W + "numId")
            level = found.find(W + "ilvl")
            if num_id is not None:
                self.num_id = num_id.get(W + "val")
            if level is not None:
                self.level = number(level.get(W + "val"), 0, 8)

    def _spacing(self, element):
        for key in ("before", "after"):
            value = number(element.get(W + key))
            if value is not None:
                self.spacing[key] = value
            automatic = element.get(W + key + "Autospacing")
            if automatic is not None:
                self.spacing[key + "Auto"] = automatic not in ("0", "false", "off")
        rule = element.get(W + "lineRule", "auto")
        line = number(element.get(W + "line"), 1)
        if line is not None and rule in ("auto", "exact", "atLeast") and (
                rule != "auto" or line <= 240 * 132):
            self.spacing["line"], self.spacing["lineRule"] = line, rule

    def _indent(self, element):
        for key, names in (("left", ("left", "start")), ("right", ("right", "end"))):
            for name in names:
                value = number(element.get(W + name), -MAX_TWIPS)
                if value is not None:
                    self.indent[key] = value
        first, hanging = (number(element.get(W + name)) for name in ("firstLine", "hanging"))
        # The first line is indented or hangs, never both: the later layer says which.
        if hanging is not None:
            self.indent["hanging"], self.indent["firstLine"] = hanging, 0
        elif first is not None:
            self.indent["firstLine"], self.indent["hanging"] = first, 0

    def box(self):
        """The lines of the paragraph's box as compared with its
        neighbours' (their spaces aside), or None when it draws none."""
        lines = []
        for edge in ("top", "bottom", "left", "right", "between"):
            found = self.borders.get(edge)
            line = border_line(found) if found is not None else None
            lines.append(line and (line[0], line[1], line[3] or "#000000"))
        return tuple(lines) if any(lines) else None

    @property
    def sorted_tabs(self):
        stops = sorted(self.tabs.values(), key=lambda stop: stop.pos)
        return stops[:MAX_TAB_STOPS]

    def run_at(self, offset):
        """The run properties of the text at `offset`, or the mark's."""
        for start, end, run in self.runs:
            if start <= offset < end:
                return run
        return self.runs[-1][2] if self.runs else self.mark


# -- Styles and numbering ---------------------------------------------------

class Styles:
    """Every style of the styles part by type and ID, and the document
    defaults. `chain` gives a style's properties elements, the furthest base
    first; a loop of `w:basedOn` ends after one visit."""

    def __init__(self, root):
        self.styles = {}
        self.defaults = {}
        self.default_pPr = self.default_rPr = None
        self._chains = {}
        if root is None:
            return
        defaults = root.find(W + "docDefaults")
        if defaults is not None:
            self.default_pPr = defaults.find(W + "pPrDefault/" + W + "pPr")
            self.default_rPr = defaults.find(W + "rPrDefault/" + W + "rPr")
        for style in root.findall(W + "style"):
            kind = style.get(W + "type", "paragraph")
            if not style.get(W + "styleId"):
                # No paragraph can name it, and it must not stand in for
                # the paragraphs that name no style.
                continue
            self.styles.setdefault((kind, style.get(W + "styleId")), style)
            if switched_on(style.get(W + "default")):
                self.defaults.setdefault(kind, style.get(W + "styleId"))

    def chain(self, kind, style_id):
        """[(pPr, rPr, style element)] of a style and those it is based on,
        the furthest first; the type's default style stands in for a
        missing one (for paragraph and table styles)."""
        key = (kind, style_id)
        if key in self._chains:
            return self._chains[key]
        if (kind, style_id) not in self.styles and kind != "character":
            style_id = self.defaults.get(kind)
        layers, seen = [], set()
        while (kind, style_id) in self.styles and style_id not in seen:
            seen.add(style_id)
            style = self.styles[(kind, style_id)]
            layers.append((style.find(W + "pPr"), style.find(W + "rPr"), style))
            based = style.find(W + "basedOn")
            style_id = based.get(W + "val") if based is not None else None
        layers.reverse()
        self._chains[key] = layers
        return layers

    def numbering_style(self, style_id):
        return self.styles.get(("numbering", style_id))


class Numbering:
    """The numbering part: for a numbering instance and a level, the level's
    element (through the abstract definition, a level override and a
    numbering style's link), or None when any of them is missing."""

    def __init__(self, root, styles):
        self.abstract = {}
        self.instances = {}
        self.styles = styles
        self._levels = {}
        if root is None:
            return
        for abstract in root.findall(W + "abstractNum"):
            self.abstract.setdefault(abstract.get(W + "abstractNumId"), abstract)
        for instance in root.findall(W + "num"):
            self.instances.setdefault(instance.get(W + "numId"), instance)

    def level(self, num_id, level):
        key = (num_id, level)
        if key not in self._levels:
            self._levels[key] = self._find(num_id, int(level or 0), set())
        return self._levels[key]

    def _find(self, num_id, level, seen):
        instance = self.instances.get(num_id)
        if instance is None or num_id in seen:
            return None
        seen.add(num_id)
        for override in instance.findall(W + "lvlOverride"):
            if number(override.get(W + "ilvl"), 0, 8) == level:
                own = override.find(W + "lvl")
                if own is not None:
                    return own
        found = instance.find(W + "abstractNumId")
        abstract = self.abstract.get(found.get(W + "val")) if found is not None else None
        if abstract is None:
            return None
        for lvl in abstract.findall(W + "lvl"):
            if number(lvl.get(W + "ilvl"), 0, 8) == level:
                return lvl
        link = abstract.find(W + "numStyleLink")
        style = self.styles.numbering_style(link.get(W + "val")) if link is not None else None
        linked = style.find(W + "pPr/" + W + "numPr/" + W + "numId") if style is not None else None
        if linked is not None:
            return self._find(linked.get(W + "val"), level, seen)
        return None


# -- The package ------------------------------------------------------------

class ColumnSetup(collections.namedtuple("ColumnSetup", "count gap separator equal_width")):
    """A section's columns as written: the count as text (None when not
    given), the gap in twips, and whether a line separates the columns and
    they share the width."""


def _column_setup(cols):
    """A section's ColumnSetup, None when it writes no `w:cols`."""
    if cols is None:
        return None
    space = cols.get(W + "space")
    try:
        gap = float(space) if space is not None else DEFAULT_COLUMN_SPACE
    except ValueError:
        gap = DEFAULT_COLUMN_SPACE
    equal = cols.get(W + "equalWidth")
    return ColumnSetup(cols.get(W + "num"), gap, switched_on(cols.get(W + "sep")),
                       not (equal in ("0", "false", "off") and cols.find(W + "col") is not None))


def _section_setup(section, settings):
    notes = dict(NOTE_DEFAULTS)
    for kind in notes:
        for source in (settings, section):
            properties = source.find(W + kind + "Pr") if source is not None else None
            if properties is None:
                continue
            form, start = notes[kind]
            found = properties.find(W + "numFmt")
            form = found.get(W + "val", form) if found is not None else form
            found = properties.find(W + "numStart")
            start = number(found.get(W + "val"), 0, 32767) if found is not None else None
            notes[kind] = (form, int(start) if start is not None else notes[kind][1])
    even = settings.find(W + "evenAndOddHeaders") if settings is not None else None
    if section is None:
        return SectionSetup(False, on(even), None, None, notes)
    margins = section.find(W + "pgMar")
    distances = [number(margins.get(W + name)) if margins is not None else None
                 for name in ("header", "footer")]
    numbering = section.find(W + "pgNumType")
    form, start = _page_numbering(numbering)
    grid = section.find(W + "docGrid")
    pitch = None
    if grid is not None and grid.get(W + "type") in ("lines", "linesAndChars"):
        # No pitch, or one past 20 inches, keeps no grid.
        pitch = number(grid.get(W + "linePitch"), 1, 20 * 1440)
    gutter = number(margins.get(W + "gutter")) if margins is not None else None
    at_top = settings.find(W + "gutterAtTop") if settings is not None else None
    side = "top" if on(at_top) else "right" if on(section.find(W + "rtlGutter")) else "left"
    return SectionSetup(on(section.find(W + "titlePg")), on(even), distances[0], distances[1],
                        notes, form, start, pitch, gutter or 0, side,
                        _page_borders(section.find(W + "pgBorders")),
                        numbering is not None and numbering.get(W + "start") is not None)


def _page_borders(element):
    """A section's page borders as the layout options' "pageBorders" take
    them: each side that draws, its width in eighths of a point and its
    space in points (held to 0..31), with where they are measured from,
    which pages show them and whether they lie behind the text, as written.
    None when no side draws. A style the engine does not know it draws as
    a single line, and a display it does not know on every page."""
    if element is None:
        return None
    out = {}
    for side in PAGE_BORDER_SIDES:
        found = element.find(W + side)
        line = border_line(found) if found is not None else None
        if line is None:
            continue
        style, size, space, css = line
        out[side] = {"style": style, "size": size, "space": space}
        if css is not None:
            out[side]["color"] = css
    if not out:
        return None
    for name in ("display", "offsetFrom", "zOrder"):
        value = element.get(W + name)
        if value is not None:
            out[name] = value
    return out


def _art_borders(page_borders):
    """Whether a side of the page borders (as `_page_borders` gives them)
    is drawn in an art style, a picture repeated along it, rather than a
    line: the engine draws it as a single line."""
    return page_borders is not None and any(
        page_borders[side]["style"] not in KNOWN_STYLES for side in PAGE_BORDER_SIDES
        if side in page_borders)


def _numbers_lines(element):
    """Whether a section's line numbering (`w:lnNumType`) numbers lines: a
    count of 0, or less, numbers none; one that is not a number counts
    as absent."""
    if element is None:
        return False
    count = number(element.get(W + "countBy"), float("-inf"), float("inf"))
    return count is None or count >= 1


def _page_numbering(element):
    """A section's page-number format and first number: an unknown format
    counts as decimal, and a first number that is negative, not a number or
    past 2^31 as 1."""
    if element is None:
        return "decimal", 1
    form = element.get(W + "fmt")
    start = element.get(W + "start")
    first = number(start, 0, 2 ** 31 - 1) if start is not None else None
    return (form if form in PAGE_FORMATS else "decimal",
            int(first) if first is not None and first == int(first) else 1)


def _targets(relationships, folder, kinds):
    """(ID, part) of each relationship of one of `kinds`."""
    for relationship in relationships if relationships is not None else ():
        if (relationship.tag == PACKAGE_REL and relationship.get("TargetMode") != "External"
                and relationship.get("Type", "").endswith(kinds)):
            target = relationship.get("Target", "")
            path = target[1:] if target.startswith("/") else posixpath.join(folder, target)
            yield relationship.get("Id", ""), posixpath.normpath(path)


def _target(relationships, folder, kind):
    """The part a relationship of `kind` points to, from its source's folder."""
    return next((part for _, part in _targets(relationships, folder, (kind,))), None)


class SectionSetup(collections.namedtuple(
        "SectionSetup", "title_page even_and_odd header_distance footer_distance notes "
                        "page_format page_start line_pitch gutter gutter_side page_borders "
                        "page_restart",
        defaults=("decimal", 1, None, 0, "left", None, False))):
    """What a section and the settings say of headers, footers and
    notes: whether the first page and even pages have their own headers
    and footers, the distances of the header and the footer from the page's
    edge in twips (None when not given), for "footnote" and "endnote" the
    number format and first number of their marks, the format and first
    number of the page numbers, the pitch of its line grid in twips
    (None when its lines keep no grid), and the gutter in twips with the
    side of the page it widens ("left", "right" or "top"; 0 when none is
    given, or one that is negative or not a number), and its page borders
    as the layout options take them (None when none draws), and whether
    its page numbers start anew (a first number written) rather than go on
    from the section before."""


PAGE_FORMATS = ("decimal", "upperRoman", "lowerRoman", "upperLetter", "lowerLetter")


NOTE_DEFAULTS = {"footnote": ("decimal", 1), "endnote": ("lowerRoman", 1)}
NO_SECTION = SectionSetup(False, False, None, None, dict(NOTE_DEFAULTS))
NOTE_PARTS = (("footnote", "fn:"), ("endnote", "en:"))


class PackageFormat:
    """The formats of a package's paragraphs and tables, by story and place
    (see the module's notes): the body's, each header's and footer's (story
    "hf:<relationship ID>") and each note's ("fn:<ID>", "en:<ID>"); each
    section's columns and header, footer and note setup (the first
    section's as `columns` and `section`), and the section count. An
    empty reader when `package` is None. A package
    without package relationships is read from word/document.xml, as the
    engine reads it."""

    def __init__(self, package):
        self.paragraphs = {}
        self.tables = {}
        self.columns = None
        self.sections = 0
        self.section = NO_SECTION
        # Every section's setup and columns, in body order: the first
        # section's are `section` and `columns`.
        self.setups = [NO_SECTION]
        self.section_columns = [None]
        self.default_tab = DEFAULT_TAB_TWIPS
        # The word processor version whose layout rules the document asks
        # for: from 15 on, a table's edge, not its text, lines up with the margin.
        self.compatibility_mode = None
        # The kinds of note ("footnote", "endnote") whose separator line
        # stands at the right: its paragraph reads right to left.
        self.separators_at_right = set()
        # (kind, note ID) of each note whose reference is followed by the
        # note's own mark instead of a number.
        self.custom_notes = set()
        self.styles = Styles(None)
        self.numbering = Numbering(None, self.styles)
        # The body's paragraphs that show text inside inline content
        # controls, tracked insertions or moves, which their `text` (and
        # the document's) leaves out.
        self.unprinted_paragraphs = 0
        # What the package says that the sample does not draw, by kind
        # (left_out.LEFT_OUT words it).
        self.left_out = collections.Counter()
        self._bases = {}
        self._character = {}
        self._style_indents = {}
        self._text_boxes = collections.Counter()  # story -> the text boxes read in it
        self._vml_shape_types = {}  # ID -> the v:shapetype definitions met so far
        # The main part's name, as the package relationships give it (None
        # for an empty reader).
        self.main_part = None
        # The document's `w:background`, where the settings show it on the
        # page (`w:displayBackgroundShape`); None where the page is white.
        self.background = None
        # The archive stays open, so a picture's part is read without
        # listing the package again.
        self._archive, self._names = None, {}
        if package is None:
            return
        archive = zipfile.ZipFile(io.BytesIO(package))
        self._archive = archive
        self._names = names = {name.lower(): name for name in archive.namelist()}

        def read(name):
            found = names.get(name.lower()) if name else None
            return read_xml(archive.read(found)) if found else None

        main = _target(read("_rels/.rels"), "", "/officeDocument") or "word/document.xml"
        self.main_part = main
        document = read(main)
        if document is None:
            return
        folder, base = posixpath.split(main)
        relationships = read(posixpath.join(folder, "_rels", base + ".rels"))
        self.styles = Styles(read(_target(relationships, folder, "/styles")))
        self.numbering = Numbering(read(_target(relationships, folder, "/numbering")),
                                   self.styles)
        settings = read(_target(relationships, folder, "/settings"))
        for rel, target in _targets(relationships, folder, ("/header", "/footer")):
            root = read(target)
            if root is not None:
                self.walk(root, "hf:" + rel)
        for kind, prefix in NOTE_PARTS:
            root = read(_target(relationships, folder, "/%ss" % kind))
            for note in root.findall(W + kind) if root is not None else ():
                self.walk(note, prefix + note.get(W + "id", ""))
                first = self.paragraphs.get((prefix + note.get(W + "id", ""), "p0"))
                if note.get(W + "type") == "separator" and first is not None and first.rtl:
                    self.separators_at_right.add(kind)
        found = settings.find(W + "defaultTabStop") if settings is not None else None
        interval = number(found.get(W + "val"), 1) if found is not None else None
        self.default_tab = interval or DEFAULT_TAB_TWIPS
        for found in settings.iter(W + "compatSetting") if settings is not None else ():
            if found.get(W + "name") == "compatibilityMode":
                mode = number(found.get(W + "val"), 0, 255)
                self.compatibility_mode = int(mode) if mode is not None else None
        if on(settings.find(W + "displayBackgroundShape") if settings is not None else None):
            self.background = document.find(W + "background")
        body = document.find(W + "body")
        if body is None:
            return
        self.walk(body, "body")
        self._read_sections(body, settings)

    def part(self, name):
        """The bytes of a part of the package, or None."""
        found = self._names.get(name.lstrip("/").lower()) if name else None
        if found is None:
            return None
        try:
            return self._archive.read(found)
        except (zipfile.BadZipFile, KeyError, ValueError, EOFError, NotImplementedError,
                RuntimeError, OSError):
            return None

    def _read_sections(self, body, settings):
        sections = [paragraph.find(W + "pPr/" + W + "sectPr") for paragraph in body.iter(W + "p")]
        sections = [section for section in sections if section is not None]
        if body.find(W + "sectPr") is not None:
            sections.append(body.find(W + "sectPr"))
        self.sections = len(sections)
        self.setups = [_section_setup(section, settings) for section in sections] or [
            _section_setup(None, settings)]
        self.section = self.setups[0]
        # What a section asks for and the sample does not draw is named
        # once, whichever sections ask for it.
        if any(_art_borders(setup.page_borders) for setup in self.setups):
            self.left_out["art page border"] = 1
        if any(_numbers_lines(section.find(W + "lnNumType")) for section in sections):
            self.left_out["line numbers"] = 1
        self.section_columns = [_column_setup(section.find(W + "cols"))
                                for section in sections] or [None]
        self.columns = self.section_columns[0]

    def walk(self, container, story, path="", table_style=None, conditions=()):
        """Reads the paragraphs of a container of blocks (a story's root, a
        cell), keyed (story, place): "p2", "t0:r1c2:p0", ...; and its
        tables' formats, keyed (story, "t0"), (story, "t0:r1c2:t0"), ...
        Text in a cell takes its table style and the conditional formats
        over the cell."""
        paragraphs = tables = 0
        previous = None  # the paragraph just before, when no table stands between
        previous_box = None  # and the lines of its box
        children = list(unwrapped(container, (W + "p", W + "tbl")))
        for index, child in enumerate(children):
            if child.tag == W + "p":
                para = self.paragraphs[(story, "%sp%d" % (path, paragraphs))] = self.paragraph(
                    child, table_style, conditions)
                # A hidden mark joins the next paragraph; the last one of
                # its container, one before a table and one that ends a
                # section have none to join.
                para.hidden = (para.hidden and index + 1 < len(children)
                               and children[index + 1].tag == W + "p"
                               and child.find(W + "pPr/" + W + "sectPr") is None)
                self._read_text_boxes(para, child, story)
                if story == "body" and _holds_unprinted_text(child):
                    self.unprinted_paragraphs += 1
                if path:  # a cell's
                    para.at_top = child is children[0]
                    para.at_bottom = child is children[-1]
                elif story == "body":
                    para.at_top = child is children[0]
                if (previous is not None and para.num_id not in (None, "0")
                        and previous.num_id == para.num_id):
                    previous.list_next = para.list_prev = True
                box = para.box()
                if previous is not None and box is not None and previous_box == box:
                    previous.box_next = para.box_prev = True
                previous, previous_box = para, box
                paragraphs += 1
                continue
            previous = None
            style = child.find(W + "tblPr/" + W + "tblStyle")
            style = style.get(W + "val") if style is not None else None
            place = "%st%d" % (path, tables)
            table = self.tables[(story, place)] = TableFormat(child, self.styles)
            for row_index, row in enumerate(unwrapped(child, (W + "tr",))):
                for cell_index, cell in enumerate(unwrapped(row, (W + "tc",))):
                    self.walk(cell, story, "%s:r%dc%d:" % (place, row_index, cell_index),
                              style or "", tuple(table.cell_layers(row_index, cell_index)))
            tables += 1

    def _read_text_boxes(self, para, element, story):
        """Reads the paragraphs of the text boxes a paragraph's drawings show,
        each box's under a story of its own: "tb:<story>:<n>" for the n-th
        box of its story."""
        runs = list(_runs(element))
        para.text_boxes = [self._text_box(box, story) for box in paragraph_text_boxes(runs)]
        para.vml_boxes = [self._text_box(box, story) if box is not None else None
                          for box in vml_text_boxes(runs, self._vml_shape_types)]

    def _text_box(self, box, story):
        """(the story a text box's paragraphs are read under, the TextBox)."""
        key = "tb:%s:%d" % (story, self._text_boxes[story])
        self._text_boxes[story] += 1
        self.walk(box.content, key)
        return key, box

    def _base(self, table_style, style_id, conditions=()):
        """The format every paragraph of a style (in a table of a style,
        under its conditional formats) starts from, before its own
        properties."""
        key = (table_style, tuple(map(id, conditions)), style_id)
        if key in self._bases:
            return self._bases[key]
        base = ParagraphFormat()
        base.apply(self.styles.default_pPr)
        run = apply_run_properties(PLAIN_RUN, self.styles.default_rPr)
        layers = self.styles.chain("table", table_style) if table_style is not None else []
        layers = layers + [(condition.find(W + "pPr"), condition.find(W + "rPr"), condition)
                           for condition in conditions]
        layers = layers + self.styles.chain("paragraph", style_id)
        for ppr, rpr, _ in layers:
            base.apply(ppr)
            run = apply_run_properties(run, rpr)
        chain = self.styles.chain("paragraph", style_id)
        base.style_id = chain[-1][2].get(W + "styleId") if chain else None
        base.mark = base.marker = run
        self._bases[key] = base
        return base

    def fallback(self):
        """The format of a paragraph the package walk did not find: the
        document defaults and the default paragraph style."""
        return self._base(None, None)

    def _character_chain(self, style_id):
        if style_id not in self._character:
            self._character[style_id] = [rpr for _, rpr, _ in self.styles.chain("character",
                                                                               style_id)]
        return self._character[style_id]

    def _list_style_indent(self, style_id):
        """The indents that stand over a list level's when a paragraph of
        the style is numbered through it, by key (as
        `ParagraphFormat.indent` holds them): those the style that names
        the list (the nearest in the chain whose `w:numPr` gives a
        `w:numId`) sets itself, and those of the styles between it and the
        paragraph's own. What it inherits from the styles it is based on,
        the document defaults and table styles, the level's indents stand
        over."""
        if style_id not in self._style_indents:
            chain = self.styles.chain("paragraph", style_id)
            named = [at for at, (ppr, _, _) in enumerate(chain) if ppr is not None
                     and ppr.find(W + "numPr/" + W + "numId") is not None]
            own = ParagraphFormat()
            for ppr, _, _ in chain[named[-1] if named else len(chain):]:
                own.apply(ppr)
            self._style_indents[style_id] = own.indent
        return self._style_indents[style_id]

    def paragraph(self, element, table_style=None, conditions=()):
        """One paragraph's resolved format and the run properties of its
        accepted text."""
        ppr = element.find(W + "pPr")
        found = ppr.find(W + "pStyle") if ppr is not None else None
        style_id = found.get(W + "val") if found is not None else None
        base = self._base(table_style, style_id, conditions)
        para = base.copy()
        numbered = ParagraphFormat()
        numbered.apply(ppr)
        num_id = numbered.num_id or para.num_id
        level = numbered.level if numbered.level is not None else para.level
        lvl = self.numbering.level(num_id, level) if num_id not in (None, "0") else None
        if lvl is not None:
            para.apply(lvl.find(W + "pPr"))
            if numbered.num_id is None:
                # Numbered through its style: what the style naming the list
                # (or one based on it) indents itself stands, and the level
                # gives the rest. A list the paragraph names itself takes
                # the level's over the style's.
                para.indent.update(self._list_style_indent(style_id))
            suffix = lvl.find(W + "suff")
            para.suffix = suffix.get(W + "val") if suffix is not None else "tab"
            found = lvl.find(W + "lvlText")
            para.level_text = found.get(W + "val") if found is not None else None
            found = lvl.find(W + "numFmt")
            para.level_format = found.get(W + "val") if found is not None else None
            para.picture_bullet = lvl.find(W + "lvlPicBulletId") is not None
            found = lvl.find(W + "lvlJc")
            if found is not None:
                para.level_jc = MARKER_ALIGNMENTS.get(found.get(W + "val"), "left")
            found = lvl.find(W + "rPr/" + W + "rFonts")
            if found is not None:
                para.level_font = found.get(W + "ascii") or found.get(W + "hAnsi")
        para.apply(ppr)
        para.num_id, para.level = num_id, level
        para.mark = apply_run_properties(para.mark, ppr.find(W + "rPr") if ppr is not None else None)
        # A list marker wears the paragraph mark's formatting under its level's own.
        para.marker = apply_run_properties(para.mark, lvl.find(W + "rPr") if lvl is not None else None)
        texts, runs, at = [], [], 0
        elements = list(_runs(element))
        hidden = para.mark.hidden and _runs_alone(element)
        para.pictures = paragraph_pictures(elements)
        para.page_fields, para.checkboxes = _fields(elements)
        for run in elements:
            properties = run.find(W + "rPr")
            resolved = base.mark
            style = properties.find(W + "rStyle") if properties is not None else None
            if style is not None:
                for layer in self._character_chain(style.get(W + "val")):
                    resolved = apply_run_properties(resolved, layer)
            resolved = apply_run_properties(resolved, properties)
            hidden = hidden and resolved.hidden
            text = ""
            for child, char in _run_pieces(run):
                if child.tag == W + "ptab":
                    para.ptabs[at + len(text)] = child
                elif child.tag == W + "sym":
                    para.symbols[at + len(text)] = child.get(W + "font")
                elif child.tag in NOTE_REFERENCES and switched_on(
                        child.get(W + "customMarkFollows")):
                    self.custom_notes.add((NOTE_REFERENCES[child.tag], child.get(W + "id", "")))
                text += char
            if text and resolved.border:
                para.bordered_runs += 1
            if text:
                texts.append(text)
                runs.append((at, at + len(text), resolved))
                at += len(text)
        para.text, para.runs = "".join(texts), runs
        para.hidden = hidden
        if para.rtl is None:
            para.rtl = _runs_read_right_to_left(element, para.runs, para.text)
        return para


def _ticked(box):
    """Whether a check box form field is ticked: its w:checked, or else its
    w:default."""
    for name in ("checked", "default"):
        found = box.find(W + name)
        if found is not None:
            return on(found)
    return False


def _runs_read_right_to_left(element, runs, text):
    """A paragraph whose properties give no direction reads right to left
    when some run is right-to-left and its first strong letter from that run
    on is not left-to-right."""
    for start, _, run in runs:
        if run.rtl:
            return strong_class(text[start:]) != "L"
    return False


def _runs(element):
    """The runs of a paragraph as the accepted view reads it: inserted runs
    in, deleted ones out, and none of the text of drawings it holds."""
    for child in element:
        if child.tag == W + "r":
            yield child
        elif child.tag in WRAPPERS:
            content = child.find(W + "sdtContent") if child.tag == W + "sdt" else child
            if content is not None:
                yield from _runs(content)


def _holds_unprinted_text(element, inside=False):
    """Whether a paragraph shows text inside what UNPRINTED names (through
    whatever wraps it), which its `text` leaves out."""
    for child in element:
        if child.tag == W + "r":
            if inside and any(_piece(piece) for piece in child):
                return True
        elif child.tag in WRAPPERS:
            content = child.find(W + "sdtContent") if child.tag == W + "sdt" else child
            if content is not None and _holds_unprinted_text(
                    content, inside or child.tag in UNPRINTED):
                return True
    return False


def _runs_alone(element):
    """Whether a paragraph holds nothing but runs (through what wraps
    them), deleted content and marks that show nothing: no equation, no
    other content of its own."""
    for child in element:
        if child.tag in WRAPPERS:
            content = child.find(W + "sdtContent") if child.tag == W + "sdt" else child
            if content is not None and not _runs_alone(content):
                return False
        elif child.tag != W + "r" and child.tag not in SKIPPED and child.tag not in SILENT:
            return False
    return True


def _run_pieces(run):
    """The characters of a run, as the export gives them, with the element
    each comes from: text, and one character for each tab, break, symbol
    and note reference."""
    for child in run:
        piece = _piece(child)
        if piece is not None:
            yield child, piece


def _piece(child):
    """The characters a run's child stands for in the text, or None."""
    if child.tag == W + "t":
        return child.text or ""
    if child.tag in RUN_CHARACTERS:
        return RUN_CHARACTERS[child.tag]
    if child.tag == W + "sym":
        code = hex_number(child.get(W + "char"), 5)
        if code is not None:
            return chr(code)
    return None


def _fields(runs):
    """What the complex fields of a paragraph's runs say, read in one pass:
    (start, end, kind) over the paragraph's text of the result each PAGE or
    NUMPAGES field shows (not one inside another field), and whether each
    check box form field is ticked, in order."""
    spans, boxes, at = [], [], 0
    fields = []  # the fields open: [instruction words, result start]
    for run in runs:
        for child in run:
            if child.tag == W + "fldChar":
                kind = child.get(W + "fldCharType")
                if kind == "begin":
                    fields.append([[], None])
                    boxes += [_ticked(box)
                              for box in child.iterfind(W + "ffData/" + W + "checkBox")]
                elif kind == "separate" and fields:
                    fields[-1][1] = at
                elif kind == "end" and fields:
                    words, start = fields.pop()
                    name = ("".join(words).split() or [""])[0].upper()
                    if name in ("PAGE", "NUMPAGES") and start is not None and not fields:
                        spans.append((start, at, name))
            elif child.tag == W + "instrText" and fields and fields[-1][1] is None:
                fields[-1][0].append(child.text or "")
            else:
                at += len(_piece(child) or "")
    return spans, boxes


def read_package_format(package):
    """The PackageFormat of a package's bytes; where the standard library
    cannot read them (the engine reads more: say, a part stored with a
    compression the library lacks), an empty reader, every paragraph then
    taking the defaults, which names the package's XML as left out."""
    try:
        return PackageFormat(package)
    except PACKAGE_ERRORS:
        formats = PackageFormat(None)
        formats.left_out["unread package XML"] = 1
        return formats


def engine_alignment(jc, rtl):
    """The engine's alignment keyword of a paragraph's "jc": "end" lies on
    the right of a left-to-right paragraph, on the left of a right-to-left
    one, and the start side needs no keyword."""
    if jc == "center":
        return "center"
    if jc in JUSTIFIED:
        return "justify"
    if jc in ("right", "end"):
        return "left" if rtl else "right"
    return None


def related_parts(formats, source, kinds):
    """(ID, part name) of each relationship of one of `kinds` (endings of
    its type) that the part `source` of the package `formats` reads has;
    the package's own where `source` is ""; none where its relationships
    do not read."""
    folder, base = posixpath.split(source)
    data = formats.part(posixpath.join(folder, "_rels", base + ".rels"))
    try:
        return list(_targets(read_xml(data), folder, kinds)) if data else []
    except (ParseError, ValueError):
        return []
