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

Each page shows the headers and footers of its section (the section its
first block is in): the section's first-page ones on its first page when
it has a title page, its even-page ones on even pages when the settings ask
for them, else its default ones; a section that names none of a kind takes
the previous section's. A header or footer
whose fields show the page number or the page count is laid out for each
page, with that page's label (in its section's number format, from the
section's first number when it restarts them, else on from the page
before) and the count; framed paragraphs in it are laid out apart,
where their frames put them, beside the lines that follow them. Each page's body starts
below the header that page shows when it is taller than the top margin,
and ends above its footer, however tall they are: the layout reserves the
room at the page's foot, and the page's body is moved down by what its
header takes. Only where that would leave the body less than an inch are
they held back, overlapping the body (counted). A top or bottom margin
written negative keeps the body at its size instead, the header or footer
overlapping it. Each page also reserves room at its
foot for the footnotes its text refers to, with a separator line above
them. The first section's page borders go to the body's layout call, so
that every page it shows them on carries them; a later section's pages
carry the section's own. A floating picture is drawn
once, on the page and in the column where its paragraph starts; one placed
on the page stays there when the body moves down, and a header's or
footer's picture behind the text is drawn under the body's text. A text
box of a shape other than a rectangle is drawn in its own outline where
the layout put its fill, and the text of one that runs past its fixed
height is cut at its edge. The page colour a document shows
(page_background.py) is each page's background.
"""

import collections
import json

import envelope
import measure
import page_background
from note_marks import formatted
from measure import TWIPS_PER_PX, stacked_height

DEFAULT_DISTANCE = 720 / TWIPS_PER_PX  # half an inch between the page edge and a header
SEPARATOR_GAP = 12.0  # px above the notes, with the separator line in its middle
SEPARATOR_WIDTH = 144.0  # two inches
SEPARATOR = {"kind": "line", "strokeWidth": 0.667, "color": "#000000"}
# The least room a page's body keeps between a header and a footer that
# reach past their margins: an inch.
MIN_BODY = 96.0
MAX_PASSES = 3  # layouts tried after the first before the pages' room is left as it stands
# The keys of a primitive that place it down the page, moved with the body
# (a shape's outline's points among them).
VERTICAL_KEYS = ("y", "y1", "y2", "baselineY", "cpy", "cp1y", "cp2y")


class Pages(collections.namedtuple("Pages", "display_list layout left_out note")):
    """A document's pages: the display list with its regions, the body's
    layout, what was left out by kind and a note when the default page
    stood in."""


def _variants(exported, count):
    """Each of `count` sections' header and footer stories, by (kind,
    variant): a section that names none of a kind and variant takes the
    previous section's."""
    own = [{} for _ in range(count)]
    for story in exported:
        if story["kind"] in ("header", "footer"):
            for use in story.get("uses") or ():
                index = use.get("sectionIndex")
                if isinstance(index, int) and 0 <= index < count:
                    own[index].setdefault((story["kind"], use.get("variant") or "default"),
                                          story["story"])
    out = []
    for found in own:
        out.append({**out[-1], **found} if out else found)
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


def _distances(setup):
    """How far a section's header and footer stand from the page's edge, px."""
    return {"header": DEFAULT_DISTANCE if setup.header_distance is None
            else setup.header_distance / TWIPS_PER_PX,
            "footer": DEFAULT_DISTANCE if setup.footer_distance is None
            else setup.footer_distance / TWIPS_PER_PX}


