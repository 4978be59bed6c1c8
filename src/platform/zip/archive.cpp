#include "platform/zip/archive.hpp"

#include <libdeflate.h>
#include <zip.h>

#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/zip/central_directory.hpp"

namespace platform::zip {

// Outside the anonymous namespace: the handles declared in the header hold
// these, and a unity build would warn of a field of internal type.
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
using Decompressor = std::unique_ptr<libdeflate_decompressor, DecompressorDeleter>;

// An entry's stored bytes as its headers describe them, for inflating it in
// one call.
struct WholeEntry {
    std::span<const std::byte> stored;
    std::uint16_t method = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

namespace {

std::string error_text(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown error";
}

std::string archive_error_text(zip_t* archive) {
    return error_text(zip_get_error(archive));
}

// Deflate expands at most 1032 to 1: an entry that says it inflates to more
// is lying, and is left to the streaming reader instead of sized from its
// word.
constexpr std::uint64_t MOST_DEFLATE_RATIO = 1032;
// Larger entries are streamed, so no single allocation rests on a header.
constexpr std::uint64_t MOST_WHOLE_ENTRY_BYTES = std::uint64_t{1} << 28;


std::uint64_t little_endian(std::span<const std::byte> bytes, std::size_t at, std::size_t n) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value |= std::uint64_t{std::to_integer<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

}  // namespace

struct Archive::Handle {
    zip_t* archive = nullptr;
    std::span<const std::byte> bytes;
    std::vector<CentralEntry> directory;  // in the library's index order
    Decompressor decompressor;
    ~Handle() {
        // Read-only: discard never writes anything back.
        if (archive) zip_discard(archive);
    }
};

struct EntryReader::Handle {
    zip_file_t* file = nullptr;
    libdeflate_decompressor* decompressor = nullptr;  // the archive's
    std::optional<WholeEntry> whole;
    std::span<const std::byte> deflated;  // the stream read whole, if deflated
    bool read_whole = false;
    ~Handle() {
        if (file) zip_fclose(file);
    }

