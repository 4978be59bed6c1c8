#pragma once
// The clip group a primitive is painted in: its rectangle and opacity apply
// to every primitive of the group.

#include <optional>
#include <string>

#include "docx_layout/display_list/clip_rect.hpp"
#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct ClipGroupMetadata {
    std::optional<std::string> id;
    std::optional<ClipRect> clip;
    std::optional<DisplayNumber> opacity;
    bool operator==(const ClipGroupMetadata&) const = default;
};

extern const platform::json::RecordCodec<ClipGroupMetadata, 3> CLIP_GROUP;

}  // namespace docx_layout
