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
    envelope, skipped, note = document_envelope(doc, measurer)
    layout = doc.layout(envelope)

Lengths are CSS pixels (96 per inch); font sizes are points. The module gives
run formatting as written, not resolved through styles, so the sizes, spacing
and indents of paragraphs come from the small style table below. A paragraph's
alignment and direction, and the first section's columns, are read from the
package's XML (`PackageFormat`), resolved through the styles part: the engine
places each line by them, and the measurer breaks lines at the column's width.
"""

import collections
import io
import itertools
import math
import posixpath
import re
import unicodedata
import zipfile
import xml.etree.ElementTree as ElementTree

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


# Characters that make their neighbours join without taking a joined form
# themselves: the tatweel and the zero width joiner.
JOIN_CAUSING = {0x0640, 0x200D}


class Face:
    """The horizontal metrics of one TrueType face, in font units, and the
    joined forms its letters take inside a word (Arabic script, say), so a
    word is measured as wide as the painter shapes it."""

    joining = {}  # character -> "D" (joins on both sides) or "R" (on its right only)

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
        self.glyphs = font.getBestCmap()
        self.glyph_advances = {name: metric[0] for name, metric in metrics.items()}
        self.advances = {code: metrics[name][0] for code, name in self.glyphs.items()}
        # A character the face lacks paints as its first glyph, the missing-glyph box.
        self.missing = metrics[font.getGlyphOrder()[0]][0]
        self._read_forms(font)

    def _read_forms(self, font):
        """The initial, medial and final forms of the face's letters and its
        required ligatures, whatever the script they are listed under."""
        self.forms = {"init": {}, "medi": {}, "fina": {}}
        self.ligatures = {}  # first glyph -> [(the glyphs after it, the ligature)]
        if "GSUB" not in font:
            return
        table = font["GSUB"].table
        for record in table.FeatureList.FeatureRecord if table.FeatureList else ():
            tag = record.FeatureTag
            if tag not in self.forms and tag != "rlig":
                continue
            for index in record.Feature.LookupListIndex:
                lookup = table.LookupList.Lookup[index]
                for sub in lookup.SubTable:
                    sub = getattr(sub, "ExtSubTable", sub)
                    if tag == "rlig" and hasattr(sub, "ligatures"):
                        for first, ligatures in sub.ligatures.items():
                            self.ligatures.setdefault(first, []).extend(
                                (tuple(ligature.Component), ligature.LigGlyph)
                                for ligature in ligatures)
                    elif tag != "rlig" and hasattr(sub, "mapping"):
                        self.forms[tag].update(sub.mapping)
        self.joining = {}
        for code, name in self.glyphs.items():
            if name in self.forms["init"] or name in self.forms["medi"]:
                self.joining[code] = "D"
            elif name in self.forms["fina"]:
                self.joining[code] = "R"

    @classmethod
    def read(cls, path):
        with open(str(path), "rb") as handle:
            return cls(handle.read())

    def width(self, text, size):
        """The advance of `text` at `size` px."""
        if self.joining and any(ord(c) in self.joining for c in text):
            units = self._joined_units(text)
        else:
            units = sum(self.advances.get(ord(c), self.missing) for c in text)
        return units * size / self.units_per_em

    def _joined_units(self, text):
        """The advance of a text whose letters join: each letter in the form
        its neighbours give it (marks between letters do not part them),
        then the required ligatures."""
        kinds = ["T" if unicodedata.category(c) == "Mn" else
                 "C" if ord(c) in JOIN_CAUSING else self.joining.get(ord(c)) for c in text]
        letters = [at for at, kind in enumerate(kinds) if kind != "T"]
        names = []
        for at, char in enumerate(text):
            name = self.glyphs.get(ord(char))
            kind = kinds[at]
            if name is not None and kind in ("D", "R"):
                place = letters.index(at)
                before = kinds[letters[place - 1]] if place else None
                after = kinds[letters[place + 1]] if place + 1 < len(letters) else None
                joins_before = before in ("D", "C")
                joins_after = kind == "D" and after in ("D", "R", "C")
                form = ("medi" if joins_before and joins_after else "init" if joins_after
                        else "fina" if joins_before else None)
                name = self.forms[form].get(name, name) if form else name
            names.append(name)
        at, units = 0, 0
        while at < len(names):
            name, step = names[at], 1
            for rest, ligature in self.ligatures.get(name, ()):
                if tuple(names[at + 1:at + 1 + len(rest)]) == rest:
                    name, step = ligature, 1 + len(rest)
                    break
            units += self.missing if name is None else self.glyph_advances.get(name,
                                                                                self.missing)
            at += step
        return units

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
        self.missing_glyphs = 0  # characters measured that their face lacks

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
                self.missing_glyphs += sum(
                    ord(c) not in face.advances and unicodedata.category(c)[0] not in "CZ"
                    for c in chunk)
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

    def paragraph(self, runs, width, style=BODY_STYLE, alignment=None, rtl=False):
        """A measured paragraph block: `runs` broken into lines within
        `width` px less the style's indent. `alignment` is the engine's
        keyword ("right", "center" or "justify"; None for the start side)
        and `rtl` makes the paragraph right-to-left: the engine places each
        line by them, the lines break as for any other paragraph."""
        text_width = max(width - style.indent, 1.0)
        # Lines holding right-to-left text carry their pieces' bidi levels and
        # display order; a justified line gives each single space on its own,
        # the pieces the engine widens.
        bidi = rtl or any(run.kind == "text" and _char_class(c) == "R"
                          for run in runs for c in run.text)
        lines = []
        previous_end = None
        for atoms, used in self.break_lines(runs, text_width):
            pieces = [piece + [atom.kind] for atom in atoms for piece in atom.pieces]
            if pieces:
                head, tail = pieces[0][:2], [pieces[-1][0], pieces[-1][2]]
            else:
                # An empty paragraph, or the line a closing line break opens.
                head = tail = previous_end or [0, 0]
            previous_end = tail
            lines.append(self._line(runs, pieces, head, tail, used, style,
                                    placed=bidi or alignment is not None,
                                    justify=alignment == "justify",
                                    base_level=(1 if rtl else 0) if bidi else None))
        attrs = {"spacing": {"before": style.before, "after": style.after},
                 "spacingExplicit": {"before": style.before > 0}}
        if alignment:
            attrs["alignment"] = alignment
        if rtl:
            attrs["bidi"] = True
        if style.indent:
            attrs["indent"] = {"left": style.indent}
        if style.keep_next:
            attrs["keepNext"] = True
        block = {"kind": "paragraph", "id": self.block_id(),
                 "runs": [self._run_json(run) for run in runs], "attrs": attrs}
        height = sum(line["lineHeight"] for line in lines)
        return {"block": block,
                "measure": {"kind": "paragraph", "lines": lines, "totalHeight": height}}

    def _line(self, runs, pieces, head, tail, used, style, placed=False, justify=False,
              base_level=None):
        """One typeset line. Each piece is [run index, start, end, advance,
        atom kind]. A line the engine places by alignment or direction
        leaves out its trailing spaces, which hang past its end and take no
        room; `base_level`, when given, makes the pieces bidi slices."""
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
        if placed:
            end = len(pieces)
            while end and pieces[end - 1][4] == "space":
                end -= 1
            pieces = pieces[:end] or pieces
        levels = [None] * len(pieces)
        if base_level is not None:
            pieces = [part for piece in pieces for part in self._direction_parts(runs, piece)]
            levels = _bidi_levels([piece[5] for piece in pieces], base_level)
        advances = []
        apart = False  # the last entry is a single space kept apart
        for (index, start, end, advance, kind, *_), level in zip(pieces, levels):
            last = advances[-1] if advances else None
            single_space = justify and kind == "space" and end - start == 1
            if (last and last["runIndex"] == index and last["endChar"] == start
                    and last.get("bidiLevel") == level and not (single_space or apart)):
                last["endChar"] = end
                last["advance"] += advance
            else:
                advances.append({"runIndex": index, "startChar": start, "endChar": end,
                                 "advance": advance})
                if level is not None:
                    advances[-1]["bidiLevel"] = level
            apart = single_space
        for entry in advances:
            entry["advance"] = round(entry["advance"], 3)
        line = {"headRun": head[0], "headChar": head[1], "tailRun": tail[0],
                "tailChar": tail[1], "width": round(used, 3), "ascent": round(ascent, 3),
                "descent": round(descent, 3), "lineHeight": round(height, 3)}
        if base_level is None:
            line["runAdvances"] = advances
        else:
            for entry, position in zip(advances, _visual_order(
                    [entry["bidiLevel"] for entry in advances])):
                entry["visualOrder"] = position
            line["bidiSlices"] = advances
        return line

    def _direction_parts(self, runs, piece):
        """A piece cut where the direction of its characters changes, each
        part with its bidi class: "L", "R", "D" (digits) or "N" (neutral);
        "S" for a tab or a line break."""
        index, start, end, advance, kind = piece
        run = runs[index]
        if run.kind != "text":
            return [piece + ["S"]]
        text = run.text.encode("utf-16-le")[2 * start:2 * end].decode("utf-16-le", "replace")
        face, size = self.face(run.bold, run.italic), self._size_px(run)
        parts, at = [], start
        for direction, chars in itertools.groupby(text, _char_class):
            chars = "".join(chars)
            units = utf16_length(chars)
            parts.append([index, at, at + units, face.width(chars, size), kind, direction])
            at += units
        return parts or [piece + ["N"]]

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


# -- Bidi levels of a line's pieces -----------------------------------------

def _strong_class(text):
    """The direction of a text's first strong letter: "L", "R", or None."""
    return next((kind for kind in map(_char_class, text) if kind in ("L", "R")), None)


