#pragma once
// A drawn shape as the build input carries it: its outline, paint and
// transform read into records, its own text with that text's measures, the
// members of a group (each a whole shape again) and its anchoring. Met as a
// block of the measured list (beneath the "shape" kind), as a group's child,
// and as the inline shape of an image run, which drawing reads from the
// value tree with the same description when it draws the run.
//
// Groups nest only as deep as the value tree itself (its nesting budget);
// the reader adds none of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_list/shape_path_command.hpp"
#include "docx_layout/input/anchor.hpp"
#include "docx_layout/wire/measure_in.hpp"
#include "docx_layout/wire/paragraph_block_in.hpp"
#include "docx_layout/wire/sdt_group_in.hpp"
#include "docx_layout/wire/shape_paint_in.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ShapeBlockIn {
    std::vector<SdtGroupIn> sdt_groups;
    platform::json::Value id;  // as the layout input gave it, null included
    std::optional<std::string> shape_type;
    std::vector<ShapePathCommand> geometry_path;  // in the unit square of the box
    platform::Boxed<ShapeFillIn> fill;
    platform::Boxed<ShapeStrokeIn> stroke;
    platform::Boxed<ShapeTransformIn> transform;
    double width = 0;
    double height = 0;
    std::optional<double> x;
    std::optional<double> y;
    std::vector<ParagraphBlockIn> inner_text;
    std::vector<ParagraphExtentIn> inner_measures;  // one per paragraph; lengths not compared
    std::vector<ShapeBlockIn> children;             // a group's members, in order
    platform::Boxed<platform::json::Value> scene;
    std::vector<platform::json::Value> effects;
    platform::Boxed<platform::json::Value> effect_extent;
    platform::Boxed<platform::json::Value> text_body_properties;
    std::optional<std::uint64_t> relative_height;
    std::optional<bool> decorative;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<bool> hidden;
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    platform::Boxed<ImageRunPosition> position;  // present for an anchored shape
    std::optional<bool> behind_doc;
    std::optional<std::string> wrap_type;
    bool operator==(const ShapeBlockIn&) const = default;
};

extern const platform::json::RecordCodec<ShapeBlockIn, 30> SHAPE_BLOCK_IN;

}  // namespace docx_layout
