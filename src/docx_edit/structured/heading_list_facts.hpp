#pragma once
// The heading and list facts of paragraph blocks: an outline level with
// where it comes from, and a list item's numbering, marker and suffix.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "docx_edit/structured/value_sets.hpp"

namespace docx_edit {

// The level is set in the paragraph's own properties.
struct DirectOutline {
    bool operator==(const DirectOutline&) const = default;
};
// The level comes from the named paragraph style.
struct StyleOutline {
    std::string style_id;
    bool operator==(const StyleOutline&) const = default;
};
// The level equals the document's default paragraph properties'.
struct DocumentDefaultOutline {
    bool operator==(const DocumentDefaultOutline&) const = default;
};
// No level is set anywhere; the style ID is "Heading" or "heading" and a digit.
struct BuiltinStyleIdOutline {
    std::string style_id;
    bool operator==(const BuiltinStyleIdOutline&) const = default;
};

using OutlineSource =
    std::variant<DirectOutline, StyleOutline, DocumentDefaultOutline, BuiltinStyleIdOutline>;

struct HeadingInfo {
    std::uint8_t outline_level = 0;
    OutlineSource source;
    bool operator==(const HeadingInfo&) const = default;
};

struct ListInfo {
    std::string num_id;
    std::optional<std::string> abstract_num_id;
    std::uint8_t level = 0;
    std::string format;
    std::optional<std::string> marker;
    ListSuffix suffix = ListSuffix::Tab;
    bool marker_hidden = false;
    bool operator==(const ListInfo&) const = default;
};

}  // namespace docx_edit
