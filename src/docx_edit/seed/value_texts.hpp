#pragma once
// The texts the seeding makes of JSON values. Each caller uses exactly one of
// them; they differ in which numbers are written as integers and in how
// other numbers look:
// - json_scalar_to_text: a value parsed with its member order kept, written
//   in that order, numbers in the ECMAScript form (the declaration-order text
//   of embedded records);
// - json_value_text: the same rules over the key-ordered value tree;
// - json_value_to_text: the JSON writer's compact text (floats keep ".0");
// - json_scalar_to_attribute_text and number_to_attribute_text: a value
//   named inside story names and attributes (note ids, revision stamps).

#include <string>

#include "platform/json/content.hpp"
#include "platform/json/value.hpp"

namespace docx_edit::seed {

// Numbers: both zeros "0", NaN "NaN", infinities "Infinity"/"-Infinity",
// others ECMAScript Number-to-String; strings as escaped literals; arrays and
// objects compact, objects in their parsed member order.
std::string json_scalar_to_text(const platform::json::Content& value);
// The same text over the value tree, objects in key order.
std::string json_value_text(const platform::json::Value& value);
// The JSON text writer's compact form.
std::string json_value_to_text(const platform::json::Value& value);

// A string unchanged, null/true/false as words, an integral number of
// magnitude up to 2^53 - 1 as plain digits (-0 as "-0"), any other number
// as the JSON writer writes it, arrays and objects as compact JSON text.
std::string json_scalar_to_attribute_text(const platform::json::Value& value);
// A number: plain digits when finite, integral and of magnitude below 10^15,
// otherwise as the JSON writer writes it. Other kinds give the empty text.
std::string number_to_attribute_text(const platform::json::Value& number);

}  // namespace docx_edit::seed
