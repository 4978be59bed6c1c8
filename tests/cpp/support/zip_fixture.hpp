#pragma once
// Builds ZIP archives in memory for tests, so a test shows the package it
// reads as plain {name, content} pairs.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tdx_test {

struct ZipFixtureEntry {
    std::string name;
    std::string data;
    // Deflated unless cleared; directories end in '/'.
    bool deflate = true;
};

// The bytes of an archive held in a string, as the readers take them.
inline std::span<const std::byte> bytes_of(const std::string& archive) {
    return std::as_bytes(std::span(archive.data(), archive.size()));
}

// A ZIP archive holding the entries in order.
std::string make_zip(const std::vector<ZipFixtureEntry>& entries);

// An entry written byte by byte, for archives no well-behaved writer makes:
// unknown methods, the encryption flag, sizes that lie, local headers that
// differ from the directory.
struct RawZipEntry {
    std::string name = {};
    std::string compressed = {};  // written as is
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t crc32 = 0;
    std::uint32_t uncompressed_size = 0;
    std::string local_extra = {};  // in the local header only, written as is
    std::string central_extra = {};  // in the directory header only, written as is
    std::uint32_t local_signature = 0x04034b50;
};
std::string make_raw_zip(const std::vector<RawZipEntry>& entries);

// An Info-ZIP Unicode Path extra record naming `path` for an entry stored as
// `stored_name` (its checksum is the stored name's, as readers check).
std::string unicode_path_extra(std::string_view stored_name, std::string_view path);

// A raw Deflate stream of `size` zero bytes, built without holding them, and
// their CRC-32.
struct DeflatedZeros {
    std::string stream;
    std::uint32_t crc32;
};
DeflatedZeros deflate_zeros(std::uint64_t size);

// A DOCX package: the given parts plus, unless already given, a minimal
// "[Content_Types].xml" and "_rels/.rels" pointing at word/document.xml.
std::string make_docx(std::vector<std::pair<std::string, std::string>> parts);

// A minimal main document part whose body holds `body_xml`.
std::string document_xml(std::string_view body_xml);

}  // namespace tdx_test
