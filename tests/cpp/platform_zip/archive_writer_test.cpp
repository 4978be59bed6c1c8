// The save's archive: entries in the order given, deflated under fixed
// stamps and attributes, refused where the reader would refuse them.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/zip/archive.hpp"
#include "platform/zip/archive_writer.hpp"
#include "platform/zip/deflate_pool.hpp"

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

// Markup-like text of exactly `size` bytes, varied by `seed`.
std::string markup(std::size_t size, std::size_t seed) {
    std::string text;
    for (std::size_t k = 0; text.size() < size; ++k)
        text += "<w:p><w:r><w:t>" + std::to_string(k * (seed + 7)) + "</w:t></w:r></w:p>";
    text.resize(size);
    return text;
}

struct NamedData {
    std::vector<std::string> names;
    std::vector<std::string> data;
    std::vector<ArchiveEntry> entries() const {
        std::vector<ArchiveEntry> out;
        for (std::size_t i = 0; i < data.size(); ++i) out.push_back({names[i], data[i]});
        return out;
    }
};

TEST(ArchiveWriter, SameBytesWhateverThePoolSize) {
    // Sizes on both sides of where an entry is cut into chunks and of a
    // chunk's end, an empty entry, and many small ones, so threads finish
    // out of order.
    const std::size_t sizes[] = {DEFLATE_SPLIT_ABOVE + 1,
                                 0,
                                 DEFLATE_SPLIT_ABOVE,
                                 5 * DEFLATE_CHUNK,
                                 5 * DEFLATE_CHUNK + 1,
                                 DEFLATE_CHUNK,
                                 2 * DEFLATE_SPLIT_ABOVE + DEFLATE_CHUNK - 1,
                                 400000,
                                 1,
                                 3000,
                                 9000,
                                 27000};
    NamedData parts;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        parts.names.push_back("word/part" + std::to_string(i));
        parts.data.push_back(markup(sizes[i], i));
    }
    const std::vector<ArchiveEntry> entries = parts.entries();

    auto single = write_archive(entries, {.threads = 1});
    ASSERT_TRUE(single) << single.error();
    for (unsigned threads : {0u, 2u, 3u, 8u}) {
        auto pooled = write_archive(entries, {.threads = threads});
        ASSERT_TRUE(pooled) << pooled.error();
        EXPECT_EQ(*pooled, *single) << threads << " threads";
    }
    // The reader inflates every entry and checks it against its CRC.
    auto read = read_back(*single);
    ASSERT_EQ(read.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(read[i].second, parts.data[i]) << "entry of " << sizes[i] << " bytes";
}

TEST(ArchiveWriter, ChunksSeeTheInputBeforeThem) {
    // A random block repeated: a chunk that could not refer back past its
    // own start would pay for the block again, once per chunk.
    std::string block;
    std::uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        block.push_back(static_cast<char>(state >> 24));
    }
    std::string data;
    while (data.size() < 3 * DEFLATE_SPLIT_ABOVE) data += block;
    const std::vector<ArchiveEntry> entries = {{"a.bin", data}};
    auto zip = write_archive(entries, {.threads = 2});
    ASSERT_TRUE(zip) << zip.error();
    EXPECT_LT(zip->size(), 4 * block.size());
    auto read = read_back(*zip);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].second, data);
}

TEST(ArchiveWriter, BytesDeflatedAheadGiveTheSameArchive) {
    NamedData parts;
    for (std::size_t i = 0; i < 6; ++i) {
        parts.names.push_back("word/part" + std::to_string(i));
        parts.data.push_back(markup(i == 2 ? DEFLATE_SPLIT_ABOVE + 5 : 50000 * i, i));
    }
    const std::vector<ArchiveEntry> entries = parts.entries();
    const std::string expected = *write_archive(entries, {.threads = 1});
    const std::string unused = markup(DEFLATE_SPLIT_ABOVE * 2, 99);

    for (unsigned threads : {1u, 3u}) {
        ArchiveWriter writer({.threads = threads});
        // Some entries ahead, one twice, and bytes no entry takes.
        writer.deflate_ahead(parts.data[2]);
        writer.deflate_ahead(parts.data[4]);
        writer.deflate_ahead(parts.data[4]);
        writer.deflate_ahead(unused);
        auto zip = writer.write(entries);
        ASSERT_TRUE(zip) << zip.error();
        EXPECT_EQ(*zip, expected) << threads << " threads";
        EXPECT_FALSE(writer.write(entries));
    }
    // Two entries viewing the same bytes, one of them handed over ahead.
    const std::vector<ArchiveEntry> twice = {{"a.xml", parts.data[2]}, {"b.xml", parts.data[2]}};
    ArchiveWriter writer({.threads = 2});
    writer.deflate_ahead(parts.data[2]);
    auto zip = writer.write(twice);
    ASSERT_TRUE(zip) << zip.error();
    auto read = read_back(*zip);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].second, parts.data[2]);
    EXPECT_EQ(read[1].second, parts.data[2]);

    // A writer dropped with work still queued, as a failing save drops it,
    // stops its threads before the bytes it was given go away.
    {
        ArchiveWriter dropped({.threads = 4});
        for (const std::string& data : parts.data) dropped.deflate_ahead(data);
        dropped.deflate_ahead(unused);
    }
}

