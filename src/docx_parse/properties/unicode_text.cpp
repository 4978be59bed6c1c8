#include "docx_parse/properties/unicode_text.hpp"

namespace docx_parse::properties {

std::string truncate_chars(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t count = 0; count < n && pos < text.size(); ++count) next_scalar(text, pos);
    return std::string(text.substr(0, pos));
}

}  // namespace docx_parse::properties
