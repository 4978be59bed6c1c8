/*
 * Implements the read-only members of Document. Each public member takes a shared borrow of the
 * instance before it reads the parsed document in its record, then turns a model view or text into
 * Python objects. The method-style members bind their arguments through a Signature before taking
 * the borrow, so an argument error never takes it. The getters, length, item access and repr take
 * the borrow directly. Lookup by ID or by index is shared by `paragraph` and item access.
 */
#include "python/document_views.hpp"

#include <array>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_parse/package/document_walk.hpp"
#include "python/argument_binder.hpp"
#include "python/borrow_guard.hpp"
#include "python/call_rules/quoted_text.hpp"
#include "python/conversions.hpp"
#include "python/document_record.hpp"
#include "python/view_classes.hpp"

namespace tdx_python {

namespace {

// These signatures have empty parameter lists, so the view methods accept no arguments; the string
// is the name the binder uses for the method.
constexpr Signature STRUCTURE{"Document.structure()", {}};
constexpr Signature PARAGRAPHS{"Document.paragraphs()", {}};
constexpr Signature TABLES{"Document.tables()", {}};
constexpr Signature SECTIONS{"Document.sections()", {}};
constexpr Signature HEADERS{"Document.headers()", {}};
constexpr Signature FOOTERS{"Document.footers()", {}};
// `paragraph` takes a single parameter, which it reads back as bound[0].
constexpr std::array<Parameter, 1> PARAGRAPH_PARAMETERS{{{"paragraph"}}};
constexpr Signature PARAGRAPH{"Document.paragraph()", PARAGRAPH_PARAMETERS};

// Reads the record without taking a borrow; every caller in this file already holds one while it
// uses the result.
const docx_parse::ParsedDocument& parsed(PyObject* self) {
    return document_record(self).parsed;
}

// The pointers point into `parsed`, so they are only usable while the caller's borrow is held;
// length counts them and the ID getter reads their IDs in this order.
std::vector<const docx_parse::Paragraph*> body_paragraphs(PyObject* self) {
    std::vector<const docx_parse::Paragraph*> found;
    docx_parse::collect_paragraphs(parsed(self).document.content, found);
    return found;
}

// An absent list is converted as an empty one, so these getters give an empty Python list rather
// than None.
CallResult<PyObject*> optional_list(const std::optional<std::vector<std::string>>& texts) {
    static const std::vector<std::string> NONE;
    return text_list_to_python(texts ? *texts : NONE);
}

// str(value) as UTF-8 text, used to show the key exactly as Python prints it in the IndexError
// message.
CallResult<std::string> python_str(PyObject* value) {
    PyRef text(PyObject_Str(value));
    if (!text) return python_error();
    return to_text(text.get());
}

// The lookup behind `paragraph` and item access: an ID finds the one
// paragraph that carries it, an index counts paragraphs in document order.
CallResult<PyObject*> find_paragraph_view(PyObject* self, PyObject* key) {
    // bool is a subclass of int in Python, so without this check True would pass PyLong_Check
    // below and select paragraph 1.
    if (Py_TYPE(key) == &PyBool_Type) {
        return raise_text(PyExc_TypeError,
                          "paragraph must be an ID (str) or an index (int), not bool");
    }
    if (PyUnicode_Check(key)) {
        std::string id = TDX_TRY(to_text(key));
        std::vector<ParagraphView> views = paragraph_views(parsed(self).document.content);
        ParagraphView* match = nullptr;
        // The scan runs over every view instead of stopping at the first hit, so a repeated ID is
        // counted: two paragraphs with ID "A" give matches == 2.
        std::size_t matches = 0;
        for (ParagraphView& view : views) {
            if (view.id() == id) {
                match = &view;
                ++matches;
            }
        }
        // An ID two paragraphs share addresses neither.
        if (matches != 1) {
            return raise_text(PyExc_KeyError, fmt::format("no paragraph with ID {}",
                                                          python_call_rules::quoted_text(id)));
        }
        // The match is moved out of the local vector, which is discarded on return.
        return view_to_python(std::move(*match));
    }
    if (PyLong_Check(key)) {
        // A negative or too large int makes the conversion fail with an error set; that error is
        // cleared and the key falls through to IndexError, e.g. -1 gives "paragraph index -1 out
        // of range for 3 paragraph(s)".
        const unsigned long long index = PyLong_AsUnsignedLongLong(key);
        const bool converted = !(index == static_cast<unsigned long long>(-1) && PyErr_Occurred());
        if (!converted) PyErr_Clear();
        std::vector<ParagraphView> views = paragraph_views(parsed(self).document.content);
        if (converted && index < views.size()) return view_to_python(std::move(views[index]));
        std::string shown = TDX_TRY(python_str(key));
        return raise_text(PyExc_IndexError,
                          fmt::format("paragraph index {} out of range for {} paragraph(s)", shown,
                                      views.size()));
    }
    // Any other key type, a float for example, lands here.
    return raise_text(PyExc_TypeError, "paragraph must be an ID (str) or an index (int)");
}

// Shared shape of the view methods: arguments are bound, then the shared borrow is taken, then
// `build` runs while the borrow is still held, so the Python objects are made from a record that
// cannot change meanwhile.
template <class Build>
CallResult<PyObject*> view_method(const Signature& signature, PyObject* self, PyObject* args,
                                  PyObject* kwargs, Build build) {
    [[maybe_unused]] auto bound = TDX_TRY(bind_arguments(signature, args, kwargs));
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return build(parsed(self));
}

}  // namespace

CallResult<PyObject*> get_paragraph_ids(PyObject* self) {
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    const auto found = body_paragraphs(self);
    PyRef list(PyList_New(static_cast<Py_ssize_t>(found.size())));
    if (!list) return python_error();
    for (std::size_t i = 0; i < found.size(); ++i) {
        // The new list's slots are filled in index order; a failed conversion leaves through
        // TDX_TRY before the list is handed out.
        PyObject* item = TDX_TRY(optional_text_to_python(found[i]->paraId));
        // PyList_SetItem steals the reference to `item`, so nothing else releases it.
        PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    // release passes the list's own reference to the caller.
    return list.release();
}

CallResult<PyObject*> get_warnings(PyObject* self) {
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return optional_list(parsed(self).warnings);
}

CallResult<PyObject*> get_template_variables(PyObject* self) {
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return optional_list(parsed(self).templateVariables);
}

CallResult<PyObject*> get_text(PyObject* self) {
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return text_to_python(blocks_text(parsed(self).document.content));
}

CallResult<PyObject*> structure(PyObject* self, PyObject* args, PyObject* kwargs) {
    return view_method(STRUCTURE, self, args, kwargs, [](const docx_parse::ParsedDocument& d) {
        return view_to_python(structure_counts(d));
    });
}

CallResult<PyObject*> paragraphs(PyObject* self, PyObject* args, PyObject* kwargs) {
    return view_method(PARAGRAPHS, self, args, kwargs, [](const docx_parse::ParsedDocument& d) {
        return views_to_python(paragraph_views(d.document.content));
    });
}

CallResult<PyObject*> tables(PyObject* self, PyObject* args, PyObject* kwargs) {
    return view_method(TABLES, self, args, kwargs, [](const docx_parse::ParsedDocument& d) {
        return views_to_python(table_views(d.document.content));
    });
}

CallResult<PyObject*> sections(PyObject* self, PyObject* args, PyObject* kwargs) {
    return view_method(SECTIONS, self, args, kwargs, [](const docx_parse::ParsedDocument& d) {
        // Sections are read from the whole document rather than from its content blocks.
        return views_to_python(section_views(d.document));
    });
}

CallResult<PyObject*> headers(PyObject* self, PyObject* args, PyObject* kwargs) {
    return view_method(HEADERS, self, args, kwargs, [](const docx_parse::ParsedDocument& d) {
        // Headers and footers come from the package's header and footer entries, not from the body
        // content.
        return views_to_python(header_footer_views(d.headerEntries));
    });
}

CallResult<PyObject*> footers(PyObject* self, PyObject* args, PyObject* kwargs) {
    return view_method(FOOTERS, self, args, kwargs, [](const docx_parse::ParsedDocument& d) {
        return views_to_python(header_footer_views(d.footerEntries));
    });
}

// The key in bound[0] is passed on unchecked; find_paragraph_view decides whether it is an ID, an
// index or a TypeError.
CallResult<PyObject*> paragraph(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(PARAGRAPH, args, kwargs));
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return find_paragraph_view(self, bound[0]);
}

// Backs len(document): the number of body paragraphs that collect_paragraphs finds.
CallResult<Py_ssize_t> document_length(PyObject* self) {
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return static_cast<Py_ssize_t>(body_paragraphs(self).size());
}

// Backs document[key], with the same lookup and errors as paragraph().
CallResult<PyObject*> document_item(PyObject* self, PyObject* key) {
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    return find_paragraph_view(self, key);
}

CallResult<PyObject*> document_repr(PyObject* self) {
    auto borrow = TDX_TRY(BorrowGuard::shared(self));
    // For example, three body paragraphs, one table and one section show as
    // "Document(paragraphs=3, tables=1, sections=1)".
    const StructureView counts = structure_counts(parsed(self));
    return text_to_python(fmt::format("Document(paragraphs={}, tables={}, sections={})",
                                      counts.body_paragraphs, counts.body_tables, counts.sections));
}

}  // namespace tdx_python
