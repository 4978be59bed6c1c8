#pragma once
// A text box: its paragraphs, its box (fill, outline, inner margins) and
// the members that decide whether and where it floats. Its measure carries
// the measured lines of the paragraphs.

#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/anchor.hpp"
#include "docx_layout/input/block_id.hpp"
#include "docx_layout/input/box_edges.hpp"
#include "docx_layout/input/paragraph_block.hpp"
#include "docx_layout/input/sdt_group.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct TextBoxBlock {
    std::optional<std::vector<SdtGroup>> sdt_groups;
    BlockId id;
    double width = 0;
    std::optional<double> height;
    platform::Boxed<std::string> fill_color;
    platform::Boxed<double> outline_width;
    platform::Boxed<std::string> outline_color;
    platform::Boxed<std::string> outline_style;
    platform::Boxed<BoxEdges> margins;
    std::vector<ParagraphBlock> content;
    // "float", or one of the floating wrap types, makes the box float.
    std::optional<std::string> display_mode;
    platform::Boxed<std::string> css_float;
    std::optional<std::string> wrap_type;
    platform::Boxed<std::string> wrap_text;
    platform::Boxed<std::string> anchor_target;
    platform::Boxed<ImageRunPosition> position;
    platform::Boxed<double> dist_top;
    platform::Boxed<double> dist_bottom;
    platform::Boxed<double> dist_left;
    platform::Boxed<double> dist_right;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const TextBoxBlock&) const = default;
};

extern const platform::json::RecordCodec<TextBoxBlock, 22> TEXT_BOX_BLOCK;

}  // namespace docx_layout