class _Composer:
    """Lays out the regions around the body. A page belongs to the section
    its first block is in (a page with none, to the page's before it): it
    shows that section's headers and footers, numbered as that section
    numbers its pages. Pages past those laid out so far are taken to be the
    last section's."""

    def __init__(self, document, stories):
        self.document = document
        self.stories = stories
        self.setup = stories.formats.section
        self.exported = stories.exported()
        self.variants = _variants(self.exported.values(), len(stories.sections))
        self.page_sections = {}  # page number -> the index of its section, once laid out
        self._numbers = []  # the number each page shows, from page 1 on, as far as asked
        self.regions = {}  # (story ID, numbers, section) -> Region
        self.notes = {}  # (story ID, section) -> (measured blocks, height)
        self._drawn = {}  # (story ID, id of its Region, top) -> primitives
        self._lines = {}  # a cell border's JSON -> the line primitive drawing it, but its ends

    def section_of(self, number):
        """The index of page `number`'s section."""
        found = self.page_sections.get(number)
        if found is not None:
            return found
        return self.stories.last_section if self.page_sections else 0

    def page(self, number):
        """Page `number`'s SectionPage."""
        return self.stories.sections[self.section_of(number)]

    def text_width(self, section=0):
        return self.stories.sections[section].text_width

    def assign_pages(self, layout):
        """Notes the section of each page of a layout (its dict form): the
        section of its first block; a page left blank to start the next
        section on an even or odd page ends the section before it, and
        any other page without a block (one a break opened) is the next
        page's section, or the last section's."""
        of = self.stories.sections_of
        found = [next((of[fragment.get("blockId")] for fragment in page["fragments"]
                       if fragment.get("blockId") in of), None) for page in layout["pages"]]
        following = self.stories.last_section
        for at in reversed(range(len(found))):
            if found[at] is None and not layout["pages"][at].get("parityFiller"):
                found[at] = following
            following = found[at] if found[at] is not None else following
        previous = 0
        for at, section in enumerate(found):
            found[at] = previous = previous if section is None else section
        self.page_sections = {page["number"]: section
                              for page, section in zip(layout["pages"], found)}
        self._numbers = []

    def region(self, story, numbers=("1", 1), section=0):
        """A header's or footer's Region as it shows `numbers` (the page's
        label and the page count) in its page-number fields, on the page of
        the section numbered `section`."""
        key = (story, numbers if self.stories.page_fields.get(story, 1) else None, section)
        if key not in self.regions:
            measured = self.stories.measure(story, self.exported[story]["blocks"],
                                            self.text_width(section), numbers=numbers,
                                            section=section)
            key = (story, numbers if self.stories.page_fields.get(story) else None, section)
            self.regions[key] = _region(measured, self.stories.framed)
        return self.regions[key]

    def label(self, number):
        """The label page `number` shows as its number: a section that
        restarts its numbers counts from its first number, any other goes on
        from the page before, each in its section's format."""
        shown = self._numbers
        for at in range(len(shown) + 1, number + 1):
            setup = self.page(at).setup
            starts = at == 1 or (self.first_of_section(at) and setup.page_restart)
            shown.append(setup.page_start if starts else shown[-1] + 1)
        return formatted(shown[number - 1], self.page(number).setup.page_format)

    def plain(self, count):
        """Whether each of `count` pages shows its own position in decimal,
        as the engine numbers pages by itself."""
        return all(self.label(number) == str(number) for number in range(1, count + 1))

    def page_numbers(self, number, total):
        """What page `number` of `total` shows in its page-number fields."""
        return (self.label(number), total)

    def first_of_section(self, number):
        return number == 1 or self.section_of(number - 1) != self.section_of(number)

    def region_on(self, kind, number, total):
        """The Region of the header or footer page `number` shows, or None."""
        section = self.section_of(number)
        setup = self.stories.sections[section].setup
        story = self.variants[section].get(
            (kind, _variant(setup, number, self.first_of_section(number))))
        return None if story is None else (story, self.region(story, self.page_numbers(
            number, total), section))

    def note(self, kind, note_id, section=0):
        story = ("fn:" if kind == "footnote" else "en:") + note_id
        if (story, section) not in self.notes:
            found = self.exported.get(story)
            measured = self.stories.measure(
                story, found["blocks"], self.text_width(section),
                opening=self.stories.marks.mark(kind, note_id), section=section) if found else []
            self.notes[story, section] = (measured, stacked_height(measured))
        return self.notes[story, section]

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

    def separator_room(self, kind, section=0):
        """How far in from the text's left and right edges a kind of note's
        separator line stays: it is two inches long (at most the column),
        at the left, or at the right where the separator reads right to
        left."""
        rest = max(self.text_width(section) - SEPARATOR_WIDTH, 0.0)
        return (rest, 0.0) if kind in self.stories.formats.separators_at_right else (0.0, rest)

    def endnote_separator(self, section=0):
        """The paragraph that opens the endnotes: the separator line, as
        wide as the footnotes' and ruled across the middle of its gap."""
        measurer = self.stories.measurer
        start, end = self.separator_room("endnote", section)
        indent = {"right": end}
        if start:
            indent["left"] = start
        shape = measure.ParagraphShape(start=start, end=end, line_rule="exact",
                                       line=SEPARATOR_GAP / 2)
        border = {"style": "single", "width": SEPARATOR["strokeWidth"], "space": 0,
                  "color": SEPARATOR["color"]}
        return measurer.paragraph([], self.text_width(section), shape, attrs={
            "indent": indent, "borders": {"top": border},
            "spacing": {"before": SEPARATOR_GAP / 2, "after": 0}, "spacingExplicit": {"before": True}})

    def notes_height(self, notes, section=0):
        """The room a page's footnotes take, their separator's with it: at
        most half the page's text, so that the body keeps some."""
        room = self.stories.sections[section].content_height / 2
        return min(SEPARATOR_GAP + sum(self.note("footnote", note, section)[1]
                                       for note in notes), room)

    def page_margins(self, number, total):
        """Page `number`'s body margins (see clear_margins)."""
        return self.clear_margins(number, total)[0]

    def clear_margins(self, number, total):
        """Page `number`'s body margins, from the foot of the header it
        shows to the top of its footer however tall they are, but on a side
        whose margin is written negative: there the body keeps to the
        margin and the header or footer may overlap it; and whether the
        header and footer overlap the body all the same. Only where they
        would leave the body less than MIN_BODY are they held back, each
        by its share of what it takes past its margin, and overlap it."""
        page = self.page(number)
        margins = dict(page.options["margins"])
        height = page.options["pageSize"]["h"]
        distances = _distances(page.setup)
        past = {}  # side -> how far its header or footer reaches past its margin
        for kind, side in (("header", "top"), ("footer", "bottom")):
            if side in page.fixed_sides:
                continue
            found = self.region_on(kind, number, total)
            if found is not None:
                past[side] = max(distances[kind] + found[1].height - margins[side], 0.0)
        wanted = sum(past.values())
        if not wanted:
            return margins, False
        room = max(height - margins["top"] - margins["bottom"] - MIN_BODY, 0.0)
        share = min(room / wanted, 1.0)
        for side, reach in past.items():
            margins[side] += reach * share
        return margins, share < 1.0

    def reserved(self, total, by_page):
        """The room each page reserves at its foot, by page number as text:
        what its header and footer take past the margins, and its
        footnotes'. Pages past the count laid out so far are given theirs
        too, should the body grow onto them."""
        out = {}
        for number in range(1, 2 * total + 3):
            margins = self.page(number).options["margins"]
            own = self.page_margins(number, total)
            room = own["top"] - margins["top"] + own["bottom"] - margins["bottom"]
            if number in by_page:
                room += self.notes_height(by_page[number], self.section_of(number))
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
        return self.document.layout({"measured": _for_layout(measured), "options": options})

    def region_primitives(self, story, region, top, section=0):
        """A header's or footer's primitives from `top` down, laid out once
        for all the pages that show it there; each framed paragraph is laid
        out apart, where its frame puts it."""
        key = (story, id(region), top)
        if key not in self._drawn:
            drawn = self.first_page(region.flow, top, section=section)
            page = self.stories.sections[section].options
            size, margins = page["pageSize"]["h"], page["margins"]
            for item, flow_y, place in region.frames:
                height = stacked_height([item])
                # What the frame stands in: its region, the page, or the
                # room between the page's margins.
                low, high = {"page": (0.0, size),
                             "margin": (margins["top"], size - margins["bottom"])}.get(
                                 place.v_anchor, (top, top + region.height))
                if place.y_align == "top":
                    y = low
                elif place.y_align == "center":
                    y = (low + high - height) / 2
                elif place.y_align == "bottom":
                    y = high - height
                elif place.apart:
                    y = low + place.y
                else:
                    y = top + flow_y + place.y
                # However far its offset reaches, the frame stays on the page.
                y = min(max(y, 0.0), max(size - height, 0.0))
                drawn += self.first_page([item], y, section=section)
            self._drawn[key] = drawn
        return self._drawn[key]

    def first_page(self, measured, top, bottom=0.0, section=0):
        """The primitives of the first page of `measured` laid out on the
        page of the section numbered `section`, from `top` down to `bottom`
        px above its foot."""
        if not measured:
            return []
        page = self.stories.sections[section].options
        size, margins = page["pageSize"], page["margins"]
        options = {"pageSize": dict(size), "margins": {
            "top": top, "bottom": bottom, "left": margins["left"], "right": margins["right"]}}
        layout = self.lay_out(measured, options)
        pages = layout.display_list.to_dict()["pages"]
        if not pages:
            return []
        fragments = layout.to_dict()["pages"][0]["fragments"]
        _page_rules(self, pages[0]["primitives"], fragments)
        _draw_boxes(pages[0]["primitives"], fragments, _looks(measured))
        return pages[0]["primitives"]


