#pragma once
// Formatting layers merged into effective values: document defaults, then a
// style, then the paragraph's or run's own properties. Inputs are optional
// JSON values (null pointer: absent); results are new values.
//
// `merge_run_formatting` is also known as `color_attributes`, and
// `resolve_style_properties` as `properties_attributes` (whose one object is
// the run properties here).

#include <optional>
#include <string_view>
#include <utility>

#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// One object over another, one level deep; absent when neither is an object.
std::optional<JsonValue> merge_object_members(const JsonValue* base, const JsonValue* overlay);

// Run formatting over run formatting: a colour is taken whole from one layer
// (an overlay colour that only says "auto" keeps the base's), a font names
// its script slots in pairs of plain and theme font, other objects merge one
// level deep.
std::optional<JsonValue> merge_run_formatting(const JsonValue* base, const JsonValue* overlay);

// Paragraph properties over paragraph properties: the first-line indent
// travels with its hanging flag, numbering, borders and frame merge one
// level deep, nested run properties merge as run formatting.
std::optional<JsonValue> merge_paragraph_properties(const JsonValue* base,
                                                    const JsonValue* overlay);

// (paragraph properties, run properties) of a paragraph style over the
// document defaults; the style's "basedOn" chain is not followed.
std::pair<std::optional<JsonValue>, std::optional<JsonValue>> resolve_style_properties(
    const StyleContext& context, std::optional<std::string_view> style_id);

}  // namespace docx_edit::seed
