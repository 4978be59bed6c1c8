/*
 * Walks a Value tree or a buffered Content tree as a Source, with one template compiled for both.
 * pending_ points at the single node that may be read next. next takes that node and, for an array
 * or object, pushes a frame holding the container, the next child index and the child count.
 * more_elements and next_key either set pending_ to the next child or pop the frame and report the
 * end. owned_ decides whether strings and subtrees are moved out of the tree or copied.
 */
#include "platform/json/node_source.hpp"

#include <fmt/format.h>

#include "platform/json/text_reader.hpp"

namespace platform::json {
namespace {

// Uniform access to the two node types.
std::size_t child_count(Value& node) {
    // Any node that is not an array is taken as an object. Only containers, from next or from a
    // frame, reach these helpers.
    return node.is_array() ? node.as_array().size() : node.as_object().size();
}
std::size_t child_count(Content& node) {
    return node.kind() == Kind::Array ? node.as_sequence().size() : node.as_map().size();
}
Value& element(Value& node, std::size_t i) {
    return node.as_array()[i];
}
Content& element(Content& node, std::size_t i) {
    return node.as_sequence()[i];
}
std::string& member_key(Value& node, std::size_t i) {
    return node.as_object()[i].key;
}
std::string& member_key(Content& node, std::size_t i) {
    return node.as_map()[i].key;
}
Value& member_value(Value& node, std::size_t i) {
    return node.as_object()[i].value;
}
Content& member_value(Content& node, std::size_t i) {
    return node.as_map()[i].value;
}

Item make_item(Value& node, bool owned) {
    Item item;
    item.kind = node.kind();
    switch (item.kind) {
        case Kind::Bool:
            item.boolean = node.as_bool();
            break;
        case Kind::Unsigned:
            item.unsigned_value = node.as_unsigned();
            break;
        case Kind::Negative:
            item.negative_value = node.as_negative();
            break;
        case Kind::Float:
            item.float_value = node.as_float();
            break;
        case Kind::String:
            item.text = owned ? node.take_string() : std::string(node.as_string());
            break;
        // Null, arrays and objects need only their kind. A container's children are reached
        // through the frame that next pushes.
        default:
            break;
    }
    return item;
}

Item make_item(Content& node, bool owned) {
    Item item;
    item.kind = node.kind();
    auto& storage = node.storage();
    switch (item.kind) {
        case Kind::Bool:
            item.boolean = std::get<bool>(storage);
            break;
        case Kind::Unsigned:
            item.unsigned_value = std::get<std::uint64_t>(storage);
            break;
        case Kind::Negative:
            item.negative_value = std::get<std::int64_t>(storage);
            break;
        case Kind::Float:
            item.float_value = std::get<double>(storage);
            break;
        case Kind::String:
            if (owned)
                item.text = std::move(std::get<std::string>(storage));
            else
                item.text = std::get<std::string>(storage);
            break;
        default:
            break;
    }
    return item;
}

}  // namespace

template <class Node>
Flavour NodeSource<Node>::flavour() const {
    return std::is_same_v<Node, Value> ? Flavour::Tree : Flavour::Content;
}

template <class Node>
std::expected<Node*, Error> NodeSource<Node>::take_pending() {
    // Each pending node can be taken once. A second take with no more_elements or next_key in
    // between fails here.
    if (pending_ == nullptr) return std::unexpected(Error{"value is missing"});
    Node* node = pending_;
    pending_ = nullptr;
    return node;
}

template <class Node>
std::expected<Item, Error> NodeSource<Node>::next() {
    auto node = take_pending();
    if (!node) return std::unexpected(node.error());
    const Kind kind = (*node)->kind();
    if (kind == Kind::Array || kind == Kind::Object) {
        // Trees built in memory may nest deeper than any text the reader
        // takes, and the readers walking them must not outgrow the stack.
        if (!nesting().can_open()) return std::unexpected(recursion_limit_exceeded());
        frames_.push_back(Frame{*node, 0, child_count(**node)});
    }
    return make_item(**node, owned_);
}

template <class Node>
std::expected<bool, Error> NodeSource<Node>::more_elements() {
    // Called while an array's frame is innermost. The false return also pops that frame, which
    // closes the array.
    Frame& frame = frames_.back();
    if (frame.index < frame.size) {
        pending_ = &element(*frame.container, frame.index++);
        return true;
    }
    frames_.pop_back();
    return false;
}

template <class Node>
std::expected<std::optional<std::string_view>, Error> NodeSource<Node>::next_key() {
    Frame& frame = frames_.back();
    if (frame.index < frame.size) {
        // The view refers to the key string held in the tree, not to a copy.
        const std::size_t i = frame.index++;
        pending_ = &member_value(*frame.container, i);
        return std::optional<std::string_view>(member_key(*frame.container, i));
    }
    frames_.pop_back();
    return std::optional<std::string_view>();
}

template <class Node>
std::expected<bool, Error> NodeSource<Node>::take_null() {
    if (pending_ == nullptr) return std::unexpected(Error{"value is missing"});
    // A value that is not null stays pending, so the caller can still read it another way.
    if (pending_->kind() != Kind::Null) return false;
    pending_ = nullptr;
    return true;
}

template <class Node>
std::expected<void, Error> NodeSource<Node>::skip() {
    // Skipping needs no walk: the subtree is one node, dropped by clearing pending_ without
    // opening a frame.
    auto node = take_pending();
    if (!node) return std::unexpected(node.error());
    return {};
}

template <class Node>
std::expected<Content, Error> NodeSource<Node>::take_content() {
    auto node = take_pending();
    if (!node) return std::unexpected(node.error());
    if constexpr (std::is_same_v<Node, Value>) {
        // The conversion recurses; levels past the budget fail here, as
        // reading them would.
        const std::size_t levels = limit_ - (base_ + frames_.size());
        if (owned_) return to_content_within(std::move(**node), levels);
        return to_content_within(static_cast<const Value&>(**node), levels);
    } else {
        if (owned_) return std::move(**node);
        return **node;
    }
}

template <class Node>
const Content* NodeSource<Node>::borrow_content() {
    // Only Content can be lent as it is. pending_ stays set, so the value can still be taken
    // afterwards. A Value source has nothing to lend and returns null.
    if constexpr (std::is_same_v<Node, Content>)
        return pending_;
    else
        return nullptr;
}

template <class Node>
std::expected<Value, Error> NodeSource<Node>::take_value() {
    auto node = take_pending();
    if (!node) return std::unexpected(node.error());
    if constexpr (std::is_same_v<Node, Value>) {
        if (owned_) return std::move(**node);
        return **node;
    } else {
        // Content becomes a Value here with no level budget passed, unlike in take_content.
        if (owned_) return to_value(std::move(**node));
        return to_value(static_cast<const Content&>(**node));
    }
}

template <class Node>
std::size_t NodeSource<Node>::remaining_hint() const {
    // Gives the count of children left in the innermost open container, or 0 when none is open.
    // For example, size 5 with index 2 gives 3.
    if (frames_.empty()) return 0;
    const Frame& frame = frames_.back();
    return frame.size - frame.index;
}

template <class Node>
Error NodeSource<Node>::too_long(std::size_t fields) {
    // length is the size of the innermost open container, or fields when none is open. A pair [1,
    // 2, 3] with fields 2 gives "expected 2 elements in sequence" from Content and "expected fewer
    // elements in array" from a tree.
    const std::size_t length = frames_.empty() ? fields : frames_.back().size;
    if constexpr (std::is_same_v<Node, Value>) {
        return invalid_length(length, "fewer elements in array");
    } else {
        return invalid_length(length, elements_in_sequence(fields));
    }
}

// Both instantiations are compiled here, so the member definitions do not need to be in the
// header.
template class NodeSource<Value>;
template class NodeSource<Content>;

}  // namespace platform::json
