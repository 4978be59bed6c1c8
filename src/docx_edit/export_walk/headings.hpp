#pragma once
// Whether an exported paragraph is a heading: its outline level 0 to 8 from
// the paragraph itself, its style, the document defaults, or, when none
// sets one, a style id of the built-in "Heading1".."Heading9" form; and
// where the level came from.

#include <optional>
#include <string>

#include "docx_edit/structured/heading_list_facts.hpp"
#include "platform/crdt/value.hpp"

namespace docx_edit {
struct SourceSnapshot;
}

namespace docx_edit::walk {

struct OutlineInput {
    std::optional<double> direct_level;    // the mark's "outlineLevel"
    std::optional<double> original_level;  // "_originalFormatting"."outlineLevel"
    std::optional<std::string> style_id;   // the style under the chosen view
};

// Levels are numbers or big integers; anything else (digits in a text
// included) counts as absent.
OutlineInput read_outline_input(const platform::crdt::ValueMap& mark);

std::optional<HeadingInfo> resolve_heading(const OutlineInput& input,
                                           const SourceSnapshot* snapshot);

}  // namespace docx_edit::walk
