/*
 * Tests read_zip_container, which turns an archive into a list of named package entries. It skips
 * directories, refuses unsafe or duplicate paths, caps the entry count and the total inflated
 * size, and checks each entry's CRC. An entry can also keep its Deflate stream and inflate later,
 * with one result shared between copies. The last test follows a whole package read: container,
 * main part lookup, then the part's XML tree.
 */
#include "docx_parse/xml/zip_container.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "platform/zip/entry_path.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::ZipFixtureEntry;

// Returns "ok" on success or else the error's message, so each case compares one string.
std::string error_of(const std::string& zip) {
    auto entries = read_zip_container(zip);
    return entries ? std::string("ok") : entries.error().message();
}

TEST(ZipContainer, ReadsFilesSkipsDirectoriesKeepsStoredNames) {
    std::string zip = tdx_test::make_zip({{"word/", ""},
                                          {"word\\", ""},
                                          {"../x/", ""},
                                          {"word\\document.xml", "<a/>"},
                                          {"Word/Document.xml", "<b/>", false},
                                          {"word/styles.xml", "<c/>"}});
    auto entries = read_zip_container(zip);
    ASSERT_TRUE(entries) << entries.error().message();
    // The three directory names, even ../x/, are skipped rather than refused. The two document
    // names differ only in case and both stay, each under its stored name and in archive order.
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].name, "word\\document.xml");
    EXPECT_EQ((*entries)[1].data, "<b/>");
    EXPECT_EQ((*entries)[2].name, "word/styles.xml");
}

TEST(ZipContainer, RefusedPathsAndDuplicates) {
    struct Case {
        std::vector<ZipFixtureEntry> entries;
        std::string_view error;
    };
    // Names are compared after collapsing doubled slashes and turning backslashes into slashes,
    // and the error quotes the later entry's stored name. Absolute paths, drive letters, ..
    // segments and ./. are refused.
    const Case cases[] = {
        {{{"word/a.xml", "1"}, {"word//a.xml", "2"}},
         "container error: duplicate normalized zip entry path: word//a.xml"},
        {{{"word/a.xml", "1"}, {"word\\a.xml", "2"}},
         "container error: duplicate normalized zip entry path: word\\a.xml"},
        {{{"/word/document.xml", ""}},
         "container error: unsafe zip entry path: /word/document.xml"},
        {{{"C:/x.xml", ""}}, "container error: unsafe zip entry path: C:/x.xml"},
        {{{"word/../x.xml", ""}}, "container error: unsafe zip entry path: word/../x.xml"},
        {{{"./.", ""}}, "container error: unsafe zip entry path: ./."},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(tdx_test::make_zip(c.entries)), c.error);
    // libzip will not write an empty name; a raw archive can.
    EXPECT_EQ(error_of(tdx_test::make_raw_zip({{.name = ""}})),
              "container error: unsafe zip entry path: ");
}

TEST(ZipContainer, EntryCountCap) {
    std::vector<ZipFixtureEntry> entries;
    for (int i = 0; i < 5000; ++i) entries.push_back({fmt::format("d{}/", i), ""});
    EXPECT_EQ(error_of(tdx_test::make_zip(entries)), "ok");
    // The 5000 directory entries already reach the cap because directories count too, so one file
    // more exceeds it.
    entries.push_back({"one-more.xml", "x"});
    EXPECT_EQ(error_of(tdx_test::make_zip(entries)),
              "container error: zip entry count exceeds 5000");
}

TEST(ZipContainer, RefusedEntriesAndCorruptStreams) {
    EXPECT_EQ(error_of("PK\x03\x04 broken").substr(0, 24), "container error: bad zip");
    // Bit 0 of the general purpose flags marks a ZIP entry as encrypted, and such an entry is
    // refused.
    std::string encrypted = tdx_test::make_raw_zip(
        {{.name = "a.xml", .compressed = "abcd", .flags = 1, .uncompressed_size = 4}});
    EXPECT_EQ(error_of(encrypted).substr(0, 33), "container error: bad zip entry: e");
    std::string bzip2 = tdx_test::make_raw_zip(
        {{.name = "a.xml", .compressed = "abcd", .method = 12, .uncompressed_size = 4}});
    // Method 12 is refused, and the message carries its number.
    EXPECT_EQ(error_of(bzip2), "container error: bad zip entry: unsupported compression method 12");
    std::string corrupt = tdx_test::make_raw_zip(
        {{.name = "a.xml", .compressed = "\xFF\xFF\xFF\xFF", .method = 8, .uncompressed_size = 4}});
    // A deflate stream that cannot be inflated fails while reading, and the error names the entry.
    EXPECT_TRUE(error_of(corrupt).starts_with("container error: read failed for a.xml: "))
        << error_of(corrupt);
}

