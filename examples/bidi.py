"""Embedding levels of a paragraph's characters by the Unicode bidirectional
algorithm: the weak types resolved (W1 to W7), bracket pairs (N0), the
other neutrals (N1, N2) and the implicit levels (I1, I2). Explicit
embeddings, overrides and isolates are read as the neutrals they sit among,
which documents rarely need: their direction comes from the paragraph's
properties and runs.

    levels("Context (with hint)", 1)   # every character at 2: read left to right

Levels are per character of the text (code points, not UTF-16 units). What
a line does with its trailing spaces and tabs (rule L1) is left to the
measurer, which knows where its lines end.
"""

import unicodedata

# Opening brackets and the closing brackets that pair with them; an
# angle bracket pairs with its canonical twin as well.
BRACKETS = {"(": ")", "[": "]", "{": "}", "\u0f3a": "\u0f3b", "\u0f3c": "\u0f3d",
            "\u169b": "\u169c", "\u2045": "\u2046", "\u207d": "\u207e", "\u208d": "\u208e",
            "\u2308": "\u2309", "\u230a": "\u230b", "\u2329": "\u232a", "\u2768": "\u2769",
            "\u276a": "\u276b", "\u276c": "\u276d", "\u276e": "\u276f", "\u2770": "\u2771",
            "\u2772": "\u2773", "\u2774": "\u2775", "\u27c5": "\u27c6", "\u27e6": "\u27e7",
            "\u27e8": "\u27e9", "\u27ea": "\u27eb", "\u2983": "\u2984", "\u2985": "\u2986",
            "\u2987": "\u2988", "\u2989": "\u298a", "\u298b": "\u298c", "\u2991": "\u2992",
            "\u2993": "\u2994", "\u2995": "\u2996", "\u2997": "\u2998", "\u29fc": "\u29fd",
            "\u3008": "\u3009", "\u300a": "\u300b", "\u300c": "\u300d", "\u300e": "\u300f",
            "\u3010": "\u3011", "\u3014": "\u3015", "\u3016": "\u3017", "\u3018": "\u3019",
            "\u301a": "\u301b", "\ufe59": "\ufe5a", "\ufe5b": "\ufe5c", "\ufe5d": "\ufe5e",
            "\uff08": "\uff09", "\uff3b": "\uff3d", "\uff5b": "\uff5d", "\uff5f": "\uff60",
            "\uff62": "\uff63"}
CLOSERS = {close: open_ for open_, close in BRACKETS.items()}
TWINS = {"\u2329": "\u3008", "\u3008": "\u2329", "\u232a": "\u3009", "\u3009": "\u232a"}
MAX_DEPTH = 63  # brackets open at once past which pairing stops (BD16)
NEUTRAL = {"B", "S", "WS", "ON", "BN", "LRE", "RLE", "LRO", "RLO", "PDF", "LRI", "RLI", "FSI",
           "PDI"}


def char_class(char):
    return unicodedata.bidirectional(char) or "L"


def _strong(kind):
    """The direction a resolved type counts as for the neutral rules:
    numbers count as right-to-left."""
    return "L" if kind == "L" else "R" if kind in ("R", "EN", "AN") else None


def levels(text, base):
    """The embedding level of each character of a paragraph whose base
    level is `base` (0 left to right, 1 right to left)."""
    if not text:
        return []
    edge = "R" if base % 2 else "L"
    types = [char_class(char) for char in text]
    original = list(types)
    _weak(types, edge)
    _brackets(text, types, original, edge)
    _neutrals(types, edge)
    out = []
    for kind in types:
        if base % 2 == 0:
            out.append(base + (1 if kind == "R" else 2 if kind in ("AN", "EN") else 0))
        else:
            out.append(base + (1 if kind in ("L", "EN", "AN") else 0))
    return out


def _weak(types, edge):
    count = len(types)
    # W1: a mark takes the type of what it marks.
    previous = edge
    for at in range(count):
        if types[at] == "NSM":
            types[at] = "ON" if previous in ("LRI", "RLI", "FSI", "PDI") else previous
        previous = types[at]
    # W2: European digits after Arabic letters are Arabic numbers. W3.
    last = edge
    for at in range(count):
        kind = types[at]
        if kind in ("L", "R", "AL"):
            last = kind
        elif kind == "EN" and last == "AL":
            types[at] = "AN"
    types[:] = ["R" if kind == "AL" else kind for kind in types]
    # W4: one separator between two numbers of a kind joins them.
    for at in range(1, count - 1):
        kind, before, after = types[at], types[at - 1], types[at + 1]
        if kind == "ES" and before == after == "EN":
            types[at] = "EN"
        elif kind == "CS" and before == after and before in ("EN", "AN"):
            types[at] = before
    # W5: terminators next to European digits take their type.
    at = 0
    while at < count:
        if types[at] != "ET":
            at += 1
            continue
        end = at
        while end < count and types[end] == "ET":
            end += 1
        if (at > 0 and types[at - 1] == "EN") or (end < count and types[end] == "EN"):
            types[at:end] = ["EN"] * (end - at)
        at = end
    # W6, W7.
    last = edge
    for at in range(count):
        kind = types[at]
        if kind in ("ES", "ET", "CS"):
            types[at] = kind = "ON"
        if kind in ("L", "R"):
            last = kind
        elif kind == "EN" and last == "L":
            types[at] = "L"


def _pairs(text, types):
    """The bracket pairs of BD16, by the opening bracket's position."""
    stack, pairs = [], []
    for at, char in enumerate(text):
        if types[at] != "ON":
            continue
        if char in BRACKETS:
            if len(stack) == MAX_DEPTH:
                break
            stack.append((BRACKETS[char], at))
        elif char in CLOSERS:
            for depth in range(len(stack) - 1, -1, -1):
                wanted = stack[depth][0]
                if char == wanted or TWINS.get(char) == wanted:
                    pairs.append((stack[depth][1], at))
                    del stack[depth:]
                    break
    return sorted(pairs)


def _brackets(text, types, original, edge):
    """N0: a bracket pair takes the embedding direction when it encloses
    text of that direction, else the other direction when it encloses
    text of that one and the context before it agrees."""
    for opening, closing in _pairs(text, types):
        inside = {_strong(kind) for kind in types[opening + 1:closing]} - {None}
        if not inside:
            continue
        if edge in inside:
            direction = edge
        else:
            # Text of the other direction only: the pair reads as the text
            # before it does.
            direction = next((_strong(kind) for kind in reversed(types[:opening])
                              if _strong(kind)), edge)
        for at in (opening, closing):
            types[at] = direction
            # Marks on a bracket follow it.
            follow = at + 1
            while follow < len(types) and original[follow] == "NSM":
                types[follow] = direction
                follow += 1


def _neutrals(types, edge):
    """N1 and N2: neutrals between text of one direction take it, the
    others the embedding direction."""
    count, at = len(types), 0
    while at < count:
        if types[at] not in NEUTRAL:
            at += 1
            continue
        end = at
        while end < count and types[end] in NEUTRAL:
            end += 1
        before = _strong(types[at - 1]) if at > 0 else edge
        after = _strong(types[end]) if end < count else edge
        direction = before if before == after else edge
        types[at:end] = [direction] * (end - at)
        at = end
