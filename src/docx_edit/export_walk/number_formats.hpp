#pragma once
// A list counter written in a level's number format: Roman numerals,
// letters of an alphabet, digits of a script, enclosed numbers, East Asian
// counting, ordinal suffixes and the like. A numbered item never loses its
// number: a format with no spelling of its own here (numbers in words, legal
// and financial forms), a name not known, and a number past the characters a
// format has are all written in decimal, as word processors do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace docx_edit::walk {

// `value` in `format`; 0 (a list that starts at 0) in decimal, padded in
// the padded forms. Nothing only for a Roman numeral above 3999, which the
// caller reports as a number its format cannot write.
std::optional<std::string> spell_number(std::int64_t value, std::string_view format);

}  // namespace docx_edit::walk
