"""The colour a document gives its pages (`w:background`), where its
settings show it there (`w:displayBackgroundShape`, without which a word
processor shows the page white): painted over each page before anything
else is drawn. It never changes the layout. A fill the job does not draw
(a VML gradient, pattern, texture or picture) leaves its colour on the
page and is named; a colour that does not read leaves the page white,
named.

    colour, left_out = page_colour(formats)    # "#RRGGBB" or None, and a Counter
"""

import collections
import weakref

import theme_colours
from pictures import O, R, V
from wordml import W

# The VML fills a page background may hold beside its plain colour, by
# the word the left-out line names them with.
FILLS = {"gradient": "gradient", "gradientRadial": "gradient", "tile": "texture",
         "pattern": "pattern", "frame": "picture"}
# What a background writes where it gives the page no colour.
NO_COLOUR = (None, "auto", "none")


_COLOURS = weakref.WeakKeyDictionary()  # a PackageFormat -> (its page colour, left out)


def page_colour(formats):
    """The page colour of the package a PackageFormat read ("#RRGGBB", or
    None for a white page) and what of its background is left out, by
    kind (left_out.LEFT_OUT words them); read once."""
    if formats not in _COLOURS:
        _COLOURS[formats] = _read(formats)
    found, left_out = _COLOURS[formats]
    return found, collections.Counter(left_out)


def _read(formats):
    left_out = collections.Counter()
    background = formats.background
    if background is None:
        return None, left_out
    found = theme_colours.package_theme(formats).word_colour(background)
    if found is None and (background.get(W + "color") not in NO_COLOUR
                          or background.get(W + "themeColor") not in NO_COLOUR):
        left_out["page colour that does not read"] = 1
    for fill in background.iter(V + "fill"):
        kind = FILLS.get(fill.get("type")) or (
            "picture" if fill.get(R + "id") or fill.get(O + "relid") else None)
        if kind:
            left_out["page background " + kind] = 1
    return found, left_out
