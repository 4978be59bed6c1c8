#include "docx_edit/seed/field_projection.hpp"

#include "docx_edit/seed/field_records.hpp"

namespace docx_edit::seed {

// Projection of nested fields and hyperlinks comes with tracked changes;
// until then every field is one record.
SeedItems field_items(const JsonValue& field, const JsonValue* base, const StylesById& styles,
                      const JsonTextMap& text_map, std::size_t content_index) {
    (void)styles;
    (void)content_index;
    SeedItems items;
    items.push_back(field_item(field, base, text_map));
    return items;
}

}  // namespace docx_edit::seed
