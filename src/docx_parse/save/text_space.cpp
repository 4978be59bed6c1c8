#include "docx_parse/save/text_space.hpp"

#include <algorithm>

#include "docx_parse/properties/unicode_text.hpp"

namespace docx_parse::save {

namespace {

struct Kept {
    std::size_t begin;
    std::size_t end;
};

// One forward walk: the kept text runs from the first other scalar to the
// end of the last one.
Kept kept_range(std::string_view text) {
    Kept kept{text.size(), 0};
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        if (is_trim_space(properties::next_scalar(text, at))) continue;
        kept.begin = std::min(kept.begin, start);
        kept.end = at;
    }
    return kept;
}

}  // namespace

bool is_trim_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

std::string_view trim_space(std::string_view text) {
    const Kept kept = kept_range(text);
    return kept.begin < kept.end ? text.substr(kept.begin, kept.end - kept.begin)
                                 : std::string_view();
}

}  // namespace docx_parse::save
