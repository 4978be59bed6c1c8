#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/serializer/zip_writer.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse::serializer {
namespace {

std::uint16_t le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t le32(const std::string& s, std::size_t at) {
    return le16(s, at) | (static_cast<std::uint32_t>(le16(s, at + 2)) << 16);
}

struct CentralEntry {
    std::uint16_t made_by, method, time, date, flags;
    std::uint32_t attributes;
    std::uint16_t extra;
    std::string name;
};

std::vector<CentralEntry> central_directory(const std::string& zip) {
    std::size_t end = zip.size() - 22;
    EXPECT_EQ(le32(zip, end), 0x06054b50u);
    std::size_t at = le32(zip, end + 16);
    std::vector<CentralEntry> out;
    for (std::uint16_t i = 0; i < le16(zip, end + 10); ++i) {
        CentralEntry e{
            le16(zip, at + 4), le16(zip, at + 10), le16(zip, at + 12), le16(zip, at + 14),
            le16(zip, at + 8), le32(zip, at + 38), le16(zip, at + 30), {}};
        std::uint16_t name_len = le16(zip, at + 28);
        e.name = zip.substr(at + 46, name_len);
        out.push_back(e);
        at += 46 + name_len + e.extra + le16(zip, at + 32);
    }
    return out;
}

TEST(ZipWriter, WritesEntriesInOrderWithFixedStampsAndReadsBack) {
    std::string big(100000, 'x');
    std::vector<ZipEntryView> entries = {{"word/document.xml", "<w:document/>"},
                                         {"[Content_Types].xml", big},
                                         {"empty", ""},
                                         {"word/m\xC3\xA9"
                                          "dia.bin",
                                          "\x01\x02"}};
    auto zip = write_zip_entries(entries);
    ASSERT_TRUE(zip) << zip.error();
    EXPECT_LT(zip->size(), 2000u);  // deflated

    auto read = read_zip_container(*zip);
    ASSERT_TRUE(read) << read.error().fmt();
    ASSERT_EQ(read->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*read)[i].name, entries[i].name);
        EXPECT_EQ((*read)[i].data, entries[i].data);
    }
    auto central = central_directory(*zip);
    ASSERT_EQ(central.size(), 4u);
    for (const CentralEntry& e : central) {
        EXPECT_EQ(e.method, 8);
        EXPECT_EQ(e.time, 0x0000);
        EXPECT_EQ(e.date, 0x0021);
        EXPECT_EQ(e.attributes, 0x81A40000u);
        EXPECT_EQ(e.made_by >> 8, 3);
        EXPECT_EQ(e.extra, 0);
        EXPECT_EQ((e.flags & 0x0800) != 0, e.name.find('\xC3') != std::string::npos) << e.name;
    }
    EXPECT_EQ(*write_zip_entries(entries), *zip);
}

TEST(ZipWriter, RefusesWhatTheReaderWouldRefuse) {
    std::vector<ZipEntryView> many(5001, ZipEntryView{"", ""});
    std::vector<std::string> names(5001);
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::to_string(i) + ".xml";
        many[i].name = names[i];
    }
    EXPECT_EQ(write_zip_entries(many).error(), "zip entry count exceeds 5000");
    many.pop_back();
    EXPECT_TRUE(write_zip_entries(many));

    struct Case {
        std::vector<ZipEntryView> entries;
        const char* error;
    };
    const Case cases[] = {
        {{{"word/a.xml", ""}, {"word/./a.xml", ""}},
         "duplicate normalized zip entry path: word/./a.xml"},
        {{{"word/../a.xml", ""}}, "unsafe zip entry path: word/../a.xml"},
        {{{"/a.xml", ""}}, "unsafe zip entry path: /a.xml"},
    };
    for (const Case& c : cases) EXPECT_EQ(write_zip_entries(c.entries).error(), c.error);
}

