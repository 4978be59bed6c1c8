/*
 * Implements the shared readers on top of XmlElement lookups. Every reader that takes a pointer
 * turns a null element into an empty result, so callers can chain lookups such as
 * child_named(child_named(...)) without checking each step. Attribute numbers come from
 * parse_leading_number, and drawing_number adds the finite and magnitude bound on top of that.
 * whole_decimal instead requires the entire text to parse. None of the readers keeps state between
 * calls.
 */
#include "docx_parse/drawingml/drawing_values.hpp"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "docx_parse/properties/element_values.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse::drawingml {

const XmlElement* find_descendant_by_local_name(const XmlElement* element, std::string_view local,
                                                int levels) {
    // Level 1 is the direct children. A `levels` of 0 or less still examines the direct children,
    // because the level check only stops deeper frames from being pushed.
    return find_descendant_if(element, levels,
                              [&](const XmlElement& child) { return child.local_name() == local; });
}

std::optional<bool> read_bool_attribute(const XmlElement* element, std::string_view name) {
    if (element == nullptr) return std::nullopt;
    const auto value = element->attribute_named(name);
    if (!value) return std::nullopt;
    // The raw value is compared, so " 1" or "True" gives nothing rather than a default.
    if (*value == "1" || *value == "true" || *value == "on") return true;
    if (*value == "0" || *value == "false" || *value == "off") return false;
    return std::nullopt;
}

std::optional<double> drawing_number(const XmlElement* element, std::string_view name) {
    if (element == nullptr) return std::nullopt;
    const auto text = element->attribute_named(name);
    if (!text) return std::nullopt;
    // The bound check rejects NaN and infinities along with values such as 2e12. Those become
    // nothing instead of being clamped.
    const auto value = platform::xml::parse_leading_number(*text);
    if (!value || !std::isfinite(*value) || std::abs(*value) > MAX_DRAWING_NUMBER) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> leading_number(const XmlElement* element, std::string_view name) {
    if (element == nullptr) return std::nullopt;
    const auto text = element->attribute_named(name);
    // Unlike drawing_number there is no bound, so an infinite or huge value passes through.
    return text ? platform::xml::parse_leading_number(*text) : std::nullopt;
}

std::optional<double> angle_degrees(const XmlElement* element, std::string_view name) {
    const auto value = leading_number(element, name);
    // For example, ang="5400000" gives 5400000 / 60000 = 90 degrees.
    return value ? std::optional<double>(*value / ANGLE_UNITS) : std::nullopt;
}

std::optional<std::string_view> attribute_by_local_name(const XmlElement& element,
                                                        std::string_view local) {
    // Attributes are scanned in stored order, so when two prefixes share a local name the first
    // one listed wins.
    for (const platform::xml::XmlAttribute& attribute : element.attributes()) {
        if (platform::xml::local_name(attribute.name) == local) return attribute.value;
    }
    return std::nullopt;
}

std::optional<std::string> copied_attribute(const XmlElement* element, std::string_view name) {
    if (element == nullptr) return std::nullopt;
    const auto value = element->attribute_named(name);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string> mapped_attribute(const XmlElement& element, std::string_view name,
                                            std::initializer_list<NameMapping> mapping) {
    const auto value = element.attribute_named(name);
    // `value == read` compares an optional with a string_view, so a missing attribute matches no
    // entry. When the same `read` appears twice, the first pair wins.
    for (const auto& [read, stored] : mapping) {
        if (value == read) return std::string(stored);
    }
    return std::nullopt;
}

std::optional<std::string> attribute_one_of(const XmlElement& element, std::string_view name,
                                            std::initializer_list<std::string_view> allowed) {
    const auto value = element.attribute_named(name);
    // A missing attribute and an unlisted value both give nothing. The value is copied only after
    // the check passes.
    if (!value || !properties::is_one_of(*value, allowed)) return std::nullopt;
    return std::string(*value);
}

std::optional<double> whole_decimal(std::string_view text) {
    // from_chars accepts no '+', so a leading one is stripped here. "+-5" is then refused, so at
    // most one sign is read; "-5" is left for from_chars.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    // This catches both empty input and a lone "+".
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // stop != end refuses trailing text such as "12px" or a space. An overflowing value fails
    // through `error`, and isfinite refuses the "inf" and "nan" that from_chars reads.
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool attribute_is_one(const XmlElement* element, std::string_view name) {
    // A missing attribute compares unequal to "1". Unlike read_bool_attribute, "true" and "on" do
    // not count here.
    return element != nullptr && element->attribute_named(name) == "1";
}

const XmlElement* child_named(const XmlElement* parent, std::string_view qualified) {
    return parent == nullptr ? nullptr : parent->child_named(qualified);
}

const XmlElement* child_local(const XmlElement* parent, std::string_view local) {
    return parent == nullptr ? nullptr : parent->child_by_local_name(local);
}

bool has_child_named(const XmlElement* parent, std::string_view qualified) {
    return child_named(parent, qualified) != nullptr;
}

bool has_child_local(const XmlElement* parent, std::string_view local) {
    return child_local(parent, local) != nullptr;
}

}  // namespace docx_parse::drawingml
