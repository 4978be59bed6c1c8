/*
 * Builds an OSError from a FileError and the path, sets it as the pending Python exception, and
 * returns python_error() so a caller can return it directly. If any argument object cannot be
 * made, its own exception stays set and the call returns at once.
 */
#include "python/os_error.hpp"

#include "python/py_ref.hpp"

namespace tdx_python {

std::unexpected<CallError> raise_os_error(const FileError& error, const std::string& path) {
    // With no error number, None is passed, so no errno-based subclass applies and the plain
    // OSError is kept.
    PyRef number(error.error_number ? PyLong_FromLong(*error.error_number)
                                    : (Py_INCREF(Py_None), Py_None));
    PyRef text(PyUnicode_DecodeUTF8(error.text.data(), static_cast<Py_ssize_t>(error.text.size()),
                                    "replace"));
    PyRef filename(
        PyUnicode_DecodeUTF8(path.data(), static_cast<Py_ssize_t>(path.size()), "replace"));
    if (!number || !text || !filename) return python_error();
    PyRef exception(PyObject_CallFunctionObjArgs(PyExc_OSError, number.get(), text.get(),
                                                 filename.get(), nullptr));
    if (!exception) return python_error();
    // The type of the built instance is used, since the OSError constructor may already have
    // returned a subclass such as FileNotFoundError.
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.get())), exception.get());
    return python_error();
}

}  // namespace tdx_python
