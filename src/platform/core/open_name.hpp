#pragma once
// A word of a closed set held as its enumeration value, or any other word
// kept as written. Records read from JSON may carry words our readers never
// produce (a page orientation "sideways"); those stay text so they are
// written back unchanged, while code that acts on the value matches the
// enumeration instead of spelling the words again.
//
//     enum class Side : std::uint8_t { Left, Right };
//     inline constexpr std::array<std::string_view, 2> SIDE_NAMES{"left", "right"};
//     using SideName = platform::OpenName<Side, SIDE_NAMES>;
//
// A known word costs no allocation; the other form holds its text boxed, so
// the whole value is two words wide.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/boxed.hpp"

namespace platform {

template <class E, const auto& NAMES>
class OpenName {
  public:
    using Enum = E;

    // The enumeration's first value.
    constexpr OpenName() = default;
    constexpr OpenName(E known) noexcept : known_(known) {}  // NOLINT(google-explicit-constructor)
    // Its value when `word` is exactly one of the names, else the word kept.
    OpenName(std::string_view word) {  // NOLINT(google-explicit-constructor)
        if (auto value = find(word))
            known_ = *value;
        else
            other_ = std::string(word);
    }
    OpenName(const char* word) : OpenName(std::string_view(word)) {}         // NOLINT
    OpenName(const std::string& word) : OpenName(std::string_view(word)) {}  // NOLINT
    OpenName(std::string&& word) {  // NOLINT(google-explicit-constructor)
        if (auto value = find(word))
            known_ = *value;
        else
            other_ = std::move(word);
    }

    // The value a word names, exactly and case-sensitively.
    static constexpr std::optional<E> find(std::string_view word) {
        for (std::size_t i = 0; i < std::size(NAMES); ++i)
            if (NAMES[i] == word) return static_cast<E>(i);
        return std::nullopt;
    }
    static constexpr std::string_view name(E value) {
        return NAMES[static_cast<std::size_t>(value)];
    }

    // The value, or nothing for a word outside the set.
    constexpr std::optional<E> known() const noexcept {
        if (other_) return std::nullopt;
        return known_;
    }
    bool is_other() const noexcept { return other_.has_value(); }
    // The word as it is written.
    std::string_view text() const noexcept {
        return other_ ? std::string_view(*other_) : name(known_);
    }

    // A word outside the set keeps the first value beside its text, so two
    // values are equal exactly when their words are.
    bool operator==(const OpenName&) const = default;
    constexpr bool operator==(E value) const noexcept { return !other_ && known_ == value; }
    bool operator==(std::string_view word) const noexcept { return text() == word; }
    bool operator==(const char* word) const noexcept { return text() == word; }
    bool operator==(const std::string& word) const noexcept { return text() == word; }

  private:
    Boxed<std::string> other_;
    E known_{};
};

// The word of an optional name, as an optional text.
template <class E, const auto& NAMES>
std::optional<std::string_view> text_of(const std::optional<OpenName<E, NAMES>>& value) {
    if (!value) return std::nullopt;
    return value->text();
}

}  // namespace platform
