/*
 * Reads the facts the export reports for a content control from its record. The id, tag, alias and
 * lock are each copied as text where present, and the type defaults to "richText". Two flags
 * record whether the control shows its placeholder and whether it has a data binding.
 */
#include "docx_edit/export_walk/control_facts.hpp"

#include "docx_edit/export_walk/value_text.hpp"

namespace docx_edit::walk {

ControlMetadata control_metadata(std::string control_id, const platform::crdt::ValueMap& record) {
    // A missing key yields nullptr, which is passed on as it is.
    auto entry = [&](const char* key) -> const platform::crdt::Value* {
        const auto it = record.find(key);
        return it == record.end() ? nullptr : &it->second;
    };
    ControlMetadata metadata;
    metadata.control_id = std::move(control_id);
    metadata.ooxml_id = value_as_text(entry("id"));
    metadata.control_type = value_as_text(entry("sdtType")).value_or("richText");
    metadata.tag = value_as_text(entry("tag"));
    metadata.alias = value_as_text(entry("alias"));
    metadata.lock = value_as_text(entry("lock"));
    const auto* placeholder = entry("showingPlaceholder");
    // True only when the entry exists, holds a bool, and that bool is true; a non-bool value
    // counts as false.
    metadata.showing_placeholder =
        placeholder != nullptr && placeholder->as_bool() != nullptr && *placeholder->as_bool();
    const auto* binding = entry("dataBinding");
    // Bound when the entry exists and is neither null nor undefined; any other value counts as a
    // binding.
    metadata.data_bound = binding != nullptr && !binding->is_null() && !binding->is_undefined();
    return metadata;
}

}  // namespace docx_edit::walk
