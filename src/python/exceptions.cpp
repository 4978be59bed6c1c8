/*
 * Creates the module's exception types lazily from a fixed table, each at most once per process,
 * and turns the engine's prepared exceptions into the current Python exception. An entry whose
 * base is another table entry first asks for that base through module_exception_type, casting its
 * base index straight to ExceptionClass, so table order and enum numbering must agree. Raising
 * picks a module type or a built-in type by class, builds the instance from the message, and may
 * attach a `failure` dict to it.
 */
#include "python/exceptions.hpp"

#include "python/create_once.hpp"
#include "python/json_module.hpp"
#include "python/py_ref.hpp"

namespace tdx_python {

namespace {

struct ExceptionSpec {
    const char* name;
    const char* qualified_name;
    const char* doc;
    // Index of the base in the table, or -1 for Exception.
    int base;
};

// Entries sit at their ExceptionClass value, since lookups index this table by the enum; each base
// index names an earlier entry, e.g. UnsupportedEditError's 2 is EditError, whose 0 is DocxError,
// so making one makes its whole chain.
constexpr std::array<ExceptionSpec, 7> EXCEPTION_SPECS{{
    {"DocxError", "_tarnwickdale_docx.DocxError",
     "Base class for every error raised by the engine.", -1},
    {"ParseError", "_tarnwickdale_docx.ParseError", "The document could not be read.", 0},
    {"EditError", "_tarnwickdale_docx.EditError", "The engine rejected an edit.", 0},
    {"UnsupportedEditError", "_tarnwickdale_docx.UnsupportedEditError",
     "The engine cannot rewrite this paragraph yet.", 2},
    {"LayoutError", "_tarnwickdale_docx.LayoutError",
     "Pagination or display-list construction failed.", 0},
    {"RenderError", "_tarnwickdale_docx.RenderError",
     "Rasterization failed or exceeded a resource limit.", 0},
    {"ExportError", "_tarnwickdale_docx.ExportError",
     "The engine refused a structured export's or a content-control listing's options.", 0},
}};

// One slot per table entry, filled by create_once the first time that type is asked for.
std::array<OnceSlot, 7> exception_slots;
OnceSlot panic_slot;

template <std::size_t Index>
PyObject* create_exception() {
    const ExceptionSpec& spec = EXCEPTION_SPECS[Index];
    PyObject* base = PyExc_Exception;
    if (spec.base >= 0) {
        base = module_exception_type(static_cast<docx_edit::ExceptionClass>(spec.base));
        // When the base cannot be made, its error stays set and this creation stops.
        if (base == nullptr) return nullptr;
    }
    PyObject* created = PyErr_NewExceptionWithDoc(spec.qualified_name, spec.doc, base, nullptr);
    // A null return with no error set would leave the caller nothing to raise, so a panic is set
    // in its place.
    if (created == nullptr && PyErr_Occurred() == nullptr) {
        raise_panic("Failed to initialize new exception type.");
    }
    return created;
}

// Expands to one creator per index at compile time, giving create_once a plain function pointer
// for each table entry.
template <std::size_t... I>
constexpr std::array<PyObject* (*)(), sizeof...(I)> exception_creators(std::index_sequence<I...>) {
    return {&create_exception<I>...};
}

constexpr auto CREATE_EXCEPTION = exception_creators(std::make_index_sequence<7>{});

// Derives from BaseException, so `except Exception` handlers in user code
// do not swallow a broken invariant.
PyObject* create_panic_exception() {
    return PyErr_NewExceptionWithDoc(
        "_tarnwickdale_docx.PanicException",
        "An internal invariant of the engine broke; the call was stopped.", PyExc_BaseException,
        nullptr);
}

PyObject* builtin_or_module_type(docx_edit::ExceptionClass exception_class) {
    using EC = docx_edit::ExceptionClass;
    switch (exception_class) {
        case EC::DocxError:
        case EC::ParseError:
        case EC::EditError:
        case EC::UnsupportedEditError:
        case EC::LayoutError:
        case EC::RenderError:
        case EC::ExportError:
            return module_exception_type(exception_class);
        // Classes without a module type map to Python's built-in exceptions; a value outside the
        // enum falls through to SystemError.
        case EC::ValueError:
            return PyExc_ValueError;
        case EC::KeyError:
            return PyExc_KeyError;
        case EC::TypeError:
            return PyExc_TypeError;
        case EC::IndexError:
            return PyExc_IndexError;
    }
    return PyExc_SystemError;
}

PyRef decode_text(const std::string& text) {
    // "replace" substitutes invalid UTF-8 instead of failing, so a message with bad bytes can
    // still be raised.
    return PyRef(
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace"));
}

// {"code", "target", "message"} of a refusal; nullptr (error set) on failure.
PyRef failure_dict(const docx_edit::ReadRefusal& refusal) {
    PyRef dict(PyDict_New());
    if (!dict) return {};
    PyRef code = decode_text(std::string(docx_edit::refusal_code_text(refusal.code)));
    if (!code || PyDict_SetItemString(dict.get(), "code", code.get()) < 0) return {};
    // The target is JSON text turned into a Python value by json.loads; a refusal without a target
    // gets None.
    PyRef target = refusal.target ? json_loads_text(*refusal.target) : PyRef::borrowed(Py_None);
    if (!target || PyDict_SetItemString(dict.get(), "target", target.get()) < 0) return {};
    PyRef message = decode_text(refusal.detail);
    if (!message || PyDict_SetItemString(dict.get(), "message", message.get()) < 0) return {};
    return dict;
}

}  // namespace

const char* module_exception_name(docx_edit::ExceptionClass exception) {
    // Indexes the table by the enum's value, so only the seven module classes may be passed.
    return EXCEPTION_SPECS[static_cast<std::size_t>(exception)].name;
}

PyObject* module_exception_type(docx_edit::ExceptionClass exception) {
    auto index = static_cast<std::size_t>(exception);
    return create_once(exception_slots[index], CREATE_EXCEPTION[index]);
}

void raise_panic(const std::string& text) {
    PyObject* type = create_once(panic_slot, create_panic_exception);
    // If the panic type itself cannot be made, the error from making it stays set instead.
    if (type == nullptr) return;
    PyRef message = decode_text(text);
    if (message) PyErr_SetObject(type, message.get());
}

void raise_message_exception(docx_edit::MessageException exception) {
    PyObject* type = builtin_or_module_type(exception.exception_class);
    if (type == nullptr) return;
    PyRef message = decode_text(exception.text);
    if (!message) return;
    // The instance is built first, rather than raising with the bare message, so `failure` can be
    // set on it before it becomes current.
    PyRef instance(PyObject_CallFunctionObjArgs(type, message.get(), nullptr));
    if (!instance) return;
    if (exception.failure) {
        // The failure dict is a courtesy: if it cannot be made, the exception
        // is still raised, only without it.
        PyRef failure = failure_dict(*exception.failure);
        if (!failure || PyObject_SetAttrString(instance.get(), "failure", failure.get()) < 0) {
            PyErr_Clear();
        }
    }
    PyErr_SetObject(type, instance.get());
}

}  // namespace tdx_python
