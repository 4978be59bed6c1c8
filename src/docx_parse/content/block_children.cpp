/*
 * Selects which element children of a story container or inline list a reader sees, looking
 * through wrapper elements in one iterative walk. Each public selector gives walk_wrapped a
 * decider, which says take, skip or descend for each element, and a taker that collects what is
 * taken. The walk can keep index paths, and it can record a WrapperMark for each wrapper it
 * enters, holding the stretch of taken children inside it. wrapper_spans and innermost_wrappers
 * turn those marks, with a caller's item_at map from collected child to output items, into spans
 * and per-child span numbers. Both must get the same marks and item_at to agree on how spans are
 * numbered.
 */
#include "docx_parse/content/block_children.hpp"

#include <initializer_list>
#include <span>

#include "docx_parse/xml/namespaces.hpp"
#include "platform/core/small_stack.hpp"
#include "platform/xml/descendant_walk.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

using platform::xml::Descend;
using platform::xml::XmlElement;
using platform::xml::XmlNode;

namespace {

// Whether some element child of `container` may be one of `names`; when
// none may, every element child is taken as it stands and the walk through
// wrappers is spared.
bool may_hold_any(const XmlElement& container, std::initializer_list<platform::xml::XmlName> names) {
    // may_have_child is asked once per name, so a single possible hit is enough to force the walk;
    // only when every name is ruled out do callers take the fast path.
    for (const platform::xml::XmlName& name : names)
        if (container.may_have_child(name)) return true;
    return false;
}

// Every element child, in order.
std::vector<const XmlElement*> element_children(const XmlElement& container) {
    // The reserve counts every node, text nodes included, so it is an upper bound on the element
    // children.
    std::vector<const XmlElement*> children;
    children.reserve(container.children().size());
    for (const XmlElement& child : container.elements()) children.push_back(&child);
    return children;
}

// Compared by interned name ID, so the namespace prefix plays no part; the direction wrappers dir
// and bdo are tested separately.
bool is_wrapper(const XmlElement& element) {
    const platform::xml::NameId local = element.local_id();
    return local == platform::xml::known_name("customXml") ||
           local == platform::xml::known_name("smartTag");
}

// Take hands the element to the taker and counts it toward mark positions; Skip drops it with its
// whole subtree; Descend walks the children of Decision::inner in its place.
enum class Step : std::uint8_t { Take, Skip, Descend };

// Frame::mark value for a frame with no WrapperMark: the outermost list, or any frame of a walk
// made without marks.
constexpr std::size_t NO_MARK = static_cast<std::size_t>(-1);

// What a walk does with one element: take it, skip it, or walk the children
// of `inner` (the element itself or one below it, whose extra steps the
// decider appends to the path).
struct Decision {
    Step step = Step::Take;
    const XmlElement* inner = nullptr;
};

// One list being walked: rest shrinks from the front as nodes are used, and next_index counts the
// element children seen so far, so each element gets its position among its parent's elements.
struct Frame {
    std::span<const XmlNode> rest;
    std::uint32_t next_index = 0;
    std::size_t base_path_size = 0;  // the path to the element being walked
    std::size_t mark = NO_MARK;      // the wrapper this frame walks inside
    // Set for each frame pushed by a Descend, so wrapper properties are dropped only inside
    // wrappers and control content, never at the top level.
    bool in_wrapper = false;
};

// A wrapper's own properties (`w:smartTagPr`, `w:customXmlPr`) are not
// among the children it wraps.
bool is_wrapper_properties(std::string_view local) {
    return local == "smartTagPr" || local == "customXmlPr";
}

// Walks the element nodes of a list (a container's children) in document
// order with their index paths. Iterative, so wrapper depth is no stack risk. With `marks`,
// each wrapper walked into is recorded with the stretch of taken children
// it holds.
// Without `Paths`, the path handed on is only scratch: a walk that never
// reads the paths spares an allocation per container.
enum class Paths : bool { Scratch, Kept };

template <Paths paths = Paths::Kept, class Decide, class Take>
void walk_wrapped(std::span<const XmlNode> nodes, Decide&& decide, Take&& take,
                  std::vector<WrapperMark>* marks = nullptr) {
    // Frames live on a small stack instead of the call stack; the first frame is the given list,
    // outside any wrapper.
    platform::SmallStack<Frame, 4> stack(Frame{nodes, 0, 0, NO_MARK, false});
    IndexPath path;
    // taken counts children handed to take across all frames; a mark records it on entry and again
    // when its frame runs out, so the mark's stretch is [first, first + count) of the collected
    // list.
    std::uint32_t taken = 0;
    // The number of marked wrappers being walked right now, which becomes the level of the next
    // mark.
    std::uint32_t open_marks = 0;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.rest.empty()) {
            // A frame runs out only after every frame above it, so inner marks close before outer
            // ones; for example, entering at taken 3 and leaving at 5 gives count 2.
            if (top.mark != NO_MARK) {
                (*marks)[top.mark].count = taken - (*marks)[top.mark].first;
                --open_marks;
            }
            stack.pop_back();
            continue;
        }
        const XmlNode& node = top.rest.front();
        top.rest = top.rest.subspan(1);
        // Text and other non-element nodes take no index and reach neither callback.
        if (!node.is_element()) continue;
        if constexpr (paths == Paths::Kept) {
            // The path is cut back to this frame's base before appending, which drops steps left
            // by earlier siblings or by a decider that descended.
            path.resize(top.base_path_size);
            path.push_back(top.next_index++);
        } else {
            // Scratch mode still hands over a vector the decider may append to; it is cleared for
            // each element, so steps never pile up.
            path.clear();
        }
        const XmlElement& element = node.as_element();
        // The index was already used above, so siblings after a skipped smartTagPr or customXmlPr
        // keep their true positions.
        if (top.in_wrapper && is_wrapper_properties(element.local_name())) continue;
        Decision decision = decide(element, path);
        if (decision.step == Step::Descend) {
            std::size_t mark = NO_MARK;
            if (marks) {
                // A mark's index is its place in marks, which follows entry order: document order,
                // with each wrapper before those inside it.
                mark = marks->size();
                marks->push_back({&element, decision.inner, taken, 0, open_marks++});
            }
            // The child frame's base is the path as the decider left it, so extra steps such as
            // the sdtContent index stay in the paths of everything inside.
            stack.push_back({decision.inner->children(), 0, path.size(), mark, true});
        } else if (decision.step == Step::Take) {
            take(element, path);
            ++taken;
        }
    }
}

