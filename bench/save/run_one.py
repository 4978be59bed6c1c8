"""One run of the save benchmark in a process of its own: open the package
and save it to bytes, a number of times, and report the best time and the
peak resident memory as one JSON line.

    PYTHONPATH=build/python python3 run_one.py file.docx repeats
"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from process_memory import peak_bytes  # noqa: E402

NOW = "2024-05-01T12:00:00.000Z"


def save_ours(data):
    import tarnwickdale_docx as t
    start = time.perf_counter()
    saved = t.Document.open(data).save(now=NOW)
    return time.perf_counter() - start, len(saved)


def main(path, repeats):
    with open(path, "rb") as f:
        data = f.read()
    best, size = None, 0
    for _ in range(repeats):
        elapsed, size = save_ours(data)
        best = elapsed if best is None else min(best, elapsed)
    print(json.dumps({
        "seconds": best,
        "saved_bytes": size,
        "peak_rss_bytes": peak_bytes(),
    }))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
