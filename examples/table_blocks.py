"""A table of the structured export as a measured table block: its cells'
content measured at the width their margins leave, rows as tall as their
content and their height rule say, cells merged down a column spanning
their rows, and each cell's borders, shading, margins and vertical
alignment as the package's table format (table_format.py) resolves them.

    measured = table_block(measurer, exported_table, table_format, widths, measure_cell)

`measure_cell(blocks, width, row, cell)` measures one cell's exported
blocks at `width` px and returns its measured blocks. A cell whose text is
turned (see TableFormat.cell_direction) has its lines run along its
rows' height: it is measured at that height less its top and bottom
margins, or, in rows of no set height, at the length its text runs to,
and its rows are as tall as that length and the margins. A cell side that
draws different lines along its length (a cell spanning columns over cells
with different top lines, a cell merged down a column beside different
cells) cannot be one border of the cell: the block's "rules" (TableRules)
hold its stretches, which the page draws beside the table.

A floating table (w:tblpPr) of the body that leaves no room for text
beside it goes to the layout with its "floating" place, which stands it
where the document puts it and runs the text after it above and below
it. A w:tblpPr that does not make a table float (see
table_format.float_position) leaves it an ordinary table. One that leaves
room beside it, for which the text measured at the column's full width
would run over it, stays in the flow like one in a cell or in a header,
footer or note; the measured table's "leftOut" names why.
"""

import collections

from measure import PX_PER_PT, TWIPS_PER_PX, stacked_height
from section_pages import column_edges

THINNEST_PX = 1.0  # a border line is never drawn thinner than a pixel
# The length turned text runs to when its rows set no height: the tallest
# page the format allows (22 in), so that no line of it wraps.
LONGEST_TURNED_PX = 2112.0
# The room beside a floating table from which the layout runs text there.
WRAP_ROOM_PX = 24.0
# What a floating table laid in the flow is counted as on the left-out line.
IN_FLOW = "floating table laid in the flow"
TEXT_BESIDE = "wrapped floating table"


def border_px(line):
    """A border line as the layout's cell border: its width in px."""
    return max(line.eighths / 8 * PX_PER_PT, THINNEST_PX)


def _border_spec(line):
    return {"width": round(border_px(line), 3), "color": line.colour, "style": line.style}


class _Cell:
    """A cell of the exported table the block holds, with where it stands."""

    def __init__(self, row, index, exported, column, span, row_span):
        self.row, self.index, self.exported = row, index, exported
        self.column, self.span, self.row_span = column, span, row_span
        self.measured, self.height = [], 0.0
        self.direction = None  # "btLr" or "tbRl" when its text is turned
        # The stretches of its sides drawn one by one: (side, first, end, Line).
        self.stretches = []


def _cells(table, columns):
    """The cells each row draws: a cell merged into the one above is left
    out, and that one spans the rows; a continuation with no cell above, or
    a span past the last row, is drawn as a plain cell. Grid columns a row
    leaves empty before its first cell are held by a cell that draws
    nothing, as the engine sets a row's cells side by side from the first
    column."""
    rows = table["rows"]
    out = []
    spanned = {}  # grid column -> the last row a cell spanning rows covers it in
    for number, row in enumerate(rows):
        cells = []
        first = row["cells"][0] if row["cells"] else None
        start = min(max(int(first.get("column") or 0), 0), columns - 1) if first else 0
        if start and all(spanned.get(column, -1) < number for column in range(start)):
            cells.append(_Cell(number, None, {"blocks": []}, 0, start, 1))
        for index, cell in enumerate(row["cells"]):
            column = min(max(int(cell.get("column") or 0), 0), columns - 1)
            span = max(1, min(int(cell.get("gridSpan") or 1), columns - column))
            origin = cell.get("mergeOrigin")
            if cell.get("verticalMerge") == "continue" and origin is not None and origin.get(
                    "row", number) < number:
                continue
            row_span = max(1, min(int(cell.get("rowSpan") or 1), len(rows) - number))
            cells.append(_Cell(number, index, cell, column, span, row_span))
            for covered in range(column, column + span):
                spanned[covered] = number + row_span - 1
        out.append(cells)
    return out


