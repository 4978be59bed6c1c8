/*
 * Reads a floating drawing's `wp:anchor` into an `ImagePosition` and an `ImageWrap`.
 * `read_anchor_position` collects the stacking and visibility flags and the two axes, which
 * default to `column` and `paragraph`. `read_anchor_wrap` takes the first wrap child and merges
 * its distances with the anchor's, the wrap's own value winning. Polygon points are limited by a
 * shared visit budget and a coordinate magnitude bound.
 */
#include "docx_parse/drawingml/anchor_reader.hpp"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "docx_parse/properties/element_values.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse::drawingml {

namespace {

// Polygon coordinates beyond this magnitude are dropped.
constexpr double MAX_POLYGON_COORDINATE = 1e9;

// `relativeFrom` falls back to the given name. When `wp:align` is present, the offset is not read
// at all. An offset that does not parse becomes 0, and an axis with neither child keeps only its
// `relativeFrom`.
std::optional<PositionAxis> read_axis(const XmlElement* element, std::string_view default_from) {
    if (element == nullptr) return std::nullopt;
    PositionAxis axis = PositionAxis::named(
        std::string(element->attribute_named("relativeFrom").value_or(default_from)));
    if (const XmlElement* align = element->child_named("wp:align")) {
        axis.alignment = align->text_content();
        return axis;
    }
    if (const XmlElement* offset = element->child_named("wp:posOffset")) {
        axis.posOffset = platform::xml::parse_leading_number(offset->text_content()).value_or(0);
    }
    return axis;
}

std::optional<ImageWrapPoint> polygon_point(const XmlElement& element) {
    const auto x = leading_number(&element, "x");
    const auto y = leading_number(&element, "y");
    // Both coordinates must parse and lie within ±1e9; for example, x = 2e9 drops that point, not
    // the polygon.
    if (!x || !y || std::abs(*x) > MAX_POLYGON_COORDINATE ||
        std::abs(*y) > MAX_POLYGON_COORDINATE) {
        return std::nullopt;
    }
    return ImageWrapPoint{x, y};
}

// Every "start", then every "lineTo", each visit charged to one budget.
std::vector<ImageWrapPoint> wrap_polygon_points(const XmlElement& polygon) {
    std::vector<ImageWrapPoint> points;
    // The budget counts visits rather than kept points, so dropped points still spend it. All
    // `start` points come before all `lineTo` points, whatever their order in the document.
    std::size_t budget = MAX_WRAP_POLYGON_POINTS;
    for (std::string_view name : {"start", "lineTo"}) {
        for (const XmlElement& element : polygon.elements_by_local_name(name)) {
            if (budget == 0) return points;
            --budget;
            if (auto point = polygon_point(element)) points.push_back(*point);
        }
    }
    return points;
}

std::string wrap_type(std::string_view local, bool behind_text) {
    // `wrapNone` splits on the behind flag; any other name, `wrapSquare` included, gives `square`.
    if (local == "wrapNone") return behind_text ? "behind" : "inFront";
    if (local == "wrapTight") return "tight";
    if (local == "wrapThrough") return "through";
    if (local == "wrapTopAndBottom") return "topAndBottom";
    return "square";
}

}  // namespace

std::optional<PositionAxis> read_position_h(const XmlElement* element) {
    return read_axis(element, "column");
}

std::optional<PositionAxis> read_position_v(const XmlElement* element) {
    return read_axis(element, "paragraph");
}

