#pragma once
// The declaration-order texts of embedded records. Shapes, charts, fields
// and content-control properties are kept in the editing document as JSON
// text in the model's own member order, yet the seeding walks a tree ordered
// by key. The object in hand is read back as its model record and written by
// that record's own codec, whose field table holds the member order.
//
// `declaration_order_text` is also known as `model_json_text`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_edit/seed/json_access.hpp"
#include "docx_parse/model/chart_part.hpp"
#include "docx_parse/model/inline.hpp"
#include "docx_parse/model/shape.hpp"

namespace docx_edit::seed {

// The model records kept as text, each written by its own codec.
enum class KeptRecord : std::uint8_t {
    Shape,
    Chart,
    Field,  // a simple or complex field, told apart by its "type"
    ControlProperties,
    ListItems,
    DataBinding
};

// The record text of an object in hand, without its "sourceOrdinal"
// members, numbers in the ECMAScript form. An object that holds a
// "sourceOrdinal" at any depth, or that does not read as its record, gives
// its own text in key order instead.
std::string declaration_order_text(const JsonValue& value, KeptRecord kind);

// The same text written from the record in hand by its codec and read once
// more for its numbers' form; that reading also gives what the record's
// JSON form would lend the paragraph it stands in: the font names, whether a
// run in it holds property changes, and the tracked moves inside.
struct KeptText {
    std::string text;
    bool holds_property_changes = false;
    std::vector<JsonValue> fonts;  // an object of one font member each
    std::vector<JsonValue> moves;  // the tracked moves inside, in their JSON form
};

// The text of a content control's properties, list items or data binding
// written from its record by its codec, as declaration_order_text gives it
// for their JSON form (none of them holds a "sourceOrdinal").
std::string declaration_order_text(const docx_parse::SdtProperties& properties);
std::string declaration_order_text(const std::vector<docx_parse::SdtListItem>& items);
std::string declaration_order_text(const docx_parse::SdtDataBinding& binding);

// None when the written text does not read back (the record's JSON form is
// then seeded instead).
std::optional<KeptText> kept_text(const docx_parse::SimpleField& field);
std::optional<KeptText> kept_text(const docx_parse::ComplexField& field);
std::optional<KeptText> kept_text(const docx_parse::Shape& shape);
std::optional<KeptText> kept_text(const docx_parse::Chart& chart);

}  // namespace docx_edit::seed