def _char_class(char):
    kind = unicodedata.bidirectional(char)
    if kind in ("R", "AL"):
        return "R"
    if kind in ("EN", "AN"):
        return "D"
    return "L" if kind == "L" else "N"


def _bidi_levels(classes, base):
    """The embedding level of each piece of a line: letters of the other
    direction go one level up, digits sit as numbers do (left to right, a
    level above right-to-left text), and neutral pieces between two pieces
    of one direction take it, else the paragraph's."""
    strong = "R" if base else "L"
    resolved = []
    for kind in classes:
        if kind == "D":
            # Digits after left-to-right text (or opening a left-to-right
            # line) read as that text does; elsewhere as numbers.
            kind = "L" if strong == "L" else "D"
        elif kind in ("L", "R"):
            strong = kind
        resolved.append(kind)
    directions = ["R" if kind == "D" else kind for kind in resolved]
    for at, kind in enumerate(resolved):
        if kind != "N":
            continue
        before = next((d for d in reversed(directions[:at]) if d != "N"), "S")
        after = next((d for d in directions[at + 1:] if d != "N"), "S")
        resolved[at] = before if before == after and before in ("L", "R") else "S"
    levels = []
    for kind in resolved:
        if kind == "S":
            levels.append(base)
        elif kind == "R":
            levels.append(1)
        else:  # "L" and "D": even, above a right-to-left base
            levels.append(2 if base or kind == "D" else 0)
    return levels


