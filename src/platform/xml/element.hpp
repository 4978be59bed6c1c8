#pragma once
// The element tree every part reader walks. A tree is built once and is
// read-only afterwards: elements, attributes and child nodes each live in one
// contiguous vector owned by the XmlTree, addressed by index from the element
// and node that own them, and every string is a view into the tree's own
// string storage or into the text the tree was read from, so reading a part
// costs a handful of large allocations instead of several per element, and
// nothing is fixed up when it ends. Views and references into a tree stay
// valid while the tree lives (moving the tree keeps them valid). Sizes and
// indices are 32 bits wide, which is why a tree is read from less than
// 4 GiB of text.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/names.hpp"

namespace platform::xml {

class XmlElement;
class XmlTreeBuilder;
struct XmlTreeStorage;

// One attribute as written: qualified name and decoded, unescaped value.
// In a tree, `local_id` is the id of the local name (set by the builder).
struct XmlAttribute {
    std::string_view name;
    std::string_view value;
    NameId local_id = OTHER_NAME;
};

enum class XmlNodeKind : std::uint8_t { Element, Text, CData };

// One child of an element: an element, decoded character data, or the
// content of a CDATA section (kept apart so it can be written back as CDATA).
class XmlNode {
  public:
    XmlNodeKind kind() const { return kind_; }
    bool is_element() const { return kind_ == XmlNodeKind::Element; }
    bool is_text() const { return kind_ == XmlNodeKind::Text; }
    bool is_cdata() const { return kind_ == XmlNodeKind::CData; }

    // Null unless the node is an element.
    const XmlElement* element() const { return is_element() ? &as_element() : nullptr; }
    // The element; only valid when is_element().
    inline const XmlElement& as_element() const;
    // The string of a Text or CData node; empty for an element.
    std::string_view text() const {
        return is_element() ? std::string_view() : std::string_view(text_, size_);
    }

  private:
    friend class XmlTreeBuilder;
    friend class XmlElement;
    // A Text or CData node's string, or an element's tree and index in it.
    union {
        const char* text_ = "";
        const XmlTreeStorage* tree_;
    };
    std::uint32_t size_ = 0;  // the string's length, or the element's index
    XmlNodeKind kind_ = XmlNodeKind::Text;
};

bool operator==(const XmlNode& a, const XmlNode& b);

// Iterates the element children of an element, optionally only those that
// pass a name test. Cheap to copy; no allocation.
class ElementChildren {
  public:
    enum class Filter : std::uint8_t { All, Is, LocalName, QualifiedName };

    class iterator {
      public:
        using value_type = XmlElement;
        using difference_type = std::ptrdiff_t;
        using reference = const XmlElement&;
        using pointer = const XmlElement*;
        using iterator_category = std::forward_iterator_tag;

        iterator() = default;
        reference operator*() const { return current_->as_element(); }
        pointer operator->() const { return current_->element(); }
        iterator& operator++() {
            ++current_;
            settle();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return current_ == other.current_; }

      private:
        friend class ElementChildren;
        iterator(const XmlNode* current, const ElementChildren* range)
            : current_(current), range_(range) {
            settle();
        }
        void settle();
        const XmlNode* current_ = nullptr;
        const ElementChildren* range_ = nullptr;
    };

    // `name` is the local name for Is and LocalName, the qualified name for
    // QualifiedName; `prefix` only serves Is.
    ElementChildren(std::span<const XmlNode> nodes, Filter filter, std::string_view prefix,
                    XmlName name)
        : nodes_(nodes), filter_(filter), prefix_(prefix), name_(name) {}

    iterator begin() const { return iterator(nodes_.data(), this); }
    iterator end() const { return iterator(nodes_.data() + nodes_.size(), this); }
    bool empty() const { return begin() == end(); }

  private:
    bool accepts(const XmlElement& element) const;

    std::span<const XmlNode> nodes_;
    Filter filter_;
    std::string_view prefix_;
    XmlName name_;
};

class XmlElement {
  public:
    // The qualified name exactly as written in the start tag.
    std::string_view name() const { return {name_, name_size_}; }
    // Source order; namespace declarations included.
    inline std::span<const XmlAttribute> attributes() const;
    inline std::span<const XmlNode> children() const;

