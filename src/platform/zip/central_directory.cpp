/*
 * Finds the end record near the end of an archive, follows a ZIP64 locator to the larger end
 * record when one precedes it, and walks the central directory that record names. For each entry
 * it gives the stored name, the Unicode Path name and the local header offset.
 * read_central_directory tries each end signature in the search range, earliest first. It takes
 * the first one whose entry count matches the caller's and whose directory walks within its
 * bounds. Every read goes through ByteView, whose number and text leave bounds checks to the
 * caller.
 */
#include "platform/zip/central_directory.hpp"

#include <optional>

namespace platform::zip {

namespace {

constexpr std::uint32_t LOCAL_HEADER_SIGNATURE = 0x04034b50;
constexpr std::uint32_t CENTRAL_HEADER_SIGNATURE = 0x02014b50;
constexpr std::uint32_t END_SIGNATURE = 0x06054b50;
constexpr std::uint32_t ZIP64_LOCATOR_SIGNATURE = 0x07064b50;
constexpr std::uint32_t ZIP64_END_SIGNATURE = 0x06064b50;
constexpr std::uint64_t CENTRAL_HEADER_SIZE = 46;
constexpr std::uint64_t END_SIZE = 22;
constexpr std::uint64_t ZIP64_LOCATOR_SIZE = 20;
constexpr std::uint64_t ZIP64_END_SIZE = 56;
constexpr std::uint64_t MAX_COMMENT = 0xFFFF;
constexpr std::uint16_t ZIP64_EXTRA_ID = 0x0001;
constexpr std::uint16_t UNICODE_PATH_EXTRA_ID = 0x7075;
// Version byte and checksum of the stored name come before the path.
constexpr std::uint64_t UNICODE_PATH_HEADER = 5;
// The value a 32-bit central header field holds when the real value sits in the ZIP64 extra
// record.
constexpr std::uint32_t IN_ZIP64_EXTRA = 0xFFFFFFFF;

// Little-endian reads, each checked against the end of the bytes.
class ByteView {
  public:
    explicit ByteView(std::span<const std::byte> bytes) : bytes_(bytes) {}

