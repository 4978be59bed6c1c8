#include "platform/zip/archive_writer.hpp"

// We write the archive ourselves instead of through libzip: the format
// needs two small headers per entry and one end record, and owning them
// keeps every byte fixed (no extra fields, no time stamps from the clock,
// no writer-version drift) with less code than steering libzip's defaults
// away from all of that.
//
// Each entry is compressed on its own, so entries can be compressed on
// several threads and still give the same bytes: the archive is assembled
// in entry order once every entry is done, whatever the pool size.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>
#include <libdeflate.h>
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
constexpr unsigned MAX_THREADS = 8;
// A large entry is compressed in chunks on several threads. Whole entries
// go through libdeflate, which is faster and smaller than zlib at the same
// level; chunks through zlib, the one that can end a piece on a byte
// boundary with the input before it as dictionary.
constexpr std::size_t SPLIT_ABOVE = 4u << 20;
constexpr std::size_t CHUNK = 1u << 20;
constexpr std::size_t WINDOW = 32u << 10;
// Below this much input a thread costs more than it saves.
constexpr std::size_t BYTES_PER_THREAD = 256 * 1024;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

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

// An entry's compressed stream, made of one piece or of the pieces of its
// chunks in order.
struct Compressed {
    std::uint32_t crc = 0;
    std::vector<std::string> pieces;
    std::size_t size() const {
        std::size_t total = 0;
        for (const std::string& piece : pieces) total += piece.size();
        return total;
    }
};

// One unit of work: a whole entry, or one chunk of a large one.
struct Task {
    std::size_t entry;
    std::size_t piece;
    std::size_t begin;
    std::size_t end;
    bool chunked;
};

bool compress_whole(libdeflate_compressor* compressor, std::string_view data, std::string& out) {
    out.resize(libdeflate_deflate_compress_bound(compressor, data.size()));
    const std::size_t size =
        libdeflate_deflate_compress(compressor, data.data(), data.size(), out.data(), out.size());
    out.resize(size);
    out.shrink_to_fit();
    // The bound always fits; a zero size means the library broke its word.
    return size != 0;
}

// One chunk of a large entry as a piece of a single Deflate stream: primed
// with the 32 KiB of input before it, ended on a byte boundary (or, for the
// last chunk, with the final block), so the pieces join into one stream and
// compress almost as well as the whole would.
bool compress_chunk(std::string_view dictionary, std::string_view chunk, bool last,
                    std::string& out) {
    z_stream stream{};
    if (deflateInit2(&stream, DEFLATE_LEVEL, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    bool ok = dictionary.empty() ||
              deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.data()),
                                   static_cast<uInt>(dictionary.size())) == Z_OK;
    out.resize(deflateBound(&stream, static_cast<uLong>(chunk.size())) + 64);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    stream.avail_in = static_cast<uInt>(chunk.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = ok ? deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
    // A flush that filled the buffer may not be complete; the margin above
    // keeps that from happening, and this keeps it from passing unseen.
    ok = ok && stream.avail_in == 0 &&
         (last ? status == Z_STREAM_END : status == Z_OK && stream.avail_out != 0);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return ok;
}

unsigned pool_size(const ArchiveOptions& options, std::uint64_t total_bytes, std::size_t tasks) {
    unsigned threads = options.threads;
    if (threads == 0) {
        threads = std::min(std::max(1u, std::thread::hardware_concurrency()), MAX_THREADS);
        threads = static_cast<unsigned>(std::min<std::uint64_t>(
            threads, std::max<std::uint64_t>(1, total_bytes / BYTES_PER_THREAD)));
    }
    return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(tasks, 1)));
}

// Entries above SPLIT_ABOVE are cut into CHUNK-sized pieces, whatever the
// pool size, so the bytes never depend on it.
std::vector<Task> plan_tasks(std::span<const ArchiveEntry> entries, std::vector<Compressed>& out) {
    std::vector<Task> tasks;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t size = entries[i].data.size();
        if (size <= SPLIT_ABOVE) {
            out[i].pieces.resize(1);
            tasks.push_back({i, 0, 0, size, false});
            continue;
        }
        const std::size_t count = (size + CHUNK - 1) / CHUNK;
        out[i].pieces.resize(count);
        for (std::size_t k = 0; k < count; ++k)
            tasks.push_back({i, k, k * CHUNK, std::min(size, (k + 1) * CHUNK), true});
    }
    // Largest first, taken by whichever thread is free.
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) {
        return a.end - a.begin > b.end - b.begin;
    });
    return tasks;
}

