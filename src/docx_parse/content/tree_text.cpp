/*
 * Collects text from an element's subtree through walk_nodes, a visitor over walk_descendants
 * capped at XML_DEPTH_CEILING, in which a visitor's false skips an element's children. The readers
 * differ in what they take: text nodes only, text and CDATA, the character data of named
 * descendants, or the direct text of `t` elements. contains_drawing reports whether a drawing
 * element stands anywhere at or below a node.
 */
#include "docx_parse/content/tree_text.hpp"

#include <span>

#include "docx_parse/xml/parse_limits.hpp"
#include "platform/xml/descendant_walk.hpp"

namespace docx_parse {

using platform::xml::XmlElement;
using platform::xml::XmlNode;

namespace {

using platform::xml::Descend;

// Depth-first, document-order visit of the nodes below `root`. The visitor
// returns false to pass over the children of an element it was given.
template <class Visit>
void walk_nodes(const XmlElement& root, Visit&& visit) {
    platform::xml::walk_descendants(root, XML_DEPTH_CEILING, [&](const XmlNode& node) {
        return visit(node) ? Descend::Into : Descend::Over;
    });
}

}  // namespace

std::string element_text_content(const XmlElement& element) {
    std::string text;
    walk_nodes(element, [&](const XmlNode& node) {
        // CDATA nodes do not count as text here, so they are skipped.
        if (node.is_text()) text += node.text();
        return true;
    });
    return text;
}

std::optional<std::string_view> character_data_in_place(const XmlElement& element) {
    const std::span<const XmlNode> children = element.children();
    // An element with no children has empty character data, returned as an empty view rather than
    // nullopt.
    if (children.empty()) return std::string_view();
    // One child that is not an element is returned in place; any other shape gives nullopt, and
    // the caller walks instead.
    if (children.size() == 1 && !children.front().is_element()) return children.front().text();
    return std::nullopt;
}

std::string element_character_data(const XmlElement& element) {
    // A run's text is nearly always one text child: taken whole, without
    // a walk and without growing the string piece by piece.
    if (auto in_place = character_data_in_place(element)) return std::string(*in_place);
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
        // Elements of other names are descended into. A match adds its character data and its
        // children are skipped, so a nested match is never counted twice.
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
        // Only direct text children of a `t` are taken; CDATA and deeper text inside it are left
        // out.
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
    // The node itself is tested first, since the walk visits only its descendants.
    if (is_drawing(node.as_element())) return true;
    // The walk ends at the first drawing below the node, and its result is returned as whether one
    // was found.
    return platform::xml::walk_descendants(
        node.as_element(), XML_DEPTH_CEILING, [&](const XmlNode& child) {
            return child.is_element() && is_drawing(child.as_element()) ? Descend::Stop
                                                                        : Descend::Into;
        });
}

}  // namespace docx_parse
