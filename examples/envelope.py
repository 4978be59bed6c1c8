"""A document's body as a layout envelope: each exported paragraph measured
(measure.py) as its package formats it (package_format.py), tables with
their cells, page and column breaks as break blocks, on the first section's
page in its columns; with a count, by kind, of what was left out.

    envelope, left_out, note = document_envelope(doc, measurer, package_bytes)
    layout = doc.layout(envelope)
    print(left_out_text(left_out))
"""

import collections
import unicodedata
import zipfile
import xml.etree.ElementTree as ElementTree

import measure
import package_format
from measure import PX_PER_PT, TWIPS_PER_PX
from package_format import PackageFormat, engine_alignment

MAX_COLUMNS = 1000  # the most columns the layout options take
# A page of 8.5 by 11 inches with 1 inch margins, in px.
DEFAULT_PAGE = {"pageSize": {"w": 816, "h": 1056},
                "margins": {"top": 96, "right": 96, "bottom": 96, "left": 96}}
BREAK_BLOCKS = {"page": "pageBreak", "column": "columnBreak"}
SECTION_BREAKS = {"nextPage": "pageBreak", "oddPage": "pageBreak", "evenPage": "pageBreak",
                  "nextColumn": "columnBreak"}
# Bullets drawn from symbol fonts at private code points, as the characters
# they show.
SYMBOL_BULLETS = {"\uf0b7": "\u2022", "\uf0a7": "\u25aa", "\uf0d8": "\u27a2", "\uf076": "\u2756",
                  "\uf0fc": "\u2713", "\uf06e": "\u25a0", "\uf0a8": "\u25a1", "\uf071": "\u2751",
                  "\uf0e0": "\u27a2", "\uf0d7": "\u25b6", "\uf02d": "\u2013", "\uf0b2": "\u25c7"}
# Inline content the sample does not pass, by the element the export names.
ELEMENT_KINDS = {"m:oMath": "equation", "m:oMathPara": "equation", "w:object": "embedded object",
                 "w:pict": "drawing", "w:drawing": "drawing", "mc:AlternateContent": "drawing",
                 "w:txbxContent": "text box", "wps:txbx": "text box", "w:ruby": "ruby text",
                 "c:chart": "chart", "wps:wsp": "shape", "wpg:wgp": "shape group",
                 "v:rect": "shape", "v:shape": "shape", "v:group": "shape group",
                 "w:p": "paragraph the export does not represent",
                 "w:ins": "tracked change the export does not represent",
                 "w:del": "tracked change the export does not represent",
                 "w:altChunk": "imported document part"}
# Markers that show nothing: bookmarks, permissions, comment ranges, proofing marks.
INVISIBLE = ("w:bookmarkStart", "w:bookmarkEnd", "w:permStart", "w:permEnd", "w:proofErr",
             "w:commentRangeStart", "w:commentRangeEnd", "w:moveFromRangeStart",
             "w:moveFromRangeEnd", "w:moveToRangeStart", "w:moveToRangeEnd")
# Counted nouns whose plural is not "(s)" after the kind.
PLURALS = {"text box": "text box(es)",
           "paragraph the export does not represent":
               "paragraph(s) the export does not represent",
           "tracked change the export does not represent":
               "tracked change(s) the export does not represent"}


def skipped_kind(element, kind):
    """What an element the export does not represent is named in the
    left-out line, or None for one that shows nothing."""
    if element in INVISIBLE:
        return None
    if element in ELEMENT_KINDS:
        return ELEMENT_KINDS[element]
    return '"%s" %s' % (element, "element" if kind == "unsupported" else kind) if element else (
        "%s block" % kind)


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


def top_level_tables(tables):
    """The tables of a list that every table precedes its nested ones in
    which are not nested in another."""
    out, at = [], 0
    while at < len(tables):
        table = tables[at]
        out.append(table)
        at += 1 + sum(len(cell.tables) for row in table.rows for cell in row.cells)
    return out


def px(twips):
    return twips / TWIPS_PER_PX


class _Piece:
    """A paragraph's runs up to a page or column break, and the break."""

    def __init__(self):
        self.runs, self.after = [], None


