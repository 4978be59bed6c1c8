#include "platform/zip/archive_writer.hpp"

// We write the archive ourselves over zlib instead of through libzip: the
// format needs two small headers per entry and one end record, and owning
// them keeps every byte fixed (no extra fields, no time stamps from the
// clock, no writer-version drift) with less code than steering libzip's
// defaults away from all of that.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>
#include <zlib.h>

#include "platform/zip/entry_path.hpp"

namespace platform::zip {

namespace {

constexpr std::uint16_t VERSION_NEEDED = 20;
constexpr std::uint16_t VERSION_MADE_BY_UNIX = (3u << 8) | 20u;
constexpr std::uint16_t FLAG_UTF8_NAME = 1u << 11;
constexpr std::uint16_t METHOD_DEFLATE = 8;
constexpr std::uint16_t DOS_TIME = 0x0000;                  // 00:00:00
constexpr std::uint16_t DOS_DATE = 0x0021;                  // 1980-01-01
constexpr std::uint32_t EXTERNAL_ATTRIBUTES = 0x81A40000u;  // regular file, 0644
constexpr int DEFLATE_LEVEL = 6;

void put16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool has_non_ascii(std::string_view name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// A raw Deflate stream of the whole input, appended to `out`.
std::expected<void, std::string> deflate_into(std::string_view data, std::string& out) {
    z_stream stream{};
    if (deflateInit2(&stream, DEFLATE_LEVEL, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::unexpected(std::string("deflate initialisation failed"));
    const std::size_t start = out.size();
    out.resize(start + deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + start);
    stream.avail_out = static_cast<uInt>(out.size() - start);
    const int status = deflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return std::unexpected(std::string("deflate did not finish"));
    out.resize(start + produced);
    return {};
}

struct CentralRecord {
    std::string_view name;
    std::uint16_t flags;
    std::uint32_t crc;
    std::uint32_t compressed_size;
    std::uint32_t size;
    std::uint32_t offset;
};

}  // namespace

std::expected<std::string, std::string> write_archive(std::span<const ArchiveEntry> entries) {
    if (entries.size() > MAX_ZIP_ENTRIES)
        return std::unexpected(fmt::format("zip entry count exceeds {}", MAX_ZIP_ENTRIES));

    std::unordered_set<std::string> seen;
    std::uint64_t total = 0;
    for (const ArchiveEntry& entry : entries) {
        auto normalized = normalize_zip_entry_path(entry.name);
        if (!normalized)
            return std::unexpected(fmt::format("unsafe zip entry path: {}", entry.name));
        if (!seen.insert(std::move(*normalized)).second)
            return std::unexpected(
                fmt::format("duplicate normalized zip entry path: {}", entry.name));
        total += entry.data.size();
        if (total > MAX_INFLATED_BYTES)
            return std::unexpected(
                fmt::format("inflated size exceeds {} bytes", MAX_INFLATED_BYTES));
    }

    // The caps above keep every size and offset well inside 32 bits.
    std::string out;
    out.reserve(total / 3 + entries.size() * 128 + 64);
    std::vector<CentralRecord> central;
    central.reserve(entries.size());
    for (const ArchiveEntry& entry : entries) {
        if (entry.name.size() > 0xFFFF)
            return std::unexpected(fmt::format("start_file {}: name too long", entry.name));
        const std::uint16_t flags = has_non_ascii(entry.name) ? FLAG_UTF8_NAME : 0;
        const auto crc =
            static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                             static_cast<uInt>(entry.data.size())));
        const auto offset = static_cast<std::uint32_t>(out.size());
        put32(out, 0x04034b50u);
        put16(out, VERSION_NEEDED);
        put16(out, flags);
        put16(out, METHOD_DEFLATE);
        put16(out, DOS_TIME);
        put16(out, DOS_DATE);
        put32(out, crc);
        const std::size_t sizes_at = out.size();
        put32(out, 0);  // compressed size, known once deflated
        put32(out, static_cast<std::uint32_t>(entry.data.size()));
        put16(out, static_cast<std::uint16_t>(entry.name.size()));
        put16(out, 0);
        out.append(entry.name);
        const std::size_t data_at = out.size();
        if (auto deflated = deflate_into(entry.data, out); !deflated)
            return std::unexpected(fmt::format("write {}: {}", entry.name, deflated.error()));
        const auto compressed = static_cast<std::uint32_t>(out.size() - data_at);
        for (int k = 0; k < 4; ++k)
            out[sizes_at + k] = static_cast<char>((compressed >> (8 * k)) & 0xFF);
        central.push_back({entry.name, flags, crc, compressed,
                           static_cast<std::uint32_t>(entry.data.size()), offset});
    }

    const auto directory_at = static_cast<std::uint32_t>(out.size());
    for (const CentralRecord& record : central) {
        put32(out, 0x02014b50u);
        put16(out, VERSION_MADE_BY_UNIX);
        put16(out, VERSION_NEEDED);
        put16(out, record.flags);
        put16(out, METHOD_DEFLATE);
        put16(out, DOS_TIME);
        put16(out, DOS_DATE);
        put32(out, record.crc);
        put32(out, record.compressed_size);
        put32(out, record.size);
        put16(out, static_cast<std::uint16_t>(record.name.size()));
        put16(out, 0);  // extra field
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, EXTERNAL_ATTRIBUTES);
        put32(out, record.offset);
        out.append(record.name);
    }
    const auto directory_size = static_cast<std::uint32_t>(out.size() - directory_at);
    put32(out, 0x06054b50u);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint16_t>(central.size()));
    put16(out, static_cast<std::uint16_t>(central.size()));
    put32(out, directory_size);
    put32(out, directory_at);
    put16(out, 0);
    return out;
}

}  // namespace platform::zip
