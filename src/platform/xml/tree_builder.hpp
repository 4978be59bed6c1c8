#pragma once
// Builds an XmlTree from start, attribute, text and end steps. The XML reader
// drives it; tests and code that assembles markup by hand may use it too.
//
// An element is attached to its parent only when it ends, so abandoning a
// builder half way leaves no partial tree anywhere.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/byte_scan.hpp"
#include "platform/xml/element.hpp"

namespace platform::xml {

class XmlTreeBuilder {
  public:
    XmlTreeBuilder();

    // Sizes the tree's vectors for the text about to be read, so a large
    // part is not copied over and over while its vectors grow.
    void reserve_for_input(std::string_view text);
    // The same from the text's counts, where the caller has them.
    void reserve_for(const byte_scan::MarkupCounts& counts);

    // Strings passed to these are copied into the tree.
    void start_element(std::string_view name);
    void add_attribute(std::string_view name, std::string_view value);
    void add_text(std::string_view text);
    void add_cdata(std::string_view text);
    // Ends the innermost open element. Returns false, and changes nothing,
    // when no element is open or when it would be a second root.
    bool end_element();

    // Put XmlElement's two marks on the innermost open element, the second
    // naming one of its attributes by position; nothing happens when none
    // is open or it has no such attribute.
    void set_source_ordinal(std::uint32_t ordinal);
    void mark_para_id_attribute(std::size_t position);

    // Give the innermost open element, or one of its attributes by
    // position, another prefix: `prefix` followed by ':' and the local name
    // it had. The local name, and so every lookup by it, stays as it was.
    // The new name is kept in the tree's arena.
    void set_innermost_prefix(std::string_view prefix);
    void set_innermost_attribute_prefix(std::size_t position, std::string_view prefix);

    // Variants that take strings already owned by the tree (from arena() or
    // adopted buffers), so the reader stores them without another copy.
    void start_element_owned(std::string_view name);
    void add_attribute_owned(std::string_view name, std::string_view value);
    void add_text_owned(std::string_view text);
    void add_cdata_owned(std::string_view text);
    StringArena& arena() { return store().strings; }

    // Open elements, outermost first; level 0 is the root.
    std::size_t depth() const { return open_.size(); }
    bool has_root() const { return has_root_; }
    std::string_view open_name(std::size_t level) const;
    NameId open_local_id(std::size_t level) const {
        return store().elements[open_[level].element].local_id_;
    }
    std::span<const XmlAttribute> open_attributes(std::size_t level) const;

    // Calls visit(index, name, attributes) for the innermost open element and
    // the elements below it, without recursion; the children of an element
    // are visited only when visit returns true for it. Indices identify
    // elements for the life of the builder.
    template <class Visit>
    void visit_innermost_subtree(Visit&& visit) const;
    std::size_t innermost_index() const { return open_.back().element; }
    const XmlElement& element_at(std::size_t index) const { return store().elements[index]; }

    // What the tree holds at one moment. A reader that is done with the
    // children an open element gained since then drops them, and the tree's
    // storage is used again for the next ones: a large part is then read
    // through a small tree that stays in the cache.
    struct Mark {
        std::size_t elements = 0;
        std::size_t attributes = 0;
        std::size_t nodes = 0;
        std::size_t pending = 0;
    };
    Mark mark() const;
    // Drops everything added since `mark`, taken with the same elements open
    // as now (and no text open since). Indices and references to what is
    // dropped are void afterwards.
    void rewind(const Mark& mark);
    // The same, except that the innermost open element's last child, an
    // element started at `last`, is kept and moves down to where the
    // dropped ones began.
    void rewind_keeping_last(const Mark& mark, const Mark& last);

    // Completes the tree. Elements still open are dropped.
    XmlTree finish();

  private:
    struct Open {
        std::size_t element;        // index in the tree's elements
        std::size_t pending_begin;  // first of its children in pending_
        std::uint32_t child_names;  // XmlElement::child_names_ so far
    };

    void flush_text();
    void append_text_piece(std::string_view text, bool owned);
    void push_node(XmlNodeKind kind, std::string_view text);
    XmlElement& innermost();
    XmlTreeStorage& store() { return *tree_.storage_; }
    const XmlTreeStorage& store() const { return *tree_.storage_; }

    XmlTree tree_;
    NamePartsMemo names_;
    std::vector<Open> open_;
    std::vector<XmlNode> pending_;  // children of the open elements
    // The open text run: one owned slice, or several pieces joined here.
    std::string text_buffer_;
    std::string_view text_slice_;
    bool text_open_ = false;
    bool text_in_buffer_ = false;
    bool has_root_ = false;
};

template <class Visit>
void XmlTreeBuilder::visit_innermost_subtree(Visit&& visit) const {
    if (open_.empty()) return;
    const XmlTreeStorage& tree = store();
    const Open& top = open_.back();
    const XmlElement& self = tree.elements[top.element];
    // The open element's attributes are in place; its children are still
    // pending.
    if (!visit(top.element, self.name(),
               std::span<const XmlAttribute>(tree.attributes.data() + self.first_attribute_,
                                             self.attribute_count_))) {
        return;
    }
    std::vector<std::size_t> stack;
    for (std::size_t i = top.pending_begin; i < pending_.size(); ++i) {
        if (pending_[i].is_element()) stack.push_back(pending_[i].size_);
    }
    while (!stack.empty()) {
        std::size_t index = stack.back();
        const XmlElement& e = tree.elements[index];
        stack.pop_back();
        if (!visit(index, e.name(), e.attributes())) continue;
        for (const XmlNode& node : e.children()) {
            if (node.is_element()) stack.push_back(node.size_);
        }
    }
}

}  // namespace platform::xml
