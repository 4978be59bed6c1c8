"""A small text measurer for laying documents out with tarnwickdale_docx.

The engine measures no text: `Document.layout` places blocks whose lines the
caller has already broken and measured. This module is such a caller, as small
as the sample needs. It reads advance widths from TrueType faces with
fontTools, breaks each paragraph's runs at spaces into lines no wider than the
text width, and writes the layout envelope's paragraph blocks (runs with their
family, size, bold and italic) with typeset lines whose `runAdvances` place
every run piece, and table blocks whose cells hold measured paragraphs.

    measurer = Measurer("DejaVu Sans", {(False, False): Face.read("DejaVuSans.ttf"),
                                        (True, False): Face.read("DejaVuSans-Bold.ttf")})
    measurer.register(doc)           # the faces it measures with paint the page
    envelope, skipped = document_envelope(doc, measurer)
    layout = doc.layout(envelope)

Lengths are CSS pixels (96 per inch); font sizes are points. The module gives
run formatting as written, not resolved through styles, so the sizes, spacing
and indents of paragraphs come from the small style table below.
"""

import collections
import io
import math
import re

TWIPS_PER_PX = 15
PX_PER_PT = 96 / 72
DEFAULT_TAB = 48  # half an inch, where a tab with no stop of its own lands
# What a word processor leaves between a cell's edges and its text: 0.08 in.
CELL_PADDING = 108 / TWIPS_PER_PX
CELL_BORDER = {"width": 1, "color": "#000000", "style": "single"}

# A page of 8.5 by 11 inches with 1 inch margins, in px.
DEFAULT_PAGE = {"pageSize": {"w": 816, "h": 1056},
                "margins": {"top": 96, "right": 96, "bottom": 96, "left": 96}}


class ParagraphStyle(collections.namedtuple(
        "ParagraphStyle", "size bold before after line_spacing indent keep_next")):
    """Size in points; spacing before and after and the left indent in px;
    line_spacing multiplies a line's natural height."""


def _style(size=11, bold=False, before=0.0, after=8 * PX_PER_PT, line_spacing=1.08, indent=0.0,
           keep_next=False):
    return ParagraphStyle(size, bold, before, after, line_spacing, indent, keep_next)


BODY_STYLE = _style()
STYLES = {
    "Title": _style(size=24),
    "Heading1": _style(size=16, bold=True, before=12 * PX_PER_PT, keep_next=True),
    "Heading2": _style(size=13, bold=True, before=2 * PX_PER_PT, keep_next=True),
    "Heading3": _style(size=12, bold=True, before=2 * PX_PER_PT, keep_next=True),
    "ListParagraph": _style(indent=48),
}


def paragraph_style(style_id, in_cell=False):
    style = STYLES.get(style_id, BODY_STYLE)
    # Text in table cells sits close: no space after a paragraph there.
    return style._replace(after=0.0) if in_cell else style


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


class Face:
    """The horizontal metrics of one TrueType face, in font units."""

    def __init__(self, data):
        from fontTools.ttLib import TTFont  # only a caller that measures needs fontTools

        self.data = data
        font = TTFont(io.BytesIO(data), lazy=True)
        self.units_per_em = font["head"].unitsPerEm
        hhea = font["hhea"]
        self.ascender = hhea.ascent
        self.descender = -hhea.descent
        self.line_gap = hhea.lineGap
        metrics = font["hmtx"].metrics
        self.advances = {code: metrics[name][0] for code, name in font.getBestCmap().items()}
        # A character the face lacks paints as its first glyph, the missing-glyph box.
        self.missing = metrics[font.getGlyphOrder()[0]][0]

    @classmethod
    def read(cls, path):
        with open(str(path), "rb") as handle:
            return cls(handle.read())

    def width(self, text, size):
        """The advance of `text` at `size` px."""
        units = sum(self.advances.get(ord(c), self.missing) for c in text)
        return units * size / self.units_per_em

    def ascent(self, size):
        return self.ascender * size / self.units_per_em

    def descent(self, size):
        return self.descender * size / self.units_per_em

    def height(self, size):
        return (self.ascender + self.descender + self.line_gap) * size / self.units_per_em


class Run(collections.namedtuple("Run", "kind text size bold italic superscript subscript")):
    """One piece of a paragraph: kind "text", "tab" or "lineBreak"; size in points."""


def text_run(text, size, bold=False, italic=False, superscript=False, subscript=False):
    return Run("text", text, size, bold, italic, superscript, subscript)


def tab_run(size):
    return Run("tab", "", size, False, False, False, False)


def line_break_run(size):
    return Run("lineBreak", "", size, False, False, False, False)