// The compressed entries, or the position of the first entry that failed.
std::expected<std::vector<Compressed>, std::size_t> compress_all(
    std::span<const ArchiveEntry> entries, const ArchiveOptions& options, std::uint64_t total) {
    std::vector<Compressed> out(entries.size());
    const std::vector<Task> tasks = plan_tasks(entries, out);
    // One flag per task, each written by the one thread that ran the task.
    std::vector<char> failed(tasks.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        Compressor compressor;
        for (std::size_t k = next++; k < tasks.size(); k = next++) {
            const Task& task = tasks[k];
            const std::string_view data = entries[task.entry].data;
            std::string& piece = out[task.entry].pieces[task.piece];
            if (task.chunked) {
                const std::size_t window = std::min(task.begin, WINDOW);
                failed[k] = !compress_chunk(data.substr(task.begin - window, window),
                                            data.substr(task.begin, task.end - task.begin),
                                            task.end == data.size(), piece);
                continue;
            }
            if (!compressor) compressor.reset(libdeflate_alloc_compressor(DEFLATE_LEVEL));
            failed[k] = !compressor || !compress_whole(compressor.get(), data, piece);
        }
    };
    const unsigned threads = pool_size(options, total, tasks.size());
    {
        std::vector<std::jthread> pool;
        pool.reserve(threads > 1 ? threads - 1 : 0);
        for (unsigned t = 1; t < threads; ++t) {
            // Fewer threads than asked only makes the save slower.
            try {
                pool.emplace_back(work);
            } catch (const std::system_error&) {
                break;
            }
        }
        work();
    }
    std::optional<std::size_t> first_failed;
    for (std::size_t k = 0; k < tasks.size(); ++k)
        if (failed[k] && (!first_failed || tasks[k].entry < *first_failed))
            first_failed = tasks[k].entry;
    if (first_failed) return std::unexpected(*first_failed);
    for (std::size_t i = 0; i < entries.size(); ++i)
        out[i].crc = libdeflate_crc32(0, entries[i].data.data(), entries[i].data.size());
    return out;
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

std::expected<std::string, std::string> write_archive(std::span<const ArchiveEntry> entries,
                                                      const ArchiveOptions& options) {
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
        if (entry.name.size() > 0xFFFF)
            return std::unexpected(fmt::format("start_file {}: name too long", entry.name));
    }

    auto compressed = compress_all(entries, options, total);
    if (!compressed)
        return std::unexpected(
            fmt::format("write {}: deflate failed", entries[compressed.error()].name));

    // The caps above keep every size and offset well inside 32 bits.
    std::size_t size = 22;
    for (std::size_t i = 0; i < entries.size(); ++i)
        size += 30 + 46 + 2 * entries[i].name.size() + (*compressed)[i].size();
    std::string out;
    out.reserve(size);
    std::vector<CentralRecord> central;
    central.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ArchiveEntry& entry = entries[i];
        Compressed& deflated = (*compressed)[i];
        const std::uint16_t flags = has_non_ascii(entry.name) ? FLAG_UTF8_NAME : 0;
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto compressed_size = static_cast<std::uint32_t>(deflated.size());
        put32(out, 0x04034b50u);
        put16(out, VERSION_NEEDED);
        put16(out, flags);
        put16(out, METHOD_DEFLATE);
        put16(out, DOS_TIME);
        put16(out, DOS_DATE);
        put32(out, deflated.crc);
        put32(out, compressed_size);
        put32(out, static_cast<std::uint32_t>(entry.data.size()));
        put16(out, static_cast<std::uint16_t>(entry.name.size()));
        put16(out, 0);
        out.append(entry.name);
        for (std::string& piece : deflated.pieces) {
            out.append(piece);
            std::string().swap(piece);
        }
        central.push_back({entry.name, flags, deflated.crc, compressed_size,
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
