#pragma once

#include "python/python_api.hpp"

namespace tdx_python {

// The definition of `render_docx_markdown`, bound to the module by exec.
PyMethodDef& render_docx_markdown_definition();

}  // namespace tdx_python
