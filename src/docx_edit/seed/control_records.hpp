#pragma once
// Content controls as records of the editing document: the properties core
// shared by block ("blockSdt") and inline ("sdt") controls, and the inline
// control's content carried inside its record as content entries.

#include <cstdint>
#include <optional>
#include <vector>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// Fourteen properties of the control, copied (list items and data binding
// as their declaration-order JSON text), nulls dropped.
AttributeMap control_properties_record(const JsonValue* properties);

// Where the page and column breaks of an inline control's content stand:
// one path per break, the offset within the control's content (UTF-16
// units of its items) for each level of nested controls, outermost first.
// `count` is the number of breaks found; the paths hold for the breaks only
// when there are as many of them.
struct ControlBreakPaths {
    std::vector<std::vector<std::uint32_t>> paths;
    std::uint64_t count = 0;
};

struct InlineControl {
    AttributeMap record;
    ControlBreakPaths breaks;
};

// The "sdt" record of an inline control (its properties, "propertiesJson"
// and "content", the control's inline content as entries), with its break
// paths measured on the same items.
InlineControl inline_control(const JsonValue& control, const JsonValue* base,
                             const StyleContext& styles);

inline AttributeMap inline_control_record(const JsonValue& control, const JsonValue* base,
                                          const StyleContext& styles) {
    return inline_control(control, base, styles).record;
}

// Appends the item as a content entry; a text with the same attributes as
// the last text entry joins it (tabs never join).
void push_content_entry(platform::json::Array& entries, SeedItem item);

}  // namespace docx_edit::seed
