"""What a Document shows of its content: text, paragraph IDs, the model
views with their copies and reprs, length and item access."""

import io
import zipfile

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p, relationships_xml, story_xml, tbl

HDR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def open_body(body, parts=None):
    return t.Document.open(docx(body, parts))


def run(text="", props="", inner=None):
    rpr = "<w:rPr>%s</w:rPr>" % props if props else ""
    content = inner if inner is not None else '<w:t xml:space="preserve">%s</w:t>' % text
    return "<w:r>%s%s</w:r>" % (rpr, content)


def test_text_joins_non_empty_paragraphs_cells_in_place():
    doc = open_body(p("A", "00000001") + p("", "00000002")
                    + tbl([p("B", "00000003"), p("C", "00000004")]))
    assert doc.text == "A\nB\nC"
    assert doc.paragraph_ids == ["00000001", "00000002", "00000003", "00000004"]
    assert len(doc) == 4 == len(doc.paragraphs())
    assert doc.template_variables == []


def test_empty_body():
    doc = open_body("")
    assert doc.paragraph_ids == [] and doc.text == "" and len(doc) == 0
    assert [s.paragraphs for s in doc.sections()] == [[]]


class TestParagraphLookup:
    doc = None

    @classmethod
    def setup_class(cls):
        cls.doc = open_body(p("Hi") + p("B", "0000000A") + p("C", "0000000B"))

    @pytest.mark.parametrize("key, exception, message", [
        (True, TypeError, "paragraph must be an ID (str) or an index (int), not bool"),
        (1.0, TypeError, "paragraph must be an ID (str) or an index (int)"),
        (3, IndexError, "paragraph index 3 out of range for 3 paragraph(s)"),
        (-1, IndexError, "paragraph index -1 out of range for 3 paragraph(s)"),
        (2**70, IndexError, "paragraph index %d out of range for 3 paragraph(s)" % 2**70),
        ("0000000C", KeyError, 'no paragraph with ID "0000000C"'),
    ])
    def test_refusals(self, key, exception, message):
        for lookup in (self.doc.paragraph, self.doc.__getitem__):
            with pytest.raises(exception) as caught:
                lookup(key)
            assert caught.value.args[0] == message

    def test_by_index_and_by_id(self):
        first = self.doc[0]
        assert repr(first) == 'Paragraph(id=None, text="Hi")'
        assert repr(self.doc.paragraph(0)) == repr(first)
        assert self.doc.paragraph("0000000B").text == "C"
        assert self.doc["0000000A"].id == "0000000A"

    def test_missing_argument(self):
        with pytest.raises(TypeError):
            self.doc.paragraph()


def test_shared_id_addresses_no_paragraph_until_renamed():
    doc = open_body(p("A", "00000010") + p("B", "00000010"))
    first, second = doc.paragraph_ids
    assert first == "00000010" and second != first
    assert doc.paragraph(second).text == "B"
    assert doc.paragraph(first).text == "A"


def test_runs_and_their_formatting():
    doc = open_body(
        "<w:p>"
        + run("Big", '<w:b/><w:i w:val="0"/><w:u w:val="double"/><w:strike/><w:sz w:val="24"/>'
                     '<w:rFonts w:hAnsi="Cambria"/><w:color w:val="FF0000"/>'
                     '<w:rStyle w:val="Emph"/>')
        + run("plain")
        + run("themed", '<w:color w:themeColor="accent1"/><w:rFonts w:ascii="Arial" w:hAnsi="X"/>')
        + "</w:p>")
    big, plain, themed = doc.paragraphs()[0].runs
    assert (big.text, big.bold, big.italic, big.underline, big.strike) == (
        "Big", True, False, "double", True)
    assert (big.font_size, big.font_family, big.color, big.style_id) == (
        12.0, "Cambria", "FF0000", "Emph")
    assert isinstance(big.font_size, float)
    assert (plain.bold, plain.font_size, plain.color, plain.underline) == (None, None, None, None)
    assert (themed.color, themed.font_family) == (None, "Arial")
    assert repr(big) == 'TextRun("Big")'


def test_direct_runs_show_tabs_and_breaks_hyperlinks_only_text():
    doc = open_body(
        "<w:p>" + run(inner='<w:t>a</w:t><w:tab/><w:br w:type="page"/><w:br w:type="column"/>'
                            '<w:br/>')
        + '<w:hyperlink w:anchor="x">' + run(inner="<w:t>x</w:t><w:tab/>") + "</w:hyperlink>"
        + "</w:p>")
    paragraph = doc.paragraphs()[0]
    assert [r.text for r in paragraph.runs] == ["a\t\f\n\n", "x"]
    assert paragraph.text == "a\t\f\n\nx"


