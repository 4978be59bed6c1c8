#pragma once
// The table directory of an OpenType or TrueType font (the first font of a
// collection), checked against the font's bytes once, so that every table
// it hands out lies inside them.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ooxml_text {

struct SfntTable {
    std::uint32_t tag = 0;
    std::span<const std::byte> bytes;
};

class SfntDirectory {
  public:
    // An error names what could not be read.
    static std::expected<SfntDirectory, std::string> read(std::span<const std::byte> font);

    // The table's bytes, or an empty span when the font has no such table.
    std::span<const std::byte> find(std::string_view tag) const;

  private:
    std::vector<SfntTable> tables_;
};

// Big-endian reads from bytes already known to hold them.
std::uint16_t read_u16(std::span<const std::byte> bytes, std::size_t offset);
std::int16_t read_i16(std::span<const std::byte> bytes, std::size_t offset);
std::uint32_t read_u32(std::span<const std::byte> bytes, std::size_t offset);

}  // namespace ooxml_text
