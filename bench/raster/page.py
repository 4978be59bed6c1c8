"""The raster benchmark: one A4 page of 45 lines of 11 pt DejaVu Sans (see
make_page.py), text only and full (a bordered table, a cropped 1600 x 1200
JPEG, a dashed gradient shape and a leader row), painted at 96 and 300 dpi.

Needs the C++ bench (-DTDX_BUILD_BENCH=ON): it times cold and warm renders
(best of seven, thread CPU time) with the PNG encode apart, and writes the
JPEG that the Python side registers. The Python side (render_png) adds wall
times and peak memory when the module is importable. Targets, printed with
the figures:
- a warm render of the full page within 1.5 x the text-only page;
- warm time per pixel at 300 dpi within 1.2 x that at 96 dpi.

    PYTHONPATH=build/python python3 bench/raster/page.py [bench build dir]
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

FONTS = os.path.join(ROOT, "tests", "data", "fonts")
REGULAR = os.path.join(FONTS, "DejaVuSans.ttf")
BOLD = os.path.join(FONTS, "DejaVuSans-Bold.ttf")
ROUNDS = 5


def run_bench(bench, lists):
    out = subprocess.run([bench, lists, REGULAR, BOLD], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out)


def run_python(lists, docx_path, photo):
    try:
        out = subprocess.run([sys.executable, os.path.join(HERE, "run_ours.py"), lists,
                              REGULAR, str(ROUNDS), docx_path, photo],
                             check=True, capture_output=True, text=True).stdout
    except subprocess.CalledProcessError as failed:
        sys.stderr.write(failed.stderr)
        return None
    return json.loads(out)


def main(build_dir):
    bench = os.path.join(build_dir, "bench", "raster", "bench_raster")
    if not os.path.exists(bench):
        sys.exit("build the benches first: cmake -DTDX_BUILD_BENCH=ON (missing %s)" % bench)
    rows = {}
    with tempfile.TemporaryDirectory() as tmp:
        docx_path = os.path.join(tmp, "page.docx")
        make_page.write_docx(docx_path)
        photo = os.path.join(tmp, "photo.jpg")
        subprocess.run([bench, "--write-jpeg", photo], check=True)
        for dpi, scale in ((96, 1.0), (300, 300 / 96)):
            for full in (False, True):
                lists = os.path.join(tmp, "list-%d-%d.json" % (dpi, full))
                with open(lists, "w", encoding="utf-8") as f:
                    json.dump(make_page.display_list(scale, full), f)
                rows[dpi, full] = (run_bench(bench, lists), run_python(lists, docx_path, photo))

    print("page: A4, %d lines of 11 pt DejaVu Sans; full adds a 5 x 4 table, a cropped "
          "1600 x 1200 JPEG, a dashed gradient shape and a leader row" % make_page.PARAGRAPHS)
    print(f"{'dpi':>4} {'page':>5} {'cold s':>8} {'warm s':>8} {'encode s':>9} {'warm ns/px':>11} "
          f"{'PNG bytes':>10} {'py warm s':>10} {'py MiB':>7}")
    for (dpi, full), (ours, py) in sorted(rows.items()):
        pixels = ours["width"] * ours["height"]
        print(f"{dpi:>4} {'full' if full else 'text':>5} {ours['cold_s']:8.4f} "
              f"{ours['warm_s']:8.4f} {ours['encode_s']:9.4f} "
              f"{1e9 * ours['warm_s'] / pixels:11.2f} {ours['png_bytes']:10d} "
              + (f"{py['warm']:10.4f} {py['peak_rss_bytes'] / 1048576:7.1f}" if py else ""))
    for dpi in (96, 300):
        ratio = rows[dpi, True][0]["warm_s"] / rows[dpi, False][0]["warm_s"]
        print(f"full / text warm at {dpi} dpi: {ratio:.2f} (target 1.5)")
    per_pixel = {dpi: rows[dpi, True][0]["warm_s"] / (rows[dpi, True][0]["width"] *
                                                      rows[dpi, True][0]["height"])
                 for dpi in (96, 300)}
    print(f"full page warm per pixel, 300 / 96 dpi: {per_pixel[300] / per_pixel[96]:.2f} "
          f"(target 1.2)")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench"))
