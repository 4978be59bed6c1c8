"""save and save_path: the model's main part written anew, every other part
copied, a deterministic archive, and file writes that never leave a broken
target behind."""

import io
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

import pytest

import tarnwickdale_docx as t
from docx_builder import (PACKAGE_RELS, R, W, docx, document_xml, p, package, relationships_xml,
                          tbl)
from project_data import SAVE_NOT_YET_FAITHFUL, corpus_files

FILES = corpus_files()
NOW = "2024-05-01T12:00:00.000Z"


def entries(package):
    with zipfile.ZipFile(io.BytesIO(package)) as archive:
        return [(i.filename, i.date_time, archive.read(i.filename)) for i in archive.infolist()]


def shape(doc):
    return (doc.text, doc.paragraph_ids, [len(table) for table in doc.tables()],
            [(s.page_width, s.page_height, len(s.paragraphs)) for s in doc.sections()])


def test_save_keeps_entries_and_copies_untouched_parts():
    source = docx(p("A", para_id="00000001") + tbl([p("B")], [p("C")]),
                  {"word/extra.xml": "<keep  me='1'/>", "customXml/item1.xml": "<x/>"})
    doc = t.Document.open(source)
    saved = doc.save(now=NOW)
    before, after = entries(source), entries(saved)
    assert [name for name, _, _ in after[:len(before)]] == [name for name, _, _ in before]
    copied = {name: data for name, _, data in before if name != "word/document.xml"}
    for name, date, data in after:
        assert date == (1980, 1, 1, 0, 0, 0)
        if name in copied:
            assert data == copied[name], name
    assert doc.save(now=NOW) == saved
    assert shape(t.Document.open(saved)) == shape(doc)


@pytest.mark.parametrize("now", [
    "2024-05-01 12:00:00.000Z",      # no T
    "2024-05-01T12:00:00Z",          # no milliseconds
    "2024-05-01T12:00:00.0001",      # ends in a digit
])
def test_a_clock_that_is_not_a_millisecond_utc_stamp_is_refused(now):
    doc = t.Document.open(docx(p("A")))
    with pytest.raises(t.ParseError) as caught:
        doc.save(now=now)
    assert str(caught.value) == ("canonical encoding failed: serializer clock must be a UTC "
                                 "ISO-8601 millisecond timestamp")


def test_save_without_now_uses_the_document_timestamp():
    doc = t.Document.open(docx(p("A")))
    assert doc.save() == doc.save(now="1970-01-01T00:00:00.000Z")
    doc.timestamp = "2030-01-01T00:00:00.000Z"
    with pytest.raises(t.ParseError):
        doc.save(now="bad")


def test_save_path_writes_the_package_and_replaces_an_existing_file(tmp_path):
    doc = t.Document.open(docx(p("A")))
    target = tmp_path / "out.docx"
    target.write_bytes(b"old contents that are longer than nothing")
    assert doc.save_path(target, now=NOW) is None
    assert target.read_bytes() == doc.save(now=NOW)
    assert os.listdir(tmp_path) == ["out.docx"]  # no temporary file left behind
    with pytest.raises(TypeError):
        doc.save_path(bytes(target))
    with pytest.raises(FileNotFoundError) as caught:
        doc.save_path(tmp_path / "missing" / "out.docx")
    assert caught.value.filename == str(tmp_path / "missing" / "out.docx")
    with pytest.raises(IsADirectoryError):
        doc.save_path(tmp_path)


FAILING_WRITE = r"""
import resource, signal, sys
import tarnwickdale_docx as t
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
doc = t.Document.open_path(sys.argv[1])
resource.setrlimit(resource.RLIMIT_FSIZE, (64, 64))
try:
    doc.save_path(sys.argv[2], now="2024-05-01T12:00:00.000Z")
except OSError as error:
    print(type(error).__name__, error.errno)
"""


def test_a_failing_save_path_leaves_the_original_file_intact(tmp_path):
    source = tmp_path / "in.docx"
    source.write_bytes(docx(p("A")))
    target = tmp_path / "target.docx"
    target.write_bytes(b"precious")
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    result = subprocess.run([sys.executable, "-c", FAILING_WRITE, str(source), str(target)],
                            capture_output=True, text=True, env=env, check=True)
    assert result.stdout.split()[0] == "OSError" or result.stdout.startswith("OSError")
    assert target.read_bytes() == b"precious"
    assert sorted(os.listdir(tmp_path)) == ["in.docx", "target.docx"]


def test_a_repeated_paragraph_id_is_saved_on_both_paragraphs_until_edited():
    doc = t.Document.open(docx(p("one", para_id="00000010") + p("two", para_id="00000010")))
    assert doc.paragraph_ids[1] != "00000010"
    saved = dict((n, d) for n, _, d in entries(doc.save(now=NOW)))["word/document.xml"]
    assert saved.count(b'w14:paraId="00000010"') == 2


