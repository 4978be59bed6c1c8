/*
 * Splits qualified names at their first colon, recognises Unicode White_Space in UTF-8 by matching
 * raw bytes, and reads a leading run of digits as a double. The functions keep no state.
 * White-space testing, white-space-only checks and number parsing all rely on the one byte
 * matcher, so a character it accepts counts as white space everywhere.
 */
#include "platform/xml/queries.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/ascii_case.hpp"

namespace platform::xml {

// Splits at the first colon only, so "a:b:c" gives "b:c", and ":x" gives "x".
std::string_view local_name(std::string_view qualified_name) {
    std::size_t colon = qualified_name.find(':');
    return colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
}

// A name starting with ':' has an empty prefix, which is present rather than none.
std::optional<std::string_view> prefix_of(std::string_view qualified_name) {
    std::size_t colon = qualified_name.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return qualified_name.substr(0, colon);
}

namespace {

// Length of a Unicode White_Space character at the start of `s`, or 0.
std::size_t leading_white_space(std::string_view s) {
    if (s.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    // U+0085 and U+00A0 are the only two-byte White_Space characters, both led by 0xC2. A lone
    // 0xC2 falls through and yields 0 at the size check below.
    if (s.size() >= 2 && c == 0xC2) {
        unsigned char d = static_cast<unsigned char>(s[1]);
        return (d == 0x85 || d == 0xA0) ? 2 : 0;
    }
    if (s.size() < 3) return 0;
    unsigned char d = static_cast<unsigned char>(s[1]);
    unsigned char e = static_cast<unsigned char>(s[2]);
    if (c == 0xE1 && d == 0x9A && e == 0x80) return 3;  // U+1680
    if (c == 0xE2 && d == 0x80 && ((e >= 0x80 && e <= 0x8A) || e == 0xA8 || e == 0xA9 || e == 0xAF))
        return 3;                                       // U+2000..200A, 2028, 2029, 202F
    if (c == 0xE2 && d == 0x81 && e == 0x9F) return 3;  // U+205F
    if (c == 0xE3 && d == 0x80 && e == 0x80) return 3;  // U+3000
    return 0;
}

// Converts an optional '-' and digits (with at most one '.') to a finite
// double, or none.
std::optional<double> to_double(std::string_view text) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports a run of digits too large for a double as an error, so that case also
    // yields none.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::size_t white_space_length(std::string_view text) {
    return leading_white_space(text);
}

bool is_white_space_only(std::string_view text) {
    while (!text.empty()) {
        std::size_t n = leading_white_space(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

// "  +12abc" gives 12: white space is skipped, the '+' is dropped, two digits are read and "abc"
// is ignored. "3.5" gives 3, since '.' ends the digit run.
std::optional<double> parse_leading_number(std::string_view text) {
    while (std::size_t n = leading_white_space(text)) text.remove_prefix(n);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::size_t digits = 0;
    while (digits < text.size() && platform::is_ascii_digit(text[digits])) ++digits;
    // A sign with no digits after it, or empty text, gives none.
    if (digits == 0) return std::nullopt;
    std::string number;
    number.reserve(digits + 1);
    if (negative) number.push_back('-');
    number.append(text.substr(0, digits));
    return to_double(number);
}

}  // namespace platform::xml
