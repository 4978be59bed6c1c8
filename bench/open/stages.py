"""The open benchmark: writes the large document (bench/common/large_document.py)
at each size with the style parts of the default template (template_styles.py),
then opens it and reads every paragraph's and cell's text in a
process of its own, and prints the best time (the thread's CPU time), the
peak resident memory, the time per paragraph as the size grows, and the time
split into stages:

    inflate   the package's entries inflated
    tree      the element trees of the parts read
    readers   the part readers building the model (the read less the two above),
              the style sheet's share of them shown apart
    views     Python paragraph views and their text
    release   dropping the Document

The first three come from bench_open_stages (built with -DTDX_BUILD_BENCH=ON;
found in build/bench/open or through TDX_BENCH_OPEN_STAGES); the others from
the Python process. So does the floor of an open: inflating every entry and
one byte-by-byte pass over the inflated XML counting '<'. The open and the
open with its views are printed as multiples of the floor, the release as a
share of the open, and the peak memory the open adds as a multiple of the
inflated XML (the peak right after the first open, and the peak of the whole
run with its views beside it). The pages an open faults in show what the allocator handing a
dropped model's memory back costs the next open.

    PYTHONPATH=build/python python3 bench/open/stages.py [paragraphs,...] [repeats]
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import large_document  # noqa: E402
import template_styles  # noqa: E402

STAGES_BINARY = os.environ.get(
    "TDX_BENCH_OPEN_STAGES",
    os.path.join(HERE, "..", "..", "build", "bench", "open", "bench_open_stages"))


def run(path, repeats):
    out = subprocess.run([sys.executable, os.path.join(HERE, "run_one.py"), path, str(repeats)],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def engine_stages(path, repeats):
    if not os.path.exists(STAGES_BINARY):
        return None
    out = subprocess.run([STAGES_BINARY, path, str(repeats)], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def ms(seconds):
    return f"{seconds * 1000:8.2f}"


def report(paragraphs, size, ours, engine):
    print(f"\ninput: {paragraphs} paragraphs, {size} bytes")
    grown = ours["peak_rss_bytes"] - ours["baseline_rss_bytes"]
    opened = ours["first_open_peak_rss_bytes"] - ours["baseline_rss_bytes"]
    print(f"best CPU s {ours['seconds']:.4f}  paragraphs {ours['paragraphs']}  "
          f"characters {ours['characters']}  peak RSS MiB {ours['peak_rss_bytes'] / 1048576:.1f} "
          f"(the run adds {grown / 1048576:.1f}, the first open {opened / 1048576:.1f}; "
          f"the last open faulted in "
          f"{ours['open_page_faults']} pages)")
    s = ours["stages"]
    print(f"stages, best ms: open {ms(s['open'])}  views {ms(s['views'])}  "
          f"release {ms(s['release'])} ({100 * s['release'] / s['open']:.1f}% of the open, "
          f"target at most 5%)")
    if engine:
        mb = engine["main_bytes"] / 1048576
        print(f"  in the open: inflate {ms(engine['inflate'])}  tree {ms(engine['tree'])}  "
              f"readers {ms(engine['readers'])}  (engine read {ms(engine['read'])}, "
              f"engine release {ms(engine['release'])})")
        print(f"  main part {mb:.2f} MiB, tree built at "
              f"{mb / engine['main_tree']:.0f} MiB/s; style sheet read from its tree "
              f"{ms(engine['styles'])}; the read faults in {engine['read_page_faults']} pages")
        floor = engine["floor"]
        xml = engine["inflated_xml_bytes"]
        print(f"  floor {ms(floor)} (inflate {ms(engine['inflate'])}, scan of "
              f"{xml / 1048576:.2f} MiB of XML {ms(engine['scan'])}): open / floor "
              f"{s['open'] / floor:.2f} (target at most 2.5), open + views / floor "
              f"{(s['open'] + s['views']) / floor:.2f} (target at most 3.5), "
              f"engine read / floor {engine['read'] / floor:.2f}")
        print(f"  peak RSS the first open adds / inflated XML {opened / xml:.2f} (target at most "
              f"2.5); the whole run with views adds {grown / xml:.2f}")
    else:
        print(f"  (no {STAGES_BINARY}: build with -DTDX_BUILD_BENCH=ON for the engine's stages)")


def main(sizes, repeats):
    per_paragraph = []
    with tempfile.TemporaryDirectory() as tmp:
        for paragraphs in sizes:
            plain = os.path.join(tmp, "plain-%d.docx" % paragraphs)
            large_document.build(plain, paragraphs)
            path = os.path.join(tmp, "large-%d.docx" % paragraphs)
            template_styles.apply(plain, path)
            size = os.path.getsize(path)
            ours = run(path, repeats)
            report(paragraphs, size, ours, engine_stages(path, repeats))
            per_paragraph.append((paragraphs, ours["seconds"] / ours["paragraphs"]))
    if len(per_paragraph) > 1:
        base_count, base = per_paragraph[0]
        for count, each in per_paragraph[1:]:
            print(f"\ntime per paragraph at {count} is {each / base:.2f} times that at "
                  f"{base_count} (target at most 1.1)")


if __name__ == "__main__":
    main([int(n) for n in sys.argv[1].split(",")] if len(sys.argv) > 1 else [4000, 40000],
         int(sys.argv[2]) if len(sys.argv) > 2 else 5)