class _Atom:
    """What a line break cannot split: a word (which may cross run
    boundaries), a stretch of spaces, a tab or a line break. Each piece is
    [run index, start, end, advance], offsets in UTF-16 units of the run."""

    def __init__(self, kind, piece):
        self.kind = kind
        self.pieces = [piece]

    @property
    def width(self):
        return sum(piece[3] for piece in self.pieces)


class Measurer:
    """Measures paragraphs and tables in one family: a face for each
    (bold, italic) pair it has, the regular face standing in for the rest."""

    def __init__(self, family, faces):
        self.family = family
        self.faces = dict(faces)
        if (False, False) not in self.faces:
            raise ValueError("a measurer needs the regular face of %s" % family)
        self._next_id = 0

    def face(self, bold, italic):
        return (self.faces.get((bold, italic)) or self.faces.get((bold, False))
                or self.faces[(False, False)])

    def register(self, document):
        """Registers on `document`, under this family, the face this measurer
        measures each style with, so the page paints what was measured."""
        for bold in (False, True):
            for italic in (False, True):
                document.register_font(self.family, self.face(bold, italic).data, bold=bold,
                                       italic=italic)

    def block_id(self):
        self._next_id += 1
        return self._next_id

    def _size_px(self, run):
        size = run.size * PX_PER_PT
        # The display list draws raised and lowered text at three quarters size.
        return size * 0.75 if run.superscript or run.subscript else size

    def _atoms(self, runs):
        atoms = []
        for index, run in enumerate(runs):
            if run.kind != "text":
                atoms.append(_Atom(run.kind, [index, 0, 1, 0.0]))
                continue
            face, size, offset = self.face(run.bold, run.italic), self._size_px(run), 0
            for chunk in re.findall(r" +|[^ ]+", run.text):
                units = utf16_length(chunk)
                piece = [index, offset, offset + units, face.width(chunk, size)]
                kind = "space" if chunk[0] == " " else "word"
                # A word or a stretch of spaces goes on across a run boundary.
                if offset == 0 and atoms and atoms[-1].kind == kind:
                    atoms[-1].pieces.append(piece)
                else:
                    atoms.append(_Atom(kind, piece))
                offset += units
        return atoms

    def break_lines(self, runs, width):
        """The lines of a paragraph as lists of atoms, with the width of each
        line's content (trailing spaces left out). A line holds as many words
        as fit in `width`; a word wider than the line takes a line of its own
        and overflows it."""
        lines = []
        current, x, pending = [], 0.0, 0.0
        for atom in self._atoms(runs):
            if atom.kind == "space":
                current.append(atom)
                if len(current) == 1:
                    x += atom.width  # spaces that open a line take room
                else:
                    pending += atom.width
                continue
            if atom.kind == "lineBreak":
                current.append(atom)
                lines.append((current, x))
                current, x, pending = [], 0.0, 0.0
                continue
            advance = tab_advance(x + pending) if atom.kind == "tab" else atom.width
            if current and x + pending + advance > width:
                lines.append((current, x))
                current, x, pending = [], 0.0, 0.0
                advance = tab_advance(0.0) if atom.kind == "tab" else advance
            if atom.kind == "tab":
                atom.pieces[0][3] = advance
            current.append(atom)
            x += pending + advance
            pending = 0.0
        if current or not lines or lines[-1][0][-1].kind == "lineBreak":
            lines.append((current, x))  # a closing line break opens a last, empty line
        return lines

    def paragraph(self, runs, width, style=BODY_STYLE):
        """A measured paragraph block: `runs` broken into lines within
        `width` px less the style's indent."""
        text_width = max(width - style.indent, 1.0)
        lines = []
        previous_end = None
        for atoms, used in self.break_lines(runs, text_width):
            pieces = [piece for atom in atoms for piece in atom.pieces]
            if pieces:
                head, tail = pieces[0][:2], [pieces[-1][0], pieces[-1][2]]
            else:
                # An empty paragraph, or the line a closing line break opens.
                head = tail = previous_end or [0, 0]
            previous_end = tail
            lines.append(self._line(runs, pieces, head, tail, used, style))
        attrs = {"spacing": {"before": style.before, "after": style.after},
                 "spacingExplicit": {"before": style.before > 0}}
        if style.indent:
            attrs["indent"] = {"left": style.indent}
        if style.keep_next:
            attrs["keepNext"] = True
        block = {"kind": "paragraph", "id": self.block_id(),
                 "runs": [self._run_json(run) for run in runs], "attrs": attrs}
        height = sum(line["lineHeight"] for line in lines)
        return {"block": block,
                "measure": {"kind": "paragraph", "lines": lines, "totalHeight": height}}

    def _line(self, runs, pieces, head, tail, used, style):
        # An empty line is as tall as the paragraph's own text would be.
        sized = list({piece[0]: runs[piece[0]] for piece in pieces}.values()) or [
            text_run("", style.size, style.bold)]
        metrics = [(self.face(run.bold, run.italic), run.size * PX_PER_PT) for run in sized]
        ascent = max(face.ascent(size) for face, size in metrics)
        descent = max(face.descent(size) for face, size in metrics)
        natural = max(face.height(size) for face, size in metrics)
        height = natural * style.line_spacing
        # The room line spacing adds is shared above and below the text.
        ascent += (height - natural) / 2
        advances = []
        for index, start, end, advance in pieces:
            last = advances[-1] if advances else None
            if last and last["runIndex"] == index and last["endChar"] == start:
                last["endChar"] = end
                last["advance"] += advance
            else:
                advances.append({"runIndex": index, "startChar": start, "endChar": end,
                                 "advance": advance})
        for entry in advances:
            entry["advance"] = round(entry["advance"], 3)
        return {"headRun": head[0], "headChar": head[1], "tailRun": tail[0],
                "tailChar": tail[1], "width": round(used, 3), "ascent": round(ascent, 3),
                "descent": round(descent, 3), "lineHeight": round(height, 3),
                "runAdvances": advances}

    def _run_json(self, run):
        if run.kind == "lineBreak":
            return {"kind": "lineBreak"}
        out = {"kind": run.kind}
        if run.kind == "text":
            out["text"] = run.text
        out.update({"fontFamily": self.family, "fontSize": run.size, "bold": run.bold,
                    "italic": run.italic})
        if run.superscript:
            out["superscript"] = True
        if run.subscript:
            out["subscript"] = True
        return out

    def table(self, rows, column_widths):
        """A measured table block. `rows` holds, per row, whether it repeats
        as a header and its cells, each with its first grid column, the number
        of columns it spans and its measured blocks, laid out within
        `cell_width(...)`."""
        block_rows, measure_rows, total = [], [], 0.0
        for header, cells in rows:
            block_cells, measure_cells, row_height = [], [], 0.0
            for column, span, measured in cells:
                width = sum(column_widths[column:column + span])
                height = sum(block_height(m["measure"]) for m in measured)
                block_cells.append({
                    "id": self.block_id(), "blocks": [m["block"] for m in measured],
                    "colSpan": span, "width": width,
                    "padding": {"top": 0, "right": CELL_PADDING, "bottom": 0,
                                "left": CELL_PADDING},
                    "borders": {edge: dict(CELL_BORDER)
                                for edge in ("top", "right", "bottom", "left")}})
                measure_cells.append({"blocks": [m["measure"] for m in measured],
                                      "width": width, "height": height, "colSpan": span})
                row_height = max(row_height, height)
            block_rows.append({"id": self.block_id(), "cells": block_cells, "isHeader": header})
            measure_rows.append({"cells": measure_cells, "height": row_height})
            total += row_height
        return {"block": {"kind": "table", "id": self.block_id(), "rows": block_rows,
                          "columnWidths": list(column_widths)},
                "measure": {"kind": "table", "rows": measure_rows,
                            "columnWidths": list(column_widths),
                            "totalWidth": sum(column_widths), "totalHeight": total}}


