"""The raster benchmark: one A4 page of 45 lines of 11 pt DejaVu Sans,
rendered by render_png at 96 and 300 dpi against pdftoppm (poppler-utils) on
LibreOffice's PDF of the same page written as a DOCX by python-docx. Prints
best-of-five times, PNG sizes and peak memory, and LibreOffice's own
DOCX-to-PNG time (no target). When the C++ bench is built
(-DTDX_BUILD_BENCH=ON), it adds the paint and encode split.

    PYTHONPATH=build/python python3 bench/raster/compare.py [build dir]
"""
import json
import os
import resource
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import make_page  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
ROUNDS = 5


def best(command, rounds=ROUNDS):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        subprocess.run(command, check=True, capture_output=True)
        times.append(time.perf_counter() - start)
    return min(times)


def child_peak():
    return resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024


def main(build_dir):
    with tempfile.TemporaryDirectory() as tmp:
        docx_path = os.path.join(tmp, "page.docx")
        make_page.write_docx(docx_path)
        soffice = ["soffice", "--headless", "-env:UserInstallation=file://" + tmp + "/lo"]
        start = time.perf_counter()
        subprocess.run(soffice + ["--convert-to", "pdf", "--outdir", tmp, docx_path], check=True,
                       capture_output=True)
        lo_pdf = time.perf_counter() - start
        lo_png = best(soffice + ["--convert-to", "png", "--outdir", tmp, docx_path], 1)
        pdf = os.path.join(tmp, "page.pdf")
        rows = []
        for dpi, scale in ((96, 1.0), (300, 300 / 96)):
            lists = os.path.join(tmp, "list-%d.json" % dpi)
            with open(lists, "w", encoding="utf-8") as f:
                json.dump(make_page.display_list(pdf, scale), f)
            peer = best(["pdftoppm", "-r", str(dpi), "-png", "-singlefile", pdf,
                         os.path.join(tmp, "peer-%d" % dpi)])
            peer_bytes = os.path.getsize(os.path.join(tmp, "peer-%d.png" % dpi))
            ours = json.loads(subprocess.run(
                [sys.executable, os.path.join(HERE, "run_ours.py"), lists, FONT, str(ROUNDS),
                 docx_path], check=True, capture_output=True, text=True).stdout)
            split = ""
            bench = os.path.join(build_dir, "bench", "raster", "bench_raster")
            if os.path.exists(bench):
                split = subprocess.run([bench, lists, FONT], check=True, capture_output=True,
                                       text=True).stdout.strip()
            rows.append((dpi, ours, peer, peer_bytes, split))
        peer_peak = child_peak()
    print("page: A4, %d lines of 11 pt DejaVu Sans; LibreOffice DOCX to PDF %.2f s, "
          "DOCX to PNG %.2f s (no target)" % (make_page.PARAGRAPHS, lo_pdf, lo_png))
    print(f"{'dpi':>4} {'cold s':>8} {'warm s':>8} {'pdftoppm s':>11} {'cold x':>7} "
          f"{'warm x':>7} {'our PNG':>9} {'peer PNG':>9} {'our peak MiB':>13}")
    for dpi, ours, peer, peer_bytes, split in rows:
        print(f"{dpi:>4} {ours['cold']:8.4f} {ours['warm']:8.4f} {peer:11.4f} "
              f"{peer / ours['cold']:7.2f} {peer / ours['warm']:7.2f} {ours['png_bytes']:9d} "
              f"{peer_bytes:9d} {ours['peak_rss_bytes'] / 1048576:13.1f}")
        if split:
            print("     " + split)
    print("peak RSS of the child processes (pdftoppm, LibreOffice): %.1f MiB" % (child_peak() / 1048576))
    print("targets: cold at least as fast as pdftoppm at both resolutions, warm 2x at 96 dpi")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench"))