def _field(instruction, result):
    return (run(inner='<w:fldChar w:fldCharType="begin"/>')
            + run(inner="<w:instrText>%s</w:instrText>" % instruction)
            + run(inner='<w:fldChar w:fldCharType="separate"/>') + result
            + run(inner='<w:fldChar w:fldCharType="end"/>'))


def _simple(instruction, inner):
    return '<w:fldSimple w:instr="%s">%s</w:fldSimple>' % (instruction, inner)


def _link(inner):
    return '<w:hyperlink w:anchor="x">%s</w:hyperlink>' % inner


# Text sits in wrappers, CDATA, nested links and nested fields; the runs a
# paragraph shows join to its text, and a save keeps all of it.
TEXT_ROWS = [
    (run("a") + "<w:dir w:val=\"rtl\">" + run("b") + "</w:dir><w:bdo w:val=\"ltr\">" + run("c")
     + "</w:bdo>", "abc"),
    (run(inner="<w:t>x<![CDATA[a&b<c]]>y</w:t>"), "xa&b<cy"),
    (_field("QUOTE", _field("PAGE", run("7")) + run(" of 9")), "7 of 9"),
    (_link(run("a") + _simple("PAGE", run("b"))), "ab"),
    (_link(run("a") + _link(run("b"))), "ab"),
    (_simple("QUOTE", _simple("PAGE", run("7"))), "7"),
    ('<w:ins w:id="1" w:author="A">' + run("i") + "</w:ins>", ""),
    ("<w:sdt><w:sdtContent>" + run("s") + "</w:sdtContent></w:sdt>", ""),
    ('<m:oMath xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math"><m:r>'
     "<m:t>x</m:t></m:r></m:oMath>", ""),
]


@pytest.mark.parametrize("inner, text", TEXT_ROWS)
def test_text_of_wrappers_cdata_and_nested_links_and_fields(inner, text):
    doc = open_body("<w:p>%s</w:p>" % inner)
    paragraph = doc.paragraphs()[0]
    assert paragraph.text == text
    assert "".join(r.text for r in paragraph.runs) == text
    saved = doc.save()
    assert t.Document.open(saved).paragraphs()[0].text == text
    if inner.count("<w:hyperlink") == 2:
        with zipfile.ZipFile(io.BytesIO(saved)) as archive:
            main = archive.read("word/document.xml").decode()
        assert "</w:r></w:hyperlink></w:hyperlink>" in main, main


def test_nested_hyperlinks_count_against_the_nesting_depth():
    three = "<w:p>%s</w:p>" % _link(_link(_link(run("c"))))
    four = "<w:p>%s</w:p>" % _link(_link(_link(_link(run("d")))))
    assert t.Document.open(docx(three), limits={"max_nesting_depth": 3}).text == "c"
    with pytest.raises(t.ParseError) as caught:
        t.Document.open(docx(four), limits={"max_nesting_depth": 3})
    assert str(caught.value) == "resource limit nestingDepth exceeded in word/document.xml"


def test_paragraph_style_and_alignment():
    doc = open_body(p("A", props='<w:pStyle w:val="Heading1"/><w:jc w:val="center"/>') + p("B"))
    styled, plain = doc.paragraphs()
    assert (styled.style, styled.alignment) == ("Heading1", "center")
    assert (plain.style, plain.alignment) == (None, None)


def test_tables_rows_cells_and_nesting():
    inner = tbl([p("in")])
    doc = open_body(tbl([p("X"), p("")], [inner + p("after"), p("Y")]))
    outer, nested = doc.tables()
    assert len(outer) == 2 and repr(outer) == "Table(rows=2)"
    first_row = outer.rows[0]
    assert len(first_row) == 2 and repr(first_row) == "TableRow(cells=2)"
    assert first_row.text == "X\t"
    assert [c.text for c in first_row.cells] == ["X", ""]
    assert repr(first_row.cells[1]) == 'TableCell(text="")'
    assert outer.text == "X\t\nin\nafter\tY"
    holder = outer.rows[1].cells[0]
    assert [c.text for c in holder.paragraphs] == ["in", "after"]
    assert [tb.text for tb in holder.tables] == ["in"]
    assert nested.text == "in"
    assert outer.column_widths == [2000.0]
    assert doc.structure().body_tables == 2


def test_views_are_snapshots():
    doc = open_body(tbl([p("X")]))
    table = doc.tables()[0]
    assert table.rows is not table.rows
    assert table.rows[0].cells[0].text == table.rows[0].cells[0].text
    assert doc.paragraphs()[0] is not doc.paragraphs()[0]
    with pytest.raises(AttributeError):
        table.text = "changed"
    del doc
    assert table.text == "X"


