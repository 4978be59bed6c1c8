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

namespace json_records {
namespace json = platform::json;
inline constexpr auto CLIP_RECT =
    json::record<ClipRect>("ClipRect", json::field<&ClipRect::x>("x", DISPLAY_NUMBER).left_off(),
                           json::field<&ClipRect::y>("y", DISPLAY_NUMBER).left_off(),
                           json::field<&ClipRect::w>("w", DISPLAY_NUMBER).left_off(),
                           json::field<&ClipRect::h>("h", DISPLAY_NUMBER).left_off());
}  // namespace json_records

using json_records::CLIP_RECT;

}  // namespace docx_layout
