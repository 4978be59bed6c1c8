/*
 * Builds an XmlTree inside one XmlTreeStorage: elements, attributes and child nodes live in flat
 * vectors and point into each other by index. Open elements are tracked in open_. Their children
 * collect in pending_ until end_element copies them into nodes as one contiguous run, so each
 * element's children stay together. Adjacent text pieces gather in an open run, which any
 * structural step flushes as one node. Borrowed strings are copied into the storage's arena, and
 * the _owned variants skip that copy. mark and rewind drop recent content by truncating the
 * vectors. finish hands the storage to the returned tree and starts a fresh one.
 */
#include "platform/xml/tree_builder.hpp"

#include <algorithm>

#include "platform/xml/queries.hpp"

namespace platform::xml {

XmlTreeBuilder::XmlTreeBuilder() {
    tree_.storage_ = std::make_unique<XmlTreeStorage>();
    // Small starting capacities for callers that never call reserve_for.
    store().elements.reserve(64);
    store().attributes.reserve(64);
    store().nodes.reserve(128);
}

void XmlTreeBuilder::reserve_for_input(std::string_view text) {
    // Counts markup over the whole input before any of it is read.
    reserve_for(byte_scan::count_markup(text.data(), text.data() + text.size()));
}

void XmlTreeBuilder::reserve_for(const byte_scan::MarkupCounts& counts) {
    // Every element starts at a '<', every attribute has its '=', and every
    // text node begins after a '>' that no '<' follows; CDATA sections start
    // with "<!". Counted once, these bound the vectors so they never grow,
    // and reserve little more than the tree needs.
    store().elements.reserve(counts.start_tags + 1);
    // The extra one keeps the reserve nonzero for text with no markup at all.
    store().attributes.reserve(counts.equals + 1);
    store().nodes.reserve(counts.start_tags + counts.text_starts + counts.bang_tags + 1);
    // pending_ and open_ grow with nesting depth rather than input size, so they get fixed small
    // reserves.
    pending_.reserve(64);
    open_.reserve(32);
}

// Requires an open element; every caller checks open_ first.
XmlElement& XmlTreeBuilder::innermost() {
    return store().elements[open_.back().element];
}

void XmlTreeBuilder::start_element(std::string_view name) {
    start_element_owned(arena().copy(name));
}

void XmlTreeBuilder::start_element_owned(std::string_view name) {
    // The text is flushed before pending_.size() is recorded, so text ahead of this start tag
    // becomes a child of the parent and not of the new element.
    flush_text();
    XmlTreeStorage& tree = store();
    const NameParts parts = names_.parts_of(name);
    tree.local_names.set(parts.local_id);
    open_.push_back(Open{tree.elements.size(), pending_.size(), 0});
    // Filled in place: an element built aside and copied in is read back in
    // wide words over the narrow fields just stored, which stalls.
    XmlElement& element = tree.elements.emplace_back();
    element.name_ = name.data();
    element.name_size_ = static_cast<std::uint32_t>(name.size());
    element.local_start_ = parts.local_start;
    element.local_id_ = parts.local_id;
    element.tree_ = &tree;
    // Attributes are appended next, so they start at the current end of the attribute vector.
    element.first_attribute_ = static_cast<std::uint32_t>(tree.attributes.size());
}

void XmlTreeBuilder::add_attribute(std::string_view name, std::string_view value) {
    add_attribute_owned(arena().copy(name), arena().copy(value));
}

// An attribute arriving with no element open is dropped.
void XmlTreeBuilder::add_attribute_owned(std::string_view name, std::string_view value) {
    if (open_.empty()) return;
    XmlElement& element = innermost();
    auto& attrs = store().attributes;
    // Suppose A holds attributes 0 and 1, and its child B added 2 and 3. The next attribute for A
    // copies 0 and 1 to 4 and 5, sets A's first to 4 and appends at 6. Nothing addresses slots 0
    // and 1 afterwards.
    if (element.first_attribute_ + element.attribute_count_ != attrs.size()) {
        // Elements below this one already stored theirs: move this element's
        // attributes to the end so they stay contiguous.
        const auto begin = static_cast<std::uint32_t>(attrs.size());
        for (std::size_t i = 0; i < element.attribute_count_; ++i) {
            attrs.push_back(attrs[element.first_attribute_ + i]);
        }
        element.first_attribute_ = begin;
    }
    // Each attribute's local id comes from the same memo as element names.
    attrs.push_back(XmlAttribute{name, value, names_.parts_of(name).local_id});
    ++element.attribute_count_;
}

void XmlTreeBuilder::set_source_ordinal(std::uint32_t ordinal) {
    if (open_.empty()) return;
    innermost().source_ordinal_ = ordinal;
    innermost().has_source_ordinal_ = true;
}

namespace {

// With an empty prefix the result is ":local".
std::string_view with_prefix(StringArena& arena, std::string_view prefix, std::string_view local) {
    char* out = arena.allocate(prefix.size() + 1 + local.size());
    std::copy(prefix.begin(), prefix.end(), out);
    out[prefix.size()] = ':';
    std::copy(local.begin(), local.end(), out + prefix.size() + 1);
    return {out, prefix.size() + 1 + local.size()};
}

}  // namespace

void XmlTreeBuilder::set_innermost_prefix(std::string_view prefix) {
    if (open_.empty()) return;
    XmlElement& element = innermost();
    // The old local name is read before name_ is replaced, and it becomes part of the new name.
    const std::string_view name = with_prefix(arena(), prefix, element.local_name());
    element.name_ = name.data();
    element.name_size_ = static_cast<std::uint32_t>(name.size());
    // Renaming "w:p" with prefix "x" gives "x:p" with local_start_ 2, so local_name() is still "p"
    // and local_id_ is untouched.
    element.local_start_ = static_cast<std::uint32_t>(prefix.size() + 1);
}

void XmlTreeBuilder::set_innermost_attribute_prefix(std::size_t position, std::string_view prefix) {
    if (open_.empty() || position >= innermost().attribute_count_) return;
    XmlAttribute& attribute = store().attributes[innermost().first_attribute_ + position];
    // Strips the old prefix at its first colon. The attribute's local id is left as it was.
    attribute.name = with_prefix(arena(), prefix, local_name(attribute.name));
}

void XmlTreeBuilder::mark_para_id_attribute(std::size_t position) {
    if (open_.empty() || position >= innermost().attribute_count_) return;
    // The position is stored one higher, so the first attribute is stored as 1 and stays distinct
    // from 0.
    innermost().para_id_position_ = static_cast<std::uint32_t>(position + 1);
}

// A single owned piece is kept as a slice, with no copy. A borrowed piece, or any second piece,
// moves the run into text_buffer_. For example, owned "ab" then owned "cd" leaves "abcd" in the
// buffer. Text with no element open is dropped.
void XmlTreeBuilder::append_text_piece(std::string_view text, bool owned) {
    if (open_.empty()) return;
    if (!text_open_) {
        text_open_ = true;
        if (owned) {
            text_slice_ = text;
            text_in_buffer_ = false;
            return;
        }
        text_buffer_.assign(text);
        text_in_buffer_ = true;
        return;
    }
    if (!text_in_buffer_) {
        text_buffer_.assign(text_slice_);
        text_in_buffer_ = true;
    }
    text_buffer_.append(text);
}

void XmlTreeBuilder::add_text(std::string_view text) {
    append_text_piece(text, false);
}
void XmlTreeBuilder::add_text_owned(std::string_view text) {
    append_text_piece(text, true);
}

void XmlTreeBuilder::push_node(XmlNodeKind kind, std::string_view text) {
    XmlNode& node = pending_.emplace_back();
    node.kind_ = kind;
    node.text_ = text.data();
    node.size_ = static_cast<std::uint32_t>(text.size());
}

void XmlTreeBuilder::flush_text() {
    if (!text_open_) return;
    text_open_ = false;
    // Buffered text is copied into the arena because text_buffer_ is reused for the next run. An
    // owned slice already lives long enough.
    push_node(XmlNodeKind::Text, text_in_buffer_ ? arena().copy(text_buffer_) : text_slice_);
}

void XmlTreeBuilder::add_cdata(std::string_view text) {
    add_cdata_owned(arena().copy(text));
}

void XmlTreeBuilder::add_cdata_owned(std::string_view text) {
    if (open_.empty()) return;
    // Flushing first keeps text that came before the CDATA ahead of it among the children.
    flush_text();
    push_node(XmlNodeKind::CData, text);
}

bool XmlTreeBuilder::end_element() {
    if (open_.empty()) return false;
    // The one element open at level 0 would become a second root, so it is left open and
    // unchanged.
    if (open_.size() == 1 && has_root_) return false;
    // Flushed before top.pending_begin is used, so trailing text lands among this element's own
    // children.
    flush_text();
    XmlTreeStorage& tree = store();
    Open top = open_.back();
    open_.pop_back();
    XmlElement& element = tree.elements[top.element];
    element.first_child_ = static_cast<std::uint32_t>(tree.nodes.size());
    element.child_count_ = static_cast<std::uint32_t>(pending_.size() - top.pending_begin);
    // Suppose root R has children T (text) and C (element). When C ends, its children go to nodes
    // and C's element node joins pending_. When R ends, [T, C's node] are copied into nodes after
    // C's children.
    tree.nodes.insert(tree.nodes.end(), pending_.begin() + top.pending_begin, pending_.end());
    pending_.resize(top.pending_begin);
    element.child_names_ = top.child_names;

    const bool is_root = open_.empty();
    // The parent's child_names gains this element's name bit, so it records which local names
    // occur among its direct children.
    if (!is_root) open_.back().child_names |= XmlElement::name_bit(element.local_id_);
    XmlNode& node = is_root ? tree.top_level.emplace_back() : pending_.emplace_back();
    node.kind_ = XmlNodeKind::Element;
    node.tree_ = &tree;
    // For element nodes, size_ holds the element's index in elements.
    node.size_ = static_cast<std::uint32_t>(top.element);
    has_root_ = has_root_ || is_root;
    return true;
}

// No bounds check: `level` must be below depth().
std::string_view XmlTreeBuilder::open_name(std::size_t level) const {
    return store().elements[open_[level].element].name();
}

std::span<const XmlAttribute> XmlTreeBuilder::open_attributes(std::size_t level) const {
    return store().elements[open_[level].element].attributes();
}

XmlTreeBuilder::Mark XmlTreeBuilder::mark() const {
    const XmlTreeStorage& tree = store();
    return {tree.elements.size(), tree.attributes.size(), tree.nodes.size(), pending_.size()};
}

// Only the vectors are cut back. open_ and the text state are untouched, hence the header's rule
// that the same elements are open and no text is open.
void XmlTreeBuilder::rewind(const Mark& mark) {
    XmlTreeStorage& tree = store();
    tree.elements.resize(mark.elements);
    tree.attributes.resize(mark.attributes);
    tree.nodes.resize(mark.nodes);
    pending_.resize(mark.pending);
}

// Say mark.elements is 10, last.elements is 14 and there are 20 elements. Elements 14..19 move to
// 10..15, and every stored element index at or past last drops by 4. Attribute and node indices
// drop by their own shifts the same way.
void XmlTreeBuilder::rewind_keeping_last(const Mark& mark, const Mark& last) {
    XmlTreeStorage& tree = store();
    // Everything added since `last` belongs to the kept element: its
    // elements, attributes and child lists each sit at the end of their
    // vector, so moving them down by a fixed amount and shifting the indices
    // that point into them keeps the subtree whole.
    const auto shift_elements = static_cast<std::uint32_t>(last.elements - mark.elements);
    const auto shift_attributes = static_cast<std::uint32_t>(last.attributes - mark.attributes);
    const auto shift_nodes = static_cast<std::uint32_t>(last.nodes - mark.nodes);
    // The kept element's node must be the last entry in pending_. Its index is shifted here
    // because it sits in pending_, not in nodes.
    XmlNode kept = pending_.back();
    for (std::size_t i = last.elements; i < tree.elements.size(); ++i) {
        XmlElement& element = tree.elements[i];
        element.first_attribute_ -= shift_attributes;
        element.first_child_ -= shift_nodes;
    }
    for (std::size_t i = last.nodes; i < tree.nodes.size(); ++i) {
        if (tree.nodes[i].is_element()) tree.nodes[i].size_ -= shift_elements;
    }
    kept.size_ -= shift_elements;
    tree.elements.erase(tree.elements.begin() + static_cast<std::ptrdiff_t>(mark.elements),
                        tree.elements.begin() + static_cast<std::ptrdiff_t>(last.elements));
    tree.attributes.erase(tree.attributes.begin() + static_cast<std::ptrdiff_t>(mark.attributes),
                          tree.attributes.begin() + static_cast<std::ptrdiff_t>(last.attributes));
    tree.nodes.erase(tree.nodes.begin() + static_cast<std::ptrdiff_t>(mark.nodes),
                     tree.nodes.begin() + static_cast<std::ptrdiff_t>(last.nodes));
    // The dropped children's pending entries go, and the kept node takes their place.
    pending_.resize(mark.pending);
    pending_.push_back(kept);
}

XmlTree XmlTreeBuilder::finish() {
    // Any flushed text lands in pending_, which is cleared next, so open text is dropped along
    // with the open elements.
    flush_text();
    open_.clear();
    pending_.clear();
    // Elements and nodes address their runs by index through the storage,
    // which the tree takes whole: nothing to fix up.
    XmlTree out = std::move(tree_);
    // A fresh storage and a cleared has_root_ let the same builder start another tree.
    tree_.storage_ = std::make_unique<XmlTreeStorage>();
    has_root_ = false;
    return out;
}

}  // namespace platform::xml