def _visual_order(levels):
    """Each piece's place in display order: from the highest level down to
    the lowest odd one, every run of pieces at that level or above turns
    round."""
    order = list(range(len(levels)))
    odd = [level for level in levels if level % 2]
    if not odd:
        return order
    for level in range(max(levels), min(odd) - 1, -1):
        at = 0
        while at < len(order):
            if levels[order[at]] < level:
                at += 1
                continue
            end = at
            while end < len(order) and levels[order[end]] >= level:
                end += 1
            order[at:end] = reversed(order[at:end])
            at = end
    positions = [0] * len(order)
    for position, piece in enumerate(order):
        positions[piece] = position
    return positions


def cell_width(column_widths, column, span):
    """The width a cell's text is laid out in: the cell less its padding and
    its left border, which the display list puts before the text."""
    return sum(column_widths[column:column + span]) - 2 * CELL_PADDING - CELL_BORDER["width"]


def tab_advance(position):
    return (math.floor(position / DEFAULT_TAB) + 1) * DEFAULT_TAB - position


def block_height(measure):
    return measure.get("totalHeight", measure.get("height", 0))


# -- What the package's XML says of direction, alignment and columns --------

W = "{http://schemas.openxmlformats.org/wordprocessingml/2006/main}"
W14_PARA_ID = "{http://schemas.microsoft.com/office/word/2010/wordml}paraId"
PACKAGE_REL = "{http://schemas.openxmlformats.org/package/2006/relationships}Relationship"
MAX_COLUMNS = 1000  # the most columns the layout options take
DEFAULT_COLUMN_SPACE = 720  # twips between columns when a section names none
# Alignment keywords of a paragraph's "jc", as the engine's keywords; "end"
# lies on the right of a left-to-right paragraph, on the left of a
# right-to-left one, and the start side needs no keyword.
JUSTIFIED = {"both", "distribute", "justify", "thaiDistribute", "lowKashida", "mediumKashida",
             "highKashida"}
