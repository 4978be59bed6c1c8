#pragma once
// The standard json module, imported by name at each use so its defaults
// and the interpreter's module cache apply.

#include <string_view>

#include "python/py_ref.hpp"

namespace tdx_python {

// json.loads(text); empty with the interpreter's error set on failure.
PyRef json_loads_text(std::string_view text);

// json.dumps(value); empty with the interpreter's error set on failure.
PyRef json_dumps_object(PyObject* value);

}  // namespace tdx_python
