#pragma once
// A `Boxed` value that boxes holding equal values may hold in common: one
// pointer wide, read like the `std::optional` it replaces, copied deeply and
// compared by value. `share()` is the one way to make a second holder of a
// value; a reader uses it when many records carry the same value, so a
// large document keeps one copy of it instead of one per record, and
// allocates and frees it once. Writing through a box whose value others
// hold first gives it a copy of its own, so holders never see each other's
// changes; a copy of a box never shares, so a copied model owns its values.

#include <atomic>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace platform {

template <class T>
class ShareableBox {
  public:
    using value_type = T;

    ShareableBox() noexcept = default;
    ShareableBox(std::nullopt_t) noexcept {}                     // NOLINT(google-explicit-constructor)
    ShareableBox(const T& value) : node_(new Node{value}) {}     // NOLINT(google-explicit-constructor)
    ShareableBox(T&& value) : node_(new Node{std::move(value)}) {}  // NOLINT
    ShareableBox(const std::optional<T>& value)  // NOLINT(google-explicit-constructor)
        : node_(value ? new Node{*value} : nullptr) {}
    ShareableBox(std::optional<T>&& value)  // NOLINT(google-explicit-constructor)
        : node_(value ? new Node{std::move(*value)} : nullptr) {}

    ShareableBox(const ShareableBox& other)
        : node_(other.node_ ? new Node{other.node_->value} : nullptr) {}
    ShareableBox(ShareableBox&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    ~ShareableBox() { release(); }

    ShareableBox& operator=(const ShareableBox& other) {
        if (this == &other) return *this;
        if (!other.node_) {
            release();
        } else if (sole_holder()) {
            node_->value = other.node_->value;
        } else {
            Node* copy = new Node{other.node_->value};
            release();
            node_ = copy;
        }
        return *this;
    }
    ShareableBox& operator=(ShareableBox&& other) noexcept {
        if (this == &other) return *this;
        release();
        node_ = std::exchange(other.node_, nullptr);
        return *this;
    }
    ShareableBox& operator=(std::nullopt_t) noexcept {
        release();
        return *this;
    }
    // As `Boxed`: `box = {}` empties, `box = value` stores any value T takes.
    template <class U = T>
    requires(!std::is_same_v<std::remove_cvref_t<U>, ShareableBox> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
             !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>> &&
             std::is_constructible_v<T, U> && std::is_assignable_v<T&, U>) ShareableBox&
    operator=(U&& value) {
        if (sole_holder()) {
            node_->value = std::forward<U>(value);
        } else {
            Node* fresh = new Node{T(std::forward<U>(value))};
            release();
            node_ = fresh;
        }
        return *this;
    }
    template <class O>
    requires std::is_same_v<std::remove_cvref_t<O>, std::optional<T>> ShareableBox&
    operator=(O&& value) {
        if (!value) return *this = std::nullopt;
        return *this = *std::forward<O>(value);
    }

    // A second holder of this box's value.
    ShareableBox share() const noexcept {
        ShareableBox holder;
        if (node_) {
            node_->holders.fetch_add(1, std::memory_order_relaxed);
            holder.node_ = node_;
        }
        return holder;
    }
    bool shares_with(const ShareableBox& other) const noexcept {
        return node_ != nullptr && node_ == other.node_;
    }

    bool has_value() const noexcept { return node_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }

    const T& operator*() const& { return node_->value; }
    const T* operator->() const { return &node_->value; }
    T& operator*() & { return own(); }
    T&& operator*() && { return std::move(own()); }
    T* operator->() { return &own(); }

    const T& value() const& {
        if (!node_) throw std::bad_optional_access();
        return node_->value;
    }
    T& value() & {
        if (!node_) throw std::bad_optional_access();
        return own();
    }
    T&& value() && { return std::move(value()); }

    template <class U>
    T value_or(U&& fallback) const& {
        return node_ ? node_->value : static_cast<T>(std::forward<U>(fallback));
    }

    template <class... Args>
    T& emplace(Args&&... args) {
        Node* fresh = new Node{T(std::forward<Args>(args)...)};
        release();
        node_ = fresh;
        return node_->value;
    }
    void reset() noexcept { release(); }

    // For callers written against std::optional; copies the value.
    operator std::optional<T>() const& {  // NOLINT(google-explicit-constructor)
        return node_ ? std::optional<T>(node_->value) : std::nullopt;
    }
    operator std::optional<T>() && {  // NOLINT(google-explicit-constructor)
        return node_ ? std::optional<T>(std::move(own())) : std::nullopt;
    }

    bool operator==(const ShareableBox& other) const {
        if (node_ == other.node_) return true;
        if (!node_ || !other.node_) return false;
        return node_->value == other.node_->value;
    }
    bool operator==(std::nullopt_t) const noexcept { return !node_; }
    bool operator==(const std::optional<T>& other) const {
        if (!node_ || !other) return !node_ && !other;
        return node_->value == *other;
    }
    bool operator==(const T& other) const { return node_ && node_->value == other; }

  private:
    struct Node {
        T value;
        // Counted atomically: boxes sharing a value may sit in blocks that
        // different threads release.
        std::atomic<std::size_t> holders{1};
    };

    bool sole_holder() const noexcept {
        return node_ && node_->holders.load(std::memory_order_acquire) == 1;
    }
    // The value, made this box's own before anyone writes to it.
    T& own() {
        if (node_ && !sole_holder()) {
            Node* copy = new Node{node_->value};
            release();
            node_ = copy;
        }
        return node_->value;
    }
    void release() noexcept {
        Node* node = std::exchange(node_, nullptr);
        if (node && node->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node;
    }

    Node* node_ = nullptr;
};

}  // namespace platform
