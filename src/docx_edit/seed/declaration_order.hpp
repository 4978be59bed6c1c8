#pragma once
// The declaration-order texts of embedded records. Shapes, charts, fields
// and content-control properties are kept in the editing document as JSON
// text in the model's own member order, yet the seeding walks a tree ordered
// by key. The object in hand is read back as its model record and written by
// that record's own codec, whose field table holds the member order.
//
// `declaration_order_text` is also known as `model_json_text`.

#include <cstdint>
#include <string>

#include "docx_edit/seed/json_access.hpp"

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

}  // namespace docx_edit::seed
