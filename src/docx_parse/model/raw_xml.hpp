#pragma once
// Markup the model does not represent, kept verbatim so a save loses
// nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docx_parse {

struct RawInlineXml {
    static constexpr std::string_view type = "rawXml";
    std::string xml;
    std::optional<std::uint32_t> sourceOrdinal;

    bool operator==(const RawInlineXml&) const = default;
};

// Markup a record keeps as written among its own list of children (a
// table's rows, a row's cells): it stands before child `before` of that
// list, or after the last one when `before` is the list's size.
struct PlacedRawXml {
    std::uint32_t before = 0;
    std::string xml;

    bool operator==(const PlacedRawXml&) const = default;
};

// An attribute of an element that a reader keeps without interpreting.
struct RawAttribute {
    std::string name;  // qualified name as written
    std::string value;

    bool operator==(const RawAttribute&) const = default;
};

}  // namespace docx_parse