// The directory decides what an entry is; its local header only has to be
// one. Writers pad local extra fields with bytes that form no record.
TEST(ZipContainer, LocalHeadersAndRepeatedNames) {
    using tdx_test::RawZipEntry;
    const RawZipEntry x{
        .name = "a.xml", .compressed = "x", .crc32 = 0x8CDC1683, .uncompressed_size = 1};
    // Copies the base entry and applies one change, so each case differs from x in a single field.
    auto with = [&](auto change) {
        RawZipEntry entry = x;
        change(entry);
        return entry;
    };
    struct Case {
        std::vector<RawZipEntry> entries;
        std::string_view result;  // "ok", or the message's start
    };
    // A two-byte local extra field too short for a record reads, and so does a record whose stated
    // length runs past its data. A wrong local signature or a wrong CRC fails, and a second a.xml
    // is a duplicate even with other data.
    const Case cases[] = {
        {{with([](RawZipEntry& e) { e.local_extra = "\x01\x02"; })}, "ok"},
        {{with([](RawZipEntry& e) {
             e.local_extra = std::string(
                 "\x01\x00\x10\x00"
                 "ab",
                 6);
         })},
         "ok"},
        {{with([](RawZipEntry& e) { e.local_signature = 0x04034b51; })},
         "container error: bad zip entry: "},
        {{with([](RawZipEntry& e) { e.crc32 = 1; })}, "container error: read failed for a.xml: "},
        {{x, with([](RawZipEntry& e) {
              e.compressed = "y";
              e.crc32 = 0x0A7A4E58;
          })},
         "container error: duplicate normalized zip entry path: a.xml"},
    };
    for (const Case& c : cases) {
        const std::string zip = tdx_test::make_raw_zip(c.entries);
        const std::string error = error_of(zip);
        EXPECT_TRUE(error.starts_with(c.result)) << error;
        if (c.result == "ok") {
            auto entries = read_zip_container(zip);
            ASSERT_TRUE(entries);
            // Passing cases must still yield the entry's single byte.
            EXPECT_EQ(entries->at(0).data, "x");
        }
    }
}

// An entry is inflated whole when its headers allow; a header that misstates
// the size leaves it to the stream, so it reads exactly as streamed: the
// bytes the stream holds, checked against the CRC.
TEST(ZipContainer, MisstatedSizesReadAsTheStreamHolds) {
    const std::string hello("\xCB\x48\xCD\xC9\xC9\x07\x00", 7);  // "hello", deflated
    struct Case {
        std::string compressed;
        std::uint16_t method;
        std::uint32_t crc32;
        std::uint32_t stated_size;
        std::string_view result;  // the data, or the error's start
    };
    // Stated sizes of 4, 5 and 9 all read the five streamed bytes. A wrong CRC or a cut stream
    // fails, and a stored entry reads as its bytes.
    const Case cases[] = {
        {hello, 8, 0x3610a686, 5, "hello"},
        {hello, 8, 0x3610a686, 4, "hello"},
        {hello, 8, 0x3610a686, 9, "hello"},
        {hello, 8, 0x3610a687, 5, "container error: read failed for a.xml: "},
        {hello.substr(0, 4), 8, 0x3610a686, 5, "container error: read failed for a.xml: "},
        {"hello", 0, 0x3610a686, 5, "hello"},
    };
    for (const Case& c : cases) {
        const std::string zip = tdx_test::make_raw_zip({{.name = "a.xml",
                                                         .compressed = c.compressed,
                                                         .method = c.method,
                                                         .crc32 = c.crc32,
                                                         .uncompressed_size = c.stated_size}});
        auto entries = read_zip_container(zip);
        const std::string got = entries ? entries->at(0).data.str() : entries.error().message();
        EXPECT_TRUE(got.starts_with(c.result)) << c.stated_size << ": " << got;
    }
}