std::optional<ImagePosition> read_anchor_position(const XmlElement& anchor) {
    const XmlElement* horizontal = anchor.child_named("wp:positionH");
    const XmlElement* vertical = anchor.child_named("wp:positionV");
    const XmlElement* simple = anchor.child_named("wp:simplePos");
    const bool use_simple = attribute_is_one(&anchor, "simplePos");
    const auto relative_height = leading_number(&anchor, "relativeHeight");
    const bool behind = attribute_is_one(&anchor, "behindDoc");
    const auto hidden_text = anchor.attribute_named("hidden");
    const auto locked_text = anchor.attribute_named("locked");
    // Returns nothing only when all eight signals are absent; `hidden` or `locked` count as
    // present even when their value is false.
    if (horizontal == nullptr && vertical == nullptr && !hidden_text && simple == nullptr &&
        !relative_height && !behind && !use_simple && !locked_text) {
        return std::nullopt;
    }
    ImagePosition position;
    // Flags are set only when true; otherwise they keep the defaults of `ImagePosition`.
    if (use_simple) position.useSimplePos = true;
    position.relativeHeight = relative_height;
    if (behind) position.behindDoc = true;
    if (hidden_text && properties::is_true_word(*hidden_text)) position.hidden = true;
    if (locked_text && properties::is_true_word(*locked_text)) position.locked = true;
    // A missing axis element still gets a named default axis, so both axes are always filled.
    position.horizontal = read_position_h(horizontal).value_or(PositionAxis::named("column"));
    position.vertical = read_position_v(vertical).value_or(PositionAxis::named("paragraph"));
    // `simplePos` coordinates are copied only when the anchor's `simplePos` attribute is one;
    // without it the element only counts toward presence.
    if (simple != nullptr && use_simple) {
        position.simplePos =
            OptionalPoint{leading_number(simple, "x"), leading_number(simple, "y")};
    }
    return position;
}

// Compares full qualified names, so the same element under another prefix does not match.
bool is_wrap_element(std::string_view qualified_name) {
    return qualified_name == "wp:wrapNone" || qualified_name == "wp:wrapTight" ||
           qualified_name == "wp:wrapSquare" || qualified_name == "wp:wrapThrough" ||
           qualified_name == "wp:wrapTopAndBottom";
}

AnchorDistances read_anchor_distances(const XmlElement& anchor) {
    return {leading_number(&anchor, "distT"), leading_number(&anchor, "distB"),
            leading_number(&anchor, "distL"), leading_number(&anchor, "distR")};
}

const XmlElement* find_wrap_element(const XmlElement& anchor) {
    // First match in document order; later wrap children are ignored.
    for (const XmlElement& child : anchor.elements()) {
        if (is_wrap_element(child.name())) return &child;
    }
    return nullptr;
}

ImageWrap read_wrap(const XmlElement* wrap, bool behind_text,
                    const std::optional<AnchorDistances>& anchor_distances) {
    ImageWrap out;
    const AnchorDistances given = anchor_distances.value_or(AnchorDistances{});
    // Each distance comes from the wrap's own attribute when stated, else from the anchor's; for
    // example, anchor `distT` 0 and wrap `distT` 114300 give 114300.
    const auto distance = [&](std::string_view name, std::optional<double> fallback) {
        const auto own = leading_number(wrap, name);
        return own ? own : fallback;
    };
    out.distT = distance("distT", given.top);
    out.distB = distance("distB", given.bottom);
    out.distL = distance("distL", given.left);
    out.distR = distance("distR", given.right);
    // With no wrap element, the type follows the behind flag and neither `wrapText` nor a polygon
    // is set.
    if (wrap == nullptr) {
        out.type = behind_text ? "behind" : "inFront";
        return out;
    }
    out.type = wrap_type(wrap->local_name(), behind_text);
    out.wrapText = copied_attribute(wrap, "wrapText");
    if (const XmlElement* polygon = wrap->child_named("wp:wrapPolygon")) {
        auto points = wrap_polygon_points(*polygon);
        // A polygon with fewer than two surviving points is dropped.
        if (points.size() >= 2) out.polygon = std::move(points);
    }
    return out;
}

ImageWrap read_anchor_wrap(const XmlElement& anchor) {
    return read_wrap(find_wrap_element(anchor), attribute_is_one(&anchor, "behindDoc"),
                     read_anchor_distances(anchor));
}

}  // namespace docx_parse::drawingml
