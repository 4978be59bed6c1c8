#pragma once
// Content controls as records of the editing document: the properties core
// shared by block ("blockSdt") and inline ("sdt") controls, and the inline
// control's content carried inside its record as content entries.

#include <optional>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// Fourteen properties of the control, copied (list items and data binding
// as their declaration-order JSON text), nulls dropped.
AttributeMap control_properties_record(const JsonValue* properties, const JsonTextMap& text_map);

// The "sdt" record of an inline control: its properties, "propertiesJson"
// and "content", the control's inline content as entries.
AttributeMap inline_control_record(const JsonValue& control, const JsonValue* base,
                                   const StyleContext& styles, const JsonTextMap& text_map);

// Appends the item as a content entry; a text with the same attributes as
// the last text entry joins it (tabs never join).
void push_content_entry(platform::json::Array& entries, SeedItem item);

}  // namespace docx_edit::seed
