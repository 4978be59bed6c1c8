#pragma once
// A `Boxed` value that boxes holding equal values may hold in common: one
// pointer wide, read like the `std::optional` it replaces, copied deeply and
// compared by value. `share()` is the one way to make a second holder of a
// value; a reader uses it when many records carry the same value, so a
// large document keeps one copy of it instead of one per record, and
// allocates and frees it once. Writing through a box whose value others
// hold first gives it a copy of its own, so holders never see each other's
// changes; a copy of a box never shares, so a copied model owns its values.
//
// A value made while a read's arena is open lives in that arena and is not
// counted: its holders in the arena's memory (in records of the model) go
// with that memory, doing nothing, and the arena ends the value when it
// goes. So dropping a model visits none of its runs for their formatting.
// As with the arena's texts, a holder outside the arena's memory holds a
// reference to the arena; a writer through a holder of an arena value
// always takes a copy of its own on the heap, since no count tells it that
// it holds the value alone.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/core/record_arena.hpp"

namespace platform {

template <class T>
class ShareableBox {
  public:
    using value_type = T;

    ShareableBox() noexcept = default;
    ShareableBox(std::nullopt_t) noexcept {}                  // NOLINT(google-explicit-constructor)
    ShareableBox(const T& value) { place(T(value)); }         // NOLINT(google-explicit-constructor)
    ShareableBox(T&& value) { place(std::move(value)); }      // NOLINT(google-explicit-constructor)
    ShareableBox(const std::optional<T>& value) {             // NOLINT(google-explicit-constructor)
        if (value) place(T(*value));
    }
    ShareableBox(std::optional<T>&& value) {  // NOLINT(google-explicit-constructor)
        if (value) place(std::move(*value));
    }

    ShareableBox(const ShareableBox& other)
        : bits_(other.bits_ != 0 ? heap_node(other.node()->value) : 0) {}
    ShareableBox(ShareableBox&& other) noexcept : bits_(std::exchange(other.bits_, 0)) { settle(); }
    ~ShareableBox() { release(); }

    ShareableBox& operator=(const ShareableBox& other) {
        if (this == &other) return *this;
        if (other.bits_ == 0) {
            release();
        } else if (sole_holder()) {
            node()->value = other.node()->value;
        } else {
            const std::uintptr_t copy = heap_node(other.node()->value);
            release();
            bits_ = copy;
        }
        return *this;
    }
    ShareableBox& operator=(ShareableBox&& other) noexcept {
        if (this == &other) return *this;
        release();
        bits_ = std::exchange(other.bits_, 0);
        settle();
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
            node()->value = std::forward<U>(value);
        } else {
            const std::uintptr_t fresh = heap_node(T(std::forward<U>(value)));
            release();
            bits_ = fresh;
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
        if (bits_ == 0) return holder;
        if (in_arena()) {
            holder.bits_ = bits_ & ~HELD;
            holder.settle();
        } else {
            node()->holders.fetch_add(1, std::memory_order_relaxed);
            holder.bits_ = bits_;
        }
        return holder;
    }
    bool shares_with(const ShareableBox& other) const noexcept {
        return bits_ != 0 && node() == other.node();
    }

    bool has_value() const noexcept { return bits_ != 0; }
    explicit operator bool() const noexcept { return has_value(); }

    const T& operator*() const& { return node()->value; }
    const T* operator->() const { return &node()->value; }
    T& operator*() & { return own(); }
    T&& operator*() && { return std::move(own()); }
    T* operator->() { return &own(); }

    const T& value() const& {
        if (bits_ == 0) throw std::bad_optional_access();
        return node()->value;
    }
    T& value() & {
        if (bits_ == 0) throw std::bad_optional_access();
        return own();
    }
    T&& value() && { return std::move(value()); }

    template <class U>
    T value_or(U&& fallback) const& {
        return bits_ != 0 ? node()->value : static_cast<T>(std::forward<U>(fallback));
    }

    template <class... Args>
    T& emplace(Args&&... args) {
        const std::uintptr_t fresh = heap_node(T(std::forward<Args>(args)...));
        release();
        bits_ = fresh;
        return node()->value;
    }
    void reset() noexcept { release(); }

