// Module start-up: the definition the interpreter asks for, and the exec
// step that fills a new module object with the whole public surface.

#include "platform/core/pixmap_caps.hpp"
#include "python/call_boundary.hpp"
#include "python/class_types.hpp"
#include "python/exceptions.hpp"
#include "python/module_function.hpp"
#include "python/py_ref.hpp"

namespace tdx_python {

namespace {

// Published as the module's __version__.
constexpr const char* VERSION = "0.2.0";

// Appends the name to __all__ (made on first use), then sets the attribute.
CallResult<int> add_attribute(PyObject* module, const char* name, PyObject* value) {
    PyObject* dict = PyModule_GetDict(module);  // borrowed
    if (dict == nullptr) return python_error();
    PyObject* all = PyDict_GetItemString(dict, "__all__");  // borrowed
    if (all == nullptr) {
        PyRef created(PyList_New(0));
        if (!created || PyDict_SetItemString(dict, "__all__", created.get()) < 0) {
            return python_error();
        }
        all = created.get();
    }
    PyRef key(PyUnicode_FromString(name));
    if (!key || PyList_Append(all, key.get()) < 0) return python_error();
    if (PyObject_SetAttrString(module, name, value) < 0) return python_error();
    return 0;
}

// A null value means its constructor failed with the error set, which is passed on; the PyRef
// drops this extra reference once the attribute holds its own.
CallResult<int> add_owned(PyObject* module, const char* name, PyRef value) {
    if (!value) return python_error();
    return add_attribute(module, name, value.get());
}

CallResult<int> fill_module(PyObject* module) {
    if (!PyModule_Check(module)) {
        return raise_text(PyExc_TypeError, "the exec step expects a module object");
    }
    TDX_TRY(add_owned(module, "__version__", PyRef(PyUnicode_FromString(VERSION))));
    for (std::size_t i = 0; i < CLASS_COUNT; ++i) {
        PyObject* type = class_type_object(static_cast<ClassId>(i));
        if (type == nullptr) return python_error();
        TDX_TRY(add_attribute(module, CLASS_NAMES[i], type));
    }
    for (docx_edit::ExceptionClass exception : MODULE_EXCEPTIONS) {
        PyObject* type = module_exception_type(exception);
        if (type == nullptr) return python_error();
        TDX_TRY(add_attribute(module, module_exception_name(exception), type));
    }

    PyRef module_name(PyObject_GetAttrString(module, "__name__"));
    if (!module_name) return python_error();
    PyRef function(
        PyCFunction_NewEx(&render_docx_markdown_definition(), module, module_name.get()));
    if (!function) return python_error();
    // The export name is read back from the function object, so the attribute always matches the
    // name in its definition.
    PyRef function_name(PyObject_GetAttrString(function.get(), "__name__"));
    if (!function_name) return python_error();
    if (!PyUnicode_Check(function_name.get())) {
        return raise_text(PyExc_TypeError, "function __name__ must be a str");
    }
    PyRef name_utf8(PyUnicode_AsUTF8String(function_name.get()));
    if (!name_utf8) return python_error();
    TDX_TRY(add_attribute(module, PyBytes_AsString(name_utf8.get()), function.get()));

    TDX_TRY(add_owned(module, "MAX_PIXMAP_DIM",
                      PyRef(PyLong_FromUnsignedLongLong(platform::MAX_PIXMAP_DIM))));
    TDX_TRY(add_owned(module, "MAX_PIXMAP_PIXELS",
                      PyRef(PyLong_FromUnsignedLongLong(platform::MAX_PIXMAP_PIXELS))));
    return 0;
}

int exec_module(PyObject* module) {
    // Any failure returns -1 with the error set, as an exec slot must.
    return call_boundary<int>(-1, [&] { return fill_module(module); });
}

// Multi-phase initialisation: the interpreter creates the module object, then runs this exec slot
// on it.
PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(&exec_module)},
    {0, nullptr},
};

// No per-module state (size 0) and no methods table; the one module function is added during exec.
PyModuleDef module_definition = {
    PyModuleDef_HEAD_INIT,
    "_tarnwickdale_docx",
    "",
    0,
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

}  // namespace tdx_python

PyMODINIT_FUNC PyInit__tarnwickdale_docx(void) {
    // Returns the definition rather than a module; the interpreter builds the module from it and
    // then runs exec_module.
    return PyModuleDef_Init(&tdx_python::module_definition);
}
