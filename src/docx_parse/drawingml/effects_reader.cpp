/*
 * Builds one shape's flat effect list from three sources in a fixed order: the entries of the
 * properties' effect list, then one marker for an effect graph, then one entry for the style's
 * effect reference. Each effect starts from effect_of with a kind string and gets only the fields
 * that its element's attributes supply. Sizes and distances go through drawing_number, so absent
 * or out-of-bound attributes leave those fields empty.
 */
#include "docx_parse/drawingml/effects_reader.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "ooxml_drawingml/colors/drawing_color.hpp"

namespace docx_parse::drawingml {

namespace {

ShapeEffect effect_of(std::string kind) {
    ShapeEffect effect;
    effect.kind = std::move(kind);
    return effect;
}

// Shadows and reflections share their distance and direction.
void read_offset(const XmlElement& element, ShapeEffect& effect) {
    effect.blurRadius = drawing_number(&element, "blurRad");
    effect.distance = drawing_number(&element, "dist");
    if (const auto direction = drawing_number(&element, "dir")) {
        // Only the direction is converted, from 60000ths to degrees: dir="2700000" gives 45. Blur
        // radius and distance stay in their written units.
        effect.direction = *direction / ANGLE_UNITS;
    }
}

ShapeEffect read_listed_effect(const XmlElement& element) {
    const std::string_view name = element.local_name();
    if (name == "glow") {
        ShapeEffect effect = effect_of("glow");
        effect.color = ooxml_drawingml::read_drawing_color(element.children());
        effect.blurRadius = drawing_number(&element, "rad");
        return effect;
    }
    if (name == "blur" || name == "softEdge") {
        ShapeEffect effect = effect_of(std::string(name));
        effect.blurRadius = drawing_number(&element, "rad");
        return effect;
    }
    if (name == "outerShdw" || name == "innerShdw") {
        // Outer and inner shadows share the kind "shadow". rawName below records which one it was.
        ShapeEffect effect = effect_of("shadow");
        effect.color = ooxml_drawingml::read_drawing_color(element.children());
        read_offset(element, effect);
        effect.size = drawing_number(&element, "sx");
        effect.rawName = std::string(name);
        return effect;
    }
    if (name == "reflection") {
        ShapeEffect effect = effect_of("reflection");
        read_offset(element, effect);
        // A reflection takes its size from sy, whereas a shadow takes it from sx.
        effect.size = drawing_number(&element, "sy");
        return effect;
    }
    // Any other child is kept as "unknown" with its local name, and none of its attributes are
    // read.
    ShapeEffect effect = effect_of("unknown");
    effect.rawName = std::string(name);
    return effect;
}

}  // namespace

std::optional<std::vector<ShapeEffect>> read_shape_effects(const XmlElement* properties,
                                                           const XmlElement* style) {
    std::vector<ShapeEffect> effects;
    if (const XmlElement* list = child_local(properties, "effectLst")) {
        for (const XmlElement& element : list->elements()) {
            // The count is checked before each push, so a list of 100 entries yields exactly 64
            // and the rest are dropped.
            if (effects.size() == MAX_LISTED_EFFECTS) break;
            effects.push_back(read_listed_effect(element));
        }
    }
    // Only the presence of the effect graph is recorded; its contents are not read.
    if (has_child_local(properties, "effectDag")) {
        ShapeEffect graph = effect_of("unknown");
        graph.rawName = "effectDag";
        effects.push_back(std::move(graph));
    }
    if (const XmlElement* reference = find_descendant_by_local_name(style, "effectRef")) {
        ShapeEffect effect = effect_of("unknown");
        effect.color = ooxml_drawingml::read_drawing_color(reference->children());
        // A missing idx gives the rawName "effectRef:".
        effect.rawName = "effectRef:" + std::string(reference->attribute_named("idx").value_or(""));
        effects.push_back(std::move(effect));
    }
    if (effects.empty()) return std::nullopt;
    return effects;
}

}  // namespace docx_parse::drawingml
