"""A small text measurer for laying documents out with tarnwickdale_docx.

The engine measures no text: `Document.layout` places blocks whose lines the
caller has already broken and measured. This module is such a caller, as small
as the sample needs. It shapes each run's text with HarfBuzz (uharfbuzz) over
the faces the page is painted with, so advances carry kerning, ligatures and
joined letters as the painter draws them, resolves the bidirectional levels
of right-to-left paragraphs (bidi.py), breaks each paragraph's runs into
lines no wider than the room its indents leave (at spaces, after hyphens
inside words, between the characters of CJK text, and inside a word wider
than its line), places tabs
at the paragraph's tab stops and writes the layout envelope's paragraph
blocks with typeset lines whose `runAdvances` (or `bidiSlices`) place every
run piece, and table blocks whose cells hold measured paragraphs.

    measurer = Measurer("DejaVu Sans", {(False, False): Face.read("DejaVuSans.ttf"),
                                        (True, False): Face.read("DejaVuSans-Bold.ttf")})
    measurer.register(doc)           # the faces it measures with paint the page
    shape = ParagraphShape(start=48, hanging=24)
    measured = measurer.paragraph([text_run("Hello", 11)], 624, shape)

Lengths are CSS pixels (96 per inch); font sizes are points. What a
document's styles say of its paragraphs is read by package_format.py,
story_walk.py measures a story's paragraphs with both, and envelope.py
turns a document's body into a layout envelope.
"""

import collections
import itertools
import math
import re
import struct
import unicodedata

import bidi

TWIPS_PER_PX = 15
PX_PER_PT = 96 / 72
DEFAULT_TAB = 48  # half an inch, where a tab with no stop of its own lands
MAX_SHAPED = 4096  # texts a face keeps shaped before it starts afresh


class Face:
    """One TrueType face as the page's painter shapes it: each text's
    advances come from HarfBuzz (through uharfbuzz), kerning, ligatures and
    the joined forms of Arabic letters included, and the line metrics from
    its `hhea` table, in font units."""

    # A face made without the shaper (a test's, say) measures each character
    # alone, at its advance here or else the missing glyph's.
    _font = None
    advances = {}
    _shaped = None  # (text, rtl) -> advances, made on the first text shaped

    def __init__(self, data):
        import uharfbuzz  # only a caller that measures needs the shaper

        self.data = data
        face = uharfbuzz.Face(data)
        self._font = uharfbuzz.Font(face)
        self.units_per_em = face.upem or 1000
        hhea = face.reference_table("hhea").data
        if len(hhea) >= 10:
            self.ascender, descender, self.line_gap = struct.unpack(">hhh", hhea[4:10])
            self.descender = -descender
        else:
            self.ascender, self.descender, self.line_gap = self.units_per_em, 0, 0
        # A character the face lacks paints as its first glyph, the missing-glyph box.
        self.missing = self._font.get_glyph_h_advance(0)

    @classmethod
    def read(cls, path):
        with open(str(path), "rb") as handle:
            return cls(handle.read())

    def covers(self, char):
        """Whether the face has a glyph of its own for `char`."""
        if self._font is None:
            return ord(char) in self.advances
        return self._font.get_nominal_glyph(ord(char)) is not None

    def units(self, text, rtl=False):
        """The advance of each UTF-16 unit of `text` in font units, shaped in
        the direction `rtl` says as the painter shapes it: a glyph's advance
        counts at the first unit of the characters it draws, so a ligature's
        later characters and a surrogate pair's second unit count nothing."""
        key = (text, rtl)
        if self._shaped is None:
            self._shaped = {}
        found = self._shaped.get(key)
        if found is not None:
            return found
        offsets, at = [], 0
        for char in text:
            offsets.append(at)
            at += 2 if ord(char) > 0xFFFF else 1
        out = [0] * at
        if self._font is None:
            for char, offset in zip(text, offsets):
                out[offset] = self.advances.get(ord(char), self.missing)
        elif text:
            import uharfbuzz

            buffer = uharfbuzz.Buffer()
            buffer.add_codepoints([ord(char) for char in text])
            buffer.direction = "rtl" if rtl else "ltr"
            buffer.guess_segment_properties()
            uharfbuzz.shape(self._font, buffer, {})
            for info, position in zip(buffer.glyph_infos, buffer.glyph_positions):
                out[offsets[min(info.cluster, len(offsets) - 1)]] += position.x_advance
        if len(self._shaped) > MAX_SHAPED:
            self._shaped.clear()
        self._shaped[key] = out
        return out

    def char_advances(self, text, size, rtl=False):
        """The advance of each UTF-16 unit of `text` at `size` px."""
        scale = size / self.units_per_em
        return [units * scale for units in self.units(text, rtl)]

    def width(self, text, size, rtl=False):
        """The advance of `text` at `size` px."""
        return sum(self.units(text, rtl)) * size / self.units_per_em

    def ascent(self, size):
        return self.ascender * size / self.units_per_em

    def descent(self, size):
        return self.descender * size / self.units_per_em

    def height(self, size):
        return (self.ascender + self.descender + self.line_gap) * size / self.units_per_em


