"""A story's paragraphs and tables, as the structured export gives them,
measured into the layout's blocks (measure.py): each paragraph as its
package formats it (package_format.py) and broken at its page and column
breaks, tables with their cells (table_blocks.py), framed paragraphs of
headers and footers where their frames put them (frames.py), and the
body's sections each on its own page (section_pages.py); pictures and text
boxes are drawn by story_drawings.py, and an inline drawing left out keeps
its room in its line as a blank. What is left out is counted by kind
(left_out.py).
"""

import collections
import re
import unicodedata

import data_bindings
import fields
import frames
import measure
import package_format
import page_background
import pictures
import symbol_fonts
import theme_colours
from left_out import skipped_kind
from measure import PX_PER_PT, TWIPS_PER_PX
from note_marks import NoteMarks
from package_format import engine_alignment
from section_pages import DEFAULT_PAGE, SECTION_STARTS
# A paragraph drawn from the package's XML takes the inlines a text box's do.
from story_drawings import StoryDrawings, package_inlines
from symbol_fonts import symbol_marker, symbol_text
from table_blocks import table_block

BREAK_BLOCKS = {"page": "pageBreak", "column": "columnBreak"}
SECTION_BREAKS = {"nextPage": "pageBreak", "oddPage": "pageBreak", "evenPage": "pageBreak",
                  "nextColumn": "columnBreak"}
# What an image run that paints nothing stands for: a rectangle with neither
# fill nor line. It keeps the room of a drawing left out.
BLANK_SHAPE = {"id": "blank", "shapeType": "rect", "children": [], "geometryPath": [
    {"type": "move", "x": 0, "y": 0}, {"type": "line", "x": 1, "y": 0},
    {"type": "line", "x": 1, "y": 1}, {"type": "line", "x": 0, "y": 1}, {"type": "close"}]}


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
    """A paragraph's runs up to a page or column break, and the break; the
    notes its runs refer to."""

    def __init__(self):
        self.runs, self.after, self.notes = [], None, []


# Where a story's pictures are registered: the register_image scope, and
# whether the story's relationship ID names its part.
SCOPES = {"hf": "header_footer", "fn": "footnotes", "en": "endnotes"}