def document_pages(document, measurer, package=None, formats=None):
    """The document's pages with their headers, footers and footnotes (see
    the module's notes), its formats read from `package` (see
    envelope.DocumentStories) unless given."""
    stories = envelope.DocumentStories(document, measurer, package, formats)
    colour, left_out = page_background.page_colour(stories.formats)
    stories.skipped.update(left_out)
    composer = _Composer(document, stories)
    measured = stories.body()
    options = dict(stories.body_options)
    if stories.formats.section.page_borders:
        # The body's pages are the document's: only they carry its borders.
        options["pageBorders"] = stories.formats.section.page_borders
    last = stories.last_section
    endnotes = [item for _, kind, note_id in list(stories.references) if kind == "endnote"
                for item in composer.note(kind, note_id, last)[0]]
    if endnotes:
        measured += [composer.endnote_separator(last)] + endnotes
    tops = _top_blocks(measured)
    # The body is laid out again as the footnotes' room changes: encode it once.
    body = json.dumps(_for_layout(measured))
    reserved = composer.reserved(1, {})
    layout = composer.lay_out(body, dict(options, footnoteReservedHeights=reserved))
    laid = layout.to_dict()
    composer.assign_pages(laid)
    by_page = composer.footnotes_by_page(laid, tops)
    for _ in range(MAX_PASSES):
        wanted = composer.reserved(len(laid["pages"]), by_page)
        if wanted == reserved:
            break
        reserved = wanted
        layout = composer.lay_out(body, dict(options, footnoteReservedHeights=reserved))
        laid = layout.to_dict()
        composer.assign_pages(laid)
        by_page = composer.footnotes_by_page(laid, tops)
    listed = layout.display_list.to_dict()
    _section_borders(composer, listed, laid["pages"])
    _draw_rules(composer, listed, laid["pages"])
    looks = _looks(measured)
    for page, laid_page in zip(listed["pages"], laid["pages"]):
        _draw_boxes(page["primitives"], laid_page["fragments"], looks)
    _body_floats(composer, listed, laid["pages"])
    _compose(composer, listed, laid["pages"], by_page)
    for page in listed["pages"] if colour else ():
        page["background"] = colour
    adopted = type(layout.display_list).from_json(json.dumps(listed))
    return Pages(adopted, layout, stories.left_out(), stories.note)


