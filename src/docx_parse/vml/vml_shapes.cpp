/*
 * Gathers elements named exactly v:shape for a story, and applies a few markers to decide whether
 * a shape is a watermark.
 */
#include "docx_parse/vml/vml_shapes.hpp"

#include <utility>

#include "platform/xml/descendant_walk.hpp"

namespace docx_parse::vml {

using platform::xml::XmlElement;
using platform::xml::XmlNode;

std::vector<const XmlElement*> collect_vml_shapes(const XmlElement& root) {
    using platform::xml::Descend;
    std::vector<const XmlElement*> shapes;
    if (root.name() == "v:shape") shapes.push_back(&root);
    // A root that is itself a shape counts toward the cap before any descendant is walked.
    if (shapes.size() >= MAX_VML_SHAPES) return shapes;
    // Children of the root sit one level below it.
    platform::xml::walk_descendants(root, MAX_VML_SHAPE_DEPTH, [&](const XmlNode& node) {
        const XmlElement* element = node.element();
        // Descent continues into matched shapes too, so shapes nested inside shapes are collected
        // as well.
        if (element == nullptr || element->name() != "v:shape") return Descend::Into;
        shapes.push_back(element);
        return shapes.size() >= MAX_VML_SHAPES ? Descend::Stop : Descend::Into;
    });
    return shapes;
}

bool is_vml_watermark(const XmlElement& shape, std::string_view lower_id) {
    // Any one of three tests is enough: the id contains "watermark", the unprefixed type attribute
    // contains "_t136", or the imagedata child has o:gain or an unprefixed blacklevel.
    if (lower_id.find("watermark") != std::string_view::npos) return true;
    if (auto type = shape.attribute(std::nullopt, "type");
        type && type->find("_t136") != std::string_view::npos) {
        return true;
    }
    const XmlElement* image = shape.child_by_local_name("imagedata");
    if (image == nullptr) return false;
    return image->attribute("o", "gain").has_value() ||
           image->attribute(std::nullopt, "blacklevel").has_value();
}

}  // namespace docx_parse::vml
