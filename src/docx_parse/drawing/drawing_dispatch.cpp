/*
 * Turns one drawing element of a run into at most one run item, trying each kind in a fixed order:
 * VML `pict` or `object`, then text boxes (which yield nothing here), chart references, SmartArt
 * marked by a `relIds` descendant, shape, group and canvas frames, and finally a plain picture
 * frame. Each branch has a helper in the anonymous namespace, and results are wrapped by `one`.
 * Shapes pass through `apply_drawing_identity` before being frozen as shared const.
 * `context.media` is dereferenced on the VML, picture and resolved-shape paths, so it must be
 * non-null there.
 */
#include "docx_parse/drawing/drawing_dispatch.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "docx_parse/chart_parts/chart_parts.hpp"
#include "docx_parse/drawingml/drawing_identity.hpp"
#include "docx_parse/drawingml/frame_reader.hpp"
#include "docx_parse/image/picture_reader.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/smart_art/smart_art_reader.hpp"
#include "docx_parse/vml/vml_drawing.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse::drawing {

namespace {

using platform::xml::XmlElement;
using Items = RunContentList;
using ReadResult = std::expected<Items, DocxReadError>;

// Depth limit for the search for a `chart` element below the drawing.
constexpr int CHART_SEARCH_LEVELS = 64;

// The read functions return zero or one items; this builds the one-item list.
Items one(RunContent item) {
    Items items;
    items.push_back(std::move(item));
    return items;
}

// Only the horizontal-rule and image alternatives of the VML result become items; any other
// alternative drops the drawing with an empty list.
Items vml_items(const XmlElement& element, const drawingml::DrawingReadContext& context) {
    vml::VmlDrawing read = vml::read_vml_drawing(element, context.relationships, *context.media);
    if (auto* rule = std::get_if<HorizontalRule>(&read)) {
        return one(RunHorizontalRule{std::make_shared<const HorizontalRule>(std::move(*rule)), {}});
    }
    if (auto* image = std::get_if<Image>(&read)) {
        return one(RunDrawing{std::make_shared<const Image>(std::move(*image)), {}});
    }
    return {};
}

// Matches by local name only, so any namespace prefix is accepted; the drawing itself counts
// before its descendants are searched.
const XmlElement* find_chart_element(const XmlElement& element) {
    if (element.local_name() == "chart") return &element;
    return drawingml::find_descendant_by_local_name(&element, "chart", CHART_SEARCH_LEVELS);
}

// The chart relationship a drawing refers to, when it is one.
const Relationship* chart_relationship(const XmlElement& element,
                                       const RelationshipMap& relationships, std::string_view& id) {
    const XmlElement* chart = find_chart_element(element);
    if (chart == nullptr) return nullptr;
    // Null unless the chart element has an `r:id` that names an internal relationship of the chart
    // type. `id` is written only on success, so callers must not read it after a null result.
    const auto found_id = chart->attribute("r", "id");
    if (!found_id) return nullptr;
    const Relationship* relationship = relationships.find(*found_id);
    if (relationship == nullptr || relationship->type != CHART_RELATIONSHIP_TYPE ||
        relationship->target_mode == TargetMode::External) {
        return nullptr;
    }
    id = *found_id;
    return relationship;
}

ReadResult chart_items(const XmlElement& element, const Relationship& relationship,
                       std::string_view id, const drawingml::DrawingReadContext& context) {
    // `TDX_TRY` returns early with the error when the target does not map to a part path.
    const std::string path = TDX_TRY(chart_part_path(relationship.target));
    const Chart* parsed = context.charts != nullptr ? context.charts->find(path) : nullptr;
    // Parsed charts may be keyed without the `word/` prefix, so a miss retries with the first five
    // characters removed; for example `word/charts/chart1.xml` is retried as `charts/chart1.xml`.
    if (parsed == nullptr && context.charts != nullptr && path.size() >= 5 &&
        path.starts_with("word/")) {
        parsed = context.charts->find(std::string_view(path).substr(5));
    }
    // With no parsed chart, the drawing is kept as raw XML in an opaque item instead of being
    // lost.
    if (parsed == nullptr) {
        std::string xml;
        platform::xml::write_raw_xml(element, xml);
        return one(OpaqueDrawing{"drawing", std::move(xml)});
    }
    // Copies the parsed chart, so the per-drawing fields set below do not change the entry held by
    // `context.charts`.
    auto chart = std::make_shared<Chart>(*parsed);
    drawingml::read_chart_frame_properties(*chart, element);
    chart->rId = std::string(id);
    chart->path = path;
    // The extent's first value is the width and the second the height; `size` stays unset when the
    // frame states no extent.
    if (const auto extent = drawingml::read_frame_extent(element)) {
        chart->size = ImageSize{extent->first, extent->second};
    }
    chart->drawingXml = element.to_xml_string();
    return one(RunChart{std::move(chart), {}});
}

// Only the direct children of the frame's `graphicData` are checked; any shape-tree, group, shape,
// group-shape or canvas child selects the shape path.
bool holds_shape_content(const XmlElement& element) {
    const XmlElement* data = drawingml::find_drawing_frame(element).graphic_data;
    if (data == nullptr) return false;
    for (const XmlElement& child : data->elements()) {
        const std::string_view local = child.local_name();
        if (local == "spTree" || local == "grpSp" || local == "wsp" || local == "wgp" ||
            local == "wpc") {
            return true;
        }
    }
    return false;
}

// Identity is applied while the shape is still mutable, before it is shared as const.
Items shape_item(Shape shape, const XmlElement& element) {
    drawingml::apply_drawing_identity(shape, element);
    return one(RunShape{std::make_shared<const Shape>(std::move(shape)), {}});
}

}  // namespace

ReadResult read_drawing(const XmlElement& element, const drawingml::DrawingReadContext& context) {
    const std::string_view local = element.local_name();
    if (local == "pict" || local == "object") return vml_items(element, context);
    // Text boxes are read by the block reader's hook, so here they produce no item and must be
    // tested before the chart and shape branches.
    if (drawingml::drawing_has_text_box(element)) return Items{};

    // Charts are considered only when a relationship map exists.
    if (context.relationships != nullptr) {
        std::string_view id;
        if (const Relationship* chart = chart_relationship(element, *context.relationships, id)) {
            return chart_items(element, *chart, id, context);
        }
    }
    if (drawingml::find_descendant_by_local_name(&element, "relIds") != nullptr) {
        // A SmartArt drawing without relationships yields nothing rather than falling through to
        // the shape or picture readers.
        if (context.relationships == nullptr) return Items{};
        auto shape = TDX_TRY(smart_art::read_smart_art(element, context));
        if (!shape) return Items{};
        return shape_item(std::move(*shape), element);
    }
    if (holds_shape_content(element)) {
        auto shape = drawingml::read_shape_frame(element);
        if (!shape) return Items{};
        // Without relationships the shape is kept, but its picture sources stay unresolved.
        if (context.relationships != nullptr) {
            drawingml::resolve_shape_picture_sources(*shape, *context.relationships,
                                                     *context.media);
        }
        return shape_item(std::move(*shape), element);
    }
    // The picture reader receives the relationship pointer even when it is null.
    auto image = image::read_picture_frame(element, context.relationships, *context.media);
    if (!image) return Items{};
    return one(RunDrawing{std::make_shared<const Image>(std::move(*image)), {}});
}

}  // namespace docx_parse::drawing
