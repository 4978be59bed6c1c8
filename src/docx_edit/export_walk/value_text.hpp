#pragma once
// How editing-document values become texts and JSON values: identifiers,
// names and kinds read out of records, and records compared or handed on
// as JSON.

#include <optional>
#include <string>

#include "platform/crdt/doc.hpp"
#include "platform/crdt/value.hpp"
#include "platform/json/value.hpp"

namespace docx_edit {

// A string unchanged; an integral finite number as every digit of its
// value; another number in its shortest form without an exponent ("NaN",
// "inf", "-inf" for the non-finite ones); a big integer in decimal. No text
// for a missing value, null, undefined, a boolean, bytes, an array or a map.
std::optional<std::string> value_as_text(const platform::crdt::Value* value);

// Integral numbers within the signed 64-bit range and big integers become
// integers, other finite numbers floats, non-finite ones null; bytes become
// arrays of integers. None when the value cannot be converted.
std::optional<platform::json::Value> crdt_value_to_json(const platform::crdt::Value& value);

// A record's entries as plain values, nested maps included; texts and other
// shared types are left out.
platform::crdt::ValueMap record_values(const platform::crdt::MapRef& record);
// The same but for the value under `left_out`, which is not read at all.
platform::crdt::ValueMap record_values_without(const platform::crdt::MapRef& record,
                                               std::string_view left_out);

}  // namespace docx_edit
