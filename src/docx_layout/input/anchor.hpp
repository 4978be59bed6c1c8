#pragma once
// Where a floating object sits: the placement along each axis, an anchored
// position made of two axes and a stacking order, and the anchor of a
// block-level picture. Lengths are px; nothing is tested beyond JSON types.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

// A present, finite offset wins over the alignment; with neither the object
// sits at the start of its frame (the column, or the paragraph).
struct AxisPosition {
    std::optional<std::string> align;
    std::optional<double> pos_offset;
    std::optional<std::string> relative_to;  // the frame
    bool operator==(const AxisPosition&) const = default;
};

struct ImageRunPosition {
    std::optional<AxisPosition> horizontal;
    std::optional<AxisPosition> vertical;
    std::optional<bool> use_simple_pos;
    // The point itself ("x", "y" in page px) when use_simple_pos is true.
    std::optional<platform::json::Value> simple_pos;
    std::optional<std::uint64_t> relative_height;  // larger in front
    std::optional<bool> behind_doc;
    bool operator==(const ImageRunPosition&) const = default;
};

// A picture block floats only when is_anchored is true: at its position
// when given, else at the page offsets.
struct ImageAnchor {
    std::optional<bool> is_anchored;
    std::optional<double> offset_h;
    std::optional<double> offset_v;
    std::optional<bool> behind_doc;
    platform::Boxed<ImageRunPosition> position;
    std::optional<std::uint64_t> relative_height;
    std::optional<bool> allow_overlap;  // an explicit false keeps the picture clear of others
    std::optional<bool> layout_in_cell;
    std::optional<std::string> wrap_type;
    std::optional<std::string> wrap_text;
    std::optional<std::vector<platform::json::Value>> wrap_polygon;
    bool operator==(const ImageAnchor&) const = default;
};

extern const platform::json::RecordCodec<AxisPosition, 3> AXIS_POSITION;
extern const platform::json::RecordCodec<ImageRunPosition, 6> IMAGE_RUN_POSITION;
extern const platform::json::RecordCodec<ImageAnchor, 11> IMAGE_ANCHOR;

}  // namespace docx_layout
