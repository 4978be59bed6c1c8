#pragma once
// A picture standing as a block of its own, as the build input carries it.
// The assembly also writes the picture's anchor, which placement has used up
// by now; it is skipped like any unknown key.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/wire/anchor_in.hpp"
#include "docx_layout/wire/edge_lengths_in.hpp"
#include "docx_layout/wire/sdt_group_in.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ImageBlockIn {
    std::vector<SdtGroupIn> sdt_groups;
    platform::json::Value id;  // as the layout input gave it, null included
    std::string src;
    double width = 0;
    double height = 0;
    std::optional<std::string> alt;
    std::optional<std::string> shape_type;
    std::optional<std::string> transform;  // a transform text, passed on as given
    std::optional<double> opacity;
    std::optional<double> rotation_deg;
    std::optional<bool> flip_h;
    std::optional<bool> flip_v;
    platform::Boxed<RotationBoundsIn> rotation_bounds;
    std::optional<std::string> hlink_href;
    std::optional<std::string> hlink_title;
    std::optional<bool> decorative;
    platform::Boxed<CropIn> crop;
    std::vector<platform::json::Value> effects;
    platform::Boxed<platform::json::Value> outline;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    bool operator==(const ImageBlockIn&) const = default;
};

extern const platform::json::RecordCodec<ImageBlockIn, 21> IMAGE_BLOCK_IN;

}  // namespace docx_layout
