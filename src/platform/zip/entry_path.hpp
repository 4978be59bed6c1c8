#pragma once
// The rules every ZIP entry of a package obeys, read or written: at most
// MAX_ZIP_ENTRIES entries, at most MAX_INFLATED_BYTES inflated in total, and
// names that stay inside the package once normalised.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::zip {

inline constexpr std::uint64_t MAX_ZIP_ENTRIES = 5000;
inline constexpr std::uint64_t MAX_INFLATED_BYTES = 536870912;

// Backslashes become '/', empty and "." segments are dropped. None for an
// absolute name, a drive-letter form, any ".." segment, or nothing left.
std::optional<std::string> normalize_zip_entry_path(std::string_view name);

// A name ending in '/' or '\'.
bool is_directory_entry_name(std::string_view name);

}  // namespace platform::zip
