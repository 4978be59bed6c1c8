"""The room a paragraph's box takes for its rules comes on top of the space
that parts it from its neighbours, whichever of them asks for more."""

import pytest

from test_sample_blocks import BOX, PX_PER_PT, rules, text_bottom, text_top
from test_sample_pages import laid_out, measurer, para, texts

ROOM = (10 + 1) * PX_PER_PT  # the rules' space and width, each side
CONTEXTUAL = "<w:contextualSpacing/>"


def spacing(before=0, after=0):
    return '<w:spacing w:before="%d" w:after="%d"/>' % (before, after)


@pytest.mark.parametrize("upper, boxed, lower, above, below", [
    # 24 pt after the paragraph above, or before the box, or the larger of
    # both, parts them before the room is taken.
    (spacing(after=480), "", "", 32, 0),
    ("", spacing(before=480), "", 32, 0),
    (spacing(after=240), spacing(before=480), "", 32, 0),
    # The same below the box.
    ("", "", spacing(before=480), 0, 32),
    ("", spacing(after=480), spacing(before=240), 0, 32),
    # Contextual spacing between paragraphs of one style takes their space
    # away, never the room.
    (spacing(after=480) + CONTEXTUAL, CONTEXTUAL, spacing(before=480) + CONTEXTUAL, 0, 0),
], ids=["after-above", "own-before", "larger-before", "before-below", "own-after",
        "contextual"])
def test_a_boxs_room_comes_on_top_of_the_space_around_it(upper, boxed, lower, above, below):
    body = (para("Upper", upper) + para("Boxed", boxed + BOX % ("10", "10", ""))
            + para("Lower", lower) + para("Plain") + para("Next"))
    _, _, page = laid_out(body)
    found = texts(page["primitives"])
    baseline = {word: found[word]["baselineY"] for word in found}
    step = baseline["Next"] - baseline["Plain"]
    assert baseline["Boxed"] - baseline["Upper"] == pytest.approx(step + above + ROOM, abs=0.01)
    assert baseline["Lower"] - baseline["Boxed"] == pytest.approx(step + below + ROOM, abs=0.01)
    top, bottom = rules(page)
    assert top - text_bottom(found["Upper"]) >= above
    # Where the boxed line starts, above its letters.
    line_top = baseline["Boxed"] - measurer().face(False, False).ascent(10 * PX_PER_PT)
    assert line_top - top >= 13
    assert text_top(found["Lower"]) - bottom >= below
