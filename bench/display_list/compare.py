"""The display-list benchmark: DisplayList.from_json (read into records, write
the text anew) against the standard json module's loads followed by a
compact dumps of the same generated text, one run each in its own process.
Prints both times, the speed-up and the peak resident memory.

    PYTHONPATH=build/python python3 bench/display_list/compare.py [megabytes]
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_list  # noqa: E402


def run(runner, path):
    out = subprocess.run([sys.executable, os.path.join(HERE, "run_one.py"), runner, path],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main(megabytes):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "list.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(make_list.make(megabytes * 1_000_000))
        size = os.path.getsize(path)
        ours = run("ours", path)
        theirs = run("json", path)
    print(f"input: generated display list, {size} bytes")
    print(f"{'runner':8} {'seconds':>9} {'written bytes':>14} {'peak RSS MiB':>13} {'of which before':>16}")
    for r in (ours, theirs):
        print(f"{r['runner']:8} {r['seconds']:9.3f} {r['written_bytes']:14d} "
              f"{r['peak_rss_bytes'] / 1048576:13.1f} {r['rss_before_bytes'] / 1048576:16.1f}")
    print(f"speed-up: {theirs['seconds'] / ours['seconds']:.2f}x (target 1.5x)")


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 50)
