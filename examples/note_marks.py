"""Note reference marks: each footnote and endnote numbered in the order
the document first refers to it, in the number format its note properties
name (decimal footnotes and lower-case Roman endnotes by default).

    marks = NoteMarks({"footnote": ("decimal", 1), "endnote": ("lowerRoman", 1)})
    marks.mark("footnote", "7")     # "1": the first footnote referred to
"""

ROMAN = ((1000, "m"), (900, "cm"), (500, "d"), (400, "cd"), (100, "c"), (90, "xc"), (50, "l"),
         (40, "xl"), (10, "x"), (9, "ix"), (5, "v"), (4, "iv"), (1, "i"))
SYMBOLS = "*\u2020\u2021\u00a7"  # the "chicago" marks, doubled, tripled, ... past the fourth
MOST_REPEATS = 30  # letters and marks repeated more often than this are written in digits


def roman(value):
    out = []
    for step, letters in ROMAN:
        while value >= step:
            out.append(letters)
            value -= step
    return "".join(out)


def letters(value):
    """1 -> a, 26 -> z, 27 -> aa, 28 -> bb, ... as word processors count."""
    return chr(ord("a") + (value - 1) % 26) * ((value - 1) // 26 + 1)


def formatted(value, form):
    """A number in a numbering format word; an unknown word, and a number
    a format cannot write (zero in Roman numerals), give decimal."""
    if value >= 1:
        if form == "lowerRoman" and value < 4000:
            return roman(value)
        if form == "upperRoman" and value < 4000:
            return roman(value).upper()
        if form in ("lowerLetter", "upperLetter") and value <= 26 * MOST_REPEATS:
            found = letters(value)
            return found.upper() if form == "upperLetter" else found
        if form == "chicago" and value <= 4 * MOST_REPEATS:
            return SYMBOLS[(value - 1) % 4] * ((value - 1) // 4 + 1)
    return str(value)


class NoteMarks:
    """The marks of the notes a document refers to, numbered as met. A note
    whose reference is followed by a mark of its own (`custom`, a set of
    (kind, note ID)) shows no number, in the text or in the note, and takes
    none from the sequence: its mark is the empty text."""

    def __init__(self, formats, custom=()):
        self.formats = formats
        self.custom = frozenset(custom)
        self.numbers = {}  # (kind, note ID) -> number

    def mark(self, kind, note_id):
        key = (kind, note_id)
        if key in self.custom:
            return ""
        form, start = self.formats.get(kind, ("decimal", 1))
        if key not in self.numbers:
            self.numbers[key] = start + sum(1 for other, _ in self.numbers if other == kind)
        return formatted(self.numbers[key], form)