def header_package(header_body, extra_rels=()):
    """A body whose section names header1.xml, which has no relationships
    part of its own."""
    body = p("body") + '<w:sectPr><w:headerReference w:type="default" r:id="rId9"/></w:sectPr>'
    header = ('<w:hdr xmlns:w="%s" xmlns:r="%s" xmlns:v="urn:schemas-microsoft-com:vml">%s'
              '</w:hdr>' % (W, R, header_body))
    return package({"word/document.xml": document_xml(body), "word/header1.xml": header,
                    "word/_rels/document.xml.rels":
                        relationships_xml([("rId9", "header", "header1.xml")] + list(extra_rels))})


def test_links_keep_their_addresses_and_watermarks_are_written_once():
    link = '<w:p><w:hyperlink r:id="rId5"><w:r><w:t>site</w:t></w:r></w:hyperlink></w:p>'
    mark = ('<w:p><w:r><w:pict><v:shape id="PowerPlusWaterMarkObject1" type="#_x0000_t136">'
            '<v:textpath string="DRAFT"/></v:shape></w:pict></w:r></w:p>')
    source = header_package(mark + link, [("rId5", "hyperlink", "https://e.example/?a&amp;b")])
    first = dict((n, d) for n, _, d in entries(t.Document.open(source).save(now=NOW)))
    # The header reads its link through the main part's relationships; the
    # saved header has its own, escaped as the main part's was.
    assert b'Target="https://e.example/?a&amp;b" TargetMode="External"' in (
        first["word/_rels/header1.xml.rels"])
    assert b'<w:hyperlink r:id="rId1">' in first["word/header1.xml"]
    assert first["word/header1.xml"].count(b"<v:shape ") == 1
    again = dict((n, d) for n, _, d in entries(
        t.Document.open(t.Document.open(source).save(now=NOW)).save(now=NOW)))
    assert again == first


def strict(text):
    """A transitional part as a Strict package writes it."""
    return (text.replace(W, "http://purl.oclc.org/ooxml/wordprocessingml/main")
            .replace(R, "http://purl.oclc.org/ooxml/officeDocument/relationships"))


def test_a_strict_package_saves_its_header_and_footer_through_their_relationships():
    link = '<w:p><w:hyperlink r:id="rId5"><w:r><w:t>HEADTEXT</w:t></w:r></w:hyperlink></w:p>'
    body = p("body") + ('<w:sectPr><w:headerReference w:type="default" r:id="rId9"/>'
                        '<w:footerReference w:type="default" r:id="rId8"/></w:sectPr>')
    story = '<w:%s xmlns:w="%s" xmlns:r="%s">%s</w:%s>'
    source = package({name: strict(text) for name, text in {
        "_rels/.rels": PACKAGE_RELS,
        "word/document.xml": document_xml(body),
        "word/header1.xml": story % ("hdr", W, R, link, "hdr"),
        "word/footer1.xml": story % ("ftr", W, R, p("FOOTTEXT"), "ftr"),
        "word/_rels/document.xml.rels": relationships_xml([
            ("rId9", "header", "header1.xml"), ("rId8", "footer", "footer1.xml"),
            ("rId5", "hyperlink", "https://e.example/")]).replace(
                'Target="https://e.example/"', 'Target="https://e.example/" TargetMode="External"'),
    }.items()})
    before = dict((n, d) for n, _, d in entries(source))
    saved = t.Document.open(source).save(now=NOW)
    after = dict((n, d) for n, _, d in entries(saved))
    # The main part's relationships stay as read, Strict types and all; the
    # header is written from the model, its link given a relationship of its
    # own part as a transitional package's is.
    assert after["word/_rels/document.xml.rels"] == before["word/_rels/document.xml.rels"]
    assert set(after) == set(before) | {"word/_rels/header1.xml.rels"}
    assert b'Target="https://e.example/" TargetMode="External"' in (
        after["word/_rels/header1.xml.rels"])
    assert b'<w:hyperlink r:id="rId1">' in after["word/header1.xml"]
    markdown = t.Document.open(saved).export_markdown(
        revision_view="accepted", stories=["headers", "footers"])["markdown"]
    assert "[HEADTEXT](https://e.example/)" in markdown and "FOOTTEXT" in markdown
    assert t.Document.open(saved).save(now=NOW) == saved


@pytest.mark.parametrize("path", FILES, ids=[f.name for f in FILES])
def test_corpus_round_trips(path):
    doc = t.Document.open_path(path)
    saved = doc.save(now=NOW)
    again = t.Document.open(saved)
    assert shape(again) == shape(doc)
    assert [s.text for s in again.headers()] == [s.text for s in doc.headers()]
    assert [s.text for s in again.footers()] == [s.text for s in doc.footers()]
    assert again.save(now=NOW) == t.Document.open(saved).save(now=NOW)


SOFFICE = shutil.which("soffice")


