#pragma once
// Adapters from the interpreter's slot signatures to boundary-run bodies.
// A body is a plain function returning a CallResult; its entry point is
// instantiated here once per body.

#include "python/call_boundary.hpp"

namespace tdx_python {

using MethodBody = CallResult<PyObject*> (*)(PyObject* self, PyObject* args, PyObject* kwargs);
using GetterBody = CallResult<PyObject*> (*)(PyObject* self);
using SetterBody = CallResult<int> (*)(PyObject* self, PyObject* value);
using LengthBody = CallResult<Py_ssize_t> (*)(PyObject* self);
using UnaryBody = CallResult<PyObject*> (*)(PyObject* self);
using SubscriptBody = CallResult<PyObject*> (*)(PyObject* self, PyObject* key);

template <MethodBody Body>
PyObject* method_entry(PyObject* self, PyObject* args, PyObject* kwargs) {
    return call_boundary<PyObject*>(nullptr, [&] { return Body(self, args, kwargs); });
}

// For PyMethodDef, whose function field is typed for METH_VARARGS alone.
template <MethodBody Body>
PyCFunction method() {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&method_entry<Body>));
}

template <GetterBody Body>
PyObject* getter(PyObject* self, void*) {
    return call_boundary<PyObject*>(nullptr, [&] { return Body(self); });
}

template <SetterBody Body>
int setter(PyObject* self, PyObject* value, void*) {
    return call_boundary<int>(-1, [&]() -> CallResult<int> {
        if (value == nullptr) return raise_text(PyExc_AttributeError, "property has no deleter");
        return Body(self, value);
    });
}

template <LengthBody Body>
Py_ssize_t length(PyObject* self) {
    return call_boundary<Py_ssize_t>(-1, [&] { return Body(self); });
}

template <UnaryBody Body>
PyObject* unary(PyObject* self) {
    return call_boundary<PyObject*>(nullptr, [&] { return Body(self); });
}

template <SubscriptBody Body>
PyObject* subscript(PyObject* self, PyObject* key) {
    return call_boundary<PyObject*>(nullptr, [&] { return Body(self, key); });
}

template <class F>
void* slot_function(F* function) {
    return reinterpret_cast<void*>(function);
}

}  // namespace tdx_python
