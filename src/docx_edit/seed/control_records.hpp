#pragma once
// Content controls as records of the editing document: the properties core
// shared by block ("blockSdt") and inline ("sdt") controls.

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/declaration_order.hpp"

namespace docx_edit::seed {

// Fourteen properties of the control, copied (list items and data binding
// as their declaration-order JSON text), nulls dropped.
AttributeMap control_properties_record(const JsonValue* properties, const JsonTextMap& text_map);

}  // namespace docx_edit::seed