// The first `sdtContent` child of a content control, its index appended.
Decision into_sdt_content(const XmlElement& sdt, IndexPath& path) {
    // index counts the element children before sdtContent, matching the positions walk_wrapped
    // gives; a control with no sdtContent is skipped whole and adds no children.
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
    // Takes a qualified name and compares only its local part, so any prefix passes.
    std::string_view local = platform::xml::local_name(name);
    return local == "p" || local == "tbl" || local == "sdt" || local == "oMath" ||
           local == "oMathPara";
}

bool is_kept_block_markup(std::string_view local) {
    // A fixed list matched by linear scan, on local names only, whatever the namespace.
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
                                                      ContentControls content_controls,
                                                      std::vector<WrapperMark>* marks) {
    // The fast path needs both conditions: no possible wrapper child, and content controls either
    // kept or impossible. It records no marks, which fits because no wrapper is looked through.
    if (!may_hold_any(container, {"customXml", "smartTag"}) &&
        (content_controls != ContentControls::Unwrapped || !container.may_have_child("sdt")))
        return element_children(container);
    return collect_block_children(container.children(), content_controls, marks);
}

std::vector<const XmlElement*> collect_block_children(std::span<const XmlNode> nodes,
                                                      ContentControls content_controls,
                                                      std::vector<WrapperMark>* marks) {
    std::vector<const XmlElement*> children;
    // Nearly every child is taken; wrappers only add a few.
    children.reserve(nodes.size());
    // Paths stay scratch: this selection needs only the elements.
    walk_wrapped<Paths::Scratch>(
        nodes,
        [&](const XmlElement& element, IndexPath& path) -> Decision {
            // A wrapper's inner element is itself, so its own children are walked.
            if (is_wrapper(element)) return {Step::Descend, &element};
            if (content_controls == ContentControls::Unwrapped && element.local_name() == "sdt")
                return into_sdt_content(element, path);
            // A default Decision takes the element, an sdt included when content controls are
            // Kept.
            return {};
        },
        [&](const XmlElement& element, const IndexPath&) { children.push_back(&element); }, marks);
    return children;
}

