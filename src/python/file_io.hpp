#pragma once
// Whole-file reads and writes for the methods that take a path. Both run
// with the interpreter lock released.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tdx_python {

// Why a file could not be read or written: the system's error number where
// there is one, and the text an OSError shows.
struct FileError {
    std::optional<int> error_number;
    std::string text;
};

// `path` is in the file-system encoding. Only regular files are read, and
// one larger than any package the reader accepts is refused by its size
// before a byte is read.
std::expected<std::string, FileError> read_whole_file(const std::string& path);

// Replaces the file at `path` with `bytes` as a whole: written beside it and
// renamed over it, so a failure leaves any earlier file untouched.
std::expected<void, FileError> write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace tdx_python
