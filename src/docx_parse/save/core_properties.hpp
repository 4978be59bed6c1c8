#pragma once
// The modification stamp of docProps/core.xml, patched as text: one element
// replaced or inserted, every other byte of the part kept.

#include <optional>
#include <string>
#include <string_view>

#include "docx_parse/serializer/part_store.hpp"

namespace docx_parse::save {

inline constexpr std::string_view CORE_PROPERTIES_PART = "docProps/core.xml";

struct CoreStamp {
    std::string_view now;
    const std::optional<std::string>& modified_by;
    bool update_modified_date = false;
};

// Stores the stamped part; does nothing unless a stamp is asked for and the
// package has the part.
void stamp_core_properties(serializer::PartStore& store, const CoreStamp& stamp);

// `text` with the first simple element `name` (start tag, text, end tag)
// replaced by `element`; nothing when that element is missing, empty-tagged
// or has children.
std::optional<std::string> replace_simple_element(std::string_view text, std::string_view name,
                                                  std::string_view element);

// `text` with `element` inserted before "</cp:coreProperties>", or nothing.
std::optional<std::string> insert_before_core_properties_end(std::string_view text,
                                                             std::string_view element);

}  // namespace docx_parse::save
