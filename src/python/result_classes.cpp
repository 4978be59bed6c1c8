// The results of edits, layouts and renders: Edit, Layout, DisplayList and
// Png. Their members are declared here with their text signatures and
// docstrings; the records they hold arrive with the calls that make them.

#include <array>
#include <numeric>

#include <fmt/format.h>

#include "python/argument_binder.hpp"
#include "python/class_types.hpp"
#include "python/conversions.hpp"
#include "python/entry_points.hpp"
#include "python/file_io.hpp"
#include "python/json_module.hpp"
#include "python/os_error.hpp"
#include "python/record_getters.hpp"
#include "python/result_records.hpp"

namespace tdx_python {

namespace {

// Joins a text signature and its body with the separator that CPython reads as __text_signature__.
#define SIGNATURE_DOC(sig, body) sig "\n--\n\n" body

// An absent value prints as the bare word None, matching Python's repr of None.
std::string decimal_or_none(const std::optional<std::uint64_t>& value) {
    return value ? std::to_string(*value) : "None";
}
// e.g. an edit with no paragraph and no offsets gives Edit(para_id=None, start=None, end=None).
std::string edit_repr(const EditView& v) {
    return "Edit(para_id=" + quoted_or_none(v.para_id) + ", start=" + decimal_or_none(v.start) +
           ", end=" + decimal_or_none(v.end) + ")";
}

std::string layout_repr(const LayoutView& v) {
    return fmt::format("Layout(pages={})", v.pages);
}

constexpr Signature LAYOUT_TO_DICT{"Layout.to_dict()", {}};
constexpr Signature DISPLAY_LIST_TO_DICT{"DisplayList.to_dict()", {}};

// The single path parameter shared by all three write methods.
constexpr std::array<Parameter, 1> PATH_PARAMETERS{{{"path"}}};
constexpr Signature LAYOUT_WRITE{"Layout.write()", PATH_PARAMETERS};
constexpr Signature DISPLAY_LIST_WRITE{"DisplayList.write()", PATH_PARAMETERS};
constexpr Signature PNG_WRITE{"Png.write()", PATH_PARAMETERS};

constexpr std::array<Parameter, 1> TEXT_PARAMETERS{{{"text"}}};
// from_json takes a single text parameter and is bound as a static method below.
constexpr Signature FROM_JSON{"DisplayList.from_json()", TEXT_PARAMETERS};

// Sums primitives over all pages in 64 bits; e.g. pages with 3, 0 and 5 primitives give 8.
std::uint64_t primitive_count(const DisplayListView& v) {
    return std::accumulate(
        v.record.pages.begin(), v.record.pages.end(), std::uint64_t{0},
        [](std::uint64_t sum, const auto& page) { return sum + page.primitives.size(); });
}
std::string display_list_repr(const DisplayListView& v) {
    return fmt::format("DisplayList(pages={}, primitives={})", v.record.pages.size(),
                       primitive_count(v));
}
// bytes is the size of the encoded PNG data, not the image's pixel size.
std::string png_repr(const PngView& v) {
    return fmt::format("Png(bytes={}, skipped_images={})", v.bytes.size(), v.skipped_images);
}

CallResult<PyObject*> contract_version(PyObject* self) {
    const auto& version = instance_record<DisplayListView>(self).contract_version;
    // A display list may lack a contract version; then the property is None.
    return version ? unsigned_to_python(*version) : none();
}
CallResult<PyObject*> display_list_primitives(PyObject* self) {
    return unsigned_to_python(primitive_count(instance_record<DisplayListView>(self)));
}
CallResult<Py_ssize_t> display_list_length(PyObject* self) {
    // len() of a display list is its page count.
    return static_cast<Py_ssize_t>(instance_record<DisplayListView>(self).record.pages.size());
}
CallResult<PyObject*> png_skipped_images(PyObject* self) {
    return unsigned_to_python(instance_record<PngView>(self).skipped_images);
}
CallResult<PyObject*> png_bytes(PyObject* self) {
    const std::string& bytes = instance_record<PngView>(self).bytes;
    // The PNG data is kept in a std::string and handed out as a Python bytes object.
    return bytes_to_python(std::as_bytes(std::span(bytes.data(), bytes.size())));
}
CallResult<Py_ssize_t> png_length(PyObject* self) {
    return static_cast<Py_ssize_t>(instance_record<PngView>(self).bytes.size());
}

CallResult<PyObject*> layout_pages(PyObject* self) {
    return unsigned_to_python(instance_record<LayoutView>(self).pages);
}
CallResult<Py_ssize_t> layout_length(PyObject* self) {
    const std::uint64_t pages = instance_record<LayoutView>(self).pages;
    // pages is unsigned 64-bit but a Python length is a signed Py_ssize_t, so a larger count
    // raises OverflowError instead of turning into a negative length.
    if (pages > static_cast<std::uint64_t>(PY_SSIZE_T_MAX))
        return raise_text(PyExc_OverflowError, "page count does not fit a Python length");
    return static_cast<Py_ssize_t>(pages);
}
// A copy of the display list and its text as written when the layout was made.
CallResult<PyObject*> layout_display_list(PyObject* self) {
    const DisplayListView& source = instance_record<LayoutView>(self).display_list;
    // Each access builds a new DisplayList object with its own copy of the record, so results
    // never share the layout's.
    auto copy = std::make_unique<DisplayListView>();
    copy->record = source.record;
    copy->json = source.json;
    copy->contract_version = source.contract_version;
    return new_class_instance(ClassId::DisplayList, std::move(copy));
}

// The JSON text of the record, as the standard json module loads it.
template <const Signature& S, class Record, std::string Record::*Json>
CallResult<PyObject*> to_dict(PyObject* self, PyObject* args, PyObject* kwargs) {
    // Bound only to apply the signature's argument checks; the result is not used.
    [[maybe_unused]] auto bound = TDX_TRY(bind_arguments(S, args, kwargs));
    // The stored text is parsed on every call, so each call returns a new dict.
    PyRef dict = json_loads_text(instance_record<Record>(self).*Json);
    if (!dict) return python_error();
    return dict.release();
}

// The whole content replaces the file at once, so a failed write leaves the
// earlier file as it was.
template <const Signature& S, class Record, std::string Record::*Content>
CallResult<PyObject*> write_content(PyObject* self, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(S, args, kwargs));
    auto path = TDX_TRY(convert_argument(bound, 0, to_path));
    const std::string& content = instance_record<Record>(self).*Content;
    std::expected<void, FileError> written;
    {
        // The write runs without the interpreter lock; content refers into the record of self,
        // which the caller keeps alive for the call.
        GilRelease release;
        written = write_whole_file(path, content);
    }
    // A failed write raises an OSError naming the path.
    if (!written) return raise_os_error(written.error(), path);
    return none();
}

CallResult<PyObject*> from_json(PyObject*, PyObject* args, PyObject* kwargs) {
    auto bound = TDX_TRY(bind_arguments(FROM_JSON, args, kwargs));
    auto text = TDX_TRY(convert_argument(bound, 0, to_text));
    // A text the parser rejects becomes a value error carrying the parser's message.
    auto record = docx_layout::DisplayList::deserialize(text);
    if (!record)
        return std::unexpected(docx_edit::MessageException::value_error(
            "invalid display list: " + record.error().message()));
    // make_display_list_view writes the JSON again from the parsed record, so the new object's
    // json is that output, not the caller's text.
    return new_class_instance(ClassId::DisplayList, make_display_list_view(std::move(*record)));
}

// Sentinel that ends each method table.
constexpr PyMethodDef END_METHODS = {nullptr, nullptr, 0, nullptr};

// One read-only property per EditView member, each named after it.
PyGetSetDef edit_getset[] = {
    FIELD(EditView, para_id),
    FIELD(EditView, story),
    FIELD(EditView, start),
    FIELD(EditView, end),
    FIELD(EditView, new_para_ids),
    FIELD(EditView, revision_ids),
    END_GETSET,
};

// pages and display_list have their own getters; json is copied from the record.
PyGetSetDef layout_getset[] = {
    {"pages", &getter<layout_pages>, nullptr, nullptr, nullptr},
    {"display_list", &getter<layout_display_list>, nullptr, nullptr, nullptr},
    FIELD(LayoutView, json),
    END_GETSET,
};
PyMethodDef layout_methods[] = {
    {"to_dict", method<to_dict<LAYOUT_TO_DICT, LayoutView, &LayoutView::json>>(),
     METH_VARARGS | METH_KEYWORDS, SIGNATURE_DOC("to_dict($self)", "")},
    {"write", method<write_content<LAYOUT_WRITE, LayoutView, &LayoutView::json>>(),
     METH_VARARGS | METH_KEYWORDS, SIGNATURE_DOC("write($self, path)", "")},
    END_METHODS,
};

PyGetSetDef display_list_getset[] = {
    {"contract_version", &getter<contract_version>, nullptr, nullptr, nullptr},
    FIELD(DisplayListView, json),
    {"primitives", &getter<display_list_primitives>, nullptr, nullptr, nullptr},
    END_GETSET,
};
PyMethodDef display_list_methods[] = {
    {"from_json", method<from_json>(), METH_VARARGS | METH_KEYWORDS | METH_STATIC,
     SIGNATURE_DOC("from_json(text)",
                   "Adopt a display list produced elsewhere, so it can be rasterized here.")},
    {"to_dict", method<to_dict<DISPLAY_LIST_TO_DICT, DisplayListView, &DisplayListView::json>>(),
     METH_VARARGS | METH_KEYWORDS, SIGNATURE_DOC("to_dict($self)", "")},
    {"write", method<write_content<DISPLAY_LIST_WRITE, DisplayListView, &DisplayListView::json>>(),
     METH_VARARGS | METH_KEYWORDS, SIGNATURE_DOC("write($self, path)", "")},
    END_METHODS,
};

PyGetSetDef png_getset[] = {
    {"skipped_images", &getter<png_skipped_images>, nullptr, nullptr, nullptr},
    {"bytes", &getter<png_bytes>, nullptr, nullptr, nullptr},
    END_GETSET,
};
PyMethodDef png_methods[] = {
    {"write", method<write_content<PNG_WRITE, PngView, &PngView::bytes>>(),
     METH_VARARGS | METH_KEYWORDS, SIGNATURE_DOC("write($self, path)", "")},
    END_METHODS,
};

// Shared by all four types: tp_new goes to refuse_construction and tp_dealloc to dealloc_instance.
#define COMMON_SLOTS                                    \
    {Py_tp_new, slot_function(&refuse_construction)}, { \
        Py_tp_dealloc, slot_function(&dealloc_instance) \
    }

PyType_Slot edit_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc, const_cast<char*>(
                    "What an edit touched. Offsets are UTF-16 code units inside the paragraph.")},
    {Py_tp_getset, edit_getset},
    {Py_tp_repr, slot_function(&repr<EditView, edit_repr>)},
    {0, nullptr},
};
PyType_Slot layout_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc,
     const_cast<char*>(
         "A paginated document: the page boxes plus the display list that paints them.")},
    {Py_tp_getset, layout_getset},
    {Py_tp_methods, layout_methods},
    {Py_mp_length, slot_function(&length<layout_length>)},
    {Py_tp_repr, slot_function(&repr<LayoutView, layout_repr>)},
    {0, nullptr},
};
PyType_Slot display_list_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc, const_cast<char*>("A paginated document as the renderer's drawing contract.")},
    {Py_tp_getset, display_list_getset},
    {Py_tp_methods, display_list_methods},
    {Py_mp_length, slot_function(&length<display_list_length>)},
    {Py_tp_repr, slot_function(&repr<DisplayListView, display_list_repr>)},
    {0, nullptr},
};
PyType_Slot png_slots[] = {
    COMMON_SLOTS,
    {Py_tp_doc,
     const_cast<char*>("One rasterized page. `skipped_images` counts the image references the\n"
                       "backend could not resolve and left undrawn.")},
    {Py_tp_getset, png_getset},
    {Py_tp_methods, png_methods},
    {Py_mp_length, slot_function(&length<png_length>)},
    {Py_tp_repr, slot_function(&repr<PngView, png_repr>)},
    {0, nullptr},
};

