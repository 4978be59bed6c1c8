"""A document laid out as pages that show their headers, footers and
footnotes, and the endnotes after the body.

`Document.layout` builds its display list from the measured body and the
options alone, so its pages carry no header or footer regions and no note
areas. This module lays out each header, footer and page's footnotes with
a layout call of its own, on the same page with margins that put it where
it belongs, and moves the primitives of that call's first page into the
body page's "header", "footer" and "noteAreas" before the display list is
adopted with `DisplayList.from_json`. What overflows its region is cut off
with the call's later pages, as the layout cuts a page.

    pages = document_pages(doc, measurer, package_bytes)
    doc.render_png(pages.display_list, 0)

The first section's headers and footers serve every page: its first-page
ones on page 1 when it has a title page, its even-page ones on even pages
when the settings ask for them, else its default ones. A header or footer
whose fields show the page number or the page count is laid out for each
page, with that page's label (in the section's number format, from its
first number) and the count; framed paragraphs in it are laid out apart,
where their frames put them, beside the lines that follow them. Each page's body starts
below the header that page shows when it is taller than the top margin,
and ends above its footer: the layout reserves the room at the page's
foot, and the page's body is moved down by what its header takes. A top
or bottom margin written negative keeps the body at its size instead,
the header or footer overlapping it. Each page also reserves room at its
foot for the footnotes its text refers to, with a separator line above
them. The first section's page borders go to the body's layout call, so
that every page it shows them on carries them. A floating picture is drawn
once, on the page and in the column where its paragraph starts; one placed
on the page stays there when the body moves down, and a header's or
footer's picture behind the text is drawn under the body's text.
"""

import collections
import json

import envelope
import measure
from fields import PageNumbers
from measure import TWIPS_PER_PX, stacked_height

DEFAULT_DISTANCE = 720 / TWIPS_PER_PX  # half an inch between the page edge and a header
SEPARATOR_GAP = 12.0  # px above the notes, with the separator line in its middle
SEPARATOR_WIDTH = 144.0  # two inches
SEPARATOR = {"kind": "line", "strokeWidth": 0.667, "color": "#000000"}
MAX_PASSES = 3  # layouts tried after the first before the pages' room is left as it stands
# The keys of a primitive that place it down the page, moved with the body.
VERTICAL_KEYS = ("y", "y1", "y2", "baselineY")


class Pages(collections.namedtuple("Pages", "display_list layout left_out note")):
    """A document's pages: the display list with its regions, the body's
    layout, what was left out by kind and a note when the default page
    stood in."""


def _variants(exported):
    """The first section's header and footer stories, by (kind, variant)."""
    out = {}
    for story in exported:
        if story["kind"] in ("header", "footer"):
            for use in story.get("uses") or ():
                if use.get("sectionIndex") == 0:
                    out.setdefault((story["kind"], use.get("variant") or "default"),
                                   story["story"])
    return out


def _variant(setup, page_number, first):
    if first and setup.title_page:
        return "first"
    if setup.even_and_odd and page_number % 2 == 0:
        return "even"
    return "default"


def _top_blocks(measured):
    """Each block ID nested in a table, mapped to the ID of the top-level
    block that holds it."""
    out = {}

    def walk(blocks, top):
        for block in blocks:
            out[block["id"]] = top
            for row in block.get("rows") or ():
                for cell in row["cells"]:
                    walk(cell["blocks"], top)

    for item in measured:
        walk([item["block"]], item["block"]["id"])
    return out