# What a run does not paint: its contents are no text of the paragraph.
NOT_TEXT = {W + name for name in ("pPr", "rPr", "del", "moveFrom", "drawing", "pict", "object",
                                  "txbxContent", "instrText", "delText")}


def _on(element):
    """An on/off property: present and not switched off."""
    return element is not None and element.get(W + "val") not in ("0", "false", "off")


def engine_alignment(jc, rtl):
    if jc == "center":
        return "center"
    if jc in JUSTIFIED:
        return "justify"
    if jc in ("right", "end"):
        return "left" if rtl else "right"
    return None


class ColumnSetup(collections.namedtuple("ColumnSetup", "count gap separator equal_width")):
    """A section's columns as written: the count as text (None when not
    given), the gap in twips, and whether a line separates the columns and
    they share the width."""


class PackageFormat:
    """Each body paragraph's alignment and direction, keyed by the anchor
    the structured export gives it (its ID, or its place in its story), and
    the first section's columns: read from the package's XML, the
    paragraph properties resolved through the paragraph's style, the styles
    it is based on and the document defaults."""

    def __init__(self, package):
        self.paragraphs = {}
        self.columns = None
        self.sections = 0
        if package is None:
            return
        with zipfile.ZipFile(io.BytesIO(package)) as archive:
            names = {name.lower(): name for name in archive.namelist()}

            def read(name):
                found = names.get(name.lower())
                return ElementTree.fromstring(archive.read(found)) if found else None

            main = _target(read("_rels/.rels"), "", "/officeDocument")
            document = read(main) if main else None
            if document is None:
                return
            folder, base = posixpath.split(main)
            styles = _target(read(posixpath.join(folder, "_rels", base + ".rels")), folder,
                             "/styles")
            self._styles = _Styles(read(styles) if styles else None)
        body = document.find(W + "body")
        if body is None:
            return
        self._seen = set()
        self._walk(body, "body")
        sections = [paragraph.find(W + "pPr/" + W + "sectPr") for paragraph in body.iter(W + "p")]
        sections = [section for section in sections if section is not None]
        if body.find(W + "sectPr") is not None:
            sections.append(body.find(W + "sectPr"))
        self.sections = len(sections)
        cols = sections[0].find(W + "cols") if sections else None
        if cols is not None:
            space = cols.get(W + "space")
            try:
                gap = float(space) if space is not None else DEFAULT_COLUMN_SPACE
            except ValueError:
                gap = DEFAULT_COLUMN_SPACE
            equal = cols.get(W + "equalWidth")
            self.columns = ColumnSetup(
                cols.get(W + "num"), gap, cols.get(W + "sep") in ("1", "true", "on"),
                not (equal in ("0", "false", "off") and cols.find(W + "col") is not None))

    def _walk(self, container, story):
        paragraphs = tables = controls = 0
        for child in container:
            if child.tag == W + "p":
                key = "%s:p%d" % (story, paragraphs)
                self.paragraphs[key] = self._paragraph(child)
                own = child.get(W14_PARA_ID)
                if own and own not in self._seen:
                    self.paragraphs[own] = self.paragraphs[key]
                self._seen.add(own)
                paragraphs += 1
            elif child.tag == W + "tbl":
                for row_index, row in enumerate(child.findall(W + "tr")):
                    for cell_index, cell in enumerate(row.findall(W + "tc")):
                        self._walk(cell, "%s:t%d:r%dc%d" % (story, tables, row_index,
                                                            cell_index))
                tables += 1
            elif child.tag == W + "sdt":
                content = child.find(W + "sdtContent")
                self._walk(content if content is not None else [],
                           "%s:sdt%d" % (story, controls))
                controls += 1

    def _paragraph(self, paragraph):
        """(alignment keyword, right-to-left) of one paragraph: its direction
        as its properties give it or, when they give none and some run is
        right-to-left, by the first strong letter from that run on."""
        properties = paragraph.find(W + "pPr")
        style = properties.find(W + "pStyle") if properties is not None else None
        chain = self._styles.chain(style.get(W + "val") if style is not None else None)
        paragraph_layers = [properties] + [layer[0] for layer in chain]
        run_default = next((_on(found) for found in (
            layer[1].find(W + "rtl") for layer in chain if layer[1] is not None)
            if found is not None), False)
        rtl = next((_on(found) for found in (
            layer.find(W + "bidi") for layer in paragraph_layers if layer is not None)
            if found is not None), None)
        if rtl is None:
            texts, marked = [], False
            for run in _runs(paragraph):
                flag = run.find(W + "rPr/" + W + "rtl")
                marked = marked or (_on(flag) if flag is not None else run_default)
                if marked:
                    texts.extend(t.text or "" for t in run.iter(W + "t"))
            rtl = marked and _strong_class("".join(texts)) != "L"
        jc = next((found.get(W + "val") for found in (
            layer.find(W + "jc") for layer in paragraph_layers if layer is not None)
            if found is not None), None)
        return engine_alignment(jc, rtl), rtl


