/*
 * Checks, repairs and measures UTF-8 through one shared rule for a well-formed sequence,
 * sequence_length; the validity check, the error report and the repair all step by it. Overlong
 * forms, surrogates and scalars past U+10FFFF are rejected by narrowing the second byte's range
 * after the leads E0, ED, F0 and F4. Length and cut in UTF-16 units read only lead bytes and
 * assume valid input: a four-byte sequence counts as two units, any other as one.
 */
#include "platform/unicode/utf16_units.hpp"

#include <cstring>

namespace platform::unicode {
namespace {

// Length of the well-formed sequence starting at i, or 0.
std::size_t sequence_length(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    // Leads C0 and C1 could only give overlong two-byte forms, so two-byte leads start at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if (b0 == 0xE0 && b1 < 0xA0) return 0;  // overlong
        if (b0 == 0xED && b1 > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        // After F0, a second byte below 90 is overlong; after F4, one above 8F lies past U+10FFFF.
        if (b0 == 0xF0 && b1 < 0x90) return 0;
        if (b0 == 0xF4 && b1 > 0x8F) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        // ASCII runs are the common case: check eight bytes at a time.
        while (s.size() - i >= 8) {
            std::uint64_t word;
            // memcpy avoids assuming an aligned read. Any set high bit leaves the fast loop, and
            // the byte-wise check takes over at i.
            std::memcpy(&word, s.data() + i, 8);
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= s.size()) break;
        const std::size_t n = sequence_length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::optional<Utf8Error> first_utf8_error(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (const std::size_t n = sequence_length(s, i); n != 0) {
            i += n;
            continue;
        }
        // The bytes a valid sequence with this lead may take second; later
        // ones are any continuation byte.
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::size_t expected = 0;
        unsigned char low = 0x80, high = 0xBF;
        // A lead outside these ranges keeps expected at 0, so the loop below never runs and the
        // error length is 1.
        if (b0 >= 0xC2 && b0 <= 0xDF) expected = 2;
        if (b0 >= 0xE0 && b0 <= 0xEF) expected = 3;
        if (b0 >= 0xF0 && b0 <= 0xF4) expected = 4;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
        // Example: E0 80 gives expected 3 and low A0; 80 is below A0, so the error is at i with
        // length 1. E2 82 at the end of the input fits its second byte, then runs out and gives no
        // length.
        std::size_t good = 1;
        while (good < expected) {
            if (i + good >= s.size()) return Utf8Error{i, std::nullopt};
            const auto b = static_cast<unsigned char>(s[i + good]);
            const bool fits = good == 1 ? (b >= low && b <= high) : (b & 0xC0) == 0x80;
            if (!fits) break;
            ++good;
        }
        return Utf8Error{i, good};
    }
    return std::nullopt;
}

std::string sanitize_utf8(std::string_view s) {
    if (is_valid_utf8(s)) return std::string(s);
    std::string out;
    // Each replacement turns one byte into three, so the extra 8 bytes hold four replacements
    // beyond the input's size.
    out.reserve(s.size() + 8);
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequence_length(s, i);
        // Each byte that starts no valid sequence becomes one U+FFFD on its own, so a cut-off E2
        // 82 yields two.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

std::uint64_t utf16_length(std::string_view s) {
    std::uint64_t units = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        // Continuation bytes are skipped, so each character is counted once, at its lead byte.
        if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

Utf8Cut utf8_cut(std::string_view s, std::uint64_t units) {
    std::uint64_t seen = 0;
    std::size_t i = 0;
    while (i < s.size() && seen < units) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        const std::uint64_t w = n == 4 ? 2 : 1;
        // A surrogate pair that would straddle the limit stops before its lead: with units 1 and
        // text starting with a four-byte character, the result is byte 0 with inside_pair true.
        if (seen + w > units) return {i, true};
        seen += w;
        i += n;
    }
    return {i, false};
}

}  // namespace platform::unicode
