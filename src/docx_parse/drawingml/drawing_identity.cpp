/*
 * Copies a drawing's title, description, decorative and hidden marks and stacking order onto a
 * finished shape. Elements are found by exact qualified name anywhere in the drawing's subtree, up
 * to 64 levels deep. The values are then mirrored into the shape's scene, which is created when
 * absent and marked version 1. Text values are truncated to 4096 characters.
 */
#include "docx_parse/drawingml/drawing_identity.hpp"

#include <optional>
#include <string>

#include "docx_parse/properties/unicode_text.hpp"
#include "platform/unicode/scalar_prefix.hpp"

namespace docx_parse::drawingml {

namespace {

constexpr int QUALIFIED_SEARCH_LEVELS = 64;

// The docPr value when docPr states it, else the cNvPr value; an empty
// value means none.
std::optional<std::string> identity_text(const XmlElement* doc_pr, const XmlElement* c_nv_pr,
                                         std::string_view name) {
    // A `docPr` attribute wins even when empty, so an empty `docPr` title yields nothing rather
    // than the `cNvPr` one.
    std::optional<std::string_view> value;
    if (doc_pr != nullptr) value = doc_pr->attribute_named(name);
    if (!value && c_nv_pr != nullptr) value = c_nv_pr->attribute_named(name);
    if (!value || value->empty()) return std::nullopt;
    return platform::unicode::truncate_chars(*value, MAX_IDENTITY_CHARS);
}

}  // namespace

const XmlElement* find_by_qualified_name(const XmlElement& element, std::string_view qualified) {
    if (element.name() == qualified) return &element;
    return find_descendant_if(&element, QUALIFIED_SEARCH_LEVELS,
                              [&](const XmlElement& child) { return child.name() == qualified; });
}

void apply_drawing_identity(Shape& shape, const XmlElement& drawing) {
    const XmlElement* doc_pr = find_by_qualified_name(drawing, "wp:docPr");
    const XmlElement* c_nv_pr = find_by_qualified_name(drawing, "a:cNvPr");
    // Title and description are replaced only when found; otherwise the shape keeps its existing
    // values.
    if (auto title = identity_text(doc_pr, c_nv_pr, "title")) shape.title = std::move(title);
    if (auto description = identity_text(doc_pr, c_nv_pr, "descr")) {
        shape.description = std::move(description);
    }
    // The `adec:decorative` element counts by presence alone; its value is not checked.
    const bool decorative = attribute_is_one(doc_pr, "decorative") ||
                            find_by_qualified_name(drawing, "adec:decorative") != nullptr;
    const bool hidden = attribute_is_one(doc_pr, "hidden") || attribute_is_one(c_nv_pr, "hidden");
    // Flags are only ever set to true here, never cleared.
    if (decorative) shape.decorative = true;
    if (hidden) shape.hidden = true;
    if (const XmlElement* anchor = find_by_qualified_name(drawing, "wp:anchor")) {
        const auto text = anchor->attribute_named("relativeHeight");
        // Only the first anchor found is used; text that is not a whole decimal leaves
        // `relativeHeight` as it was.
        if (auto height = text ? whole_decimal(*text) : std::nullopt) shape.relativeHeight = height;
    }
    // An existing scene is reused, so its other fields survive.
    DrawingScene& scene = shape.scene ? *shape.scene : shape.scene.emplace();
    scene.version = 1;
    // Copied after the updates above, so the scene matches the shape, including values the shape
    // already held.
    scene.title = shape.title;
    scene.description = shape.description;
    scene.decorative = shape.decorative;
    scene.hidden = shape.hidden;
}

}  // namespace docx_parse::drawingml
