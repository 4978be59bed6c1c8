"""One run of the open benchmark in a process of its own: open the file and
read every paragraph's text, a number of times, and report the best time,
the best time of each stage and the peak resident memory (with the peak
before the first open, so the growth an open causes shows, and the peak
right after the first open, before its views) as one JSON line. Peaks are
the process's own high-water mark (bench/common/process_memory.py), so a
parent larger than the child does not hide the open's growth.

    PYTHONPATH=build/python python3 run_one.py file.docx repeats

Times are the thread's CPU time, as in the engine's stage bench: on a
machine shared with other work the wait for a core is left out, and on an
idle one it equals wall time.
"""
import json
import os
import resource
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from process_memory import peak_bytes  # noqa: E402


def read_ours(data):
    import tarnwickdale_docx as t
    faults = resource.getrusage(resource.RUSAGE_THREAD).ru_minflt
    start = time.thread_time()
    doc = t.Document.open(data)
    opened = time.thread_time()
    faults = resource.getrusage(resource.RUSAGE_THREAD).ru_minflt - faults
    open_peak = peak_bytes()
    texts = [p.text for p in doc.paragraphs()]
    viewed = time.thread_time()
    del doc
    released = time.thread_time()
    return texts, faults, open_peak, {"open": opened - start, "views": viewed - opened,
                           "release": released - viewed}


def main(path, repeats):
    with open(path, "rb") as f:
        data = f.read()
    import tarnwickdale_docx  # noqa: F401  (loaded before the baseline)
    baseline = peak_bytes()
    best = None
    stages = {}
    texts = []
    first_open_peak = None
    for _ in range(repeats):
        texts, faults, open_peak, took = read_ours(data)
        if first_open_peak is None:
            first_open_peak = open_peak
        # Open and read; releasing the document is reported apart.
        total = took["open"] + took["views"]
        best = total if best is None else min(best, total)
        for stage, seconds in took.items():
            stages[stage] = min(stages.get(stage, seconds), seconds)
    joined = "\n".join(texts)
    print(json.dumps({
        "seconds": best,
        "stages": stages,
        "paragraphs": len(texts),
        "open_page_faults": faults,  # of the last open
        "characters": len(joined),
        "peak_rss_bytes": peak_bytes(),
        "first_open_peak_rss_bytes": first_open_peak,
        "baseline_rss_bytes": baseline,
    }))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
