#pragma once
// An optional value kept on the heap: one pointer wide however large the
// value, copied deeply, compared by value. Records with many rarely-set
// nested parts hold those parts this way, so an unset part costs 8 bytes
// instead of the full size of its record, and a list of such records stays
// small. Reads like the `std::optional` it replaces; one difference: a
// moved-from box is empty, where a moved-from optional stays engaged.

#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

template <class T>
class Boxed {
  public:
    using value_type = T;

    Boxed() noexcept = default;
    Boxed(std::nullopt_t) noexcept {}  // NOLINT(google-explicit-constructor)
    Boxed(const T& value) : ptr_(std::make_unique<T>(value)) {}        // NOLINT
    Boxed(T&& value) : ptr_(std::make_unique<T>(std::move(value))) {}  // NOLINT
    Boxed(const std::optional<T>& value)  // NOLINT(google-explicit-constructor)
        : ptr_(value ? std::make_unique<T>(*value) : nullptr) {}
    Boxed(std::optional<T>&& value)  // NOLINT(google-explicit-constructor)
        : ptr_(value ? std::make_unique<T>(std::move(*value)) : nullptr) {}

    Boxed(const Boxed& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
    Boxed(Boxed&& other) noexcept = default;

    Boxed& operator=(const Boxed& other) {
        if (this == &other) return *this;
        if (!other.ptr_)
            ptr_.reset();
        else if (ptr_)
            *ptr_ = *other.ptr_;
        else
            ptr_ = std::make_unique<T>(*other.ptr_);
        return *this;
    }
    Boxed& operator=(Boxed&& other) noexcept = default;
    Boxed& operator=(std::nullopt_t) noexcept {
        ptr_.reset();
        return *this;
    }
    // One forwarding assignment, as std::optional has, so `box = {}` still
    // means "empty" and `box = value` stores any value T takes.
    template <class U = T>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Boxed> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>> &&
             std::is_constructible_v<T, U> && std::is_assignable_v<T&, U>) Boxed&
    operator=(U&& value) {
        if (ptr_)
            *ptr_ = std::forward<U>(value);
        else
            ptr_ = std::make_unique<T>(std::forward<U>(value));
        return *this;
    }
    // A template so that `box = {}` picks the move assignment above.
    template <class O>
    requires std::is_same_v<std::remove_cvref_t<O>, std::optional<T>> Boxed& operator=(O&& value) {
        if (!value) return *this = std::nullopt;
        return *this = *std::forward<O>(value);
    }

    bool has_value() const noexcept { return ptr_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }

    T& operator*() & { return *ptr_; }
    const T& operator*() const& { return *ptr_; }
    T&& operator*() && { return std::move(*ptr_); }
    T* operator->() { return ptr_.get(); }
    const T* operator->() const { return ptr_.get(); }

    T& value() & { return checked(); }
    const T& value() const& { return const_cast<Boxed*>(this)->checked(); }
    T&& value() && { return std::move(checked()); }

    template <class U>
    T value_or(U&& fallback) const& {
        return ptr_ ? *ptr_ : static_cast<T>(std::forward<U>(fallback));
    }
    template <class U>
    T value_or(U&& fallback) && {
        return ptr_ ? std::move(*ptr_) : static_cast<T>(std::forward<U>(fallback));
    }

    template <class... Args>
    T& emplace(Args&&... args) {
        ptr_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *ptr_;
    }
    void reset() noexcept { ptr_.reset(); }

    // For callers written against std::optional; copies the value.
    operator std::optional<T>() const& {  // NOLINT(google-explicit-constructor)
        return ptr_ ? std::optional<T>(*ptr_) : std::nullopt;
    }
    operator std::optional<T>() && {  // NOLINT(google-explicit-constructor)
        return ptr_ ? std::optional<T>(std::move(*ptr_)) : std::nullopt;
    }

    bool operator==(const Boxed& other) const {
        if (!ptr_ || !other.ptr_) return !ptr_ && !other.ptr_;
        return *ptr_ == *other.ptr_;
    }
    bool operator==(std::nullopt_t) const noexcept { return !ptr_; }
    bool operator==(const std::optional<T>& other) const {
        if (!ptr_ || !other) return !ptr_ && !other;
        return *ptr_ == *other;
    }
    bool operator==(const T& other) const { return ptr_ && *ptr_ == other; }
    // Against anything the value compares with, as an optional does: a
    // boxed text against a literal.
    template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, Boxed> &&
             !std::is_same_v<std::remove_cvref_t<U>, T> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
             requires(const T& value, const U& other) {
                 { value == other } -> std::convertible_to<bool>;
             }) bool
    operator==(const U& other) const {
        return ptr_ && *ptr_ == other;
    }

  private:
    T& checked() {
        if (!ptr_) throw std::bad_optional_access();
        return *ptr_;
    }

    std::unique_ptr<T> ptr_;
};

}  // namespace platform
