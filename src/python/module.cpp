#define Py_LIMITED_API 0x03090000
#include <Python.h>

static int exec_module(PyObject* module) {
    return PyModule_AddStringConstant(module, "__version__", "0.2.0") < 0 ? -1 : 0;
}

static PyModuleDef_Slot module_slots[] = {{Py_mod_exec, (void*)exec_module}, {0, nullptr}};
static PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "_tarnwickdale_docx", "", 0, nullptr,
                                 module_slots, nullptr, nullptr, nullptr};

PyMODINIT_FUNC PyInit__tarnwickdale_docx(void) { return PyModuleDef_Init(&module_def); }
