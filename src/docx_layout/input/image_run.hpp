#pragma once
// A picture among a paragraph's runs, inline or floating, possibly carrying
// a drawn shape. The shape holds paragraphs whose runs may hold pictures
// again, so the shape lives behind a box, and the members that need the
// shape's whole type are defined where it is known.

#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/anchor.hpp"
#include "docx_layout/input/cell_borders.hpp"
#include "docx_layout/input/hyperlink_info.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ShapeBlock;

// Most pictures set few of the optional members, which are boxed so that an
// image run stays about the size of a text run.
struct ImageRun {
    std::string src;
    double width = 0;
    double height = 0;
    platform::Boxed<std::string> alt;
    platform::Boxed<std::string> shape_type;
    platform::Boxed<std::string> transform;
    platform::Boxed<ImageRunPosition> position;
    platform::Boxed<std::string> wrap_type;
    platform::Boxed<std::string> display_mode;
    platform::Boxed<std::string> css_float;
    platform::Boxed<double> dist_top;
    platform::Boxed<double> dist_bottom;
    platform::Boxed<double> dist_left;
    platform::Boxed<double> dist_right;
    platform::Boxed<double> crop_top;
    platform::Boxed<double> crop_right;
    platform::Boxed<double> crop_bottom;
    platform::Boxed<double> crop_left;
    platform::Boxed<double> opacity;
    platform::Boxed<double> rotation_deg;
    platform::Boxed<platform::json::Value> rotation_bounds;
    platform::Boxed<std::string> wrap_text;
    platform::Boxed<std::vector<platform::json::Value>> wrap_polygon;
    platform::Boxed<platform::json::Value> effect_extent;
    platform::Boxed<std::vector<platform::json::Value>> effects;
    platform::Boxed<CellBorderSpec> outline;
    platform::Boxed<HyperlinkInfo> hyperlink;
    platform::Boxed<ShapeBlock> inline_shape;
    platform::Boxed<std::string> change_author;
    platform::Boxed<std::string> change_date;
    platform::Boxed<double> change_revision_id;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    std::optional<bool> flip_h;
    std::optional<bool> flip_v;
    std::optional<bool> allow_overlap;
    std::optional<bool> layout_in_cell;
    std::optional<bool> decorative;
    std::optional<bool> is_insertion;
    std::optional<bool> is_deletion;

    ImageRun();
    ImageRun(const ImageRun&);
    ImageRun(ImageRun&&) noexcept;
    ImageRun& operator=(const ImageRun&);
    ImageRun& operator=(ImageRun&&) noexcept;
    ~ImageRun();
    bool operator==(const ImageRun&) const;
};

// The keys in their declared order (not the members' order above).
extern const platform::json::RecordCodec<ImageRun, 40> IMAGE_RUN;

}  // namespace docx_layout
