#include "docx_parse/properties/element_values.hpp"

#include "platform/xml/queries.hpp"

namespace docx_parse::properties {

std::optional<std::string> w_text(const XmlElement& element, std::string_view name) {
    auto value = w_attr(element, name);
    if (!value || value->empty()) return std::nullopt;
    return std::string(*value);
}

std::optional<double> w_number(const XmlElement& element, std::string_view name) {
    auto value = w_attr(element, name);
    if (!value) return std::nullopt;
    return platform::xml::parse_leading_number(*value);
}

std::optional<bool> on_off_child(const XmlElement& parent, std::string_view name) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    return platform::xml::read_on_off_val(*child);
}

std::optional<std::string> child_val_text(const XmlElement& parent, std::string_view name) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    return w_text(*child, "val");
}

std::optional<double> child_val_number(const XmlElement& parent, std::string_view name) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    return w_number(*child, "val");
}

}  // namespace docx_parse::properties
