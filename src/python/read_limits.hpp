#pragma once
// The `limits` dict of open and open_path as parse limits.

#include "docx_parse/xml/parse_limits.hpp"
#include "python/call_boundary.hpp"

namespace tdx_python {

// `limits` is a dict, or nullptr for the defaults.
CallResult<docx_parse::ParseLimits> read_limits(PyObject* limits);

}  // namespace tdx_python