class _Composer:
    def __init__(self, document, stories):
        self.document = document
        self.stories = stories
        self.options = stories.options
        size, margins = self.options["pageSize"], self.options["margins"]
        self.width = size["w"] - margins["left"] - margins["right"]
        setup = stories.formats.section
        self.setup = setup
        self.distances = {
            "header": DEFAULT_DISTANCE if setup.header_distance is None
            else setup.header_distance / TWIPS_PER_PX,
            "footer": DEFAULT_DISTANCE if setup.footer_distance is None
            else setup.footer_distance / TWIPS_PER_PX}
        self.exported = stories.exported()
        self.variants = _variants(self.exported.values())
        self.numbers = PageNumbers(setup)
        self.regions = {}  # (story ID, numbers) -> Region
        self.notes = {}  # story ID -> (measured blocks, height)
        self._drawn = {}  # (story ID, id of its Region, top) -> primitives
        self._lines = {}  # a cell border's JSON -> the line primitive drawing it, but its ends

    def region(self, story, numbers=("1", 1)):
        """A header's or footer's Region as it shows `numbers` (the page's
        label and the page count) in its page-number fields."""
        key = (story, numbers if self.stories.page_fields.get(story, 1) else None)
        if key not in self.regions:
            measured = self.stories.measure(story, self.exported[story]["blocks"], self.width,
                                            numbers=numbers)
            key = (story, numbers if self.stories.page_fields.get(story) else None)
            self.regions[key] = _region(measured, self.stories.framed)
        return self.regions[key]

    def page_numbers(self, number, total):
        """What page `number` of `total` shows in its page-number fields."""
        return (self.numbers.label(number), total)

    def region_on(self, kind, number, first, total):
        """The Region of the header or footer page `number` shows, or None."""
        story = self.variants.get((kind, _variant(self.setup, number, first)))
        return None if story is None else (story, self.region(story, self.page_numbers(
            number, total)))

    def note(self, kind, note_id):
        story = ("fn:" if kind == "footnote" else "en:") + note_id
        if story not in self.notes:
            found = self.exported.get(story)
            measured = self.stories.measure(
                story, found["blocks"], self.width,
                opening=self.stories.marks.mark(kind, note_id)) if found else []
            self.notes[story] = (measured, stacked_height(measured))
        return self.notes[story]

    def line_form(self, border):
        """A line primitive as the display list draws a cell `border`, but
        its ends: the top edge of a one-cell table laid out for it."""
        key = json.dumps(border, sort_keys=True)
        if key not in self._lines:
            measurer = self.stories.measurer
            cell = {"id": measurer.block_id(), "blocks": [], "colSpan": 1, "width": 10.0,
                    "padding": {"top": 0, "bottom": 0, "left": 0, "right": 0},
                    "borders": {"top": border}}
            table = {"block": {"kind": "table", "id": measurer.block_id(), "columnWidths": [10.0],
                               "rows": [{"id": measurer.block_id(), "cells": [cell]}]},
                     "measure": {"kind": "table", "columnWidths": [10.0], "totalWidth": 10.0,
                                 "totalHeight": 10.0, "rows": [{"height": 10.0, "cells": [{
                                     "blocks": [], "width": 10.0, "height": 10.0, "colSpan": 1,
                                     "rowSpan": 1}]}]}}
            drawn = self.first_page([table], 0.0)
            line = next((item for item in drawn if item["kind"] == "line"), None)
            self._lines[key] = {name: value for name, value in (line or {}).items()
                                if name not in ("x1", "y1", "x2", "y2", "cell", "table")}
        return self._lines[key]

    def separator_room(self, kind):
        """How far in from the text's left and right edges a kind of note's
        separator line stays: it is two inches long (at most the column),
        at the left, or at the right where the separator reads right to
        left."""
        rest = max(self.width - SEPARATOR_WIDTH, 0.0)
        return (rest, 0.0) if kind in self.stories.formats.separators_at_right else (0.0, rest)

    def endnote_separator(self):
        """The paragraph that opens the endnotes: the separator line, as
        wide as the footnotes' and ruled across the middle of its gap."""
        measurer = self.stories.measurer
        start, end = self.separator_room("endnote")
        indent = {"right": end}
        if start:
            indent["left"] = start
        shape = measure.ParagraphShape(start=start, end=end, line_rule="exact",
                                       line=SEPARATOR_GAP / 2)
        border = {"style": "single", "width": SEPARATOR["strokeWidth"], "space": 0,
                  "color": SEPARATOR["color"]}
        return measurer.paragraph([], self.width, shape, attrs={
            "indent": indent, "borders": {"top": border},
            "spacing": {"before": SEPARATOR_GAP / 2, "after": 0}, "spacingExplicit": {"before": True}})

    def notes_height(self, notes):
        """The room a page's footnotes take, their separator's with it: at
        most half the page's text, so that the body keeps some."""
        margins = self.options["margins"]
        room = (self.options["pageSize"]["h"] - margins["top"] - margins["bottom"]) / 2
        return min(SEPARATOR_GAP + sum(self.note("footnote", note)[1] for note in notes), room)

    def page_margins(self, number, total):
        """Page `number`'s body margins, clear of the header and footer it
        shows, but on a side whose margin is written negative: there the
        body keeps to the margin and the header or footer may overlap it."""
        margins = dict(self.options["margins"])
        height = self.options["pageSize"]["h"]
        for kind, side in (("header", "top"), ("footer", "bottom")):
            if side in self.stories.fixed_sides:
                continue
            found = self.region_on(kind, number, number == 1, total)
            if found is not None:
                reach = self.distances[kind] + found[1].height
                # Never so far that the body has no room left.
                margins[side] = min(max(margins[side], reach), height / 3)
        return margins

    def reserved(self, total, by_page):
        """The room each page reserves at its foot, by page number as text:
        what its header and footer take past the margins, and its
        footnotes'. Pages past the count laid out so far are given theirs
        too, should the body grow onto them."""
        margins = self.options["margins"]
        out = {}
        for number in range(1, 2 * total + 3):
            own = self.page_margins(number, total)
            room = own["top"] - margins["top"] + own["bottom"] - margins["bottom"]
            if number in by_page:
                room += self.notes_height(by_page[number])
            if room > 0:
                out[str(number)] = round(room, 3)
        return out

    def footnotes_by_page(self, layout, tops):
        """The footnotes each page's text refers to, in order, by page
        number."""
        pages = {}
        on_page = {}
        for page in layout["pages"]:
            for fragment in page["fragments"]:
                on_page.setdefault(fragment.get("blockId"), page["number"])
        for block, kind, note_id in self.stories.references:
            number = on_page.get(tops.get(block, block))
            if kind == "footnote" and number is not None:
                found = pages.setdefault(number, [])
                if note_id not in found:
                    found.append(note_id)
        return pages

    def lay_out(self, measured, options):
        """The layout of measured blocks, given as a list or as its JSON text."""
        if isinstance(measured, str):
            return self.document.layout('{"measured": %s, "options": %s}' % (
                measured, json.dumps(options)))
        return self.document.layout({"measured": measured, "options": options})

    def region_primitives(self, story, region, top):
        """A header's or footer's primitives from `top` down, laid out once
        for all the pages that show it there; each framed paragraph is laid
        out apart, where its frame puts it."""
        key = (story, id(region), top)
        if key not in self._drawn:
            drawn = self.first_page(region.flow, top)
            for item, flow_y, place in region.frames:
                height = stacked_height([item])
                if place.y_align == "top":
                    y = top
                elif place.y_align == "center":
                    y = top + (region.height - height) / 2
                elif place.y_align == "bottom":
                    y = top + region.height - height
                else:
                    y = top + flow_y + place.y
                drawn += self.first_page([item], max(y, 0.0))
            self._drawn[key] = drawn
        return self._drawn[key]

    def first_page(self, measured, top, bottom=0.0):
        """The primitives of the first page of `measured` laid out on the
        page from `top` down to `bottom` px above its foot."""
        if not measured:
            return []
        size, margins = self.options["pageSize"], self.options["margins"]
        options = {"pageSize": dict(size), "margins": {
            "top": top, "bottom": bottom, "left": margins["left"], "right": margins["right"]}}
        layout = self.lay_out(measured, options)
        pages = layout.display_list.to_dict()["pages"]
        if not pages:
            return []
        _page_rules(self, pages[0]["primitives"], layout.to_dict()["pages"][0]["fragments"])
        return pages[0]["primitives"]


