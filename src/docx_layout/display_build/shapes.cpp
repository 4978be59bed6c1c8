// A placed drawing shape becomes a shape primitive (its outline mapped from
// the unit square onto its box, its fill, stroke and transform), then the
// primitives of its own text and of its group members, all tagged with the
// shape's content controls. Groups recurse only as deep as the build input
// nests, which the JSON reader's nesting budget bounds.

#include "docx_layout/display_build/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "docx_layout/display_build/block_index.hpp"
#include "docx_layout/display_build/content_controls.hpp"
#include "docx_layout/display_build/paragraph_lines.hpp"
#include "docx_layout/input/anchor_position.hpp"

namespace docx_layout {

namespace json = platform::json;

namespace {

// Maps the points of geometry path commands given as fractions of the box onto the page as v *
// size + origin, each rounded to three decimals; for example, with x = 100 and width = 50, an x of
// 0.5 becomes 125. std::visit selects the overload matching each command's kind.
struct ShapesMapper {
    double x, y, width, height;
    DisplayNumber map_x(const DisplayNumber& v) const {
        return round3_number(v.to_double() * width + x);
    }
    DisplayNumber map_y(const DisplayNumber& v) const {
        return round3_number(v.to_double() * height + y);
    }

    // Each point-bearing command keeps its kind and has every coordinate mapped. PathClose has no
    // point, so it passes through unchanged.
    ShapePathCommand operator()(const PathMove& c) const {
        return {PathMove{map_x(c.x), map_y(c.y)}};
    }
    ShapePathCommand operator()(const PathLine& c) const {
        return {PathLine{map_x(c.x), map_y(c.y)}};
    }
    ShapePathCommand operator()(const PathQuad& c) const {
        return {PathQuad{map_x(c.cpx), map_y(c.cpy), map_x(c.x), map_y(c.y)}};
    }
    ShapePathCommand operator()(const PathCubic& c) const {
        return {PathCubic{map_x(c.cp1x), map_y(c.cp1y), map_x(c.cp2x), map_y(c.cp2y), map_x(c.x),
                          map_y(c.y)}};
    }
    ShapePathCommand operator()(const PathClose&) const { return {PathClose{}}; }
};

// Returns the first engaged option in the order given, or nullopt when every option is empty, so
// callers list their fallbacks from most to least preferred.
std::optional<std::int64_t> shapes_first_of(
    std::initializer_list<std::optional<std::int64_t>> options) {
    for (const auto& option : options)
        if (option) return option;
    return std::nullopt;
}

// Returns null for a null or non-object value, so lookups can be chained, as the scene root id
// lookup below does, without checking each step.
const json::Value* shapes_member(const json::Value* value, std::string_view key) {
    if (!value || !value->is_object()) return nullptr;
    return value->as_object().find(key);
}

// A member that is absent or not a number reads as 0.0.
double shapes_number_member(const json::Value* object, std::string_view key) {
    const json::Value* member = shapes_member(object, key);
    return member && member->is_number() ? member->to_double() : 0.0;
}

// Document positions prefer the placement's doc position, then its pm position, then the shape's
// own doc position, then its pm position. For example, a placement with only pm_start = 12 yields
// doc_start 12 even when the shape has its own doc_start.
PrimitiveMetadata shapes_metadata(const ShapePlacement& placement, const ShapeBlockIn& shape) {
    PrimitiveMetadata metadata;
    metadata.doc_start =
        shapes_first_of({placement.doc_start, placement.pm_start, shape.doc_start, shape.pm_start});
    metadata.doc_end =
        shapes_first_of({placement.doc_end, placement.pm_end, shape.doc_end, shape.pm_end});
    // Without a placement id, block_id and block_key stay unset.
    if (placement.id) {
        BlockIdentity identity = block_identity(*placement.id);
        metadata.block_id = std::move(identity.block_id);
        metadata.block_key = std::move(identity.block_key);
    }
    // Only a shape with content-control groups gets an sdt path; sdt copies the path's last entry.
    if (!shape.sdt_groups.empty()) {
        metadata.sdt_path = sdt_path_from_groups(shape.sdt_groups);
        metadata.sdt = clone_sdt_attrs(metadata.sdt_path.back());
    }
    metadata.aria_label = shape.title;
    metadata.aria_description = shape.description;
    // An absent hidden flag counts as visible, and hidden_object is only ever set to true here.
    if (shape.hidden.value_or(false)) metadata.hidden_object = true;
    metadata.logical_order = shape.relative_height;
    // group_id is set only when the shape has a scene whose "root" object has a string "id". A
    // missing scene, root or id leaves it unset.
    if (const json::Value* id =
            shapes_member(shapes_member(shape.scene ? &*shape.scene : nullptr, "root"), "id");
        id && id->is_string())
        metadata.group_id = std::string(id->as_string());
    if (shape.fill) metadata.fill_paint = shape_fill_paint(&*shape.fill);
    if (shape.stroke) metadata.stroke_paint = stroke_paint(*shape.stroke);
    metadata.effects = shape.effects;
    metadata.effect_extent = shape.effect_extent;
    metadata.drawing_scene = shape.scene;
    metadata.text_body_properties = shape.text_body_properties;
    return metadata;
}

ShapePrimitive shapes_primitive(const ShapePlacement& placement, const ShapeBlockIn& shape) {
    ShapePrimitive primitive;
    primitive.x = round3_number(placement.x);
    primitive.y = round3_number(placement.y);
    primitive.w = round3_number(placement.width);
    primitive.h = round3_number(placement.height);
    // The mapper takes the unrounded placement, so path points are rounded once, after mapping,
    // rather than built from an already rounded box.
    ShapesMapper mapper{placement.x, placement.y, placement.width, placement.height};
    primitive.geometry_path.reserve(shape.geometry_path.size());
    for (const ShapePathCommand& command : shape.geometry_path)
        primitive.geometry_path.push_back(std::visit(mapper, command.command));

    // A fill of type "none" paints nothing. Any other fill without a color falls back to
    // "#ffffff".
    if (shape.fill && shape.fill->type != "none")
        primitive.fill = shape.fill->color.value_or("#ffffff");

    // A stroke is skipped only when a width is given and it is not positive. A stroke with no
    // width is drawn 1 wide in "#000000" unless it has a color. A dash is kept only when it is
    // non-empty and not "solid".
    if (shape.stroke && !(shape.stroke->width && *shape.stroke->width <= 0)) {
        const ShapeStrokeIn& stroke = *shape.stroke;
        ShapeStrokePrimitive out{.color = stroke.color.value_or("#000000"),
                                 .width = round3_number(stroke.width.value_or(1.0))};
        if (stroke.dash && !stroke.dash->empty() && *stroke.dash != "solid") out.dash = stroke.dash;
        primitive.stroke = std::move(out);
    }

    if (shape.transform) {
        ShapeTransformPrimitive transform{.flip_h = shape.transform->flip_h.value_or(false),
                                          .flip_v = shape.transform->flip_v.value_or(false)};
        // A NaN rotation differs from 0 and is written as 0.
        if (shape.transform->rotation && *shape.transform->rotation != 0)
            transform.rotation = round3_number(*shape.transform->rotation);
        // A transform is attached only when it changes something. Rotation 0 with no flips leaves
        // primitive.transform unset.
        if (transform.rotation || transform.flip_h || transform.flip_v)
            primitive.transform = transform;
    }

    // An explicit decorative flag wins. Otherwise the shape counts as decorative only when it has
    // no title, no description and no inner paragraphs.
    primitive.decorative =
        shape.decorative.value_or(!shape.title && !shape.description && shape.inner_text.empty());
    primitive.metadata = shapes_metadata(placement, shape);
    return primitive;
}

// Stacks the shape's paragraphs inside the margins read from text_body_properties, each margin
// defaulting to 0. The stack starts at the top, or is shifted down for the anchors "middle" and
// "bottom"; any other anchor keeps it at the top.
void shapes_text_body(std::vector<Primitive>& primitives, const ShapePlacement& placement,
                      const ShapeBlockIn& shape, const BuildContext& context) {
    const json::Value* properties =
        shape.text_body_properties ? &*shape.text_body_properties : nullptr;
    const json::Value* margins = shapes_member(properties, "margins");
    double left = 0, right = 0, top = 0, bottom = 0;
    if (margins && margins->is_object()) {
        left = shapes_number_member(margins, "left");
        right = shapes_number_member(margins, "right");
        top = shapes_number_member(margins, "top");
        bottom = shapes_number_member(margins, "bottom");
    }
    double text_height = 0;
    for (const ParagraphExtentIn& measure : shape.inner_measures)
        text_height += measure.total_height;
    // Example: height 100 with top and bottom margins of 10 leaves room 80. With 50 of text,
    // "middle" gives offset 15 and "bottom" gives 30. Text taller than the room gives offset 0, so
    // it starts at the top margin and runs past the bottom.
    double room = std::max(0.0, placement.height - top - bottom);
    double offset = 0;
    if (const json::Value* anchor = shapes_member(properties, "anchor");
        anchor && anchor->is_string()) {
        if (anchor->as_string() == "middle") offset = std::max(0.0, (room - text_height) / 2);
        if (anchor->as_string() == "bottom") offset = std::max(0.0, room - text_height);
    }

    double y = placement.y + top + offset;
    // Only indices that have both a paragraph and a measure are painted; extra entries on either
    // side are dropped.
    std::size_t count = std::min(shape.inner_text.size(), shape.inner_measures.size());
    for (std::size_t i = 0; i < count; ++i) {
        const ParagraphBlockIn& paragraph = shape.inner_text[i];
        const ParagraphExtentIn& measure = shape.inner_measures[i];
        ParagraphFragmentIn fragment;
        fragment.block_id = paragraph.id;
        fragment.x = placement.x + left;
        fragment.y = y;
        fragment.width = std::max(0.0, placement.width - left - right);
        fragment.height = measure.total_height;
        fragment.from_line = 0;
        fragment.to_line = measure.lines.size();
        fragment.pm_start = paragraph.pm_start;
        fragment.pm_end = paragraph.pm_end;
        emit_paragraph_lines(primitives, fragment, paragraph, measure.lines, context,
                             ParagraphPlacement{.x = fragment.x, .y = fragment.y});
        y += measure.total_height;
    }
}

}  // namespace

std::optional<json::Value> shape_fill_paint(const ShapeFillIn* fill) {
    if (!fill) return std::nullopt;
    return fill_paint(*fill);
}

// Pushes the shape's own primitive first, then its text, then each group member through this same
// function. tag_content_controls then runs over everything from `first` on, so nested members also
// carry the outer shape's controls.
void paint_shape(std::vector<Primitive>& primitives, const ShapePlacement& placement,
                 const ShapeBlockIn& shape, const BuildContext& context) {
    std::size_t first = primitives.size();
    primitives.push_back(Primitive{shapes_primitive(placement, shape)});
    if (!shape.inner_text.empty()) shapes_text_body(primitives, placement, shape, context);
    for (const ShapeBlockIn& member : shape.children) {
        // A member's box is offset from its parent's top-left by its x and y (absent counts as 0)
        // and keeps its own width and height unscaled. Its doc positions fall back to its pm
        // positions. The id points into `member`, which outlives this call.
        ShapePlacement inner{
            .doc_start = member.doc_start ? member.doc_start : member.pm_start,
            .doc_end = member.doc_end ? member.doc_end : member.pm_end,
            .pm_start = member.pm_start,
            .pm_end = member.pm_end,
            .id = &member.id,
            .x = placement.x + member.x.value_or(0),
            .y = placement.y + member.y.value_or(0),
            .width = member.width,
            .height = member.height,
        };
        paint_shape(primitives, inner, member, context);
    }
    tag_content_controls(primitives, first, shape.sdt_groups);
}

// Copies the fragment's positions, id and box into a placement and paints it the same way.
void paint_shape(std::vector<Primitive>& primitives, const ShapeFragmentIn& fragment,
                 const ShapeBlockIn& shape, const BuildContext& context) {
    paint_shape(primitives,
                ShapePlacement{.doc_start = fragment.doc_start,
                               .doc_end = fragment.doc_end,
                               .pm_start = fragment.pm_start,
                               .pm_end = fragment.pm_end,
                               .id = &fragment.block_id,
                               .x = fragment.x,
                               .y = fragment.y,
                               .width = fragment.width,
                               .height = fragment.height},
                shape, context);
}

void paint_anchored_shape(std::vector<Primitive>& primitives, const ShapeBlockIn& shape,
                          const BuildContext& context, const PageIn& page, double width,
                          double height, double y) {
    // The frame's column is the page's text area between the left and right margins, with the
    // cursor at `y` and no remaining height. Page parity comes from context.page_number, where an
    // odd number gives odd_page.
    const AnchorFrame frame = on_page(
        {
            .column_x = page.margins.left,
            .cursor_y = y,
            .column_width = page.size.w - page.margins.left - page.margins.right,
            .remaining_height = 0,
            .odd_page = context.page_number % 2 == 1,
        },
        page);
    // A shape with no position passes null, leaving the choice of point to
    // resolve_anchor_position; the shape is then painted at that point with the given size.
    const AnchorPoint point =
        resolve_anchor_position(shape.position ? &*shape.position : nullptr, frame, width, height);
    paint_shape(primitives,
                ShapePlacement{.doc_start = shape.doc_start,
                               .doc_end = shape.doc_end,
                               .pm_start = shape.pm_start,
                               .pm_end = shape.pm_end,
                               .id = &shape.id,
                               .x = point.x,
                               .y = point.y,
                               .width = width,
                               .height = height},
                shape, context);
}

}  // namespace docx_layout