class StoryWalk:
    """A story's paragraphs and tables, in the order of the structured
    export, measured into blocks. Each paragraph takes the format the
    package gives the paragraph at its place in the story ("body", "hf:rId7",
    "fn:2", ...); tables take their column widths from the model's tables,
    found by their place among the tables of their story, or else from
    their grid. Pictures and text boxes are drawn by `drawings` (see
    StoryDrawings), pictures registered on the document in the story's
    scope (`scope`, from the story unless given); note references take
    their marks from `marks`, and `references` lists (block ID, note kind,
    note ID) of each."""

    def __init__(self, document, measurer, formats, content_height, story="body", marks=None,
                 scope=None):
        self.document = document
        self.measurer = measurer
        # No space and no line may be taller than half a page, so that
        # whatever the spacing says, text stays on the page.
        self.tallest = content_height / 2
        self.skipped = collections.Counter()
        self.formats = formats
        self.story = story
        prefix, _, rel = story.partition(":")
        self.scope = scope or (SCOPES.get(prefix, "body"), rel if prefix == "hf" else None)
        self.marks = marks or NoteMarks(formats.section.notes, formats.custom_notes)
        self.references = []
        self.opening = None  # a mark opening the story's first paragraph
        # The page's label and the page count a header or footer shows in
        # its page-number fields, when it is laid out for one page; the
        # body's are left to the engine, which knows its pages.
        self.numbers = None
        self.page_fields = 0  # page-number fields met
        self.outer = None  # the walk whose text box this walk measures
        self.page = (DEFAULT_PAGE["pageSize"]["w"], 0.0)  # the page's width and left margin, px
        self.framed = {}  # block ID -> FramePlace of a framed header or footer paragraph
        self.rules = {}  # table block ID -> the TableRules drawn beside its cells
        self._beside = None  # the frames.Beside the next paragraph runs beside or goes below
        # The space after the flow's last block: where a frame laid apart
        # from the flow starts, the flow stands that far below its text.
        self._flow_after = 0.0
        self.geometry = DEFAULT_PAGE  # the layout options' page the story is drawn on
        self.setup = formats.section  # the section whose line grid body text keeps
        # The body's sections, when it is measured on their pages: each
        # section's blocks at its own width, a section-break block at each
        # section's end. `section` is the one reached, `start` how it began,
        # and `sections_of` maps each top-level block's ID to its section.
        self.sections = None
        self.section, self.start = 0, None
        self.sections_of = {}
        self.drawings = StoryDrawings(document, measurer, formats, story, self.scope,
                                      self.skipped, self._box_walk)
        # What the paragraph just measured, when nothing stands between it
        # and the next one, says of its space after (see _separate).
        self._previous = None
        self._white_ground = True  # see paragraph()
        self._page_colour = page_background.page_colour(formats)[0] or "#FFFFFF"
        # The paragraph's drawings as its inlines meet them, and the room
        # across its lines, which a drawing left out keeps room in.
        self._met, self._line_room = pictures.InlineDrawings({}), 0.0

    def blocks(self, exported, width, model_tables, path=""):
        out = []
        counts = {"p": 0, "t": 0}
        if not path:
            # The export passes over content controls around table rows and
            # cells: those bound to data show their stored text.
            bound = data_bindings.bindings_of(self.formats).around_cells(self.story)
            if bound:
                self.skipped["content control bound to data, shown as stored"] += bound
        # A cell's blocks stack apart from the blocks around its table.
        outer, self._previous = self._previous, None
        self._blocks(exported, width, model_tables, path, counts, out)
        self._previous = outer
        return out

    def enter(self, section):
        """Measures what follows on a section's page."""
        self.page = (section.options["pageSize"]["w"], section.options["margins"]["left"])
        self.geometry = section.options
        self.tallest = section.content_height / 2
        self.setup = section.setup

    def _blocks(self, exported, width, model_tables, path, counts, out):
        joined, shown = _joined_runs(exported), set()
        for index, block in enumerate(exported):
            kind = block["kind"]
            top = self.sections is not None and not path
            if top:
                width = self.sections[self.section].width
                first = len(out)
            if kind == "sectionBreak" and top:
                out.append(self.section_break(block))
                self._previous = None
                self._flow_after = 0.0
            elif kind in ("paragraph", "heading", "listItem"):
                out.extend(self.paragraph(block, width, "%sp%d" % (path, counts["p"])))
                counts["p"] += 1
            elif kind == "table":
                index = block["anchor"].get("tableIndex")
                model = model_tables[index] if index is not None and index < len(
                    model_tables) else None
                # A frame's neighbour is a paragraph: a table's cells do
                # not run beside it.
                self._beside = None
                out.append(self.table(block["table"], width, model,
                                      "%st%d:" % (path, counts["t"])))
                counts["t"] += 1
                self._previous = None
                self._flow_after = _space_after(out[-1])
            elif kind == "contentControl":
                # A content control wraps blocks without taking a place of its
                # own; one bound to data shows the blocks it stores.
                if (block.get("control") or {}).get("dataBound"):
                    self.skipped["content control bound to data, shown as stored"] += 1
                self._blocks(block.get("blocks", []), width, model_tables, path, counts, out)
            elif kind in ("break", "sectionBreak"):
                # A section break with no listed section after it (the
                # document's last section holds no paragraph) only starts a
                # new page or column.
                breaks = BREAK_BLOCKS if kind == "break" else SECTION_BREAKS
                if block.get("breakType") in breaks:
                    out.append(self.break_block(breaks[block["breakType"]]))
                    self._previous = None
                    self._flow_after = 0.0
            elif joined[index] is not None:
                offset, size = joined[index]
                if not offset:
                    shown = self.shown_of_joined(["%sp%d" % (path, counts["p"] + number)
                                                  for number in range(size)])
                place = "%sp%d" % (path, counts["p"])
                if place in shown:
                    out.extend(self.stored_paragraph(width, place))
                counts["p"] += 1
            else:
                named = skipped_kind(block.get("element"), kind)
                if named:
                    self.skipped[named] += 1
            if top and kind != "contentControl":
                for item in out[first:]:
                    self.sections_of[item["block"]["id"]] = self.section

    def shown_of_joined(self, places):
        """Which of the paragraphs a tracked change to their marks joins
        (at their places, in order) take a line of their own: those with
        text, each drawn as the package stores it; an empty one adds
        nothing to the paragraph they make, but where all are empty the
        last stands for that paragraph's line."""
        found = [(place, self.formats.paragraphs.get((self.story, place))) for place in places]
        return {place for place, para in found if para is None or para.text} or {places[-1]}

    def stored_paragraph(self, width, place):
        """The measured blocks of a paragraph the export leaves out, as a
        tracked change to its paragraph mark, or to the one before it,
        joins it to its neighbour (see shown_of_joined): drawn as the
        package stores it, on its own, with its text as accepted (tracked
        deletions left out) in its runs' formats (its PAGE and NUMPAGES
        fields showing the page's), and counted. What the package walk
        does not give (no package XML) is counted as left out; the drawings
        it holds, its note references and its list marker are not drawn,
        its drawings counted."""
        para = self.formats.paragraphs.get((self.story, place))
        if para is None:
            self.skipped[skipped_kind("w:p", "unsupported")] += 1
            return []
        self.skipped["paragraph drawn with its tracked mark unapplied"] += 1
        drawings = (sum(map(len, para.pictures.values())) + len(para.pictures.drawings)
                    + len(para.text_boxes) + sum(box is not None for box in para.vml_boxes))
        if drawings:
            self.skipped[skipped_kind("w:drawing", "unsupported")] += drawings
        return self.paragraph({"paragraph": {"inlines": package_inlines(
            para.text, para.page_fields)}}, width, place)

    def section_break(self, block):
        """The block that ends the section reached, carrying its page; what
        follows is measured on the next section's page. A break past the
        sections the document lists keeps the last one's page."""
        ending = self.sections[self.section]
        item = {"block": ending.break_block(self.measurer.block_id(), self.start),
                "measure": {"kind": "sectionBreak"}}
        self.section = min(self.section + 1, len(self.sections) - 1)
        start = block.get("breakType")
        self.start = start if start in SECTION_STARTS else "nextPage"
        self.enter(self.sections[self.section])
        return item

    def break_block(self, kind):
        return {"block": {"kind": kind, "id": self.measurer.block_id()}, "measure": {"kind": kind}}

    def paragraph(self, block, width, place):
        """The measured blocks of one exported paragraph: one, or one per
        stretch between its page and column breaks, with the breaks."""
        para = self.formats.paragraphs.get((self.story, place)) or self.formats.fallback()
        if para.hidden:
            # Hidden to its mark, it shows nothing and takes no line: what
            # stands before it meets the paragraph after it.
            return []
        rtl = bool(para.rtl)
        alignment = engine_alignment(para.jc, rtl)
        if alignment == "justify" and para.jc == "distribute":
            alignment = "distribute"  # the last line spread too
        shape, attrs, marker_runs, room = self.paragraph_format(para, block.get("list"), width)
        previous = self._separate(attrs, room)
        pieces = [_Piece()]
        if self.opening:
            run = para.run_at(0)
            pieces[0].runs.append(measure.text_run(self.opening, run.size, run.bold, run.italic,
                                                   superscript=True, attrs=_run_attrs(run)))
            self.opening = None
        self._checkboxes = list(para.checkboxes)
        # Whether the paragraph's text stands on a white ground, as far as
        # it knows: on a white page, not on its own shading, in a table
        # cell or a text box.
        self._white_ground = _light(para.shading or self._page_colour) and ":" not in place and (
            not self.story.startswith("tb:"))
        # Where the paragraph begins below the flow's cursor (past the space
        # after of the block before) and where its text starts, as far as
        # its spacing tells: a text box placed against the paragraph or its
        # line counts from there.
        self.drawings.start_paragraph(
            para, self.geometry, column=(self.page[1], self.page[1] + width),
            room=width - max(shape.start, 0.0) - max(shape.end, 0.0), tallest=self.tallest,
            in_cell=":" in place, top=self._flow_after,
            text_top=max(self._flow_after, attrs["spacing"]["before"]))
        self._met = pictures.InlineDrawings(para.pictures, para.text_boxes)
        self._line_room = width - max(shape.start, 0.0) - max(shape.end, 0.0)
        self.inlines(block["paragraph"]["inlines"], para, pieces, 0)
        if para.bordered_runs:
            self.skipped["run border"] += para.bordered_runs
        place, beside, below = None, self._beside, None
        self._beside = None
        if para.frame is not None and self.story.startswith("hf:"):
            place = self.frame(para.frame, pieces, width, shape)
            if place is not None:
                # The frame's place counts from the left; a right-to-left
                # paragraph starts on the right.
                sides = (place.x, width - place.x - place.width)
                start, end = sides[::-1] if rtl else sides
                shape = shape._replace(start=start, end=end, first_line=0.0, hanging=0.0)
        elif para.frame is not None:
            self.skipped["frame outside headers and footers"] += 1
        elif beside is not None:
            cleared = frames.clear_of(shape, beside.place, width, rtl)
            if cleared is None:
                below = beside
            else:
                shape = cleared
        if below is not None:
            # No room beside the frame: the paragraph starts below it, parted
            # from it as from a paragraph above it in the flow.
            spacing = attrs["spacing"]
            spacing["before"] = max(spacing["before"],
                                    below.foot + max(below.after, spacing["before"]))
        attrs.pop("indent", None)
        attrs.update(indent_attrs(shape, rtl))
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
                self.drawings.note_floats(out[-1]["block"])
                if place is not None:
                    self.framed[out[-1]["block"]["id"]] = place
                self.references += [(out[-1]["block"]["id"],) + note for note in piece.notes]
            if piece.after:
                out.append(self.break_block(piece.after))
        last = out[-1] if out else None
        self._previous = dict(previous, attrs=last["block"]["attrs"]) if (
            last and last["block"]["kind"] == "paragraph") else None
        if place is None:
            self._flow_after = _space_after(last) if last else self._flow_after
        elif place.y_align is None and not place.apart and last:
            # The frame stands where the flow's last text ended and its
            # space after began, moved down by its own y.
            after = _space_after(last)
            self._beside = frames.Beside(place, self._flow_after + place.y + measure.stacked_height(
                out) - after, after)
        # A text box stands just before its paragraph: one in the flow takes
        # its room there, and one that floats is placed from where the flow
        # stands at its paragraph.
        return self.drawings.boxes + out

    def _box_walk(self, key):
        """The walk that measures the paragraphs of a text box of this
        story's, read under the story `key`: on this story's page, with no
        line grid and no pictures of its own."""
        walk = StoryWalk(self.document, self.measurer, self.formats, 2 * self.tallest, key,
                         self.marks, scope=("textBox", None))
        walk.page, walk.geometry = self.page, self.geometry
        # Its page-number fields show this story's page's, and count as met in it.
        walk.numbers, walk.outer = self.numbers, self
        # Its paragraphs are drawn as the package stores them: bound content
        # controls show their stored text.
        bound = data_bindings.bindings_of(self.formats).in_text_box(key)
        if bound:
            walk.skipped["content control bound to data, shown as stored"] += bound
        return walk

    def _separate(self, attrs, room):
        """Sets the space before and after of a paragraph's attributes, whose
        box's rules take `room` (above, below) px, and returns what the next
        paragraph needs to know of them. The layout parts two paragraphs by
        the larger of the upper one's space after and the lower one's space
        before (none where contextual spacing joins them): a box's room
        comes on top of that, so the lower paragraph's space before is made
        the separation plus the room of both their boxes. A paragraph whose
        own contextual spacing would take that space away loses the flag,
        and the next paragraph does for its space after what the flag
        did."""
        spacing = attrs["spacing"]
        after, above, below = spacing["after"], room[0], room[1]
        style = attrs.get("styleId") or ""
        contextual = bool(attrs.get("contextualSpacing"))
        previous, dropped = self._previous, False
        if previous is None:
            spacing["before"] += above
        else:
            joined = previous["style"] == style
            if previous["dropped"] and joined:
                previous["attrs"]["spacing"]["after"] = 0.0
            if above or previous["room"]:
                upper = 0.0 if previous["contextual"] and joined else previous["after"]
                lower = 0.0 if contextual and joined else spacing["before"]
                spacing["before"] = max(upper, lower) + previous["room"] + above
                if contextual and joined:
                    attrs.pop("contextualSpacing")
                    dropped = True
        spacing["after"] = after + below
        return {"after": after, "room": below, "style": style, "contextual": contextual,
                "dropped": dropped}

    def frame(self, frame, pieces, width, shape):
        """The place of a framed paragraph of a header or footer (see
        frames.py), or None when it stays plain (counted)."""
        runs = [run for piece in pieces for run in piece.runs]
        missing = self.measurer.missing_glyphs
        plain = shape._replace(start=0.0, end=0.0, first_line=0.0, hanging=0.0)
        natural = max([used for line in frames.framed_lines(runs)
                       for _, used in self.measurer.break_lines(line, 1e6, plain)] + [0.0])
        self.measurer.missing_glyphs = missing  # counted when the paragraph is measured
        place = frames.frame_place(frame, natural, width, *self.page)
        if place is None:
            self.skipped["frame with values it does not know, laid in the flow"] += 1
        return place

    def paragraph_format(self, para, listed, width):
        """The measurer's shape, the block's attributes, the runs that
        stand for a list marker drawn as text, and the room its box's
        rules take above and below its text, of a paragraph's format."""
        indent = {key: px(para.indent.get(key, 0)) for key in ("left", "right", "firstLine",
                                                                 "hanging")}
        # A negative indent sets the lines out into the margin, as far as the
        # page's edge (from the body's column: a cell or a later column stands
        # further in); the lines are measured at the width they then have.
        # A first line hanging from the indent stops at the edge too, and so
        # does a marker hung there.
        margins = self.geometry["margins"]
        edge = {"left": margins["left"], "right": margins["right"]}
        if para.rtl:
            edge = {"left": edge["right"], "right": edge["left"]}
        for side in ("left", "right"):
            indent[side] = max(indent[side], -max(edge[side], 0.0))
        if indent["left"] != 0:
            indent["hanging"] = min(indent["hanging"], indent["left"] + max(edge["left"], 0.0))
        # Indents that would leave a line no room keep some: text never runs
        # off the page because of them.
        room = min(48.0, width / 2)
        indent["left"] = min(indent["left"], width - room)
        start = max(indent["left"], 0.0)
        indent["right"] = min(indent["right"], width - room - start)
        indent["firstLine"] = min(indent["firstLine"], width - room - start)
        indent["hanging"] = min(indent["hanging"], width - room)
        spacing = {key: px(para.spacing.get(key, 0)) for key in ("before", "after")}
        # Automatic space parts paragraphs: not the items of one list, nor
        # a paragraph from the edge of its table cell, nor the document's
        # first paragraph from the top of its page.
        within = {"before": para.list_prev or para.at_top,
                  "after": para.list_next or para.at_bottom}
        for key in ("before", "after"):
            if para.spacing.get(key + "Auto"):
                spacing[key] = 0.0 if within[key] else px(package_format.AUTO_SPACING_TWIPS)
        line, rule = para.spacing.get("line", 240), para.spacing.get("lineRule", "auto")
        spacing = {key: min(value, self.tallest) for key, value in spacing.items()}
        if rule != "auto":
            line = min(line, self.tallest * TWIPS_PER_PX)
        spacing["line"], spacing["lineRule"] = line, rule
        # Stops past the line's end are kept: the measurer decides what a
        # tab to one does, as the document's layout rules say.
        tabs = para.sorted_tabs
        mark = para.mark
        shape = measure.ParagraphShape(
            start=indent["left"], end=indent["right"], first_line=indent["firstLine"],
            hanging=indent["hanging"], marker=False,
            line_rule=rule, line=line / 240 if rule == "auto" else px(line),
            tabs=tuple(measure.TabStop(px(stop.pos), stop.val, stop.leader) for stop in tabs),
            default_tab=px(self.formats.default_tab), empty_size=mark.size,
            empty_bold=mark.bold, grid=self._grid(para),
            tabs_past_end=(self.formats.compatibility_mode or 0) < 15)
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
        # The box's rules stand outside the text: a drawn top (or, inside a
        # group of boxed paragraphs, between) and bottom line take their
        # space and width above and below, so the neighbours clear them.
        room = [0.0, 0.0]
        if borders:
            attrs["borders"] = borders
            top = borders.get("between" if para.box_prev else "top")
            if top:
                room[0] = top["space"] + top["width"]
            bottom = borders.get("bottom")
            if bottom and not para.box_next:
                room[1] = bottom["space"] + bottom["width"]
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
            marker = self.list_marker(para, listed)
            if marker and not listed.get("markerHidden"):
                shape, marker_runs = self.marker(para, listed, marker, shape, attrs)
        return shape, attrs, marker_runs, tuple(room)

    def _grid(self, para):
        """The line pitch in px a body paragraph's lines keep, 0 for none."""
        pitch = self.setup.line_pitch
        if not pitch or self.scope[0] != "body" or para.flags.get("snapToGrid") is False:
            return 0.0
        return px(pitch)

    def list_marker(self, para, listed):
        """The text of a list paragraph's marker as its level writes it: a
        level of blank text draws a space when a tab follows it and nothing
        otherwise, a bullet or a text without numbers draws its characters
        (a symbol font's as the characters they show, through the tables
        text takes, where the marker's face has them; one it cannot show
        is drawn as "•" and counted), a picture bullet draws "•"; a
        numbered level draws the number the export gives."""
        text, font = para.level_text, para.level_font
        if text is not None and not text.strip():
            # Nothing to see, but the text still starts after its tab; with
            # a space or nothing after it, the marker takes no room at all.
            return " " if _suffix(para, listed) == "tab" else ""
        if text is not None and para.picture_bullet:
            self.skipped["picture bullet"] += 1
            return "•"
        if text is None or (para.level_format != "bullet" and "%" in text):
            # A numbered level, or one the package does not give: the
            # number the export gives.
            text, font = listed.get("marker") or "", None
        face = self.measurer.face(para.marker.bold, para.marker.italic)
        text, unmapped = symbol_marker(text, font, face.covers)
        if unmapped:
            self.skipped["symbol character"] += unmapped
        return text

    def marker(self, para, listed, marker, shape, attrs):
        """A list marker hung in the indent through the list keys when a tab
        follows it and it fits there; else drawn as text opening the first
        line, followed by its tab, space or nothing. A marker its level
        aligns right (or centres) at the number position is drawn as text
        ending (or centred) there, in a left-to-right paragraph."""
        run = para.marker
        suffix = _suffix(para, listed)
        face = self.measurer.face(run.bold, run.italic)
        wide = face.width(marker, run.size * PX_PER_PT)
        aligned = para.level_jc != "left" and not para.rtl
        if aligned:
            shape = _marker_aligned(shape, wide if para.level_jc == "right" else wide / 2)
        elif suffix == "tab" and shape.hanging > 0 and wide <= shape.hanging:
            # Hung in the indent, the marker is drawn by the layout, not
            # measured with the line: its characters are counted here.
            self.measurer.count_missing(marker, face)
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
            runs.append(measure.marker_tab_run(run.size))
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
                positional = para.ptabs.get(cursor) if kind == "tab" else None
                if para.text.startswith(char, cursor):
                    cursor += 1
                run = para.run_at(max(cursor - 1, 0))
                if kind == "tab":
                    pieces[-1].runs.append(_tab_run(run, positional))
                elif kind == "noteReference":
                    note = (inline.get("noteKind") or "footnote", str(inline.get("noteId", "")))
                    mark = self.marks.mark(*note)
                    if mark:  # a reference with a mark of its own shows none
                        pieces[-1].runs.append(measure.text_run(
                            mark, run.size, run.bold, run.italic, superscript=True,
                            attrs=_run_attrs(run)))
                    pieces[-1].notes.append(note)
                elif inline.get("breakType") in BREAK_BLOCKS:
                    pieces[-1].after = BREAK_BLOCKS[inline["breakType"]]
                    pieces.append(_Piece())
                else:
                    pieces[-1].runs.append(measure.line_break_run(run.size))
            elif kind == "field":
                result = inline.get("cachedResult") or {}
                numbered = fields.page_field(inline)
                if numbered:
                    cursor = self.page_field(numbered, inline, result, para, pieces, cursor)
                elif result.get("inlines"):
                    cursor = self.inlines(result["inlines"], para, pieces, cursor)
                elif inline.get("fieldType") == "FORMCHECKBOX" and self._checkboxes:
                    # A check box shows its state as a box, ticked or not.
                    run = para.run_at(max(cursor - 1, 0))
                    box = "\u2612" if self._checkboxes.pop(0) else "\u2610"
                    pieces[-1].runs.append(measure.text_run(box, run.size, run.bold, run.italic,
                                                            attrs=_run_attrs(run)))
                else:
                    self.skipped["field code"] += 1
            elif kind == "contentControl":
                cursor = self.content_control(inline, para, pieces, cursor)
            elif kind == "image":
                size = para.run_at(cursor).size
                found = self._met.picture(inline.get("relationshipId"))
                picture = self.drawings.picture(inline, size)
                if picture is not None:
                    pieces[-1].runs.append(self._cropped(picture, found))
                else:
                    pieces[-1].runs += self._blank_room(found, size)
            elif kind == "unsupported" and self.drawings.boxed(inline.get("element")):
                drawn = len(self.drawings.boxes)
                box = self._met.text_box() if inline["element"] == "wps:txbx" else None
                self.drawings.add_text_box(inline["element"])
                if len(self.drawings.boxes) == drawn:
                    pieces[-1].runs += self._blank_room(box, para.run_at(cursor).size)
            elif kind == "unsupported":
                drawing = self._met.drawing(inline.get("element"))
                named = drawing.kind if drawing else skipped_kind(inline.get("element"), kind)
                if named:
                    self.skipped[named] += 1
                pieces[-1].runs += self._blank_room(drawing, para.run_at(cursor).size)
            elif kind != "commentReference":
                self.skipped["%s inline" % kind] += 1
        return cursor

    def _cropped(self, run, picture):
        """A picture's image run cropped as its drawing (`picture`, a
        pictures.Picture or None) crops it; one whose crop leaves nothing
        of it is drawn whole, and counted."""
        if picture is None or picture.crop is None:
            return run
        keys = picture.crop.run_keys()
        if keys is None:
            self.skipped["picture cropped past its size"] += 1
        else:
            run.attrs.update(keys)
        return run

    def _blank_room(self, drawing, size):
        """The runs that keep a left-out drawing's room in its line: for an
        inline one (a Picture or Drawing of pictures.py) whose extent reads,
        a blank of that extent, fitted to the line as a picture is; else
        none."""
        if drawing is None or not drawing.inline or drawing.width is None:
            return []
        width, height = pictures.fitted_size(drawing, max(self._line_room, 1.0),
                                             2 * self.tallest)
        width, height = round(width, 3), round(height, 3)
        return [measure.image_run("", width, height, size, {"inlineShape": dict(
            BLANK_SHAPE, width=width, height=height)})]

    def content_control(self, inline, para, pieces, cursor):
        """Appends the runs of an inline content control: its content, but
        for a plain text control bound to data whose binding resolves (see
        data_bindings.py), which shows the bound text in the format its
        stored text starts with. Any other control bound to data shows the
        text it stores, counted."""
        control, inner = inline.get("control") or {}, inline.get("inlines") or []
        if not control.get("dataBound"):
            return self.inlines(inner, para, pieces, cursor)
        bound = None
        if control.get("controlType") == "plainText":
            bound = data_bindings.bindings_of(self.formats).value(control.get("ooxmlId"))
        if not bound:
            self.skipped["content control bound to data, shown as stored"] += 1
            return self.inlines(inner, para, pieces, cursor)
        stored = "".join(item.get("text", "") for item in inner if item["kind"] == "text")
        at = para.text.find(stored, cursor) if stored else -1
        run = para.run_at(at if at >= 0 else cursor)
        marks = {mark["kind"] for item in inner[:1] for mark in item.get("marks") or ()}
        if not (run.hidden or "hidden" in marks):
            for number, line in enumerate(bound.split("\n")):
                if number:
                    pieces[-1].runs.append(measure.line_break_run(run.size))
                if line:
                    self._text_runs(line, run.for_text(line), marks, pieces[-1].runs)
        return at + len(stored) if at >= 0 else cursor

    def page_field(self, kind, inline, result, para, pieces, cursor):
        """Appends the run of a PAGE or NUMPAGES field: in a header or
        footer laid out for one page, the page's own label or the page
        count as text; else a field run the engine fills in as it builds
        each page (measured as wide as the result last shown, two digits at
        least); returns where the text after the field's last result
        starts."""
        self.page_fields += 1
        if self.outer is not None:
            self.outer.page_fields += 1
        start = cursor
        shown = _Piece()
        if result.get("inlines"):
            cursor = self.inlines(result["inlines"], para, [shown], cursor)
        run = para.run_at(start)
        attrs = _run_attrs(run)
        if self.numbers is not None:
            text = self.numbers[0] if kind == "PAGE" else str(self.numbers[1])
            pieces[-1].runs.append(measure.text_run(text, run.size, run.bold, run.italic,
                                                    attrs=attrs))
            return cursor
        text = "".join(piece.text for piece in shown.runs if piece.kind == "text")
        attrs.update(fieldType=kind, fallback=text)
        if inline.get("instruction"):
            attrs["instruction"] = inline["instruction"]
        pieces[-1].runs.append(measure.field_run(max(text, "99", key=len), run.size, run.bold,
                                                 run.italic, attrs))
        return cursor

    def text(self, text, marks, para, runs, cursor):
        """The runs of one exported text, cut where the package's run
        properties change; hidden text is left out, as word processors
        print it."""
        if para.ptabs and not para.text.startswith(text, cursor):
            text, cursor = self._positional_tabs(text, para, runs, cursor, marks)
        at = cursor if para.text.startswith(text, cursor) else para.text.find(text, cursor)
        for offset in sorted(para.ptabs):
            if cursor <= offset < at:
                runs.append(_tab_run(para.run_at(offset), para.ptabs[offset]))
        if at < 0:
            stretches = [(text, para.run_at(cursor), None)]
        else:
            stretches = [(text[max(start, at) - at:min(end, at + len(text)) - at], run,
                          max(start, at))
                         for start, end, run in para.runs if start < at + len(text) and end > at]
            cursor = at + len(text)
        for piece, run, offset in stretches:
            if not piece or run.hidden or "hidden" in marks:
                continue
            run = run.for_text(piece)
            if run.effects:
                # The painter draws no engraved, embossed, hollow or
                # shadowed letters: they are drawn plain, and named. White
                # ones, which on a white ground only their effect shows,
                # are drawn grey.
                self.skipped["run effect"] += 1
                if self._white_ground and _light(run.color) and (
                        _light(run.highlight or run.shading or "#FFFFFF")):
                    run = run._replace(color=EFFECT_GREY)
            if run.text_effects:
                # Nor the `w14` effects (glow, shadow, reflection, outline, a
                # fill of more than one colour, 3-D): drawn plain, and named;
                # a fill of one colour is the letters' colour, unless an
                # outline the painter leaves out goes with it: a pale fill
                # inside a dark outline would fade into the page, so the
                # letters keep the run's own colour.
                self.skipped["text effect"] += 1
            if run.text_fill is not None and "textOutline" not in run.text_effects:
                filled = theme_colours.package_theme(self.formats).text_colour(run.text_fill)
                run = run._replace(color=filled or run.color)
            for part, symbols in self._symbol_parts(piece, run, marks, para.symbols, offset):
                self._text_runs(part, run, marks, runs, symbols)
        return cursor

    def _symbol_parts(self, text, run, marks, symbols, offset):
        """`text` in stretches of plain text and of symbol-font characters,
        these as the characters they show, each with whether it is one of
        symbols; symbols the job cannot map and the face lacks are counted.
        A `w:sym` standing at `offset` on in the paragraph's text (in
        `symbols`) is drawn in the font it names (the run's when it names
        none), the rest in the run's."""
        fonts = [run.font] * len(text)
        for at, font in symbols.items() if offset is not None else ():
            if offset <= at < offset + len(text):
                fonts[at - offset] = font or run.font
        if not any((font or "").lower() in symbol_fonts.SYMBOL_FONTS for font in set(fonts)) and (
                not any(ord(char) in symbol_fonts.PRIVATE for char in text)):
            return [(text, False)]
        flags = [symbol_fonts.is_symbol(char, font) for char, font in zip(text, fonts)]
        face = self.measurer.face(run.bold or "bold" in marks, run.italic or "italic" in marks)
        out = []
        for char, font, symbol in zip(text, fonts, flags):
            if symbol:
                char, unmapped = symbol_text(char, font, face.covers)
                if unmapped:
                    self.skipped["symbol character"] += unmapped
            if out and out[-1][1] == symbol:
                out[-1][0] += char
            else:
                out.append([char, symbol])
        return [tuple(part) for part in out]

    def _text_runs(self, piece, run, marks, runs, symbols=False):
        """Appends the runs of a stretch of text in one run's properties;
        `symbols`, characters of a symbol font, which no capitals change."""
        bold = run.bold or "bold" in marks
        italic = run.italic or "italic" in marks
        superscript = run.vert_align == "superscript" or "superscript" in marks
        subscript = run.vert_align == "subscript" or "subscript" in marks
        attrs = _run_attrs(run)
        if "strike" in marks:
            attrs["strike"] = True
        if "underline" in marks and "underline" not in attrs:
            attrs["underline"] = {"style": "single"}
        if symbols:
            run = run._replace(caps=False, small_caps=False)
        if run.caps:
            attrs["allCaps"] = True
        for part, part_attrs in _underlined_words(piece, attrs):
            if run.small_caps and not run.caps:
                # Lower-case letters as capitals a size smaller: the
                # painter draws no small capitals of its own.
                for lower, group in _groupby_lower(part):
                    runs.append(measure.text_run(group.upper(), run.size * (
                        0.8 if lower else 1), bold, italic, superscript, subscript,
                        part_attrs))
                continue
            runs.append(measure.text_run(part.upper() if run.caps else part, run.size, bold,
                                         italic, superscript, subscript, part_attrs))

    def _positional_tabs(self, text, para, runs, cursor, marks):
        """The export leaves positional tabs out of the text around them:
        appends the runs of the text up to each one that stands at its
        place and its tab; returns the text left and where it starts."""
        while text:
            offset = min((at for at in para.ptabs if at >= cursor), default=None)
            if offset is None or para.text[cursor:offset] != text[:offset - cursor]:
                break
            head = text[:offset - cursor]
            self.text(head, marks, para, runs, cursor)
            runs.append(_tab_run(para.run_at(offset), para.ptabs[offset]))
            text, cursor = text[len(head):], offset + 1
        return text, cursor

    def table(self, table, width, model, path):
        columns = max(table["gridColumns"], 1)
        formats = self.formats.tables.get((self.story, path[:-1]))
        widths = None
        sized = formats.cell_widths(width * TWIPS_PER_PX, self.page[0] * TWIPS_PER_PX) if (
            formats is not None) else None
        if sized and len(sized) == columns:
            widths = [value / TWIPS_PER_PX for value in sized]
        elif model is not None and model.column_widths and len(model.column_widths) == columns:
            widths = [value / TWIPS_PER_PX for value in model.column_widths]
        elif formats is not None and len(formats.grid) == columns:
            widths = [value / TWIPS_PER_PX for value in formats.grid]
        if not widths or not all(value > 0 for value in widths):
            widths = [width / columns] * columns
        # The model's rows are built anew on each read: read them once.
        model_rows = model.rows if model is not None else []
        model_cells = {}

        def measure_cell(blocks, room, row, index):
            if row not in model_cells:
                model_cells[row] = model_rows[row].cells if row < len(model_rows) else []
            cells = model_cells[row]
            nested = top_level_tables(cells[index].tables) if index < len(cells) else []
            return self.blocks(blocks, room, nested, "%sr%dc%d:" % (path, row, index))

        # A table in a cell has no place of its own on the page to draw
        # rules beside.
        measured = table_block(self.measurer, table, formats, widths, measure_cell,
                               apart=path.count(":") == 1,
                               page=self.geometry if self.story == "body" else None)
        kind = measured.pop("leftOut", None)  # a floating table laid in the flow, and why
        if kind:
            self.skipped[kind] += 1
        rules = measured.pop("rules", None)
        if rules is not None:
            self.rules[measured["block"]["id"]] = rules
        if self.formats.compatibility_mode is not None:
            measured["block"]["compatibilityMode"] = self.formats.compatibility_mode
        return measured


