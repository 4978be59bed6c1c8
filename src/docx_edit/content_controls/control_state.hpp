#pragma once
// The state of a content-control record of the editing document: its type,
// whether it is a text control holding a stored value, the values of the
// text controls nested in its content, and whether one record's state holds
// another's. The record writes use these to decide what a control keeps;
// none of them fails on a malformed record.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/crdt/value.hpp"

namespace docx_edit {

// "propertiesJson" longer than this is not parsed for the control type.
inline constexpr std::size_t MAX_PROPERTIES_JSON_BYTES = 1000000;

// The "sdtType" inside the "propertiesJson" of an "sdt" record, else the
// record's own "sdtType" text, else "richText".
std::string control_sdt_type(const platform::crdt::ValueMap& record);

// A "blockSdt" or "sdt" record of type richText or plainText whose "value"
// is neither null nor undefined.
bool control_has_text_value(const platform::crdt::ValueMap& record);

struct NestedControlValue {
    std::vector<std::uint64_t> path;  // index in each "content" array, outermost first
    platform::crdt::Array pair;       // the control's value, then its type
    bool operator==(const NestedControlValue&) const = default;
};

// Appends the text controls with a value nested in a "content" array, a
// control before the controls inside it; `path` is restored.
void collect_nested_control_values(const platform::crdt::Value* content,
                                   std::vector<std::uint64_t>& path,
                                   std::vector<NestedControlValue>& out);

// Whether the state of `second` is contained in that of `first`: its own
// text value, when it has one, equal to `first`'s, and every nested value
// of `second` found at the same path in `first`.
bool control_state_includes(const platform::crdt::ValueMap& first,
                            const platform::crdt::ValueMap& second);

}  // namespace docx_edit
