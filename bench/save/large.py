"""The save benchmark on the large document of bench/common/large_document.py:
open + save of its 4,000- and 40,000-paragraph forms, each in a process of
its own; prints the best times and the peak resident memory.

    PYTHONPATH=build/python python3 bench/save/large.py [repeats]
"""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import large_document  # noqa: E402
from links import run  # noqa: E402


def main(repeats):
    print(f"{'paragraphs':>10} {'bytes':>9} {'best s':>8} {'RSS MiB':>8}")
    with tempfile.TemporaryDirectory() as tmp:
        for paragraphs in (4000, 40000):
            path = os.path.join(tmp, "large-%d.docx" % paragraphs)
            large_document.build(path, paragraphs)
            ours = run(path, repeats)
            print(f"{paragraphs:10d} {os.path.getsize(path):9d} {ours['seconds']:8.4f} "
                  f"{ours['peak_rss_bytes'] / 1048576:8.1f}")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 3)
