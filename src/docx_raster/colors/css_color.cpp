/*
 * Parses the colour strings of the display list into straight components from 0 to 1: the word
 * "transparent" in any letter case, hex forms after a '#', and rgb() or rgba() with
 * comma-separated components. Each accepted form is first reduced to four byte values, red, green,
 * blue and alpha, and from_bytes divides them by 255. Function names are matched case-sensitively,
 * and any text outside these forms, or an empty text, gets the "bad color" refusal.
 */
#include "docx_raster/colors/css_color.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/ascii_case.hpp"

namespace docx_raster {
namespace {

std::unexpected<RasterError> bad_color(std::string_view text) {
    return std::unexpected(RasterError::refusal("bad color: {}", text));
}

Color from_bytes(int red, int green, int blue, int alpha) {
    return Color{static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                 static_cast<float>(blue) / 255.0f, static_cast<float>(alpha) / 255.0f};
}

// Three or four digits are doubled first, so "f80" becomes "ff8800" and reads as 255, 136, 0. Only
// six or eight digits pass after that, and alpha stays 255 unless an eighth-digit pair supplies
// it.
std::optional<Color> parse_hex(std::string_view digits) {
    // Declared outside the branch because `digits` views it after the reassignment and must not
    // outlive it.
    std::string expanded;
    if (digits.size() == 3 || digits.size() == 4) {
        for (char c : digits) expanded.append(2, c);
        digits = expanded;
    }
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    std::array<int, 4> bytes{0, 0, 0, 255};
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        // Each pair of characters is one byte. A negative result rejects the whole colour.
        bytes[i / 2] = platform::ascii_hex_byte(digits[i], digits[i + 1]);
        if (bytes[i / 2] < 0) return std::nullopt;
    }
    return from_bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view piece) {
    while (!piece.empty() && is_space(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && is_space(piece.back())) piece.remove_suffix(1);
    return piece;
}

// Checks the shape first: the library reader would also take "inf", "nan"
// and hexadecimal forms, which are not colour numbers.
bool is_decimal_number(std::string_view text) {
    // The shape is an optional sign, then digits with an optional fraction, then an optional
    // exponent, with nothing left over. At least one mantissa digit is needed, so "." fails while
    // ".5" and "5." pass. An exponent needs its own digit, so "1e" fails and "1e+3" passes.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && platform::is_ascii_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && platform::is_ascii_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < text.size() && platform::is_ascii_digit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return i == text.size();
}

std::optional<float> parse_number(std::string_view text) {
    if (!is_decimal_number(text)) return std::nullopt;
    const bool negative = text.front() == '-';
    // The sign is removed before from_chars, which refuses a leading '+', and is applied again at
    // the end. This leaves `value` non-negative.
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range, "1e400" becomes infinity and "1e-400" becomes zero. The sign right after the
    // exponent marker decides which.
    if (error == std::errc::result_out_of_range) {
        // Too large overflows to infinity, too small underflows to zero.
        const auto e = text.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // `value` is non-negative here, so only the upper bound needs guarding. A double past the
    // float range becomes infinity instead of being narrowed.
    float single = value > std::numeric_limits<float>::max()
                       ? std::numeric_limits<float>::infinity()
                       : static_cast<float>(value);
    return negative ? -single : single;
}

int to_byte(float value) {
    // Rounds half away from zero, so 127.5 gives 128, then clamps to 0..255.
    float rounded = std::round(value);
    if (rounded < 0.0f) return 0;
    if (rounded > 255.0f) return 255;
    return static_cast<int>(rounded);
}

// One piece of rgb() or rgba(); `alpha` picks the 0..1 scale for plain numbers.
std::optional<int> parse_component(std::string_view piece, bool alpha) {
    if (!piece.empty() && piece.back() == '%') {
        auto number = parse_number(piece.substr(0, piece.size() - 1));
        if (!number) return std::nullopt;
        return to_byte(std::clamp(*number, 0.0f, 100.0f) * 2.55f);
    }
    auto number = parse_number(piece);
    if (!number) return std::nullopt;
    if (alpha) return to_byte(std::clamp(*number, 0.0f, 1.0f) * 255.0f);
    return to_byte(std::clamp(*number, 0.0f, 255.0f));
}

// Splits `inside` on commas. The fourth piece, index 3, is read as alpha. An empty piece, as in
// "rgb(1,,3)", fails in parse_number.
std::optional<Color> parse_function(std::string_view inside, bool with_alpha) {
    std::array<int, 4> bytes{0, 0, 0, 255};
    const std::size_t expected = with_alpha ? 4 : 3;
    std::size_t count = 0;
    while (true) {
        const auto comma = inside.find(',');
        const auto piece = trim(inside.substr(0, comma));
        // Checked before parsing, so a piece beyond the expected count is refused; "rgb(1,2,3,4)"
        // fails here on its fourth piece.
        if (count == expected) return std::nullopt;
        auto byte = parse_component(piece, count == 3);
        if (!byte) return std::nullopt;
        bytes[count++] = *byte;
        if (comma == std::string_view::npos) break;
        inside.remove_prefix(comma + 1);
    }
    // Too few pieces, such as "rgba(1,2,3)", are refused here.
    if (count != expected) return std::nullopt;
    return from_bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

std::expected<Color, RasterError> parse_css_color(std::string_view text) {
    if (text.empty()) return bad_color(text);
    if (platform::equals_ignoring_ascii_case(text, "transparent")) return Color{};
    std::optional<Color> color;
    if (text.starts_with('#')) {
        color = parse_hex(text.substr(1));
    } else if (text.ends_with(')') && text.starts_with("rgb(")) {
        color = parse_function(text.substr(4, text.size() - 5), false);
    } else if (text.ends_with(')') && text.starts_with("rgba(")) {
        color = parse_function(text.substr(5, text.size() - 6), true);
    }
    if (!color) return bad_color(text);
    return *color;
}

}  // namespace docx_raster
