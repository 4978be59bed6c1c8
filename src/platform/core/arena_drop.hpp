#pragma once
// Whether a member of a record in an arena's memory would do nothing when
// ended: it owns no memory of its own and holds no count. A record made of
// such members needs no visit when it goes; its memory goes with the
// arena's. Each answer errs towards "no": a member that would do something
// makes its record visited as usual.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/arena_box.hpp"
#include "platform/core/arena_string.hpp"
#include "platform/core/boxed.hpp"
#include "platform/core/record_arena.hpp"
#include "platform/core/shareable_box.hpp"

namespace platform {

// An arena text held in place (a text of another arena, or one moved out
// and back, holds a reference).
inline bool ends_with_arena(const ArenaString& text) noexcept {
    return text.empty() || (text.in_arena() && !text.holds_arena());
}

// A shared value of the arena is ended by the arena itself.
template <class T>
bool ends_with_arena(const ShareableBox<T>& box) noexcept {
    return !box.has_value() || (box.in_arena() && !box.holds_arena());
}

template <class T>
bool ends_with_arena(const Boxed<T>& box) noexcept {
    return !box.has_value();
}

template <class T>
requires std::is_trivially_destructible_v<T>
constexpr bool ends_with_arena(const T&) noexcept {
    return true;
}

// A short text kept inside the string itself.
inline bool ends_with_arena(const std::string& text) noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(text.data());
    const auto self = reinterpret_cast<std::uintptr_t>(&text);
    return at >= self && at < self + sizeof(text);
}

template <class T>
bool ends_with_arena(const std::vector<T>& list) noexcept {
    return list.capacity() == 0;
}

inline bool ends_with_arena(const std::optional<std::string>& text) noexcept {
    return !text || ends_with_arena(*text);
}

// An arena list whose storage is `arena`'s memory (or that has none, over
// no other arena), each of whose items `item_ends` finds would do nothing.
// Its storage came from its own allocator, so storage in `arena` means the
// allocator is over `arena`, and, sitting in `arena`'s memory, holds nothing.
template <class T, class ItemEnds>
bool ends_with_arena(const ArenaVector<T>& list, const RecordArena& arena, ItemEnds&& item_ends) {
    if (list.capacity() == 0) {
        const RecordArena* over = list.get_allocator().arena();
        return over == nullptr || over == &arena;
    }
    if (!arena.owns(list.data())) return false;
    for (const T& item : list)
        if (!item_ends(item)) return false;
    return true;
}

// A box of the arena held in place, whose value `value_ends` finds would do
// nothing.
template <class T, class ValueEnds>
bool ends_with_arena(const ArenaBox<T>& box, ValueEnds&& value_ends) {
    return box.in_arena() && !box.holds_arena() && value_ends(*box);
}

}  // namespace platform
