#pragma once
// A picture standing as a block of its own, in the flow or anchored.

#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/anchor.hpp"
#include "docx_layout/input/block_id.hpp"
#include "docx_layout/input/cell_borders.hpp"
#include "docx_layout/input/sdt_group.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ImageBlock {
    std::optional<std::vector<SdtGroup>> sdt_groups;
    BlockId id;
    std::string src;
    double width = 0;
    double height = 0;
    platform::Boxed<std::string> alt;
    platform::Boxed<std::string> shape_type;
    platform::Boxed<std::string> transform;
    std::optional<double> opacity;
    std::optional<double> rotation_deg;
    std::optional<bool> flip_h;
    std::optional<bool> flip_v;
    platform::Boxed<platform::json::Value> rotation_bounds;
    // Floats the picture when present with is_anchored true; never passed to
    // the display-list build.
    platform::Boxed<ImageAnchor> anchor;
    platform::Boxed<std::string> hlink_href;
    platform::Boxed<std::string> hlink_title;
    std::optional<bool> decorative;
    platform::Boxed<platform::json::Value> crop;
    platform::Boxed<std::vector<platform::json::Value>> effects;
    platform::Boxed<CellBorderSpec> outline;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const ImageBlock&) const = default;
};

extern const platform::json::RecordCodec<ImageBlock, 22> IMAGE_BLOCK;

}  // namespace docx_layout