class _BodyWalk:
    """The body's paragraphs and tables, in the order of the structured
    export, measured into blocks. Each paragraph takes the format the
    package gives the paragraph at its place; tables take their column
    widths from the model's tables, found by their place among the tables
    of their story."""

    def __init__(self, document, measurer, formats, content_height):
        self.measurer = measurer
        # No space and no line may be taller than half a page, so that
        # whatever the spacing says, text stays on the page.
        self.tallest = content_height / 2
        self.skipped = collections.Counter()
        self.tables = top_level_tables(document.tables())
        self.formats = formats

    def blocks(self, exported, width, model_tables, path=""):
        out = []
        counts = {"p": 0, "t": 0}
        self._blocks(exported, width, model_tables, path, counts, out)
        return out

    def _blocks(self, exported, width, model_tables, path, counts, out):
        for block in exported:
            kind = block["kind"]
            if kind in ("paragraph", "heading", "listItem"):
                out.extend(self.paragraph(block, width, "%sp%d" % (path, counts["p"])))
                counts["p"] += 1
            elif kind == "table":
                index = block["anchor"].get("tableIndex")
                model = model_tables[index] if index is not None and index < len(
                    model_tables) else None
                out.append(self.table(block["table"], width, model,
                                      "%st%d:" % (path, counts["t"])))
                counts["t"] += 1
            elif kind == "contentControl":
                # A content control wraps blocks without taking a place of its own.
                self._blocks(block.get("blocks", []), width, model_tables, path, counts, out)
            elif kind in ("break", "sectionBreak"):
                breaks = BREAK_BLOCKS if kind == "break" else SECTION_BREAKS
                if block.get("breakType") in breaks:
                    out.append(self.break_block(breaks[block["breakType"]]))
            else:
                if block.get("element") == "w:p":
                    counts["p"] += 1
                named = skipped_kind(block.get("element"), kind)
                if named:
                    self.skipped[named] += 1

    def break_block(self, kind):
        return {"block": {"kind": kind, "id": self.measurer.block_id()}, "measure": {"kind": kind}}

    def paragraph(self, block, width, place):
        """The measured blocks of one exported paragraph: one, or one per
        stretch between its page and column breaks, with the breaks."""
        para = self.formats.paragraphs.get(("body", place)) or self.formats.fallback()
        pieces = [_Piece()]
        self.inlines(block["paragraph"]["inlines"], para, pieces, 0)
        rtl = bool(para.rtl)
        alignment = engine_alignment(para.jc, rtl)
        if rtl and alignment == "justify":
            # Justified lines start at the left margin, the last one too,
            # which in a right-to-left paragraph belongs on the right.
            alignment = None
            self.skipped["justified right-to-left"] += 1
        shape, attrs, marker_runs = self.paragraph_format(para, block.get("list"), width)
        # A stretch with nothing in it between breaks takes no line, unless
        # the paragraph has nothing else.
        drawn = [piece for piece in pieces if piece.runs] or pieces[:1]
        out = []
        for piece in pieces:
            if piece in drawn:
                first, last = piece is drawn[0], piece is drawn[-1]
                piece_attrs = dict(attrs, spacing=dict(attrs["spacing"]))
                if not first:
                    piece_attrs["spacing"]["before"] = 0
                    for key in ("pageBreakBefore", "listMarker"):
                        piece_attrs.pop(key, None)
                if not last:
                    piece_attrs["spacing"]["after"] = 0
                piece_attrs["spacingExplicit"] = {"before": piece_attrs["spacing"]["before"] > 0}
                piece_shape = shape
                if not first:
                    # What follows a break goes on at the indent of a later line.
                    rest = measure.line_starts(shape)[1]
                    piece_shape = shape._replace(start=rest, first_line=0, hanging=0,
                                                 marker=False)
                    piece_attrs.pop("indent", None)
                    piece_attrs.update(indent_attrs(piece_shape, rtl))
                out.append(self.measurer.paragraph(
                    (marker_runs if first else []) + piece.runs, width, piece_shape, alignment,
                    rtl, piece_attrs))
            if piece.after:
                out.append(self.break_block(piece.after))
        return out

    def paragraph_format(self, para, listed, width):
        """The measurer's shape, the block's attributes, and the runs that
        stand for a list marker drawn as text, of a paragraph's format."""
        indent = {key: px(para.indent.get(key, 0)) for key in ("left", "right", "firstLine",
                                                                 "hanging")}
        # Indents that would leave a line no room keep some: text never runs
        # off the page because of them.
        room = min(48.0, width / 2)
        indent["left"] = min(indent["left"], width - room)
        start = max(indent["left"], 0.0)
        indent["right"] = min(indent["right"], width - room - start)
        indent["firstLine"] = min(indent["firstLine"], width - room - start)
        indent["hanging"] = min(indent["hanging"], width - room)
        spacing = {key: px(para.spacing.get(key, 0)) for key in ("before", "after")}
        for key in ("before", "after"):
            if para.spacing.get(key + "Auto"):
                spacing[key] = px(package_format.AUTO_SPACING_TWIPS)
        line, rule = para.spacing.get("line", 240), para.spacing.get("lineRule", "auto")
        spacing = {key: min(value, self.tallest) for key, value in spacing.items()}
        if rule != "auto":
            line = min(line, self.tallest * TWIPS_PER_PX)
        spacing["line"], spacing["lineRule"] = line, rule
        tabs = [stop for stop in para.sorted_tabs if px(stop.pos) <= width + 1]
        mark = para.mark
        shape = measure.ParagraphShape(
            start=indent["left"], end=indent["right"], first_line=indent["firstLine"],
            hanging=indent["hanging"], marker=False,
            line_rule=rule, line=line / 240 if rule == "auto" else px(line),
            tabs=tuple(measure.TabStop(px(stop.pos), stop.val, stop.leader) for stop in tabs),
            default_tab=px(self.formats.default_tab), empty_size=mark.size,
            empty_bold=mark.bold)
        attrs = dict(indent_attrs(shape, para.rtl), spacing=spacing)
        for key in ("keepNext", "keepLines", "pageBreakBefore", "contextualSpacing"):
            if para.flags.get(key):
                attrs[key] = True
        if para.flags.get("widowControl") is False:
            attrs["widowControl"] = False
        if para.style_id:
            attrs["styleId"] = para.style_id
        borders = {}
        for edge, element in para.borders.items():
            line_style = package_format.border_line(element)
            if line_style:
                style, eighths, space, colour = line_style
                borders[edge] = {"style": style, "width": max(eighths / 8 * PX_PER_PT, 0.5),
                                 "space": space * PX_PER_PT, "color": colour or "#000000"}
        if borders:
            attrs["borders"] = borders
        if para.shading:
            attrs["shading"] = para.shading
        if tabs:
            attrs["tabs"] = [{"val": stop.val, "pos": stop.pos, "leader": stop.leader or "none"}
                             for stop in tabs]
        attrs["defaultTabStopTwips"] = self.formats.default_tab
        attrs["defaultFontSize"] = mark.size
        attrs["defaultFontFamily"] = self.measurer.family
        marker_runs = []
        if listed:
            attrs["numPr"] = {"numId": _float(listed.get("numId")), "ilvl": listed.get("level")}
            marker = SYMBOL_BULLETS.get(listed.get("marker") or "", listed.get("marker") or "")
            if marker and not listed.get("markerHidden"):
                shape, marker_runs = self.marker(para, listed, marker, shape, attrs)
        return shape, attrs, marker_runs

    def marker(self, para, listed, marker, shape, attrs):
        """A list marker hung in the indent through the list keys when a tab
        follows it and it fits there; else drawn as text opening the first
        line, followed by its tab, space or nothing."""
        run = para.marker
        suffix = listed.get("suffix") or para.suffix or "tab"
        face = self.measurer.face(run.bold, run.italic)
        wide = face.width(marker, run.size * PX_PER_PT)
        if suffix == "tab" and shape.hanging > 0 and wide <= shape.hanging:
            attrs.update({"listMarker": marker, "listIsBullet": not any(
                c.isalnum() for c in marker), "listMarkerFontFamily": self.measurer.family,
                "listMarkerFontSize": run.size, "listMarkerSuffix": suffix})
            if run.bold:
                attrs["listMarkerBold"] = True
            if run.color:
                attrs["listMarkerColor"] = run.color
            return shape._replace(marker=True), []
        runs = [measure.text_run(marker, run.size, run.bold, attrs=_run_attrs(run))]
        if suffix == "tab":
            runs.append(measure.tab_run(run.size))
        elif suffix == "space":
            runs.append(measure.text_run(" ", run.size, run.bold))
        return shape, runs

    def inlines(self, inlines, para, pieces, cursor):
        """Appends the runs of exported inlines to the last piece, each text
        with the run properties the package gives its characters; returns
        where in the paragraph's text the next inline starts."""
        for inline in inlines:
            kind = inline["kind"]
            marks = {mark["kind"] for mark in inline.get("marks") or ()}
            if kind == "text":
                cursor = self.text(inline["text"], marks, para, pieces[-1].runs, cursor)
            elif kind in ("tab", "break", "noteReference"):
                char = {"tab": "\t", "break": "\n", "noteReference": "\x02"}[kind]
                if para.text.startswith(char, cursor):
                    cursor += 1
                run = para.run_at(max(cursor - 1, 0))
                if kind == "tab":
                    pieces[-1].runs.append(measure.tab_run(run.size, _run_attrs(run)))
                elif kind == "noteReference":
                    pieces[-1].runs.append(measure.text_run(
                        str(inline.get("noteId", "")), run.size, run.bold, run.italic,
                        superscript=True, attrs=_run_attrs(run)))
                elif inline.get("breakType") in BREAK_BLOCKS:
                    pieces[-1].after = BREAK_BLOCKS[inline["breakType"]]
                    pieces.append(_Piece())
                else:
                    pieces[-1].runs.append(measure.line_break_run(run.size))
            elif kind == "field":
                result = inline.get("cachedResult") or {}
                if result.get("inlines"):
                    cursor = self.inlines(result["inlines"], para, pieces, cursor)
                else:
                    self.skipped["field code"] += 1
            elif kind == "contentControl":
                cursor = self.inlines(inline.get("inlines") or [], para, pieces, cursor)
            elif kind == "image":
                self.skipped["picture"] += 1
            elif kind == "unsupported":
                named = skipped_kind(inline.get("element"), kind)
                if named:
                    self.skipped[named] += 1
            elif kind != "commentReference":
                self.skipped["%s inline" % kind] += 1
        return cursor

    def text(self, text, marks, para, runs, cursor):
        """The runs of one exported text, cut where the package's run
        properties change; hidden text is left out, as word processors
        print it."""
        at = cursor if para.text.startswith(text, cursor) else para.text.find(text, cursor)
        if at < 0:
            stretches = [(text, para.run_at(cursor))]
        else:
            stretches = [(text[max(start, at) - at:min(end, at + len(text)) - at], run)
                         for start, end, run in para.runs if start < at + len(text) and end > at]
            cursor = at + len(text)
        for piece, run in stretches:
            if not piece or run.hidden or "hidden" in marks:
                continue
            run = run.for_text(piece)
            bold = run.bold or "bold" in marks
            italic = run.italic or "italic" in marks
            superscript = run.vert_align == "superscript" or "superscript" in marks
            subscript = run.vert_align == "subscript" or "subscript" in marks
            attrs = _run_attrs(run)
            if "strike" in marks:
                attrs["strike"] = True
            if "underline" in marks and "underline" not in attrs:
                attrs["underline"] = {"style": "single"}
            if run.small_caps and not run.caps:
                # Lower-case letters as capitals a size smaller: the painter
                # draws no small capitals of its own.
                for lower, group in _groupby_lower(piece):
                    runs.append(measure.text_run(group.upper(), run.size * (
                        0.8 if lower else 1), bold, italic, superscript, subscript, attrs))
                continue
            if run.caps:
                piece = piece.upper()
                attrs["allCaps"] = True
            runs.append(measure.text_run(piece, run.size, bold, italic, superscript, subscript,
                                         attrs))
        return cursor

    def table(self, table, width, model, path):
        columns = max(table["gridColumns"], 1)
        widths = None
        if model is not None and model.column_widths and len(model.column_widths) == columns:
            widths = [value / TWIPS_PER_PX for value in model.column_widths]
        if not widths or not all(value > 0 for value in widths):
            widths = [width / columns] * columns
        rows = []
        # The model's rows are built anew on each read: read them once.
        model_rows = model.rows if model is not None else []
        for number, row in enumerate(table["rows"]):
            model_cells = model_rows[number].cells if number < len(model_rows) else []
            cells = []
            for position, cell in enumerate(row["cells"]):
                column = min(cell["column"], columns - 1)
                span = max(1, min(cell["gridSpan"], columns - column))
                nested = top_level_tables(model_cells[position].tables) if position < len(
                    model_cells) else []
                inner = self.blocks(cell["blocks"], measure.cell_width(widths, column, span),
                                    nested, "%sr%dc%d:" % (path, number, position))
                cells.append((column, span, inner))
            rows.append((bool(row.get("header")), cells))
        return self.measurer.table(rows, widths)


