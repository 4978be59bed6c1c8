"""The module's public surface: attributes, classes, exceptions, docstrings
and text signatures, as a user sees them."""

import inspect
import os
import subprocess
import sys

import pytest

import tarnwickdale_docx as t
from tarnwickdale_docx import _tarnwickdale_docx as native

CLASS_NAMES = [
    "Document", "Paragraph", "TextRun", "Table", "TableRow", "TableCell", "Section",
    "HeaderFooter", "Structure", "Edit", "Layout", "DisplayList", "Png",
]
EXCEPTION_NAMES = [
    "DocxError", "ParseError", "EditError", "UnsupportedEditError", "LayoutError",
    "RenderError", "ExportError",
]
ALL = (["__version__"] + CLASS_NAMES + EXCEPTION_NAMES
       + ["render_docx_markdown", "MAX_PIXMAP_DIM", "MAX_PIXMAP_PIXELS"])


def test_all_lists_the_24_attributes_in_order():
    assert native.__all__ == ALL
    assert t.__all__ == ALL
    assert native.__doc__ == ""
    for name in ALL:
        assert getattr(t, name) is getattr(native, name)


def test_import_raises_no_warnings():
    # A type without a module makes the interpreter warn at creation; under
    # -W error that would break the import itself.
    script = "import tarnwickdale_docx"
    subprocess.run([sys.executable, "-W", "error", "-c", script], check=True,
                   env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))


def test_types_are_made_once_per_process():
    # A second module object (a re-import) reuses every class and exception.
    script = (
        "import importlib, sys\n"
        "name = 'tarnwickdale_docx._tarnwickdale_docx'\n"
        "first = importlib.import_module(name)\n"
        "del sys.modules[name]\n"
        "second = importlib.import_module(name)\n"
        "assert first is not second\n"
        "assert all(getattr(first, n) is getattr(second, n) for n in first.__all__[1:21])\n"
    )
    subprocess.run([sys.executable, "-c", script], check=True,
                   env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))


def test_version_and_constants():
    assert t.__version__ == "0.2.0"
    assert t.MAX_PIXMAP_DIM == 16384
    assert t.MAX_PIXMAP_PIXELS == 16777216


@pytest.mark.parametrize("name, base, doc", [
    ("DocxError", Exception, "Base class for every error raised by the engine."),
    ("ParseError", t.DocxError, "The document could not be read."),
    ("EditError", t.DocxError, "The engine rejected an edit."),
    ("UnsupportedEditError", t.EditError, "The engine cannot rewrite this paragraph yet."),
    ("LayoutError", t.DocxError, "Pagination or display-list construction failed."),
    ("RenderError", t.DocxError, "Rasterization failed or exceeded a resource limit."),
    ("ExportError", t.DocxError,
     "The engine refused a structured export's or a content-control listing's options."),
])
def test_exceptions(name, base, doc):
    exception = getattr(t, name)
    assert exception.__bases__ == (base,)
    assert exception.__doc__ == doc
    assert exception.__module__ == "_tarnwickdale_docx"
    assert exception.__qualname__ == name
    assert issubclass(exception, t.DocxError)


def test_unsupported_edit_is_caught_as_edit_and_docx_error():
    with pytest.raises(t.EditError):
        raise t.UnsupportedEditError("x")
    with pytest.raises(t.DocxError):
        raise t.UnsupportedEditError("x")


@pytest.mark.parametrize("name", CLASS_NAMES)
def test_classes_cannot_be_called(name):
    cls = getattr(t, name)
    with pytest.raises(TypeError) as caught:
        cls()
    assert str(caught.value) == "cannot create 'builtins.%s' instances" % name
    with pytest.raises(TypeError):
        cls(1, key=2)


@pytest.mark.parametrize("name", CLASS_NAMES)
def test_classes_cannot_be_subclassed(name):
    with pytest.raises(TypeError):
        type("Sub", (getattr(t, name),), {})