def document_pages(document, measurer, package=None):
    """The document's pages with their headers, footers and footnotes (see
    the module's notes)."""
    stories = envelope.DocumentStories(document, measurer, package)
    composer = _Composer(document, stories)
    options = dict(stories.options)
    if stories.formats.section.page_borders:
        # The body's pages are the document's: only they carry its borders.
        options["pageBorders"] = stories.formats.section.page_borders
    measured = stories.body()
    endnotes = [item for _, kind, note_id in list(stories.references) if kind == "endnote"
                for item in composer.note(kind, note_id)[0]]
    if endnotes:
        measured += [composer.endnote_separator()] + endnotes
    tops = _top_blocks(measured)
    # The body is laid out again as the footnotes' room changes: encode it once.
    body = json.dumps(measured)
    reserved = composer.reserved(1, {})
    layout = composer.lay_out(body, dict(options, footnoteReservedHeights=reserved))
    laid = layout.to_dict()
    by_page = composer.footnotes_by_page(laid, tops)
    for _ in range(MAX_PASSES):
        wanted = composer.reserved(len(laid["pages"]), by_page)
        if wanted == reserved:
            break
        reserved = wanted
        layout = composer.lay_out(body, dict(options, footnoteReservedHeights=reserved))
        laid = layout.to_dict()
        by_page = composer.footnotes_by_page(laid, tops)
    listed = layout.display_list.to_dict()
    _draw_rules(composer, listed, laid["pages"])
    _body_floats(composer, listed, laid["pages"])
    _compose(composer, listed, laid["pages"], by_page)
    adopted = type(layout.display_list).from_json(json.dumps(listed))
    return Pages(adopted, layout, stories.left_out(), stories.note)


