/*
 * Tests scalars for the Unicode White_Space property and trims such scalars from both ends of
 * UTF-8 text. The result is a view into the caller's text, so nothing is copied.
 */
#include "platform/unicode/white_space.hpp"

#include "platform/core/utf8.hpp"

namespace platform::unicode {

bool is_unicode_space(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            // U+2000 through U+200A are the eleven remaining spaces.
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!is_unicode_space(next_scalar(text, next))) break;
        begin = next;
    }
    std::size_t end = text.size();
    // Walk back to each scalar's lead byte and test it from there.
    while (end > begin) {
        std::size_t lead = end - 1;
        while (lead > begin && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
        std::size_t pos = lead;
        // Decoding from the lead must end exactly at end; otherwise the trailing bytes do not form
        // one scalar and trimming stops.
        if (!is_unicode_space(next_scalar(text, pos)) || pos != end) break;
        end = lead;
    }
    return text.substr(begin, end - begin);
}

}  // namespace platform::unicode
