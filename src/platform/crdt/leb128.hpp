/*
 * Writes unsigned LEB128 numbers, seven bits per byte with the high bit meaning more bytes follow,
 * and strings prefixed by their byte length. ByteReader reads them back from a span by advancing
 * one position, returning nothing rather than reading past the end.
 */
#pragma once
// Unsigned LEB128 numbers and a bounds-checked reader over update bytes.

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::crdt {

inline void write_uint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    // 300 encodes as 0xAC 0x02: its low seven bits 0x2C with the continuation bit set, then 300 >>
    // 7 = 2.
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

inline void write_string(std::vector<std::uint8_t>& out, std::string_view s) {
    write_uint(out, s.size());
    out.insert(out.end(), s.begin(), s.end());
}

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::optional<std::uint64_t> uint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos_ >= bytes_.size()) return std::nullopt;
            const std::uint8_t b = bytes_[pos_++];
            // The tenth byte can carry only bit 63, so any value above 1 would overflow 64 bits
            // and is refused; a tenth byte with its continuation bit set ends the loop and fails
            // too.
            if (shift == 63 && b > 1) return std::nullopt;
            v |= std::uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) return v;
        }
        return std::nullopt;
    }
    std::optional<std::uint8_t> byte() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        return bytes_[pos_++];
    }
    std::optional<std::string_view> string() {
        auto n = uint();
        // A length beyond the remaining bytes is refused before the view is made; the view points
        // into the reader's bytes and is valid only while they are.
        if (!n || *n > remaining()) return std::nullopt;
        std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), *n);
        pos_ += *n;
        return s;
    }
    std::optional<std::span<const std::uint8_t>> take(std::size_t n) {
        if (n > remaining()) return std::nullopt;
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool done() const { return pos_ == bytes_.size(); }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

}  // namespace platform::crdt