TEST(ArchiveWriter, EntriesWrittenAChunkAtATimeGiveTheSameArchive) {
    // Sizes around the cut into chunks and a chunk's end, written in steps
    // that end inside, on and past chunk boundaries; the text grows in a
    // string that moves as it grows, as a part being written does.
    const std::size_t sizes[] = {0,
                                 1,
                                 DEFLATE_CHUNK,
                                 DEFLATE_CHUNK + 1,
                                 DEFLATE_SPLIT_ABOVE,
                                 DEFLATE_SPLIT_ABOVE + 1,
                                 5 * DEFLATE_CHUNK,
                                 5 * DEFLATE_CHUNK + 1,
                                 2 * DEFLATE_SPLIT_ABOVE + DEFLATE_CHUNK - 1};
    const std::size_t steps[] = {7919, DEFLATE_CHUNK, 3 * DEFLATE_CHUNK + 5};
    NamedData parts;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        parts.names.push_back("word/part" + std::to_string(i));
        parts.data.push_back(markup(sizes[i], i));
    }
    parts.names.push_back("word/small.xml");
    parts.data.push_back(markup(3000, 99));
    const std::vector<ArchiveEntry> whole = parts.entries();
    const std::string expected = *write_archive(whole, {.threads = 1});

    for (unsigned threads : {1u, 2u, 3u, 8u}) {
        for (std::size_t step : steps) {
            ArchiveWriter writer({.threads = threads});
            std::vector<std::string> written(std::size(sizes));
            for (std::size_t i = 0; i < std::size(sizes); ++i) {
                ArchiveWriter::Stream stream = writer.stream();
                for (std::size_t at = 0; at < sizes[i]; at += step) {
                    written[i].append(parts.data[i], at, step);
                    written[i].shrink_to_fit();
                    stream.grew(written[i]);
                }
                stream.finish(written[i]);
            }
            std::vector<ArchiveEntry> entries = whole;
            for (std::size_t i = 0; i < std::size(sizes); ++i) entries[i].data = written[i];
            auto zip = writer.write(entries);
            ASSERT_TRUE(zip) << zip.error();
            EXPECT_EQ(*zip, expected) << threads << " threads, steps of " << step;
        }
    }
    // The reader inflates every entry and checks it against its CRC.
    auto read = read_back(expected);
    ASSERT_EQ(read.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        EXPECT_EQ(read[i].second, parts.data[i]) << "entry " << parts.names[i];
}

TEST(ArchiveWriter, StreamsNoEntryTakesCostNothingAndChangeNothing) {
    const std::string data = markup(3 * DEFLATE_SPLIT_ABOVE, 5);
    const std::vector<ArchiveEntry> entries = {{"a.xml", data}};
    const std::string expected = *write_archive(entries, {.threads = 1});

    ArchiveWriter writer({.threads = 3});
    // One left open halfway, as a save whose part failed leaves it, and one
    // finished over bytes no entry views.
    ArchiveWriter::Stream open = writer.stream();
    open.grew(std::string_view(data).substr(0, 2 * DEFLATE_SPLIT_ABOVE));
    const std::string other = data;
    ArchiveWriter::Stream unused = writer.stream();
    unused.grew(other);
    unused.finish(other);
    auto zip = writer.write(entries);
    ASSERT_TRUE(zip) << zip.error();
    EXPECT_EQ(*zip, expected);

    // A writer dropped while a stream's chunks are still queued stops its
    // threads first; the copies it holds go with it.
    {
        ArchiveWriter dropped({.threads = 4});
        std::string text = data;
        ArchiveWriter::Stream stream = dropped.stream();
        stream.grew(text);
        text.clear();
        text.shrink_to_fit();
    }
}

}  // namespace
}  // namespace platform::zip
