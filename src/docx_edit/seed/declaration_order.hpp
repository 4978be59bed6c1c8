#pragma once
// The declaration-order texts of embedded records. Shapes, charts, fields
// and content-control properties are kept in the editing document as JSON
// text in the model's own member order, yet the seeding walks a tree ordered
// by key. Once per seeding, the model's JSON text is parsed with its member
// order kept and every such object is filed under its key-sorted compact
// text; a record's text is then looked up by the text of the object in hand.
//
// `declaration_order_text` is also known as `model_json_text`.

#include <map>
#include <memory>
#include <string>

#include "docx_edit/seed/json_access.hpp"
#include "platform/json/content.hpp"

namespace docx_edit::seed {

// Key-sorted compact text to declaration-order text; the first object met
// with a given key supplies its entry.
using JsonTextMap = std::map<std::string, std::string, std::less<>>;
using SharedJsonTextMap = std::shared_ptr<const JsonTextMap>;

// Files the shapes, charts and fields of the tree, and the properties (with
// their data bindings and list items) of content controls, at any depth.
void walk_values(const platform::json::Content& value, JsonTextMap& map);
// Files one value under its key-sorted text unless that key is known.
void canonical_drawing_json(const platform::json::Content& value, JsonTextMap& map);

// The record text of an object in hand: the object without its
// "sourceOrdinal" members, looked up in the map by its compact text; a miss
// gives its own text in key order.
std::string declaration_order_text(const JsonValue& value, const JsonTextMap& map);

}  // namespace docx_edit::seed