def _draw_rules(composer, listed, pages):
    """Adds to each page the stretches of cell sides its table fragments
    draw beside their cells' borders (see table_blocks.TableRules)."""
    for index, page in enumerate(pages[:len(listed["pages"])]):
        _page_rules(composer, listed["pages"][index]["primitives"], page["fragments"])


def _page_rules(composer, drawn, fragments):
    """Appends to a page's primitives the rules of its table fragments."""
    for fragment in fragments:
        found = composer.stories.rules.get(fragment.get("blockId"))
        if fragment.get("kind") != "table" or found is None:
            continue
        first, end = fragment["rowStart"], fragment["rowEnd"]
        top = fragment["y"]
        if fragment.get("carriedFromPrev") and first >= found.headers:
            top += sum(found.heights[:found.headers])  # the header rows repeated
        for rule in found.rules:
            if rule["row1"] == rule["row2"]:  # across, at the top of a row
                row1 = row2 = rule["row1"]
                shown = first < row1 <= end
            else:  # down, over the rows the fragment holds
                row1, row2 = max(rule["row1"], first), min(rule["row2"], end)
                shown = row1 < row2
            line = dict(composer.line_form(rule["line"]))
            if not shown or not line:
                continue
            line.update(x1=round(fragment["x"] + rule["x1"], 3),
                        y1=round(top + sum(found.heights[first:row1]), 3),
                        x2=round(fragment["x"] + rule["x2"], 3),
                        y2=round(top + sum(found.heights[first:row2]), 3))
            drawn.append(line)


def _floats_of(composer, primitives):
    """The floating pictures among primitives, as (index, primitive, Float)."""
    floats = composer.stories.floats
    out = []
    for index, item in enumerate(primitives):
        found = floats.get((item.get("relId"), item.get("blockId")))
        if item.get("kind") == "image" and "lineIndex" not in item and found is not None:
            out.append((index, item, found))
    return out


def _body_floats(composer, listed, pages):
    """Keeps each floating picture of the body on the page where its
    paragraph starts, once, and in the column the paragraph's first lines
    stand in there. The display list draws a paragraph's floating pictures
    with each of its fragments: those of the fragments that go on from an
    earlier page or column are dropped."""
    left = composer.options["margins"]["left"]
    for index, page in enumerate(pages[:len(listed["pages"])]):
        first = {}
        for fragment in page["fragments"]:
            if fragment.get("kind") == "paragraph":
                first.setdefault(fragment.get("blockId"), fragment)
        primitives = listed["pages"][index]["primitives"]
        drop, seen = set(), collections.Counter()
        for at, item, found in _floats_of(composer, primitives):
            fragment = first.get(item["blockId"])
            key = (item["relId"], item["blockId"])
            seen[key] += 1
            if fragment is None or fragment.get("carriedFromPrev") or seen[key] > found.count:
                drop.add(at)
                continue
            if found.in_column:
                item["x"] = round(item["x"] + fragment["x"] - left, 3)
        if drop:
            primitives[:] = [item for at, item in enumerate(primitives) if at not in drop]