def _section_borders(composer, listed, pages):
    """Gives each page of a later section that section's own page borders.
    The body's layout draws the first section's on every page: a later
    section's are drawn by a layout of two empty pages of its own, the
    first showing what the section's first page shows and the second what
    its other pages show."""
    drawn = {}  # section index -> (first page's borders, other pages')
    for index, page in enumerate(listed["pages"]):
        number = pages[index]["number"] if index < len(pages) else index + 1
        section = composer.section_of(number)
        if section == 0:
            continue
        if section not in drawn:
            drawn[section] = _two_pages_of_borders(composer, composer.stories.sections[section])
        found = drawn[section][0 if composer.first_of_section(number) else 1]
        if found:
            page["pageBorders"] = found
        else:
            page.pop("pageBorders", None)


def _two_pages_of_borders(composer, section):
    """The page borders of the first page of a section and of its other
    pages, as the display list draws them (None where none shows)."""
    if not section.setup.page_borders:
        return None, None
    measurer = composer.stories.measurer
    width = section.text_width
    measured = [measurer.paragraph([], width), {
        "block": {"kind": "pageBreak", "id": measurer.block_id()},
        "measure": {"kind": "pageBreak"}}, measurer.paragraph([], width)]
    options = {"pageSize": section.options["pageSize"], "margins": section.options["margins"],
               "pageBorders": section.setup.page_borders}
    listed = composer.lay_out(measured, options).display_list.to_dict()["pages"]
    return tuple(page.get("pageBorders") for page in (listed + [{}, {}])[:2])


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


