/*
 * Turns VML number, length and colour text into values. parse_leading_float scans the longest
 * number at the start of the text, and parse_trimmed_float takes the whole text; both pass through
 * to_finite, which handles a leading '+' and out-of-range results. vml_crop_fraction builds on
 * parse_leading_float. vml_length converts units to CSS pixels, which px_to_emu then rounds to
 * EMU. vml_color_text normalises a colour to a hex form or a lower-case name.
 */
#include "docx_parse/vml/vml_values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/ascii_case.hpp"
#include "platform/core/units.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_parse::vml {
namespace {

using platform::is_ascii_digit;
using platform::is_ascii_hex_digit;
using platform::is_ascii_letter;

// from_chars refuses a leading '+'; the caller has already matched the
// grammar, so only that needs adjusting. A value too small to represent
// reads as zero, one too large as nothing.
std::optional<double> to_finite(std::string_view number, bool negative_exponent) {
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (!negative_exponent) return std::nullopt;
        // Out of range with a negative exponent is underflow and becomes a zero keeping the sign;
        // without one it is overflow and yields nothing.
        return number.front() == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parse_leading_float(std::string_view text) {
    text = platform::unicode::trim_unicode_space(text);
    std::size_t i = 0;
    // Example "19661f": the sign is absent, five digits are read, and the scan stops at 'f'. ".5"
    // is accepted through its fraction, while "." or "-" alone leave digits at 0 and read as
    // nothing.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && is_ascii_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < text.size() && is_ascii_digit(text[j])) ++j, ++fraction;
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return std::nullopt;
    bool negative_exponent = false;
    // An exponent counts only when digits follow it, so "2e" and "2e-" both read as 2, and
    // negative_exponent stays false for them.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool minus = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) minus = text[j++] == '-';
        std::size_t exponent_digits = 0;
        while (j < text.size() && is_ascii_digit(text[j])) ++j, ++exponent_digits;
        if (exponent_digits > 0) {
            i = j;
            negative_exponent = minus;
        }
    }
    std::string_view number = text.substr(0, i);
    // "5." is a number here but not for from_chars' grammar in every library.
    if (number.back() == '.') number.remove_suffix(1);
    return to_finite(number, negative_exponent);
}

std::optional<double> parse_trimmed_float(std::string_view text) {
    text = platform::unicode::trim_unicode_space(text);
    if (text.empty()) return 0.0;
    // to_finite strips one '+', so without this check "+-5" would read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] == '-') return std::nullopt;
    // This is only a hint for to_finite's out-of-range case; an "e-" anywhere in the text sets it.
    const bool negative_exponent =
        text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos;
    return to_finite(text, negative_exponent);
}

std::optional<double> vml_crop_fraction(std::optional<std::string_view> text) {
    if (!text || text->empty()) return std::nullopt;
    std::string_view value = platform::unicode::trim_unicode_space(*text);
    double scale = 1;
    // Example "19661f" reads 19661 / 65536, about 0.3. The clamp then turns "-0.2" into 0 and "2"
    // into 1.
    if (!value.empty() && (value.back() == 'f' || value.back() == 'F')) {
        value.remove_suffix(1);
        scale = 65536;
    }
    const auto number = parse_leading_float(value);
    if (!number) return std::nullopt;
    return std::clamp(*number / scale, 0.0, 1.0);
}

std::optional<double> vml_length(std::optional<std::string_view> text, bool bare_points) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = platform::unicode::trim_unicode_space(*text);
    if (trimmed.empty()) return std::nullopt;
    // Once the ends are trimmed, an inner ASCII space refuses the text, so "12 pt" reads as
    // nothing.
    for (char c : trimmed) {
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') return std::nullopt;
    }
    std::size_t unit_start = 0;
    while (unit_start < trimmed.size() && !is_ascii_letter(trimmed[unit_start])) ++unit_start;
    const std::string_view number = trimmed.substr(0, unit_start);
    const std::string_view unit = trimmed.substr(unit_start);
    if (number.empty()) return std::nullopt;
    for (char c : number) {
        if (!is_ascii_digit(c) && c != '-' && c != '.') return std::nullopt;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Requiring the whole number to be consumed refuses forms such as "1-2" or "1.2.3", which pass
    // the character check.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    double px = 0;
    // Conversions use 96 pixels per inch, 72 points per inch and 6 picas per inch, so "72pt" and
    // "2.54cm" each give 96. Units are matched case-sensitively, so "PT" is refused.
    if (unit.empty()) {
        px = bare_points ? value * 96.0 / 72.0 : value;
    } else if (unit == "pt") {
        px = value * 96.0 / 72.0;
    } else if (unit == "in") {
        px = value * 96.0;
    } else if (unit == "cm") {
        px = value / 2.54 * 96.0;
    } else if (unit == "mm") {
        px = value / 25.4 * 96.0;
    } else if (unit == "pc") {
        if (bare_points) return std::nullopt;
        px = value / 6.0 * 96.0;
    } else if (unit == "px") {
        px = value;
    } else {
        return std::nullopt;
    }
    // The EMU magnitude bound is applied to the pixel value too.
    if (!std::isfinite(px) || std::fabs(px) > MAX_EMU_MAGNITUDE) return std::nullopt;
    return px;
}

std::optional<double> px_to_emu(double px) {
    // floor(x + 0.5) rounds half up, so 2.5 becomes 3 and -2.5 becomes -2.
    const double emu = std::floor(px * platform::EMU_PER_PIXEL + 0.5);
    if (!std::isfinite(emu) || std::fabs(emu) > MAX_EMU_MAGNITUDE) return std::nullopt;
    return emu;
}

std::string vml_color_text(std::optional<std::string_view> text) {
    if (!text) return std::string(DEFAULT_VML_COLOR);
    const std::string_view trimmed = platform::unicode::trim_unicode_space(*text);
    const bool hashed = !trimmed.empty() && trimmed.front() == '#';
    const std::string_view hex = hashed ? trimmed.substr(1) : trimmed;
    // Examples: "#abc" is returned as written with its case kept, "ff0000" becomes "#ff0000", and
    // bare "abc" gets the default. "#12345" fails the length check and falls through to the name
    // lookup, which also gives the default.
    if (hex.size() == 3 || hex.size() == 6) {
        bool all_hex = true;
        for (char c : hex) all_hex = all_hex && is_ascii_hex_digit(c);
        if (all_hex) {
            if (hashed) return std::string(trimmed);
            if (hex.size() == 6) return std::string(1, '#').append(hex);
            return std::string(DEFAULT_VML_COLOR);
        }
    }
    static constexpr std::array<std::string_view, 16> NAMES = {
        "red",   "gray",  "lime",  "aqua",   "teal",   "blue",   "navy",   "black",
        "white", "olive", "green", "silver", "maroon", "yellow", "purple", "fuchsia"};
    // Names match without regard to case and come back in lower case, so "Red" gives "red". An
    // empty or blank text matches no name and gets the default.
    std::string lower = platform::ascii_lowercase(trimmed);
    for (std::string_view name : NAMES) {
        if (lower == name) return lower;
    }
    return std::string(DEFAULT_VML_COLOR);
}

}  // namespace docx_parse::vml
