#pragma once
// Cursors over an in-memory value: the value tree (direct reading) and
// buffered content. Built over a mutable node they consume it, moving
// strings out; over a const node they copy what they hand out, so the same
// content can be read again (an untagged union tries its alternatives so).

#include <cstddef>
#include <vector>

#include "platform/core/small_stack.hpp"
#include "platform/json/content.hpp"
#include "platform/json/source.hpp"
#include "platform/json/value.hpp"

namespace platform::json {

template <class Node>
class NodeSource final : public Source {
  public:
    explicit NodeSource(Node& root, Nesting nesting = {})
        : pending_(&root), owned_(true), base_(nesting.depth), limit_(nesting.limit) {}
    explicit NodeSource(const Node& root, Nesting nesting = {})
        : pending_(const_cast<Node*>(&root)),
          owned_(false),
          base_(nesting.depth),
          limit_(nesting.limit) {}

    Flavour flavour() const override;
    Nesting nesting() const override { return {base_ + frames_.size(), limit_}; }
    std::expected<Item, Error> next() override;
    std::expected<bool, Error> more_elements() override;
    std::expected<std::optional<std::string_view>, Error> next_key() override;
    std::expected<bool, Error> take_null() override;
    std::expected<void, Error> skip() override;
    std::expected<Content, Error> take_content() override;
    const Content* borrow_content() override;
    std::expected<Value, Error> take_value() override;
    std::size_t remaining_hint() const override;
    Error too_long(std::size_t fields) override;
    Error locate(Error error) const override { return error; }

  private:
    struct Frame {
        Node* container;
        std::size_t index;
        std::size_t size;
    };
    // The open containers, innermost last. Readers make a source per nested
    // value and mostly go a few levels down, so the first levels live in
    // the source itself and such a source allocates nothing.
    using FrameStack = platform::SmallStack<Frame, 8>;
    std::expected<Node*, Error> take_pending();

    Node* pending_;
    bool owned_;
    std::size_t base_;
    std::size_t limit_;
    FrameStack frames_;
};

using TreeSource = NodeSource<Value>;
using ContentSource = NodeSource<Content>;

extern template class NodeSource<Value>;
extern template class NodeSource<Content>;

}  // namespace platform::json
