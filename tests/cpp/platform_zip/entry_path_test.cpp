/*
 * Checks zip entry name normalisation and the Archive reader on archives built in memory by the
 * zip fixture. Normalisation turns backslashes into slashes and drops "." and empty segments. It
 * refuses a leading separator, a colon as the second character, any ".." segment and a name that
 * ends up empty.
 */
#include "platform/zip/entry_path.hpp"

#include <gtest/gtest.h>

#include "platform/zip/archive.hpp"
#include "support/zip_fixture.hpp"

namespace platform::zip {
namespace {

TEST(EntryPath, Normalization) {
    struct Case {
        std::string_view name;
        std::optional<std::string_view> normalized;
    };
    // A ".." segment is refused even when it climbs back into the same folder, while "..b" is an
    // ordinary segment and passes unchanged.
    const Case cases[] = {
        {"word\\document.xml", "word/document.xml"},
        {"./word//document.xml", "word/document.xml"},
        {"word/./media/image1.png", "word/media/image1.png"},
        {"/word/document.xml", std::nullopt},
        {"\\word\\document.xml", std::nullopt},
        {"C:/x.xml", std::nullopt},
        {"1:x", std::nullopt},
        {".:x", std::nullopt},
        {"word/../x.xml", std::nullopt},
        {"word/../word/document.xml", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"a/..b/c", "a/..b/c"},
    };
    for (const Case& c : cases) EXPECT_EQ(normalize_zip_entry_path(c.name), c.normalized) << c.name;
    // A trailing separator of either kind marks a directory; an empty name does not.
    EXPECT_TRUE(is_directory_entry_name("word/"));
    EXPECT_TRUE(is_directory_entry_name("word\\"));
    EXPECT_FALSE(is_directory_entry_name(""));
}

using tdx_test::bytes_of;

TEST(Archive, ReadsEntriesInPlaceWithACap) {
    std::string zip = tdx_test::make_zip({{"a.txt", "hello world"}, {"b.bin", "xyz", false}});
    auto archive = Archive::open(bytes_of(zip));
    ASSERT_TRUE(archive) << archive.error();
    ASSERT_EQ(archive->size(), 2u);
    EXPECT_EQ(archive->name(1), "b.bin");
    auto entry = archive->open_entry(0);
    ASSERT_TRUE(entry);
    std::string out;
    // A cap of 5 yields the first five of the eleven bytes; the next call, whose cap exceeds the
    // data, leaves the whole text in out.
    ASSERT_TRUE(entry->read_up_to(5, out));
    EXPECT_EQ(out, "hello");
    ASSERT_TRUE(entry->read_up_to(100, out));
    EXPECT_EQ(out, "hello world");
}

// Open fails only on bytes with no archive in them; unreadable entries (flag bit 0 set, or method
// 12) still open the archive and fail at open_entry, with the method echoed in the error.
TEST(Archive, RefusesGarbageAndHostileEntries) {
    EXPECT_FALSE(Archive::open(bytes_of(std::string("not a zip at all"))));
    std::string zip = tdx_test::make_raw_zip({
        {.name = "enc.xml", .compressed = "xxxx", .method = 0, .flags = 1, .uncompressed_size = 4},
        {.name = "bz.xml", .compressed = "xxxx", .method = 12, .uncompressed_size = 4},
    });
    auto archive = Archive::open(bytes_of(zip));
    ASSERT_TRUE(archive) << archive.error();
    EXPECT_FALSE(archive->open_entry(0));
    auto unsupported = archive->open_entry(1);
    ASSERT_FALSE(unsupported);
    EXPECT_EQ(unsupported.error(), "unsupported compression method 12");
}

}  // namespace
}  // namespace platform::zip
