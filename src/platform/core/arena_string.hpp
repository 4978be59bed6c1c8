#pragma once
// A text that lives in the arena of the read that made it, or on the heap.
// A model holds a few texts per paragraph; as heap strings each is
// allocated on the way in and freed on the way out, while from the arena it
// costs a bump on the way in and nothing on the way out: a text that sits
// in its arena's memory (in a record of the model) is kept alive with that
// memory; only one elsewhere (moved out of the model) holds a reference. Reads like the `std::string` it replaces (a view, size, find,
// comparisons with any text); a text copied, or changed after the read, is
// written to the heap, so copies own their memory as with the arena's lists.
// Two words wide: what only a change or the end of a text needs (its arena,
// or its room on the heap) sits in one word just before its bytes.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/record_arena.hpp"

namespace platform {

class ArenaString {
  public:
    using value_type = char;
    using size_type = std::size_t;
    using const_iterator = const char*;
    using iterator = const char*;
    static constexpr size_type npos = std::string_view::npos;

    ArenaString() noexcept = default;
    // In the arena open on this thread, if any.
    ArenaString(std::string_view text) { place(text); }                // NOLINT
    ArenaString(const std::string& text) { place(text); }              // NOLINT
    ArenaString(const char* text) { place(std::string_view(text)); }  // NOLINT
    // A copy owns its memory.
    ArenaString(const ArenaString& other) { place_on_heap(other.view()); }
    ArenaString(ArenaString&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), bits_(std::exchange(other.bits_, 0)) {
        settle();
    }
    ~ArenaString() { let_go(); }

    ArenaString& operator=(const ArenaString& other) {
        if (this != &other) {
            ArenaString copy;
            copy.place_on_heap(other.view());
            *this = std::move(copy);
        }
        return *this;
    }
    ArenaString& operator=(ArenaString&& other) noexcept {
        if (this != &other) {
            let_go();
            data_ = std::exchange(other.data_, nullptr);
            bits_ = std::exchange(other.bits_, 0);
            settle();
        }
        return *this;
    }
    ArenaString& operator=(std::string_view text) { return assign(text); }
    ArenaString& operator=(const std::string& text) { return assign(text); }
    ArenaString& operator=(const char* text) { return assign(std::string_view(text)); }

    // ---- reading
    const char* data() const noexcept { return data_ != nullptr ? data_ : ""; }
    const char* c_str() const noexcept { return data(); }
    size_type size() const noexcept { return bits_ >> 2; }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return bits_ == 0; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size(); }
    char operator[](size_type i) const noexcept { return data_[i]; }
    char front() const noexcept { return data_[0]; }
    char back() const noexcept { return data_[size() - 1]; }

    std::string_view view() const noexcept { return {data(), size()}; }
    operator std::string_view() const noexcept { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }
    // Explicit, as str(): a text made silently for a parameter that takes a
    // std::string would be gone before a view of it returned from there.
    explicit operator std::string() const { return str(); }

    size_type find(std::string_view text, size_type from = 0) const noexcept {
        return view().find(text, from);
    }
    size_type find(char c, size_type from = 0) const noexcept { return view().find(c, from); }
    size_type rfind(char c, size_type from = npos) const noexcept { return view().rfind(c, from); }
    size_type rfind(std::string_view text, size_type from = npos) const noexcept {
        return view().rfind(text, from);
    }
    size_type find_first_of(std::string_view set, size_type from = 0) const noexcept {
        return view().find_first_of(set, from);
    }
    size_type find_first_not_of(std::string_view set, size_type from = 0) const noexcept {
        return view().find_first_not_of(set, from);
    }
    bool starts_with(std::string_view text) const noexcept { return view().starts_with(text); }
    bool ends_with(std::string_view text) const noexcept { return view().ends_with(text); }
    std::string substr(size_type from, size_type count = npos) const {
        return std::string(view().substr(from, count));
    }

    // ---- changing: a new text goes where a made one would; a text
    // appended to moves to the heap first, growing by doubling
    ArenaString& assign(std::string_view text) { return *this = ArenaString(text); }
    ArenaString& append(std::string_view text) {
        if (text.empty()) return *this;
        const size_type size = this->size();
        if (in_arena() || size + text.size() > capacity()) {
            // `text` may view this string: copy it before letting go.
            grow_on_heap(size + text.size(), text);
            return *this;
        }
        std::memcpy(data_ + size, text.data(), text.size());
        data_[size + text.size()] = '\0';
        bits_ = (size + text.size()) << 2;
        return *this;
    }
    ArenaString& operator+=(std::string_view text) { return append(text); }
    ArenaString& operator+=(char c) { return append(std::string_view(&c, 1)); }
    void push_back(char c) { append(std::string_view(&c, 1)); }
    void clear() noexcept {
        let_go();
        data_ = nullptr;
        bits_ = 0;
    }

