/*
 * Builds test archives in memory in two ways. make_zip has libzip write well-formed entries into a
 * growable buffer. make_raw_zip lays out local headers, directory headers and the end record byte
 * by byte, so any field can disagree with the data. unicode_path_extra and deflate_zeros make
 * pieces for raw entries, and make_docx adds default package parts before handing everything to
 * make_zip. Each libzip or zlib failure that is checked goes through fail, which aborts the
 * process.
 */
#include "support/zip_fixture.hpp"

#include <zip.h>
#include <zlib.h>

#include <cstdio>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tdx_test {

namespace {

[[noreturn]] void fail(const char* what) {
    // Test helper: a broken fixture is a broken test, so stop loudly.
    std::fprintf(stderr, "zip fixture: %s\n", what);
    std::abort();
}

}  // namespace

std::string make_zip(const std::vector<ZipFixtureEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) fail("cannot create buffer");
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr) fail("cannot open buffer");
    // zip_close frees the source the archive was opened on. The extra reference kept here lets the
    // buffer be read back afterwards, and the final zip_source_free drops it.
    zip_source_keep(buffer);
    for (const ZipFixtureEntry& entry : entries) {
        // The source points at entry.data without copying it, and libzip reads it only when the
        // archive is closed. The caller's entries must therefore outlive the zip_close below.
        zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        if (data == nullptr) fail("cannot wrap entry data");
        zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A failed add leaves the source with the caller, so it is freed here before aborting.
            zip_source_free(data);
            fail(zip_strerror(archive));
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 6);
        // Fixed time stamps keep fixtures reproducible.
        zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), 0, 0x21, 0);
    }
    if (zip_close(archive) != 0) fail("cannot write archive");

    std::string out;
    // The closed buffer now holds the whole archive: seeking to the end gives its size, and one
    // read copies it out.
    if (zip_source_open(buffer) != 0) fail("cannot reopen buffer");
    zip_source_seek(buffer, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    out.resize(static_cast<std::size_t>(size));
    if (zip_source_read(buffer, out.data(), out.size()) != size) fail("cannot read archive");
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

namespace {

// Writes the low 16 bits least significant byte first, as ZIP fields are stored. put32 writes the
// low half first, so 0x04034b50 becomes the bytes 50 4b 03 04.
void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::string make_raw_zip(const std::vector<RawZipEntry>& entries) {
    std::string out;
    std::string directory;
    for (const RawZipEntry& e : entries) {
        // Offsets and sizes are cast to 32 bits and no ZIP64 records are written, so the whole
        // archive must stay under 4 GiB.
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        // The local signature comes from the entry, so a test can break it. The directory
        // signature below is always the standard one.
        put32(out, e.local_signature);
        put16(out, 20);
        put16(out, e.flags);
        put16(out, e.method);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, e.crc32);
        // The compressed size is always the real length of compressed. The CRC and uncompressed
        // size are written as the entry states them, whether true or not.
        put32(out, static_cast<std::uint32_t>(e.compressed.size()));
        put32(out, e.uncompressed_size);
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, static_cast<std::uint32_t>(e.local_extra.size()));
        out += e.name;
        out += e.local_extra;
        out += e.compressed;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, e.flags);
        put16(directory, e.method);
        put16(directory, 0);
        put16(directory, 0x21);
        put32(directory, e.crc32);
        put32(directory, static_cast<std::uint32_t>(e.compressed.size()));
        put32(directory, e.uncompressed_size);
        put16(directory, static_cast<std::uint32_t>(e.name.size()));
        put16(directory, static_cast<std::uint32_t>(e.central_extra.size()));
        // Comment length, disk number and both attribute fields are zero; the offset of the
        // entry's local header follows.
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += e.name;
        directory += e.central_extra;
    }
    // The directory follows the last entry's data. The end record repeats the entry count for this
    // disk and in total, then gives the directory's size, its offset and an empty comment.
    std::uint32_t directory_offset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

std::string unicode_path_extra(std::string_view stored_name, std::string_view path) {
    std::string out;
    put16(out, 0x7075);
    // The data length is 5 plus the path: one version byte, four CRC bytes and the path itself, so
    // a seven-byte path gives 12.
    put16(out, static_cast<std::uint32_t>(5 + path.size()));
    out.push_back('\x01');
    put32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(stored_name.data()),
                         static_cast<uInt>(stored_name.size()))));
    out += path;
    return out;
}

DeflatedZeros deflate_zeros(std::uint64_t size) {
    // Raw Deflate (negative window bits, so no zlib header) at level 1. The input is one reused 1
    // MiB block of zeros, so memory stays flat whatever the size.
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) fail("deflateInit2");
    std::string zeros(1 << 20, '\0');
    std::string chunk(1 << 16, '\0');
    DeflatedZeros out{{}, static_cast<std::uint32_t>(crc32(0, nullptr, 0))};
    std::uint64_t left = size;
    int flush = Z_NO_FLUSH;
    do {
        // Each round feeds up to 1 MiB and folds it into the CRC. A 3 MiB size takes three rounds,
        // the last flushed with Z_FINISH. A size of 0 finishes in the first round and yields the
        // bytes of an empty stream.
        std::uint64_t take = std::min<std::uint64_t>(left, zeros.size());
        out.crc32 = static_cast<std::uint32_t>(crc32(
            out.crc32, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(take)));
        z.next_in = reinterpret_cast<Bytef*>(zeros.data());
        z.avail_in = static_cast<uInt>(take);
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // Output is drained in 64 KiB chunks until deflate leaves room in one, which means it has
        // taken all the input it was given.
        do {
            z.next_out = reinterpret_cast<Bytef*>(chunk.data());
            z.avail_out = static_cast<uInt>(chunk.size());
            deflate(&z, flush);
            out.stream.append(chunk.data(), chunk.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return out;
}

std::string document_xml(std::string_view body_xml) {
    // The w, r and w14 prefixes are declared on the root, so a body snippet can use them without
    // declaring them itself.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
           "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\">"
           "<w:body>" +
           std::string(body_xml) + "</w:body></w:document>";
}

std::string make_docx(std::vector<std::pair<std::string, std::string>> parts) {
    auto has = [&](std::string_view name) {
        for (const auto& [n, _] : parts) {
            if (n == name) return true;
        }
        return false;
    };
    std::vector<ZipFixtureEntry> entries;
    // Defaults go in first, ahead of the given parts. Each is skipped only when a part of exactly
    // that name is given.
    if (!has("[Content_Types].xml")) {
        entries.push_back(
            {"[Content_Types].xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Override PartName=\"/word/document.xml\" "
             "ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
             "</Types>"});
    }
    if (!has("_rels/.rels")) {
        entries.push_back(
            {"_rels/.rels",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
             "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" "
             "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
             "officeDocument\" Target=\"word/document.xml\"/></Relationships>"});
    }
    for (auto& [name, data] : parts) entries.push_back({std::move(name), std::move(data)});
    return make_zip(entries);
}

}  // namespace tdx_test