class Run(collections.namedtuple(
        "Run", "kind text size bold italic superscript subscript attrs", defaults=(None,))):
    """One piece of a paragraph: kind "text", "tab" or "lineBreak"; size in
    points; `attrs` the further run attributes the block carries (underline,
    colour, strike, capitals, highlight), as the layout input names them."""


def text_run(text, size, bold=False, italic=False, superscript=False, subscript=False,
             attrs=None):
    return Run("text", text, size, bold, italic, superscript, subscript, attrs)


def tab_run(size, attrs=None):
    return Run("tab", "", size, False, False, False, False, attrs)


def marker_tab_run(size):
    """The tab that follows a list marker drawn as text opening its line."""
    return Run("tab", "", size, False, False, False, False, {"markerTab": True})


def field_run(text, size, bold=False, italic=False, attrs=None):
    """A field the engine fills in as it builds each page ("fieldType"
    "PAGE" or "NUMPAGES" in `attrs`), measured as `text`, the widest it is
    expected to show."""
    return Run("field", text, size, bold, italic, False, False, attrs)


def positional_tab_run(size, alignment, relative_to, leader=None, attrs=None):
    """A tab that moves the pen to the margin's or the indents' left edge,
    centre or right edge (`alignment` "left", "center" or "right",
    `relative_to` "margin" or "indent"), the text after it aligned there."""
    return Run("tab", "", size, False, False, False, False, dict(
        attrs or {}, positionalTab=(alignment, relative_to, leader)))


def line_break_run(size):
    return Run("lineBreak", "", size, False, False, False, False)


def image_run(src, width, height, size, floating=None):
    """A picture standing in a line: `src` the relationship ID its bytes
    are registered under, its width and height in px; `size` the points of
    the text around it. `floating`, when given, makes it a picture that
    floats where its keys ("wrapType" "behind" or "inFront", "position")
    put it, taking no room in its line."""
    return Run("image", "", size, False, False, False, False,
               dict(floating or {}, src=src, width=width, height=height))


def is_floating(run):
    """Whether a run is a floating picture, which its lines leave out."""
    return run.kind == "image" and "wrapType" in run.attrs


def joined(runs):
    """The runs with adjacent text runs of one format that meet inside a
    word made one run, so that the word is shaped and painted as one text:
    word processors cut a word into runs of the same properties as it was
    typed or corrected, and letters that join, kern or form ligatures do so
    across those cuts. Runs that meet at a space stay apart, as the pieces
    of a justified line do: no joining, kerning or ligature reaches across
    a space. Text of different directions within a run is still shaped a
    stretch of one direction at a time."""
    out = []
    for run in runs:
        last = out[-1] if out else None
        if (last is not None and run.kind == last.kind == "text"
                and run[2:-1] == last[2:-1] and (run.attrs or {}) == (last.attrs or {})
                and not (last.text[-1:].isspace() or run.text[:1].isspace())):
            out[-1] = last._replace(text=last.text + run.text)
        else:
            out.append(run)
    return out


class TabStop(collections.namedtuple("TabStop", "pos align leader")):
    """A custom tab stop: `pos` in px from the text column's start edge,
    `align` "left", "right", "center" or "decimal"."""


class ParagraphShape(collections.namedtuple(
        "ParagraphShape", "start end first_line hanging marker line_rule line tabs default_tab "
                          "empty_size empty_bold grid tabs_past_end",
        defaults=(0.0, 0.0, 0.0, 0.0, False, "auto", 1.0, (), DEFAULT_TAB, 11, False, 0.0,
                  False))):
    """Where a paragraph's lines go and how tall they are. Indents in px on
    the start and end sides; `marker` says a list marker is drawn before the
    first line (which then starts at the text's indent); `line_rule` "auto"
    multiplies each line's natural height by `line`, "exact" makes it `line`
    px and "atLeast" at least `line` px. `tabs` are the custom stops in
    position order and `default_tab` the interval of the others. An empty
    line is as tall as text of `empty_size` points would be. A `grid` pitch
    in px (0 for none) makes every line not of an exact height a whole
    number of pitches tall. `tabs_past_end` says the document was written
    for the layout rules before compatibility mode 15, where a tab whose
    stop lies past the line's end keeps its line when the paragraph sets
    that stop itself, or sets none."""


PLAIN = ParagraphShape()


def line_starts(shape):
    """Where the first line and the later lines start, from the column's
    start edge, as the engine places them: a negative start indent sets the
    lines out of the column (the caller keeps them on the page), negative
    first-line and hanging indents count as none, and a hanging indent with
    a marker keeps the first line's text at the indent while the marker
    hangs."""
    start = shape.start
    first, hanging = (max(0.0, value) for value in (shape.first_line, shape.hanging))
    rest = hanging if hanging > 0 and start == 0 else start
    if start > 0 and hanging > 0:
        head = start + max(0.0, hanging - start) if shape.marker else start - hanging
    elif start < 0 and hanging > 0:
        head = start if shape.marker else start - hanging
    elif start != 0:
        head = start + first
    elif first > 0:
        head = first
    else:
        head = hanging if hanging > 0 and shape.marker else 0.0
    return head, rest


