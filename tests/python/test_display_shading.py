"""Where the main job's paragraph shading lies: between the indents, out to
the box's rules, and across a group of boxed paragraphs as one fill that
never covers text painted before it."""

import pytest

from test_display_paint import LEFT, laid_out, primitives

RIGHT = 720
INDENTS = '<w:ind w:left="1440" w:right="1440"/>'
SHADING = '<w:shd w:val="clear" w:color="auto" w:fill="D0E0F0"/>'
RULE = '<w:%s w:val="single" w:sz="8" w:space="4" w:color="000000"/>'
BOX = "<w:pBdr>%s</w:pBdr>" % "".join(RULE % side for side in ("top", "left", "bottom",
                                                                "right", "between"))


def paragraph(text, properties):
    return "<w:p><w:pPr>%s</w:pPr><w:r><w:t>%s</w:t></w:r></w:p>" % (properties, text)


def fills(painted):
    return [item for item in painted if item["kind"] == "rect" and item["fill"] == "#D0E0F0"]


def rules(painted):
    return [item for item in painted if item["kind"] == "line"]


def test_shading_keeps_to_the_indents_without_a_box():
    painted = primitives(laid_out(paragraph("shaded", INDENTS + SHADING))[1])
    [fill] = fills(painted)
    assert (fill["x"], fill["x"] + fill["w"]) == (LEFT + 96, RIGHT - 96)


def test_a_shaded_box_is_filled_from_rule_to_rule():
    text = " ".join(["boxed"] * 30)
    painted = primitives(laid_out(paragraph(text, BOX + SHADING + INDENTS))[1])
    [fill] = fills(painted)
    xs = sorted({line["x1"] for line in rules(painted) if line["x1"] == line["x2"]})
    ys = sorted({line["y1"] for line in rules(painted) if line["y1"] == line["y2"]})
    assert len(xs) == 2 and len(ys) == 2
    assert fill["x"] == xs[0] and abs(fill["x"] + fill["w"] - xs[1]) < 0.002
    assert fill["y"] == ys[0] and abs(fill["y"] + fill["h"] - ys[1]) < 0.002


def overpainted(painted):
    """Fills painted over the ink of a text drawn before them."""
    found = []
    for i, fill in enumerate(painted):
        if fill["kind"] != "rect":
            continue
        for text in painted[:i]:
            if (text["kind"] == "text" and text["text"].strip()
                    and fill["y"] < text["baselineY"] + 3
                    and fill["y"] + fill["h"] > text["baselineY"] - 8):
                found.append((fill["y"], text["text"]))
    return found


@pytest.mark.parametrize("spacing", [
    '<w:spacing w:before="0" w:after="200"/>',
    '<w:spacing w:before="400" w:after="0"/>',  # the lower one asks for more
])
def test_a_group_of_boxed_paragraphs_is_shaded_and_ruled_as_one(spacing):
    body = "".join(paragraph("line %d" % i, BOX + SHADING + spacing) for i in range(3))
    painted = primitives(laid_out(body)[1])
    shaded = sorted(fills(painted), key=lambda fill: fill["y"])
    assert len(shaded) == 3
    for upper, lower in zip(shaded, shaded[1:]):
        assert upper["y"] + upper["h"] >= lower["y"] - 0.001
    ys = sorted({line["y1"] for line in rules(painted) if line["y1"] == line["y2"]})
    assert shaded[0]["y"] == ys[0] and abs(shaded[-1]["y"] + shaded[-1]["h"] - ys[-1]) < 0.002
    assert not overpainted(painted)
    # Each side is one unbroken rule from the top rule to the bottom one.
    sides = [line for line in rules(painted) if line["x1"] == line["x2"]]
    for x in {line["x1"] for line in sides}:
        pieces = sorted((line["y1"], line["y2"]) for line in sides if line["x1"] == x)
        assert pieces[0][0] == ys[0] and abs(pieces[-1][1] - ys[-1]) < 0.002
        for (_, end), (start, _) in zip(pieces, pieces[1:]):
            assert abs(end - start) < 0.002


def test_no_fill_covers_text_above_it_where_spacing_collapses():
    # Contextual spacing drops the space between paragraphs of one style,
    # though each still asks for it.
    spacing = '<w:spacing w:before="240" w:after="240"/><w:contextualSpacing/>'
    body = "".join(paragraph("line %d" % i, BOX + SHADING + spacing) for i in range(3))
    assert not overpainted(primitives(laid_out(body)[1]))
