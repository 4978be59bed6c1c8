/*
 * Parses the sfnt table directory, following a collection header to its first font. Every table
 * record's offset and length is checked against the byte span before its subspan is stored, so
 * find can hand out any table without further checks. find compares tags as packed big-endian
 * integers in a linear scan and returns an empty span for an absent tag. The read helpers check no
 * bounds, so callers must have checked the length first.
 */
#include "ooxml_text/fonts/sfnt_directory.hpp"

#include <fmt/format.h>

namespace ooxml_text {
namespace {

// Packs up to four characters big-endian and ignores any beyond four. Short tags are padded with
// spaces, so "cvt" is looked up as "cvt ".
constexpr std::uint32_t tag_of(std::string_view tag) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(i < tag.size() ? tag[i] : ' ');
    return value;
}

constexpr std::uint32_t COLLECTION = tag_of("ttcf");
constexpr std::size_t SFNT_HEADER_BYTES = 12;
constexpr std::size_t TABLE_RECORD_BYTES = 16;

}  // namespace

std::uint16_t read_u16(std::span<const std::byte> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>((std::to_integer<unsigned>(bytes[offset]) << 8) |
                                      std::to_integer<unsigned>(bytes[offset + 1]));
}

std::int16_t read_i16(std::span<const std::byte> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(read_u16(bytes, offset));
}

std::uint32_t read_u32(std::span<const std::byte> bytes, std::size_t offset) {
    return (std::uint32_t{read_u16(bytes, offset)} << 16) | read_u16(bytes, offset + 2);
}

std::expected<SfntDirectory, std::string> SfntDirectory::read(std::span<const std::byte> font) {
    if (font.size() < SFNT_HEADER_BYTES)
        return std::unexpected(std::string("file too short for a font"));
    std::size_t start = 0;
    if (read_u32(font, 0) == COLLECTION) {
        if (font.size() < 16)
            return std::unexpected(std::string("truncated font collection header"));
        // In a collection header, byte 8 holds the number of fonts and byte 12 the offset of the
        // first font; only that first font is read.
        if (read_u32(font, 8) == 0)
            return std::unexpected(std::string("font collection holds no font"));
        start = read_u32(font, 12);
        // Written as a subtraction so that a large offset cannot overflow start + 12.
        if (start > font.size() || font.size() - start < SFNT_HEADER_BYTES)
            return std::unexpected(std::string("font collection offset lies outside the file"));
    }
    std::uint32_t version = read_u32(font, start);
    if (version != 0x00010000 && version != tag_of("OTTO") && version != tag_of("true"))
        return std::unexpected(fmt::format("unknown font format 0x{:08x}", version));
    std::size_t count = read_u16(font, start + 4);
    std::size_t records = start + SFNT_HEADER_BYTES;
    // Dividing avoids the overflow that multiplying could cause. For example, a 100-byte file with
    // records starting at 12 has room for 88 / 16 = 5 records, so a count of 6 fails.
    if ((font.size() - records) / TABLE_RECORD_BYTES < count)
        return std::unexpected(std::string("truncated table directory"));

    SfntDirectory directory;
    directory.tables_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t record = records + i * TABLE_RECORD_BYTES;
        std::uint32_t tag = read_u32(font, record);
        std::size_t offset = read_u32(font, record + 8);
        std::size_t length = read_u32(font, record + 12);
        // Uses the same overflow-free form: the offset is checked first, then the length against
        // the bytes that remain after it.
        if (offset > font.size() || length > font.size() - offset)
            return std::unexpected(fmt::format("table {} lies outside the file", i));
        directory.tables_.push_back({tag, font.subspan(offset, length)});
    }
    return directory;
}

std::span<const std::byte> SfntDirectory::find(std::string_view tag) const {
    std::uint32_t wanted = tag_of(tag);
    for (const auto& table : tables_)
        if (table.tag == wanted) return table.bytes;
    return {};
}

}  // namespace ooxml_text
