"""How a package draws a table, read from its XML: placement (alignment,
indent, direction), cell margins, row heights, shading, vertical alignment
and the line of every cell edge, through the table style's chain and the
conditional formats (header row, banding, first column, ...) the table's
`w:tblLook` turns on.

    table = TableFormat(tbl_element, styles)
    table.cell_edges(row, cell)        # {"left": Line, ...} of the visible edges
    table.cell_layers(row, cell)       # the conditional formats over a cell's text
    table.position                     # where a floating table stands (w:tblpPr), or None

Lengths stay in twips here. An edge's line is decided by the first of these
that speaks: the cell's own borders, the conditional formats over the cell
(the strongest first), the table's borders, the table style's borders
(through `w:basedOn`). "none" and "nil" speak too, and draw nothing.
"""

import collections
import math

from wordml import (MAX_TWIPS, THINNEST_BORDER_EIGHTHS, W, border_line, colour, number, on,
                    shading_fill, switched_on, unwrapped)

DEFAULT_CELL_MARGINS = {"top": 0, "bottom": 0, "left": 108, "right": 108}
# The conditional formats in the order they apply, each over the ones before.
CONDITIONS = ("wholeTable", "band1Vert", "band2Vert", "band1Horz", "band2Horz", "firstCol",
              "lastCol", "firstRow", "lastRow", "nwCell", "neCell", "swCell", "seCell")
# What each conditional format covers: a strip of rows, a strip of columns,
# the whole table or one corner cell; its edges are named as that region's.
REGIONS = {"wholeTable": "table", "band1Vert": "column", "band2Vert": "column",
           "band1Horz": "row", "band2Horz": "row", "firstCol": "column", "lastCol": "column",
           "firstRow": "row", "lastRow": "row", "nwCell": "cell", "neCell": "cell",
           "swCell": "cell", "seCell": "cell"}
# w:tblLook's bits, for a look given as one hex value.
LOOK_BITS = {"firstRow": 0x20, "lastRow": 0x40, "firstColumn": 0x80, "lastColumn": 0x100,
             "noHBand": 0x200, "noVBand": 0x400}
KNOWN_STYLES = {"single", "thick", "double", "dotted", "dashed", "dash", "dashLong",
                "dashSmallGap", "dashLargeGap", "dotDash", "dashDot", "dotDotDash", "dashDotDot",
                "triple", "thinThickSmallGap", "thinThickMediumGap", "thinThickLargeGap",
                "thickThinSmallGap", "thickThinMediumGap", "thickThinLargeGap", "wave",
                "doubleWave", "threeDEmboss", "threeDEngrave", "inset", "outset"}
VERTICAL_ALIGN = {"center": "center", "bottom": "bottom", "both": "center"}
# The directions that turn a cell's text: bottom to top, and top to bottom.
TURNED = ("btLr", "tbRl")
# A floating table's place (w:tblpPr): the words each of its named settings
# may take, the anchors it has when it names none (the column across, the
# margins down), its offsets from what it is anchored to and its distances
# from the text around it, in twips, each held to 0..FLOAT_LIMIT.
FLOAT_WORDS = {"horzAnchor": ("margin", "page", "text"), "vertAnchor": ("margin", "page", "text"),
               "tblpXSpec": ("left", "center", "right", "inside", "outside"),
               "tblpYSpec": ("inline", "top", "center", "bottom", "inside", "outside")}
FLOAT_ANCHORS = {"horzAnchor": "text", "vertAnchor": "margin"}
FLOAT_OFFSETS = ("tblpX", "tblpY")
FROM_TEXT = ("leftFromText", "rightFromText", "topFromText", "bottomFromText")
FLOAT_LIMIT = 32767


class Line(collections.namedtuple("Line", "style eighths colour")):
    """A border line: a style word the engine draws, its width in eighths
    of a point and its CSS colour."""


def edge_line(element):
    """The line a border edge element draws, or None for none: an unknown
    style draws a single line, a bad width the thinnest one, a colour that
    is not six hex digits black."""
    found = border_line(element, THINNEST_BORDER_EIGHTHS)
    if found is None:
        return None
    style, eighths, _, line_colour = found
    return Line(style if style in KNOWN_STYLES else "single",
                max(eighths, THINNEST_BORDER_EIGHTHS), line_colour or "#000000")


