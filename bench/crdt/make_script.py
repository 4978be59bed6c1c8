"""Writes the shared operation script that both CRDT runners replay.

Line forms (offsets and lengths in UTF-16 units; the text is ASCII so every
library counts it the same way):
  A <k> <n> (<key> <type> <value>)*   attribute set k; type b bool, n number, z null
  I <offset> <k> <text>               insert text with attribute set k
  D <offset> <length>                 delete a range
  F <offset> <length> <k>             format a range with attribute set k
  P                                   end of a phase
"""
import random
import sys

ATTR_SETS = [
    [],
    [("bold", "b", "1")],
    [("italic", "b", "1"), ("size", "n", "12")],
    [("bold", "z", "-")],
    [("size", "n", "14"), ("color", "n", "3")],
]


def main(path, inserts=100_000, piece=10, edits=10_000, seed=7):
    rng = random.Random(seed)
    length = 0
    letters = "abcdefghijklmnopqrstuvwxyz"
    with open(path, "w") as out:
        for k, attrs in enumerate(ATTR_SETS):
            fields = " ".join(f"{key} {kind} {value}" for key, kind, value in attrs)
            out.write(f"A {k} {len(attrs)} {fields}".rstrip() + "\n")
        for _ in range(inserts):
            offset = rng.randint(0, length)
            text = "".join(rng.choice(letters) for _ in range(piece))
            # Formatting during the build: every insert carries a set, the
            # plain one included.
            out.write(f"I {offset} {rng.randrange(3)} {text}\n")
            length += piece
        out.write("P\n")
        for i in range(edits):
            if i % 2 == 0:
                n = rng.randint(1, 20)
                offset = rng.randint(0, length - n)
                out.write(f"D {offset} {n}\n")
                length -= n
            else:
                n = rng.randint(1, 50)
                offset = rng.randint(0, length - n)
                out.write(f"F {offset} {n} {rng.randrange(1, len(ATTR_SETS))}\n")
        out.write("P\n")


if __name__ == "__main__":
    main(sys.argv[1])
