"""The raster benchmark: one A4 page of 45 lines of 11 pt DejaVu Sans (see
make_page.py), rendered by render_png at 96 and 300 dpi. Prints best-of-five
cold and warm times, PNG sizes and peak memory. When the C++ bench is built
(-DTDX_BUILD_BENCH=ON), it adds the paint and encode split.

    PYTHONPATH=build/python python3 bench/raster/page.py [build dir]
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import make_page  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
ROUNDS = 5


def main(build_dir):
    with tempfile.TemporaryDirectory() as tmp:
        docx_path = os.path.join(tmp, "page.docx")
        make_page.write_docx(docx_path)
        rows = []
        for dpi, scale in ((96, 1.0), (300, 300 / 96)):
            lists = os.path.join(tmp, "list-%d.json" % dpi)
            with open(lists, "w", encoding="utf-8") as f:
                json.dump(make_page.display_list(scale), f)
            ours = json.loads(subprocess.run(
                [sys.executable, os.path.join(HERE, "run_ours.py"), lists, FONT, str(ROUNDS),
                 docx_path], check=True, capture_output=True, text=True).stdout)
            split = ""
            bench = os.path.join(build_dir, "bench", "raster", "bench_raster")
            if os.path.exists(bench):
                split = subprocess.run([bench, lists, FONT], check=True, capture_output=True,
                                       text=True).stdout.strip()
            rows.append((dpi, ours, split))
    print("page: A4, %d lines of 11 pt DejaVu Sans" % make_page.PARAGRAPHS)
    print(f"{'dpi':>4} {'cold s':>8} {'warm s':>8} {'PNG bytes':>10} {'peak MiB':>9}")
    for dpi, ours, split in rows:
        print(f"{dpi:>4} {ours['cold']:8.4f} {ours['warm']:8.4f} {ours['png_bytes']:10d} "
              f"{ours['peak_rss_bytes'] / 1048576:9.1f}")
        if split:
            print("     " + split)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench"))
