#include "platform/zip/archive_writer.hpp"

// We write the archive ourselves instead of through libzip: the format
// needs two small headers per entry and one end record, and owning them
// keeps every byte fixed (no extra fields, no time stamps from the clock,
// no writer-version drift) with less code than steering libzip's defaults
// away from all of that.
//
// Each entry is compressed on its own, so entries can be compressed on
// several threads and still give the same bytes: the archive is assembled
// in entry order once every entry is done, whatever the pool size and
// whether an entry's bytes came whole, ahead or a chunk at a time.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "platform/core/expected.hpp"
#include "platform/zip/deflate_pool.hpp"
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

// The caps the reader enforces, checked before anything is compressed.
std::expected<void, std::string> check_entries(std::span<const ArchiveEntry> entries) {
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

struct ArchiveWriter::State {
    // Bytes handed over ahead are known by their address and size.
    struct SpanKey {
        const char* data;
        std::size_t size;
        bool operator==(const SpanKey&) const = default;
    };

    struct SpanHash {
        std::size_t operator()(const SpanKey& key) const {
            return std::hash<const char*>{}(key.data) ^ (key.size * 0x9E3779B97F4A7C15ull);
        }
    };

    explicit State(unsigned threads) : pool(threads) {}

    DeflatePool pool;
    std::unordered_map<SpanKey, std::size_t, SpanHash> ahead;
    std::vector<std::size_t> streams;
    bool written = false;
};

ArchiveWriter::ArchiveWriter(const ArchiveOptions& options)
    : state_(std::make_unique<State>(options.threads)) {}

ArchiveWriter::~ArchiveWriter() = default;

void ArchiveWriter::deflate_ahead(std::string_view data) {
    const State::SpanKey key{data.data(), data.size()};
    if (state_->written || state_->ahead.contains(key)) return;
    state_->ahead.emplace(key, state_->pool.add(data));
}

ArchiveWriter::Stream ArchiveWriter::stream() {
    Stream stream(*this, state_->written ? SIZE_MAX : state_->pool.open());
    if (stream.job_ == SIZE_MAX)
        stream.next_ = SIZE_MAX;
    else
        state_->streams.push_back(stream.job_);
    return stream;
}

std::size_t ArchiveWriter::Stream::hand_over(std::string_view text) {
    if (finished_ || writer_->state_->written) return SIZE_MAX;
    return writer_->state_->pool.grew(job_, text);
}

void ArchiveWriter::Stream::finish(std::string_view text) {
    State& state = *writer_->state_;
    if (finished_ || state.written) return;
    finished_ = true;
    next_ = SIZE_MAX;
    state.pool.close(job_, text);
    // Bytes already handed over whole keep their job; this one is then
    // wanted by no entry.
    if (!state.ahead.try_emplace({text.data(), text.size()}, job_).second) state.pool.drop(job_);
}

std::expected<std::string, std::string> ArchiveWriter::write(
    std::span<const ArchiveEntry> entries) {
    if (state_->written) return std::unexpected(std::string("finish: archive already written"));
    state_->written = true;
    TDX_TRY_VOID(check_entries(entries));

    // Each entry's job: one handed over ahead, else a new one. New jobs are
    // queued largest first, so the last to finish is a small one.
    // Bytes handed over ahead that no entry takes are dropped, so what is
    // left of them costs nothing more.
    std::vector<std::size_t> job(entries.size(), SIZE_MAX);
    std::vector<std::size_t> fresh;
    std::unordered_set<std::size_t> taken;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto found = state_->ahead.find({entries[i].data.data(), entries[i].data.size()});
        if (found == state_->ahead.end()) {
            fresh.push_back(i);
            continue;
        }
        job[i] = found->second;
        taken.insert(found->second);
    }
    for (const auto& [key, ahead] : state_->ahead)
        if (!taken.contains(ahead)) state_->pool.drop(ahead);
    for (std::size_t stream : state_->streams)
        if (!taken.contains(stream)) state_->pool.drop(stream);
    std::stable_sort(fresh.begin(), fresh.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].data.size() > entries[b].data.size();
    });
    std::unordered_map<State::SpanKey, std::size_t, State::SpanHash> queued;
    for (std::size_t i : fresh) {
        const State::SpanKey key{entries[i].data.data(), entries[i].data.size()};
        auto [at, added] = queued.try_emplace(key, 0);
        if (added) at->second = state_->pool.add(entries[i].data);
        job[i] = at->second;
    }
    std::vector<DeflatedBytes> deflated = state_->pool.finish();
    // Entries of the same bytes share a job; its pieces go once the last of
    // them is written.
    std::vector<std::size_t> users(deflated.size(), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (deflated[job[i]].failed)
            return std::unexpected(fmt::format("write {}: deflate failed", entries[i].name));
        ++users[job[i]];
    }

    // The caps above keep every size and offset well inside 32 bits.
    std::size_t size = 22;
    for (std::size_t i = 0; i < entries.size(); ++i)
        size += 30 + 46 + 2 * entries[i].name.size() + deflated[job[i]].size();
    std::string out;
    out.reserve(size);
    std::vector<CentralRecord> central;
    central.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ArchiveEntry& entry = entries[i];
        DeflatedBytes& stream = deflated[job[i]];
        const std::uint16_t flags = has_non_ascii(entry.name) ? FLAG_UTF8_NAME : 0;
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto compressed_size = static_cast<std::uint32_t>(stream.size());
        put32(out, 0x04034b50u);
        put16(out, VERSION_NEEDED);
        put16(out, flags);
        put16(out, METHOD_DEFLATE);
        put16(out, DOS_TIME);
        put16(out, DOS_DATE);
        put32(out, stream.crc);
        put32(out, compressed_size);
        put32(out, static_cast<std::uint32_t>(entry.data.size()));
        put16(out, static_cast<std::uint16_t>(entry.name.size()));
        put16(out, 0);
        out.append(entry.name);
        const bool last_user = --users[job[i]] == 0;
        for (std::string& piece : stream.pieces) {
            out.append(piece);
            if (last_user) std::string().swap(piece);
        }
        central.push_back({entry.name, flags, stream.crc, compressed_size,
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

std::expected<std::string, std::string> write_archive(std::span<const ArchiveEntry> entries,
                                                      const ArchiveOptions& options) {
    return ArchiveWriter(options).write(entries);
}

}  // namespace platform::zip
