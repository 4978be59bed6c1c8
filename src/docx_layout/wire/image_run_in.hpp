#pragma once
// A picture among a paragraph's runs, as the build input carries it. Every
// field may be missing. Most pictures set few of the optional members, which
// are boxed so an image run keeps the run list compact. A shape drawn in the
// picture's place stays a value here: drawing reads it as a shape block when
// it draws the run, and draws a plain picture when that read fails.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/wire/anchor_in.hpp"
#include "docx_layout/wire/run_attrs_in.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ImageRunIn {
    std::string src;
    double width = 0;
    double height = 0;
    platform::Boxed<std::string> alt;
    platform::Boxed<std::string> shape_type;
    platform::Boxed<std::string> transform;  // a transform text, passed on as given
    platform::Boxed<std::string> wrap_type;
    platform::Boxed<std::string> display_mode;
    platform::Boxed<std::string> css_float;
    platform::Boxed<AnchorPosIn> position;
    std::optional<double> crop_top;
    std::optional<double> crop_right;
    std::optional<double> crop_bottom;
    std::optional<double> crop_left;
    std::optional<double> opacity;
    std::optional<double> rotation_deg;
    std::optional<bool> flip_h;
    std::optional<bool> flip_v;
    platform::Boxed<RotationBoundsIn> rotation_bounds;
    std::vector<platform::json::Value> effects;
    platform::Boxed<platform::json::Value> outline;
    std::optional<bool> decorative;
    platform::Boxed<HyperlinkIn> hyperlink;
    platform::Boxed<platform::json::Value> inline_shape;  // a shape block object, unread
    std::optional<bool> is_insertion;
    std::optional<bool> is_deletion;
    platform::Boxed<std::string> change_author;
    platform::Boxed<std::string> change_date;
    std::optional<double> change_revision_id;
    platform::Boxed<std::string> hlink_href;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    bool operator==(const ImageRunIn&) const = default;
};

extern const platform::json::RecordCodec<ImageRunIn, 32> IMAGE_RUN_IN;

}  // namespace docx_layout
