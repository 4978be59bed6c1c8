/*
 * Unpacks a zip archive into named package entries held in memory. A bad archive, an unsafe or
 * duplicate entry path, too many entries or too much inflated data each fails the read with a
 * Container error. When streams is given, it receives one deflated stream per kept entry, in the
 * same order as the returned entries. The string_view overload only views its bytes as std::byte
 * and forwards.
 */
#include "docx_parse/xml/zip_container.hpp"

#include <unordered_set>

#include <fmt/format.h>

#include "platform/zip/archive.hpp"
#include "platform/zip/entry_path.hpp"

namespace docx_parse {

namespace {

using platform::zip::MAX_INFLATED_BYTES;
using platform::zip::MAX_ZIP_ENTRIES;

template <class... Args>
std::unexpected<DocxReadError> container_error(fmt::format_string<Args...> format, Args&&... args) {
    return std::unexpected(
        DocxReadError::container(fmt::format(format, std::forward<Args>(args)...)));
}

}  // namespace

// Entries are read whole; the total cap is charged while inflating, so a
// deflate bomb stops one byte past the cap instead of at the end of memory.
std::expected<std::vector<PackageEntry>, DocxReadError> read_zip_container(
    std::span<const std::byte> input, std::vector<std::span<const std::byte>>* streams) {
    auto archive = platform::zip::Archive::open(input);
    if (!archive) return container_error("bad zip: {}", archive.error());
    const std::uint64_t count = archive->size();
    if (count > MAX_ZIP_ENTRIES)
        return container_error("zip entry count exceeds {}", MAX_ZIP_ENTRIES);

    std::vector<PackageEntry> entries;
    std::unordered_set<std::string> seen;
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        auto reader = archive->open_entry(i);
        if (!reader) return container_error("bad zip entry: {}", reader.error());
        auto name = archive->name(i);
        if (!name) return container_error("bad zip entry: {}", name.error());
        // Directory entries are skipped, so they count toward neither the duplicate check nor the
        // byte total.
        if (platform::zip::is_directory_entry_name(*name)) continue;
        auto normalized = platform::zip::normalize_zip_entry_path(*name);
        if (!normalized) return container_error("unsafe zip entry path: {}", *name);
        // Duplicates are judged on the normalized path, so two spellings that normalize alike are
        // refused, while the entry keeps its name as stored.
        if (!seen.insert(std::move(*normalized)).second) {
            return container_error("duplicate normalized zip entry path: {}", *name);
        }
        // total never exceeds MAX_INFLATED_BYTES, so this subtraction cannot wrap. Reading one
        // byte past the remainder tells an entry that exactly fills the cap from one that overruns
        // it.
        const std::uint64_t remaining = MAX_INFLATED_BYTES - total;
        std::string bytes;
        auto read = reader->read_up_to(remaining + 1, bytes);
        if (!read) return container_error("read failed for {}: {}", *name, read.error());
        if (bytes.size() > remaining) {
            return container_error("inflated size exceeds {} bytes", MAX_INFLATED_BYTES);
        }
        total += bytes.size();
        entries.push_back({std::move(*name), std::move(bytes)});
        if (streams != nullptr) streams->push_back(reader->deflated_stream());
    }
    return entries;
}

std::expected<std::vector<PackageEntry>, DocxReadError> read_zip_container(
    std::string_view input, std::vector<std::span<const std::byte>>* streams) {
    return read_zip_container(std::as_bytes(std::span(input.data(), input.size())), streams);
}

}  // namespace docx_parse