TEST(ZipWriter, TotalInflatedSizeCap) {
    // Both entries view one buffer, so the test holds the cap's half only.
    std::string half(268435456, 'a');
    std::string one("x");
    std::vector<ZipEntryView> over = {{"a", half}, {"b", half}, {"c", one}};
    EXPECT_EQ(write_zip_entries(over).error(), "inflated size exceeds 536870912 bytes");
}

TEST(PartStore, KeepsSourceOrderAliasesTheMainPartAndAppendsNewParts) {
    std::vector<PackageEntry> source = {
        {"[Content_Types].xml", "types"}, {"word/main.xml", "old main"}, {"z.xml", "zed"}};
    PartStore store(source, "word/main.xml", relationships_part_path("word/main.xml"));
    EXPECT_EQ(store.main_relationships_name(), "word/_rels/main.xml.rels");

    store.put_part("word/document.xml", "first");
    store.put_part("word/document.xml", "new main");
    store.put_part("b.xml", "bee");
    store.put_part("a.xml", "aye");
    store.put_part("word/_rels/document.xml.rels", "rels");

    EXPECT_EQ(*store.current_part_bytes("word/main.xml"), "new main");
    EXPECT_EQ(*store.source_part_bytes("word/document.xml"), "old main");
    EXPECT_FALSE(store.source_part_bytes("a.xml"));
    EXPECT_FALSE(store.contains("word/nothing.xml"));

    auto zip = write_package_zip(store);
    ASSERT_TRUE(zip);
    auto read = read_zip_container(*zip);
    ASSERT_TRUE(read);
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& e : *read) got.emplace_back(e.name, e.data);
    std::vector<std::pair<std::string, std::string>> want = {{"[Content_Types].xml", "types"},
                                                             {"word/main.xml", "new main"},
                                                             {"z.xml", "zed"},
                                                             {"b.xml", "bee"},
                                                             {"a.xml", "aye"},
                                                             {"word/_rels/main.xml.rels", "rels"}};
    EXPECT_EQ(got, want);
}

TEST(PartStore, ArchiveFailuresAreContainerErrors) {
    std::vector<PackageEntry> source = {{"a.xml", ""}};
    PartStore store(source, "word/document.xml", "word/_rels/document.xml.rels");
    store.put_part("./a.xml", "");
    auto zip = write_package_zip(store);
    ASSERT_FALSE(zip);
    EXPECT_EQ(zip.error().fmt(), "container error: duplicate normalized zip entry path: ./a.xml");
}

TEST(SaveContext, ClockAndSeedChecks) {
    const std::string seed(64, '0');
    EXPECT_TRUE(new_serializer_context(seed, "2024-05-01T12:00:00.000Z"));
    struct Case {
        std::string seed, now;
        const char* error;
    };
    const Case cases[] = {
        {seed, "2024-05-01 12:00:00.000Z",
         "canonical encoding failed: serializer clock must be a UTC ISO-8601 millisecond "
         "timestamp"},
        {seed, "2024-05-01T12:00:00Z",
         "canonical encoding failed: serializer clock must be a UTC ISO-8601 millisecond "
         "timestamp"},
        {std::string(63, '0'), "bad",
         "canonical encoding failed: canonical determinism seed must be a SHA-256 hex digest"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(new_serializer_context(c.seed, c.now).error().fmt(), c.error);
    EXPECT_EQ(new_serializer_context(seed, "2024-05-01T12:00:00.000Z")->ids.state(), 0x6D2B79F5u);
    EXPECT_EQ(save_error("x").fmt(), "canonical encoding failed: S13 package save: x");
}

TEST(SaveContext, HexIdsAreReproducible) {
    HexIdAllocator ids(1);
    EXPECT_EQ(ids.next_hex_id(), "00042021");
    HexIdAllocator decimal(1);
    EXPECT_EQ(decimal.next_drawing_id(), "270369");
}

}  // namespace
}  // namespace docx_parse::serializer
