#pragma once
// Where an anchored picture or text box sits, and the room a rotated picture
// covers, as the build input carries them. A position is written with the
// layout input's six keys; pictures and text boxes keep only the two axes and
// the stacking height (a shape keeps all six, in the layout input's own
// ImageRunPosition). The layout input holds a picture's rotation bounds as it
// was given them, so this is where they are first read. Every field may be
// missing or null.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

// Declared relativeTo, posOffset, align: the array form takes them in that order.
struct AnchorAxisIn {
    std::optional<std::string> relative_to;
    std::optional<double> pos_offset;
    std::optional<std::string> align;
    bool operator==(const AnchorAxisIn&) const = default;
};

struct AnchorPosIn {
    std::optional<AnchorAxisIn> horizontal;
    std::optional<AnchorAxisIn> vertical;
    std::optional<std::uint64_t> relative_height;
    bool operator==(const AnchorPosIn&) const = default;
};

// A position's horizontal and vertical axis, each nullptr where not given.
inline std::pair<const AnchorAxisIn*, const AnchorAxisIn*> anchor_axes(
    const platform::Boxed<AnchorPosIn>& position) {
    if (!position) return {nullptr, nullptr};
    return {position->horizontal ? &*position->horizontal : nullptr,
            position->vertical ? &*position->vertical : nullptr};
}

struct RotationBoundsIn {
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> offset_x;
    std::optional<double> offset_y;
    bool operator==(const RotationBoundsIn&) const = default;
};

extern const platform::json::RecordCodec<AnchorAxisIn, 3> ANCHOR_AXIS_IN;
extern const platform::json::RecordCodec<AnchorPosIn, 3> ANCHOR_POS_IN;
extern const platform::json::RecordCodec<RotationBoundsIn, 4> ROTATION_BOUNDS_IN;

}  // namespace docx_layout
