#include "docx_parse/content/block_children.hpp"

#include <span>

#include "docx_parse/xml/namespaces.hpp"
#include "platform/xml/descendant_walk.hpp"
#include "platform/xml/queries.hpp"

namespace docx_parse {

using platform::xml::Descend;
using platform::xml::XmlElement;
using platform::xml::XmlNode;

namespace {

bool is_wrapper(const XmlElement& element) {
    std::string_view local = element.local_name();
    return local == "customXml" || local == "smartTag";
}

enum class Step : std::uint8_t { Take, Skip, Descend };

// What a walk does with one element: take it, skip it, or walk the children
// of `inner` (the element itself or one below it, whose extra steps the
// decider appends to the path).
struct Decision {
    Step step = Step::Take;
    const XmlElement* inner = nullptr;
};

struct Frame {
    std::span<const XmlNode> rest;
    std::uint32_t next_index = 0;
    std::size_t base_path_size = 0;  // the path to the element being walked
};

// Walks the element children of `container` in document order with their
// index paths. Iterative, so wrapper depth is no stack risk.
template <class Decide, class Take>
void walk_wrapped(const XmlElement& container, Decide&& decide, Take&& take) {
    std::vector<Frame> stack{{container.children(), 0, 0}};
    IndexPath path;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.rest.empty()) {
            stack.pop_back();
            continue;
        }
        const XmlNode& node = top.rest.front();
        top.rest = top.rest.subspan(1);
        if (!node.is_element()) continue;
        path.resize(top.base_path_size);
        path.push_back(top.next_index++);
        const XmlElement& element = node.as_element();
        Decision decision = decide(element, path);
        if (decision.step == Step::Descend)
            stack.push_back({decision.inner->children(), 0, path.size()});
        else if (decision.step == Step::Take)
            take(element, path);
    }
}

// The first `sdtContent` child of a content control, its index appended.
Decision into_sdt_content(const XmlElement& sdt, IndexPath& path) {
    std::uint32_t index = 0;
    for (const XmlElement& child : sdt.elements()) {
        if (child.local_name() == "sdtContent") {
            path.push_back(index);
            return {Step::Descend, &child};
        }
        ++index;
    }
    return {Step::Skip, nullptr};
}

}  // namespace

bool is_block_element(std::string_view name) {
    std::string_view local = platform::xml::local_name(name);
    return local == "p" || local == "tbl" || local == "sdt" || local == "oMath" ||
           local == "oMathPara";
}

bool is_kept_block_markup(std::string_view local) {
    static constexpr std::string_view NAMES[] = {
        "bookmarkStart",
        "bookmarkEnd",
        "commentRangeStart",
        "commentRangeEnd",
        "moveFromRangeStart",
        "moveFromRangeEnd",
        "moveToRangeStart",
        "moveToRangeEnd",
        "permStart",
        "permEnd",
        "customXmlInsRangeStart",
        "customXmlInsRangeEnd",
        "customXmlDelRangeStart",
        "customXmlDelRangeEnd",
        "customXmlMoveFromRangeStart",
        "customXmlMoveFromRangeEnd",
        "customXmlMoveToRangeStart",
        "customXmlMoveToRangeEnd",
        "altChunk",
    };
    for (std::string_view name : NAMES)
        if (local == name) return true;
    return false;
}

std::vector<const XmlElement*> collect_block_children(const XmlElement& container,
                                                      bool unwrap_content_controls) {
    std::vector<const XmlElement*> children;
    walk_wrapped(
        container,
        [&](const XmlElement& element, IndexPath& path) -> Decision {
            if (is_wrapper(element)) return {Step::Descend, &element};
            if (unwrap_content_controls && element.local_name() == "sdt")
                return into_sdt_content(element, path);
            return {};
        },
        [&](const XmlElement& element, const IndexPath&) { children.push_back(&element); });
    return children;
}

std::vector<const XmlElement*> collect_inline_children(const XmlElement& container) {
    std::vector<const XmlElement*> children;
    walk_wrapped(
        container,
        [](const XmlElement& element, IndexPath&) -> Decision {
            if (is_wrapper(element) || is_direction_wrapper(element.local_name()))
                return {Step::Descend, &element};
            return {};
        },
        [&](const XmlElement& element, const IndexPath&) { children.push_back(&element); });
    return children;
}

bool is_direction_wrapper(std::string_view local) {
    return local == "dir" || local == "bdo";
}

std::vector<PathedElement> flatten_wrapper_children(const XmlElement& container) {
    std::vector<PathedElement> selected;
    walk_wrapped(
        container,
        [](const XmlElement& element, IndexPath&) -> Decision {
            if (is_wrapper(element)) return {Step::Descend, &element};
            return {};
        },
        [&](const XmlElement& element, const IndexPath& path) {
            if (is_block_element(element.name()) || is_captured_element_name(element.name()) ||
                is_kept_block_markup(element.local_name()))
                selected.emplace_back(path, &element);
        });
    return selected;
}

std::vector<PathedElement> collect_named_children_with_paths(const XmlElement& container,
                                                             std::string_view local) {
    std::vector<PathedElement> selected;
    walk_wrapped(
        container,
        [&](const XmlElement& element, IndexPath& path) -> Decision {
            if (is_wrapper(element)) return {Step::Descend, &element};
            if (element.local_name() == "sdt") return into_sdt_content(element, path);
            if (element.local_name() != local) return {Step::Skip, nullptr};
            return {};
        },
        [&](const XmlElement& element, const IndexPath& path) {
            selected.emplace_back(path, &element);
        });
    return selected;
}

const XmlElement* find_chart_descendant(const XmlElement& element) {
    constexpr std::size_t MAX_LEVELS = 64;
    if (element.local_name() == "chart") return &element;
    const XmlElement* found = nullptr;
    platform::xml::walk_descendants(element, MAX_LEVELS, [&](const XmlNode& node) {
        if (!node.is_element()) return Descend::Over;
        if (node.as_element().local_name() != "chart") return Descend::Into;
        found = &node.as_element();
        return Descend::Stop;
    });
    return found;
}

}  // namespace docx_parse