def test_paragraph_views_first_read_after_an_edit_show_the_paragraph_as_it_was():
    doc = open_body(p("before", "0000000A") + tbl([p("cell", "0000000B")]))
    body, in_cell = doc.paragraphs()
    [cell_view] = doc.tables()[0].rows[0].cells[0].paragraphs
    looked_up = doc.paragraph("0000000A")
    doc.replace_text("0000000A", "after")
    doc.replace_text("0000000B", "changed")
    # None of these views had built its text or runs before the edits.
    assert [r.text for r in body.runs] == ["before"] and body.text == "before"
    assert looked_up.text == "before" and in_cell.text == "cell"
    assert cell_view.runs[0].text == "cell"
    assert doc.paragraph("0000000A").text == "after"
    assert doc.paragraphs()[1].text == "changed"
    del doc
    assert in_cell.runs[0].text == "cell"


def test_sections_and_structure():
    body = (p("one", props='<w:sectPr><w:pgSz w:w="12240" w:h="15840"/></w:sectPr>')
            + p("two") + p("three")
            + '<w:sectPr><w:pgSz w:w="15840" w:h="12240" w:orient="landscape"/>'
              '<w:pgMar w:top="720" w:bottom="720" w:left="1440" w:right="1440"/></w:sectPr>')
    doc = open_body(body)
    first, second = doc.sections()
    assert [p_.text for p_ in first.paragraphs] == ["one"]
    assert second.text == "two\nthree"
    assert (second.page_width, second.page_height, second.orientation) == (
        15840.0, 12240.0, "landscape")
    assert (second.margin_top, second.margin_bottom, second.margin_left,
            second.margin_right) == (720.0, 720.0, 1440.0, 1440.0)
    assert repr(second) == "Section(id=None, paragraphs=2)"
    structure = doc.structure()
    assert repr(structure) == "Structure(body_paragraphs=3, body_tables=0, sections=2)"
    assert (structure.headers, structure.footers, structure.footnotes, structure.endnotes) == (
        0, 0, 0, 0)
    assert repr(doc) == "Document(paragraphs=3, tables=0, sections=2)"


def test_headers_and_footers_in_relationship_order():
    rels = relationships_xml([
        ("rId9", "header", "header2.xml"), ("rId3", "header", "header1.xml"),
        ("rId4", "footer", "footer1.xml")])
    body = (p("body") + '<w:sectPr><w:headerReference w:type="first" r:id="rId9"/>'
            '<w:headerReference w:type="default" r:id="rId3"/></w:sectPr>')
    doc = open_body(body, {
        "word/_rels/document.xml.rels": rels,
        "word/header1.xml": story_xml("hdr", p("Default header")),
        "word/header2.xml": story_xml("hdr", p("First header")),
        "word/footer1.xml": story_xml("ftr", p("Foot") + p("note")),
    })
    headers = doc.headers()
    assert [(h.rel_id, h.kind, h.text) for h in headers] == [
        ("rId9", "default", "First header"), ("rId3", "default", "Default header")]
    assert repr(headers[0]) == 'HeaderFooter(rel_id="rId9", kind="default")'
    (footer,) = doc.footers()
    assert footer.text == "Foot\nnote" and len(footer.paragraphs) == 2
    assert (doc.structure().headers, doc.structure().footers) == (2, 1)


def test_template_variables_of_the_body():
    doc = open_body(p("Dear {name}, {name} and {{ title }}") + p("{{total}}"))
    assert doc.template_variables == ["name", "total"]


def test_repr_quotes_control_characters():
    doc = open_body("<w:p>" + run(inner='<w:t>say "hi"</w:t><w:tab/>') + "</w:p>")
    assert repr(doc[0]) == 'Paragraph(id=None, text="say \\"hi\\"\\t")'


def test_deeply_nested_tables_are_each_built_once():
    # Every cell lists all the tables nested in it at any depth; sharing
    # their views keeps this from doubling with each level.
    xml = p("core")
    for _ in range(60):
        xml = tbl([xml])
    doc = open_body(xml)
    tables = doc.tables()
    assert len(tables) == 60 and doc.structure().body_tables == 60
    outer_cell = tables[0].rows[0].cells[0]
    assert len(outer_cell.tables) == 59
    assert [tb.text for tb in outer_cell.tables] == ["core"] * 59
    assert outer_cell.tables[0].rows[0].cells[0].tables[-1].text == "core"