// A part kept as its Deflate stream reads as the bytes it was read with,
// without the archive it came from, and inflates once however many threads
// and copies read it first at the same time.
TEST(ZipContainer, EntryKeptDeflatedReadsAsInflated) {
    std::string big;
    for (int i = 0; big.size() < 200000; ++i)
        big += fmt::format("<w:p w14:paraId=\"{:08X}\"/>", i);
    std::string zip =
        tdx_test::make_zip({{"word/document.xml", big}, {"word/stored.xml", "<a/>", false}});
    // One span per entry comes back holding its raw Deflate stream; the stored entry's span is
    // empty.
    std::vector<std::span<const std::byte>> streams;
    auto entries = read_zip_container(zip, &streams);
    ASSERT_TRUE(entries) << entries.error().message();
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_TRUE(streams[1].empty());  // stored: nothing to keep but the bytes

    EntryBytes& kept = (*entries)[0].data;
    ASSERT_FALSE(streams[0].empty());
    kept.keep_deflated(streams[0]);
    std::fill(zip.begin(), zip.end(), '\0');  // the stream was copied
    EXPECT_TRUE(kept.deflated());
    // The entry still counts as deflated yet reports the full inflated size.
    EXPECT_EQ(kept.size(), big.size());

    // The copy shares the kept state, so the eight threads alternate between the two and race to
    // read first.
    const PackageEntry copy = (*entries)[0];
    std::vector<std::thread> readers;
    // Not vector<bool>: its elements share bytes, so threads writing
    // neighbours would race.
    std::vector<char> same(8, 0);
    for (std::size_t i = 0; i < same.size(); ++i) {
        readers.emplace_back([&, i] { same[i] = (i % 2 ? copy.data : kept).str() == big; });
    }
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(same, std::vector<char>(8, 1));
    EXPECT_EQ(copy.data.data(), kept.data());  // one inflated copy, shared

    // Assigning new bytes leaves the deflated state for this entry only; the copy still reads the
    // original.
    kept = std::string("<b/>");
    EXPECT_FALSE(kept.deflated());
    EXPECT_EQ(kept, "<b/>");
    EXPECT_EQ(copy.data, big);
}

// The whole cap is read; one byte more fails while reading the entry that
// passes it. The bomb's header claims 16 bytes, so only the cap stops it.
TEST(ZipContainer, InflatedSizeCapAndDeflateBomb) {
    const std::uint64_t cap = platform::zip::MAX_INFLATED_BYTES;
    // cap - 1 zeros plus the one-byte entry fill the cap exactly.
    auto zeros = tdx_test::deflate_zeros(cap - 1);
    std::vector<tdx_test::RawZipEntry> entries{
        {.name = "big.bin",
         .compressed = zeros.stream,
         .method = 8,
         .crc32 = zeros.crc32,
         .uncompressed_size = static_cast<std::uint32_t>(cap - 1)},
        {.name = "one.txt", .compressed = "x", .crc32 = 0x8CDC1683, .uncompressed_size = 1},
    };
    auto exact = read_zip_container(tdx_test::make_raw_zip(entries));
    ASSERT_TRUE(exact) << exact.error().message();
    EXPECT_EQ((*exact)[0].data.size() + (*exact)[1].data.size(), cap);
    // Clearing frees the nearly cap-sized data before the next archives are read.
    exact->clear();

    entries.push_back(
        {.name = "two.txt", .compressed = "y", .crc32 = 0x0A7A4E58, .uncompressed_size = 1});
    // A third byte passes the cap, although each entry alone is small.
    EXPECT_EQ(error_of(tdx_test::make_raw_zip(entries)),
              "container error: inflated size exceeds 536870912 bytes");

    auto bomb = tdx_test::deflate_zeros(cap + 4096);
    EXPECT_EQ(error_of(tdx_test::make_raw_zip({{.name = "bomb.xml",
                                                .compressed = bomb.stream,
                                                .method = 8,
                                                .crc32 = bomb.crc32,
                                                .uncompressed_size = 16}})),
              "container error: inflated size exceeds 536870912 bytes");
}

}  // namespace
}  // namespace docx_parse

namespace docx_parse {
namespace {

// The path a package read takes through this layer: container, main part,
// part tree.
TEST(PackageReading, ContainerMainPartAndTree) {
    std::string docx = tdx_test::make_docx(
        {{"word/document.xml",
          tdx_test::document_xml("<w:p><w:r><w:t>Hi &amp; bye</w:t></w:r></w:p>")}});
    auto entries = read_zip_container(docx);
    ASSERT_TRUE(entries) << entries.error().message();
    ParseLimits limits;
    ParseBudget budget(limits);
    // The main part is found through the package relationships, then fetched with a
    // case-insensitive lookup and read into a tree under the same budget.
    auto main = find_main_document_part(*entries, budget);
    ASSERT_TRUE(main) << main.error().message();
    EXPECT_EQ(*main, "word/document.xml");
    const PackageEntry* part = find_part_entry_ci(*entries, *main);
    ASSERT_NE(part, nullptr);
    auto tree = read_part_tree(part->data, *main, budget);
    ASSERT_TRUE(tree) << tree.error().message();
    const XmlElement* p = tree->root()->child("w", "body")->child("w", "p");
    ASSERT_NE(p, nullptr);
    // The first w:p gets source ordinal 0, and the text comes back with the &amp; entity decoded.
    EXPECT_EQ(p->source_ordinal(), 0u);
    EXPECT_EQ(p->child("w", "r")->child("w", "t")->text_content(), "Hi & bye");
}

}  // namespace
}  // namespace docx_parse
