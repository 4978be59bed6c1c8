#include "docx_parse/content/tree_text.hpp"

#include <span>
#include <vector>

namespace docx_parse {

using platform::xml::XmlElement;
using platform::xml::XmlNode;

namespace {

// Depth-first, document-order visit of the nodes below `root`. The visitor
// returns false to skip the children of an element it was given.
template <class Visit>
void walk_nodes(const XmlElement& root, Visit&& visit) {
    std::vector<std::span<const XmlNode>> stack{root.children()};
    while (!stack.empty()) {
        std::span<const XmlNode>& top = stack.back();
        if (top.empty()) {
            stack.pop_back();
            continue;
        }
        const XmlNode& node = top.front();
        top = top.subspan(1);
        if (visit(node) && node.is_element()) stack.push_back(node.as_element().children());
    }
}

}  // namespace

std::string element_text_content(const XmlElement& element) {
    std::string text;
    walk_nodes(element, [&](const XmlNode& node) {
        if (node.is_text()) text += node.text();
        return true;
    });
    return text;
}

std::string element_character_data(const XmlElement& element) {
    std::string text;
    walk_nodes(element, [&](const XmlNode& node) {
        if (node.is_text() || node.is_cdata()) text += node.text();
        return true;
    });
    return text;
}

std::string character_data_of_descendants(const XmlElement& element, std::string_view local) {
    std::string text;
    walk_nodes(element, [&](const XmlNode& node) {
        if (!node.is_element() || node.as_element().local_name() != local) return true;
        text += element_character_data(node.as_element());
        return false;
    });
    return text;
}

std::string math_plain_text(const XmlElement& element) {
    std::string text;
    walk_nodes(element, [&](const XmlNode& node) {
        if (!node.is_element()) return true;
        const XmlElement& child = node.as_element();
        if (child.local_name() != "t") return true;
        for (const XmlNode& inner : child.children())
            if (inner.is_text()) text += inner.text();
        return false;
    });
    return text;
}

bool contains_drawing(const XmlNode& node) {
    auto is_drawing = [](const XmlElement& element) {
        std::string_view local = element.local_name();
        return local == "pict" || local == "object" || local == "drawing";
    };
    if (!node.is_element()) return false;
    if (is_drawing(node.as_element())) return true;
    bool found = false;
    walk_nodes(node.as_element(), [&](const XmlNode& child) {
        if (found) return false;
        if (child.is_element() && is_drawing(child.as_element())) found = true;
        return !found;
    });
    return found;
}

}  // namespace docx_parse