    // Two marks the code that builds a tree may put on an element, through
    // XmlTreeBuilder: an ordinal, and the qualified name of one of its
    // attributes. The XML layer never sets them itself: what they mean is
    // up to the code that sets them.
    std::optional<std::uint32_t> source_ordinal() const {
        if (!has_source_ordinal_) return std::nullopt;
        return source_ordinal_;
    }
    std::optional<std::string_view> para_id_attribute() const {
        if (para_id_position_ == 0) return std::nullopt;
        return attributes()[para_id_position_ - 1].name;
    }

    // The part after the first ':', or the whole name.
    std::string_view local_name() const { return name().substr(local_start_); }
    // The id of local_name(), OTHER_NAME when the name table does not list it.
    NameId local_id() const { return local_id_; }
    std::optional<std::string_view> prefix() const;

    // Whether the local name is `local`.
    bool has_local_name(const XmlName& local) const {
        return local.matches(local_id_, local_name());
    }
    // True when the name is exactly prefix:local, or its local name is
    // `local` under any prefix or none.
    bool is(std::string_view prefix, const XmlName& local) const;

    // The first attribute named exactly prefix:local, else the one named
    // exactly `local` without prefix. Other prefixes never match.
    std::optional<std::string_view> attribute(std::optional<std::string_view> prefix,
                                              const XmlName& local) const;
    // The attribute named exactly `qualified_name`.
    std::optional<std::string_view> attribute_named(std::string_view qualified_name) const;
    // attribute() read with parse_leading_number.
    std::optional<double> attribute_number(std::optional<std::string_view> prefix,
                                           const XmlName& local) const;

    // Whether any element of this element's tree may have the local name
    // `local`: false means none has. Lets a reader pass over a whole walk
    // for a name a part never uses; a name outside the table of known names
    // always may.
    inline bool tree_may_hold(const XmlName& local) const;

    // Whether an element child may have the local name `local`: false means
    // none has. Lets a reader asking for dozens of names pass over the many
    // an element does not hold without walking its children.
    bool may_have_child(const XmlName& local) const {
        return (child_names_ & name_bit(local.id())) != 0;
    }
    static constexpr std::uint32_t name_bit(NameId id) { return std::uint32_t{1} << (id % 32); }

    // Child lookups consider element children only.
    // Most lookups ask for a name no child has; those end here, inline.
    const XmlElement* child(std::string_view prefix, const XmlName& local) const {
        if (!may_have_child(local) && prefix.find(':') == std::string_view::npos) return nullptr;
        return find_child(prefix, local);
    }
    const XmlElement* child_by_local_name(const XmlName& local) const {
        if (!may_have_child(local)) return nullptr;
        return find_child_by_local_name(local);
    }
    const XmlElement* child_named(std::string_view qualified_name) const;
    std::vector<const XmlElement*> children_matching(std::string_view prefix,
                                                     const XmlName& local) const;

    // Allocation-free iteration over element children.
    ElementChildren elements() const { return {children(), ElementChildren::Filter::All, {}, ""}; }
    ElementChildren elements_matching(std::string_view prefix, const XmlName& local) const {
        // A prefix holding a colon can match a name whose local name is not
        // `local`, so only a plain prefix lets the name bits decide.
        const bool may_match = may_have_child(local) || prefix.find(':') != std::string_view::npos;
        return {may_match ? children() : std::span<const XmlNode>(), ElementChildren::Filter::Is,
                prefix, local};
    }
    ElementChildren elements_by_local_name(const XmlName& local) const {
        return {may_have_child(local) ? children() : std::span<const XmlNode>(),
                ElementChildren::Filter::LocalName,
                {},
                local};
    }
    ElementChildren elements_named(std::string_view qualified_name) const {
        return {children(), ElementChildren::Filter::QualifiedName, {}, qualified_name};
    }

    // The node that holds this element in its tree, for walks that take a
    // list of nodes; only for an element of a tree.
    XmlNode as_node() const;

    // The concatenated strings of the Text and CData children, in order.
    std::string text_content() const;

    // write_raw_xml of this element into a new string.
    std::string to_xml_string() const;

  private:
    friend class XmlTreeBuilder;
    const XmlElement* find_child(std::string_view prefix, const XmlName& local) const;
    const XmlElement* find_child_by_local_name(const XmlName& local) const;

