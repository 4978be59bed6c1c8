"""The pictures and text boxes a story walk meets in its paragraphs: an
inline picture as an image run, its bytes registered on the document in
the story's scope; a floating one no text wraps around as an image run
placed where its anchor puts it, under a key naming how it is placed,
turned as its drawing turns it; a text box as a block of its own, its
paragraphs measured inside its insets, in the flow or placed where its
anchor puts it, its fill and outline its own or its shape style's (through
the package's theme), with the look the layout does not give it (its
outline in its own shape, its text cut at a fixed height) kept beside it
for page_regions to draw. What is left out is counted by kind, a box's
text cut at its height and a turned box drawn upright among it.
"""

import collections
import re

import measure
import pictures
import tarnwickdale_docx as t
import theme_colours


class StoryDrawings:
    """The pictures and text boxes of one story's paragraphs (`story`, its
    pictures registered in the register_image `scope` and part the
    StoryWalk gives), met one paragraph at a time (start_paragraph). What
    is left out is counted in `skipped`; `box_walk(key)` gives the walk
    that measures the paragraphs of the text box read under the story
    `key`. `floats` notes the floating pictures
    drawn, by the key their bytes are registered under and the ID of their
    paragraph's block (see Float); `fixed_boxes`, the block IDs of each text
    box placed on the page where its anchor fixes it, by the box's: its own
    and its paragraphs'. `boxes` holds the blocks of the paragraph's text
    boxes drawn, which stand just before it."""

    def __init__(self, document, measurer, formats, story, scope, skipped, box_walk):
        self.document, self.measurer, self.formats = document, measurer, formats
        self.story, self.scope, self.skipped = story, scope, skipped
        self._box_walk = box_walk
        self.floats = {}
        self.fixed_boxes = {}
        self._placed = {}  # a floating picture's key -> how it is placed, as a Float of one
        # The paragraph's pictures still to meet in its inlines, by
        # relationship ID, and its text boxes, as (story, TextBox).
        self._pictures = {}
        self._text_boxes, self._vml_boxes = [], []
        self.boxes = []
        # Where the paragraph stands: see start_paragraph.
        self._geometry, self._tallest, self._column = None, 0.0, (0.0, 0.0)
        self._room, self._in_cell, self._top, self._text_top = 0.0, False, 0.0, 0.0

    def start_paragraph(self, para, geometry, column, room, tallest, in_cell, top, text_top):
        """Meets a paragraph's pictures and text boxes next: on the layout
        options' page `geometry`, in the stretch `column` of the page's
        width (px) its paragraph's column takes, with `room` px across its
        lines, `tallest` px the most a space or line may take, whether it is
        in a table cell, where the paragraph begins below the flow's cursor
        (`top`, the space after of the block before it) and where its text
        starts (`text_top`): a text box placed against the paragraph counts
        from the former, one placed against its line from the latter."""
        self._pictures = {rel: list(found) for rel, found in para.pictures.items()}
        self._text_boxes, self._vml_boxes = list(para.text_boxes), list(para.vml_boxes)
        self.boxes = []
        self._geometry, self._tallest, self._column = geometry, tallest, column
        self._room, self._in_cell = room, in_cell
        # The paragraph begins no lower than its text.
        self._top, self._text_top = min(top, text_top), text_top

    def picture(self, inline, size):
        """The run of an inline picture the engine can decode, its bytes
        registered; None for one left out, which is counted by kind."""
        rel = inline.get("relationshipId")
        found = self._pictures.get(rel) or [None]
        picture = found.pop(0)
        if inline.get("externalTarget"):
            self.skipped["linked picture"] += 1
            return None
        if isinstance(picture, pictures.Drawing):
            # A drawing met as a picture of no bytes (a locked canvas): left
            # out as its kind is, its room kept.
            self.skipped[picture.kind] += 1
            return None
        if picture is None:
            # One the package's drawings do not place (a VML picture, an
            # embedded object's preview): named by whether it could be drawn.
            data = self.formats.part(inline.get("part"))
            self.skipped["picture" if pictures.image_format(data) else
                         "picture that cannot be decoded"] += 1
            return None
        anchor = picture.anchor
        if not picture.inline:
            kind = ("floating picture" if anchor is None else
                    "wrapped floating picture" if anchor.wrap != pictures.NO_WRAP else
                    "floating picture in a table cell" if self._in_cell else None)
            if kind:
                self.skipped[kind] += 1
                return None
        data = self.formats.part(inline.get("part"))
        if picture.width is None or pictures.image_format(data) is None:
            self.skipped["picture that cannot be decoded"] += 1
            return None
        if anchor is not None:
            return self.floating(rel, data, picture, size)
        key, scope = rel, None
        if self.scope[0] == "endnotes":
            # Endnotes are drawn in the body's list: their pictures are the
            # body's, under keys of their own.
            key, scope = "%s@%s" % (rel, self.story), "body"
        if not self._register(key, data, scope):
            return None
        width, height = pictures.fitted_size(picture, max(self._room, 1.0), 2 * self._tallest)
        return measure.image_run(key, round(width, 3), round(height, 3), size,
                                 self._looks(picture))

    def _looks(self, picture):
        """The image run's keys that turn a picture drawn as its drawing
        turns it; what it is drawn without (a turn that does not read, a
        recolouring) is counted."""
        if picture.recoloured:
            self.skipped["picture drawn in its stored colours"] += 1
        if picture.turn is None:
            return {}
        if picture.turn.degrees is None:
            self.skipped["picture drawn unturned"] += 1
            return {}
        return picture.turn.run_keys()

    def _register(self, key, data, scope=None):
        """Registers a picture's bytes under `key` in the story's scope (or
        the body's, `scope` "body"); False when they pass the image limits
        (counted)."""
        scope, part = (scope, None) if scope else self.scope
        try:
            self.document.register_image(key, data, scope=scope, part=part)
        except (t.RenderError, ValueError):
            self.skipped["picture past the image limits"] += 1
            return False
        return True

    def floating(self, rel, data, picture, size):
        """The run of a picture no text wraps around, drawn at its extent
        where its anchor puts it, in front of the text or behind it. Its
        bytes are registered under a key naming its story and how it is
        placed as well, which with its paragraph's block ID names its
        primitives in the display list (see Float)."""
        anchor = picture.anchor
        behind = anchor.behind
        x, y, below = pictures.anchored_point(anchor, picture.width, picture.height,
                                              self._geometry, self._column)
        # One placed against its paragraph counts from where the paragraph
        # begins, above its space before; one against its line, from the
        # first line's top.
        vertical = {"relativeTo": "page", "posOffset": _emu(y)} if y is not None else {
            "relativeTo": "line" if anchor.vertical.relative == "line" else "paragraph",
            "posOffset": _emu(below)}
        # One placed across its paragraph's column is measured from the
        # column's start, which the layout may move to another column.
        horizontal = {"relativeTo": "page", "posOffset": _emu(x)}
        if anchor.simple is None and anchor.horizontal.relative not in pictures.PAGE_BANDS:
            horizontal = {"relativeTo": "column", "posOffset": _emu(x - self._column[0])}
        placed = Float(behind, y is not None, horizontal["relativeTo"] == "column", 1)
        key = "%s@%s/%s" % (rel, self.story, "".join(
            flag for flag, on in zip("bpc", placed[:3]) if on))
        # Endnotes are drawn in the body's list, as are the pictures a
        # header or footer puts behind the text.
        for_body = self.scope[0] == "endnotes" or (behind and self.scope[0] == "header_footer")
        if key not in self._placed and (not self._register(key, data) or (
                for_body and not self._register(key, data, "body"))):
            return None
        self._placed[key] = placed
        return measure.image_run(key, round(picture.width, 3), round(picture.height, 3), size, {
            "wrapType": "behind" if behind else "inFront",
            "position": {"horizontal": horizontal, "vertical": vertical,
                         "relativeHeight": anchor.z}, **self._looks(picture)})

    def boxed(self, element):
        """Whether an element the export leaves out is the paragraph's next
        text box: a drawing's, or a VML one's, bare or in alternate content
        (a VML drawing holding none is left out as a drawing)."""
        if element == "wps:txbx":
            return bool(self._text_boxes)
        if element in VML_DRAWINGS and self._vml_boxes:
            if self._vml_boxes[0] is not None:
                return True
            self._vml_boxes.pop(0)
        return False

    def add_text_box(self, element):
        """Measures the paragraph's next text box, of the kind `element`
        names (see boxed), into `boxes`, unless it is left out."""
        key, box = (self._text_boxes if element == "wps:txbx" else self._vml_boxes).pop(0)
        drawn = self.text_box(key, box)
        if drawn is not None:
            self.boxes.append(drawn)
            if box.anchor is None:
                # A box in the flow takes the space after of the block
                # before it: the flow's cursor stands at its foot.
                self._top = 0.0

    def text_box(self, key, box):
        """The measured block of a text box drawn at its extent, inline or
        floating with no text wrapped around it, its paragraphs (read under
        the story `key`) measured at its inner width; None for one left
        out, which is counted by kind."""
        if box.anchor is not None and box.anchor.wrap != pictures.NO_WRAP:
            self.skipped["wrapped text box"] += 1
            return None
        if (not (self.story == "body" or self.story.startswith("hf:")) or self._in_cell
                or box.width is None or box.insets is None):
            self.skipped["text box"] += 1
            return None
        if box.paint is not None:
            box = self._painted(box)
        if box.turn is not None and box.turn.degrees != 0:
            # The layout sets a box's text upright: the box stands so too.
            self.skipped["text box drawn unturned"] += 1
        top, right, bottom, left = box.insets
        inner = max(box.width - left - right - box.outline_width, 1.0)
        walk = self._box_walk(key)
        exported = []
        while (key, "p%d" % len(exported)) in self.formats.paragraphs:
            para = self.formats.paragraphs[(key, "p%d" % len(exported))]
            # Drawings of no bytes (under "") are counted among its drawings.
            shown = sum(len(found) for rel, found in para.pictures.items() if rel)
            if shown:
                self.skipped["picture in a text box"] += shown
            nested = len(para.text_boxes) + sum(1 for found in para.vml_boxes if found)
            if nested:
                self.skipped["text box"] += nested
            inlines = package_inlines(para.text, para.page_fields)
            exported.append({"kind": "paragraph", "paragraph": {"inlines": inlines}})
        tables = sum(1 for story, place in self.formats.tables
                     if story == key and ":" not in place)
        if tables:
            self.skipped["table in a text box"] += tables
        for kind, count in pictures.box_drawings(box.content).items():
            self.skipped["%s in a text box" % kind] += count
        if box.gradient:
            self.skipped["text box gradient"] += 1
        items = [item for item in walk.blocks(exported, inner, [])
                 if item["block"]["kind"] == "paragraph"]
        self.skipped.update(walk.skipped)
        # The box stacks its paragraphs by their heights alone: the space
        # between two of them goes on the upper one's height, and the space
        # before the first on the box's top inset.
        text = measure.stacked_height(items)
        spacing = [item["block"]["attrs"].get("spacing") or {} for item in items]
        for at in range(1, len(items)):
            items[at - 1]["measure"]["totalHeight"] += max(
                spacing[at - 1].get("after", 0), spacing[at].get("before", 0))
        first = spacing[0].get("before", 0) if items else 0.0
        height = box.height
        if box.grows:
            height = max(height, top + text + bottom + 2 * box.outline_width)
        block = {"kind": "textBox", "id": self.measurer.block_id(), "width": box.width,
                 "height": height, "content": [item["block"] for item in items],
                 "margins": {"top": top + first, "right": right, "bottom": bottom,
                             "left": left}}
        outline = pictures.unit_outline(box.geometry, box.width, height)
        if outline is None:
            self.skipped["text box shape drawn as a rectangle"] += 1
            outline = []
        # The layout draws a box as a rectangle; one of another shape is
        # drawn in its own outline where the layout put its fill.
        if box.fill or outline:
            block["fillColor"] = box.fill or SHAPED
        if box.outline and not outline:
            block.update(outlineWidth=box.outline_width, outlineColor=box.outline)
        elif box.outline:
            # Its text stays inside the outline, as a rectangle's does.
            block["margins"]["top"] += box.outline_width
            block["margins"]["left"] += box.outline_width
        # Text that runs past a box of a fixed height is cut at its edge.
        painted = box.outline_width + top + first + sum(
            item["measure"]["totalHeight"] for item in items)
        look = BoxLook(outline or None, box.fill, box.outline, box.outline_width,
                       painted > height + 0.01, tuple(item["block"]["id"] for item in items))
        if look.clip:
            self.skipped["text cut at a text box's height"] += 1
        if box.anchor is not None:
            block.update(wrapType="behind" if box.anchor.behind else "inFront",
                         position=self._box_position(box.anchor, box.width, height))
            if block["position"]["vertical"]["relativeTo"] == "page":
                self.fixed_boxes[block["id"]] = {block["id"]} | {
                    item["id"] for item in block["content"]}
        drawn = {"block": block, "measure": {
            "kind": "textBox", "width": box.width, "height": height,
            "innerMeasures": [item["measure"] for item in items]}}
        if look.outline or look.clip:
            drawn["look"] = look
        return drawn

    def _painted(self, box):
        """A drawing's text box with the fill and outline its own shape
        properties give it, or where they give none its shape's style,
        through the package's theme; what the theme lacks is left out
        (counted)."""
        theme = theme_colours.package_theme(self.formats)
        paint, changes, lacking = box.paint, {}, []
        if paint.fill is not None:
            fill = theme.paint(paint.fill)
            changes.update(fill=fill.colour, gradient=box.gradient or fill.gradient)
            lacking.append(fill.lacking)
        if paint.line is not None:
            line = theme.paint(paint.line, paint.line_width)
            on = bool(line.colour and line.width)
            changes.update(outline=line.colour if on else None,
                           outline_width=line.width if on else 0.0)
            lacking.append(line.lacking)
        if any(lacking):
            self.skipped["text box colour the theme lacks"] += sum(lacking)
        return box._replace(**changes)

    def _box_position(self, anchor, width, height):
        """The layout's position of a floating text box: on the page where
        its anchor fixes it there, else below where its paragraph begins
        (past the space after of the block before it, from the flow's
        cursor at the box's block, which stands just before the
        paragraph's), or where its text starts for one placed against its
        line; across the paragraph's column when it is placed against it."""
        x, y, below = pictures.anchored_point(anchor, width, height, self._geometry,
                                              self._column)
        vertical = {"relativeTo": "page", "posOffset": y} if y is not None else {
            "relativeTo": "paragraph",
            "posOffset": below + (self._text_top if anchor.vertical.relative == "line"
                                  else self._top)}
        horizontal = {"relativeTo": "page", "posOffset": x}
        if anchor.simple is None and anchor.horizontal.relative not in pictures.PAGE_BANDS:
            horizontal = {"relativeTo": "column", "posOffset": x - self._column[0]}
        return {"horizontal": horizontal, "vertical": vertical}

    def note_floats(self, block):
        """Notes the floating pictures of a measured paragraph block."""
        for run in block["runs"]:
            if run["kind"] == "image" and "wrapType" in run:
                key = (run["src"], block["id"])
                found = self.floats.get(key)
                self.floats[key] = found._replace(count=found.count + 1) if found else (
                    self._placed[run["src"]])


