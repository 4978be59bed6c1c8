#pragma once
// A stack for the explicit walks over element trees: the first few levels
// live inside the stack itself, deeper ones in a vector. A walk over a
// paragraph or a run goes two or three levels down, and a document walks
// hundreds of thousands of them, so those walks allocate nothing; a hostile
// depth still costs only heap, never call stack.

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

template <class T, std::size_t Inline = 8>
class SmallStack {
  public:
    SmallStack() = default;
    explicit SmallStack(const T& first) { push_back(first); }

    void push_back(const T& value) {
        if (size_ < Inline)
            inline_[size_] = value;
        else
            spilled_.push_back(value);
        ++size_;
    }
    void pop_back() {
        if (size_ > Inline) spilled_.pop_back();
        --size_;
    }
    T& back() { return size_ <= Inline ? inline_[size_ - 1] : spilled_.back(); }
    const T& back() const { return size_ <= Inline ? inline_[size_ - 1] : spilled_.back(); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

  private:
    std::array<T, Inline> inline_{};
    std::vector<T> spilled_;  // the entries past the inline ones, in order
    std::size_t size_ = 0;
};

}  // namespace platform
