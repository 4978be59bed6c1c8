"""The whole Python read of the export benchmark's document in one process:
`Document.open` and `export_markdown` with their defaults, best of a few
runs (wall and process CPU seconds), the share of turning the result text
into Python objects (json.loads of the same result's JSON text), the
process's RSS once the document is open and its peak RSS. Builds the
document first (bench/common/large_document.py) when no file is given.

    PYTHONPATH=build-bench/python python3 bench/export/run_python.py [file.docx] [repeats]
"""
import json
import os
import sys
import tempfile
import time

import tarnwickdale_docx as t

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import large_document  # noqa: E402
from process_memory import peak_bytes, resident_bytes  # noqa: E402


def best(call, repeats):
    wall = cpu = float("inf")
    result = None
    for _ in range(repeats):
        w, c = time.perf_counter(), time.process_time()
        result = call()
        wall = min(wall, time.perf_counter() - w)
        cpu = min(cpu, time.process_time() - c)
    return result, wall, cpu


def main():
    repeats = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    if len(sys.argv) > 1:
        path = sys.argv[1]
    else:
        path = os.path.join(tempfile.mkdtemp(), "large.docx")
        large_document.build(path)
    with open(path, "rb") as f:
        data = f.read()
    # The first opened document alone, for the export's peak against it.
    document = t.Document.open(data)
    after_open = resident_bytes()
    del document
    document, open_wall, open_cpu = best(lambda: t.Document.open(data), repeats)
    result, export_wall, export_cpu = best(
        lambda: document.export_markdown(revision_view="accepted"), repeats)
    text = json.dumps(result)
    _, loads_wall, loads_cpu = best(lambda: json.loads(text), repeats)
    print(json.dumps({
        "docx_bytes": len(data), "open": round(open_cpu, 4), "open_wall": round(open_wall, 4),
        "export_markdown": round(export_cpu, 4), "export_markdown_wall": round(export_wall, 4),
        "loads": round(loads_cpu, 4), "result_json_bytes": len(text),
        "rss_after_open_mb": None if after_open is None else round(after_open / 1048576, 1),
        "peak_rss_mb": round(peak_bytes() / 1048576, 1)}))


if __name__ == "__main__":
    main()
