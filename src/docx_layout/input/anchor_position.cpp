/*
 * Turns an anchor's per-axis settings into a top-left point on the page. Each axis first picks a
 * band, a start and an end along that axis, from the frame and the relativeTo name. It then places
 * the object in that band by offset, by alignment, or at the band start. resolve_anchor_position
 * adds the simplePos shortcut and resolves the two axes independently.
 */
#include "docx_layout/input/anchor_position.hpp"

#include <cmath>
#include <optional>
#include <string_view>

namespace docx_layout {

namespace {

struct AnchorBand {
    double start = 0;
    double end = 0;
};

// Unknown names, like "column", fall to the column band; with a page width of 816 and margins of
// 96, "margin" gives 96 to 720.
AnchorBand anchor_horizontal_band(const AnchorFrame& f, std::string_view reference) {
    if (reference == "page") return {0, f.page_width};
    if (reference == "margin") return {f.left, f.page_width - f.right};
    if (reference == "leftMargin") return {0, f.left};
    if (reference == "rightMargin") return {f.page_width - f.right, f.page_width};
    // Inside is the left margin on odd pages and the right one on even pages; outside is the
    // reverse.
    if (reference == "insideMargin")
        return f.odd_page ? AnchorBand{0, f.left}
                          : AnchorBand{f.page_width - f.right, f.page_width};
    if (reference == "outsideMargin")
        return f.odd_page ? AnchorBand{f.page_width - f.right, f.page_width}
                          : AnchorBand{0, f.left};
    return {f.column_x, f.column_x + f.column_width};
}

// Any other name, including "paragraph", spans from the cursor down the remaining height.
AnchorBand anchor_vertical_band(const AnchorFrame& f, std::string_view reference) {
    if (reference == "page") return {0, f.page_height};
    if (reference == "margin") return {f.top, f.page_height - f.bottom};
    if (reference == "topMargin") return {0, f.top};
    if (reference == "bottomMargin") return {f.page_height - f.bottom, f.page_height};
    return {f.cursor_y, f.cursor_y + f.remaining_height};
}

// A missing key, a non-number, NaN and infinity all read as absent, so the caller's fallback
// applies.
std::optional<double> anchor_finite_number(const platform::json::Value* value) {
    if (!value || !value->is_number()) return std::nullopt;
    const double number = value->to_double();
    if (!std::isfinite(number)) return std::nullopt;
    return number;
}

}  // namespace

double resolve_anchor_axis(const AnchorFrame& frame, double width, double height,
                           const AxisPosition* axis, bool horizontal) {
    // With no axis or no relativeTo, the horizontal axis measures from the column and the vertical
    // one from the paragraph.
    std::string_view reference = horizontal ? "column" : "paragraph";
    if (axis && axis->relative_to) reference = *axis->relative_to;
    const AnchorBand band = horizontal ? anchor_horizontal_band(frame, reference)
                                       : anchor_vertical_band(frame, reference);
    if (!axis) return band.start;
    const double size = horizontal ? width : height;
    // A finite offset wins even when align is also set; a NaN offset falls through to align.
    if (axis->pos_offset && std::isfinite(*axis->pos_offset)) return band.start + *axis->pos_offset;
    if (!axis->align) return band.start;
    const std::string_view align = *axis->align;
    // In the 96..720 band, an object 200 wide is centred at 96 + (624 - 200) * 0.5 = 308.
    if (align == "center") return band.start + (band.end - band.start - size) * 0.5;
    if (align == "right" || align == "bottom" || align == "outside") return band.end - size;
    if (align == "inside") return frame.odd_page ? band.start : band.end - size;
    return band.start;
}

AnchorPoint resolve_anchor_position(const ImageRunPosition* anchor, const AnchorFrame& frame,
                                    double width, double height) {
    if (!anchor) return {frame.column_x, resolve_anchor_axis(frame, width, height, nullptr, false)};
    // simplePos is used only when the flag is true and the value is an object; each coordinate
    // falls back on its own, and the object's size is not applied.
    if (anchor->use_simple_pos.value_or(false) && anchor->simple_pos &&
        anchor->simple_pos->is_object()) {
        const auto& point = *anchor->simple_pos;
        return {anchor_finite_number(point.find("x")).value_or(frame.column_x),
                anchor_finite_number(point.find("y")).value_or(frame.cursor_y)};
    }
    const AxisPosition* horizontal = anchor->horizontal ? &*anchor->horizontal : nullptr;
    const AxisPosition* vertical = anchor->vertical ? &*anchor->vertical : nullptr;
    return {resolve_anchor_axis(frame, width, height, horizontal, true),
            resolve_anchor_axis(frame, width, height, vertical, false)};
}

}  // namespace docx_layout
