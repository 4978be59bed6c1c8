"""A document's body as a layout envelope: its stories measured (story_walk.py)
on the pages of their sections (section_pages.py), each section's on its
own page and in its columns with a section-break block closing it; with a
count, by kind, of what was left out, which left_out_text words for one
line (left_out.py). document_envelope and left_out_text are the job's entry
points.

    envelope, left_out, note = document_envelope(doc, measurer, package_bytes)
    layout = doc.layout(envelope)
    print(left_out_text(left_out))
"""

import collections

import tarnwickdale_docx as t
from left_out import left_out_text  # noqa: F401  (the job's entry point beside document_envelope)
from note_marks import NoteMarks
from package_format import read_package_format
from section_pages import (SectionPage, column_options, default_page, page_options, section_page,
                           text_width, with_gutter)
from story_walk import StoryWalk, top_level_tables

# The stories the structured export gives beside the body.
AROUND_THE_BODY = ["headers", "footers", "footnotes", "endnotes"]


class DocumentStories:
    """A document's stories measured on their sections' pages (`sections`,
    a SectionPage each; a header, footer or note on the page it is drawn
    on, the first section's unless told): its formats read once, its notes
    numbered across the stories as the body refers to them, and what was
    left out counted over all of them.
    Formats and columns are `formats` (a PackageFormat) where given, else
    read from `package`, the bytes the document was opened from, or else
    from the package the document saves."""

    def __init__(self, document, measurer, package=None, formats=None):
        self.document, self.measurer = document, measurer
        self.options, self.note, self.fixed_sides = page_options(document)
        if formats is None:
            formats = read_package_format(document.save() if package is None else package)
        self.formats = formats
        self.skipped = collections.Counter(formats.left_out)
        first = self._section_page(self.options, self.note is not None, self.fixed_sides,
                                   self.formats.section, self.formats.columns)
        self.options, self.width = first.options, first.width
        self.sections = [first]
        self.section_notes = []  # the numbers of later sections on the default page
        self._later_sections(document.sections()[1:])
        if self.section_notes:
            later = ("section %s gives" if len(self.section_notes) == 1 else
                     "sections %s give") % ", ".join(map(str, self.section_notes))
            later += (" no page size and margins that leave room for text; using the "
                      "default page (8.5 x 11 in, 1 in margins) there")
            self.note = later if self.note is None else self.note + "; " + later
        self.sections_of = {}  # a top-level body block's ID -> its section's index
        # How the last section the body reaches starts (None for the first),
        # and its index.
        self.last_start, self.last_section = None, 0
        # The options the body is laid out with: the first section's page,
        # and the last one's as the final page (see body).
        self.body_options = self.options
        self.marks = NoteMarks(self.formats.section.notes, self.formats.custom_notes)
        self.references = []  # (paragraph block ID, note kind, note ID) in the body
        self._missing = measurer.missing_glyphs
        self._exported = None
        self.framed = {}  # block ID -> FramePlace of the framed paragraphs measured
        self.rules = {}  # table block ID -> the TableRules drawn beside its cells
        self.page_fields = {}  # story ID -> the page-number fields met in it
        self.floats = {}  # (a floating picture's key, its block's ID) -> Float
        self.fixed_boxes = {}  # see StoryDrawings.fixed_boxes

    def _later_sections(self, listed):
        """Adds the page of each section after the first: its own size,
        margins, gutter and columns, or the default page when it gives none
        that leave room for text (noted)."""
        setups = self.formats.setups
        for index, section in enumerate(listed, 1):
            setup = setups[index] if index < len(setups) else setups[-1]
            options, fixed = section_page(section)
            if options is None:
                self.section_notes.append(index + 1)
            columns = self.formats.section_columns
            self.sections.append(self._section_page(
                options or default_page(), options is None, fixed, setup,
                columns[index] if index < len(columns) else None))

    def _section_page(self, options, default, fixed, setup, columns):
        """A section's SectionPage from its page's options (`default` when
        the default page stands in, which takes no gutter), its setup and
        its column setup; what its columns leave out is counted."""
        if not default:
            options = with_gutter(options, setup)
        columns, width, left_out = column_options(columns, text_width(options))
        if columns:
            options["columns"] = columns
        self.skipped.update(left_out)
        return SectionPage(options, width, fixed, setup)

    def measure(self, story, blocks, width, model_tables=(), opening=None, numbers=None,
                section=0):
        """The measured blocks of a story's exported blocks at `width` px,
        on the page of the section numbered `section` (0 for the first);
        `opening`, when given, opens its first paragraph as a raised mark
        (a note's own number); `numbers`, the page's label and the page
        count its page-number fields show."""
        page = self.sections[section]
        walk = StoryWalk(self.document, self.measurer, self.formats, page.content_height,
                         story, self.marks)
        walk.opening = opening
        walk.numbers = numbers
        walk.enter(page)
        if story == "body" and len(self.sections) > 1:
            walk.sections = self.sections
        # A header or footer measured again for another page's number
        # counts what it leaves out once.
        again, missing = story in self.page_fields, self.measurer.missing_glyphs
        measured = walk.blocks(blocks, width, list(model_tables))
        if again:
            self.measurer.missing_glyphs = missing
        else:
            self.skipped.update(walk.skipped)
        self.framed.update(walk.framed)
        self.floats.update(walk.drawings.floats)
        self.fixed_boxes.update(walk.drawings.fixed_boxes)
        self.page_fields[story] = walk.page_fields
        self.rules.update(walk.rules)
        if story == "body":
            self.references += walk.references
            self.sections_of = walk.sections_of
            self.last_start, self.last_section = walk.start, walk.section
        return measured

    def exported(self):
        """The structured export of the body and the stories around it, by
        story ID ("body", "hf:rId7", "fn:2", ...); of the body alone when
        they pass the export's limits together (which is counted)."""
        if self._exported is None:
            try:
                stories = self.document.export_structured(
                    revision_view="accepted", stories=["body"] + AROUND_THE_BODY)["stories"]
            except t.ExportError:
                stories = self.document.export_structured(revision_view="accepted",
                                                          stories=["body"])["stories"]
                self.skipped["headers, footers and notes past the export's limits"] = 1
            self._exported = {story["story"]: story for story in stories}
        return self._exported

    def body(self):
        """The body's measured blocks, each section's on its own page and in
        its columns, a section-break block at the end of each section but
        the last; `body_options` becomes the options to lay them out with:
        the first section's page, and the last section's as the final one,
        with its columns and how it starts."""
        body = self.exported().get("body")
        measured = self.measure("body", body["blocks"] if body else [], self.width,
                                top_level_tables(self.document.tables()))
        self.body_options = self.options
        if self.last_section:
            last = self.sections[self.last_section].options
            options = {key: value for key, value in self.options.items() if key != "columns"}
            options.update(finalPageSize=last["pageSize"], finalMargins=last["margins"],
                           bodyBreakType=self.last_start)
            if "columns" in last:
                options["columns"] = last["columns"]
            self.body_options = options
        return measured

    def left_out(self):
        """What was left out so far, by kind (`left_out_text` words it)."""
        skipped = collections.Counter(self.skipped)
        if self.measurer.missing_glyphs > self._missing:
            skipped["missing glyph"] = self.measurer.missing_glyphs - self._missing
        return skipped


def document_envelope(document, measurer, package=None):
    """The layout envelope of the body's paragraphs and tables, each section's
    on its own page and in its columns; with a count of what was left out by kind
    (`left_out_text` words it), and a note when the default page stood in.
    Formats and columns are read from `package`, the bytes the document was
    opened from, or else from the package the document saves."""
    stories = DocumentStories(document, measurer, package)
    measured = stories.body()
    return {"measured": measured, "options": stories.body_options}, stories.left_out(), stories.note
