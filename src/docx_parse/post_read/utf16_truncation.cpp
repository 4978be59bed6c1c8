/*
 * Counts UTF-16 units per decoded scalar and stops before the first character that would pass the
 * limit.
 */
#include "docx_parse/post_read/utf16_truncation.hpp"

#include "docx_parse/properties/unicode_text.hpp"

namespace docx_parse {

std::string truncate_to_utf16_units(std::string_view text, std::size_t limit) {
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const char32_t c = properties::next_scalar(text, next);
        const std::size_t width = c > 0xFFFF ? 2 : 1;
        // "a" then U+1F600 with limit 2 gives "a", since the second would make three units.
        if (units + width > limit) break;
        units += width;
        pos = next;
    }
    return std::string(text.substr(0, pos));
}

}  // namespace docx_parse