def _positional_stop(run, shape, width):
    """The stop a positional tab runs to, from the column's start edge, or
    None for a plain tab."""
    found = (run.attrs or {}).get("positionalTab")
    if not found:
        return None
    alignment, relative_to, leader = found
    left, right = (0.0, width) if relative_to != "indent" else (
        shape.start, width - shape.end)
    pos = {"left": left, "center": (left + right) / 2, "right": right}[alignment]
    return TabStop(pos, alignment, leader)


def is_ideographic(char):
    """A character of a script written without spaces, between any two of
    which a line may break."""
    return unicodedata.east_asian_width(char) in ("W", "F") and not char.isspace()


# What a paragraph's other runs count as in its bidirectional text.
_STAND_INS = {"tab": "\t", "lineBreak": "\u2028"}

# The glyph a tab's leader repeats, by the stop's leader word.
LEADER_GLYPHS = {"dot": ".", "hyphen": "-", "underscore": "_", "heavy": "_", "middleDot": "\u00b7"}

# Characters that never start a line: they stay with the character before.
CLOSING = set("\u3001\u3002\uff0c\uff0e\uff1a\uff1b\uff01\uff1f\u300d\u300f\u3011\uff09"
              "\u3009\u300b\u30fc\u3005\u309d\u309e\u30fd\u30fe\u2019\u201d)]},.!?:;")
DECIMAL_POINTS = ".,"
# Tab stops nearer than this to where the pen stands are passed over.
TAB_EPSILON = 0.5
FIT = 0.01  # px a line's content may pass its room by, for rounding


class _Atom:
    """What a line break cannot split but the character cut of a too-long
    word: a word (which may cross run boundaries), a CJK character, a
    stretch of spaces, a tab or a line break. Each piece is [run index,
    start, end, advance], offsets in UTF-16 units of the run."""

    def __init__(self, kind, piece):
        self.kind = kind
        self.pieces = [piece]
        self.leader = None  # a tab's: the leader of the stop it runs to

    @property
    def width(self):
        return sum(piece[3] for piece in self.pieces)


class _TabField:
    """The text after a right, centred or decimal tab, which the tab's
    advance shrinks to make room for, up to the next tab or the line end."""

    def __init__(self, atom, stop, x):
        self.atom, self.stop, self.x = atom, stop, x
        self.width = 0.0
        self.before_point = None  # the width up to a decimal tab's point, once met

    def slack(self, width, before_point):
        """How far the tab runs with `width` px of text after it, of which
        `before_point` px stand before a decimal point (None for none met):
        negative when the text pushes back past where the tab starts."""
        if self.stop.align == "center":
            taken = width / 2
        elif self.stop.align == "decimal" and before_point is not None:
            taken = before_point
        else:
            taken = width
        return self.stop.pos - self.x - taken

    def advance(self):
        return max(0.0, self.slack(self.width, self.before_point))


