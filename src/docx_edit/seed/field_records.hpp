#pragma once
// Fields and hyperlinks: a simple or complex field becomes one "field"
// record with its cached display text, and a hyperlink becomes the items of
// its children, each carrying a "hyperlink" mark.

#include <optional>
#include <string>

#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

struct FieldRecord {
    AttributeMap record;
    RunMarks marks;
};

FieldRecord field_record(const JsonValue& field, const JsonValue* base,
                         const JsonTextMap& text_map);

// The "field" item of a field: its record and marks, length 1.
SeedItem field_item(const JsonValue& field, const JsonValue* base, const JsonTextMap& text_map,
                    const RunMarks& extra_marks = {});

// "href" (or "#" and the anchor), "tooltip" and "rId".
RunMark hyperlink_mark(const JsonValue& hyperlink);

// The items of the hyperlink's children: runs, fields and equations.
SeedItems hyperlink_items(const JsonValue& hyperlink, const JsonValue* base,
                          const StylesById& styles, const RunMarks& inherited,
                          const JsonTextMap& text_map);

// The "math" record of an equation.
AttributeMap math_payload(const JsonValue& math);

}  // namespace docx_edit::seed
