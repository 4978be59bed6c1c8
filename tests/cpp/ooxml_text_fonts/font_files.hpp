/*
 * Helpers for tests that load a system font into bytes and edit its sfnt table directory, building
 * damaged variants of a real font. read returns nullopt when the file cannot be opened, so callers
 * can skip. table_record finds a table's 16-byte directory record. without_table and
 * with_table_length each change one field of that record on a copy. All multi-byte fields are read
 * and written big-endian.
 */
#pragma once
// Fonts that Debian packages install; tests that need one skip without it.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace font_files {

inline constexpr const char* DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* ROBOTO =
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf";

// The file is read whole as chars and then converted byte by byte. A path that cannot be opened
// gives nullopt rather than an empty vector.
inline std::optional<std::vector<std::byte>> read(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<char> chars((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

// Reads a big-endian 32-bit value; the caller must keep at + 4 within the vector.
inline std::uint32_t u32_at(const std::vector<std::byte>& b, std::size_t at) {
    return (std::to_integer<std::uint32_t>(b[at]) << 24) |
           (std::to_integer<std::uint32_t>(b[at + 1]) << 16) |
           (std::to_integer<std::uint32_t>(b[at + 2]) << 8) |
           std::to_integer<std::uint32_t>(b[at + 3]);
}

inline void put_u32(std::vector<std::byte>& b, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::byte>(value >> (24 - 8 * i));
}

// Offset of the table record for `tag` in a plain font's directory.
inline std::optional<std::size_t> table_record(const std::vector<std::byte>& font,
                                               std::string_view tag) {
    // The table count is the big-endian 16-bit field at bytes 4-5. Records follow the 12-byte
    // header at 16 bytes each, tag first; for example, record 2 starts at 12 + 32 = 44.
    std::size_t count =
        (std::to_integer<std::size_t>(font[4]) << 8) | std::to_integer<std::size_t>(font[5]);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t record = 12 + 16 * i;
        bool same = true;
        for (std::size_t j = 0; j < 4; ++j)
            same = same && static_cast<char>(font[record + j]) == tag[j];
        if (same) return record;
    }
    return std::nullopt;
}

// The font with one table's tag replaced, so the table seems absent.
inline std::vector<std::byte> without_table(std::vector<std::byte> font, std::string_view tag) {
    // Overwriting the first tag byte with 'X' makes lookups by the real tag fail, while the
    // offsets and table data stay intact. A font without the tag comes back unchanged.
    if (auto record = table_record(font, tag)) font[*record] = std::byte{'X'};
    return font;
}

inline std::vector<std::byte> with_table_length(std::vector<std::byte> font, std::string_view tag,
                                                std::uint32_t length) {
    // The length field is 12 bytes into the record, after the tag, checksum and offset.
    if (auto record = table_record(font, tag)) put_u32(font, *record + 12, length);
    return font;
}

}  // namespace font_files
