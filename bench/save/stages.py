"""The save's stages on the large document of bench/common/large_document.py
at 4,000 and 40,000 paragraphs, without and with pictures, through
bench_save_stages (built with -DTDX_BUILD_BENCH=ON): one row per document
with the stages on one thread (CPU ms), the save on the pool (wall ms), the
main part written while the pool deflates it (wall ms; "-" from a bench
without that stage), and the save's time per paragraph, which should stay
flat as the document grows.

    python3 bench/save/stages.py [build/bench/save/bench_save_stages] [rounds]
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import large_document  # noqa: E402

DOCUMENTS = (  # paragraphs, pictures, KiB each
    (4000, 0, 0),
    (40000, 0, 0),
    (4000, 16, 256),
    (40000, 24, 512),
)


def run(binary, path, rounds):
    out = subprocess.run([binary, path, str(rounds)], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def main(binary, rounds):
    print(f"{'paragraphs':>10} {'pictures':>8} {'main':>7} {'archive':>8} {'save 1':>8} "
          f"{'arch pool':>9} {'save pool':>9} {'streamed':>8} {'us/par 1':>8} "
          f"{'us/par pool':>11}")
    per_paragraph = {}
    with tempfile.TemporaryDirectory() as tmp:
        for paragraphs, pictures, kib in DOCUMENTS:
            path = os.path.join(tmp, "large-%d-%d.docx" % (paragraphs, pictures))
            large_document.build(path, paragraphs, pictures=pictures, picture_kib=kib)
            r = run(binary, path, rounds)
            one = r["save_one_ms"] * 1e3 / paragraphs
            pool = r["save_pool_ms"] * 1e3 / paragraphs
            per_paragraph[(paragraphs, pictures)] = (one, pool)
            streamed = r.get("streamed_main_ms")
            streamed = "-" if streamed is None else f"{streamed:.2f}"
            print(f"{paragraphs:10d} {pictures:8d} {r['main_part_ms']:7.2f} "
                  f"{r['archive_one_ms']:8.2f} {r['save_one_ms']:8.2f} "
                  f"{r['archive_pool_ms']:9.2f} {r['save_pool_ms']:9.2f} {streamed:>8} "
                  f"{one:8.3f} {pool:11.3f}")
    small, large = per_paragraph[(4000, 0)], per_paragraph[(40000, 0)]
    print(f"time per paragraph, 40,000 against 4,000: one thread {large[0] / small[0]:.2f}, "
          f"pool {large[1] / small[1]:.2f}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/bench/save/bench_save_stages",
         int(sys.argv[2]) if len(sys.argv) > 2 else 7)
