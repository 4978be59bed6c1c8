#include "docx_parse/properties/element_values.hpp"

#include "platform/xml/queries.hpp"

namespace docx_parse::properties {

std::optional<std::string> w_text(const XmlElement& element, const XmlName& name) {
    auto value = w_attr(element, name);
    if (!value || value->empty()) return std::nullopt;
    return std::string(*value);
}

std::optional<double> w_number(const XmlElement& element, const XmlName& name) {
    auto value = w_attr(element, name);
    if (!value) return std::nullopt;
    return platform::xml::parse_leading_number(*value);
}

std::optional<bool> on_off_child(const XmlElement& parent, const XmlName& name) {
    const XmlElement* child = parent.child("w", name);
    if (!child) return std::nullopt;
    return platform::xml::read_on_off_val(*child);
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
    auto value = w_attr(*child, attribute);
    if (!value) return std::nullopt;
    for (std::string_view candidate : allowed)
        if (*value == candidate) return std::string(*value);
    return std::nullopt;
}

bool is_off_value(std::string_view text) {
    auto iequals = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != word[i]) return false;
        }
        return true;
    };
    return iequals("0") || iequals("off") || iequals("false");
}

}  // namespace docx_parse::properties