    // For callers written against std::optional; copies the value.
    operator std::optional<T>() const& {  // NOLINT(google-explicit-constructor)
        return bits_ != 0 ? std::optional<T>(node()->value) : std::nullopt;
    }
    operator std::optional<T>() && {  // NOLINT(google-explicit-constructor)
        return bits_ != 0 ? std::optional<T>(std::move(own())) : std::nullopt;
    }

    bool operator==(const ShareableBox& other) const {
        if (node() == other.node()) return true;
        if (bits_ == 0 || other.bits_ == 0) return false;
        return node()->value == other.node()->value;
    }
    bool operator==(std::nullopt_t) const noexcept { return bits_ == 0; }
    bool operator==(const std::optional<T>& other) const {
        if (bits_ == 0 || !other) return bits_ == 0 && !other;
        return node()->value == *other;
    }
    bool operator==(const T& other) const { return bits_ != 0 && node()->value == other; }

    // Whether the value lives in an arena, uncounted.
    bool in_arena() const noexcept { return (bits_ & IN_ARENA) != 0; }
    // Whether the box holds a reference to its value's arena: an arena value
    // held outside that arena's memory.
    bool holds_arena() const noexcept { return (bits_ & HELD) != 0; }

  private:
    struct Node {
        T value;
        // Counted atomically: boxes sharing a value may sit in blocks that
        // different threads release. Unused in an arena.
        std::atomic<std::size_t> holders{1};
    };
    static constexpr std::uintptr_t IN_ARENA = 1;
    static constexpr std::uintptr_t HELD = 2;
    static constexpr std::uintptr_t FLAGS = IN_ARENA | HELD;
    static_assert(alignof(Node) > FLAGS, "the low bits of the pointer hold the flags");
    // An arena value has its arena in the word before it.
    static constexpr std::size_t HEADER =
        alignof(Node) > sizeof(void*) ? alignof(Node) : sizeof(void*);

    Node* node() const noexcept { return reinterpret_cast<Node*>(bits_ & ~FLAGS); }
    RecordArena* arena() const noexcept {
        return *reinterpret_cast<RecordArena* const*>(reinterpret_cast<const std::byte*>(node()) -
                                                      sizeof(void*));
    }

    static std::uintptr_t heap_node(T value) {
        return reinterpret_cast<std::uintptr_t>(new Node{std::move(value)});
    }
    static void end_value(void* node) noexcept { static_cast<Node*>(node)->~Node(); }

    // In the arena open on this thread, if any, else on the heap.
    void place(T&& value) {
        RecordArena* arena = arena_detail::current_arena;
        if (arena == nullptr || !arena->open()) {
            bits_ = heap_node(std::move(value));
            return;
        }
        auto* block = static_cast<std::byte*>(arena->allocate(HEADER + sizeof(Node), HEADER));
        *reinterpret_cast<RecordArena**>(block + HEADER - sizeof(void*)) = arena;
        Node* at = new (block + HEADER) Node{std::move(value)};
        arena->at_end(&end_value, at);
        bits_ = reinterpret_cast<std::uintptr_t>(at) | IN_ARENA;
        settle();
    }
    // Holds its value's arena exactly where the box sits outside the
    // arena's memory, as an arena text does.
    void settle() noexcept {
        if (in_arena()) arena()->settle_hold(this, bits_, HELD);
    }

    bool sole_holder() const noexcept {
        return bits_ != 0 && !in_arena() && node()->holders.load(std::memory_order_acquire) == 1;
    }
    // The value, made this box's own before anyone writes to it.
    T& own() {
        if (bits_ != 0 && !sole_holder()) {
            const std::uintptr_t copy = heap_node(node()->value);
            release();
            bits_ = copy;
        }
        return node()->value;
    }
    void release() noexcept {
        const std::uintptr_t bits = std::exchange(bits_, 0);
        if (bits == 0) return;
        Node* node = reinterpret_cast<Node*>(bits & ~FLAGS);
        if ((bits & IN_ARENA) != 0) {
            // The arena ends the value.
            if ((bits & HELD) != 0)
                (*reinterpret_cast<RecordArena* const*>(reinterpret_cast<const std::byte*>(node) -
                                                        sizeof(void*)))
                    ->release();
            return;
        }
        if (node->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node;
    }

    // The value's node, with IN_ARENA and HELD in its low bits; 0 when
    // empty.
    std::uintptr_t bits_ = 0;
};

}  // namespace platform