def _looks(measured):
    """The BoxLook of each text box among measured blocks that has one, by
    its block's ID."""
    return {item["block"]["id"]: item["look"] for item in measured if "look" in item}


def _for_layout(measured):
    """Measured blocks as the layout takes them: without the looks of
    their text boxes, which are drawn after it (see _draw_boxes)."""
    return [{key: value for key, value in item.items() if key != "look"} if "look" in item
            else item for item in measured]


def _draw_boxes(primitives, fragments, looks):
    """Draws the text boxes among a page's fragments as their looks say:
    one in its own outline where the layout drew its fill, and the text of
    one that runs past its fixed height cut at its edge."""
    for fragment in fragments:
        look = looks.get(fragment.get("blockId")) if fragment.get("kind") == "textBox" else None
        if look is None:
            continue
        x, y, width, height = (fragment[key] for key in ("x", "y", "width", "height"))
        if look.outline:
            at = next((at for at, item in enumerate(primitives) if item["kind"] == "rect"
                       and item.get("blockId") == fragment["blockId"]), None)
            if at is not None:
                primitives[at] = _outline_primitive(look, fragment["blockId"], x, y, width,
                                                    height)
        if look.clip:
            content = set(look.content)
            for item in primitives:
                if item.get("blockId") in content:
                    item["clipGroup"] = {"clip": {"x": x, "y": y, "w": width, "h": height}}


def _outline_primitive(look, block_id, x, y, width, height):
    """The shape primitive of a text box's outline, its stroke inside the
    box as the layout keeps a rectangle's."""
    inset = look.stroke_width / 2 if look.stroke else 0.0
    x, y = x + inset, y + inset
    width, height = max(width - 2 * inset, 0.0), max(height - 2 * inset, 0.0)
    path = []
    for command in look.outline:
        path.append({key: round((x + value * width) if key.endswith("x") else
                                (y + value * height), 3) if key != "type" else value
                     for key, value in command.items()})
    shape = {"kind": "shape", "x": round(x, 3), "y": round(y, 3), "w": round(width, 3),
             "h": round(height, 3), "geometryPath": path, "blockId": block_id}
    if look.fill:
        shape["fill"] = look.fill
    if look.stroke:
        shape["stroke"] = {"color": look.stroke, "width": round(look.stroke_width, 3)}
    return shape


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
    for index, page in enumerate(pages[:len(listed["pages"])]):
        left = composer.page(page["number"]).options["margins"]["left"]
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
    total = len(listed["pages"])
    plain = composer.plain(total)
    for index, page in enumerate(listed["pages"]):
        number = pages[index]["number"] if index < len(pages) else index + 1
        section = composer.section_of(number)
        own = composer.page(number).options
        size, left = own["pageSize"], own["margins"]["left"]
        margins, overlapped = composer.clear_margins(number, total)
        if overlapped:
            composer.stories.skipped["header or footer over the body"] += 1
        # The layout kept the room the page's header takes at its foot: the
        # body moves down into it.
        pushed = margins["top"] - own["margins"]["top"]
        _move_down(page, pushed)
        if pushed > 0:
            # A picture placed on the page stays where the page puts it.
            for _, item, found in _floats_of(composer, page["primitives"]):
                if found.fixed:
                    item["y"] = round(item["y"] - pushed, 3)
            _fixed_boxes_back(composer, page, pages[index]["fragments"] if index < len(
                pages) else (), pushed)
        behind = []
        page["pageLabel"] = composer.label(number)
        if not plain:
            # The layout numbered its pages 1, 2, 3 in decimal: the body's
            # page-number fields show the page's label instead.
            for item in page["primitives"]:
                if (item.get("field") or {}).get("category") == "PAGE" and "text" in item:
                    item["text"] = page["pageLabel"]
        for kind in ("header", "footer"):
            found = composer.region_on(kind, number, total)
            if found is None:
                continue
            story, region = found
            distance = _distances(composer.page(number).setup)[kind]
            y = distance if kind == "header" else max(size["h"] - distance - region.height, 0.0)
            height = min(region.height, size["h"] - y)
            drawn = composer.region_primitives(story, region, y, section)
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
            measured = [item for note in notes
                        for item in composer.note("footnote", note, section)[0]]
            height = composer.notes_height(notes, section)
            y = size["h"] - margins["bottom"] - height
            start, _ = composer.separator_room("footnote", section)
            x1 = left + start
            line = dict(SEPARATOR, x1=x1,
                        x2=x1 + min(SEPARATOR_WIDTH, composer.text_width(section)),
                        y1=y + SEPARATOR_GAP / 2, y2=y + SEPARATOR_GAP / 2)
            page["noteAreas"] = [{"kind": "footnote", "y": y, "height": height,
                                  "separatorPrimitives": [line],
                                  "primitives": composer.first_page(
                                      measured, y + SEPARATOR_GAP, section=section),
                                  "noteIds": [_note_id(note) for note in notes]}]


