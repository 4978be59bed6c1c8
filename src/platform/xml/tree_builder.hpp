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

#include "platform/xml/element.hpp"

namespace platform::xml {

class XmlTreeBuilder {
public:
    XmlTreeBuilder();

    // Strings passed to these are copied into the tree.
    void start_element(std::string_view name);
    void add_attribute(std::string_view name, std::string_view value);
    void add_text(std::string_view text);
    void add_cdata(std::string_view text);
    // Ends the innermost open element. Returns false, and changes nothing,
    // when no element is open or when it would be a second root.
    bool end_element();

    void set_source_ordinal(std::uint32_t ordinal);
    void set_para_id_attribute(std::string_view qualified_name);

    // Variants that take strings already owned by the tree (from arena() or
    // adopted buffers), so the reader stores them without another copy.
    void start_element_owned(std::string_view name);
    void add_attribute_owned(std::string_view name, std::string_view value);
    void add_text_owned(std::string_view text);
    void add_cdata_owned(std::string_view text);
    void set_para_id_attribute_owned(std::string_view qualified_name);
    StringArena& arena() { return tree_.strings_; }

    // Open elements, outermost first; level 0 is the root.
    std::size_t depth() const { return open_.size(); }
    bool has_root() const { return has_root_; }
    std::string_view open_name(std::size_t level) const;
    std::span<const XmlAttribute> open_attributes(std::size_t level) const;

    // Completes the tree. Elements still open are dropped.
    XmlTree finish();

private:
    struct Open {
        std::size_t element;        // index in tree_.elements_
        std::size_t pending_begin;  // first of its children in pending_
        std::size_t text_run_begin; // index in pending_ of an open Text run, or npos
    };

    void flush_text();
    void append_text_piece(std::string_view text);

    XmlTree tree_;
    std::vector<Open> open_;
    std::vector<XmlNode> pending_;       // children of the open elements
    std::vector<std::size_t> attr_begin_; // per element, while building
    std::vector<std::size_t> child_begin_;
    std::string text_buffer_;             // a text run made of several pieces
    std::string_view text_slice_;         // a text run of one piece
    std::size_t text_pieces_ = 0;
    bool has_root_ = false;
};

}  // namespace platform::xml