class Measurer:
    """Measures paragraphs and tables in one family: a face for each
    (bold, italic) pair it has, the regular face standing in for the rest."""

    def __init__(self, family, faces):
        self.family = family
        self.faces = dict(faces)
        if (False, False) not in self.faces:
            raise ValueError("a measurer needs the regular face of %s" % family)
        self._next_id = 0
        self.missing_glyphs = 0  # characters measured that their face lacks

    def face(self, bold, italic):
        return (self.faces.get((bold, italic)) or self.faces.get((bold, False))
                or self.faces[(False, False)])

    def count_missing(self, text, face):
        """Counts the visible characters of `text` that `face` has no glyph
        for, where they are drawn."""
        self.missing_glyphs += sum(
            not face.covers(c) and unicodedata.category(c)[0] not in "CZ" for c in text)

    def register(self, document):
        """Registers on `document`, under this family, the face this measurer
        measures each style with, so the page paints what was measured."""
        for bold in (False, True):
            for italic in (False, True):
                document.register_font(self.family, self.face(bold, italic).data, bold=bold,
                                       italic=italic)

    def block_id(self):
        self._next_id += 1
        return self._next_id

    def _size_px(self, run):
        size = run.size * PX_PER_PT
        # The display list draws raised and lowered text at three quarters size.
        return size * 0.75 if run.superscript or run.subscript else size

    def _prepare(self, runs, rtl=False):
        """Shapes a paragraph's text runs as the painter will: each stretch
        of one bidi level in its direction, scaled and spaced as the run
        says. Keeps, per run, the advance of each UTF-16 unit and, when the
        paragraph holds right-to-left text, its level."""
        base = 1 if rtl else 0
        self._base = base
        self._advances, self._levels = {}, {}
        if rtl or any(run.kind == "text" and bidi.char_class(c) in ("R", "AL")
                      for run in runs for c in run.text):
            text = "".join(run.text if run.kind == "text" else _STAND_INS.get(run.kind, "\ufffc")
                           for run in runs)
            levels, at = bidi.levels(text, base), 0
            for index, run in enumerate(runs):
                chars = run.text if run.kind == "text" else " "
                units = []
                for char, level in zip(chars, levels[at:at + len(chars)]):
                    units += [level] * (2 if ord(char) > 0xFFFF else 1)
                self._levels[index] = units
                at += len(chars)
        for index, run in enumerate(runs):
            if run.kind != "text":
                continue
            face, size = self.face(run.bold, run.italic), self._size_px(run)
            levels = self._levels.get(index) or [base] * utf16_length(run.text)
            attrs = run.attrs or {}
            scale = attrs.get("horizontalScale", 100) / 100
            spacing = attrs.get("letterSpacing", 0.0)
            advances, at = [], 0
            text = run.text.encode("utf-16-le")
            for level, group in itertools.groupby(levels):
                count = len(list(group))
                stretch = text[2 * at:2 * (at + count)].decode("utf-16-le", "replace")
                advances += face.char_advances(stretch, size, level % 2 == 1)
                at += count
            if scale != 1 or spacing:
                # The spacing follows every character (the first unit of each), and
                # the painter scales it with the glyphs.
                advances = [(advance + (spacing if not 0xDC00 <= unit < 0xE000 else 0.0)) * scale
                            for advance, unit in zip(advances, _utf16_units(run.text))]
            self._advances[index] = advances

    def _span(self, index, start, end):
        """The advance of a text run's units from `start` to `end`."""
        return sum(self._advances[index][start:end])

    def _atoms(self, runs):
        atoms = []
        breaks, starts = _hyphen_breaks(runs)
        for index, run in enumerate(runs):
            if is_floating(run):
                continue
            if run.kind == "image":
                atoms.append(_Atom("image", [index, 0, 1, run.attrs["width"]]))
                continue
            if run.kind == "field":
                width = self.face(run.bold, run.italic).width(run.text, self._size_px(run))
                atoms.append(_Atom("field", [index, 0, 1, width]))
                continue
            if run.kind != "text":
                atoms.append(_Atom(run.kind, [index, 0, 1, 0.0]))
                continue
            face, offset = self.face(run.bold, run.italic), 0
            self.count_missing(run.text, face)
            start = starts[index]
            # A word ending this run's predecessor after a hyphen may leave its line there.
            joins = start not in breaks
            for chunk in _chunks(run.text, [at - start for at in breaks
                                            if start < at < start + len(run.text)]):
                units = utf16_length(chunk)
                piece = [index, offset, offset + units, self._span(index, offset, offset + units)]
                kind = ("space" if chunk[0] == " " else
                        "ideograph" if is_ideographic(chunk[0]) else "word")
                last = atoms[-1] if atoms else None
                if last and last.kind != "space" and kind != "space" and chunk[0] in CLOSING:
                    last.pieces.append(piece)  # closing punctuation stays with what it closes
                elif (offset == 0 and joins and last and last.kind == kind
                      and kind != "ideograph"):
                    last.pieces.append(piece)  # a word or spaces go on across a run boundary
                else:
                    atoms.append(_Atom(kind, piece))
                offset += units
        return atoms

    def _cut(self, runs, atom, room):
        """A word wider than its line cut after as many characters as fit in
        `room` (one at least): the part that fits and the rest, or None for
        a word of one character."""
        head, taken = [], 0.0
        for at, (index, start, end, advance) in enumerate(atom.pieces):
            run = runs[index]
            text = _utf16_slice(run.text, start, end)
            position = start
            for char in text:
                units = utf16_length(char)
                width = self._span(index, position, position + units)
                if taken + width > room and (head or position > start):
                    if position > start:
                        head.append([index, start, position, self._span(index, start, position)])
                    rest = [[index, position, end, self._span(index, position, end)]
                            ] + atom.pieces[at + 1:]
                    first, second = _Atom("word", head[0]), _Atom("word", rest[0])
                    first.pieces, second.pieces = head, rest
                    return first, second
                taken += width
                position += units
            head.append([index, start, end, advance])
        return None

    def break_lines(self, runs, width, shape=PLAIN, rtl=False):
        """The lines of a paragraph as lists of atoms, with the width of each
        line's content (trailing spaces left out). A line holds as many atoms
        as fit in what `width` leaves after the shape's indents; a word may
        leave its line after a hyphen inside it, and a word still wider than
        a whole line is cut at a character; spaces take no more than what is
        left of their line. `rtl` makes the paragraph right-to-left. The
        atoms' run indices are those of `joined(runs)`."""
        return self._break_joined(joined(runs), width, shape, rtl)

    def _break_joined(self, runs, width, shape, rtl):
        """`break_lines` of runs already joined."""
        self._prepare(runs, rtl)
        head, rest = line_starts(shape)
        end = width - shape.end
        lines = []
        pending_atoms = collections.deque(self._atoms(runs))

        def frame():
            origin = head if not lines else rest
            return origin, max(end - origin, 1.0)

        origin, room = frame()
        current, x, pending, field = [], 0.0, 0.0, None
        grace = False  # the next word stays on its line: it follows a tab past the line's end
        before_tab = 0.0  # where the line's content ended before its last tab
        last_own = False  # whether the paragraph sets the stop its last tab ran to

        def close():
            nonlocal current, x, pending, field, origin, room, grace
            _hang(current, room - x)
            lines.append((current, x))
            current, x, pending, field, grace = [], 0.0, 0.0, None, False
            origin, room = frame()

        while pending_atoms:
            atom = pending_atoms.popleft()
            if atom.kind == "space":
                current.append(atom)
                if len(current) == 1:
                    # Spaces that open a line take room, up to the line's end.
                    _shorten(atom, max(room - x, 0.0))
                    x += atom.width
                else:
                    pending += atom.width
                continue
            if atom.kind == "lineBreak":
                current.append(atom)
                close()
                continue
            if atom.kind == "tab":
                at = x + pending
                stop, past, own = self._tab_stop(runs[atom.pieces[0][0]], shape, width, origin,
                                                 at, room, not lines)
                if current and _tab_leaves(shape, stop, past, own, at, room, pending_atoms):
                    pending_atoms.appendleft(atom)
                    if (at >= room - FIT and len(current) > 1 and current[-1].kind == "tab"
                            and abs(x - room) <= FIT and not last_own):
                        # A tab that just reached the line's end at a default
                        # stop goes on with the one that cannot start there;
                        # one that reached a stop the paragraph sets there
                        # stays on its line.
                        pending_atoms.appendleft(current.pop())
                        x = before_tab
                    close()
                    continue
                beyond = stop.pos > room + FIT
                # Under the older rules a tab runs to a stop past the line's
                # end where the paragraph sets that stop, or sets none, or
                # where the tab opens its line.
                runs_past = shape.tabs_past_end and (own or not current
                                                     or not _sets_stops(shape))
                advance = max(stop.pos - at, 0.0)
                field = None
                if stop.align in ("right", "center", "decimal"):
                    field = _TabField(atom, stop, at)
                    advance = field.advance()
                elif beyond and not runs_past:
                    # A tab kept on its line that may not run past its end
                    # (one opening its line under the newer rules, or one
                    # ending its paragraph) takes what is left of the line,
                    # and what follows starts the next.
                    advance = max(room - at, 0.0)
                if not beyond:
                    advance = min(advance, max(room - at, 0.0))
                atom.pieces[0][3] = advance
                atom.leader = stop.leader
                current.append(atom)
                before_tab, x, pending, last_own = x, at + advance, 0.0, own
                # Past the line's end, what follows the tab starts there on
                # its line, even where it runs past the end: the raster
                # clips what passes the page's edge.
                grace = past and (runs_past or field is not None)
                continue
            # A word or a CJK character.
            if field is not None:
                grown = field.width + pending + atom.width
                before_point = field.before_point
                if field.stop.align == "decimal" and before_point is None:
                    point = self._point_offset(runs, atom)
                    if point is not None:
                        before_point = field.width + pending + point
                slack = field.slack(grown, before_point)
                after = field.x + max(0.0, slack) + grown
                # Text aligned at a stop past the line's end stays on its
                # line while it keeps clear of where its tab starts.
                fits = after <= room + FIT or (field.stop.pos > room + FIT and slack >= -FIT)
            else:
                after = x + pending + atom.width
                fits = after <= room + FIT
            if current and not fits and not grace:
                close()
                pending_atoms.appendleft(atom)
                continue
            grace = False
            if field is not None:
                field.before_point = before_point
            if not current and atom.width > room + FIT and atom.kind == "word":
                cut = self._cut(runs, atom, room)
                if cut:
                    atom = cut[0]
                    pending_atoms.appendleft(cut[1])
                    after = atom.width
            current.append(atom)
            if field is not None:
                field.width += pending + atom.width
                field.atom.pieces[0][3] = field.advance()
            x, pending = after, 0.0
        if current or not lines or lines[-1][0][-1].kind == "lineBreak":
            _hang(current, room - x)
            lines.append((current, x))  # a closing line break opens a last, empty line
        return lines

    def _tab_stop(self, run, shape, width, origin, at, room, first_line):
        """The stop a tab at `at` on a line starting at `origin`, `room` px
        wide, runs to, its position counted from the line's start; whether
        the stop it would run to lies past the line's end; and whether the
        paragraph sets that stop itself (a positional tab's too). A list
        marker's tab to such a stop stops a space's width on, so that the
        item's text stays on the marker's line inside the column; under the
        newer rules a right, centred or decimal stop past the line's end
        aligns its text at the line's end instead."""
        stop = _positional_stop(run, shape, width)
        own = stop is not None
        if stop is None:
            stop = self._next_stop(shape, origin, at, first_line)
            own = stop in shape.tabs
        stop = stop._replace(pos=stop.pos - origin)
        if stop.pos <= room + FIT:
            return stop, False, own
        if (run.attrs or {}).get("markerTab"):
            gap = self.face(run.bold, run.italic).width(" ", self._size_px(run))
            return TabStop(min(at + gap, max(room, at)), "left", None), False, own
        if not shape.tabs_past_end and stop.align in ("right", "center", "decimal"):
            return stop._replace(pos=room), True, own
        return stop, True, own

    def _next_stop(self, shape, origin, x, first_line):
        """The stop a tab at `x` on a line starting at `origin` runs to: the
        next custom stop, the hanging indent on the first line, or the next
        default stop."""
        at = origin + x + TAB_EPSILON
        for stop in shape.tabs:
            if stop.pos > at and stop.align != "bar":
                return stop
        if first_line and shape.hanging > 0 and shape.start > at:
            return TabStop(shape.start, "left", None)
        interval = shape.default_tab if shape.default_tab > 0 else DEFAULT_TAB
        return TabStop((math.floor(at / interval) + 1) * interval, "left", None)

    def _point_offset(self, runs, atom):
        """The width of a word up to its first decimal point, or None."""
        taken = 0.0
        for index, start, end, advance in atom.pieces:
            run = runs[index]
            text = _utf16_slice(run.text, start, end)
            found = min((text.find(p) for p in DECIMAL_POINTS if p in text), default=-1)
            if found >= 0:
                return taken + self._span(index, start, start + utf16_length(text[:found]))
            taken += advance
        return None

    def paragraph(self, runs, width, shape=PLAIN, alignment=None, rtl=False, attrs=None):
        """A measured paragraph block: `runs` broken into lines within
        `width` px, the text column's width, as `shape` says. `alignment` is
        the engine's keyword ("right", "center" or "justify"; None for the
        start side), or "distribute", justified with the last line spread
        too; `rtl` makes the paragraph right-to-left: the engine places each
        line by them. `attrs` are the block's further paragraph attributes.
        The block's runs are `joined(runs)`: a word cut into runs of one
        format is one run."""
        # Lines holding right-to-left text carry their pieces' bidi levels and
        # display order; a justified line gives each single space on its own,
        # the pieces the engine widens.
        runs = joined(runs)
        distribute = alignment == "distribute"
        if distribute:
            alignment = "justify"
        broken = self._break_joined(runs, width, shape, rtl)
        bidi = bool(self._levels)
        head_start, rest_start = line_starts(shape)
        end = width - shape.end
        lines = []
        previous_end = None
        leaders = {}
        for number, (atoms, used) in enumerate(broken):
            spread = 0.0
            if distribute and number == len(broken) - 1:
                # The engine leaves a justified paragraph's last line as it
                # stands: its spaces are widened here.
                spread = max(end - (rest_start if number else head_start) - used, 0.0)
            leaders.update((atom.pieces[0][0], atom.leader) for atom in atoms if atom.kind == "tab")
            pieces = [piece + [atom.kind] for atom in atoms for piece in atom.pieces]
            if pieces:
                head, tail = pieces[0][:2], [pieces[-1][0], pieces[-1][2]]
            else:
                # An empty paragraph, or the line a closing line break opens.
                head = tail = previous_end or [0, 0]
            previous_end = tail
            lines.append(self._line(runs, pieces, head, tail, used, shape,
                                    placed=bidi or alignment is not None,
                                    justify=alignment == "justify",
                                    base_level=(1 if rtl else 0) if bidi else None,
                                    spread=spread))
        attrs = dict(attrs or {})
        if alignment:
            attrs["alignment"] = alignment
        if rtl:
            attrs["bidi"] = True
        block = {"kind": "paragraph", "id": self.block_id(),
                 "runs": [self._run_json(run) for run in runs], "attrs": attrs}
        if shape.tabs or any(leaders.values()):
            for index, leader in leaders.items():
                block["runs"][index]["leaderGlyphs"] = self._leader(runs[index], leader)
        height = sum(line["lineHeight"] for line in lines)
        return {"block": block,
                "measure": {"kind": "paragraph", "lines": lines, "totalHeight": height}}

    def _leader(self, run, leader):
        """A tab's leader as the glyphs that fill it. A tab to a stop without
        a leader gets an empty glyph, so that no other stop's leader fills it."""
        glyph = LEADER_GLYPHS.get(leader)
        if not glyph:
            return {"glyph": ""}
        face = self.face(run.bold, run.italic)
        return {"glyph": glyph, "advance": round(face.width(glyph, self._size_px(run)), 3),
                "fontSize": run.size}

    def line_height(self, metrics, shape, picture=0.0):
        """(ascent, descent, height) of a line whose runs have `metrics`
        ((face, size in px, shift in px) triples, the shift raising the
        run's text above the baseline, or lowering it when negative), as
        the shape's line rule makes it; a picture `picture` px tall stands
        on the baseline."""
        ascent = max([face.ascent(size) for face, size, _ in metrics] + [picture])
        descent = max(face.descent(size) for face, size, _ in metrics)
        natural = max([face.height(size) for face, size, _ in metrics] + [picture + descent])
        if shape.line_rule == "exact":
            # The text keeps its place above the line's bottom, however tall the line.
            return shape.line - descent, descent, shape.line
        # Raised text lifts the line's top by as far as it reaches above the
        # level text, lowered text deepens its foot alike: the line grows so
        # that no shifted glyph stands outside it.
        raised = max(face.ascent(size) + shift for face, size, shift in metrics)
        lowered = max(face.descent(size) - shift for face, size, shift in metrics)
        natural += max(raised - ascent, 0.0) + max(lowered - descent, 0.0)
        ascent, descent = max(ascent, raised), max(descent, lowered)
        if shape.line_rule == "atLeast":
            height = max(natural, shape.line)
            ascent += height - natural
        else:
            height = natural * shape.line
            # The room line spacing adds is shared above and below the text.
            ascent += (height - natural) / 2
        if shape.grid > 0:
            # On a line grid the line takes the pitches it reaches into,
            # the text in the middle of the room it gains.
            pitched = math.ceil(height / shape.grid - 1e-6) * shape.grid
            ascent += (pitched - height) / 2
            height = pitched
        return ascent, descent, height

    def _line(self, runs, pieces, head, tail, used, shape, placed=False, justify=False,
              base_level=None, spread=0.0):
        """One typeset line. Each piece is [run index, start, end, advance,
        atom kind]. A line the engine places by alignment or direction
        leaves out its trailing spaces, which hang past its end and take no
        room; `base_level`, when given, makes the pieces bidi slices at the
        levels the paragraph's text resolved to. `spread` px are shared
        among the line's single spaces."""
        # An empty line is as tall as the paragraph's own text would be.
        sized = list({piece[0]: runs[piece[0]] for piece in pieces}.values())
        pictures = [run.attrs["height"] for run in sized if run.kind == "image"]
        sized = [run for run in sized if run.kind != "image"] or [
            text_run("", shape.empty_size, shape.empty_bold)]
        metrics = [(self.face(run.bold, run.italic), run.size * PX_PER_PT,
                    (run.attrs or {}).get("positionPx", 0.0)) for run in sized]
        ascent, descent, height = self.line_height(metrics, shape, max(pictures, default=0.0))
        if placed:
            end = len(pieces)
            while end and pieces[end - 1][4] == "space":
                end -= 1
            pieces = pieces[:end] or pieces
        levels = [None] * len(pieces)
        if base_level is not None:
            pieces = [part for piece in pieces for part in self._level_parts(piece)]
            levels = [piece[5] for piece in pieces]
            # Tabs and line breaks, and the spaces before them or at the
            # line's end, stand at the paragraph's level.
            at_base = True
            for at in range(len(pieces) - 1, -1, -1):
                if pieces[at][4] in ("tab", "lineBreak"):
                    at_base = True
                elif pieces[at][4] != "space":
                    at_base = False
                if at_base:
                    levels[at] = base_level
        advances = []
        apart = False  # the last entry is a single space kept apart
        for (index, start, end, advance, kind, *_), level in zip(pieces, levels):
            last = advances[-1] if advances else None
            single_space = justify and kind == "space" and end - start == 1
            if (last and last["runIndex"] == index and last["endChar"] == start
                    and last.get("bidiLevel") == level and not (single_space or apart)):
                last["endChar"] = end
                last["advance"] += advance
            else:
                advances.append({"runIndex": index, "startChar": start, "endChar": end,
                                 "advance": advance})
                if level is not None:
                    advances[-1]["bidiLevel"] = level
            apart = single_space
        spaces = [entry for entry in advances if runs[entry["runIndex"]].kind == "text"
                  and _utf16_slice(runs[entry["runIndex"]].text, entry["startChar"],
                                   entry["endChar"]) == " "]
        if spread > 0 and justify and spaces:
            for entry in spaces:
                entry["advance"] += spread / len(spaces)
            used += spread
        for entry in advances:
            entry["advance"] = round(entry["advance"], 3)
        line = {"headRun": head[0], "headChar": head[1], "tailRun": tail[0],
                "tailChar": tail[1], "width": round(used, 3), "ascent": round(ascent, 3),
                "descent": round(descent, 3), "lineHeight": round(height, 3)}
        if base_level is None:
            line["runAdvances"] = advances
        else:
            for entry, position in zip(advances, _visual_order(
                    [entry["bidiLevel"] for entry in advances])):
                entry["visualOrder"] = position
            line["bidiSlices"] = advances
        return line

    def _level_parts(self, piece):
        """A piece cut where the bidi level of its characters changes,
        each part with its level."""
        index, start, end, advance, kind = piece
        levels = self._levels.get(index) or [self._base]
        if index not in self._advances:
            return [piece + [levels[0]]]
        parts, at = [], start
        for level, group in itertools.groupby(levels[start:end]):
            count = len(list(group))
            parts.append([index, at, at + count, self._span(index, at, at + count), kind, level])
            at += count
        if len(parts) == 1:
            parts[0][3] = advance  # what the line gave it: a space may have been cut short
        return parts or [piece + [self._base]]

    def _run_json(self, run):
        if run.kind == "lineBreak":
            return {"kind": "lineBreak"}
        if run.kind == "image":
            return dict(run.attrs, kind="image")
        out = {"kind": run.kind}
        if run.kind == "text":
            out["text"] = run.text
        out.update({"fontFamily": self.family, "fontSize": run.size, "bold": run.bold,
                    "italic": run.italic})
        if run.superscript:
            out["superscript"] = True
        if run.subscript:
            out["subscript"] = True
        out.update(run.attrs or {})
        out.pop("positionalTab", None)  # placed here, as a stop: the engine has no such key
        out.pop("markerTab", None)
        return out