@pytest.mark.parametrize("name, doc", [
    ("Document", None),
    ("Paragraph", None),
    ("TextRun", "One styled run of text inside a paragraph."),
    ("Table", None),
    ("TableRow", None),
    ("TableCell", None),
    ("Section", "One section's page setup and content. Lengths are twips: 1440 to the inch."),
    ("HeaderFooter", None),
    ("Structure", "How much of each kind the document holds."),
    ("Edit", "What an edit touched. Offsets are UTF-16 code units inside the paragraph."),
    ("Layout", "A paginated document: the page boxes plus the display list that paints them."),
    ("DisplayList", "A paginated document as the renderer's drawing contract."),
    ("Png", "One rasterized page. `skipped_images` counts the image references the\n"
            "backend could not resolve and left undrawn."),
])
def test_class_docstrings(name, doc):
    cls = getattr(t, name)
    assert cls.__doc__ == doc
    assert cls.__name__ == name
    assert "__dict__" not in cls.__dict__  # no per-instance attribute dictionary


DOCUMENT_METHODS = [
    ("open", "(data, *, limits=None)", None),
    ("open_path", "(path, *, limits=None)", None),
    ("structure", "($self)", None),
    ("paragraphs", "($self)",
     "Every paragraph in the body, table cells and content controls included."),
    ("tables", "($self)", None),
    ("sections", "($self)", None),
    ("headers", "($self)", None),
    ("footers", "($self)", None),
    ("paragraph", "($self, paragraph)", "One paragraph by ID or by index into the body."),
    ("replace_text", "($self, para_id, text)",
     "Rewrite one paragraph's text, keeping its style and run formatting.\n\n"
     "Raises `KeyError` for an unknown ID and `UnsupportedEditError` for a\n"
     "paragraph the engine cannot rebuild from a single run."),
    ("export_structured",
     "($self, *, revision_view, stories=None, include_formatting=True, max_blocks=10000, "
     "max_bytes=8388608)",
     "Export the document as read-only structured content: a dict with the\n"
     "camelCase `schemaVersion: 1` schema, anchors scoped to this snapshot.\n\n"
     "Raises `ExportError` when the options are unusable (a limit out of range\n"
     "or no stories selected); its `failure` is the refusal as a dict."),
    ("export_markdown",
     "($self, *, revision_view, stories=None, include_formatting=True, max_blocks=10000, "
     "max_bytes=8388608)",
     "`export_structured` rendered as Markdown: `{\"markdown\", \"anchors\",\n"
     "\"diagnostics\", \"truncated\"}`. Markdown keeps no Word layout."),
    ("list_content_controls", "($self, *, stories=None, max_controls=10000, max_bytes=8388608)",
     "The content controls of the current model in document order, as the\n"
     "camelCase snapshot dict. Ids and anchors address this snapshot."),
    ("find_content_controls",
     "($self, query, *, stories=None, max_controls=10000, max_bytes=8388608)",
     "The content controls matching `query` exactly: `{\"kind\": \"id\", \"controlId\"}`,\n"
     "`{\"kind\": \"tag\", \"tag\"}` or `{\"kind\": \"alias\", \"alias\"}`."),
    ("layout", "($self, input)",
     "Paginate a `{\"measured\": [...], \"options\": {...}}` envelope.\n\n"
     "The engine paginates blocks that were already measured; it does not\n"
     "measure them, so the envelope carries the metrics."),
    ("register_font", "($self, family, data, *, bold=False, italic=False)",
     "Register a face for rasterization. No face is embedded in the wheel, so\n"
     "text paints only in families registered here."),
    ("register_image", "($self, rel_id, data, *, scope=\"body\", part=None)",
     "Supply the bytes behind one relationship id the display list left\n"
     "unresolved, scoped to the part that owns the id."),
    ("render_png", "($self, display_list, page=0)",
     "Rasterize one display-list page to deterministic PNG bytes."),
    ("save", "($self, *, now=None, update_modified_date=False, modified_by=None)", None),
    ("save_path", "($self, path, *, now=None, update_modified_date=False, modified_by=None)",
     None),
]

