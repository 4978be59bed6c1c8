/*
 * Wraps json.loads and json.dumps: each call imports json, looks the function up by name and calls
 * it with one argument. Any failed step returns an empty PyRef with the interpreter's error set.
 */
#include "python/json_module.hpp"

namespace tdx_python {

namespace {

PyRef call_json_function(const char* name, PyObject* argument) {
    PyRef json(PyImport_ImportModule("json"));
    if (!json) return {};
    PyRef function(PyObject_GetAttrString(json.get(), name));
    if (!function) return {};
    return PyRef(PyObject_CallFunctionObjArgs(function.get(), argument, nullptr));
}

}  // namespace

PyRef json_loads_text(std::string_view text) {
    // "strict" means invalid UTF-8 fails here with the decode error set, rather than having its
    // bad bytes replaced.
    PyRef argument(
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "strict"));
    if (!argument) return {};
    return call_json_function("loads", argument.get());
}

PyRef json_dumps_object(PyObject* value) {
    return call_json_function("dumps", value);
}

}  // namespace tdx_python
