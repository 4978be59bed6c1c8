#pragma once
// The one walk over an element's descendants: depth first, in document
// order, iterative, and never deeper than the caller's cap, so a hostile
// tree reaches neither the call stack nor unbounded work per level.

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include "platform/core/small_stack.hpp"
#include "platform/xml/element.hpp"

namespace platform::xml {

// What the walk does after a node: enter its children (elements only), pass
// over them, or end.
enum class Descend : std::uint8_t { Into, Over, Stop };

// Hands every node below `root` (not `root` itself) to `visit`, which
// returns a Descend. Children of nodes `max_depth` levels below `root` are
// not entered (`max_depth` 1 visits the children only). A visitor that
// takes a second argument is also given the node's depth (1 for a child of
// `root`). Returns true when the visitor stopped the walk.
template <class Visit>
bool walk_descendants(const XmlElement& root, std::size_t max_depth, Visit&& visit) {
    if (max_depth == 0) return false;
    // Most walks stay a few levels down, where the stack allocates nothing.
    SmallStack<std::span<const XmlNode>> stack(root.children());
    while (!stack.empty()) {
        std::span<const XmlNode>& top = stack.back();
        if (top.empty()) {
            stack.pop_back();
            continue;
        }
        const XmlNode& node = top.front();
        top = top.subspan(1);
        Descend step;
        if constexpr (std::is_invocable_v<Visit&, const XmlNode&, std::size_t>)
            step = visit(node, stack.size());
        else
            step = visit(node);
        if (step == Descend::Stop) return true;
        if (step == Descend::Into && node.is_element() && stack.size() < max_depth)
            stack.push_back(node.as_element().children());
    }
    return false;
}

}  // namespace platform::xml
