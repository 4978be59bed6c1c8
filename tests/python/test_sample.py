"""The main job on the bundled sample runs, shows what the sample holds, and
edits one paragraph by its ID that reads back after the save."""

import os
import pathlib
import subprocess
import sys
import tempfile
import zipfile

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"


def run(*args):
    return subprocess.run([sys.executable, *map(str, args)], check=True, capture_output=True,
                          text=True, env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))


def entries(path):
    with zipfile.ZipFile(path) as archive:
        return [(i.filename, i.date_time, archive.read(i)) for i in archive.infolist()]


def test_sample_shows_structure_and_an_edit_read_back():
    out = run(EXAMPLES / "sample.py").stdout
    assert "Document(paragraphs=20, tables=1, sections=1)" in out
    assert "8.27in x 11.69in portrait" in out
    assert "rId3: 'Tarnwickdale Freight'" in out
    assert "<!-- docx-export:1 -->\n# **Summary**\n" in out
    assert "Layout(pages=1), 20 fragment(s) on the first page" in out
    edited = "Edited: Sales rose in every region this quarter, led by the north."
    assert "1A2B5E23 after:  %s" % edited in out
    assert "reopened with 20 paragraph(s), text kept" in out
    assert out.rstrip().endswith("1A2B5E23 reread: " + edited)


def test_bundled_sample_is_what_its_script_writes():
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / "sample.docx"
        run(EXAMPLES / "make_sample.py", out)
        assert entries(out) == entries(EXAMPLES / "sample.docx")
