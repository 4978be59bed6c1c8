"""Framed paragraphs (`w:framePr`) of headers and footers: where a frame
stands across the page and how far down its header or footer it starts.

    place = frame_place(frame_element, natural_width, width, page_width, margin_left)
    place.x, place.width          # px from the margin, as the paragraph's indents put it

A frame is placed as its `w:xAlign` (left, center, right, inside, outside)
or `w:x` says, relative to the margin, the page or the column its
`w:hAnchor` names (the column when it names none), as wide as its `w:w` or
else its text; it never reaches past the text's edges, where the engine
places no line. Down the page it stands as its `w:vAnchor` says: against
the text (where none is named), at its `w:y` below where the paragraph
would stand, or by its `w:yAlign` within the header or footer; against
the page or the margins, at its `w:y` below the page's top edge or the top
margin, or by its `w:yAlign` within the page or between the margins. A
frame with a value this reader does not know is None, and its paragraph
stays plain.

    framed_lines(runs)            # its lines, without the tabs and spaces closing them
    clear_of(shape, place, width) # the next paragraph's shape beside it, or None

The paragraph after a frame runs beside it (`Beside` says where the frame
stands) when the other side leaves it BESIDE_A_FRAME px, else below it.
"""

import collections
import math

from measure import TWIPS_PER_PX
from wordml import MAX_TWIPS, W, number

H_ANCHORS = V_ANCHORS = ("text", "margin", "page")
X_ALIGNS = ("left", "center", "right", "inside", "outside")
Y_ALIGNS = ("top", "center", "bottom", "inside", "outside", "inline")


class FramePlace(collections.namedtuple("FramePlace", "x width y y_align v_anchor",
                                        defaults=("text",))):
    """A frame's place: `x` and `width` in px within the text's width, `y`
    in px below what `v_anchor` names ("text": the paragraph's place in the
    flow; "page": the page's top edge; "margin": the top margin), and
    `y_align` ("top", "center", "bottom" of its region, of the page or of
    the room between the margins) when it aligns instead. A frame placed
    against the page or the margins stands apart from its region's flow."""

    @property
    def apart(self):
        """Whether the frame stands where the page, not the flow, puts it."""
        return self.v_anchor != "text"


def frame_place(frame, natural, width, page_width, margin_left):
    """The place of a frame whose text is `natural` px wide on a page
    `page_width` px wide whose text is `width` px wide from `margin_left`;
    None for a frame left plain."""
    anchor = frame.get(W + "hAnchor", "text")
    x_align = frame.get(W + "xAlign")
    if anchor not in H_ANCHORS or (x_align is not None and x_align not in X_ALIGNS):
        return None
    wide = number(frame.get(W + "w"), 1)
    frame_width = min(wide / TWIPS_PER_PX if wide else natural + 1.0, width)
    low, high = (-margin_left, page_width - margin_left) if anchor == "page" else (0.0, width)
    if x_align in ("left", "inside"):
        x = low
    elif x_align == "center":
        x = (low + high - frame_width) / 2
    elif x_align in ("right", "outside"):
        x = high - frame_width
    else:
        given = number(frame.get(W + "x"), -MAX_TWIPS)
        x = low + (given / TWIPS_PER_PX if given is not None else 0.0)
    x = min(max(x, 0.0), width - frame_width)
    y_align = frame.get(W + "yAlign")
    if y_align is not None and y_align not in Y_ALIGNS:
        return None
    y_align = {"inside": "top", "outside": "bottom", "inline": None}.get(y_align, y_align)
    v_anchor = frame.get(W + "vAnchor", "text")
    if v_anchor not in V_ANCHORS:
        return None
    # An offset past any page is held to the longest length a page has.
    y = number(frame.get(W + "y"), -math.inf, math.inf) or 0.0
    y = min(max(y, -MAX_TWIPS), MAX_TWIPS)
    return FramePlace(x, frame_width, y / TWIPS_PER_PX, y_align, v_anchor)


def framed_lines(runs):
    """A framed paragraph's runs cut at its line breaks, each line without
    the tabs and spaces that close it: a frame with no width of its own is
    as wide as its widest line's text, and a tab that ends a line adds
    nothing to it, even one to a stop past the column."""
    lines = [[]]
    for run in runs:
        if run.kind == "lineBreak":
            lines.append([])
        else:
            lines[-1].append(run)
    for line in lines:
        while line and (line[-1].kind == "tab" or (
                line[-1].kind == "text" and not line[-1].text.strip())):
            line.pop()
    return lines


BESIDE_A_FRAME = 48.0  # px a paragraph needs beside a frame to run there


class Beside(collections.namedtuple("Beside", "place foot after")):
    """A frame laid apart from its header's or footer's flow, as the
    paragraph after it sees it: its FramePlace, how far its last line's foot
    stands below the end of the flow's text before it, and its space after,
    in px."""


def clear_of(shape, place, width, rtl=False):
    """The shape of a paragraph that follows a frame on its lines: kept off
    the side the frame stands on, or None when the other side leaves it no
    room. The frame's place counts from the left; a right-to-left paragraph
    starts on the right."""
    on_right = place.x + place.width / 2 > width / 2
    if on_right:
        clear = width - place.x
    else:
        clear = place.x + place.width
    # The start side is the left one, unless the paragraph runs right to left.
    if on_right != rtl:
        end = max(shape.end, clear)
        if width - max(shape.start, 0.0) - end >= BESIDE_A_FRAME:
            return shape._replace(end=end)
    else:
        start = max(shape.start, clear)
        if width - start - max(shape.end, 0.0) >= BESIDE_A_FRAME:
            return shape._replace(start=start)
    return None
