#pragma once
// The Document members that read the parsed document: the getters of IDs,
// warnings, template variables and text, the model views, the length,
// item access and repr. Each takes the Document shared.

#include "python/call_boundary.hpp"

namespace tdx_python {

CallResult<PyObject*> get_paragraph_ids(PyObject* self);
CallResult<PyObject*> get_warnings(PyObject* self);
CallResult<PyObject*> get_template_variables(PyObject* self);
CallResult<PyObject*> get_text(PyObject* self);

CallResult<PyObject*> structure(PyObject* self, PyObject* args, PyObject* kwargs);
CallResult<PyObject*> paragraphs(PyObject* self, PyObject* args, PyObject* kwargs);
CallResult<PyObject*> tables(PyObject* self, PyObject* args, PyObject* kwargs);
CallResult<PyObject*> sections(PyObject* self, PyObject* args, PyObject* kwargs);
CallResult<PyObject*> headers(PyObject* self, PyObject* args, PyObject* kwargs);
CallResult<PyObject*> footers(PyObject* self, PyObject* args, PyObject* kwargs);
CallResult<PyObject*> paragraph(PyObject* self, PyObject* args, PyObject* kwargs);

CallResult<Py_ssize_t> document_length(PyObject* self);
CallResult<PyObject*> document_item(PyObject* self, PyObject* key);
CallResult<PyObject*> document_repr(PyObject* self);

}  // namespace tdx_python