std::vector<const XmlElement*> collect_inline_children(const XmlElement& container,
                                                       std::vector<WrapperMark>* marks) {
    // dir and bdo are looked through only here; the block selectors walk past them as ordinary
    // elements.
    if (!may_hold_any(container, {"customXml", "smartTag", "dir", "bdo"}))
        return element_children(container);
    std::vector<const XmlElement*> children;
    children.reserve(container.children().size());
    walk_wrapped<Paths::Scratch>(
        container.children(),
        [](const XmlElement& element, IndexPath&) -> Decision {
            if (is_wrapper(element) || is_direction_wrapper(element.local_name()))
                return {Step::Descend, &element};
            return {};
        },
        [&](const XmlElement& element, const IndexPath&) { children.push_back(&element); }, marks);
    return children;
}

namespace {

// Whether a marked wrapper crosses only clean item boundaries, and so
// becomes a span.
bool becomes_span(const WrapperMark& mark, std::span<const std::uint32_t> item_at) {
    // Widened to 64 bits so first plus count cannot wrap.
    const std::uint64_t end = std::uint64_t{mark.first} + mark.count;
    if (end >= item_at.size()) return false;  // never from a walk
    // The wrapper becomes a span only if its first child and the slot after its last both map to
    // items; for example, item_at [0,1,1,3,4,6] with first 1 and count 2 gives end 3 and items 1
    // to 3, a span of two.
    const std::uint32_t first = item_at[mark.first];
    const std::uint32_t last = item_at[end];
    return first != NO_ITEM && last != NO_ITEM && last >= first;
}

}  // namespace

std::vector<std::uint32_t> innermost_wrappers(std::span<const WrapperMark> marks,
                                              std::span<const std::uint32_t> item_at,
                                              std::span<const std::uint32_t> children) {
    struct Around {
        // end is the first collected position past the mark; spans are numbered by counting kept
        // marks in list order.
        std::uint64_t end;
        std::uint32_t span;  // counted from 1; 0 for a wrapper that became none
    };
    std::vector<std::uint32_t> innermost;
    innermost.reserve(children.size());
    std::vector<Around> around;  // the marks around the walk's place, outer first
    std::uint32_t spans = 0;
    std::size_t next = 0;
    // One pass over ascending children and ordered marks: a mark is opened once its first position
    // is reached and dropped once a later position passes its end.
    for (const std::uint32_t child : children) {
        // Marks come in document order, each after those enclosing it.
        for (; next < marks.size() && marks[next].first <= child; ++next) {
            // Before a mark is opened, entries that have already ended are popped, so around holds
            // only the wrappers enclosing it.
            const WrapperMark& mark = marks[next];
            while (!around.empty() && around.back().end <= mark.first) around.pop_back();
            const bool kept = becomes_span(mark, item_at);
            // spans counts kept marks in list order, with the same test and order wrapper_spans
            // uses, so number n names the span at index n - 1.
            if (kept) ++spans;
            around.push_back({std::uint64_t{mark.first} + mark.count, kept ? spans : 0});
        }
        while (!around.empty() && around.back().end <= child) around.pop_back();
        std::uint32_t found = 0;
        // The search runs from innermost outward and stops at the first kept wrapper, so a wrapper
        // that became no span lets its children take an enclosing span; with A over 0..4 and B
        // over 1..3, both kept, child 2 gets 2 and child 3 gets 1.
        for (auto it = around.rbegin(); it != around.rend() && found == 0; ++it) found = it->span;
        innermost.push_back(found);
    }
    return innermost;
}

