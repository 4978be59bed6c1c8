#pragma once
// Attribute values that are only kept when they are one of a fixed set of
// texts, compared exactly.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/element.hpp"

namespace docx_parse::section_detail {

inline std::optional<std::string> attribute_choice(const platform::xml::XmlElement* element,
                                                   std::string_view local,
                                                   std::initializer_list<std::string_view> allowed) {
    if (element == nullptr) return std::nullopt;
    auto value = element->attribute("w", local);
    if (!value) return std::nullopt;
    for (std::string_view candidate : allowed)
        if (*value == candidate) return std::string(candidate);
    return std::nullopt;
}

}  // namespace docx_parse::section_detail