def _compose(composer, listed, pages, by_page):
    size = composer.options["pageSize"]
    left = composer.options["margins"]["left"]
    total = len(listed["pages"])
    for index, page in enumerate(listed["pages"]):
        number = pages[index]["number"] if index < len(pages) else index + 1
        margins = composer.page_margins(number, total)
        # The layout kept the room the page's header takes at its foot: the
        # body moves down into it.
        pushed = margins["top"] - composer.options["margins"]["top"]
        _move_down(page, pushed)
        if pushed > 0:
            # A picture placed on the page stays where the page puts it.
            for _, item, found in _floats_of(composer, page["primitives"]):
                if found.fixed:
                    item["y"] = round(item["y"] - pushed, 3)
        behind = []
        page["pageLabel"] = composer.numbers.label(number)
        if not composer.numbers.plain:
            # The layout numbered its pages 1, 2, 3 in decimal: the body's
            # page-number fields show the page's label instead.
            for item in page["primitives"]:
                if (item.get("field") or {}).get("category") == "PAGE" and "text" in item:
                    item["text"] = page["pageLabel"]
        for kind in ("header", "footer"):
            found = composer.region_on(kind, number, index == 0, total)
            if found is None:
                continue
            story, region = found
            distance = composer.distances[kind]
            y = distance if kind == "header" else max(size["h"] - distance - region.height, 0.0)
            height = min(region.height, size["h"] - y)
            drawn = composer.region_primitives(story, region, y)
            # A header's or footer's picture behind the text goes behind the
            # body's text too: it is drawn first on the page, where its bytes
            # are registered for the body as well.
            under = {at for at, _, found in _floats_of(composer, drawn) if found.behind}
            behind += [dict(drawn[at]) for at in sorted(under)]
            page[kind] = {"rId": story.partition(":")[2], "kind": kind, "y": y,
                          "height": height,
                          "primitives": [item for at, item in enumerate(drawn)
                                         if at not in under]}
        page["primitives"][:0] = behind
        notes = by_page.get(number)
        if notes:
            measured = [item for note in notes for item in composer.note("footnote", note)[0]]
            height = composer.notes_height(notes)
            y = size["h"] - margins["bottom"] - height
            start, _ = composer.separator_room("footnote")
            x1 = left + start
            line = dict(SEPARATOR, x1=x1, x2=x1 + min(SEPARATOR_WIDTH, composer.width),
                        y1=y + SEPARATOR_GAP / 2, y2=y + SEPARATOR_GAP / 2)
            page["noteAreas"] = [{"kind": "footnote", "y": y, "height": height,
                                  "separatorPrimitives": [line],
                                  "primitives": composer.first_page(measured,
                                                                    y + SEPARATOR_GAP),
                                  "noteIds": [_note_id(note) for note in notes]}]


class Region(collections.namedtuple("Region", "flow frames height")):
    """A header or footer measured: the blocks that stack in its flow, its
    framed paragraphs as (measured block, where the flow stands at it,
    FramePlace), and its height."""


def _region(measured, framed):
    flow, frames = [], []
    for item in measured:
        place = framed.get(item["block"]["id"])
        if place is None:
            flow.append(item)
        else:
            frames.append((item, stacked_height(flow), place))
    height = stacked_height(flow)
    for item, flow_y, place in frames:
        # A frame's own space before and after are inside its reach: the
        # layout sets its text below its space before.
        reach = stacked_height([item]) + (flow_y + place.y if place.y_align is None else 0.0)
        height = max(height, reach)
    return Region(flow, frames, height)


def _move_down(page, by):
    """Moves a display page's body primitives `by` px down the page. The
    layout kept that room at the page's foot, so what reaches the body's
    foot (its bounds, the column separators) keeps its foot where it was."""
    if by <= 0:
        return

    def move(value):
        if isinstance(value, dict):
            for key, inner in value.items():
                if key in VERTICAL_KEYS and isinstance(inner, (int, float)):
                    value[key] = inner + by
                else:
                    move(inner)
        elif isinstance(value, list):
            for inner in value:
                move(inner)

    move(page["primitives"])
    for item in page["primitives"]:
        if item.get("kind") == "line" and item.get("role") == "separator":
            item["y2"] = max(item["y2"] - by, item["y1"])
    bounds = [page.get("contentBounds")] + list(page.get("columnBounds") or ())
    move(bounds)
    for bound in bounds:
        if isinstance(bound, dict) and isinstance(bound.get("height"), (int, float)):
            bound["height"] = max(bound["height"] - by, 0.0)


def _note_id(note):
    try:
        return int(note)
    except ValueError:
        return 0
