"""The main job on the bundled sample runs, shows what the sample holds,
renders its first page to a PNG file, and edits one paragraph by its ID that
reads back after the save."""

import collections
import math
import os
import pathlib
import subprocess
import sys
import tempfile
import zipfile

import pytest

import tarnwickdale_docx as t
from docx_builder import (CONTENT_TYPES, PACKAGE_RELS, docx, document_xml, p, package, raw_zip,
                          tbl)
from png_reader import pixels, size
from project_data import CORPUS, refused_files

EXAMPLES = pathlib.Path(__file__).resolve().parents[2] / "examples"
sys.path.insert(0, str(EXAMPLES))
import envelope  # noqa: E402  (lives beside the sample, not in a package)
import measure  # noqa: E402
import sample  # noqa: E402

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def run(*args, cwd=None):
    return subprocess.run([sys.executable, *map(str, args)], check=True, capture_output=True,
                          text=True, cwd=cwd,
                          env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))


def run_unchecked(*args, cwd=None):
    return subprocess.run([sys.executable, *map(str, args)], capture_output=True, text=True,
                          cwd=cwd, env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))


def entries(path):
    with zipfile.ZipFile(path) as archive:
        return [(i.filename, i.date_time, archive.read(i)) for i in archive.infolist()]


@pytest.fixture(scope="module")
def sample_runs(tmp_path_factory):
    """The sample run twice: in an empty folder, and with --out naming another."""
    first, second = tmp_path_factory.mktemp("first"), tmp_path_factory.mktemp("second")
    out = run(EXAMPLES / "sample.py", cwd=first).stdout
    run(EXAMPLES / "sample.py", "--out", second, cwd=first)
    return out, first / "sample-page-1.png", second / "sample-page-1.png"


def sample_measurer():
    fonts = EXAMPLES / "fonts"
    return measure.Measurer("DejaVu Sans", {
        (False, False): measure.Face.read(fonts / "DejaVuSans.ttf"),
        (True, False): measure.Face.read(fonts / "DejaVuSans-Bold.ttf")})


def sample_page():
    """The first page of the sample's display list, laid out as the sample does."""
    doc = t.Document.open_path(EXAMPLES / "sample.docx")
    measurer = sample_measurer()
    measured, _, _ = envelope.document_envelope(doc, measurer)
    return doc.layout(measured).display_list.to_dict()["pages"][0], measured, measurer


def test_sample_shows_structure_a_page_and_an_edit_read_back(sample_runs):
    out, png, _ = sample_runs
    assert "Document(paragraphs=20, tables=1, sections=1)" in out
    assert "8.27in x 11.69in portrait" in out
    assert "rId3: 'Tarnwickdale Freight'" in out
    assert "<!-- docx-export:1 -->\n# **Summary**\n" in out
    assert "Layout(pages=1), 9 fragment(s) on the first page" in out
    assert "wrote sample-page-1.png (794\u00d71123 px, %d bytes)" % png.stat().st_size in out
    edited = "Edited: Sales rose in every region this quarter, led by the north."
    assert "1A2B5E23 after:  %s" % edited in out
    assert "reopened with 20 paragraph(s), text kept" in out
    assert out.rstrip().endswith("1A2B5E23 reread: " + edited)


def test_sample_page_is_the_first_page_painted_the_same_each_time(sample_runs):
    _, png, again = sample_runs
    data = png.read_bytes()
    assert data[:8] == PNG_SIGNATURE
    page, _, _ = sample_page()
    assert size(data) == (math.ceil(page["width"]), math.ceil(page["height"]))
    assert any(pixel[:3] != (255, 255, 255) for row in pixels(data) for pixel in row)
    assert again.read_bytes() == data


def test_sample_text_ends_within_the_right_margin():
    page, measured, measurer = sample_page()
    right = measured["options"]["pageSize"]["w"] - measured["options"]["margins"]["right"]
    texts = [primitive for primitive in page["primitives"] if primitive["kind"] == "text"]
    assert {"Quarterly report", "Summary", "Region", "+11%"} <= {text["text"] for text in texts}
    face = measurer.face(False, False)
    for text in texts:
        px = float(text["font"].split("px")[0].split()[-1])
        assert text["x"] + text["width"] <= right + max(face.width(c, px) for c in text["text"])


def test_sample_writes_a_page_of_a_corpus_document(tmp_path):
    path = CORPUS / "python-docx" / "features_steps_test_files_blk-paras-and-tables.docx"
    out = run(EXAMPLES / "sample.py", path, "--out", tmp_path).stdout
    png = tmp_path / (path.stem + "-page-1.png")
    assert "wrote %s (816\u00d71056 px, %d bytes)" % (png, png.stat().st_size) in out
    assert png.read_bytes()[:8] == PNG_SIGNATURE


