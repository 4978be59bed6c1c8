#pragma once
// ASCII-only case folding. Part names, relationship targets, extensions,
// on/off words and identifiers compare this way: only A–Z and a–z fold, so
// a look-alike letter from another script, or a byte of a multi-byte
// character, never matches an ASCII one. Also the ASCII character classes
// and hexadecimal digits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

inline std::string ascii_uppercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

constexpr bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equals_ignoring_ascii_case(text.substr(0, prefix.size()), prefix);
}

constexpr bool ends_with_ignoring_ascii_case(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equals_ignoring_ascii_case(text.substr(text.size() - suffix.size()), suffix);
}

// Character classes by the same rule: a digit or letter of another script,
// or a byte of one, never counts as an ASCII one.
constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool is_ascii_alnum(char c) {
    return is_ascii_letter(c) || is_ascii_digit(c);
}

constexpr bool is_ascii_hex_digit(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The value of an ASCII hexadecimal digit, or -1 for any other byte.
constexpr int ascii_hex_value(char c) {
    if (is_ascii_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hexadecimal digits as one byte, the high one first; -1 when either is
// no digit.
constexpr int ascii_hex_byte(char high, char low) {
    const int h = ascii_hex_value(high);
    const int l = ascii_hex_value(low);
    return h < 0 || l < 0 ? -1 : h * 16 + l;
}

// The whole text as an unsigned hexadecimal number: one leading '+', then
// at least one digit and nothing else. Nothing for any other text, or when
// the number is above `max`.
constexpr std::optional<std::uint32_t> parse_hex_number(std::string_view text,
                                                        std::uint32_t max = 0xFFFFFFFFu) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = ascii_hex_value(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > max) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace platform
