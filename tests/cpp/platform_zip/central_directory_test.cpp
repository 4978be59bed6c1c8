#include "platform/zip/central_directory.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/zip/archive.hpp"
#include "support/zip_fixture.hpp"

namespace platform::zip {
namespace {

using tdx_test::bytes_of;

void put(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One stored entry "a" at offset `pad`, its directory header storing the
// offset in a ZIP64 extra record, and ZIP64 end records ahead of the end.
std::string zip64_archive(std::size_t pad) {
    std::string out(pad, 'P');
    put(out, 0x04034b50, 4);
    out += std::string(22, '\0') +
           "\x01\x00\x00\x00"
           "a";  // name length 1, no extra
    const std::uint64_t directory = out.size();
    put(out, 0x02014b50, 4);
    out += std::string(24, '\0');
    put(out, 1, 2);   // name length
    put(out, 12, 2);  // extra length
    out += std::string(10, '\0');
    put(out, 0xFFFFFFFF, 4);  // offset in the extra record
    out += "a";
    put(out, 0x0001, 2);
    put(out, 8, 2);
    put(out, pad, 8);
    const std::uint64_t directory_size = out.size() - directory;
    const std::uint64_t end64 = out.size();
    put(out, 0x06064b50, 4);
    put(out, 44, 8);  // the record's size after this field
    out += std::string(12, '\0');
    put(out, 1, 8);  // entries on this disk
    put(out, 1, 8);
    put(out, directory_size, 8);
    put(out, directory, 8);
    put(out, 0x07064b50, 4);
    put(out, 0, 4);
    put(out, end64, 8);
    put(out, 1, 4);
    put(out, 0x06054b50, 4);
    out += std::string(4, '\0');
    put(out, 0xFFFF, 2);
    put(out, 0xFFFF, 2);
    put(out, 0xFFFFFFFF, 4);
    put(out, 0xFFFFFFFF, 4);
    put(out, 0, 2);
    return out;
}

TEST(CentralDirectory, OffsetsOfPlainAndZip64Archives) {
    const std::string plain = tdx_test::make_raw_zip(
        {{.name = "a.xml", .compressed = "x"}, {.name = "b.xml", .compressed = "yz"}});
    auto entries = read_central_directory(bytes_of(plain), 2);
    ASSERT_TRUE(entries) << entries.error();
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[1].raw_name, "b.xml");
    EXPECT_EQ((*entries)[1].local_header_offset, 30u + 5 + 1);
    EXPECT_TRUE(has_local_header_at(bytes_of(plain), (*entries)[1].local_header_offset));
    EXPECT_FALSE(has_local_header_at(bytes_of(plain), 1));

    const std::string wide = zip64_archive(7);
    auto zip64 = read_central_directory(bytes_of(wide), 1);
    ASSERT_TRUE(zip64) << zip64.error();
    EXPECT_EQ((*zip64)[0].local_header_offset, 7u);
    EXPECT_TRUE(has_local_header_at(bytes_of(wide), 7));
    auto archive = Archive::open(bytes_of(wide));
    ASSERT_TRUE(archive) << archive.error();
    EXPECT_TRUE(archive->open_entry(0));
}

// A fake end record in the comment comes after the real one; the earliest
// that reads wins, as in the archive library.
TEST(CentralDirectory, RefusalsAndTheEarliestEndRecord) {
    const std::string plain = tdx_test::make_raw_zip({{.name = "a.xml", .compressed = "x"}});
    EXPECT_FALSE(read_central_directory(bytes_of(plain), 2));  // another count
    EXPECT_FALSE(read_central_directory(bytes_of(plain.substr(0, plain.size() - 1)), 1));
    EXPECT_FALSE(read_central_directory(bytes_of(std::string("PK\x05\x06")), 0));
    std::string cut = zip64_archive(0);
    cut[cut.size() - 22 - 20] = 'X';  // the locator's signature: the plain record's all-ones stand
    EXPECT_FALSE(read_central_directory(bytes_of(cut), 1));

    std::string commented = plain;
    commented[commented.size() - 2] = 22;  // comment length
    commented += "PK\x05\x06" + std::string(18, '\0');
    auto entries = read_central_directory(bytes_of(commented), 1);
    ASSERT_TRUE(entries) << entries.error();
    EXPECT_EQ((*entries)[0].raw_name, "a.xml");
}

// An entry whose Unicode Path record names another entry is known by the
// name its directory header stores, as other readers know it, and the
// archive opens.
TEST(CentralDirectory, UnicodePathNamingAnotherEntryKeepsTheStoredName) {
    auto stored = [](std::string name, std::string data, std::string extra) {
        tdx_test::RawZipEntry entry{.name = std::move(name), .compressed = data};
        entry.crc32 = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        entry.uncompressed_size = static_cast<std::uint32_t>(data.size());
        entry.central_extra = std::move(extra);
        return entry;
    };
    const std::string zip = tdx_test::make_raw_zip(
        {stored("a.xml", "A", tdx_test::unicode_path_extra("a.xml", "b.xml")),
         stored("b.xml", "B", tdx_test::unicode_path_extra("b.xml", "a.xml"))});
    auto entries = read_central_directory(bytes_of(zip), 2);
    ASSERT_TRUE(entries) << entries.error();
    EXPECT_EQ((*entries)[0].unicode_path, "b.xml");
    auto archive = Archive::open(bytes_of(zip));
    ASSERT_TRUE(archive) << archive.error();
    const std::pair<std::string_view, std::string_view> expected[] = {{"a.xml", "A"},
                                                                      {"b.xml", "B"}};
    for (std::uint64_t i = 0; i < 2; ++i) {
        EXPECT_EQ(archive->name(i).value_or("?"), expected[i].first);
        auto reader = archive->open_entry(i);
        ASSERT_TRUE(reader) << reader.error();
        EXPECT_EQ(reader->name(), expected[i].first);
        std::string data;
        ASSERT_TRUE(reader->read_up_to(16, data));
        EXPECT_EQ(data, expected[i].second);
    }
}

}  // namespace
}  // namespace platform::zip
