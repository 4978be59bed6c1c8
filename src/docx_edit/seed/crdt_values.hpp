#pragma once
// The border between the seed's JSON values and the editing document's CRDT
// values: the conversion of every value written, the member walk of record
// attributes, the read-back filters of record entries, and the rule that
// keeps only sound paragraph identity on a paragraph-mark record.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_edit/seed/attribute_values.hpp"
#include "platform/crdt/doc.hpp"

namespace docx_edit::seed {

// Null, booleans, floats and strings as themselves; integers within
// 2^53 - 1 in magnitude as numbers, other 64-bit ones as integers; an
// unsigned integer above 2^63 - 1 fails, naming the number.
std::expected<platform::crdt::Value, std::string> json_to_crdt_value(const JsonValue& value);

// Told of every member of every object inside a value as it is converted,
// at any depth: a reader of the members spares itself a walk of its own.
struct MemberWatch {
    void (*seen)(void* context, std::string_view key, const JsonValue& value) = nullptr;
    void* context = nullptr;
};
std::expected<platform::crdt::Value, std::string> json_to_crdt_value(const JsonValue& value,
                                                                     MemberWatch watch);

// The object's members in key order without the excluded names and null
// values, each in attribute form.
AttributeMap attribute_members(const JsonValue& object, std::span<const std::string_view> excluded);

using MapEntry = std::pair<std::string, platform::crdt::Out>;

// A plain value not named by one of the paragraph identity keys.
std::optional<std::pair<std::string, platform::crdt::Value>> identity_free_scalar_attribute(
    MapEntry entry);
// A plain value not named "_kind".
std::optional<std::pair<std::string, platform::crdt::Value>> kindless_scalar_attribute(
    MapEntry entry);
// A nested text.
std::optional<std::pair<std::string, platform::crdt::TextRef>> text_valued_attribute(
    MapEntry entry);

// Whether a paragraph-mark attribute stays: "paraOrigin" only as
// "synthetic", "sourceParaId" and "ooxmlParaId" only as sound paragraph IDs.
bool identity_attribute_is_kept(std::string_view name, const platform::crdt::Value& value);

}  // namespace docx_edit::seed
