"""One run of the open benchmark in a process of its own: open the file and
read every paragraph's text, a number of times, and report the best time,
the best time of each stage and the peak resident memory (with the peak
before the first open, so the growth an open causes shows) as one JSON line.

    PYTHONPATH=build/python python3 run_one.py file.docx repeats

Times are the thread's CPU time, as in the engine's stage bench: on a
machine shared with other work the wait for a core is left out, and on an
idle one it equals wall time.
"""
import json
import resource
import sys
import time


def read_ours(data):
    import tarnwickdale_docx as t
    faults = resource.getrusage(resource.RUSAGE_THREAD).ru_minflt
    start = time.thread_time()
    doc = t.Document.open(data)
    opened = time.thread_time()
    faults = resource.getrusage(resource.RUSAGE_THREAD).ru_minflt - faults
    texts = [p.text for p in doc.paragraphs()]
    viewed = time.thread_time()
    del doc
    released = time.thread_time()
    return texts, faults, {"open": opened - start, "views": viewed - opened,
                           "release": released - viewed}


def main(path, repeats):
    with open(path, "rb") as f:
        data = f.read()
    import tarnwickdale_docx  # noqa: F401  (loaded before the baseline)
    baseline = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
    best = None
    stages = {}
    texts = []
    for _ in range(repeats):
        texts, faults, took = read_ours(data)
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
        "peak_rss_bytes": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024,
        "baseline_rss_bytes": baseline,
    }))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
