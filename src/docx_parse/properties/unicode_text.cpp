#include "docx_parse/properties/unicode_text.hpp"

namespace docx_parse::properties {

std::string truncate_chars(std::string_view text, std::size_t n) {
    return std::string(platform::first_scalars(text, n));
}

}  // namespace docx_parse::properties
