"""The save benchmark on the open benchmark's documents: open + save of the
4,000- and 40,000-paragraph documents that bench/open/make_large.py writes
with python-docx, by this module and by python-docx, each in its own
process; prints the best times, the speed-up and the peak resident memory.

    PYTHONPATH=build/python python3 bench/save/compare_large.py [repeats]
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "open"))
import make_large  # noqa: E402
from compare import run  # noqa: E402


def main(repeats):
    print(f"{'paragraphs':>10} {'bytes':>9} {'ours s':>8} {'RSS MiB':>8} {'python-docx s':>14} "
          f"{'RSS MiB':>8} {'speed-up':>9}")
    with tempfile.TemporaryDirectory() as tmp:
        for paragraphs in (4000, 40000):
            path = os.path.join(tmp, "large-%d.docx" % paragraphs)
            make_large.build(path, paragraphs)
            ours = run("ours", path, repeats)
            theirs = run("python-docx", path, repeats)
            print(f"{paragraphs:10d} {os.path.getsize(path):9d} {ours['seconds']:8.4f} "
                  f"{ours['peak_rss_bytes'] / 1048576:8.1f} {theirs['seconds']:14.4f} "
                  f"{theirs['peak_rss_bytes'] / 1048576:8.1f} "
                  f"{theirs['seconds'] / ours['seconds']:8.1f}x")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 3)
