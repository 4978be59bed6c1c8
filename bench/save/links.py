"""The save benchmark: open + save of a package with many external
hyperlinks, comments and headers, in a process of its own per size; prints
the best times, the peak resident memory and the time per hyperlink as the
count doubles (it should stay flat).

    PYTHONPATH=build/python python3 bench/save/links.py [hyperlinks] [repeats]
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_package  # noqa: E402

COMMENTS = 2000
HEADERS = 50


def run(path, repeats):
    out = subprocess.run([sys.executable, os.path.join(HERE, "run_one.py"), path, str(repeats)],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main(hyperlinks, repeats):
    with tempfile.TemporaryDirectory() as tmp:
        rows = []
        for count in (hyperlinks // 2, hyperlinks, hyperlinks * 2):
            path = os.path.join(tmp, "links-%d.docx" % count)
            make_package.build(path, count, COMMENTS, HEADERS)
            rows.append((count, os.path.getsize(path), run(path, repeats)))
    print(f"input: hyperlinks as listed, {COMMENTS} comments, {HEADERS} headers")
    print(f"{'hyperlinks':>10} {'bytes':>9} {'best s':>8} {'us/link':>8} {'RSS MiB':>8}")
    for count, size, ours in rows:
        per_link = ours["seconds"] / count * 1e6
        print(f"{count:10d} {size:9d} {ours['seconds']:8.4f} {per_link:8.2f} "
              f"{ours['peak_rss_bytes'] / 1048576:8.1f}")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 20000,
         int(sys.argv[2]) if len(sys.argv) > 2 else 3)
