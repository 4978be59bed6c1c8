/*
 * Converts between Python objects and the engine's C++ values and builds the TypeErrors for wrong
 * types. Each reader checks the type and converts, returning the value or a failure with the
 * Python error already set. Writers return new references. utf8_of and type_name serve messages,
 * so they clear their own errors and fall back to "?".
 */
#include "python/conversions.hpp"

#include <limits>

#include <fmt/format.h>

#include "python/create_once.hpp"

namespace tdx_python {

namespace {

// Never fails: a text that does not encode yields "?" with the error cleared.
std::string utf8_of(PyObject* text) {
    PyRef bytes(PyUnicode_AsUTF8String(text));
    if (!bytes) {
        PyErr_Clear();
        return "?";
    }
    char* data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(bytes.get(), &data, &size) < 0) {
        PyErr_Clear();
        return "?";
    }
    return std::string(data, static_cast<std::size_t>(size));
}

CallResult<std::string> bytes_object_to_string(PyObject* bytes) {
    char* data = nullptr;
    Py_ssize_t size = 0;
    // `data` points into the bytes object, so the copy has to be made while the caller still holds
    // it.
    if (PyBytes_AsStringAndSize(bytes, &data, &size) < 0) return python_error();
    return std::string(data, static_cast<std::size_t>(size));
}

// Holds collections.abc.Sequence after its first import.
OnceSlot sequence_abc_slot;

PyObject* import_sequence_abc() {
    PyRef abc(PyImport_ImportModule("collections.abc"));
    if (!abc) return nullptr;
    return PyObject_GetAttrString(abc.get(), "Sequence");
}

// numpy's boolean scalar counts as a flag; numpy itself is never imported.
bool is_numpy_bool(PyObject* value) {
    // Only the type's __module__ is checked, so a look-alike class from another module is refused.
    PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(value));
    PyRef module(PyObject_GetAttrString(type, "__module__"));
    if (!module) {
        PyErr_Clear();
        return false;
    }
    if (!PyUnicode_Check(module.get()) ||
        PyUnicode_CompareWithASCIIString(module.get(), "numpy") != 0) {
        return false;
    }
    std::string name = type_name(value);
    return name == "bool_" || name == "bool";
}

}  // namespace

std::string type_name(PyObject* value) {
    PyRef name(PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(value)), "__name__"));
    if (!name || !PyUnicode_Check(name.get())) {
        PyErr_Clear();
        return "?";
    }
    return utf8_of(name.get());
}

// None gets its own wording: "'None' is not an instance of 'str'" rather than "'NoneType' object
// is not an instance of 'str'".
std::unexpected<CallError> wrong_type(PyObject* value, std::string_view expected) {
    if (value == Py_None) {
        return raise_text(PyExc_TypeError,
                          fmt::format("'None' is not an instance of '{}'", expected));
    }
    return raise_text(PyExc_TypeError, fmt::format("'{}' object is not an instance of '{}'",
                                                   type_name(value), expected));
}

CallResult<std::string> to_text(PyObject* value) {
    if (!PyUnicode_Check(value)) return wrong_type(value, "str");
    // Strict UTF-8 encoding: a lone surrogate in the str fails here with UnicodeEncodeError.
    PyRef bytes(PyUnicode_AsUTF8String(value));
    if (!bytes) return python_error();
    return bytes_object_to_string(bytes.get());
}

CallResult<std::span<const std::byte>> to_bytes(PyObject* value) {
    if (!PyBytes_Check(value)) return wrong_type(value, "bytes");
    char* data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(value, &data, &size) < 0) return python_error();
    // The span borrows the bytes object's buffer and stays valid only while `value` is alive.
    return std::span<const std::byte>(reinterpret_cast<const std::byte*>(data),
                                      static_cast<std::size_t>(size));
}

CallResult<PyObject*> to_dict(PyObject* value) {
    if (!PyDict_Check(value)) return wrong_type(value, "dict");
    return value;
}

CallResult<std::uint64_t> to_u64(PyObject* value) {
    // PyNumber_Index accepts int and objects with __index__, and refuses float with a TypeError.
    // Negative values and values past 2**64-1 raise OverflowError on the next line.
    PyRef index(PyNumber_Index(value));
    if (!index) return python_error();
    unsigned long long converted = PyLong_AsUnsignedLongLong(index.get());
    // -1 is both a real result and the error marker, so PyErr_Occurred decides which it is.
    if (converted == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
        return python_error();
    }
    return static_cast<std::uint64_t>(converted);
}

