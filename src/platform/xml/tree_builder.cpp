#include "platform/xml/tree_builder.hpp"

#include "platform/xml/byte_scan.hpp"

namespace platform::xml {

XmlTreeBuilder::XmlTreeBuilder() {
    tree_.elements_.reserve(64);
    tree_.attributes_.reserve(64);
    tree_.nodes_.reserve(128);
}

void XmlTreeBuilder::reserve_for_input(std::string_view text) {
    // Every element starts at a '<', every attribute has its '=', and every
    // text node begins after a '>' that no '<' follows; CDATA sections start
    // with "<!". Counted once, these bound the vectors so they never grow,
    // and reserve little more than the tree needs.
    const byte_scan::MarkupCounts counts =
        byte_scan::count_markup(text.data(), text.data() + text.size());
    tree_.elements_.reserve(counts.start_tags + 1);
    tree_.attributes_.reserve(counts.equals + 1);
    tree_.nodes_.reserve(counts.start_tags + counts.text_starts + counts.bang_tags + 1);
    pending_.reserve(64);
    open_.reserve(32);
}

XmlElement& XmlTreeBuilder::innermost() {
    return tree_.elements_[open_.back().element];
}

void XmlTreeBuilder::start_element(std::string_view name) {
    start_element_owned(arena().copy(name));
}

void XmlTreeBuilder::start_element_owned(std::string_view name) {
    flush_text();
    XmlElement element;
    element.name_ = name;
    const NameParts parts = names_.parts_of(name);
    element.local_start_ = parts.local_start;
    element.local_id_ = parts.local_id;
    element.attributes_.index = tree_.attributes_.size();
    element.children_.index = 0;
    open_.push_back(Open{tree_.elements_.size(), pending_.size(), 0});
    tree_.elements_.push_back(element);
}

void XmlTreeBuilder::add_attribute(std::string_view name, std::string_view value) {
    add_attribute_owned(arena().copy(name), arena().copy(value));
}

void XmlTreeBuilder::add_attribute_owned(std::string_view name, std::string_view value) {
    if (open_.empty()) return;
    XmlElement& element = innermost();
    auto& attrs = tree_.attributes_;
    if (element.attributes_.index + element.attribute_count_ != attrs.size()) {
        // Elements below this one already stored theirs: move this element's
        // attributes to the end so they stay contiguous.
        std::size_t begin = attrs.size();
        for (std::size_t i = 0; i < element.attribute_count_; ++i) {
            attrs.push_back(attrs[element.attributes_.index + i]);
        }
        element.attributes_.index = begin;
    }
    attrs.push_back(XmlAttribute{name, value, names_.parts_of(name).local_id});
    ++element.attribute_count_;
}

void XmlTreeBuilder::set_source_ordinal(std::uint32_t ordinal) {
    if (open_.empty()) return;
    innermost().source_ordinal_ = ordinal;
    innermost().has_source_ordinal_ = true;
}

void XmlTreeBuilder::set_para_id_attribute(std::string_view qualified_name) {
    set_para_id_attribute_owned(arena().copy(qualified_name));
}

void XmlTreeBuilder::set_para_id_attribute_owned(std::string_view qualified_name) {
    if (open_.empty()) return;
    // A non-null data pointer marks the name as present, even when empty.
    innermost().para_id_attribute_ =
        qualified_name.data() ? qualified_name : std::string_view("", 0);
}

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
    XmlNode node;
    node.kind_ = kind;
    node.text_ = text;
    pending_.push_back(node);
}

void XmlTreeBuilder::flush_text() {
    if (!text_open_) return;
    text_open_ = false;
    push_node(XmlNodeKind::Text, text_in_buffer_ ? arena().copy(text_buffer_) : text_slice_);
}

void XmlTreeBuilder::add_cdata(std::string_view text) {
    add_cdata_owned(arena().copy(text));
}

void XmlTreeBuilder::add_cdata_owned(std::string_view text) {
    if (open_.empty()) return;
    flush_text();
    push_node(XmlNodeKind::CData, text);
}

bool XmlTreeBuilder::end_element() {
    if (open_.empty()) return false;
    if (open_.size() == 1 && has_root_) return false;
    flush_text();
    Open top = open_.back();
    open_.pop_back();
    XmlElement& element = tree_.elements_[top.element];
    element.children_.index = tree_.nodes_.size();
    element.child_count_ = pending_.size() - top.pending_begin;
    tree_.nodes_.insert(tree_.nodes_.end(), pending_.begin() + top.pending_begin, pending_.end());
    pending_.resize(top.pending_begin);
    element.child_names_ = top.child_names;

    XmlNode node;
    node.kind_ = XmlNodeKind::Element;
    node.ref_.element_index = top.element;
    if (!open_.empty()) {
        open_.back().child_names |= XmlElement::name_bit(element.local_id_);
        pending_.push_back(node);
        return true;
    }
    has_root_ = true;
    tree_.top_level_.push_back(node);
    return true;
}

std::string_view XmlTreeBuilder::open_name(std::size_t level) const {
    return tree_.elements_[open_[level].element].name_;
}

std::span<const XmlAttribute> XmlTreeBuilder::open_attributes(std::size_t level) const {
    const XmlElement& e = tree_.elements_[open_[level].element];
    return {tree_.attributes_.data() + e.attributes_.index, e.attribute_count_};
}

XmlTree XmlTreeBuilder::finish() {
    flush_text();
    open_.clear();
    pending_.clear();
    // Indices become pointers only now: the vectors do not grow any more, and
    // moving the tree keeps their buffers in place.
    for (XmlElement& e : tree_.elements_) {
        std::size_t attr_index = e.attributes_.index;
        std::size_t child_index = e.children_.index;
        e.attributes_.pointer = tree_.attributes_.data() + attr_index;
        e.children_.pointer = tree_.nodes_.data() + child_index;
    }
    auto fix = [&](XmlNode& node) {
        if (!node.is_element()) return;
        std::size_t index = node.ref_.element_index;
        node.ref_.element = &tree_.elements_[index];
    };
    for (XmlNode& node : tree_.nodes_) fix(node);
    for (XmlNode& node : tree_.top_level_) fix(node);
    XmlTree out = std::move(tree_);
    tree_ = XmlTree();
    has_root_ = false;
    return out;
}

}  // namespace platform::xml
