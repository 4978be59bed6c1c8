"""Page-number fields: which fields show the page's own number or the page
count.

    page_field(inline)                  # "PAGE", "NUMPAGES" or None

The engine shows a field run of type "PAGE" as its page's number (or label)
and one of type "NUMPAGES" as the page count when it builds the page; every
other field keeps the result the document last stored.
"""

PAGE_FIELDS = ("PAGE", "NUMPAGES")


def page_field(inline):
    """The type of an exported field that shows a page number or the page
    count, or None for any other field."""
    kind = (inline.get("fieldType") or "").strip().upper()
    if not kind:
        words = (inline.get("instruction") or "").split()
        kind = words[0].upper() if words else ""
    return kind if kind in PAGE_FIELDS else None