RESULT_METHODS = [
    ("Layout", "to_dict", "($self)", None),
    ("Layout", "write", "($self, path)", None),
    ("DisplayList", "from_json", "(text)",
     "Adopt a display list produced elsewhere, so it can be rasterized here."),
    ("DisplayList", "to_dict", "($self)", None),
    ("DisplayList", "write", "($self, path)", None),
    ("Png", "write", "($self, path)", None),
]


@pytest.mark.parametrize("cls, name, signature, doc",
                         [("Document",) + row for row in DOCUMENT_METHODS] + RESULT_METHODS)
def test_method_signatures_and_docstrings(cls, name, signature, doc):
    method = getattr(getattr(t, cls), name)
    assert method.__text_signature__ == signature
    assert method.__doc__ == doc
    inspect.signature(method)  # the text signature parses


def test_static_methods_bind_without_self():
    assert str(inspect.signature(t.Document.open)) == "(data, *, limits=None)"
    assert str(inspect.signature(t.DisplayList.from_json)) == "(text)"
    assert isinstance(inspect.getattr_static(t.Document, "open"), staticmethod)
    assert isinstance(inspect.getattr_static(t.DisplayList, "from_json"), staticmethod)


def test_module_function():
    f = t.render_docx_markdown
    assert f.__text_signature__ == "(content, *, max_bytes=8388608)"
    assert f.__doc__ == "Render structured content (an `export_structured` dict) as Markdown."
    assert f.__module__ == "tarnwickdale_docx._tarnwickdale_docx"
    assert f.__name__ == "render_docx_markdown"


TIMESTAMP_DOC = ("The ISO-8601 clock reading edits and saves record. The engine has no\n"
                 "clock of its own, so it defaults to the epoch and output stays\n"
                 "reproducible until you set one.")
PARAGRAPH_IDS_DOC = (
    "Body paragraph IDs in document order, each addressing one paragraph. A\n"
    "paragraph that repeats an earlier paragraph's ID reads as a fresh one,\n"
    "which a save writes once the paragraph is edited. A paragraph Word never\n"
    "stamped with a `w14:paraId` reads as `None` and cannot be edited by ID.")


@pytest.mark.parametrize("name, doc", [
    ("author", "Stamped on every edit this document makes."),
    ("origin", "One of local, agent, remote, or system."),
    ("timestamp", TIMESTAMP_DOC),
    ("paragraph_ids", PARAGRAPH_IDS_DOC),
    ("warnings", "What the parser could not represent. Parsing still succeeded."),
    ("template_variables", "`{{name}}` placeholders the parser found in body text."),
    ("text", None),
])
def test_document_properties(name, doc):
    descriptor = t.Document.__dict__[name]
    assert inspect.isdatadescriptor(descriptor)
    assert descriptor.__doc__ == doc


@pytest.mark.parametrize("cls, getters, has_len", [
    ("Paragraph", ["id", "style", "alignment", "runs", "text"], False),
    ("TextRun", ["text", "bold", "italic", "underline", "strike", "font_size", "font_family",
                 "color", "style_id"], False),
    ("Table", ["rows", "column_widths", "text"], True),
    ("TableRow", ["cells", "text"], True),
    ("TableCell", ["paragraphs", "tables", "text"], False),
    ("Section", ["id", "page_width", "page_height", "orientation", "margin_top",
                 "margin_bottom", "margin_left", "margin_right", "paragraphs", "text"], False),
    ("HeaderFooter", ["rel_id", "kind", "paragraphs", "text"], False),
    ("Structure", ["body_paragraphs", "body_tables", "sections", "headers", "footers",
                   "footnotes", "endnotes"], False),
    ("Edit", ["para_id", "story", "start", "end", "new_para_ids", "revision_ids"], False),
    ("Layout", ["pages", "display_list", "json"], True),
    ("DisplayList", ["contract_version", "json", "primitives"], True),
    ("Png", ["skipped_images", "bytes"], True),
])
def test_view_and_result_members(cls, getters, has_len):
    members = getattr(t, cls).__dict__
    declared = [name for name, value in members.items() if inspect.isgetsetdescriptor(value)]
    assert declared == getters
    assert ("__len__" in members) == has_len
    assert "__repr__" in members
