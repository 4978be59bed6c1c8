#pragma once
// How the chart part readers address a chart part's element tree: names by
// local name, the first child of a name, descendants to 64 levels, the val
// and the text of an element, and the integer, number and point index forms
// of attribute texts. Nothing here fails: what is missing is absent.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/element.hpp"

namespace ooxml_drawingml::chart {

using platform::xml::XmlElement;

inline constexpr int CHART_SEARCH_LEVELS = 64;

// The first child whose local name is `local`; null without one or without a parent.
const XmlElement* first_child(const XmlElement* parent, std::string_view local);

// `element` itself or the first element below it, depth first, whose local
// name is `local`; nothing more than 64 levels below is examined.
const XmlElement* find_descendant(const XmlElement* element, std::string_view local);

// The `val` attribute (any prefix's index entry first, then `c:val`).
std::optional<std::string_view> val_of(const XmlElement* element);

// An unprefixed attribute through the attribute index.
std::optional<std::string_view> plain_attribute(const XmlElement* element, std::string_view name);

// Every text and CDATA node below the element, in document order.
std::string chart_element_text(const XmlElement& element);

// The text with Unicode white space trimmed; nothing when that is empty.
std::optional<std::string> chart_trimmed_text(std::string_view text);

// One or more ASCII digits, trimmed, at most 4294967295.
std::optional<double> parse_chart_unsigned(std::optional<std::string_view> text);

// A finite decimal number, or an unsigned 0x, 0o or 0b integer of at most
// 64 bits (a '+' may follow the prefix); trimmed.
std::optional<double> parse_chart_number(std::optional<std::string_view> text);

// An unsigned 64-bit decimal integer, trimmed, one leading '+' allowed.
std::optional<std::uint64_t> parse_point_index(std::optional<std::string_view> text);

// The val copied as written; the val when it is exactly one of `allowed`;
// the val as number text.
std::optional<std::string> val_text(const XmlElement* element);
std::optional<std::string> val_one_of(const XmlElement* element,
                                      std::initializer_list<std::string_view> allowed);
std::optional<double> val_number(const XmlElement* element);

// "1"/"true" true, "0"/"false" false, anything else (nothing too) unset.
std::optional<bool> chart_boolean_word(std::optional<std::string_view> text);

// The val of the first child of that name, read by chart_boolean_word.
std::optional<bool> read_chart_flag(const XmlElement* parent, std::string_view local);

}  // namespace ooxml_drawingml::chart
