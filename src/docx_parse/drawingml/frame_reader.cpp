/*
 * Reads the frame of a drawing element (wp:inline or wp:anchor) into a Shape, or into a Chart's
 * frame properties. find_drawing_frame locates the frame and its graphicData. read_shape_frame
 * reads a single shape directly; for a group or canvas it builds a DrawingScene and flattens the
 * scene's root to a Shape. It then overlays the frame's extent, anchor position and wrap, docPr
 * properties and effect extent. resolve_shape_picture_sources walks a finished shape, its children
 * and its scene to attach media sources to picture fills. Its recursion with resolve_node_sources
 * shares a single depth cap.
 */
#include "docx_parse/drawingml/frame_reader.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/drawingml/anchor_reader.hpp"
#include "docx_parse/drawingml/scene_reader.hpp"
#include "docx_parse/drawingml/scene_shape.hpp"
#include "docx_parse/drawingml/shape_reader.hpp"
#include "docx_parse/package_parts/media.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_parse::drawingml {

namespace {

// Caps the mutual recursion of resolve_shape_picture_sources and resolve_node_sources. Each adds
// one per level, so pictures nested deeper stay unresolved.
constexpr int MAX_SOURCE_DEPTH = 32;

bool is_shape_name(std::string_view local) {
    return local == "sp" || local == "cxnSp" || local == "wsp";
}

bool is_group_name(std::string_view local) {
    return local == "spTree" || local == "grpSp" || local == "wgp" || local == "wpc";
}

// An unsigned integer after a "0x", "0b" or "0o" prefix, one '+' allowed.
std::optional<double> prefixed_integer(std::string_view text) {
    // The text needs a '0' followed by a prefix letter. "0x" alone passes this check and is
    // refused below because its digits are empty.
    if (text.size() < 2 || text[0] != '0') return std::nullopt;
    int base = 0;
    switch (text[1]) {
        case 'x':
        case 'X':
            base = 16;
            break;
        case 'b':
        case 'B':
            base = 2;
            break;
        case 'o':
        case 'O':
            base = 8;
            break;
        default:
            return std::nullopt;
    }
    std::string_view digits = text.substr(2);
    // A '+' is allowed after the prefix ("0x+1F") because from_chars accepts no sign. A '-' makes
    // the unsigned from_chars fail.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    // A value too large for 64 bits makes from_chars report an error, so the result is nothing.
    // For example, "0x1F" gives 31.
    if (digits.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return static_cast<double>(value);
}

bool has_integer_prefix(std::string_view text) {
    return text.size() >= 2 && text[0] == '0' &&
           std::string_view("xXbBoO").find(text[1]) != std::string_view::npos;
}

// A chart anchor's stacking order: prefixed integers or a decimal number.
std::optional<double> chart_relative_height(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    // Unicode space is trimmed first, unlike whole_decimal, which refuses surrounding space.
    const std::string_view trimmed = platform::unicode::trim_unicode_space(*text);
    if (trimmed.empty()) return std::nullopt;
    // A prefixed value that fails to parse gives nothing rather than falling back to decimal, so
    // "0x" and "0b2" both yield nothing.
    if (has_integer_prefix(trimmed)) return prefixed_integer(trimmed);
    return whole_decimal(trimmed);
}

void apply_doc_properties(Shape& shape, DrawingScene* scene, const XmlElement& doc_pr) {
    const auto replace_text = [&](std::optional<std::string>& field, std::string_view name) {
        const auto value = doc_pr.attribute_named(name);
        // A shape field is replaced only by a non-empty value, so an empty attribute keeps what
        // the shape or scene reader gave.
        if (value && !value->empty()) field = std::string(*value);
    };
    replace_text(shape.title, "title");
    replace_text(shape.description, "descr");
    replace_text(shape.id, "id");
    replace_text(shape.name, "name");
    // A hidden or decorative value that is not a recognised flag leaves the field untouched.
    if (const auto hidden = read_bool_attribute(&doc_pr, "hidden")) shape.hidden = hidden;
    if (const auto decorative = read_bool_attribute(&doc_pr, "decorative")) {
        shape.decorative = decorative;
    }
    if (scene == nullptr) return;
    // A scene takes even an empty title or description.
    if (const auto title = doc_pr.attribute_named("title")) scene->title = std::string(*title);
    if (const auto descr = doc_pr.attribute_named("descr")) {
        scene->description = std::string(*descr);
    }
    if (const auto hidden = read_bool_attribute(&doc_pr, "hidden")) scene->hidden = hidden;
    if (const auto decorative = read_bool_attribute(&doc_pr, "decorative")) {
        scene->decorative = decorative;
    }
}

ImagePadding read_effect_extent(const XmlElement& extent) {
    return {drawing_number(&extent, "t"), drawing_number(&extent, "b"),
            drawing_number(&extent, "l"), drawing_number(&extent, "r")};
}

void resolve_paint_picture(ShapeFillPaint& paint, const RelationshipMap& relationships,
                           const MediaCollection& media) {
    // Fills without a picture, without an id, or already resolved are skipped, so running the walk
    // a second time changes nothing.
    if (!paint.picture || paint.picture->rId.empty() || paint.picture->src) return;
    const Relationship* relationship = relationships.find(paint.picture->rId);
    // An unknown id or an external target leaves the picture unresolved.
    if (relationship == nullptr || relationship->target_mode == TargetMode::External) return;
    auto resolved = resolve_media_part(paint.picture->rId, &relationships, media);
    if (!resolved.src) return;
    const std::string_view text = resolved.src->view();
    // Only a source beginning with data: or blob: is attached; any other resolved text is dropped.
    if (text.size() >= 5 && (text.starts_with("data:") || text.starts_with("blob:"))) {
        paint.picture->src = std::move(resolved.src);
    }
}

void resolve_node_sources(DrawingSceneNode& node, const RelationshipMap& relationships,
                          const MediaCollection& media, int depth) {
    if (depth > MAX_SOURCE_DEPTH) return;
    if (node.fill) resolve_paint_picture(*node.fill, relationships, media);
    // A node's shape goes through the shape walker one level deeper, so both walkers count against
    // the same depth.
    if (node.shape) resolve_shape_picture_sources(*node.shape, relationships, media, depth + 1);
    if (node.children) {
        for (DrawingSceneNode& child : *node.children) {
            resolve_node_sources(child, relationships, media, depth + 1);
        }
    }
}

}  // namespace

DrawingFrame find_drawing_frame(const XmlElement& drawing) {
    DrawingFrame found;
    for (const XmlElement& child : drawing.elements()) {
        // The first inline or anchor child wins and later ones are ignored. Names are matched
        // exactly, with the wp: prefix.
        if (child.name() == "wp:inline" || child.name() == "wp:anchor") {
            found.frame = &child;
            found.anchored = child.name() == "wp:anchor";
            break;
        }
    }
    // child_named accepts null, so a missing frame or graphic leaves graphic_data null without
    // separate checks.
    found.graphic_data = child_named(child_named(found.frame, "a:graphic"), "a:graphicData");
    return found;
}

const XmlElement* find_shape_content(const XmlElement& graphic_data) {
    for (const XmlElement& child : graphic_data.elements()) {
        const std::string_view local = child.local_name();
        if (is_shape_name(local) || is_group_name(local)) return &child;
    }
    return nullptr;
}

DrawingScene build_drawing_scene(const XmlElement& element) {
    DrawingScene scene;
    scene.version = 1;
    // One counter is passed to every read_scene_node call made for this scene.
    std::size_t examined = 0;
    const std::string_view local = element.local_name();
    if (is_shape_name(local) || is_group_name(local)) {
        auto root = read_scene_node(element, Affine{}, examined, 0);
        // A shape or group that yields no node still gives a scene, with an empty canvas as its
        // root.
        if (!root) {
            root.emplace();
            root->kind = "canvas";
        }
        scene.root = std::move(*root);
        return scene;
    }
    std::vector<DrawingSceneNode> nodes;
    for (const XmlElement& child : element.elements()) {
        if (auto node = read_scene_node(child, Affine{}, examined, 0))
            nodes.push_back(std::move(*node));
    }
    // A single node becomes the root directly. Zero or several nodes are wrapped in a canvas, so
    // an element with no readable children gives an empty canvas.
    if (nodes.size() == 1) {
        scene.root = std::move(nodes.front());
        return scene;
    }
    DrawingSceneNode canvas;
    canvas.kind = "canvas";
    canvas.children = std::move(nodes);
    scene.root = std::move(canvas);
    return scene;
}

std::optional<Shape> read_shape_frame(const XmlElement& drawing) {
    const DrawingFrame found = find_drawing_frame(drawing);
    if (found.graphic_data == nullptr) return std::nullopt;
    const XmlElement* content = find_shape_content(*found.graphic_data);
    if (content == nullptr) return std::nullopt;

    std::optional<Shape> shape;
    std::optional<DrawingScene> scene;
    if (is_shape_name(content->local_name())) {
        shape = read_shape(*content);
    } else {
        scene = build_drawing_scene(*content);
        // The scene's root is flattened into the Shape. The scene itself is kept and attached at
        // the end.
        if (scene->root) shape = scene_node_to_shape(*scene->root);
        if (!shape) return std::nullopt;
    }
    const XmlElement& frame = *found.frame;
    if (const XmlElement* extent = frame.child_named("wp:extent")) {
        // A missing cx or cy becomes 0 here, unlike read_frame_extent, which gives nothing.
        shape->size = {leading_number(extent, "cx").value_or(0),
                       leading_number(extent, "cy").value_or(0)};
    }
    if (found.anchored) {
        shape->position = read_anchor_position(frame);
        shape->wrap = read_anchor_wrap(frame);
    }
    if (const XmlElement* doc_pr = frame.child_named("wp:docPr")) {
        // Only a group or canvas produces a scene, so only then do scene fields receive the docPr
        // values.
        apply_doc_properties(*shape, scene ? &*scene : nullptr, *doc_pr);
    }
    if (const XmlElement* effect = frame.child_named("wp:effectExtent")) {
        shape->effectExtent = read_effect_extent(*effect);
    }
    if (shape->position) {
        // The anchor's stacking order is copied to the shape. An anchor that carries a hidden
        // value overrides docPr's value, because it is applied afterwards.
        shape->relativeHeight = shape->position->relativeHeight;
        if (shape->position->hidden) shape->hidden = shape->position->hidden;
    }
    // The scene is moved in last because apply_doc_properties wrote to it through a pointer above.
    if (scene) shape->scene = std::move(*scene);
    return shape;
}

bool drawing_has_text_box(const XmlElement& drawing) {
    // Only a direct wps:wsp child of graphicData with a direct wps:txbx child counts; groups are
    // not searched.
    const XmlElement* shape = child_named(find_drawing_frame(drawing).graphic_data, "wps:wsp");
    return shape != nullptr && shape->child_named("wps:txbx") != nullptr;
}

std::optional<std::pair<double, double>> read_frame_extent(const XmlElement& drawing) {
    const XmlElement* extent = child_named(find_drawing_frame(drawing).frame, "wp:extent");
    const auto cx = leading_number(extent, "cx");
    const auto cy = leading_number(extent, "cy");
    // Both sizes must be present. The values are not bounded.
    if (!cx || !cy) return std::nullopt;
    return std::pair{*cx, *cy};
}

void read_chart_frame_properties(Chart& chart, const XmlElement& drawing) {
    const DrawingFrame found = find_drawing_frame(drawing);
    if (found.frame == nullptr) return;
    const XmlElement& frame = *found.frame;
    const XmlElement* doc_pr = frame.child_named("wp:docPr");
    chart.description = copied_attribute(doc_pr, "descr");
    // decorative is true only for exactly "1" and is otherwise left empty; "true" does not count
    // here.
    chart.decorative = attribute_is_one(doc_pr, "decorative") ? std::optional(true) : std::nullopt;
    const bool hidden = attribute_is_one(doc_pr, "hidden");
    if (!found.anchored) {
        // An inline chart gets a default wrap and no position or stacking order.
        chart.wrap = ImageWrap{};
        return;
    }
    const bool behind = attribute_is_one(&frame, "behindDoc");
    chart.wrap = read_wrap(find_wrap_element(frame), behind, std::nullopt);
    const auto relative_height = chart_relative_height(frame.attribute_named("relativeHeight"));
    chart.relativeHeight = relative_height;
    ImagePosition position;
    position.relativeHeight = relative_height;
    // A missing or unreadable positionH defaults to column, and positionV defaults to paragraph.
    position.horizontal =
        read_position_h(frame.child_named("wp:positionH")).value_or(PositionAxis::named("column"));
    position.vertical = read_position_v(frame.child_named("wp:positionV"))
                            .value_or(PositionAxis::named("paragraph"));
    // behindDoc and hidden are set only when true, so false values stay empty.
    if (behind) position.behindDoc = true;
    if (hidden) position.hidden = true;
    chart.position = std::move(position);
}

void resolve_shape_picture_sources(Shape& shape, const RelationshipMap& relationships,
                                   const MediaCollection& media, int depth) {
    if (depth > MAX_SOURCE_DEPTH) return;
    if (shape.fillPaint) resolve_paint_picture(*shape.fillPaint, relationships, media);
    if (shape.strokePaint && shape.strokePaint->fill) {
        resolve_paint_picture(*shape.strokePaint->fill, relationships, media);
    }
    if (shape.children) {
        for (Shape& child : *shape.children) {
            resolve_shape_picture_sources(child, relationships, media, depth + 1);
        }
    }
    // The scene root is walked one level deeper, through the node walker.
    if (shape.scene && shape.scene->root) {
        resolve_node_sources(*shape.scene->root, relationships, media, depth + 1);
    }
}

}  // namespace docx_parse::drawingml
