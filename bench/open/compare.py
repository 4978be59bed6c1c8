"""The open benchmark: builds the large document with python-docx, then
opens it and reads all paragraph text with this module and with python-docx,
each in its own process, and prints the best times, the speed-up and the
peak resident memory side by side. python-docx is a benchmark-only
dependency (pip install python-docx).

    PYTHONPATH=build/python python3 bench/open/compare.py [paragraphs] [repeats]
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_large  # noqa: E402


def run(runner, path, repeats):
    out = subprocess.run([sys.executable, os.path.join(HERE, "run_one.py"), runner, path,
                          str(repeats)], check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main(paragraphs, repeats):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "large.docx")
        make_large.build(path, paragraphs)
        size = os.path.getsize(path)
        ours = run("ours", path, repeats)
        theirs = run("python-docx", path, repeats)
    print(f"input: {paragraphs} paragraphs written by python-docx, {size} bytes")
    print(f"{'runner':12} {'best s':>9} {'paragraphs':>11} {'characters':>11} {'peak RSS MiB':>13}")
    for r in (ours, theirs):
        print(f"{r['runner']:12} {r['seconds']:9.4f} {r['paragraphs']:11d} {r['characters']:11d} "
              f"{r['peak_rss_bytes'] / 1048576:13.1f}")
    print(f"speed-up: {theirs['seconds'] / ours['seconds']:.1f}x")
    if ours["checksum"] != theirs["checksum"]:
        print("note: the two runners read different paragraph texts", file=sys.stderr)


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 4000,
         int(sys.argv[2]) if len(sys.argv) > 2 else 5)
