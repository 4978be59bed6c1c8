#pragma once
// A value held by pointer, in the arena of the read that made it or on the
// heap: one pointer wide however large the value, copied deeply, compared
// by value, and never empty (but once moved from). A list of items of many
// kinds is as wide as its widest kind; the rare wide kinds held this way let
// every item be as small as the common ones, at the cost of one bump of the
// arena per wide item on the way in. As with the arena's texts, a box in its
// arena's memory (in a record of the model) is kept alive with that memory,
// and only one elsewhere (moved out of the model) holds a reference; a copy
// is made on the heap, so copies own their memory.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/record_arena.hpp"

namespace platform {

template <class T>
class ArenaBox {
  public:
    using value_type = T;

    // In the arena open on this thread, if any.
    ArenaBox() : ArenaBox(T{}) {}
    ArenaBox(T&& value) { place(std::move(value)); }  // NOLINT(google-explicit-constructor)
    ArenaBox(const T& value) { place(T(value)); }     // NOLINT(google-explicit-constructor)
    // A copy owns its memory.
    ArenaBox(const ArenaBox& other) {
        if (other.bits_ != 0) bits_ = reinterpret_cast<std::uintptr_t>(new T(*other));
    }
    ArenaBox(ArenaBox&& other) noexcept : bits_(std::exchange(other.bits_, 0)) { settle(); }
    ~ArenaBox() { let_go(); }

    ArenaBox& operator=(const ArenaBox& other) {
        if (this != &other) *this = ArenaBox(other);
        return *this;
    }
    ArenaBox& operator=(ArenaBox&& other) noexcept {
        if (this != &other) {
            let_go();
            bits_ = std::exchange(other.bits_, 0);
            settle();
        }
        return *this;
    }

    T& operator*() noexcept { return *get(); }
    const T& operator*() const noexcept { return *get(); }
    T* operator->() noexcept { return get(); }
    const T* operator->() const noexcept { return get(); }
    T* get() noexcept { return reinterpret_cast<T*>(bits_ & ~FLAGS); }
    const T* get() const noexcept { return reinterpret_cast<const T*>(bits_ & ~FLAGS); }

    // Whether the value lives in an arena (for tests).
    bool in_arena() const noexcept { return (bits_ & IN_ARENA) != 0; }
    // Whether the box holds a reference to its arena (for tests): an arena
    // value boxed outside its arena's memory.
    bool holds_arena() const noexcept { return (bits_ & HELD) != 0; }

    bool operator==(const ArenaBox& other) const {
        if (bits_ == 0 || other.bits_ == 0) return bits_ == other.bits_;
        return *get() == *other.get();
    }

  private:
    static constexpr std::uintptr_t IN_ARENA = 1;
    static constexpr std::uintptr_t HELD = 2;
    static constexpr std::uintptr_t FLAGS = IN_ARENA | HELD;
    // An arena value has its arena in the word before it.
    static constexpr std::size_t HEADER = alignof(T) > sizeof(void*) ? alignof(T) : sizeof(void*);
    static_assert(alignof(T) > FLAGS, "the low bits of the pointer hold the flags");

    void place(T&& value) {
        RecordArena* arena = arena_detail::current_arena;
        if (arena == nullptr || !arena->open()) {
            bits_ = reinterpret_cast<std::uintptr_t>(new T(std::move(value)));
            return;
        }
        auto* block = static_cast<std::byte*>(arena->allocate(HEADER + sizeof(T), HEADER));
        *reinterpret_cast<RecordArena**>(block + HEADER - sizeof(void*)) = arena;
        T* at = new (block + HEADER) T(std::move(value));
        bits_ = reinterpret_cast<std::uintptr_t>(at) | IN_ARENA;
        settle();
    }
    RecordArena* arena() const noexcept {
        return *reinterpret_cast<RecordArena* const*>(reinterpret_cast<const std::byte*>(get()) -
                                                      sizeof(void*));
    }
    // Holds its arena exactly where the box sits outside the arena's memory,
    // as an arena text does.
    void settle() noexcept {
        if (in_arena()) arena()->settle_hold(this, bits_, HELD);
    }
    void let_go() noexcept {
        if (bits_ == 0) return;
        T* value = get();
        if (!in_arena()) {
            delete value;
            return;
        }
        // The arena goes after the value: the value's own parts may sit in it.
        RecordArena* arena = holds_arena() ? this->arena() : nullptr;
        value->~T();
        if (arena != nullptr) arena->release();
    }

    // The value's address, with IN_ARENA and HELD in its low bits; 0 when
    // moved from.
    std::uintptr_t bits_ = 0;
};

namespace arena_box_detail {
template <class A>
struct Unboxed {
    using type = A;
    static A& get(A& a) noexcept { return a; }
    static const A& get(const A& a) noexcept { return a; }
};
template <class T>
struct Unboxed<ArenaBox<T>> {
    using type = T;
    static T& get(ArenaBox<T>& a) noexcept { return *a; }
    static const T& get(const ArenaBox<T>& a) noexcept { return *a; }
};
}  // namespace arena_box_detail

// A variant some of whose kinds are boxed reads as if none were: a visitor
// sees each kind's value, and a kind is asked for by its own type.
template <class T, class... A>
constexpr bool holds_unboxed(const std::variant<A...>& v) noexcept {
    if constexpr ((std::is_same_v<A, T> || ...))
        return std::holds_alternative<T>(v);
    else
        return std::holds_alternative<ArenaBox<T>>(v);
}

template <class T, class... A>
T* get_if_unboxed(std::variant<A...>* v) noexcept {
    if constexpr ((std::is_same_v<A, T> || ...)) {
        return std::get_if<T>(v);
    } else {
        auto* box = std::get_if<ArenaBox<T>>(v);
        return box != nullptr ? box->get() : nullptr;
    }
}
template <class T, class... A>
const T* get_if_unboxed(const std::variant<A...>* v) noexcept {
    return get_if_unboxed<T>(const_cast<std::variant<A...>*>(v));
}

template <class T, class... A>
T& get_unboxed(std::variant<A...>& v) {
    if constexpr ((std::is_same_v<A, T> || ...))
        return std::get<T>(v);
    else
        return *std::get<ArenaBox<T>>(v);
}
template <class T, class... A>
const T& get_unboxed(const std::variant<A...>& v) {
    return get_unboxed<T>(const_cast<std::variant<A...>&>(v));
}

// The kind made in place, boxed if the variant boxes it.
template <class T, class... A, class... Args>
T& emplace_unboxed(std::variant<A...>& v, Args&&... args) {
    if constexpr ((std::is_same_v<A, T> || ...))
        return v.template emplace<T>(std::forward<Args>(args)...);
    else if constexpr (sizeof...(Args) == 0)
        return *v.template emplace<ArenaBox<T>>();
    else
        return *v.template emplace<ArenaBox<T>>(T(std::forward<Args>(args)...));
}

template <class F, class V>
decltype(auto) visit_unboxed(F&& f, V&& v) {
    return std::visit(
        [&](auto&& held) -> decltype(auto) {
            using Held = std::remove_cvref_t<decltype(held)>;
            return f(arena_box_detail::Unboxed<Held>::get(held));
        },
        std::forward<V>(v));
}

}  // namespace platform
