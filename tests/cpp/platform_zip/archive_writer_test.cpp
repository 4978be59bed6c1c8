// The save's archive: entries in the order given, deflated under fixed
// stamps and attributes, refused where the reader would refuse them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/zip/archive.hpp"
#include "platform/zip/archive_writer.hpp"

namespace platform::zip {
namespace {

// Every entry's name and inflated bytes, read with the package reader's
// own archive layer.
std::vector<std::pair<std::string, std::string>> read_back(const std::string& zip) {
    std::vector<std::pair<std::string, std::string>> out;
    auto archive = Archive::open(std::as_bytes(std::span(zip)));
    EXPECT_TRUE(archive) << archive.error();
    if (!archive) return out;
    for (std::uint64_t i = 0; i < archive->size(); ++i) {
        auto entry = archive->open_entry(i);
        EXPECT_TRUE(entry) << entry.error();
        if (!entry) return out;
        std::string data;
        EXPECT_TRUE(entry->read_up_to(1u << 30, data));
        out.emplace_back(std::string(entry->name()), std::move(data));
    }
    return out;
}

std::uint16_t le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t le32(const std::string& s, std::size_t at) {
    return le16(s, at) | (static_cast<std::uint32_t>(le16(s, at + 2)) << 16);
}

struct WrittenCentralEntry {
    std::uint16_t made_by, method, time, date, flags;
    std::uint32_t attributes;
    std::uint16_t extra;
    std::string name;
};

std::vector<WrittenCentralEntry> central_directory(const std::string& zip) {
    std::size_t end = zip.size() - 22;
    EXPECT_EQ(le32(zip, end), 0x06054b50u);
    std::size_t at = le32(zip, end + 16);
    std::vector<WrittenCentralEntry> out;
    for (std::uint16_t i = 0; i < le16(zip, end + 10); ++i) {
        WrittenCentralEntry e{
            le16(zip, at + 4), le16(zip, at + 10), le16(zip, at + 12), le16(zip, at + 14),
            le16(zip, at + 8), le32(zip, at + 38), le16(zip, at + 30), {}};
        std::uint16_t name_len = le16(zip, at + 28);
        e.name = zip.substr(at + 46, name_len);
        out.push_back(e);
        at += 46 + name_len + e.extra + le16(zip, at + 32);
    }
    return out;
}

TEST(ArchiveWriter, WritesEntriesInOrderWithFixedStampsAndReadsBack) {
    std::string big(100000, 'x');
    std::vector<ArchiveEntry> entries = {{"word/document.xml", "<w:document/>"},
                                         {"[Content_Types].xml", big},
                                         {"empty", ""},
                                         {"word/m\xC3\xA9"
                                          "dia.bin",
                                          "\x01\x02"}};
    auto zip = write_archive(entries);
    ASSERT_TRUE(zip) << zip.error();
    EXPECT_LT(zip->size(), 2000u);  // deflated

    auto read = read_back(*zip);
    ASSERT_EQ(read.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read[i].first, entries[i].name);
        EXPECT_EQ(read[i].second, entries[i].data);
    }
    auto central = central_directory(*zip);
    ASSERT_EQ(central.size(), 4u);
    for (const WrittenCentralEntry& e : central) {
        EXPECT_EQ(e.method, 8);
        EXPECT_EQ(e.time, 0x0000);
        EXPECT_EQ(e.date, 0x0021);
        EXPECT_EQ(e.attributes, 0x81A40000u);
        EXPECT_EQ(e.made_by >> 8, 3);
        EXPECT_EQ(e.extra, 0);
        EXPECT_EQ((e.flags & 0x0800) != 0, e.name.find('\xC3') != std::string::npos) << e.name;
    }
    EXPECT_EQ(*write_archive(entries), *zip);
}

TEST(ArchiveWriter, RefusesWhatTheReaderWouldRefuse) {
    std::vector<ArchiveEntry> many(5001, ArchiveEntry{"", ""});
    std::vector<std::string> names(5001);
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::to_string(i) + ".xml";
        many[i].name = names[i];
    }
    EXPECT_EQ(write_archive(many).error(), "zip entry count exceeds 5000");
    many.pop_back();
    EXPECT_TRUE(write_archive(many));

    struct Case {
        std::vector<ArchiveEntry> entries;
        const char* error;
    };
    const Case cases[] = {
        {{{"word/a.xml", ""}, {"word/./a.xml", ""}},
         "duplicate normalized zip entry path: word/./a.xml"},
        {{{"word/../a.xml", ""}}, "unsafe zip entry path: word/../a.xml"},
        {{{"/a.xml", ""}}, "unsafe zip entry path: /a.xml"},
    };
    for (const Case& c : cases) EXPECT_EQ(write_archive(c.entries).error(), c.error);
}

TEST(ArchiveWriter, TotalInflatedSizeCap) {
    // Both entries view one buffer, so the test holds the cap's half only.
    std::string half(268435456, 'a');
    std::string one("x");
    std::vector<ArchiveEntry> over = {{"a", half}, {"b", half}, {"c", one}};
    EXPECT_EQ(write_archive(over).error(), "inflated size exceeds 536870912 bytes");
}

TEST(ArchiveWriter, SameBytesWhateverThePoolSize) {
    // Entries of very different sizes, so threads finish out of order; the
    // first is large enough to be compressed in chunks.
    std::vector<std::string> data;
    for (std::size_t i = 0; i < 12; ++i) {
        const std::size_t size = i == 0 ? 6000000 : i % 3 == 0 ? 400000 : 3000 * i;
        std::string text;
        for (std::size_t k = 0; text.size() < size; ++k)
            text += "<w:p><w:r><w:t>" + std::to_string(k * (i + 7)) + "</w:t></w:r></w:p>";
        data.push_back(std::move(text));
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < data.size(); ++i) names.push_back("word/part" + std::to_string(i));
    std::vector<ArchiveEntry> entries;
    for (std::size_t i = 0; i < data.size(); ++i) entries.push_back({names[i], data[i]});

    auto single = write_archive(entries, {.threads = 1});
    ASSERT_TRUE(single) << single.error();
    for (unsigned threads : {0u, 2u, 8u, 64u}) {
        auto pooled = write_archive(entries, {.threads = threads});
        ASSERT_TRUE(pooled) << pooled.error();
        EXPECT_EQ(*pooled, *single) << threads << " threads";
    }
    auto read = read_back(*single);
    ASSERT_EQ(read.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(read[i].second, data[i]);
}

}  // namespace
}  // namespace platform::zip
