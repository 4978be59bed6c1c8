#pragma once
// One paragraph of the document: its identity, its runs, its attributes and
// its range in the caller's positions. Held by value wherever it stands: in
// the measured list, in a table cell, in a shape's text or a text box.

#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/block_id.hpp"
#include "docx_layout/input/paragraph_attrs.hpp"
#include "docx_layout/input/run.hpp"
#include "docx_layout/input/sdt_group.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct ParagraphBlock {
    std::optional<std::vector<SdtGroup>> sdt_groups;
    BlockId id;
    std::optional<std::string> para_id;
    std::vector<Run> runs;  // the typeset lines index into it
    // Absent differs from present with nothing set ("attrs": null, "attrs": {}).
    platform::Boxed<ParagraphAttrs> attrs;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const ParagraphBlock&) const = default;
};

// Also the reader of a shape's text and a text box's content, whose
// paragraphs carry no "kind".
extern const platform::json::RecordCodec<ParagraphBlock, 7> PARAGRAPH_BLOCK;

}  // namespace docx_layout
