/*
 * Implements the shared WordprocessingML value readers: toggles, strict flags, closed-set choices
 * and measures, all reached through w_attr. Measures are read in two layers. The anonymous helpers
 * trim the text, match a suffix from UNITS and check the digits before from_chars converts them.
 * The public readers choose between that path and a fallback. parse_twips_measure is strict and
 * refuses any text that does not read. read_twips_measure and read_half_points_measure fall back
 * to the leading number instead.
 */
#include "docx_parse/properties/element_values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/core/ascii_case.hpp"
#include "platform/core/units.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse::properties {

std::optional<std::string> w_text(const XmlElement& element, const XmlName& name) {
    auto value = w_attr(element, name);
    if (!value || value->empty()) return std::nullopt;
    return std::string(*value);
}

// Only a missing attribute is screened here; what empty or non-numeric text gives is left to
// parse_leading_number.
std::optional<double> w_number(const XmlElement& element, const XmlName& name) {
    auto value = w_attr(element, name);
    if (!value) return std::nullopt;
    return platform::xml::parse_leading_number(*value);
}

// Only the first `w` child of that name is read, and a child with no w:val reads as on.
std::optional<bool> on_off_child(const XmlElement& parent, const XmlName& name) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    return read_on_off_val(*child);
}

std::optional<std::string> child_val_text(const XmlElement& parent, const XmlName& name) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    return w_text(*child, "val");
}

std::optional<double> child_val_number(const XmlElement& parent, const XmlName& name) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    return w_number(*child, "val");
}

std::optional<std::string> read_child_choice(const XmlElement& parent, std::string_view name,
                                             const XmlName& attribute,
                                             std::initializer_list<std::string_view> allowed) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    return attribute_choice(*child, attribute, allowed);
}

// This compares without case, so "OFF" is off here, while is_exact_off_word, which the toggles
// use, reads "OFF" as on.
bool is_off_value(std::string_view text) {
    return platform::equals_ignoring_ascii_case(text, "0") ||
           platform::equals_ignoring_ascii_case(text, "off") ||
           platform::equals_ignoring_ascii_case(text, "false");
}

bool is_exact_off_word(std::string_view text) {
    return text == "0" || text == "off" || text == "false";
}

// A missing w:val means on, and so do an empty value and an off word in another case, such as
// "Off".
bool read_on_off_val(const XmlElement& element) {
    auto value = w_attr(element, "val");
    return !value || !is_exact_off_word(*value);
}

// A leading '-' is stripped, then the rest must be 1 to 15 digits with no leading zero unless it
// is a single digit. "-12" passes, while "012", "1.5", "+3" and "-0" all fail.
bool is_plain_whole_number(std::string_view text) {
    std::string_view digits = text;
    if (digits.starts_with('-')) digits.remove_prefix(1);
    return !digits.empty() && digits.size() <= 15 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           (digits.size() == 1 || digits.front() != '0') && text != "-0";
}

bool is_true_word(std::string_view text) {
    return text == "1" || text == "true";
}

// Unlike strict_bool, a "0" or "false" here does not record false; the flag simply stays unset.
std::optional<bool> strict_true(const XmlElement& element, const XmlName& name) {
    auto value = w_attr(element, name);
    if (value && is_true_word(*value)) return true;
    return std::nullopt;
}

std::optional<bool> strict_bool(const XmlElement& element, const XmlName& name) {
    auto value = w_attr(element, name);
    if (!value) return std::nullopt;
    if (is_true_word(*value)) return true;
    // The off words here are exact and leave out "off", which the toggles accept.
    if (*value == "0" || *value == "false") return false;
    return std::nullopt;
}

// A linear scan with exact, case-sensitive comparison.
bool is_one_of(std::string_view value, std::span<const std::string_view> allowed) {
    for (std::string_view candidate : allowed)
        if (value == candidate) return true;
    return false;
}

std::optional<std::string> attribute_choice(const XmlElement& element, const XmlName& attribute,
                                            std::initializer_list<std::string_view> allowed) {
    auto value = w_attr(element, attribute);
    if (!value || !is_one_of(*value, allowed)) return std::nullopt;
    return std::string(*value);
}

