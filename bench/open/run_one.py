"""One side of the open benchmark in a process of its own: open the file and
read every paragraph's text, a number of times, and report the best time,
the peak resident memory and a checksum of the text as one JSON line.

    python3 run_one.py {ours|python-docx} file.docx repeats
"""
import json
import resource
import sys
import time
import zlib


def read_ours(path):
    import tarnwickdale_docx as t
    with open(path, "rb") as f:
        data = f.read()
    start = time.perf_counter()
    doc = t.Document.open(data)
    texts = [p.text for p in doc.paragraphs()]
    return time.perf_counter() - start, texts


def read_python_docx(path):
    import io

    import docx
    with open(path, "rb") as f:
        data = f.read()
    start = time.perf_counter()
    doc = docx.Document(io.BytesIO(data))
    texts = [p.text for p in doc.paragraphs]
    for table in doc.tables:
        for row in table.rows:
            for cell in row.cells:
                texts.extend(p.text for p in cell.paragraphs)
    return time.perf_counter() - start, texts


def main(runner, path, repeats):
    read = read_ours if runner == "ours" else read_python_docx
    best = None
    texts = []
    for _ in range(repeats):
        elapsed, texts = read(path)
        best = elapsed if best is None else min(best, elapsed)
    joined = "\n".join(texts)
    print(json.dumps({
        "runner": runner,
        "seconds": best,
        "paragraphs": len(texts),
        "characters": len(joined),
        "checksum": zlib.crc32("\n".join(sorted(texts)).encode("utf-8")),
        "peak_rss_bytes": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024,
    }))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
