"""One side of the display-list benchmark in a process of its own: read the
text and write it back once, and report the time and the peak resident
memory as one JSON line.

    python3 run_one.py {ours|json} list.json
"""
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from process_memory import peak_bytes  # noqa: E402


def main(runner, path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    before = peak_bytes()
    if runner == "ours":
        import tarnwickdale_docx as t
        start = time.perf_counter()
        written = t.DisplayList.from_json(text).json
    else:
        start = time.perf_counter()
        written = json.dumps(json.loads(text), separators=(",", ":"), ensure_ascii=False)
    seconds = time.perf_counter() - start
    peak = peak_bytes()
    print(json.dumps({"runner": runner, "seconds": seconds, "peak_rss_bytes": peak,
                      "rss_before_bytes": before, "written_bytes": len(written.encode())}))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
