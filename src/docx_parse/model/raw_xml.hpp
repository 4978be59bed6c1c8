#pragma once
// Markup the model does not represent, kept verbatim so a save loses
// nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace docx_parse {

struct RawInlineXml {
    static constexpr std::string_view type = "rawXml";
    std::string xml;
    std::optional<std::uint32_t> sourceOrdinal;

    bool operator==(const RawInlineXml&) const = default;
};

// An attribute of an element that a reader keeps without interpreting.
struct RawAttribute {
    std::string name;  // qualified name as written
    std::string value;

    bool operator==(const RawAttribute&) const = default;
};

}  // namespace docx_parse
