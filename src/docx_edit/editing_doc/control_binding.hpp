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

// (source part path, properties markup without its placeholder flag).
using ControlSourceKey = std::pair<std::string, std::string>;

// What the source scan records of a package control's content: the
// qualified names of what is not plain text (at most eight, in the order
// met), and whether it holds tracked changes, anything but text, or
// properties the model reads otherwise than the source.
struct ControlContentFacts {
    std::vector<std::string> names;
    bool tracked = false;
    bool non_text = false;
    bool properties_mismatch = false;
    friend bool operator==(const ControlContentFacts&, const ControlContentFacts&) = default;
};

// One source control of a key: its text (the paraId of its paragraph, or of
// the first paragraph of a block control's content) and its content facts.
struct SourceControlOccurrence {
    std::optional<std::string> text;
    ControlContentFacts details;
};

// A listed control's identity to (its key, the occurrence's position).
using ControlBindings = std::map<std::string, std::pair<ControlSourceKey, std::size_t>>;

ControlBindings bind_source_controls(
    const std::map<ControlSourceKey, std::vector<SourceControlOccurrence>>& source_controls,
    std::span<const ListedControl> listed,
    const std::function<std::optional<std::string>(std::string_view story)>& part_for_story);

}  // namespace docx_edit
