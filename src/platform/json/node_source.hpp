#pragma once
// Cursors over an in-memory value: the value tree (direct reading) and
// buffered content. Built over a mutable node they consume it, moving
// strings out; over a const node they copy what they hand out, so the same
// content can be read again (an untagged union tries its alternatives so).

#include <array>
#include <cstddef>
#include <vector>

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
    class FrameStack {
      public:
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        Frame& back() { return size_ <= NEAR ? near_[size_ - 1] : far_.back(); }
        const Frame& back() const { return size_ <= NEAR ? near_[size_ - 1] : far_.back(); }
        void push_back(const Frame& frame) {
            if (size_ < NEAR)
                near_[size_] = frame;
            else
                far_.push_back(frame);
            ++size_;
        }
        void pop_back() {
            if (size_ > NEAR) far_.pop_back();
            --size_;
        }

      private:
        static constexpr std::size_t NEAR = 8;
        std::array<Frame, NEAR> near_{};
        std::vector<Frame> far_;
        std::size_t size_ = 0;
    };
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
