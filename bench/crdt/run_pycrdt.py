"""Replays an operation script with pycrdt and prints one JSON line of
timings and memory, in the same shape as bench_crdt."""
import json
import sys
import time

from pycrdt import Doc, Text


def rss_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * 4096


def load(path):
    attr_sets, phases, ops = {}, [], []
    with open(path) as f:
        for line in f:
            parts = line.rstrip("\n").split(" ")
            tag = parts[0]
            if tag == "A":
                attrs, n = {}, int(parts[2])
                for i in range(n):
                    key, kind, value = parts[3 + 3 * i: 6 + 3 * i]
                    attrs[key] = True if kind == "b" else float(value) if kind == "n" else None
                attr_sets[int(parts[1])] = attrs
            elif tag == "P":
                phases.append(ops)
                ops = []
            elif tag == "I":
                ops.append(("I", int(parts[1]), attr_sets[int(parts[2])], parts[3]))
            elif tag == "D":
                ops.append(("D", int(parts[1]), int(parts[2])))
            elif tag == "F":
                ops.append(("F", int(parts[1]), int(parts[2]), attr_sets[int(parts[3])]))
    return phases


def checksum(s):
    h = 0
    for b in s.encode():
        h = (h * 131 + b) & 0xFFFFFFFFFFFFFFFF
    return h


def main(path):
    phases = load(path)
    doc = Doc()
    text = doc.get("body", type=Text)
    before = rss_bytes()
    times = []
    for ops in phases:
        start = time.perf_counter()
        for op in ops:
            if op[0] == "I":
                with doc.transaction():
                    text.insert(op[1], op[3], op[2])
            elif op[0] == "D":
                with doc.transaction():
                    del text[op[1]:op[1] + op[2]]
            else:
                with doc.transaction():
                    text.format(op[1], op[1] + op[2], op[3])
        times.append(time.perf_counter() - start)
    used = rss_bytes() - before
    content = str(text)
    print(json.dumps({"runner": "pycrdt", "build_s": times[0], "edit_s": times[1],
                      "length": len(content), "rss_bytes": used, "checksum": checksum(content)}))


if __name__ == "__main__":
    main(sys.argv[1])