    // Compares length with the room left rather than adding, so a huge offset or length cannot
    // wrap to a sum that passes.
    bool holds(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    // Builds the value from the highest byte down, so bytes 34 12 with width 2 give 0x1234. There
    // is no bounds check here: callers prove the range first.
    std::uint64_t number(std::uint64_t offset, int width) const {
        std::uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | std::to_integer<std::uint8_t>(bytes_[offset + i]);
        return value;
    }
    std::string_view text(std::uint64_t offset, std::uint64_t length) const {
        return {reinterpret_cast<const char*>(bytes_.data()) + offset, length};
    }
    std::uint64_t size() const { return bytes_.size(); }

  private:
    std::span<const std::byte> bytes_;
};

struct DirectoryPlace {
    std::uint64_t count = 0;
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
};

// The end record at `at`, with the ZIP64 end record in place of the fields
// it stands for when a locator precedes it.
std::optional<DirectoryPlace> directory_place(const ByteView& view, std::uint64_t at) {
    // End record fields at 10, 12 and 16: total entry count, directory size and directory offset.
    // The caller's search keeps all 22 bytes inside the view.
    DirectoryPlace place{view.number(at + 10, 2), view.number(at + 12, 4), view.number(at + 16, 4)};
    // With no room for a locator before the record there is no ZIP64, and the plain fields stand.
    if (at < ZIP64_LOCATOR_SIZE) return place;
    const std::uint64_t locator = at - ZIP64_LOCATOR_SIZE;
    if (view.number(locator, 4) != ZIP64_LOCATOR_SIGNATURE) return place;
    const std::uint64_t end64 = view.number(locator + 8, 8);
    // A locator whose ZIP64 end record is out of range or unsigned makes this end record unusable,
    // so the search moves on to the next signature.
    if (!view.holds(end64, ZIP64_END_SIZE) || view.number(end64, 4) != ZIP64_END_SIGNATURE)
        return std::nullopt;
    // ZIP64 end fields at 32, 40 and 48 replace all three values, not only the ones that are all
    // ones.
    return DirectoryPlace{view.number(end64 + 32, 8), view.number(end64 + 40, 8),
                          view.number(end64 + 48, 8)};
}

// The ZIP64 extra record of a central header stores, in order, only the
// fields whose fixed value is all ones; the offset is the last of them.
std::optional<std::uint64_t> zip64_offset(const ByteView& view, std::uint64_t extra,
                                          std::uint64_t extra_length, bool size_in_extra,
                                          bool compressed_in_extra) {
    std::uint64_t at = extra;
    const std::uint64_t end = extra + extra_length;
    // Steps through the id/length records of the extra field. A record whose length runs past the
    // field ends the search with nothing.
    while (at + 4 <= end) {
        const std::uint64_t id = view.number(at, 2);
        const std::uint64_t length = view.number(at + 2, 2);
        if (at + 4 + length > end) return std::nullopt;
        if (id == ZIP64_EXTRA_ID) {
            // When present, the uncompressed size and then the compressed size come before the
            // offset. With both in the extra, skip is 16 and the record needs 24 data bytes.
            const std::uint64_t skip = 8 * (std::uint64_t{size_in_extra} + compressed_in_extra);
            if (skip + 8 > length) return std::nullopt;
            return view.number(at + 4 + skip, 8);
        }
        at += 4 + length;
    }
    return std::nullopt;
}

// The path of the first Info-ZIP Unicode Path record of an extra field, or
// the empty text when there is none.
std::string_view unicode_path(const ByteView& view, std::uint64_t extra,
                              std::uint64_t extra_length) {
    std::uint64_t at = extra;
    const std::uint64_t end = extra + extra_length;
    while (at + 4 <= end) {
        const std::uint64_t id = view.number(at, 2);
        const std::uint64_t length = view.number(at + 2, 2);
        if (at + 4 + length > end) return {};
        // A record of only its 5 header bytes carries no path and is passed over, so a later
        // record may still match.
        if (id == UNICODE_PATH_EXTRA_ID && length > UNICODE_PATH_HEADER)
            return view.text(at + 4 + UNICODE_PATH_HEADER, length - UNICODE_PATH_HEADER);
        at += 4 + length;
    }
    return {};
}

std::optional<std::vector<CentralEntry>> walk_directory(const ByteView& view,
                                                        const DirectoryPlace& place) {
    if (!view.holds(place.offset, place.size)) return std::nullopt;
    const std::uint64_t end = place.offset + place.size;
    std::vector<CentralEntry> entries;
    // Every header takes 46 bytes at least: a count the directory cannot
    // hold is refused before anything is reserved for it.
    if (place.count > place.size / CENTRAL_HEADER_SIZE) return std::nullopt;
    entries.reserve(place.count);
    std::uint64_t at = place.offset;
    for (std::uint64_t i = 0; i < place.count; ++i) {
        // Each header must lie wholly inside the declared directory and start with its signature.
        // One bad header refuses the whole directory.
        if (at + CENTRAL_HEADER_SIZE > end || view.number(at, 4) != CENTRAL_HEADER_SIGNATURE)
            return std::nullopt;
        const std::uint64_t name_length = view.number(at + 28, 2);
        const std::uint64_t extra_length = view.number(at + 30, 2);
        const std::uint64_t comment_length = view.number(at + 32, 2);
        const std::uint64_t next =
            at + CENTRAL_HEADER_SIZE + name_length + extra_length + comment_length;
        if (next > end) return std::nullopt;
        CentralEntry entry{view.text(at + CENTRAL_HEADER_SIZE, name_length),
                           view.number(at + 42, 4),
                           unicode_path(view, at + CENTRAL_HEADER_SIZE + name_length,
                                        extra_length)};
        // Only the offset is resolved from ZIP64. The size fields at 20 and 24 are read just to
        // place the offset within the extra record.
        if (entry.local_header_offset == IN_ZIP64_EXTRA) {
            auto offset = zip64_offset(view, at + CENTRAL_HEADER_SIZE + name_length, extra_length,
                                       view.number(at + 24, 4) == IN_ZIP64_EXTRA,
                                       view.number(at + 20, 4) == IN_ZIP64_EXTRA);
            if (!offset) return std::nullopt;
            entry.local_header_offset = *offset;
        }
        entries.push_back(entry);
        at = next;
    }
    return entries;
}

}  // namespace

std::expected<std::vector<CentralEntry>, std::string> read_central_directory(
    std::span<const std::byte> bytes, std::uint64_t expected_count) {
    const ByteView view(bytes);
    if (view.size() >= END_SIZE) {
        const std::uint64_t last = view.size() - END_SIZE;
        // The record starts at most 65535 comment bytes before the last place it fits. For a
        // 100000-byte archive, last is 99978 and the search starts at 34443.
        const std::uint64_t first = last > MAX_COMMENT ? last - MAX_COMMENT : 0;
        for (std::uint64_t at = first; at <= last; ++at) {
            if (view.number(at, 4) != END_SIGNATURE) continue;
            auto place = directory_place(view, at);
            // A signature found inside comment or entry data is passed over unless its count
            // matches and its directory walks.
            if (!place || place->count != expected_count) continue;
            if (auto entries = walk_directory(view, *place)) return std::move(*entries);
        }
    }
    return std::unexpected(std::string("central directory unreadable"));
}

bool has_local_header_at(std::span<const std::byte> bytes, std::uint64_t offset) {
    const ByteView view(bytes);
    // Checks that the 30 fixed bytes fit before reading the signature, so an offset from a damaged
    // directory cannot read past the end.
    return view.holds(offset, LOCAL_HEADER_SIZE) &&
           view.number(offset, 4) == LOCAL_HEADER_SIGNATURE;
}

}  // namespace platform::zip