def indent_attrs(shape, rtl):
    """The block's "indent" of a shape, when it has one. The engine takes
    "left" and "right" as the page's sides and swaps them in a
    right-to-left paragraph, whose start is on the right."""
    sides = (shape.end, shape.start) if rtl else (shape.start, shape.end)
    indent = {"left": sides[0], "right": sides[1], "firstLine": shape.first_line,
              "hanging": shape.hanging}
    indent = {key: value for key, value in indent.items() if value}
    return {"indent": indent} if indent else {}


def _marker_aligned(shape, shift):
    """The shape of a paragraph whose marker, drawn as text opening its
    first line, is aligned at the number position other than by its start:
    the first line starts `shift` px before that position (never before
    the column's edge, nor, for a position set out into the margin, before
    that position), and the later lines where they were."""
    head, _ = measure.line_starts(shape)
    start = shape.start
    head = max(head - shift, min(head, 0.0))
    if head <= start:
        return shape._replace(first_line=0.0, hanging=start - head)
    return shape._replace(first_line=head - start, hanging=0.0)


def _suffix(para, listed):
    """What follows a list paragraph's marker: "tab", "space" or "nothing"."""
    return listed.get("suffix") or para.suffix or "tab"


def _joined_runs(exported):
    """For each exported block: None, or for a paragraph the export leaves
    out as a tracked change to a paragraph mark joins it to its neighbour,
    its place in the run of such paragraphs it stands in and the run's
    length."""
    out, start = [None] * len(exported), None
    for at, block in enumerate(exported + [{}]):
        if block.get("kind") == "unsupported" and block.get("element") == "w:p":
            start = at if start is None else start
            continue
        if start is not None:
            for inside in range(start, at):
                out[inside] = (inside - start, at - start)
        start = None
    return out