# -- Display order of a line's slices -------------------------------------

def _visual_order(levels):
    """Each piece's place in display order: from the highest level down to
    the lowest odd one, every run of pieces at that level or above turns
    round."""
    order = list(range(len(levels)))
    odd = [level for level in levels if level % 2]
    if not odd:
        return order
    for level in range(max(levels), min(odd) - 1, -1):
        at = 0
        while at < len(order):
            if levels[order[at]] < level:
                at += 1
                continue
            end = at
            while end < len(order) and levels[order[end]] >= level:
                end += 1
            order[at:end] = reversed(order[at:end])
            at = end
    positions = [0] * len(order)
    for position, piece in enumerate(order):
        positions[piece] = position
    return positions


def block_height(measure):
    return measure.get("totalHeight", measure.get("height", 0))


def stacked_height(measured):
    """The height of blocks stacked as a table cell stacks them: the space
    between two paragraphs is the larger of the upper one's after and the
    lower one's before, and the last one's after closes the cell. A text
    box that floats takes no room in the stack."""
    y = pending = 0.0
    for item in measured:
        if item["block"]["kind"] == "textBox" and "wrapType" in item["block"]:
            continue
        spacing = (item["block"].get("attrs") or {}).get("spacing") or {}
        if item["block"]["kind"] == "paragraph":
            y += max(pending, spacing.get("before", 0)) + block_height(item["measure"])
        else:
            y += pending + block_height(item["measure"])
        pending = spacing.get("after", 0)
    return y + pending