def table_block(measurer, table, formats, widths, measure_cell, apart=True, page=None):
    """The measured table block of an exported table; `formats` is its
    TableFormat (or None for the defaults), `widths` its column widths in
    px. With `apart` false (a table in a cell, whose place on the page is
    not known) a side that draws different lines along its length draws
    its first stretch's all along. `page`, the layout options' page of
    the body it stands in (None elsewhere), lets a floating table float
    (see the module's notes)."""
    columns = len(widths)
    rows = _cells(table, columns)
    exported_rows = table["rows"]
    block_rows, row_heights = [], []
    for number, cells in enumerate(rows):
        row_format = formats.rows[number] if formats and number < len(formats.rows) else None
        for cell in cells:
            _measure(measurer, cell, formats, widths, measure_cell, apart)
        height = max([cell.height for cell in cells if cell.row_span == 1] + [0.0])
        if row_format is not None and row_format.height:
            wanted = row_format.height / TWIPS_PER_PX
            height = wanted if row_format.rule == "exact" else max(height, wanted)
        row_heights.append(height)
    # A cell spanning rows grows the last of them when its content needs more.
    for cells in rows:
        for cell in cells:
            if cell.row_span > 1:
                last = cell.row + cell.row_span - 1
                short = cell.height - sum(row_heights[cell.row:last + 1])
                exact = formats and last < len(formats.rows) and formats.rows[last].rule == "exact"
                if short > 0 and not exact:
                    row_heights[last] += short
    # Turned text runs along its rows' height: cut across a page, it would
    # be cut along its lines.
    turned_rows = {number for cells in rows for cell in cells if cell.direction
                   for number in range(cell.row, cell.row + cell.row_span)}
    measure_rows = []
    for number, cells in enumerate(rows):
        row_format = formats.rows[number] if formats and number < len(formats.rows) else None
        row = {"id": measurer.block_id(), "cells": [],
               "isHeader": bool(exported_rows[number].get("header"))}
        if row_format is not None:
            if row_format.height:
                row["height"] = row_format.height / TWIPS_PER_PX
                row["heightRule"] = row_format.rule or "atLeast"
            if row_format.cant_split:
                row["cantSplit"] = True
        if number in turned_rows:
            row["cantSplit"] = True
        measure_cells = []
        for cell in cells:
            row["cells"].append(cell.block)
            measure_cells.append({"blocks": [m["measure"] for m in cell.measured],
                                  "width": cell.block["width"],
                                  "height": cell.height,
                                  "colSpan": cell.span, "rowSpan": cell.row_span})
        block_rows.append(row)
        measure_rows.append({"cells": measure_cells, "height": row_heights[number]})
    block = {"kind": "table", "id": measurer.block_id(), "rows": block_rows,
             "columnWidths": list(widths)}
    if formats is not None:
        block.update(_placement(formats))
    out = {"block": block,
           "measure": {"kind": "table", "rows": measure_rows, "columnWidths": list(widths),
                       "totalWidth": sum(widths), "totalHeight": sum(row_heights)}}
    if formats is not None and formats.position is not None:
        place = floating_place(formats.position, block.get("justification"), sum(widths),
                               sum(row_heights), page if apart else None)
        if isinstance(place, dict):
            block["floating"] = place
        else:
            out["leftOut"] = place
    rules = _rules(rows, widths, formats is not None and formats.bidi)
    if rules:
        headers = next((at for at, row in enumerate(exported_rows) if not row.get("header")),
                       len(exported_rows))
        out["rules"] = TableRules(rules, row_heights, headers)
    return out


