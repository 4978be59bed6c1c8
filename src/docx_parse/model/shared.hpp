#pragma once
// A reference-counted handle with copy on write. Block lists are copied far
// more often than blocks are changed (field joining, story views, the
// editing seed), so a copy of a list costs one reference per block and a
// block is duplicated only when a writer meets a handle someone else holds.

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/record_arena.hpp"

namespace docx_parse {

template <class T>
class Shared {
  public:
    // Holds nothing until a record is assigned: readers make one so, and
    // fill it at once; every other handle holds a record.
    Shared() = default;
    explicit Shared(std::shared_ptr<T> ptr) : ptr_(std::move(ptr)) {}

    // In the arena of the read under way on this thread, if any.
    static Shared make(T value) {
        return Shared(platform::make_shared_in_arena<T>(std::move(value)));
    }

    const T& operator*() const { return *ptr_; }
    const T* operator->() const { return ptr_.get(); }
    const T& get() const { return *ptr_; }

    // Write access; replaces a handle that others share by a private copy.
    T& make_mut() {
        if (ptr_.use_count() != 1) ptr_ = std::make_shared<T>(*ptr_);
        return *ptr_;
    }

    bool same_as(const Shared& other) const { return ptr_ == other.ptr_; }

    // Compared by value: two handles are equal when they hold equal records.
    bool operator==(const Shared& other) const {
        if (ptr_ == other.ptr_) return true;
        return ptr_ && other.ptr_ && *ptr_ == *other.ptr_;
    }

  private:
    std::shared_ptr<T> ptr_;
};

// An optional list whose copies share one storage, read like a
// `std::optional<std::vector<T>>`. Field trees repeat the parts of the
// fields they hold at every nesting level; shared storage keeps that
// repetition from multiplying memory level by level.
template <class T>
class SharedOptionalList {
  public:
    SharedOptionalList() = default;
    SharedOptionalList(std::nullopt_t) {}     // NOLINT(google-explicit-constructor)
    SharedOptionalList(std::vector<T> items)  // NOLINT(google-explicit-constructor)
        : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

    bool has_value() const { return items_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const std::vector<T>& operator*() const { return *items_; }
    const std::vector<T>* operator->() const { return items_.get(); }
    const std::vector<T>& value() const { return *items_; }

    void reset() { items_.reset(); }

    bool operator==(const SharedOptionalList& other) const {
        if (items_ == other.items_) return true;
        if (!items_ || !other.items_) return false;
        return *items_ == *other.items_;
    }

  private:
    std::shared_ptr<const std::vector<T>> items_;
};

}  // namespace docx_parse