def _tab_leaves(shape, stop, past, own, at, room, rest):
    """Whether a tab at `at` on a line `room` px wide that holds something
    goes to the next line (and takes its stop there), `stop` being the stop
    it runs to, `past` saying the stop lies past the line's end and `own`
    that the paragraph sets it; `rest` are the atoms after it. A tab that
    starts at the line's end opens the next one. A tab ending its paragraph
    (or its line, before a line break) stays on its line. Under the older
    rules a tab runs to a stop past the end only where the paragraph sets
    that stop itself, or sets none; under the newer ones, text at a right,
    centred or decimal stop past the end is aligned at the end instead."""
    if not past:
        return at > room + FIT
    if at >= room - FIT:
        return True
    if _trailing(rest):
        return False
    if shape.tabs_past_end:
        return not own and _sets_stops(shape)
    return stop.align not in ("right", "center", "decimal")


def _sets_stops(shape):
    """Whether the paragraph sets a stop of its own that a tab runs to."""
    return any(stop.align != "bar" for stop in shape.tabs)


def _trailing(atoms):
    """Whether nothing but spaces stands in `atoms` before the paragraph's
    end or a line break."""
    for atom in atoms:
        if atom.kind == "lineBreak":
            return True
        if atom.kind != "space":
            return False
    return True


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def _shorten(atom, room):
    """Cuts a stretch of spaces' advances to `room` px, its last pieces
    first."""
    for piece in atom.pieces:
        piece[3] = min(piece[3], max(room, 0.0))
        room -= piece[3]


