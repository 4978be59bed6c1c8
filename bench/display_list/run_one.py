"""One side of the display-list benchmark in a process of its own: read the
text and write it back once, and report the time and the peak resident
memory as one JSON line.

    python3 run_one.py {ours|json} list.json
"""
import json
import resource
import sys
import time


def main(runner, path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
    if runner == "ours":
        import tarnwickdale_docx as t
        start = time.perf_counter()
        written = t.DisplayList.from_json(text).json
    else:
        start = time.perf_counter()
        written = json.dumps(json.loads(text), separators=(",", ":"), ensure_ascii=False)
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
    print(json.dumps({"runner": runner, "seconds": seconds, "peak_rss_bytes": peak,
                      "rss_before_bytes": before, "written_bytes": len(written.encode())}))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
