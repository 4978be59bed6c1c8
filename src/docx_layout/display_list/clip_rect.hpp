#pragma once
// A rectangle outside which a run is not painted; every side may be absent.

#include <optional>

#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct ClipRect {
    std::optional<DisplayNumber> x, y, w, h;
    bool operator==(const ClipRect&) const = default;
};

extern const platform::json::RecordCodec<ClipRect, 4> CLIP_RECT;

}  // namespace docx_layout