def _margins(element, into):
    """Takes over the sides a cell-margin element (`w:tblCellMar`,
    `w:tcMar`) gives in twips."""
    if element is None:
        return
    for side, names in (("top", ("top",)), ("bottom", ("bottom",)),
                        ("left", ("left", "start")), ("right", ("right", "end"))):
        for name in names:
            found = element.find(W + name)
            if found is not None and found.get(W + "type", "dxa") == "dxa":
                value = number(found.get(W + "w"))
                if value is not None:
                    into[side] = value


def _edges(element):
    """The edge elements of a border list, by name."""
    if element is None:
        return {}
    return {child.tag[len(W):]: child for child in element if child.tag.startswith(W)}


class CellFormat:
    """One cell's own properties: grid column, span, borders, shading,
    margins and vertical alignment."""

    def __init__(self, element, column):
        tcpr = element.find(W + "tcPr")
        self.column = column
        span = tcpr.find(W + "gridSpan") if tcpr is not None else None
        self.span = int(number(span.get(W + "val"), 1, 1000) or 1) if span is not None else 1
        self.borders = _edges(tcpr.find(W + "tcBorders")) if tcpr is not None else {}
        self.shading = shading_fill(tcpr.find(W + "shd")) if tcpr is not None else None
        self.margins = {}
        _margins(tcpr.find(W + "tcMar") if tcpr is not None else None, self.margins)
        valign = tcpr.find(W + "vAlign") if tcpr is not None else None
        self.valign = VERTICAL_ALIGN.get(valign.get(W + "val")) if valign is not None else None
        self.width = tcpr.find(W + "tcW") if tcpr is not None else None
        direction = tcpr.find(W + "textDirection") if tcpr is not None else None
        self.direction = direction.get(W + "val") if direction is not None else None


class RowFormat:
    """One row's height in twips and its rule ("atLeast", "exact"; None
    for none), whether it repeats as a header and whether it may split,
    and its cells."""

    def __init__(self, element):
        trpr = element.find(W + "trPr")
        self.height = self.rule = None
        self.header = self.cant_split = False
        self.after = 0
        # The borders the row's exceptions give it over the table's.
        self.borders = _edges(element.find(W + "tblPrEx/" + W + "tblBorders"))
        before = 0
        if trpr is not None:
            height = trpr.find(W + "trHeight")
            if height is not None:
                self.height = number(height.get(W + "val"), 1)
                rule = height.get(W + "hRule", "atLeast")
                self.rule = rule if rule in ("atLeast", "exact") else None
            self.header = on(trpr.find(W + "tblHeader"))
            self.cant_split = on(trpr.find(W + "cantSplit"))
            found = trpr.find(W + "gridBefore")
            before = int(number(found.get(W + "val"), 0, 1000) or 0) if found is not None else 0
            found = trpr.find(W + "gridAfter")
            if found is not None:
                self.after = int(number(found.get(W + "val"), 0, 1000) or 0)
        self.before = before
        self.room = (trpr.find(W + "wBefore") if trpr is not None else None,
                     trpr.find(W + "wAfter") if trpr is not None else None)
        self.cells, column = [], before
        for cell in unwrapped(element, (W + "tc",)):
            self.cells.append(CellFormat(cell, column))
            column += self.cells[-1].span