    // Whether the text lives in an arena (for tests).
    bool in_arena() const noexcept { return (bits_ & IN_ARENA) != 0; }
    // Whether it holds a reference to its arena (for tests): an arena text
    // outside its arena's memory.
    bool holds_arena() const noexcept { return (bits_ & HELD) != 0; }

    friend bool operator==(const ArenaString& a, const ArenaString& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const ArenaString& a, std::string_view b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const ArenaString& a, const std::string& b) noexcept {
        return a.view() == std::string_view(b);
    }
    friend bool operator==(const ArenaString& a, const char* b) noexcept {
        return a.view() == std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const ArenaString& a, const ArenaString& b) noexcept {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const ArenaString& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }

  private:
    // The word before a text's bytes.
    static constexpr size_type HEADER = sizeof(std::uintptr_t);
    static constexpr size_type IN_ARENA = 1;
    static constexpr size_type HELD = 2;
    static_assert(alignof(RecordArena*) <= HEADER);

    std::uintptr_t& header() const noexcept {
        return *reinterpret_cast<std::uintptr_t*>(data_ - HEADER);
    }
    // An arena text has no room to grow into.
    size_type capacity() const noexcept {
        return data_ != nullptr && !in_arena() ? header() : 0;
    }

    void place(std::string_view text) {
        if (text.empty()) return;
        RecordArena* arena = arena_detail::current_arena;
        if (arena == nullptr || !arena->open()) {
            place_on_heap(text);
            return;
        }
        auto* block = static_cast<char*>(arena->allocate(HEADER + text.size() + 1, HEADER));
        data_ = block + HEADER;
        std::memcpy(data_, text.data(), text.size());
        data_[text.size()] = '\0';
        header() = reinterpret_cast<std::uintptr_t>(arena);
        bits_ = text.size() << 2 | IN_ARENA;
        settle();
    }
    RecordArena* arena() const noexcept { return reinterpret_cast<RecordArena*>(header()); }
    // An arena text holds its arena exactly where it sits outside the
    // arena's memory: made or moved there, it takes a reference; moved into
    // a record of the arena, it gives its reference back.
    void settle() noexcept {
        if (in_arena()) arena()->settle_hold(this, bits_, HELD);
    }
    // Room for `room` bytes and the terminating zero, on the heap.
    void allocate_on_heap(size_type room) {
        data_ = static_cast<char*>(::operator new(HEADER + room + 1)) + HEADER;
        header() = room;
    }
    void place_on_heap(std::string_view text) {
        if (text.empty()) return;
        allocate_on_heap(text.size());
        std::memcpy(data_, text.data(), text.size());
        data_[text.size()] = '\0';
        bits_ = text.size() << 2;
    }
    // Holds this text and then `tail` in a heap buffer of room for at
    // least `at_least` bytes.
    void grow_on_heap(size_type at_least, std::string_view tail) {
        const size_type room = std::max(at_least, capacity() * 2);
        ArenaString grown;
        grown.allocate_on_heap(room);
        const size_type size = this->size();
        if (size != 0) std::memcpy(grown.data_, data_, size);
        std::memcpy(grown.data_ + size, tail.data(), tail.size());
        grown.data_[size + tail.size()] = '\0';
        grown.bits_ = (size + tail.size()) << 2;
        *this = std::move(grown);
    }
    void let_go() noexcept {
        if (data_ == nullptr) return;
        if (holds_arena())
            arena()->release();
        else if (!in_arena())
            ::operator delete(data_ - HEADER);
    }

    // Null when empty. Else the bytes, on the heap or in an arena, after a
    // word holding that arena, or the room the heap buffer has for bytes
    // (less the terminating zero).
    char* data_ = nullptr;
    // The size, shifted by two; the low bits are IN_ARENA and HELD.
    size_type bits_ = 0;
};
static_assert(sizeof(ArenaString) == 2 * sizeof(void*));

}  // namespace platform

template <>
struct std::hash<platform::ArenaString> {
    std::size_t operator()(const platform::ArenaString& text) const noexcept {
        return std::hash<std::string_view>{}(text.view());
    }
};
