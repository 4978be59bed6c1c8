#pragma once
// A field entering a paragraph: one "field" record, or, for a complex field
// whose structured code or result holds hyperlinks or nested fields, those
// inner items first and then the record with its result projection.

#include <cstddef>

#include "docx_edit/seed/json_access.hpp"
#include "docx_edit/seed/seed_item.hpp"
#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

// `content_index` is the field's position in the paragraph's content.
SeedItems field_items(const JsonValue& field, const JsonValue* base, const StylesById& styles,
                      std::size_t content_index);

}  // namespace docx_edit::seed