def indent_attrs(shape, rtl):
    """The block's "indent" of a shape, when it has one. The engine takes
    "left" and "right" as the page's sides and swaps them in a
    right-to-left paragraph, whose start is on the right."""
    sides = (shape.end, shape.start) if rtl else (shape.start, shape.end)
    indent = {"left": sides[0], "right": sides[1], "firstLine": shape.first_line,
              "hanging": shape.hanging}
    indent = {key: value for key, value in indent.items() if value}
    return {"indent": indent} if indent else {}


def _float(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def _groupby_lower(text):
    """Stretches of lower-case letters and of everything else."""
    out = []
    for char in text:
        lower = unicodedata.category(char) == "Ll"
        if out and out[-1][0] == lower:
            out[-1][1] += char
        else:
            out.append([lower, char])
    return [(lower, group) for lower, group in out]


def _run_attrs(run):
    """The run attributes beyond size, weight and slant the layout input
    takes from resolved run properties."""
    attrs = {}
    if run.underline:
        attrs["underline"] = {"style": run.underline}
    if run.color:
        attrs["color"] = run.color
    if run.strike:
        attrs["strike"] = True
    if run.highlight:
        attrs["highlight"] = run.highlight
    return attrs


# How the kinds of what was left out read; any other kind is counted as
# "<count> <kind>(s)", or by its plural above.
LEFT_OUT = {
    "later section": "%d later section(s) with their own page setup",
    "missing glyph": "%d character(s) without a glyph in the measured faces",
    "section's unequal column widths, laid out equal": "unequal column widths, laid out equal",
    "unread package XML": "the document's formats (the package's XML did not read)",
    "justified right-to-left": "%d justified right-to-left paragraph(s) aligned right, unstretched",
    "field code": "%d field code(s) without a shown result",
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
            out.append("%d %s" % (count, PLURALS.get(kind, kind + "(s)")))
    return ", ".join(out)


def document_envelope(document, measurer, package=None):
    """The layout envelope of the body's paragraphs and tables, on the first
    section's page in its columns; with a count of what was left out by kind
    (`left_out_text` words it), and a note when the default page stood in.
    Formats and columns are read from `package`, the bytes the document was
    opened from, or else from the package the document saves."""
    options, note = page_options(document)
    if package is None:
        package = document.save()
    try:
        formats = PackageFormat(package)
    except (zipfile.BadZipFile, ElementTree.ParseError, KeyError, ValueError, EOFError,
            NotImplementedError, RuntimeError):
        # The engine reads more than the standard library does (say, a part
        # stored with a compression it lacks): every paragraph then takes
        # the defaults.
        formats = PackageFormat(None)
        walk_note = "unread package XML"
    else:
        walk_note = None
    columns, width, left_out = column_options(formats.columns, text_width(options))
    if columns:
        options["columns"] = columns
    exported = document.export_structured(revision_view="accepted", stories=["body"])
    body = next((story for story in exported["stories"] if story["kind"] == "body"), None)
    margins = options["margins"]
    walk = _BodyWalk(document, measurer, formats,
                     options["pageSize"]["h"] - margins["top"] - margins["bottom"])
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