namespace {

// Empty text is refused, so a bare '.' or a unit with no number before it fails every check that
// uses this.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// An optional '-' and digits (with at most one '.') as a finite double.
std::optional<double> to_double(std::string_view text) {
    // from_chars must consume the whole text and give a finite result; an out-of-range number sets
    // an error and reads as nothing.
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text) {
    auto is_trim = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && is_trim(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_trim(text.back())) text.remove_suffix(1);
    return text;
}

struct Unit {
    std::string_view suffix;
    double twips;
};
// Each entry's second field is the twips in one of that unit. Millimetres and centimetres are
// derived from the inch, and both "pc" and "pi" are twelve points.
constexpr Unit UNITS[] = {
    {"mm", platform::TWIPS_PER_INCH / 25.4}, {"cm", platform::TWIPS_PER_INCH / 2.54},
    {"in", platform::TWIPS_PER_INCH},        {"pt", platform::TWIPS_PER_POINT},
    {"pc", 12 * platform::TWIPS_PER_POINT},  {"pi", 12 * platform::TWIPS_PER_POINT},
};

// The unit a trimmed text ends in, or none.
const Unit* unit_suffix(std::string_view text) {
    // A single character cannot hold a number and a unit. "in" alone passes this check, then fails
    // in measure_in because no digits remain.
    if (text.size() < 2) return nullptr;
    for (const Unit& unit : UNITS)
        if (text.ends_with(unit.suffix)) return &unit;
    return nullptr;
}

// A trimmed universal measure ending in `unit` ("12.5pt": digits with at
// most one inner '.', a '-' only when allowed) in units of `twips_per_unit`
// twips, rounded half away from zero to a whole number of them, as every
// measure is held; nothing when the number before the unit does not read.
std::optional<double> measure_in(std::string_view text, const Unit& unit, bool allow_negative,
                                 double twips_per_unit) {
    // For example, "12.5pt" read in half-points splits into the number "12.5" and the unit "pt".
    // It is then scaled by TWIPS_PER_POINT ÷ (TWIPS_PER_POINT / 2), giving 25.
    std::string_view number = text.substr(0, text.size() - unit.suffix.size());
    std::string_view magnitude = number;
    if (allow_negative && magnitude.starts_with('-')) magnitude.remove_prefix(1);
    std::size_t dot = magnitude.find('.');
    if (dot == std::string_view::npos) {
        if (!all_digits(magnitude)) return std::nullopt;
    } else if (!all_digits(magnitude.substr(0, dot)) || !all_digits(magnitude.substr(dot + 1))) {
        return std::nullopt;
    }
    // `number` still carries the sign. When negatives are not allowed, a '-' was left in
    // `magnitude` and has already failed the digit check.
    auto value = to_double(number);
    if (!value) return std::nullopt;
    // std::round sends halves away from zero: "10.25pt" in half-points is 20.5, which becomes 21.
    double units = std::round(*value * unit.twips / twips_per_unit);
    // A number that to_double reads can still overflow to infinity once it is scaled.
    if (!std::isfinite(units)) return std::nullopt;
    return units;
}

// A measure as the readers take one, in units of `twips_per_unit` twips: a
// universal measure as the whole units it names, any other text by its
// leading number, as a bare number always was: "1xx" as 1, "12PT" and
// "1e3pt" as 12 and 1, "in" as nothing.
std::optional<double> read_measure(std::string_view text, double twips_per_unit) {
    // Only the unit check uses the trimmed text; the fallback reads the original text as given.
    const std::string_view measure = trimmed(text);
    if (const Unit* unit = unit_suffix(measure))
        if (auto value = measure_in(measure, *unit, true, twips_per_unit)) return value;
    return platform::xml::parse_leading_number(text);
}

}  // namespace

std::optional<double> parse_twips_measure(std::string_view text, bool allow_negative) {
    text = trimmed(text);
    // With a unit, the strict reader decides alone and in whole twips, with no fallback to the
    // leading number.
    if (const Unit* unit = unit_suffix(text)) return measure_in(text, *unit, allow_negative, 1);

    std::string_view digits = text;
    bool negative = false;
    // A '+' is accepted only on a bare number; measure_in has no '+' handling.
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (!all_digits(digits)) return std::nullopt;
    // A signed bare number goes through to_double, so "-0" reads as negative zero and digits too
    // many to stay finite give nothing.
    if (allow_negative) {
        std::string number = negative ? "-" : "";
        number.append(digits);
        return to_double(number);
    }
    // Unsigned reading refuses "-5" yet reads "+5" as 5. Parsing as uint64 gives nothing for
    // values past that type's range.
    if (negative) return std::nullopt;
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return static_cast<double>(value);
}

std::optional<double> parse_percent_fiftieths(std::string_view text) {
    // There is no trimming here, and the '%' must come last, so " 50%" and "50 %" both fail.
    if (!text.ends_with('%')) return std::nullopt;
    std::string_view number = text.substr(0, text.size() - 1);
    std::string_view magnitude = number;
    if (magnitude.starts_with('-')) magnitude.remove_prefix(1);
    const std::size_t dot = magnitude.find('.');
    // substr(0, npos) takes the whole magnitude when there is no dot, so one check covers both
    // shapes. A "%" alone fails on its empty magnitude.
    if (!all_digits(magnitude.substr(0, dot)) ||
        (dot != std::string_view::npos && !all_digits(magnitude.substr(dot + 1))))
        return std::nullopt;
    auto value = to_double(number);
    if (!value) return std::nullopt;
    // "-12.5%" gives -625, and "0.01%" gives 0.5, which rounds away from zero to 1.
    const double fiftieths = std::round(*value * 50);
    if (!std::isfinite(fiftieths)) return std::nullopt;
    return fiftieths;
}

std::optional<double> read_twips_measure(std::string_view text) {
    return read_measure(text, 1);
}

std::optional<double> read_half_points_measure(std::string_view text) {
    // Half a point's twips is the unit, so "12pt" is 12 × TWIPS_PER_POINT ÷ (TWIPS_PER_POINT / 2)
    // = 24.
    return read_measure(text, platform::TWIPS_PER_POINT / 2);
}

std::optional<double> w_measure(const XmlElement& element, const XmlName& name) {
    auto value = w_attr(element, name);
    if (!value) return std::nullopt;
    return read_twips_measure(*value);
}

std::optional<double> w_half_points(const XmlElement& element, const XmlName& name) {
    auto value = w_attr(element, name);
    if (!value) return std::nullopt;
    return read_half_points_measure(*value);
}

}  // namespace docx_parse::properties
