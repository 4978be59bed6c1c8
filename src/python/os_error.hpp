#pragma once
// A failed whole-file read or write raised as the OSError the interpreter
// would raise for it.

#include <string>

#include "python/call_boundary.hpp"
#include "python/file_io.hpp"

namespace tdx_python {

// OSError(number or None, text, path); the interpreter picks the subclass
// that the number names (FileNotFoundError for ENOENT), whose `filename` is
// the path.
std::unexpected<CallError> raise_os_error(const FileError& error, const std::string& path);

}  // namespace tdx_python