class Region(collections.namedtuple("Region", "flow frames height")):
    """A header or footer measured: the blocks that stack in its flow, its
    framed paragraphs as (measured block, where the flow stands at it,
    FramePlace), and its height: its flow's, or as far down as a frame
    placed against its text reaches (a frame placed against the page or
    the margins takes no room in it)."""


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
        if place.apart:
            continue
        # A frame's own space before and after are inside its reach: the
        # layout sets its text below its space before.
        reach = stacked_height([item]) + (flow_y + place.y if place.y_align is None else 0.0)
        height = max(height, reach)
    return Region(flow, frames, height)


def _fixed_boxes_back(composer, page, fragments, pushed):
    """Moves the text boxes of a page that stand where the page fixes them
    back up by what the body was moved down: their fill and paragraphs
    found by block ID, their outline by lying on the box's edge."""
    fixed = composer.stories.fixed_boxes
    ids = set()
    boxes = []
    for fragment in fragments:
        found = fixed.get(fragment.get("blockId"))
        if fragment.get("kind") == "textBox" and found:
            ids |= found
            boxes.append((fragment["x"], fragment["y"] + pushed, fragment["width"],
                          fragment["height"]))
    if not ids:
        return

    def on_edge(item):
        return any(x - 1 <= min(item["x1"], item["x2"]) and max(item["x1"], item["x2"]) <= (
            x + w + 1) and y - 1 <= min(item["y1"], item["y2"]) and max(
                item["y1"], item["y2"]) <= y + h + 1 for x, y, w, h in boxes)

    for item in page["primitives"]:
        if item.get("blockId") in ids or (
                item.get("kind") == "line" and item.get("borderOwner") == "textBox"
                and on_edge(item)):
            _move(item, -pushed)


def _move(value, by):
    """Moves what a primitive (or a list or record of them) places down the
    page `by` px."""
    if isinstance(value, dict):
        for key, inner in value.items():
            if key in VERTICAL_KEYS and isinstance(inner, (int, float)):
                value[key] = inner + by
            else:
                _move(inner, by)
    elif isinstance(value, list):
        for inner in value:
            _move(inner, by)


def _move_down(page, by):
    """Moves a display page's body primitives `by` px down the page. The
    layout kept that room at the page's foot, so what reaches the body's
    foot (its bounds, the column separators) keeps its foot where it was."""
    if by <= 0:
        return
    _move(page["primitives"], by)
    for item in page["primitives"]:
        if item.get("kind") == "line" and item.get("role") == "separator":
            item["y2"] = max(item["y2"] - by, item["y1"])
    bounds = [page.get("contentBounds")] + list(page.get("columnBounds") or ())
    _move(bounds, by)
    for bound in bounds:
        if isinstance(bound, dict) and isinstance(bound.get("height"), (int, float)):
            bound["height"] = max(bound["height"] - by, 0.0)


def _note_id(note):
    try:
        return int(note)
    except ValueError:
        return 0