def floating_place(position, justification, width, height, page):
    """The layout's "floating" place of a table (TableFormat.position) of
    `width` by `height` px, when it floats on `page` (the layout options'
    page; None where the table does not stand on the body's page), else
    the kind it is counted as, laid in the flow. It floats when the
    layout, wherever it places it, finds less than WRAP_ROOM_PX beside it
    on both sides of its column; and when it fits in an empty column,
    which the layout otherwise fills with it row by row."""
    if page is None:
        return IN_FLOW
    size, margins = page["pageSize"], page["margins"]
    if height > size["h"] - margins["top"] - margins["bottom"]:
        return IN_FLOW
    place = {name: value if isinstance(value, str) else value / TWIPS_PER_PX
             for name, value in position.items()}
    for column in column_edges(page):
        for x in _xs(place, justification, width, size["w"], margins, column):
            left = x - place.get("leftFromText", 0.0) - column[0]
            right = column[1] - (x + width + place.get("rightFromText", 0.0))
            if left >= WRAP_ROOM_PX or right >= WRAP_ROOM_PX:
                return TEXT_BESIDE
    return place


def _xs(place, justification, width, page_width, margins, column):
    """The xs the layout may give a floating table of `width` px in a
    column: one, or on the left and on the right for an alignment that
    turns with the page's side."""
    anchor = place.get("horzAnchor")
    if anchor == "page":
        start, end = 0.0, page_width
    elif anchor == "text":
        start, end = column
    else:
        start, end = margins["left"], page_width - margins["right"]
    if "tblpX" in place:
        return [start + place["tblpX"]]
    align = place.get("tblpXSpec", justification)
    if align == "right":
        return [end - width]
    if align == "center":
        return [start + (end - start - width) / 2]
    if align in ("inside", "outside"):
        return [start, end - width]
    return [start]


class TableRules(collections.namedtuple("TableRules", "rules heights headers")):
    """The stretches of cell sides a table draws besides its cells'
    borders: each rule a dict of "x1" and "x2", px from the table's left
    edge, "row1" and "row2", the rows at whose tops it starts and ends (the
    same for a rule across), and "line", the cell border it draws; with the
    rows' heights and the count of header rows repeated on later pages."""


def _rules(rows, widths, bidi):
    """The rules of the stretches of the cells' sides that differ along
    one side (see TableFormat.edge_stretches)."""
    edges = [0.0]
    for width in widths:
        edges.append(edges[-1] + width)
    total = edges[-1]

    def x(column):
        return total - edges[column] if bidi else edges[column]

    out = []
    for cells in rows:
        for cell in cells:
            last = cell.row + cell.row_span
            for side, first, end, line in cell.stretches:
                if side == "bottom":
                    x1, x2 = sorted((x(first), x(end)))
                    out.append({"x1": x1, "x2": x2, "row1": last, "row2": last,
                                "line": _border_spec(line)})
                else:
                    # The page's right side of a cell is its end in a
                    # left-to-right table, its start in a right-to-left one.
                    end_side = (side == "right") != bool(bidi)
                    at = x(cell.column + cell.span if end_side else cell.column)
                    out.append({"x1": at, "x2": at, "row1": first, "row2": end,
                                "line": _border_spec(line)})
    return out


def _placement(formats):
    """The table block's placement keys: alignment, indent, direction,
    background, and its left cell margin, by which the table moves left so
    that its text lines up with the text around it."""
    out = {"cellMarginLeft": formats.margins["left"] / TWIPS_PER_PX}
    justification = formats.placement()
    if justification:
        out["justification"] = justification
    if formats.indent and not formats.bidi:
        out["indent"] = formats.indent / TWIPS_PER_PX
    if formats.bidi:
        out["bidi"] = True
    if formats.background:
        out["background"] = formats.background
    return out


def _stretches(formats, cell):
    """The stretches of a cell's sides that draw different lines along one
    side, each (side, first, end, Line): its bottom, its right and, at the
    table's left edge, its left (inside, the cell beside it draws that
    edge as its right)."""
    outer = cell.column + cell.span >= formats.columns if formats.bidi else cell.column == 0
    out = []
    for side, stretches in formats.edge_stretches(cell.row, cell.index, cell.row_span).items():
        if len(stretches) > 1 and (side != "left" or outer):
            out += [(side, first, end, line) for first, end, line in stretches if line]
    return out


