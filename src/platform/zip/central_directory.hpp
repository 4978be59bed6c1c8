#pragma once
// Where each entry's local header starts, read from the archive's central
// directory. The archive library opens entries without looking at the
// local header's signature and gives no offsets, so the archive checks the
// signature itself at the offsets found here.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::zip {

// A local file header before its name and extra field.
inline constexpr std::uint64_t LOCAL_HEADER_SIZE = 30;

struct CentralEntry {
    std::string_view raw_name;  // the stored bytes, undecoded
    std::uint64_t local_header_offset = 0;
    // The name of an Info-ZIP Unicode Path extra record, when the header
    // has one. The archive library names the entry by it when its checksum
    // fits the stored name, even where it names another entry; the stored
    // name is the one every other reader goes by.
    std::string_view unicode_path;
};

// The directory of `expected_count` entries that the end record names. The
// end record is looked for as the archive library does: in the last 64 KiB
// and 22 bytes, earliest first, taking the first whose directory reads; a
// ZIP64 end record replaces the counts it stands for.
std::expected<std::vector<CentralEntry>, std::string> read_central_directory(
    std::span<const std::byte> bytes, std::uint64_t expected_count);

// Whether a local file header, signature and fixed part, starts at `offset`.
bool has_local_header_at(std::span<const std::byte> bytes, std::uint64_t offset);

}  // namespace platform::zip
