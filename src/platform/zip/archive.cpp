#include "platform/zip/archive.hpp"

#include <zip.h>

#include <utility>
#include <vector>

#include "platform/zip/central_directory.hpp"

namespace platform::zip {

namespace {

std::string error_text(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown error";
}

std::string archive_error_text(zip_t* archive) {
    return error_text(zip_get_error(archive));
}

}  // namespace

struct Archive::Handle {
    zip_t* archive = nullptr;
    std::span<const std::byte> bytes;
    std::vector<CentralEntry> directory;  // in the library's index order
    ~Handle() {
        // Read-only: discard never writes anything back.
        if (archive) zip_discard(archive);
    }
};

struct EntryReader::Handle {
    zip_file_t* file = nullptr;
    ~Handle() {
        if (file) zip_fclose(file);
    }
};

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
        if (raw == nullptr || (*directory)[i].raw_name != raw)
            return std::unexpected(std::string("central directory unreadable"));
    }
    handle->directory = std::move(*directory);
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
    std::uint64_t hint = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    return EntryReader(std::move(handle), stat.name ? stat.name : "", hint);
}

EntryReader::EntryReader(std::unique_ptr<Handle> handle, std::string name, std::uint64_t size_hint)
    : handle_(std::move(handle)), name_(std::move(name)), size_hint_(size_hint) {}
EntryReader::EntryReader(EntryReader&&) noexcept = default;
EntryReader& EntryReader::operator=(EntryReader&&) noexcept = default;
EntryReader::~EntryReader() = default;

std::expected<void, std::string> EntryReader::read_up_to(std::uint64_t max_bytes,
                                                         std::string& out) {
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