def _runs(element):
    for child in element:
        if child.tag in NOT_TEXT:
            continue
        if child.tag == W + "r":
            yield child
        else:
            yield from _runs(child)


def _target(relationships, folder, kind):
    """The part a relationship of `kind` points to, from its source's folder."""
    for relationship in relationships if relationships is not None else ():
        if (relationship.tag == PACKAGE_REL and relationship.get("Type", "").endswith(kind)
                and relationship.get("TargetMode") != "External"):
            target = relationship.get("Target", "")
            path = target[1:] if target.startswith("/") else posixpath.join(folder, target)
            return posixpath.normpath(path)
    return None


class _Styles:
    """The paragraph styles' properties: for a style, its (pPr, rPr) and
    those of the styles it is based on, the nearest first, then the
    document defaults'."""

    def __init__(self, root):
        self.styles, self.default = {}, None
        defaults = root.find(W + "docDefaults") if root is not None else None
        self.defaults = (None, None) if defaults is None else (
            defaults.find(W + "pPrDefault/" + W + "pPr"),
            defaults.find(W + "rPrDefault/" + W + "rPr"))
        for style in root.findall(W + "style") if root is not None else ():
            if style.get(W + "type") != "paragraph":
                continue
            self.styles.setdefault(style.get(W + "styleId"), style)
            if self.default is None and style.get(W + "default") in ("1", "true", "on"):
                self.default = style.get(W + "styleId")

    def chain(self, style_id):
        layers, seen = [], set()
        style_id = style_id if style_id in self.styles else self.default
        while style_id in self.styles and style_id not in seen:
            seen.add(style_id)
            style = self.styles[style_id]
            layers.append((style.find(W + "pPr"), style.find(W + "rPr")))
            based = style.find(W + "basedOn")
            style_id = based.get(W + "val") if based is not None else None
        return layers + [self.defaults]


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

    def __init__(self, document, measurer, formats):
        self.measurer = measurer
        self.skipped = collections.Counter()
        self.tables = top_level_tables(document.tables())
        self.formats = formats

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
        alignment, rtl = self.formats.get(block["anchor"].get("paraId"), (None, False))
        if rtl and alignment == "justify":
            # Justified lines start at the left margin, the last one too,
            # which in a right-to-left paragraph belongs on the right.
            alignment = None
            self.skipped["justified right-to-left"] += 1
        return self.measurer.paragraph(runs, width, style, alignment, rtl)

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


