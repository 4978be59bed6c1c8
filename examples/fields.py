"""Page-number fields: which fields show the page's own number or the page
count, and the label each page's number is written as.

    page_field(inline)                  # "PAGE", "NUMPAGES" or None
    PageNumbers(setup).label(3)         # "iii" in a section numbered in lower Roman

The engine shows a field run of type "PAGE" as its page's number (or label)
and one of type "NUMPAGES" as the page count when it builds the page; every
other field keeps the result the document last stored.
"""

from note_marks import formatted

PAGE_FIELDS = ("PAGE", "NUMPAGES")


def page_field(inline):
    """The type of an exported field that shows a page number or the page
    count, or None for any other field."""
    kind = (inline.get("fieldType") or "").strip().upper()
    if not kind:
        words = (inline.get("instruction") or "").split()
        kind = words[0].upper() if words else ""
    return kind if kind in PAGE_FIELDS else None


class PageNumbers:
    """The numbering of a section's pages: its format and first number
    (`package_format.SectionSetup.page_format`, `page_start`)."""

    def __init__(self, setup):
        self.form = setup.page_format
        self.start = setup.page_start

    def number(self, page):
        """The number page `page` (1 for the first) shows."""
        return self.start + page - 1

    def label(self, page):
        return formatted(self.number(page), self.form)

    @property
    def plain(self):
        """Whether every page shows its own position in decimal, as the
        engine numbers pages by itself."""
        return self.form == "decimal" and self.start == 1
