#pragma once
// A text that lives in the arena of the read that made it, or on the heap.
// A model holds a few texts per paragraph; as heap strings each is
// allocated on the way in and freed on the way out, while from the arena it
// costs a bump on the way in and a counted reference given back on the way
// out. Reads like the `std::string` it replaces (a view, size, find,
// comparisons with any text); a text copied, or changed after the read, is
// written to the heap, so copies own their memory as with the arena's lists.

#include <algorithm>
#include <compare>
#include <cstddef>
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
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          arena_(std::exchange(other.arena_, nullptr)) {}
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
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
            arena_ = std::exchange(other.arena_, nullptr);
        }
        return *this;
    }
    ArenaString& operator=(std::string_view text) { return assign(text); }
    ArenaString& operator=(const std::string& text) { return assign(text); }
    ArenaString& operator=(const char* text) { return assign(std::string_view(text)); }

    // ---- reading
    const char* data() const noexcept { return data_ != nullptr ? data_ : ""; }
    const char* c_str() const noexcept { return data(); }
    size_type size() const noexcept { return size_; }
    size_type length() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const char* begin() const noexcept { return data(); }
    const char* end() const noexcept { return data() + size_; }
    char operator[](size_type i) const noexcept { return data_[i]; }
    char front() const noexcept { return data_[0]; }
    char back() const noexcept { return data_[size_ - 1]; }

    std::string_view view() const noexcept { return {data(), size_}; }
    operator std::string_view() const noexcept { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }
    // As readers written against a std::string take it; copies the text.
    operator std::string() const { return str(); }  // NOLINT

    size_type find(std::string_view text, size_type from = 0) const noexcept {
        return view().find(text, from);
    }
    size_type find(char c, size_type from = 0) const noexcept { return view().find(c, from); }
    size_type rfind(char c, size_type from = npos) const noexcept { return view().rfind(c, from); }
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
        if (arena_ != nullptr || size_ + text.size() > capacity_) {
            // `text` may view this string: copy it before letting go.
            grow_on_heap(size_ + text.size(), text);
            return *this;
        }
        std::memcpy(data_ + size_, text.data(), text.size());
        size_ += text.size();
        data_[size_] = '\0';
        return *this;
    }
    ArenaString& operator+=(std::string_view text) { return append(text); }
    ArenaString& operator+=(char c) { return append(std::string_view(&c, 1)); }
    void push_back(char c) { append(std::string_view(&c, 1)); }
    void clear() noexcept {
        let_go();
        data_ = nullptr;
        size_ = capacity_ = 0;
        arena_ = nullptr;
    }

    // Whether the text lives in an arena (for tests).
    bool in_arena() const noexcept { return arena_ != nullptr; }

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
    void place(std::string_view text) {
        if (text.empty()) return;
        RecordArena* arena = arena_detail::current_arena;
        if (arena == nullptr || !arena->open()) {
            place_on_heap(text);
            return;
        }
        auto* bytes = static_cast<char*>(arena->allocate(text.size() + 1, 1));
        std::memcpy(bytes, text.data(), text.size());
        bytes[text.size()] = '\0';
        arena->retain();
        data_ = bytes;
        size_ = text.size();
        arena_ = arena;
    }
    void place_on_heap(std::string_view text) {
        if (text.empty()) return;
        data_ = new char[text.size() + 1];
        std::memcpy(data_, text.data(), text.size());
        data_[text.size()] = '\0';
        size_ = capacity_ = text.size();
    }
    // Holds this text and then `tail` in a heap buffer of room for at
    // least `at_least` bytes.
    void grow_on_heap(size_type at_least, std::string_view tail) {
        const size_type room = std::max(at_least, capacity_ * 2);
        char* bytes = new char[room + 1];
        if (size_ != 0) std::memcpy(bytes, data_, size_);
        std::memcpy(bytes + size_, tail.data(), tail.size());
        const size_type size = size_ + tail.size();
        bytes[size] = '\0';
        let_go();
        data_ = bytes;
        size_ = size;
        capacity_ = room;
        arena_ = nullptr;
    }
    void let_go() noexcept {
        if (arena_ != nullptr)
            arena_->release();
        else
            delete[] data_;
    }

    // Null when empty. Heap bytes when `arena_` is null (`capacity_` of
    // them, less the terminating zero), else bytes in that arena, which the
    // string keeps a reference to.
    char* data_ = nullptr;
    size_type size_ = 0;
    size_type capacity_ = 0;
    RecordArena* arena_ = nullptr;
};

}  // namespace platform

template <>
struct std::hash<platform::ArenaString> {
    std::size_t operator()(const platform::ArenaString& text) const noexcept {
        return std::hash<std::string_view>{}(text.view());
    }
};