def column_options(setup, width):
    """The layout options' "columns" of a section's column setup, the width
    each column's text is measured at, and what was left out of the setup:
    a count the layout does not take, or columns too narrow for text, gives
    one column, and unequal widths are laid out equal."""
    left_out = collections.Counter()
    if setup is None or setup.count is None:
        return None, width, left_out
    try:
        count = int(setup.count)
    except ValueError:
        count = 0
    gap = max(setup.gap, 0) / TWIPS_PER_PX
    column = (width - (count - 1) * gap) / count if 1 <= count <= MAX_COLUMNS else 0
    if count == 1:
        return None, width, left_out
    if column < 1:
        left_out["column count of %s, laid out as one column" % setup.count] = 1
        return None, width, left_out
    if not setup.equal_width:
        left_out["section's unequal column widths, laid out equal"] = 1
    return {"count": count, "gap": gap, "separator": setup.separator}, column, left_out


# How the kinds of what was left out read; any other kind is a block or an
# inline kind, counted as "<count> <kind>(s)".
LEFT_OUT = {
    "later section": "%d later section(s) with their own page setup",
    "missing glyph": "%d character(s) without a glyph in the measured faces",
    "section's unequal column widths, laid out equal": "unequal column widths, laid out equal",
    "unread package XML": "alignment, direction and columns (the package's XML did not read)",
    "justified right-to-left": "%d justified right-to-left paragraph(s) aligned right, unstretched",
}


def left_out_text(skipped):
    """What was left out, for one line: each kind with its count."""
    out = []
    for kind, count in sorted(skipped.items()):
        if kind.startswith("column count of "):
            out.append("a " + kind)
        elif kind in LEFT_OUT:
            out.append(LEFT_OUT[kind] % count if "%d" in LEFT_OUT[kind] else LEFT_OUT[kind])
        else:
            out.append("%d %s(s)" % (count, kind))
    return ", ".join(out)


def document_envelope(document, measurer, package=None):
    """The layout envelope of the body's paragraphs and tables, on the first
    section's page in its columns; with a count of what was left out by kind
    (`left_out_text` words it), and a note when the default page stood in.
    Alignment, direction and columns are read from `package`, the bytes the
    document was opened from, or else from the package the document saves."""
    options, note = page_options(document)
    if package is None:
        package = document.save()
    try:
        formats = PackageFormat(package)
    except (zipfile.BadZipFile, ElementTree.ParseError, KeyError, ValueError, EOFError,
            NotImplementedError, RuntimeError):
        # The engine reads more than the standard library does (say, a part
        # stored with a compression it lacks): every line then sits at its start.
        formats = PackageFormat(None)
        walk_note = "unread package XML"
    else:
        walk_note = None
    columns, width, left_out = column_options(formats.columns, text_width(options))
    if columns:
        options["columns"] = columns
    exported = document.export_structured(revision_view="accepted", stories=["body"])
    body = next((story for story in exported["stories"] if story["kind"] == "body"), None)
    walk = _BodyWalk(document, measurer, formats.paragraphs)
    missing = measurer.missing_glyphs
    measured = walk.blocks(body["blocks"] if body else [], width, walk.tables)
    walk.skipped.update(left_out)
    if measurer.missing_glyphs > missing:
        walk.skipped["missing glyph"] = measurer.missing_glyphs - missing
    if walk_note:
        walk.skipped[walk_note] = 1
    if formats.sections > 1:
        walk.skipped["later section"] = formats.sections - 1
    return {"measured": measured, "options": options}, walk.skipped, note
