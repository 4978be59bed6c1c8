"""One run of the CRDT benchmark: writes the operation script, replays it
with our layer (bench_crdt) and with pycrdt, each in its own process, and
prints times and memory per character side by side.

    python3 bench/crdt/compare.py build-bench/bench/crdt/bench_crdt
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_script  # noqa: E402


def run(cmd):
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main(binary):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "ops.txt")
        make_script.main(script)
        ours = run([binary, script])
        theirs = run([sys.executable, os.path.join(HERE, "run_pycrdt.py"), script])
    if ours["checksum"] != theirs["checksum"] or ours["length"] != theirs["length"]:
        print("warning: the two runners ended with different text", file=sys.stderr)
    peak = 1_000_000
    print(f"{'runner':10} {'build s':>9} {'edits s':>9} {'total s':>9} {'RSS B/char':>11} {'heap B/char':>12}")
    for r in (ours, theirs):
        heap = f"{r['heap_bytes'] / peak:12.1f}" if "heap_bytes" in r else f"{'-':>12}"
        print(f"{r['runner']:10} {r['build_s']:9.3f} {r['edit_s']:9.3f} "
              f"{r['build_s'] + r['edit_s']:9.3f} {r['rss_bytes'] / peak:11.1f} {heap}")
    print(f"final length {ours['length']} (pycrdt {theirs['length']})")


if __name__ == "__main__":
    main(sys.argv[1])
