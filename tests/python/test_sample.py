"""The main job on the bundled sample runs and shows what the sample holds."""

import os
import pathlib
import subprocess
import sys

SAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "sample.py"


def test_sample_runs():
    result = subprocess.run([sys.executable, str(SAMPLE)], check=True, capture_output=True,
                            text=True, env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
    out = result.stdout
    assert "Document(paragraphs=12, tables=4, sections=1)" in out
    assert "8.50in x 11.00in portrait" in out
    assert "rId6: 'Left-side\\nRight-side'" in out
    assert "Donec semper facilisis metus finibus malesuada.\n" in out
    assert out.rstrip().endswith("reopened with 12 paragraph(s), text unchanged")