std::vector<WrapperSpan> wrapper_spans(std::span<const WrapperMark> marks,
                                       std::span<const std::uint32_t> item_at) {
    struct Enclosing {
        bool kept = false;
        std::uint32_t level = 0;  // the level its kept content takes
    };
    std::vector<WrapperSpan> spans;
    std::vector<Enclosing> enclosing;  // by mark level
    for (const WrapperMark& mark : marks) {
        const std::uint64_t end = std::uint64_t{mark.first} + mark.count;
        if (end >= item_at.size()) continue;  // never from a walk
        // A mark's level equals the number of wrappers open around it, so cutting to that size
        // drops siblings that have already closed.
        enclosing.resize(mark.level);
        // A kept parent adds one level and a parent left out adds none, so the kept children of a
        // dropped wrapper take that wrapper's own level.
        const std::uint32_t level =
            enclosing.empty() ? 0 : enclosing.back().level + (enclosing.back().kept ? 1 : 0);
        const std::uint32_t first = item_at[mark.first];
        const std::uint32_t last = item_at[end];
        const bool kept = becomes_span(mark, item_at);
        enclosing.push_back({kept, level});
        if (!kept) continue;
        // The span covers last minus first items and carries the wrapper's qualified name.
        WrapperSpan span{first, last - first, level, std::string(mark.wrapper->name()), {}, {}, {}};
        for (const auto& attribute : mark.wrapper->attributes())
            span.attributes.push_back({std::string(attribute.name), std::string(attribute.value)});
        // Only the wrapper's own property children are kept, written as raw XML one after another:
        // smartTag or customXml properties, or a content control's sdtPr and sdtEndPr.
        for (const XmlElement& child : mark.wrapper->elements()) {
            std::string_view local = child.local_name();
            if (is_wrapper_properties(local) || local == "sdtPr" || local == "sdtEndPr")
                platform::xml::write_raw_xml(child, span.properties);
        }
        // content names the inner element only when it differs from the wrapper, as for a content
        // control walked into its sdtContent.
        if (mark.inner != mark.wrapper) span.content = std::string(mark.inner->name());
        spans.push_back(std::move(span));
    }
    return spans;
}

bool is_direction_wrapper(std::string_view local) {
    return local == "dir" || local == "bdo";
}

std::vector<PathedElement> flatten_wrapper_children(const XmlElement& container) {
    std::vector<PathedElement> selected;
    // Kept paths: each selected element comes with its index path through the wrappers.
    walk_wrapped(
        container.children(),
        [](const XmlElement& element, IndexPath&) -> Decision {
            if (is_wrapper(element)) return {Step::Descend, &element};
            return {};
        },
        [&](const XmlElement& element, const IndexPath& path) {
            // Every element inside wrappers reaches the taker; this filter drops what the block
            // reader does not take, while content controls stay whole as block elements.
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
        container.children(),
        [&](const XmlElement& element, IndexPath& path) -> Decision {
            // Wrappers and content controls are walked into before the name test, so sdt elements
            // themselves never come out; a non-matching element is skipped with its subtree.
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
    // Branches deeper than 64 levels are not searched, so the result can be null even with a chart
    // further down.
    constexpr std::size_t MAX_LEVELS = 64;
    // An element already named chart is returned without a walk.
    if (element.local_name() == "chart") return &element;
    const XmlElement* found = nullptr;
    platform::xml::walk_descendants(element, MAX_LEVELS, [&](const XmlNode& node) {
        // Non-elements are stepped over; the first element named chart in walk order ends the
        // walk.
        if (!node.is_element()) return Descend::Over;
        if (node.as_element().local_name() != "chart") return Descend::Into;
        found = &node.as_element();
        return Descend::Stop;
    });
    return found;
}

}  // namespace docx_parse
