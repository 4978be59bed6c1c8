#pragma once
// The value rules every seeded attribute obeys. Whatever the seeding stores
// as a record or text attribute is first brought into attribute form (no
// object member is null, at any depth); flag-like model members are read
// with `truthy`; and two attribute values are equal only when their numbers
// are held in the same kind (the integer 2 is not the float 2.0).

#include "docx_edit/seed/json_access.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_edit::seed {

// A record's attributes: members in key byte order, in attribute form.
using AttributeMap = platform::json::Object;

// Drops every null object member at every depth; array elements, null ones
// included, all stay. An object left empty stays as an empty object.
JsonValue json_to_attribute_value(JsonValue value);

// The value with no spare room in its objects, at any depth: a record's
// writer reserves one member more than it writes in each object (for a
// union's tag), which a value kept until its story is written should not
// carry.
JsonValue without_spare_room(JsonValue value);
// The same for the JSON form of a record written by its table, the
// record's own object sized as it is written.
JsonValue record_value_without_spare_room(const platform::json::RecordShape& shape,
                                          const void* record);
template <class R, std::size_t N>
JsonValue record_value_without_spare_room(const platform::json::RecordCodec<R, N>& codec,
                                          const R& record) {
    return record_value_without_spare_room(codec.shape(), &record);
}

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