def cell_width(column_widths, column, span):
    """The width a cell's text is laid out in: the cell less its padding and
    its left border, which the display list puts before the text."""
    return sum(column_widths[column:column + span]) - 2 * CELL_PADDING - CELL_BORDER["width"]


def tab_advance(position):
    return (math.floor(position / DEFAULT_TAB) + 1) * DEFAULT_TAB - position


def block_height(measure):
    return measure.get("totalHeight", measure.get("height", 0))


# -- A document's body as a layout envelope --------------------------------

def page_options(document):
    """The layout options of the first section's page, in px, and a note when
    the package gives none and the default page stands in."""
    sections = document.sections()
    if sections:
        section = sections[0]
        values = (section.page_width, section.page_height, section.margin_top,
                  section.margin_right, section.margin_bottom, section.margin_left)
        if all(value is not None for value in values):
            w, h, top, right, bottom, left = (value / TWIPS_PER_PX for value in values)
            if w - left - right > 0 and h - top - bottom > 0:
                return {"pageSize": {"w": w, "h": h},
                        "margins": {"top": top, "right": right, "bottom": bottom,
                                    "left": left}}, None
    note = ("the first section gives no page size and margins that leave room for text; "
            "using the default page (8.5 x 11 in, 1 in margins)")
    return {"pageSize": dict(DEFAULT_PAGE["pageSize"]),
            "margins": dict(DEFAULT_PAGE["margins"])}, note


