#pragma once
// The content-control state tests the record writes rely on, handed in by
// the caller: they belong to the content-control reads, which sit above the
// editing document.

#include <functional>
#include <optional>
#include <string>

#include "platform/crdt/value.hpp"

namespace docx_edit {

// The record fields that make up a control's state: "value", "sdtType",
// "propertiesJson", "_kind" and "content", as plain values.
using ControlState = platform::crdt::ValueMap;

struct ControlStateRules {
    // Whether the two states hold the same control state.
    std::function<bool(const ControlState& first, const ControlState& second)> records_equal;
    // The control type of a state, when it names one.
    std::function<std::optional<std::string>(const ControlState&)> sdt_type;
};

inline constexpr const char* CONTROL_KEYS[] = {"value", "sdtType", "propertiesJson", "_kind",
                                               "content"};

}  // namespace docx_edit
