#pragma once
// A field entering a paragraph: one "field" record, or, for a complex field
// whose structured code or result holds hyperlinks or nested fields, those
// inner items first and then the record with its result projection.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// `content_index` is the field's position in the paragraph's content.
SeedItems field_items(const JsonValue& field, const JsonValue* base, const StylesById& styles,
                      std::size_t content_index);

// The same from a complex field's record, a step at a time.
// A field whose instruction is only a number is written as one record.
bool instruction_allows_projection(std::string_view instruction);
// Appends the items made for one element shown apart, numbered `number`
// (its code's counted down from -1, its result's up from 0): their records
// to the projection's `children`, and the items, each marked with its
// place, to `items`.
void add_projected_items(std::int64_t number, SeedItems made, std::size_t content_index,
                         platform::json::Array& children, SeedItems& items);
// The field's own item from its record showing its result's runs alone,
// with its own text and its projection.
SeedItem projected_field_item(FieldRecord record, std::string field_data,
                              platform::json::Array children, std::size_t content_index);

}  // namespace docx_edit::seed