# The elements the export names a VML drawing by: a bare one, and one in
# alternate content whose branch read is VML.
VML_DRAWINGS = ("w:pict", "mc:AlternateContent")
# The fill the layout is given for a box drawn in its own outline that has
# none: it marks where the outline goes among the page's primitives.
SHAPED = "#FFFFFF"


class BoxLook(collections.namedtuple("BoxLook", "outline fill stroke stroke_width clip "
                                                "content")):
    """How a text box is drawn beyond what the layout draws of it, kept
    under "look" beside its measured block: its `outline` as path
    commands in the unit square (None for the layout's rectangle) with its
    fill and stroke colours (None for none) and the stroke's width, whether
    its text runs past its fixed height and is cut at its edge (`clip`),
    and the IDs of its paragraphs' blocks. It encodes as JSON, which the
    layout, given it, passes over."""


class Float(collections.namedtuple("Float", "behind fixed in_column count")):
    """The floating pictures of one paragraph block drawn with the bytes of
    one key, which are placed alike: whether they are behind the text,
    whether their place is fixed on the page (else they stand below the
    paragraph's top), whether they are placed across the paragraph's
    column, and how many there are."""


def package_inlines(text, page_fields=()):
    """A paragraph's text as the package reads it (see package_format), as
    the export's inlines: its text, tabs and line breaks, and its PAGE and
    NUMPAGES fields (`page_fields`, their results' spans) as fields showing
    them; a note reference shows nothing."""
    out, at = [], 0
    for start, end, kind in sorted(page_fields):
        if start < at:
            continue
        out += _plain_inlines(text[at:start])
        out.append({"kind": "field", "fieldType": kind, "instruction": kind,
                    "cachedResult": {"inlines": _plain_inlines(text[start:end])}})
        at = end
    return out + _plain_inlines(text[at:])


def _plain_inlines(text):
    out = []
    for piece in re.split("([\t\n\x02])", text):
        if piece == "\t":
            out.append({"kind": "tab"})
        elif piece == "\n":
            out.append({"kind": "break"})
        elif piece and piece != "\x02":
            out.append({"kind": "text", "text": piece})
    return out


def _emu(value):
    """px as the EMU a floating picture's offsets are given in."""
    return round(value * pictures.EMU_PER_PX)