// Every result instance has the ClassInstance layout, which is why one dealloc serves all four
// types.
constexpr int RESULT_SIZE = static_cast<int>(sizeof(ClassInstance));

// With the builtins prefix, the type prints as its bare name.
PyType_Spec edit_spec = {"builtins.Edit", RESULT_SIZE, 0, Py_TPFLAGS_DEFAULT, edit_slots};
PyType_Spec layout_spec = {"builtins.Layout", RESULT_SIZE, 0, Py_TPFLAGS_DEFAULT, layout_slots};
PyType_Spec display_list_spec = {"builtins.DisplayList", RESULT_SIZE, 0, Py_TPFLAGS_DEFAULT,
                                 display_list_slots};
PyType_Spec png_spec = {"builtins.Png", RESULT_SIZE, 0, Py_TPFLAGS_DEFAULT, png_slots};

}  // namespace

std::unique_ptr<DisplayListView> make_display_list_view(docx_layout::DisplayList record) {
    auto view = std::make_unique<DisplayListView>();
    // The JSON is written before the record moves into the view; the move would leave write_json
    // nothing to read.
    view->json = record.write_json();
    view->contract_version = record.contract_version;
    view->record = std::move(record);
    return view;
}

// Any id other than Layout, DisplayList or Png, Edit included, gets the Edit spec.
PyType_Spec& result_type_spec(ClassId id) {
    switch (id) {
        case ClassId::Layout:
            return layout_spec;
        case ClassId::DisplayList:
            return display_list_spec;
        case ClassId::Png:
            return png_spec;
        default:
            return edit_spec;
    }
}

}  // namespace tdx_python