def text_width(options):
    margins = options["margins"]
    return options["pageSize"]["w"] - margins["left"] - margins["right"]


class _BodyWalk:
    """The body's paragraphs and tables, in the order of the structured
    export, measured into blocks; tables take their column widths from the
    model's tables, found by their place among the tables of their story."""

    def __init__(self, document, measurer):
        self.measurer = measurer
        self.skipped = collections.Counter()
        self.tables = top_level_tables(document.tables())

    def blocks(self, exported, width, model_tables, in_cell=False):
        out = []
        for block in exported:
            kind = block["kind"]
            if kind in ("paragraph", "heading", "listItem"):
                out.append(self.paragraph(block, width, in_cell))
            elif kind == "table":
                index = block["anchor"].get("tableIndex")
                model = model_tables[index] if index is not None and index < len(
                    model_tables) else None
                out.append(self.table(block["table"], width, model))
            elif kind == "contentControl":
                out.extend(self.blocks(block.get("blocks", []), width, model_tables, in_cell))
            else:
                self.skipped[kind + " block"] += 1
        return out

    def paragraph(self, block, width, in_cell):
        data = block["paragraph"]
        style = paragraph_style(data["styleId"], in_cell)
        runs = []
        listed = block.get("list")
        if listed and not listed.get("markerHidden"):
            runs += [text_run(listed.get("marker") or "", style.size, style.bold),
                     tab_run(style.size)]
        self.inlines(data["inlines"], style, runs)
        return self.measurer.paragraph(runs, width, style)

    def inlines(self, inlines, style, runs):
        for inline in inlines:
            kind = inline["kind"]
            marks = {mark["kind"] for mark in inline.get("marks") or ()}
            if kind == "text":
                runs.append(text_run(inline["text"], style.size, style.bold or "bold" in marks,
                                     "italic" in marks, "superscript" in marks,
                                     "subscript" in marks))
            elif kind == "tab":
                runs.append(tab_run(style.size))
            elif kind == "break":
                runs.append(line_break_run(style.size))
            elif kind == "noteReference":
                runs.append(text_run(str(inline.get("noteId", "")), style.size, style.bold,
                                     superscript=True))
            elif kind == "field" and (inline.get("cachedResult") or {}).get("inlines"):
                self.inlines(inline["cachedResult"]["inlines"], style, runs)
            elif kind == "contentControl" and inline.get("inlines"):
                self.inlines(inline["inlines"], style, runs)
            else:
                self.skipped[kind + " inline"] += 1

    def table(self, table, width, model):
        columns = max(table["gridColumns"], 1)
        widths = None
        if model is not None and model.column_widths and len(model.column_widths) == columns:
            widths = [value / TWIPS_PER_PX for value in model.column_widths]
        if not widths or not all(value > 0 for value in widths):
            widths = [width / columns] * columns
        rows = []
        for number, row in enumerate(table["rows"]):
            model_cells = model.rows[number].cells if model and number < len(model.rows) else []
            cells = []
            for position, cell in enumerate(row["cells"]):
                column = min(cell["column"], columns - 1)
                span = max(1, min(cell["gridSpan"], columns - column))
                nested = top_level_tables(model_cells[position].tables) if position < len(
                    model_cells) else []
                inner = self.blocks(cell["blocks"], cell_width(widths, column, span), nested,
                                    in_cell=True)
                cells.append((column, span, inner))
            rows.append((bool(row.get("header")), cells))
        return self.measurer.table(rows, widths)


def top_level_tables(tables):
    """The tables of a list that every table precedes its nested ones in
    which are not nested in another."""
    out, at = [], 0
    while at < len(tables):
        table = tables[at]
        out.append(table)
        at += 1 + sum(len(cell.tables) for row in table.rows for cell in row.cells)
    return out


def document_envelope(document, measurer):
    """The layout envelope of the body's paragraphs and tables, on the first
    section's page; with a count of what was left out by kind, and a note
    when the default page stood in."""
    options, note = page_options(document)
    exported = document.export_structured(revision_view="accepted", stories=["body"])
    body = next((story for story in exported["stories"] if story["kind"] == "body"), None)
    walk = _BodyWalk(document, measurer)
    measured = walk.blocks(body["blocks"] if body else [], text_width(options), walk.tables)
    return {"measured": measured, "options": options}, walk.skipped, note
