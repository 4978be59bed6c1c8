"""Framed paragraphs (`w:framePr`) of headers and footers: where a frame
stands across the page and how far down its header or footer it starts.

    place = frame_place(frame_element, natural_width, width, page_width, margin_left)
    place.x, place.width          # px from the margin, as the paragraph's indents put it

A frame is placed as its `w:xAlign` (left, center, right, inside, outside)
or `w:x` says, relative to the margin, the page or the column its
`w:hAnchor` names (the column when it names none), as wide as its `w:w` or
else its text; it never reaches past the text's edges, where the engine
places no line. Its vertical place is its `w:y` below where the paragraph
would stand, or its `w:yAlign` within the header or footer. A frame with a
value this reader does not know is None, and its paragraph stays plain.
"""

import collections

from measure import TWIPS_PER_PX
from wordml import MAX_TWIPS, W, number

H_ANCHORS = ("text", "margin", "page")
X_ALIGNS = ("left", "center", "right", "inside", "outside")
Y_ALIGNS = ("top", "center", "bottom", "inside", "outside", "inline")


class FramePlace(collections.namedtuple("FramePlace", "x width y y_align")):
    """A frame's place: `x` and `width` in px within the text's width, `y`
    in px below the paragraph's place in the flow, and `y_align` ("top",
    "center", "bottom" of its region) when it aligns instead."""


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
    y = number(frame.get(W + "y"), -MAX_TWIPS)
    return FramePlace(x, frame_width, (y or 0.0) / TWIPS_PER_PX, y_align)
