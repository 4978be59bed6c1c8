#pragma once
// The frame of a primitive's content; every side may be absent.

#include <optional>

#include "docx_layout/display_list/display_number.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct ContentFrame {
    std::optional<DisplayNumber> x, y, w, h;
    bool operator==(const ContentFrame&) const = default;
};

extern const platform::json::RecordCodec<ContentFrame, 4> CONTENT_FRAME;

}  // namespace docx_layout
