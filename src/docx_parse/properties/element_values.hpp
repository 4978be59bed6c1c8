#pragma once
// The vocabulary of WordprocessingML values that every part reader shares:
// toggles, "value is one of", measures, and small attribute readers.
// Attributes are looked up as "w:name" first, then as the bare name.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/xml/element.hpp"

namespace docx_parse::properties {

using platform::xml::XmlElement;
using platform::xml::XmlName;

// The attribute's text, or nothing when it is missing.
inline std::optional<std::string_view> w_attr(const XmlElement& element, const XmlName& name) {
    return element.attribute("w", name);
}

// The attribute copied when present and non-empty.
std::optional<std::string> w_text(const XmlElement& element, const XmlName& name);

// The attribute read with parse_leading_number.
std::optional<double> w_number(const XmlElement& element, const XmlName& name);

// A toggle element: absent without the element, else its w:val as a toggle.
std::optional<bool> on_off_child(const XmlElement& parent, const XmlName& name);

// The w:val of the first child of that name, copied when present and
// non-empty.
std::optional<std::string> child_val_text(const XmlElement& parent, const XmlName& name);

// The w:val of the first child of that name, read as a leading number.
std::optional<double> child_val_number(const XmlElement& parent, const XmlName& name);

// The named attribute of the first child of that name, copied when it is
// exactly one of `allowed`.
std::optional<std::string> read_child_choice(const XmlElement& parent, std::string_view name,
                                             const XmlName& attribute,
                                             std::initializer_list<std::string_view> allowed);

// "0", "off" or "false" in any ASCII case: the flag attributes of table
// looks and conditional formats read everything else as on.
bool is_off_value(std::string_view text);

// Exactly "0", "off" or "false": the off words of a toggle.
bool is_exact_off_word(std::string_view text);

// A toggle read from w:val: absent means on; exactly "0", "off" or "false"
// mean off; anything else means on.
bool read_on_off_val(const XmlElement& element);

// Exactly "1" or "true": the strict reading of a flag attribute, where
// anything else (even "on") leaves the flag unset.
bool is_true_word(std::string_view text);

// A flag recorded only when true: set when the attribute is exactly "1" or
// "true", unset otherwise.
std::optional<bool> strict_true(const XmlElement& element, const XmlName& name);

// A flag read strictly both ways: exactly "1" or "true" is true, exactly
// "0" or "false" is false, anything else (a missing attribute too) is unset.
std::optional<bool> strict_bool(const XmlElement& element, const XmlName& name);

// Whether `value` is exactly one of `allowed`.
bool is_one_of(std::string_view value, std::span<const std::string_view> allowed);
inline bool is_one_of(std::string_view value, std::initializer_list<std::string_view> allowed) {
    return is_one_of(value, std::span(allowed.begin(), allowed.size()));
}

// The attribute copied when it is exactly one of `allowed`.
std::optional<std::string> attribute_choice(const XmlElement& element, const XmlName& attribute,
                                            std::initializer_list<std::string_view> allowed);

// The attribute as a closed set's value (a `platform::OpenName`) when it is
// exactly one of the set's words; any other word gives nothing.
template <class Name>
std::optional<Name> attribute_name(const XmlElement& element, const XmlName& attribute) {
    const auto value = w_attr(element, attribute);
    if (!value) return std::nullopt;
    const auto known = Name::find(*value);
    if (!known) return std::nullopt;
    return Name(*known);
}

// Whether `text` is a whole number as a save writes one: an optional minus
// sign and digits, without a leading zero, a fraction or a unit ("-0" is
// not one either).
bool is_plain_whole_number(std::string_view text);

// A bare number of twips or a universal measure (mm, cm, in, pt, pc, pi)
// converted to twips.
std::optional<double> parse_twips_measure(std::string_view text, bool allow_negative);

// A measure in twips as the readers take one: a universal measure ("1in",
// "467.50pt") as the twips it names, rounded to whole twips, any other text
// by its leading number, as a bare number always was.
std::optional<double> read_twips_measure(std::string_view text);

// The same in half-points (a run's font size, kerning and raise): "12pt"
// is 24, rounded to whole half-points ("10.25pt" is 21) as a bare number's
// leading digits are whole.
std::optional<double> read_half_points_measure(std::string_view text);

// A percentage ("50%", "-12.5%") in fiftieths of a percent, rounded to a
// whole number; nothing for any other text.
std::optional<double> parse_percent_fiftieths(std::string_view text);

// The attribute read with read_twips_measure.
std::optional<double> w_measure(const XmlElement& element, const XmlName& name);

// The attribute read with read_half_points_measure.
std::optional<double> w_half_points(const XmlElement& element, const XmlName& name);

}  // namespace docx_parse::properties
