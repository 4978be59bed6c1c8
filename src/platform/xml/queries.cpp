#include "platform/xml/queries.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace platform::xml {

std::string_view local_name(std::string_view qualified_name) {
    std::size_t colon = qualified_name.find(':');
    return colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
}

std::optional<std::string_view> prefix_of(std::string_view qualified_name) {
    std::size_t colon = qualified_name.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return qualified_name.substr(0, colon);
}

bool read_on_off_val(const XmlElement& element) {
    auto value = element.attribute("w", "val");
    if (!value) return true;
    return !(*value == "0" || *value == "off" || *value == "false");
}

namespace {

// Length of a Unicode White_Space character at the start of `s`, or 0.
std::size_t leading_white_space(std::string_view s) {
    if (s.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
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

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!is_digit(c)) return false;
    }
    return true;
}

// Converts an optional '-' and digits (with at most one '.') to a finite
// double, or none.
std::optional<double> to_double(std::string_view text) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::size_t white_space_length(std::string_view text) { return leading_white_space(text); }

bool is_white_space_only(std::string_view text) {
    while (!text.empty()) {
        std::size_t n = leading_white_space(text);
        if (n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::optional<double> parse_leading_number(std::string_view text) {
    while (std::size_t n = leading_white_space(text)) text.remove_prefix(n);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::size_t digits = 0;
    while (digits < text.size() && is_digit(text[digits])) ++digits;
    if (digits == 0) return std::nullopt;
    std::string number;
    number.reserve(digits + 1);
    if (negative) number.push_back('-');
    number.append(text.substr(0, digits));
    return to_double(number);
}

std::optional<double> parse_twips_measure(std::string_view text, bool allow_negative) {
    auto is_trim = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && is_trim(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_trim(text.back())) text.remove_suffix(1);

    struct Unit {
        std::string_view suffix;
        double factor;
    };
    static constexpr Unit UNITS[] = {
        {"mm", 1440.0 / 25.4}, {"cm", 1440.0 / 2.54}, {"in", 1440.0},
        {"pt", 20.0},          {"pc", 240.0},         {"pi", 240.0},
    };
    if (text.size() >= 2) {
        for (const Unit& unit : UNITS) {
            if (!text.ends_with(unit.suffix)) continue;
            std::string_view number = text.substr(0, text.size() - 2);
            std::string_view magnitude = number;
            if (allow_negative && magnitude.starts_with('-')) magnitude.remove_prefix(1);
            std::size_t dot = magnitude.find('.');
            if (dot == std::string_view::npos) {
                if (!all_digits(magnitude)) return std::nullopt;
            } else if (!all_digits(magnitude.substr(0, dot)) ||
                       !all_digits(magnitude.substr(dot + 1))) {
                return std::nullopt;
            }
            auto value = to_double(number);
            if (!value) return std::nullopt;
            double twips = std::round(*value * unit.factor);
            if (!std::isfinite(twips)) return std::nullopt;
            return twips;
        }
    }

    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (!all_digits(digits)) return std::nullopt;
    if (allow_negative) {
        std::string number = negative ? "-" : "";
        number.append(digits);
        return to_double(number);
    }
    if (negative) return std::nullopt;
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return static_cast<double>(value);
}

double read_bookmark_end_id(const XmlElement& element) {
    return element.attribute_number("w", "id").value_or(0.0);
}

std::optional<std::uint32_t> find_source_ordinal(const XmlElement& element) {
    // Pre-order, document order: push children in reverse so the first child
    // is tested first, before its own children.
    std::vector<const XmlElement*> stack{&element};
    while (!stack.empty()) {
        const XmlElement* e = stack.back();
        stack.pop_back();
        if (auto ordinal = e->source_ordinal()) return ordinal;
        auto children = e->children();
        for (std::size_t i = children.size(); i-- > 0;) {
            if (children[i].is_element()) stack.push_back(children[i].element());
        }
    }
    return std::nullopt;
}

}  // namespace platform::xml
