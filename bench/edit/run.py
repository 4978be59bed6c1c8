"""replace_text on every tenth paragraph of the large benchmark document at
doubling sizes (2,000 to 32,000 paragraphs by default): builds the documents
with bench/common/large_document.py, runs bench_edit on them and prints its
lines, then the time per edit at the largest size against the smallest
(flat when near 1).

    python3 bench/edit/run.py build-bench/bench/edit/bench_edit [largest]
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
import large_document  # noqa: E402


def main():
    binary = sys.argv[1]
    largest = int(sys.argv[2]) if len(sys.argv) > 2 else 32000
    sizes, n = [], 2000
    while n <= largest:
        sizes.append(n)
        n *= 2
    folder = tempfile.mkdtemp()
    paths = []
    for size in sizes:
        path = os.path.join(folder, "large-%d.docx" % size)
        large_document.build(path, size)
        paths.append(path)
    out = subprocess.run([binary] + paths, check=True, capture_output=True, text=True).stdout
    rows = [json.loads(line) for line in out.splitlines() if line.strip()]
    for size, row in zip(sizes, rows):
        row["size"] = size
        print(json.dumps(row))
    print(json.dumps({"per_edit_ratio": round(rows[-1]["ms_per_edit"] / rows[0]["ms_per_edit"], 2)}))


if __name__ == "__main__":
    main()