class TableFormat:
    """A table's resolved properties; see the module's notes."""

    def __init__(self, element, styles):
        tblpr = element.find(W + "tblPr")
        found = tblpr.find(W + "tblStyle") if tblpr is not None else None
        chain = styles.chain("table", found.get(W + "val") if found is not None else None)
        # The style's table properties, the furthest base first, then the table's own.
        layers = [style.find(W + "tblPr") for _, _, style in chain] + [tblpr]
        layers = [layer for layer in layers if layer is not None]
        self.justification = self.indent = self.background = None
        self.bidi = False
        self.margins = dict(DEFAULT_CELL_MARGINS)
        self.row_band = self.column_band = 1
        for layer in layers:
            self._apply(layer)
        # The table's own borders, then the style's, the nearest base first.
        self.border_layers = [_edges(tblpr.find(W + "tblBorders")) if tblpr is not None else {}]
        self.border_layers += [_edges(style.find(W + "tblPr/" + W + "tblBorders"))
                               for _, _, style in reversed(chain)]
        # The cell properties the style gives every cell, the nearest base first.
        self.style_cells = [found for found in (style.find(W + "tcPr") for _, _, style in
                                                reversed(chain)) if found is not None]
        self.conditions = {}
        for _, _, style in chain:
            for conditional in style.findall(W + "tblStylePr"):
                self.conditions[conditional.get(W + "type")] = conditional
        self.look = _look(tblpr.find(W + "tblLook") if tblpr is not None else None)
        self.rows = [RowFormat(row) for row in unwrapped(element, (W + "tr",))]
        grid = element.find(W + "tblGrid")
        self.grid = [number(column.get(W + "w")) or 0 for column in (
            grid.findall(W + "gridCol") if grid is not None else ())]
        self.width = tblpr.find(W + "tblW") if tblpr is not None else None
        # A table placed on the page by position rather than in the text's flow.
        found = tblpr.find(W + "tblpPr") if tblpr is not None else None
        self.position = float_position(found) if found is not None else None
        self.floating = self.position is not None
        self.columns = max([len(self.grid)] + [
            cells[-1].column + cells[-1].span for cells in (row.cells for row in self.rows)
            if cells])
        self._layers = {}  # (row, cell) -> the conditional formats over it
        self._own = {}  # (row, cell) -> what the cell alone says of its sides' lines

    def _apply(self, tblpr):
        found = tblpr.find(W + "jc")
        if found is not None:
            self.justification = found.get(W + "val")
        found = tblpr.find(W + "tblInd")
        if found is not None and found.get(W + "type", "dxa") == "dxa":
            self.indent = number(found.get(W + "w"), -MAX_TWIPS)
        found = tblpr.find(W + "bidiVisual")
        if found is not None:
            self.bidi = on(found)
        found = tblpr.find(W + "shd")
        if found is not None:
            self.background = shading_fill(found)
        _margins(tblpr.find(W + "tblCellMar"), self.margins)
        for key, tag in (("row_band", "tblStyleRowBandSize"), ("column_band",
                                                               "tblStyleColBandSize")):
            found = tblpr.find(W + tag)
            if found is not None:
                setattr(self, key, int(number(found.get(W + "val"), 1, 1000) or 1))

    def placement(self):
        """The engine's "justification" keyword of the table's alignment:
        "start" and "end" swap sides in a right-to-left table, which sits
        on the right unless it says otherwise."""
        jc = self.justification
        if jc == "center":
            return "center"
        if jc == "right" or jc == ("start" if self.bidi else "end"):
            return "right"
        if jc is None and self.bidi:
            return "right"
        return None

    def cell_widths(self, text_width, page_width):
        """The column widths, in twips, the table's own width and its cells'
        decide; None where they decide nothing and the grid, as written,
        stands. A table with a grid whose width is a share of the text
        width (above 0, up to 100 %) takes its grid scaled to that width.
        A table without a grid takes the widths its cells ask for over the
        row that gives the most columns. Room a cell does not size (auto,
        nil, or a width that is missing, negative, not a number or wider
        than the page) is shared from what the others leave; the table's
        own width, when set, bounds them all."""
        if self.grid:
            share = _percent(self.width)
            total = sum(self.grid)
            if share is None or total <= 0:
                return None
            return [column * text_width * share / 100 / total for column in self.grid]
        if not self.rows:
            return None
        bound = _width_twips(self.width, text_width, page_width)
        whole = bound or text_width
        best = []
        for row in self.rows:
            entries = [(row.before, _width_twips(row.room[0], whole, page_width))] + [
                (cell.span, _width_twips(cell.width, whole, page_width))
                for cell in row.cells] + [(row.after, _width_twips(row.room[1], whole,
                                                                   page_width))]
            entries = [(count, width) for count, width in entries if count]
            if sum(count for count, _ in entries) > sum(count for count, _ in best):
                best = entries
        known = sum(width for _, width in best if width)
        if not known:
            return None
        scale = bound / known if bound and known > bound else 1.0
        open_columns = sum(count for count, width in best if not width)
        share = (whole - known * scale) / open_columns if open_columns else 0.0
        if open_columns and share < 1:
            share = whole / sum(count for count, _ in best)
        out = []
        for count, width in best:
            out += [width * scale / count if width else share] * count
        return out

    def cell(self, row, index):
        if row < len(self.rows) and index < len(self.rows[row].cells):
            return self.rows[row].cells[index]
        return None

    def cell_layers(self, row, index):
        """The conditional formats (`w:tblStylePr` elements) over a cell, in
        the order they apply."""
        key = (row, index)
        if key not in self._layers:
            self._layers[key] = [self.conditions[name] for name in self._condition_names(
                row, index) if name in self.conditions]
        return self._layers[key]

    def _condition_names(self, row, index):
        cell = self.cell(row, index)
        if cell is None:
            return ["wholeTable"]
        look, rows, columns = self.look, len(self.rows), self.columns
        first_row, last_row = look["firstRow"] and row == 0, look["lastRow"] and row == rows - 1
        first_col = look["firstColumn"] and cell.column == 0
        last_col = look["lastColumn"] and cell.column + cell.span >= columns
        names = ["wholeTable"]
        if not look["noVBand"] and not (first_col or last_col):
            band = (cell.column - (1 if look["firstColumn"] else 0)) // self.column_band
            names.append("band1Vert" if band % 2 == 0 else "band2Vert")
        if not look["noHBand"] and not (first_row or last_row):
            band = (row - (1 if look["firstRow"] else 0)) // self.row_band
            names.append("band1Horz" if band % 2 == 0 else "band2Horz")
        names += [name for name, applies in (("firstCol", first_col), ("lastCol", last_col),
                                             ("firstRow", first_row), ("lastRow", last_row))
                  if applies]
        for name, vertical, horizontal in (("nwCell", first_row, first_col),
                                           ("neCell", first_row, last_col),
                                           ("swCell", last_row, first_col),
                                           ("seCell", last_row, last_col)):
            if vertical and horizontal:
                names.append(name)
        return names

    def cell_shading(self, row, index):
        """The fill behind a cell: its own, else the strongest conditional
        format's that gives one."""
        return self._cell_property(row, index, "shading", "shd", shading_fill)

    def cell_valign(self, row, index):
        return self._cell_property(row, index, "valign", "vAlign",
                                   lambda found: VERTICAL_ALIGN.get(found.get(W + "val")))

    def cell_direction(self, row, index):
        """The direction that turns a cell's text ("btLr" or "tbRl"), or
        None for text laid flat: any other direction, said by the cell or
        over it, keeps it flat."""
        found = self._cell_property(row, index, "direction", "textDirection",
                                    lambda found: found.get(W + "val"))
        return found if found in TURNED else None

    def _cell_property(self, row, index, field, tag, read):
        """A cell's own value of a property, else what the strongest
        conditional format over it that names the property says, else the
        table style's."""
        cell = self.cell(row, index)
        if cell is not None and getattr(cell, field):
            return getattr(cell, field)
        for layer in reversed(self.cell_layers(row, index)):
            found = layer.find(W + "tcPr/" + W + tag)
            if found is not None:
                return read(found)
        for properties in self.style_cells:
            found = properties.find(W + tag)
            if found is not None:
                return read(found)
        return None

    def cell_margins(self, row, index):
        margins = dict(self.margins)
        cell = self.cell(row, index)
        if cell is not None:
            margins.update(cell.margins)
        return margins

    def cell_edges(self, row, index, row_span=1):
        """The line of each side of a cell ("top", "bottom", "left",
        "right", as the page shows them), or None where none is drawn. An
        edge two cells share takes one line, the stronger of what each
        cell says of it (`stronger`). A cell spanning rows takes its bottom
        from the last row it covers, where the continuation says it. A side
        whose stretches draw different lines (see `edge_stretches`) is None
        here: its stretches are drawn one by one."""
        cell = self.cell(row, index)
        if cell is None:
            return {}
        own = self._own_lines(row, index)
        edges = dict(own)
        if row > 0:
            above = self._covering(row - 1, cell.column)
            if above is not None:
                edges["top"] = stronger(own["top"], self._own_lines(row - 1, above)["bottom"])
        for side, stretches in self.edge_stretches(row, index, row_span).items():
            edges[side] = stretches[0][2] if len(stretches) == 1 else None
        return edges

    def edge_stretches(self, row, index, row_span=1):
        """The bottom, left and right sides of a cell as the stretches along
        which it meets one cell beside it, each as (first, end, Line or
        None), neighbouring stretches of one line joined: the bottom's in
        grid columns, each decided with the cell below that column; the
        sides' in rows, each decided with that row's own cell of the
        merge and its neighbour in the row, as word processors draw a
        cell merged down a column."""
        cell = self.cell(row, index)
        rows = len(self.rows)
        last = min(row + max(row_span, 1), rows) - 1
        own = self._own_lines(row, index)
        bottoms = []
        for column in range(cell.column, cell.column + cell.span):
            line = own["bottom"]
            closing = self._covering(last, column) if last != row else None
            if closing is not None:
                line = self._own_lines(last, closing)["bottom"]
            below = self._covering(last + 1, column) if last < rows - 1 else None
            if below is not None:
                line = stronger(line, self._own_lines(last + 1, below)["top"])
            bottoms.append(line)
        out = {"bottom": _joined(cell.column, bottoms)}
        for side, step in (("left", -1), ("right", 1)):
            other = "right" if side == "left" else "left"
            found = []
            for at in range(row, last + 1):
                mine = index if at == row else self._covering(at, cell.column)
                if mine is None:  # no cell of the row continues the merge
                    found.append(own[side])
                    continue
                line = self._own_lines(at, mine)[side]
                beside = mine - step if self.bidi else mine + step
                if 0 <= beside < len(self.rows[at].cells):
                    line = stronger(line, self._own_lines(at, beside)[other])
                found.append(line)
            out[side] = _joined(row, found)
        return out

    def _covering(self, row, column):
        """The index of the cell of a row that covers a grid column, or None."""
        if not 0 <= row < len(self.rows):
            return None
        for at, cell in enumerate(self.rows[row].cells):
            if cell.column <= column < cell.column + cell.span:
                return at
        return None

    def _own_lines(self, row, index):
        """What one cell alone says of its sides' lines: its own borders,
        else the conditional formats over it, its row's exceptions, the
        table's borders and the style's; "none" speaks too."""
        key = (row, index)
        if key in self._own:
            return self._own[key]
        cell = self.cell(row, index)
        rows, columns = len(self.rows), self.columns
        start, end = cell.column, cell.column + cell.span
        # The page's left and right: a right-to-left table runs from the right.
        left_outer = end >= columns if self.bidi else start == 0
        right_outer = start == 0 if self.bidi else end >= columns
        before, after = ("end", "start") if self.bidi else ("start", "end")
        places = {"top": (row == 0, ("top",)), "bottom": (row == rows - 1, ("bottom",)),
                  "left": (left_outer, ("left", before)), "right": (right_outer,
                                                                  ("right", after))}
        layers = self.cell_layers(row, index)
        exceptions = self.rows[row].borders
        lines = {}
        for side, (outer, names) in places.items():
            element = _first(cell.borders, names)
            for layer in reversed(layers):
                if element is not None:
                    break
                region = REGIONS.get(layer.get(W + "type"), "table")
                inner = not outer and region != "cell" and not (
                    region == "row" and side in ("top", "bottom")) and not (
                    region == "column" and side in ("left", "right"))
                element = _first(_edges(layer.find(W + "tcPr/" + W + "tcBorders")),
                                 _edge_names(side, inner, names))
            if element is None and side in ("top", "bottom"):
                # A row's exceptions rule its own top and bottom, wherever it stands.
                element = _first(exceptions, names + ("insideH",))
            elif element is None:
                element = _first(exceptions, _edge_names(side, not outer, names))
            for border in self.border_layers:
                if element is not None:
                    break
                element = _first(border, _edge_names(side, not outer, names))
            lines[side] = edge_line(element) if element is not None else None
        self._own[key] = lines
        return lines