def test_sample_reports_a_page_it_cannot_render_and_goes_on(tmp_path):
    # 300000 twips are 20000 px, past the renderer's per-side cap.
    section = ('<w:sectPr><w:pgSz w:w="300000" w:h="15840"/><w:pgMar w:top="1440" '
               'w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>')
    path = tmp_path / "wide.docx"
    path.write_bytes(docx(p("A very wide page.", para_id="00000001") + section))
    out = run(EXAMPLES / "sample.py", path, "--out", tmp_path).stdout
    assert ("page 1 not rendered: requested render is 20000x1056px, exceeds the 16384px "
            "per-side cap; lower the page dimensions") in out
    assert not list(tmp_path.glob("*.png"))
    assert "reopened with 1 paragraph(s), text kept" in out


# A page 800 px wide, its text between x = 96 and x = 680.
SECTION = ('<w:sectPr><w:pgSz w:w="12000" w:h="15840"/><w:pgMar w:top="1440" w:right="1800" '
           'w:bottom="1440" w:left="1440"/>%s</w:sectPr>')
LEFT, RIGHT = 96, 800 - 120


def first_page(body):
    """The text primitives of the first page the sample lays out of a
    package holding `body`."""
    data = docx(body)
    doc = t.Document.open(data)
    measured, _, _ = envelope.document_envelope(doc, sample_measurer(), data)
    page = doc.layout(measured).display_list.to_dict()["pages"][0]
    return [text for text in page["primitives"] if text["kind"] == "text" and text["text"]]


ARABIC = "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"


@pytest.mark.parametrize("props, text, centred", [
    ("<w:bidi/>", ARABIC, False),
    ('<w:jc w:val="right"/>', "Right-aligned words", False),
    ('<w:jc w:val="center"/>', "Centred words", True),
], ids=["right-to-left", "right", "center"])
def test_sample_places_a_line_as_its_paragraph_says(props, text, centred):
    texts = first_page("<w:p><w:pPr>%s</w:pPr><w:r><w:t>%s</w:t></w:r></w:p>" % (props, text)
                       + SECTION % "")
    assert "".join(t["text"] for t in texts) == text
    left, right = min(t["x"] for t in texts), max(t["x"] + t["width"] for t in texts)
    if centred:
        assert (left + right) / 2 == pytest.approx((LEFT + RIGHT) / 2, abs=1)
    else:
        assert right == pytest.approx(RIGHT, abs=1)


def test_sample_lays_a_section_out_in_its_columns():
    words = " ".join("word%d" % number for number in range(400))
    texts = first_page(p(words) + SECTION % '<w:cols w:num="3" w:space="720"/>')
    width = (RIGHT - LEFT - 2 * 48) / 3
    bands = collections.defaultdict(list)
    for text in texts:
        bands[round((text["x"] - LEFT) / (width + 48))].append(text)
    assert sorted(bands) == [0, 1, 2]
    for column, band in bands.items():
        start = LEFT + column * (width + 48)
        assert start - 0.01 <= min(t["x"] for t in band)
        # A line's trailing space may hang past the column's end.
        assert max(t["x"] + t["width"] for t in band) <= start + width + 8


def test_sample_names_what_it_leaves_out(tmp_path):
    path = tmp_path / "left-out.docx"
    path.write_bytes(docx(
        p("First section", props=SECTION % '<w:cols w:num="0"/>') + p("\u6f22\u5b57 text")
        + SECTION % ""))
    out = run(EXAMPLES / "sample.py", path, "--out", tmp_path).stdout
    assert ("left out: a column count of 0, laid out as one column, 2 character(s) without a "
            "glyph in the measured faces") in out


def texts_printed(capsys, tmp_path, body):
    """The job's printed "paragraphs" and "text" sections of a package
    holding `body`, each as its lines."""
    path = tmp_path / "printed.docx"
    path.write_bytes(docx(body + SECTION % ""))
    assert not sample.main(["sample.py", str(path), "--out", str(tmp_path)])
    out = capsys.readouterr().out
    paragraphs = out.partition("\nparagraphs\n")[2].partition("\n\n")[0]
    text = out.partition("\ntext\n")[2].partition("\n\nmarkdown\n")[0]
    return paragraphs.splitlines(), text.splitlines(), out


RUN = '<w:r><w:t xml:space="preserve">%s</w:t></w:r>'
NAMED = ("  (%d paragraph(s) hold content controls or tracked insertions whose text is not "
         "printed here; the Markdown below shows it)")


