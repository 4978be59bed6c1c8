"""Which rows of a table with tracked row insertions and deletions the
accepted and original views keep: a row that one reviewer inserted and
another deleted was absent before and is gone after, so neither view
shows it."""

import pytest

import tarnwickdale_docx as t
from docx_builder import docx, p

INSERTED = '<w:ins w:id="1" w:author="A"/>'
DELETED = '<w:del w:id="2" w:author="B"/>'


def table(marks):
    row = '<w:tr>%s<w:tc>%s</w:tc></w:tr>'
    trpr = "<w:trPr>%s</w:trPr>" % marks if marks else ""
    return ('<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid>%s%s</w:tbl>'
            % (row % ("", p("kept")), row % (trpr, p("marked"))))


@pytest.mark.parametrize("marks, in_accepted, in_original", [
    (INSERTED + DELETED, False, False),
    (DELETED + INSERTED, False, False),
    (DELETED, False, True),
    (INSERTED, True, False),
    ("", True, True),
])
def test_a_marked_row_shows_in_the_views_its_marks_allow(marks, in_accepted, in_original):
    document = t.Document.open(docx(table(marks)))
    for view, shown in (("accepted", in_accepted), ("original", in_original)):
        markdown = document.export_markdown(revision_view=view)["markdown"]
        assert "kept" in markdown, view
        assert ("marked" in markdown) == shown, view
