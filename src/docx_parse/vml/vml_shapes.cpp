#include "docx_parse/vml/vml_shapes.hpp"

#include <span>
#include <utility>

namespace docx_parse::vml {

using platform::xml::XmlElement;
using platform::xml::XmlNode;

std::vector<const XmlElement*> collect_vml_shapes(const XmlElement& root) {
    std::vector<const XmlElement*> shapes;
    // Explicit stack of child ranges still to visit: the walk's depth is
    // capped, but it never leans on the call stack for it.
    struct Frame {
        std::span<const XmlNode> rest;
    };
    if (root.name() == "v:shape") shapes.push_back(&root);
    if (shapes.size() >= MAX_VML_SHAPES) return shapes;
    std::vector<Frame> stack;
    stack.push_back({root.children()});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.rest.empty()) {
            stack.pop_back();
            continue;
        }
        const XmlNode& node = top.rest.front();
        top.rest = top.rest.subspan(1);
        const XmlElement* element = node.element();
        if (element == nullptr) continue;
        // Children of the root sit one level below it.
        if (stack.size() > MAX_VML_SHAPE_DEPTH) continue;
        if (element->name() == "v:shape") {
            shapes.push_back(element);
            if (shapes.size() >= MAX_VML_SHAPES) break;
        }
        stack.push_back({element->children()});
    }
    return shapes;
}

bool is_vml_watermark(const XmlElement& shape, std::string_view lower_id) {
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