def libreoffice_texts(groups, tmp_path):
    """LibreOffice's plain-text conversion of each package, by file name, for
    each labelled group of packages. The groups convert side by side, each in
    its own LibreOffice with its own profile: one conversion runs on one core.
    A LibreOffice that fails before it converts anything (as a first start
    after installing it may, building its caches) is started once more."""
    def start(label, attempt):
        out = tmp_path / ("text-" + label)
        profile = tmp_path / ("profile-%s-%d" % (label, attempt))
        # Output goes to a file: a pipe left unread while the other
        # conversion is awaited would fill and stall it.
        log = tmp_path / ("log-%s-%d" % (label, attempt))
        with open(log, "w") as sink:
            return out, log, subprocess.Popen(
                [SOFFICE, "--headless", "-env:UserInstallation=file://%s" % profile,
                 "--convert-to", "txt:Text (encoded):UTF8", "--outdir", str(out)]
                + sorted(str(f) for f in groups[label]),
                stdout=sink, stderr=subprocess.STDOUT)

    running = {label: start(label, 1) for label in groups}
    texts = {}
    try:
        for label in groups:
            out, log, process = running[label]
            status = process.wait(timeout=900)
            if status != 0 and not any(out.glob("*.txt")):
                running[label] = out, log, process = start(label, 2)
                status = process.wait(timeout=900)
            assert status == 0, log.read_text(errors="replace")
            texts[label] = {}
            for source in groups[label]:
                converted = out / (source.stem + ".txt")
                if converted.is_file():
                    texts[label][source.name] = converted.read_text(encoding="utf-8")
    finally:
        for _, _, process in running.values():
            if process.poll() is None:
                process.kill()
                process.wait()
    return texts


# Another word processor reads every saved corpus file, and reads the same
# text from it as from the original.
@pytest.mark.skipif(SOFFICE is None, reason="LibreOffice (soffice) is not installed")
def test_libreoffice_reads_every_saved_corpus_file_as_the_original(tmp_path):
    originals, saved = tmp_path / "originals", tmp_path / "saved"
    originals.mkdir()
    saved.mkdir()
    source_names = {}
    for path in FILES:
        # The converter names its output after the stem: a document and a
        # template of one stem must not share it.
        name = "%s__%s__%s%s" % (path.parent.name, path.stem, path.suffix[1:], path.suffix)
        source_names[name] = path.name
        (originals / name).write_bytes(path.read_bytes())
        (saved / name).write_bytes(t.Document.open_path(path).save(now=NOW))
    texts = libreoffice_texts({"originals": list(originals.iterdir()),
                               "saved": list(saved.iterdir())}, tmp_path)
    before, after = texts["originals"], texts["saved"]
    # A package LibreOffice does not read as it stands has no text to
    # compare; every one it reads must read the same once saved.
    assert len(before) > len(FILES) // 2
    changed = [name for name in before if before[name] != after.get(name)]
    # Those whose save still loses markup may read otherwise; no other may.
    assert [name for name in changed if source_names[name] not in SAVE_NOT_YET_FAITHFUL] == []


MC_NAMESPACE = "http://schemas.openxmlformats.org/markup-compatibility/2006"


def test_a_compatibility_list_under_another_prefix_is_merged_not_repeated():
    # Older writers bind the compatibility namespace to "ve": its Ignorable
    # list is the attribute the save writes as mc:Ignorable.
    main = ('<w:document xmlns:ve="%s" xmlns:mv="urn:schemas-microsoft-com:mac:vml" '
            'xmlns:w="%s" ve:Ignorable="mv" ve:PreserveAttributes="mv:*"><w:body>%s</w:body>'
            '</w:document>' % (MC_NAMESPACE, W, p("A")))
    saved = t.Document.open(package({"word/document.xml": main})).save(now=NOW)
    part = dict((n, d) for n, _, d in entries(saved))["word/document.xml"]
    root = ET.fromstring(part)
    assert "mv" in root.get("{%s}Ignorable" % MC_NAMESPACE).split()
    assert root.get("{%s}PreserveAttributes" % MC_NAMESPACE) == "mv:*"
    assert t.Document.open(saved).save(now=NOW) == saved


def test_a_comment_keeps_the_style_of_its_annotation_reference():
    comments = ('<w:comments xmlns:w="%s"><w:comment w:id="0" w:author="A" w:initials="A"><w:p>'
                '<w:r><w:rPr><w:rStyle w:val="a7"/></w:rPr><w:annotationRef/></w:r>'
                '<w:r><w:t>note</w:t></w:r></w:p></w:comment></w:comments>' % W)
    body = ('<w:p><w:commentRangeStart w:id="0"/><w:r><w:t>x</w:t></w:r>'
            '<w:commentRangeEnd w:id="0"/><w:r><w:rPr><w:rStyle w:val="a7"/></w:rPr>'
            '<w:commentReference w:id="0"/></w:r></w:p>')
    source = package({"word/document.xml": document_xml(body), "word/comments.xml": comments,
                      "word/_rels/document.xml.rels":
                          relationships_xml([("rId9", "comments", "comments.xml")])})
    saved = t.Document.open(source).save(now=NOW)
    part = dict((n, d) for n, _, d in entries(saved))["word/comments.xml"].decode("utf-8")
    assert '<w:rPr><w:rStyle w:val="a7"/></w:rPr><w:annotationRef/></w:r>' in part
    assert part.count("<w:annotationRef/>") == 1
    assert t.Document.open(saved).save(now=NOW) == saved