def float_position(element):
    """Where a floating table stands, from its `w:tblpPr`: each setting
    that reads, by its attribute's name, offsets and distances in twips,
    anchors and alignments as the document names them, the anchors it
    leaves out as FLOAT_ANCHORS gives them; None when the table does not
    float. A word the format does not know counts as not given; a length
    that is not a number is left out, one outside 0..FLOAT_LIMIT is held
    to it, and an offset of 1 twip is 0 (a table really at 0 is written
    so, since one with both offsets 0 against the column across and
    anything but the text down does not float, and neither does one with
    no settings at all). An offset its axis's alignment overrides is left
    out, since an alignment, when given, places the table."""
    out = {}
    for name, words in FLOAT_WORDS.items():
        if element.get(W + name) in words:
            out[name] = element.get(W + name)
    for name, anchor in FLOAT_ANCHORS.items():
        out.setdefault(name, anchor)
    offsets = {name: _float_length(element.get(W + name)) for name in FLOAT_OFFSETS}
    aligned = "tblpXSpec" in out or "tblpYSpec" in out
    if not aligned and not any(offsets.values()) and out["horzAnchor"] == "text" and (
            out["vertAnchor"] != "text"):
        return None
    for name, value in offsets.items():
        if value is not None and name + "Spec" not in out:
            out[name] = 0.0 if value == 1 else value
    for name in FROM_TEXT:
        value = _float_length(element.get(W + name))
        if value is not None:
            out[name] = value
    return out


