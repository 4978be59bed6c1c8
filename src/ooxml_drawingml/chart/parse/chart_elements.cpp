/*
 * Implements the lookup and text-parsing helpers the chart readers share. Every helper takes a
 * null element and returns nothing, so readers can chain first_child calls without checks. The
 * number parsers trim Unicode white space first and then require the whole remaining text to
 * parse.
 */
#include "ooxml_drawingml/chart/parse/chart_elements.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/unicode/white_space.hpp"
#include "platform/xml/descendant_walk.hpp"

namespace ooxml_drawingml::chart {

namespace {

using platform::xml::Descend;
using platform::xml::XmlNode;

std::string_view trimmed(std::string_view text) {
    return platform::unicode::trim_unicode_space(text);
}

// from_chars with an unsigned type rejects a '-' sign and reports values above 64 bits as an
// error. Text left over after the digits is refused too. Callers strip any 0x, 0o or 0b prefix and
// any '+' first, since from_chars accepts neither.
std::optional<std::uint64_t> unsigned_digits(std::string_view digits, int base) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace

const XmlElement* first_child(const XmlElement* parent, std::string_view local) {
    return parent == nullptr ? nullptr : parent->child_by_local_name(local);
}

// The walk passes over non-element nodes, goes into elements that do not match, and stops at the
// first match, so the result is the first match in document order within CHART_SEARCH_LEVELS.
const XmlElement* find_descendant(const XmlElement* element, std::string_view local) {
    if (element == nullptr) return nullptr;
    if (element->local_name() == local) return element;
    const XmlElement* found = nullptr;
    platform::xml::walk_descendants(*element, CHART_SEARCH_LEVELS, [&](const XmlNode& node) {
        const XmlElement* child = node.element();
        if (child == nullptr) return Descend::Over;
        if (child->local_name() != local) return Descend::Into;
        found = child;
        return Descend::Stop;
    });
    return found;
}

std::optional<std::string_view> plain_attribute(const XmlElement* element, std::string_view name) {
    if (element == nullptr) return std::nullopt;
    return element->attribute(std::nullopt, name);
}

// The attribute is looked up with no prefix first; the c-prefixed form is tried only when that
// finds nothing.
std::optional<std::string_view> val_of(const XmlElement* element) {
    if (element == nullptr) return std::nullopt;
    if (auto value = element->attribute(std::nullopt, "val")) return value;
    return element->attribute("c", "val");
}

std::string chart_element_text(const XmlElement& element) {
    // A tree is held under its depth ceiling when it is built.
    std::string text;
    // Only non-element nodes add text, so markup contributes nothing. For example,
    // <a>x<b>y</b>z</a> gives "xyz".
    platform::xml::walk_descendants(element, std::numeric_limits<std::size_t>::max(),
                                    [&](const XmlNode& node) {
                                        if (!node.is_element()) text += node.text();
                                        return Descend::Into;
                                    });
    return text;
}

std::optional<std::string> chart_trimmed_text(std::string_view text) {
    const std::string_view kept = trimmed(text);
    if (kept.empty()) return std::nullopt;
    return std::string(kept);
}

// Checking the digits first rejects signs, points and exponents. Examples: " 42 " gives 42; "+42",
// "4.0" and "4294967296" give nothing. Text that is empty after trimming fails in unsigned_digits.
std::optional<double> parse_chart_unsigned(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    const std::string_view digits = trimmed(*text);
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const auto value = unsigned_digits(digits, 10);
    if (!value || *value > 4294967295ULL) return std::nullopt;
    return static_cast<double>(*value);
}

std::optional<double> parse_chart_number(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view number = trimmed(*text);
    // The prefix branch runs only when the second character is a prefix letter, so "0.5" and "07"
    // fall through to decimal parsing. Examples: "0x1F" and "0x+1F" give 31; "0x" and "0x-1" give
    // nothing.
    if (number.size() >= 2 && number[0] == '0') {
        int base = 0;
        switch (number[1]) {
            case 'x':
            case 'X':
                base = 16;
                break;
            case 'o':
            case 'O':
                base = 8;
                break;
            case 'b':
            case 'B':
                base = 2;
                break;
            default:
                break;
        }
        if (base != 0) {
            std::string_view digits = number.substr(2);
            if (digits.starts_with('+')) digits.remove_prefix(1);
            const auto value = unsigned_digits(digits, base);
            if (!value) return std::nullopt;
            return static_cast<double>(*value);
        }
    }
    // One leading '+' is removed because from_chars refuses it; "+-1" and "++1" are then rejected.
    // A leading '-' is handled by from_chars. "inf" and "nan" parse, but isfinite rejects them,
    // and out-of-range values fail with an error.
    if (number.starts_with('+')) {
        number.remove_prefix(1);
        if (number.starts_with('-') || number.starts_with('+')) return std::nullopt;
    }
    if (number.empty()) return std::nullopt;
    double value = 0;
    const char* end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Unlike parse_chart_unsigned, this allows one '+' and has no 32-bit cap, so any value up to the
// uint64 maximum is kept. A lone "+" leaves empty digits and gives nothing.
std::optional<std::uint64_t> parse_point_index(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view digits = trimmed(*text);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return unsigned_digits(digits, 10);
}

std::optional<std::string> val_text(const XmlElement* element) {
    const auto value = val_of(element);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

// Matching is exact and case-sensitive. A missing val compares unequal to every word, so it gives
// nothing.
std::optional<std::string> val_one_of(const XmlElement* element,
                                      std::initializer_list<std::string_view> allowed) {
    const auto value = val_of(element);
    for (std::string_view known : allowed) {
        if (value == known) return std::string(known);
    }
    return std::nullopt;
}

std::optional<double> val_number(const XmlElement* element) {
    return parse_chart_number(val_of(element));
}

// The comparisons are false for nullopt, so missing text is unset; so is "True", since case
// matters.
std::optional<bool> chart_boolean_word(std::optional<std::string_view> text) {
    if (text == "1" || text == "true") return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

std::optional<bool> read_chart_flag(const XmlElement* parent, std::string_view local) {
    return chart_boolean_word(val_of(first_child(parent, local)));
}

}  // namespace ooxml_drawingml::chart