@pytest.mark.parametrize("body, count", [
    # The text leaves out what a content control or a tracked insertion
    # or move shows, also inside a hyperlink or a table cell.
    ('<w:p>%s<w:sdt><w:sdtContent>%s</w:sdtContent></w:sdt>%s<w:ins w:id="1" w:author="A">%s'
     '</w:ins></w:p>' % (RUN % "Name: ", RUN % "Alice", RUN % " ", RUN % "Smith"), 1),
    ('<w:p>%s<w:hyperlink w:anchor="x"><w:ins w:id="1" w:author="A">%s</w:ins></w:hyperlink>'
     '</w:p><w:p><w:moveTo w:id="2" w:author="A">%s</w:moveTo></w:p>' % (
         RUN % "w", RUN % "d", RUN % "moved"), 2),
    (tbl([p("cell")], ['<w:p><w:sdt><w:sdtContent>%s</w:sdtContent></w:sdt></w:p>'
                       % RUN % "Alice"]), 1),
    # What it prints, what shows nothing and what is deleted are not named.
    ('<w:sdt><w:sdtContent>%s</w:sdtContent></w:sdt>' % p("block control")
     + '<w:p>%s<w:del w:id="3" w:author="A"><w:r><w:delText>gone</w:delText></w:r></w:del>'
       '<w:ins w:id="4" w:author="A"><w:r><w:t></w:t></w:r></w:ins>'
       '<w:sdt><w:sdtContent><w:bookmarkStart w:id="0" w:name="b"/></w:sdtContent></w:sdt></w:p>'
       % RUN % "kept", 0),
], ids=["control-and-insertion", "insertion-in-a-link-and-move", "in-a-cell", "none"])
def test_sample_names_the_paragraphs_whose_shown_text_it_does_not_print(
        capsys, tmp_path, body, count):
    paragraphs, text, out = texts_printed(capsys, tmp_path, body)
    if count:
        assert paragraphs[-1] == text[-1] == NAMED % count
    else:
        assert "content controls or tracked insertions" not in out
    if "Alice" in body and "<w:tbl>" not in body:
        assert "Name:  " in text and "Alice Smith" in out.partition("\nmarkdown\n")[2]


THEME_RELS = PACKAGE_RELS.replace("word/document.xml", "word/theme/theme1.xml")
REFUSED = [
    ("missing.docx", None, "No such file or directory"),
    ("not-a-zip.docx", b"PK but no archive", "container error: bad zip: "),
    ("entity.docx", package({"word/document.xml": document_xml(p("&x;")).replace(
        "?><w:document", '?><!DOCTYPE w:document [<!ENTITY x "X">]><w:document')}),
     "unsafe XML in word/document.xml: DTD/entity declarations are forbidden"),
    ("crc.docx", raw_zip([("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", PACKAGE_RELS),
                          {"name": "word/document.xml", "data": document_xml(p("A")), "crc": 1}]),
     "container error: read failed for word/document.xml: "),
    ("theme.docx", raw_zip([("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", THEME_RELS),
                            ("word/theme/theme1.xml", "<a:theme xmlns:a=\"urn:a\"/>")]),
     "officeDocument target is not a document"),
]


@pytest.mark.parametrize("name, data, message", REFUSED, ids=[case[0] for case in REFUSED])
def test_sample_refuses_a_package_in_one_line(tmp_path, name, data, message):
    path = tmp_path / "in" / name
    path.parent.mkdir()
    if data is not None:
        path.write_bytes(data)
    out = tmp_path / "out"
    result = run_unchecked(EXAMPLES / "sample.py", path, "--out", out, cwd=tmp_path)
    assert result.returncode == 1
    assert result.stdout == ""
    line, = result.stderr.splitlines()
    assert line.startswith("refused: %s: " % path) and message in line, line
    assert not out.exists() and sorted(tmp_path.iterdir()) == [path.parent]


def test_sample_refuses_every_refused_corpus_package_in_one_line(tmp_path, capsys):
    # In process, so that the whole folder costs no interpreter per file.
    out = tmp_path / "out"
    for path in refused_files():
        assert sample.main(["sample.py", str(path), "--out", str(out)]) == 1, path
        captured = capsys.readouterr()
        assert captured.out == "", path
        line, = captured.err.splitlines()
        assert line.startswith("refused: %s: " % path), line
    assert not out.exists()


def test_bundled_sample_is_what_its_script_writes():
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / "sample.docx"
        run(EXAMPLES / "make_sample.py", out)
        assert entries(out) == entries(EXAMPLES / "sample.docx")