    // A part holds an element per few bytes of markup, so every field is as
    // narrow as the text it comes from allows.
    const char* name_ = "";
    // The tree's storage; the attributes and children are runs of its
    // vectors, found by index, so they need no fixing when a vector grows.
    const XmlTreeStorage* tree_ = nullptr;
    std::uint32_t name_size_ = 0;
    std::uint32_t local_start_ = 0;
    std::uint32_t first_attribute_ = 0;
    std::uint32_t first_child_ = 0;
    std::uint32_t attribute_count_ = 0;
    std::uint32_t child_count_ = 0;
    std::uint32_t source_ordinal_ = 0;
    // name_bit() of every element child's local id (unlisted names share
    // OTHER_NAME's bit), set when the element ends.
    std::uint32_t child_names_ = 0;
    // One past the position of the marked attribute among this element's
    // attributes; 0 when none is marked.
    std::uint32_t para_id_position_ : 31 = 0;
    std::uint32_t has_source_ordinal_ : 1 = 0;
    NameId local_id_ = OTHER_NAME;
};

// Names, attribute maps (in any order), children in order, and both marks.
// Iterative, whatever the depth.
bool operator==(const XmlElement& a, const XmlElement& b);

// Whether two elements are written alike: names, attributes in the same
// order with the same values, and children in order, marks aside, so a
// reader gets the same from either. Elements nested `max_depth` levels or
// more below them count as unlike.
bool same_markup(const XmlElement& a, const XmlElement& b, std::size_t max_depth);

// Stable storage for the strings of one tree: chunks never move once written.
class StringArena {
  public:
    StringArena() = default;
    StringArena(StringArena&&) noexcept = default;
    StringArena& operator=(StringArena&&) noexcept = default;

    std::string_view copy(std::string_view text);
    // Keeps a whole buffer alive in the arena without copying it.
    std::string_view adopt(std::string buffer);
    // Reserves n bytes; the caller fills them before the next call.
    char* allocate(std::size_t n);

  private:
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    std::vector<Chunk> chunks_;
    std::vector<std::unique_ptr<std::string>> adopted_;
};

// The vectors of one tree. Elements and nodes point at it, so it stays in
// one place for the tree's life.
struct XmlTreeStorage {
    std::vector<XmlElement> elements;
    std::vector<XmlAttribute> attributes;
    std::vector<XmlNode> nodes;
    std::vector<XmlNode> top_level;
    StringArena strings;
    // The known local names some element of the tree has, by id.
    std::bitset<std::size(KNOWN_NAMES) + 1> local_names;
};

// The result of reading a part: empty, or exactly one root element.
class XmlTree {
  public:
    XmlTree() = default;
    XmlTree(XmlTree&&) noexcept = default;
    XmlTree& operator=(XmlTree&&) noexcept = default;
    XmlTree(const XmlTree&) = delete;
    XmlTree& operator=(const XmlTree&) = delete;

    bool empty() const { return top_level().empty(); }
    const XmlElement* root() const { return empty() ? nullptr : top_level()[0].element(); }
    // The top-level node list: no node, or exactly one Element.
    std::span<const XmlNode> top_level() const {
        return storage_ ? std::span<const XmlNode>(storage_->top_level)
                        : std::span<const XmlNode>();
    }

    std::size_t element_count() const { return storage_ ? storage_->elements.size() : 0; }

  private:
    friend class XmlTreeBuilder;
    std::unique_ptr<XmlTreeStorage> storage_;
};

inline const XmlElement& XmlNode::as_element() const {
    return tree_->elements[size_];
}

inline bool XmlElement::tree_may_hold(const XmlName& local) const {
    return local.id() == OTHER_NAME || tree_ == nullptr || tree_->local_names[local.id()];
}

inline std::span<const XmlAttribute> XmlElement::attributes() const {
    if (attribute_count_ == 0) return {};
    return {tree_->attributes.data() + first_attribute_, attribute_count_};
}

inline std::span<const XmlNode> XmlElement::children() const {
    if (child_count_ == 0) return {};
    return {tree_->nodes.data() + first_child_, child_count_};
}

}  // namespace platform::xml
