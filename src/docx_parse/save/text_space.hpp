#pragma once
// The white space a watermark's size leaves out: Unicode White_Space
// without U+0085, and U+FEFF.

#include <string_view>

namespace docx_parse::save {

bool is_trim_space(char32_t c);

// The text without that white space at its ends.
std::string_view trim_space(std::string_view text);

}  // namespace docx_parse::save