def _hang(atoms, room):
    """The spaces that end a line (before its line break, if any) hang
    past its content into the `room` px left of it, and no further."""
    at = len(atoms)
    while at and atoms[at - 1].kind == "lineBreak":
        at -= 1
    trailing = []
    while at > 1 and atoms[at - 1].kind == "space":
        at -= 1
        trailing.insert(0, atoms[at])
    for atom in trailing:
        _shorten(atom, room)
        room -= atom.width


def _utf16_units(text):
    data = text.encode("utf-16-le")
    return [data[at] | data[at + 1] << 8 for at in range(0, len(data), 2)]


def _utf16_slice(text, start, end):
    return text.encode("utf-16-le")[2 * start:2 * end].decode("utf-16-le", "replace")


def _chunks(text, breaks=()):
    """Stretches of spaces, single CJK characters and the words between,
    a word cut again before each of `breaks` (character offsets) inside it."""
    out, end = [], 0
    for chunk in re.findall(r" +|[^ ]+", text):
        start, end = end, end + len(chunk)
        if chunk[0] == " ":
            out.append(chunk)
            continue
        cuts = [0] + [at - start for at in sorted(breaks) if start < at < end] + [len(chunk)]
        for part in (chunk[a:b] for a, b in zip(cuts, cuts[1:])):
            if not any(map(is_ideographic, part)):
                out.append(part)
                continue
            for ideograph, group in itertools.groupby(part, is_ideographic):
                out.extend(group if ideograph else ["".join(group)])
    return out


# Hyphens a line may break after, inside a word.
HYPHENS = "-\u2010"


def _hyphen_breaks(runs):
    """Where a line may break after a hyphen inside a word, as character
    offsets into the paragraph's text (its runs' texts one after another,
    every other run one character), and where each run starts in it. A
    hyphen opening or ending a word, one after a Hebrew letter, a
    hyphen-minus before a digit, and one before another hyphen or a
    combining mark keep the word whole there; a closing mark after a
    hyphen stays with it as it does with any character."""
    starts, at = [], 0
    for run in runs:
        starts.append(at)
        at += len(run.text) if run.kind == "text" else 1
    text = "".join(run.text if run.kind == "text" else "\ufffc" for run in runs)
    breaks = set()
    for at in range(1, len(text) - 1):
        hyphen, before, after = text[at], text[at - 1], text[at + 1]
        if hyphen not in HYPHENS or after in HYPHENS:
            continue
        if before.isspace() or after.isspace() or "\ufffc" in (before, after):
            continue
        if unicodedata.name(before, "").startswith("HEBREW LETTER") or \
                unicodedata.category(after)[0] == "M":
            continue
        if hyphen == "-" and unicodedata.category(after) == "Nd":
            continue
        breaks.add(at + 1)
    return breaks, starts
