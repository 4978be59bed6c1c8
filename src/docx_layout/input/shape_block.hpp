#pragma once
// A drawn shape: its outline path, paint and transform (passed on as given
// for the display-list build to type), its own text with that text's
// measures, the shapes of a group, and its anchoring. Met as a block of the
// measured list, as the inline shape of a picture, and as a group's child;
// the last two carry no "kind".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/anchor.hpp"
#include "docx_layout/input/block_extent.hpp"
#include "docx_layout/input/block_id.hpp"
#include "docx_layout/input/box_edges.hpp"
#include "docx_layout/input/paragraph_block.hpp"
#include "docx_layout/input/sdt_group.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ShapeBlock {
    std::optional<std::vector<SdtGroup>> sdt_groups;
    BlockId id;
    std::string shape_type;
    std::vector<platform::json::Value> geometry_path;  // path commands, as given
    platform::Boxed<platform::json::Value> fill;
    platform::Boxed<platform::json::Value> stroke;
    platform::Boxed<platform::json::Value> transform;
    double width = 0;
    double height = 0;
    platform::Boxed<double> x;
    platform::Boxed<double> y;
    platform::Boxed<std::vector<ParagraphBlock>> inner_text;
    platform::Boxed<std::vector<ParagraphExtent>> inner_measures;  // parallel to inner_text
    std::vector<ShapeBlock> children;                              // a group's members
    platform::Boxed<platform::json::Value> scene;
    platform::Boxed<std::vector<platform::json::Value>> effects;
    platform::Boxed<platform::json::Value> text_body_properties;
    platform::Boxed<BoxEdges> wrap_distances;
    // Its presence anchors the shape; the stacking comes from the shape's own
    // relative_height and behind_doc, not from those inside it.
    platform::Boxed<ImageRunPosition> position;
    platform::Boxed<std::string> wrap_type;
    platform::Boxed<std::string> wrap_text;
    std::optional<std::uint64_t> relative_height;
    std::optional<bool> behind_doc;
    std::optional<bool> decorative;
    platform::Boxed<std::string> title;
    platform::Boxed<std::string> description;
    std::optional<double> doc_start;
    std::optional<double> doc_end;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const ShapeBlock&) const = default;
};

// Written with no "kind": the block union adds it where a shape is a block.
extern const platform::json::RecordCodec<ShapeBlock, 30> SHAPE_BLOCK;

}  // namespace docx_layout