CallResult<std::uint32_t> to_u32(PyObject* value) {
    PyRef index(PyNumber_Index(value));
    if (!index) return python_error();
    // Read as signed so that a negative value reaches the range check; for example, both -1 and
    // 4294967296 raise the same OverflowError text.
    long long converted = PyLong_AsLongLong(index.get());
    if (converted == -1 && PyErr_Occurred()) return python_error();
    if (converted < 0 || converted > std::numeric_limits<std::uint32_t>::max()) {
        return raise_text(PyExc_OverflowError, "out of range integral type conversion attempted");
    }
    return static_cast<std::uint32_t>(converted);
}

CallResult<bool> to_flag(PyObject* value) {
    // Only True, False and numpy booleans pass; the ints 1 and 0 are refused as not bool.
    if (PyBool_Check(value)) return value == Py_True;
    if (is_numpy_bool(value)) {
        int truth = PyObject_IsTrue(value);
        if (truth < 0) return python_error();
        return truth == 1;
    }
    return wrong_type(value, "bool");
}

CallResult<std::vector<std::string>> to_text_list(PyObject* value) {
    // A str is itself a sequence of str, so it is refused before the Sequence check could let it
    // through.
    if (PyUnicode_Check(value)) {
        return raise_text(PyExc_TypeError, "a str is not accepted as a list of str");
    }
    if (!PyList_Check(value) && !PyTuple_Check(value)) {
        // Lists and tuples skip the import. Anything else must be a collections.abc.Sequence, so a
        // set or a generator is refused.
        PyObject* sequence = create_once(sequence_abc_slot, import_sequence_abc);
        if (sequence == nullptr) return python_error();
        int is_sequence = PyObject_IsInstance(value, sequence);
        if (is_sequence < 0) return python_error();
        if (is_sequence == 0) return wrong_type(value, "Sequence");
    }
    Py_ssize_t size = PySequence_Size(value);
    if (size < 0) return python_error();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(size));
    // Items are fetched by index, and the first item that is not a str stops the conversion with
    // its TypeError.
    for (Py_ssize_t i = 0; i < size; ++i) {
        PyRef item(PySequence_GetItem(value, i));
        if (!item) return python_error();
        texts.push_back(TDX_TRY(to_text(item.get())));
    }
    return texts;
}

CallResult<std::string> to_path(PyObject* value) {
    // Accepts str or any os.PathLike. A bytes path is refused as not str, and the str is encoded
    // with the file-system encoding.
    PyRef path(PyOS_FSPath(value));
    if (!path) return python_error();
    if (!PyUnicode_Check(path.get())) return wrong_type(path.get(), "str");
    PyRef encoded(PyUnicode_EncodeFSDefault(path.get()));
    if (!encoded) return python_error();
    return bytes_object_to_string(encoded.get());
}

void add_argument_note(const char* name) {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (type == nullptr) return;
    // Fetching clears the pending error. Normalizing makes `value` a real exception instance, and
    // the traceback fetched separately is attached back to it.
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback != nullptr && value != nullptr) PyException_SetTraceback(value, traceback);
    // An exception without add_note is restored unannotated.
    if (value != nullptr && PyObject_HasAttrString(value, "add_note")) {
        PyRef note(PyUnicode_FromString(fmt::format("while processing '{}'", name).c_str()));
        PyRef added(note ? PyObject_CallMethod(value, "add_note", "O", note.get()) : nullptr);
        // A note that cannot be added leaves the original error as it was.
        if (!added) PyErr_Clear();
    }
    // Restore takes back the three references fetched above, so none is decremented here.
    PyErr_Restore(type, value, traceback);
}

CallResult<PyObject*> text_to_python(std::string_view text) {
    // Invalid UTF-8 from the engine becomes U+FFFD instead of failing the call.
    PyObject* result =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    if (result == nullptr) return python_error();
    return result;
}

CallResult<PyObject*> optional_text_to_python(const std::optional<std::string>& text) {
    if (!text) {
        Py_INCREF(Py_None);
        return Py_None;
    }
    return text_to_python(*text);
}

CallResult<PyObject*> bytes_to_python(std::span<const std::byte> bytes) {
    PyObject* result = PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<Py_ssize_t>(bytes.size()));
    if (result == nullptr) return python_error();
    return result;
}

CallResult<PyObject*> unsigned_to_python(std::uint64_t value) {
    PyObject* result = PyLong_FromUnsignedLongLong(value);
    if (result == nullptr) return python_error();
    return result;
}

CallResult<PyObject*> flag_to_python(bool value) {
    // PyBool_FromLong returns a new reference to True or False.
    return PyBool_FromLong(value ? 1 : 0);
}

CallResult<PyObject*> text_list_to_python(const std::vector<std::string>& texts) {
    PyRef list(PyList_New(static_cast<Py_ssize_t>(texts.size())));
    if (!list) return python_error();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        PyObject* item = TDX_TRY(text_to_python(texts[i]));
        PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item);
    }
    return list.release();
}

}  // namespace tdx_python
