#pragma once
// A text box as the build input carries it: its paragraphs, its box and
// where it floats. The assembly also writes the box's size, wrap sides,
// anchor target and distances, which placement has used up by now; they are
// skipped like any unknown key. The measured lines of the paragraphs come
// with the box's measure.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/wire/anchor_in.hpp"
#include "docx_layout/wire/paragraph_block_in.hpp"
#include "docx_layout/wire/sdt_group_in.hpp"
#include "docx_layout/wire/shape_paint_in.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct TextBoxBlockIn {
    std::vector<SdtGroupIn> sdt_groups;
    platform::json::Value id;  // as the layout input gave it, null included
    std::optional<std::string> fill_color;
    std::optional<double> outline_width;
    std::optional<std::string> outline_color;
    std::optional<std::string> outline_style;
    platform::Boxed<TextBoxMarginsIn> margins;
    std::vector<ParagraphBlockIn> content;
    std::optional<std::string> display_mode;
    std::optional<std::string> css_float;
    std::optional<std::string> wrap_type;
    platform::Boxed<AnchorPosIn> position;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    bool operator==(const TextBoxBlockIn&) const = default;
};

extern const platform::json::RecordCodec<TextBoxBlockIn, 14> TEXT_BOX_BLOCK_IN;

}  // namespace docx_layout
