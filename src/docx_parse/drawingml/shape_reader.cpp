/*
 * Reads one DrawingML shape element into a Shape: identity from its first `cNvPr`, size and
 * transform from `spPr`'s `a:xfrm`, geometry, paint and effects from `spPr` and `style`, and text
 * from its body properties and text box. Geometry is a custom path when one reads. Otherwise a
 * preset path is built only when the preset carries adjust values.
 */
#include "docx_parse/drawingml/shape_reader.hpp"

#include <string>
#include <utility>

#include "docx_parse/drawingml/custom_geometry.hpp"
#include "docx_parse/drawingml/effects_reader.hpp"
#include "docx_parse/drawingml/shape_paint_reader.hpp"
#include "docx_parse/drawingml/text_body_reader.hpp"
#include "ooxml_drawingml/guides/guide_scope.hpp"
#include "ooxml_drawingml/presets/preset_geometry.hpp"

namespace docx_parse::drawingml {

namespace {

constexpr double ADJUST_UNITS = PERCENT_UNITS;

// Rotation and flips; present only when something is set.
std::optional<Transform2D> read_transform(const XmlElement* xfrm) {
    if (xfrm == nullptr) return std::nullopt;
    Transform2D transform;
    transform.rotation = angle_degrees(xfrm, "rot");
    if (attribute_is_one(xfrm, "flipH")) transform.flipH = true;
    if (attribute_is_one(xfrm, "flipV")) transform.flipV = true;
    // An xfrm with no rotation and no flips gives no transform, so plain shapes leave it unset.
    if (!transform.rotation && !transform.flipH && !transform.flipV) return std::nullopt;
    return transform;
}

// A preset evaluated only when it carries adjust values.
std::optional<GeometryPath> adjusted_preset(const XmlElement* preset, const ImageSize& size) {
    if (preset == nullptr) return std::nullopt;
    const auto name = preset->attribute_named("prst");
    const XmlElement* list = preset->child_by_local_name("avLst");
    // Without adjust guides, the preset's name in shapeType is all that is kept, and no path is
    // built.
    if (!name || list == nullptr || list->child_by_local_name("gd") == nullptr) {
        return std::nullopt;
    }
    // The width-to-height ratio the preset geometry is built with; for example, 200 by 100 gives
    // 2.
    const double aspect = size.width / size.height;
    ooxml_drawingml::GuideScope scope =
        ooxml_drawingml::new_guide_scope(ADJUST_UNITS, ADJUST_UNITS);
    // The avLst guides are evaluated into the scope, then each named `gd` is looked up in it.
    ooxml_drawingml::evaluate_guide_formula(*preset, "avLst", scope);
    ooxml_drawingml::AdjustValues adjust;
    std::size_t taken = 0;
    for (const XmlElement& guide : list->elements_by_local_name("gd")) {
        // At most MAX_ADJUST_VALUES guides are looked at, and unnamed ones count toward that limit
        // too.
        if (taken++ == MAX_ADJUST_VALUES) break;
        const auto guide_name = guide.attribute_named("name");
        if (!guide_name) continue;
        if (const auto value = scope.find(*guide_name)) {
            // Scope values are in ADJUST_UNITS and are divided back to fractions. A repeated name
            // keeps its last value.
            adjust.insert_or_assign(std::string(*guide_name), *value / ADJUST_UNITS);
        }
    }
    return ooxml_drawingml::preset_geometry(*name, adjust, aspect);
}

const XmlElement* text_box_content(const XmlElement& shape) {
    const XmlElement* text_box = shape.child_by_local_name("txbx");
    return text_box == nullptr ? nullptr : text_box->child_named("w:txbxContent");
}

const XmlElement* body_properties(const XmlElement& shape) {
    if (const XmlElement* body = shape.child_by_local_name("bodyPr")) return body;
    return find_descendant_by_local_name(shape.child_by_local_name("txBody"), "bodyPr");
}

}  // namespace

Shape read_shape(const XmlElement& element) {
    // The first `cNvPr` anywhere below the element, whichever wrapper holds it.
    const XmlElement* identity = find_descendant_by_local_name(&element, "cNvPr");
    const XmlElement* properties = element.child_by_local_name("spPr");
    const XmlElement* style = element.child_by_local_name("style");
    const XmlElement* preset = child_named(properties, "a:prstGeom");

    Shape shape;
    shape.shapeType =
        preset == nullptr ? "rect" : copied_attribute(preset, "prst").value_or("rect");
    shape.textBox = read_bool_attribute(element.child_by_local_name("cNvSpPr"), "txBox");
    shape.id = copied_attribute(identity, "id");
    shape.name = copied_attribute(identity, "name");
    shape.title = copied_attribute(identity, "title");
    shape.description = copied_attribute(identity, "descr");
    shape.hidden = read_bool_attribute(identity, "hidden");
    shape.decorative = read_bool_attribute(identity, "decorative");

    const XmlElement* xfrm = child_named(properties, "a:xfrm");
    const XmlElement* extent = child_named(xfrm, "a:ext");
    // Missing or unreadable extents give 0.
    shape.size = {leading_number(extent, "cx").value_or(0),
                  leading_number(extent, "cy").value_or(0)};
    shape.transform = read_transform(xfrm);

    auto custom = read_custom_geometry(properties);
    // An empty custom path counts as none, so the preset is tried instead.
    if (custom && !custom->empty()) {
        shape.geometryPath = std::move(custom);
    } else {
        shape.geometryPath = adjusted_preset(preset, shape.size);
    }

    ShapePaint paint = read_shape_paint(properties, style);
    shape.fill = std::move(paint.fill);
    shape.outline = std::move(paint.outline);
    shape.fillPaint = std::move(paint.fillPaint);
    shape.strokePaint = std::move(paint.strokePaint);
    shape.effects = read_shape_effects(properties, style);

    // Body properties are read first because read_text_body takes them before they are moved into
    // the shape.
    auto body = read_body_properties(body_properties(element));
    shape.textBody = read_text_body(body, text_box_content(element));
    shape.textBodyProperties = std::move(body);
    return shape;
}

}  // namespace docx_parse::drawingml