    // The entry inflated in one call and checked against its CRC, when its
    // headers allow and it fits `max_bytes`; false leaves `out` as it was
    // and the stream unread, for the streaming reader to judge the entry.
    bool inflate_whole(std::uint64_t max_bytes, std::string& out);
};

namespace {

// Where the entry's stored bytes are, from its local header, when the
// library's record of it allows reading it in one call: stored or
// deflated, sizes and CRC known, bytes inside the archive, and a size the
// stored bytes could inflate to.
std::optional<WholeEntry> whole_entry(std::span<const std::byte> bytes, std::uint64_t offset,
                                      const zip_stat_t& stat) {
    constexpr zip_uint64_t NEEDED =
        ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
    if ((stat.valid & NEEDED) != NEEDED) return std::nullopt;
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) return std::nullopt;
    if (stat.size > MOST_WHOLE_ENTRY_BYTES) return std::nullopt;
    if (stat.comp_method == ZIP_CM_DEFLATE && stat.size / MOST_DEFLATE_RATIO > stat.comp_size)
        return std::nullopt;
    if (offset > bytes.size() || bytes.size() - offset < LOCAL_HEADER_SIZE) return std::nullopt;
    const std::uint64_t start = offset + LOCAL_HEADER_SIZE + little_endian(bytes, offset + 26, 2) +
                                little_endian(bytes, offset + 28, 2);
    if (start > bytes.size() || bytes.size() - start < stat.comp_size) return std::nullopt;
    return WholeEntry{bytes.subspan(start, stat.comp_size),
                      static_cast<std::uint16_t>(stat.comp_method), stat.size,
                      static_cast<std::uint32_t>(stat.crc)};
}

}  // namespace

std::expected<Archive, std::string> Archive::open(std::span<const std::byte> bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // libzip takes a zero-length buffer for a new, empty archive; for a reader
    // it is simply not a ZIP file.
    if (bytes.empty()) {
        zip_error_set(&error, ZIP_ER_NOZIP, 0);
        std::string text = error_text(&error);
        zip_error_fini(&error);
        return std::unexpected(std::move(text));
    }
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        std::string text = error_text(&error);
        zip_error_fini(&error);
        return std::unexpected(std::move(text));
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        std::string text = error_text(&error);
        zip_error_fini(&error);
        return std::unexpected(std::move(text));
    }
    zip_error_fini(&error);
    auto handle = std::make_unique<Handle>();
    handle->archive = archive;
    handle->bytes = bytes;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    auto directory =
        read_central_directory(bytes, count < 0 ? 0 : static_cast<std::uint64_t>(count));
    if (!directory) return std::unexpected(std::move(directory).error());
    // Both readings must see one directory, or the offsets belong to
    // entries the library does not open.
    for (std::uint64_t i = 0; i < directory->size(); ++i) {
        const char* raw = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        const CentralEntry& entry = (*directory)[i];
        if (raw == nullptr ||
            (entry.raw_name != raw && (entry.unicode_path.empty() || entry.unicode_path != raw)))
            return std::unexpected(std::string("central directory unreadable"));
    }
    handle->directory = std::move(*directory);
    handle->decompressor.reset(libdeflate_alloc_decompressor());
    return Archive(std::move(handle));
}

Archive::Archive(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
Archive::Archive(Archive&&) noexcept = default;
Archive& Archive::operator=(Archive&&) noexcept = default;
Archive::~Archive() = default;

std::uint64_t Archive::size() const {
    zip_int64_t n = zip_get_num_entries(handle_->archive, 0);
    return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

std::expected<std::string, std::string> Archive::name(std::uint64_t index) const {
    // An entry the library renamed after its Unicode Path record keeps the
    // name its central header stores, as other readers have it.
    if (index < handle_->directory.size()) {
        const CentralEntry& entry = handle_->directory[index];
        if (!entry.unicode_path.empty()) {
            const char* raw = zip_get_name(handle_->archive, index, ZIP_FL_ENC_RAW);
            if (raw != nullptr && entry.raw_name != raw) return std::string(entry.raw_name);
        }
    }
    const char* name = zip_get_name(handle_->archive, index, ZIP_FL_ENC_GUESS);
    if (name == nullptr) return std::unexpected(archive_error_text(handle_->archive));
    return std::string(name);
}

std::expected<EntryReader, std::string> Archive::open_entry(std::uint64_t index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(handle_->archive, index, ZIP_FL_ENC_GUESS, &stat) != 0) {
        return std::unexpected(archive_error_text(handle_->archive));
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        return std::unexpected(std::string("encrypted entry"));
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE &&
        stat.comp_method != ZIP_CM_DEFLATE) {
        return std::unexpected("unsupported compression method " +
                               std::to_string(stat.comp_method));
    }
    // The library skips the local header by its lengths without looking at
    // it; its extra field is never parsed, but it must be a local header.
    if (index >= handle_->directory.size() ||
        !has_local_header_at(handle_->bytes, handle_->directory[index].local_header_offset)) {
        return std::unexpected(std::string("bad local file header signature"));
    }
    zip_file_t* file = zip_fopen_index(handle_->archive, index, 0);
    if (file == nullptr) return std::unexpected(archive_error_text(handle_->archive));
    auto handle = std::make_unique<EntryReader::Handle>();
    handle->file = file;
    handle->decompressor = handle_->decompressor.get();
    handle->whole =
        whole_entry(handle_->bytes, handle_->directory[index].local_header_offset, stat);
    std::uint64_t hint = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    auto entry_name = name(index);
    return EntryReader(std::move(handle), entry_name ? std::move(*entry_name) : std::string(),
                       hint);
}

EntryReader::EntryReader(std::unique_ptr<Handle> handle, std::string name, std::uint64_t size_hint)
    : handle_(std::move(handle)), name_(std::move(name)), size_hint_(size_hint) {}
EntryReader::EntryReader(EntryReader&&) noexcept = default;
EntryReader& EntryReader::operator=(EntryReader&&) noexcept = default;
EntryReader::~EntryReader() = default;

bool EntryReader::Handle::inflate_whole(std::uint64_t max_bytes, std::string& out) {
    if (!whole || decompressor == nullptr || whole->size > max_bytes) return false;
    const WholeEntry& entry = *whole;
    const std::size_t old = out.size();
    bool inflated = false;
    out.resize_and_overwrite(old + entry.size, [&](char* data, std::size_t) {
        char* into = data + old;
        if (entry.method == ZIP_CM_STORE) {
            if (entry.stored.size() == entry.size) {
                if (entry.size != 0) std::memcpy(into, entry.stored.data(), entry.size);
                inflated = true;
            }
        } else {
            inflated = libdeflate_deflate_decompress(decompressor, entry.stored.data(),
                                                     entry.stored.size(), into, entry.size,
                                                     nullptr) == LIBDEFLATE_SUCCESS;
        }
        inflated = inflated && libdeflate_crc32(0, into, entry.size) == entry.crc;
        return inflated ? old + entry.size : old;
    });
    return inflated;
}

std::span<const std::byte> EntryReader::deflated_stream() const { return handle_->deflated; }

std::expected<std::string, std::string> inflate_stream(std::span<const std::byte> stream,
                                                       std::uint64_t size) {
    const Decompressor decompressor(libdeflate_alloc_decompressor());
    // Out of memory is thrown, as the string below would throw it, so a
    // caller that cannot fail otherwise need not tell the two apart.
    if (!decompressor) throw std::bad_alloc();
    std::string out;
    bool inflated = false;
    out.resize_and_overwrite(size, [&](char* data, std::size_t) {
        inflated = libdeflate_deflate_decompress(decompressor.get(), stream.data(), stream.size(),
                                                 data, size, nullptr) == LIBDEFLATE_SUCCESS;
        return inflated ? size : 0;
    });
    if (!inflated) return std::unexpected(std::string("corrupt Deflate stream"));
    return out;
}

std::expected<void, std::string> EntryReader::read_up_to(std::uint64_t max_bytes,
                                                         std::string& out) {
    // The first read of an entry tries it whole; after that, or if it cannot
    // be read whole, the stream is read as before.
    if (handle_->read_whole) return {};
    if (handle_->whole) {
        const bool whole = handle_->inflate_whole(max_bytes, out);
        if (whole && handle_->whole->method == ZIP_CM_DEFLATE)
            handle_->deflated = handle_->whole->stored;
        handle_->whole.reset();
        if (whole) {
            handle_->read_whole = true;
            return {};
        }
    }
    // The declared size is only a hint for the first reservation, and never
    // more than the caller allows: a hostile header cannot make us allocate.
    constexpr std::uint64_t CHUNK = 1 << 16;
    std::uint64_t reserve = std::min(size_hint_, max_bytes);
    out.reserve(out.size() + static_cast<std::size_t>(std::min<std::uint64_t>(reserve, 1u << 26)));
    std::uint64_t remaining = max_bytes;
    while (remaining > 0) {
        std::uint64_t want = std::min(remaining, CHUNK);
        std::size_t old = out.size();
        out.resize(old + want);
        zip_int64_t got = zip_fread(handle_->file, out.data() + old, want);
        if (got < 0) {
            out.resize(old);
            zip_error_t* error = zip_file_get_error(handle_->file);
            return std::unexpected(error_text(error));
        }
        out.resize(old + static_cast<std::size_t>(got));
        if (got == 0) break;
        remaining -= static_cast<std::uint64_t>(got);
    }
    return {};
}

}  // namespace platform::zip
