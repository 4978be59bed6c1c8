#pragma once
// Listed content controls tied back to their occurrences in the source
// package: controls of one part with the same properties markup bind to
// that markup's occurrences only when the two lists agree, control by
// control, in number and in text.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_edit/source/source_controls.hpp"

namespace docx_edit {

// What the binding reads of a listed control.
struct ListedControl {
    std::optional<std::string> identity;  // none: the control is never recorded
    std::string story;
    std::optional<std::string> text;  // as the listing reports it
    std::uint8_t kind_code = 0;       // 3 is never bound
    bool excluded = false;
    std::optional<std::string> raw_properties_xml;
};

ControlBindings bind_source_controls(
    const ControlFacts& source_controls,
    std::span<const ListedControl> listed,
    const std::function<std::optional<std::string>(std::string_view story)>& part_for_story);

}  // namespace docx_edit
