#pragma once
// A reference-counted handle with copy on write. Block lists are copied far
// more often than blocks are changed (field joining, story views, the
// editing seed), so a copy of a list costs one reference per block and a
// block is duplicated only when a writer meets a handle someone else holds.

#include <memory>
#include <utility>

namespace docx_parse {

template <class T>
class Shared {
  public:
    explicit Shared(std::shared_ptr<T> ptr) : ptr_(std::move(ptr)) {}

    static Shared make(T value) { return Shared(std::make_shared<T>(std::move(value))); }

    const T& operator*() const { return *ptr_; }
    const T* operator->() const { return ptr_.get(); }
    const T& get() const { return *ptr_; }

    // Write access; replaces a handle that others share by a private copy.
    T& make_mut() {
        if (ptr_.use_count() != 1) ptr_ = std::make_shared<T>(*ptr_);
        return *ptr_;
    }

    bool same_as(const Shared& other) const { return ptr_ == other.ptr_; }

  private:
    std::shared_ptr<T> ptr_;
};

}  // namespace docx_parse
