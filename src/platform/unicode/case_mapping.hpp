#pragma once
// Case mappings of whole texts: upper case as text shown in capitals needs
// it (the full mapping, which may be longer than the text: ß becomes SS),
// the count of characters it gives without building it, and lower case for
// keys that ignore case.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::unicode {

// The number of characters of the text's upper-case form.
std::uint64_t upper_case_count(std::string_view text);

// The text's upper-case form under the root locale.
std::string upper_case(std::string_view text);

// The text's full lower-case form under the root locale.
std::string lower_case(std::string_view text);

}  // namespace platform::unicode
