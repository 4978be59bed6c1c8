"""The pages of a document's sections, as the layout options take them: each
section's page size and margins in px (the default page standing in where
a section gives none that leave room for text), its gutter, its columns and
the width its body text is measured at, and the section-break block that
closes it.

    options, note, fixed_sides = page_options(document)
"""

import collections

from measure import TWIPS_PER_PX

MAX_COLUMNS = 1000  # the most columns the layout options take
# A page of 8.5 by 11 inches with 1 inch margins, in px.
DEFAULT_PAGE = {"pageSize": {"w": 816, "h": 1056},
                "margins": {"top": 96, "right": 96, "bottom": 96, "left": 96}}


def page_options(document):
    """The layout options of the first section's page, in px, a note when
    the package gives none and the default page stands in, and the sides
    ("top", "bottom") whose margin is written negative: such a margin is
    held at its size, and page_regions keeps the body to it whatever the
    header or footer takes."""
    sections = document.sections()
    options, fixed = section_page(sections[0] if sections else None)
    if options is not None:
        return options, None, fixed
    note = ("the first section gives no page size and margins that leave room for text; "
            "using the default page (8.5 x 11 in, 1 in margins)")
    return default_page(), note, ()


def default_page():
    return {"pageSize": dict(DEFAULT_PAGE["pageSize"]), "margins": dict(DEFAULT_PAGE["margins"])}


def section_page(section):
    """The layout options of a section's page (`Document.sections()`), in
    px, and the sides whose margin is written negative; None for options
    when the section gives no page size and margins that leave room for
    text."""
    if section is None:
        return None, ()
    values = (section.page_width, section.page_height, section.margin_top,
              section.margin_right, section.margin_bottom, section.margin_left)
    if any(value is None for value in values):
        return None, ()
    w, h, top, right, bottom, left = (abs(value) / TWIPS_PER_PX for value in values)
    if w - left - right <= 0 or h - top - bottom <= 0:
        return None, ()
    fixed = tuple(side for side, value in (("top", section.margin_top),
                                           ("bottom", section.margin_bottom)) if value < 0)
    return {"pageSize": {"w": w, "h": h},
            "margins": {"top": top, "right": right, "bottom": bottom, "left": left}}, fixed


def with_gutter(options, setup):
    """The page options with the section's gutter added to the margin it
    widens; as they were when the gutter would leave the text no room."""
    if not setup.gutter:
        return options
    margins = dict(options["margins"])
    margins[setup.gutter_side] += setup.gutter / TWIPS_PER_PX
    size = options["pageSize"]
    if (size["w"] - margins["left"] - margins["right"] <= 0
            or size["h"] - margins["top"] - margins["bottom"] <= 0):
        return options
    return dict(options, margins=margins)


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


def column_edges(options):
    """The (left, right) edges of each text column of a page's layout
    options, in px."""
    size, margins = options["pageSize"], options["margins"]
    columns = options.get("columns") or {}
    count, gap = max(int(columns.get("count") or 1), 1), columns.get("gap") or 0.0
    width = (size["w"] - margins["left"] - margins["right"] - (count - 1) * gap) / count
    return [(margins["left"] + n * (width + gap), margins["left"] + n * (width + gap) + width)
            for n in range(count)]


class SectionPage(collections.namedtuple("SectionPage", "options width fixed_sides setup")):
    """A section's page as the body is laid out on it: its layout options
    (page size, margins with the gutter, and "columns" when it has more
    than one), the width its body text is measured at (a column's), the
    sides whose margin is written negative, and its SectionSetup."""

    @property
    def text_width(self):
        return text_width(self.options)

    @property
    def content_height(self):
        margins = self.options["margins"]
        return self.options["pageSize"]["h"] - margins["top"] - margins["bottom"]

    def break_block(self, block_id, start):
        """The section-break block that ends this section, which started as
        `start` says ("nextPage", ...; None for the first section)."""
        block = {"kind": "sectionBreak", "id": block_id,
                 "pageSize": dict(self.options["pageSize"]),
                 "margins": dict(self.options["margins"])}
        if start is not None:
            block["type"] = start
        if "columns" in self.options:
            block["columns"] = dict(self.options["columns"])
        return block


SECTION_STARTS = ("continuous", "nextPage", "evenPage", "oddPage", "nextColumn")
