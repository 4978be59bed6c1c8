#pragma once
// A saved package written to a file as a whole. The bytes go to a new file
// beside the target, which is then renamed over it, so a write that fails
// part-way leaves the file that was there untouched.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace docx_parse::save {

struct FileWriteError {
    // The system's error number; absent when the failure has none.
    std::optional<int> error_number;
    // The system's description followed by " (os error N)", or our own text
    // when there is no error number.
    std::string message;
};

// New files get the permission bits 0666 before the process's umask.
std::expected<void, FileWriteError> write_package_file(std::string_view path,
                                                       std::string_view bytes);

}  // namespace docx_parse::save