def _float(text):
    try:
        return float(text)
    except (TypeError, ValueError):
        return None


def _space_after(item):
    """The space a measured block keeps below it in a stack."""
    return ((item["block"].get("attrs") or {}).get("spacing") or {}).get("after", 0)


# The colour white letters drawn without their effect take.
EFFECT_GREY = "#808080"


def _light(css):
    """Whether a CSS colour ("#RRGGBB") is white, or as good as white on
    the page."""
    return bool(css) and len(css) == 7 and all(int(css[at:at + 2], 16) >= 0xF0
                                               for at in (1, 3, 5))


PTAB_ALIGNMENTS = ("left", "center", "right")
PTAB_LEADERS = {"none": None, "dot": "dot", "hyphen": "hyphen", "underscore": "underscore",
                "middleDot": "middleDot"}


def _tab_run(run, positional=None):
    """A tab's run: a positional tab's (`w:ptab`) when one stands there and
    its values are known, else a plain one."""
    if positional is not None:
        alignment = positional.get(package_format.W + "alignment")
        relative_to = positional.get(package_format.W + "relativeTo", "margin")
        leader = positional.get(package_format.W + "leader", "none")
        if alignment in PTAB_ALIGNMENTS and relative_to in ("margin", "indent") and (
                leader in PTAB_LEADERS):
            return measure.positional_tab_run(run.size, alignment, relative_to,
                                              PTAB_LEADERS[leader], _run_attrs(run))
    return measure.tab_run(run.size, _run_attrs(run))


def _underlined_words(text, attrs):
    """The text as (piece, attributes) pairs: whole when its underline is
    not of words only, else cut into words and the spaces between them,
    the spaces without the underline (the painter underlines a run from
    end to end)."""
    if (attrs.get("underline") or {}).get("style") != "words":
        return [(text, attrs)]
    bare = {key: value for key, value in attrs.items() if key != "underline"}
    return [(part, bare if part.isspace() else attrs)
            for part in re.split(r"(\s+)", text) if part]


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
        if run.underline_color:
            attrs["underline"]["color"] = run.underline_color
    if run.color:
        attrs["color"] = run.color
    if run.strike:
        attrs["strike"] = True
    if run.highlight:
        attrs["highlight"] = run.highlight
    elif run.shading:
        # Shading paints behind the text as a highlight does, under it.
        attrs["highlight"] = run.shading
    if run.scale != 100:
        attrs["horizontalScale"] = run.scale
    if run.spacing:
        attrs["letterSpacing"] = run.spacing / TWIPS_PER_PX
    if run.position:
        attrs["positionPx"] = run.position * PX_PER_PT
    return attrs
