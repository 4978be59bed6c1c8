#pragma once
// The value rules every seeded attribute obeys. Whatever the seeding stores
// as a record or text attribute is first brought into attribute form (no
// object member is null, at any depth); flag-like model members are read
// with `truthy`; and two attribute values are equal only when their numbers
// are held in the same kind (the integer 2 is not the float 2.0).

#include "docx_edit/seed/json_access.hpp"
#include "platform/json/value.hpp"

namespace docx_edit::seed {

// A record's attributes: members in key byte order, in attribute form.
using AttributeMap = platform::json::Object;

// Drops every null object member at every depth; array elements, null ones
// included, all stay. An object left empty stays as an empty object.
JsonValue json_to_attribute_value(JsonValue value);

// The members of the value's attribute form when it is an object; any other
// value gives an empty map.
AttributeMap attribute_value_of(JsonValue value);

// The truth test of flag-like members: false for a missing member, null,
// false, a number equal to zero and the empty text; true otherwise (NaN, any
// non-empty text, every array and object).
bool truthy(const JsonValue* value);

// Same kind and same contents; numbers compare within their own kind.
inline bool attribute_value_eq(const JsonValue& a, const JsonValue& b) {
    return a == b;
}

}  // namespace docx_edit::seed
