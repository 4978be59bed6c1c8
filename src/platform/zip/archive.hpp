#pragma once
// Read-only access to a ZIP archive held in memory. One RAII wrapper over
// libzip; nothing outside this directory calls libzip.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::zip {

class Archive;

// A reader of one entry's inflated bytes.
class EntryReader {
  public:
    EntryReader(EntryReader&&) noexcept;
    EntryReader& operator=(EntryReader&&) noexcept;
    ~EntryReader();

    std::string_view name() const { return name_; }
    // Appends up to `max_bytes` inflated bytes to `out`, stopping early at the
    // end of the entry. Fails with the reader's text on a corrupt stream or a
    // checksum mismatch.
    std::expected<void, std::string> read_up_to(std::uint64_t max_bytes, std::string& out);
    // The Deflate stream, as the archive stores it, that the first read
    // inflated whole and checked against the entry's CRC; empty when the
    // entry is stored or was read in pieces. A view into the archive's bytes.
    std::span<const std::byte> deflated_stream() const;

  private:
    friend class Archive;
    struct Handle;
    EntryReader(std::unique_ptr<Handle> handle, std::string name, std::uint64_t size_hint);
    std::unique_ptr<Handle> handle_;
    std::string name_;
    std::uint64_t size_hint_ = 0;
};

// Inflates a Deflate stream that an earlier read of an entry inflated whole
// to `size` bytes (EntryReader::deflated_stream). A stream that no longer
// inflates to exactly that many bytes yields an error; running out of memory
// throws std::bad_alloc.
std::expected<std::string, std::string> inflate_stream(std::span<const std::byte> stream,
                                                       std::uint64_t size);

class Archive {
  public:
    // The bytes are borrowed and must outlive the archive.
    static std::expected<Archive, std::string> open(std::span<const std::byte> bytes);

    Archive(Archive&&) noexcept;
    Archive& operator=(Archive&&) noexcept;
    ~Archive();

    // Central-directory entries, directories included.
    std::uint64_t size() const;
    // The stored name of entry i, without opening it.
    std::expected<std::string, std::string> name(std::uint64_t index) const;
    // Refuses encrypted entries and methods other than stored and Deflate.
    std::expected<EntryReader, std::string> open_entry(std::uint64_t index) const;

  private:
    struct Handle;
    explicit Archive(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

}  // namespace platform::zip
