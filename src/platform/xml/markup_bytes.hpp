#pragma once
// The byte classes of markup the pull reader tokenizes by: white space, the
// bytes that end a name, and the bytes a name may not start with.

#include <array>
#include <cstddef>
#include <string_view>

namespace platform::xml::markup {

inline bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes that may not appear in a tag or attribute name: the controls and
// the markup characters. Everything else, including every byte of a
// multi-byte UTF-8 sequence, may.
inline constexpr std::array<bool, 256> NAME_STOPS = [] {
    std::array<bool, 256> stops{};
    for (int c = 0; c < 0x20; ++c) stops[c] = true;
    for (unsigned char c : std::string_view(" \t\n\r/><=\"'&?!")) stops[c] = true;
    return stops;
}();

inline bool is_name_stop(char c) {
    return NAME_STOPS[static_cast<unsigned char>(c)];
}

// The end of the name that starts at `p`, at most `end`.
inline std::size_t name_end(const char* data, std::size_t p, std::size_t end) {
    while (p < end && !is_name_stop(data[p])) ++p;
    return p;
}

inline bool valid_name_start(char c) {
    return !(c == '-' || c == '.' || (c >= '0' && c <= '9') || is_name_stop(c));
}

}  // namespace platform::xml::markup