def _float_length(text):
    """A w:tblpPr length in twips held to 0..FLOAT_LIMIT; None when it is
    missing or not a number."""
    value = number(text, -math.inf, math.inf)
    return None if value is None else min(max(value, 0.0), FLOAT_LIMIT)


def stronger(one, other):
    """The line an edge two cells share draws: the one that draws when the
    other does not, else the wider, else the darker."""
    if one is None or other is None:
        return one or other
    if one.eighths != other.eighths:
        return one if one.eighths > other.eighths else other
    return one if _lightness(one.colour) <= _lightness(other.colour) else other


def _joined(first, lines):
    """[(first, end, line)] of a run of lines, one per stretch of equal ones."""
    out = []
    for at, line in enumerate(lines, first):
        if out and out[-1][2] == line:
            out[-1] = (out[-1][0], at + 1, line)
        else:
            out.append((at, at + 1, line))
    return out


def _lightness(css):
    return sum(int(css[at:at + 2], 16) for at in (1, 3, 5))


def _width_twips(element, whole, page_width):
    """A width element's twips: "dxa" as given, "pct" a share of `whole`
    (in fiftieths of a percent, or written with "%"); None for "auto",
    "nil" and a width that is missing, negative, not a number or wider
    than the page."""
    if element is None:
        return None
    kind, text = element.get(W + "type", "dxa"), element.get(W + "w")
    if kind == "pct":
        share = _percent(element)
        width = whole * share / 100 if share else None
    elif kind == "dxa":
        width = number(text, 0, page_width)
    else:
        width = None
    return width if width and width <= page_width else None


def _percent(element):
    """The share, in percent above 0 and up to 100, a "pct" width element
    gives (in fiftieths of a percent, or written with "%"); None for any
    other width."""
    if element is None or element.get(W + "type") != "pct":
        return None
    text = element.get(W + "w") or ""
    if text.endswith("%"):
        return number(text[:-1], 0, 100) or None
    fiftieths = number(text, 0, 5000)
    return fiftieths / 50 if fiftieths else None


def _edge_names(side, inner, names):
    if inner:
        return ("insideH",) if side in ("top", "bottom") else ("insideV",)
    return names


def _first(edges, names):
    for name in names:
        if name in edges:
            return edges[name]
    return None


def _look(element):
    """Which conditional formats a table turns on: none when it gives no
    `w:tblLook`."""
    look = {name: False for name in LOOK_BITS}
    if element is None:
        return dict(look, noHBand=True, noVBand=True)
    try:
        bits = int(element.get(W + "val", "0"), 16)
    except ValueError:
        bits = 0
    for name, bit in LOOK_BITS.items():
        given = element.get(W + name)
        look[name] = switched_on(given) if given is not None else bool(bits & bit)
    return look
