#pragma once
// Fields seeded from their model records. A field's own text ("fieldData")
// is written by its record's codec, and read once more for its numbers'
// form; that reading also gives what the field's JSON form would have lent
// its paragraph: font names, whether a run in it holds property changes,
// and the tracked moves inside.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "docx_edit/seed/declaration_order.hpp"
#include "docx_edit/seed/field_records.hpp"
#include "docx_parse/model/inline.hpp"

namespace docx_edit::seed {

// A field's text and facts, or those of a shape or chart in a run: the
// paragraph takes what each lends it alike.
struct KeptField : KeptText {
    std::size_t index = 0;  // in its paragraph's content
    // A shape's or chart's place in the content of the run at `index`;
    // none for a field.
    std::optional<std::size_t> in_run;
    // An inline control or a link of structured children seeded from its
    // record is marked by an entry of its own with no text, followed by
    // those of the fields it holds.
    bool in_element = false;
};

// Shapes and charts with their records are kept as their declaration-order
// texts.
bool is_kept_drawing(const docx_parse::RunContent& content);

// The element name kept drawing markup marks its place with.
std::string drawing_mark_name(const docx_parse::OpaqueDrawing& drawing);

// The field's facts; none when its text does not read back (its JSON form
// is then seeded instead).
std::optional<KeptField> kept_field(const docx_parse::SimpleField& field, std::size_t index);
std::optional<KeptField> kept_field(const docx_parse::ComplexField& field, std::size_t index);

// The field's record and marks, as field_record gives them from its JSON form.
FieldRecord record_field(const docx_parse::SimpleField& field, const KeptField& kept,
                         const JsonValue* base);
FieldRecord record_field(const docx_parse::ComplexField& field, const KeptField& kept,
                         const JsonValue* base);
// The same for a complex field showing the runs given as its result (those
// of its structured result, when it shows its links and fields apart).
FieldRecord record_field(const docx_parse::ComplexField& field, const KeptField& kept,
                         std::span<const docx_parse::Run* const> shown, const JsonValue* base);

}  // namespace docx_edit::seed