def _turned_room(formats, cell):
    """The length, in px, a turned cell's text may run to: the height its
    rows set (exact or at least), else as far as it goes."""
    spanned = formats.rows[cell.row:cell.row + cell.row_span]
    if len(spanned) < cell.row_span or not all(row.height for row in spanned):
        return LONGEST_TURNED_PX
    return sum(row.height for row in spanned) / TWIPS_PER_PX


def _turned_length(measured):
    """The length, in px, turned blocks run to: the longest of their lines
    from its paragraph's start indent to its end indent, and the widest of
    the other blocks."""
    longest = 0.0
    for item in measured:
        measure = item["measure"]
        if measure.get("kind") != "paragraph":
            longest = max(longest, measure.get("totalWidth") or measure.get("width") or 0.0)
            continue
        indent = (item["block"].get("attrs") or {}).get("indent") or {}
        left, right = indent.get("left", 0.0), max(indent.get("right", 0.0), 0.0)
        first = left + indent.get("firstLine", 0.0) - indent.get("hanging", 0.0)
        for number, line in enumerate(measure.get("lines", ())):
            start = max(first if number == 0 else left, 0.0)
            longest = max(longest, start + line["width"] + right)
    return longest


def _measure(measurer, cell, formats, widths, measure_cell, apart):
    """Measures a cell's content at the width its margins and left border
    leave (turned text: at the length its rows give it less its top and
    bottom margins), and writes its block."""
    width = sum(widths[cell.column:cell.column + cell.span])
    if cell.index is None:  # the room before a row's first cell
        margins = {"top": 0, "bottom": 0, "left": 0, "right": 0}
        # The edge it shares with the first cell is drawn as that cell says.
        edges = {"right": formats.cell_edges(cell.row, 0).get("left")} if formats else {}
        background, valign = None, None
    elif formats is not None:
        margins = {side: value / TWIPS_PER_PX for side, value in formats.cell_margins(
            cell.row, cell.index).items()}
        edges = formats.cell_edges(cell.row, cell.index, cell.row_span)
        if apart:
            cell.stretches = _stretches(formats, cell)
        else:
            for side, stretches in formats.edge_stretches(cell.row, cell.index,
                                                          cell.row_span).items():
                edges[side] = stretches[0][2]
        background = formats.cell_shading(cell.row, cell.index)
        valign = formats.cell_valign(cell.row, cell.index)
        cell.direction = formats.cell_direction(cell.row, cell.index)
    else:
        margins = {"top": 0, "bottom": 0, "left": 108 / TWIPS_PER_PX, "right": 108 / TWIPS_PER_PX}
        edges, background, valign = {}, None, None
    lines = {side: line for side, line in edges.items() if line is not None}
    left = border_px(lines["left"]) if "left" in lines else 0.0
    room = max(width - margins["left"] - margins["right"] - left, 1.0)
    if cell.direction:
        room = max(_turned_room(formats, cell) - margins["top"] - margins["bottom"], 1.0)
    cell.measured = measure_cell(cell.exported["blocks"], room, cell.row, cell.index) if (
        cell.index is not None) else []
    top = border_px(lines["top"]) if "top" in lines and cell.row == 0 else 0.0
    # A bottom drawn in stretches takes the room of its widest line.
    bottom = max([border_px(line) for side, _, _, line in cell.stretches if side == "bottom"]
                 + [border_px(lines["bottom"]) if "bottom" in lines else 0.0])
    # Turned, the cell's blocks stand side by side across it, and its rows
    # need the length of its longest line.
    extent = _turned_length(cell.measured) if cell.direction else stacked_height(cell.measured)
    cell.height = extent + margins["top"] + margins["bottom"] + top + bottom
    block = {"id": measurer.block_id(), "blocks": [m["block"] for m in cell.measured],
             "colSpan": cell.span, "width": width, "padding": margins}
    if cell.direction:
        block["textDirection"] = cell.direction
    if cell.row_span > 1:
        block["rowSpan"] = cell.row_span
    if lines:
        block["borders"] = {side: _border_spec(line) for side, line in lines.items()}
    if background:
        block["background"] = background
    if valign:
        block["verticalAlign"] = valign
    cell.block = block
