/*
 * Checks how package media, XML parts and embedded fonts are gathered, and how part paths are
 * looked up. collect_media keys each part under word/media, in any letter case, by its path, and a
 * lowercase word/ path also gets a second key without the prefix that shares the same entry.
 * resolve_media_part finds a relationship target among those keys and falls back to the type and
 * filename from the target name. normalize_part_path folds path segments, and collect_xml_parts
 * and collect_embedded_fonts gather parts in archive order.
 */
#include "docx_parse/package_parts/media.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace docx_parse {
namespace {

TEST(MediaContentType, ByExtensionIgnoringCase) {
    struct Case {
        std::string path;
        std::string expected;
    };
    // Matching ignores letter case and looks only at the text after the last dot. An unknown or
    // missing extension gives application/octet-stream, and a path with no dot is treated as all
    // extension.
    const Case cases[] = {
        {"word/media/image1.PNG", "image/png"},
        {"a.jpeg", "image/jpeg"},
        {"a.Jpg", "image/jpeg"},
        {"a.tif", "image/tiff"},
        {"a.svg", "image/svg+xml"},
        {"a.emf", "image/x-emf"},
        {"a.wmf", "image/x-wmf"},
        {"word/media/picture", "application/octet-stream"},
        {"png", "image/png"},  // no dot: the whole path is the extension
        {"a.png.bin", "application/octet-stream"},
    };
    for (const auto& c : cases) EXPECT_EQ(media_content_type(c.path), c.expected) << c.path;
}

TEST(CollectMedia, KeysAndSharedEntries) {
    // Only the two media-folder entries are collected. "word/other/b.png" is in the wrong folder
    // and "media/c.png" lacks the word prefix.
    const std::vector<PackageEntry> entries = {
        {"word/media/image1.png", "abc"},
        {"Word/Media/a.gif", "xy"},
        {"word/other/b.png", "zz"},
        {"media/c.png", "zz"},
    };
    const MediaCollection media = collect_media(entries);
    // Three keys: two for image1.png and one for a.gif, whose capitalised prefix gets no alias.
    ASSERT_EQ(media.size(), 3u);
    EXPECT_EQ(media.entries()[0].first, "word/media/image1.png");
    EXPECT_EQ(media.entries()[1].first, "media/image1.png");
    EXPECT_EQ(media.entries()[2].first, "Word/Media/a.gif");
    // Both keys point to one shared entry, not two copies.
    EXPECT_EQ(media.entries()[0].second.get(), media.entries()[1].second.get());

    const MediaEntry& png = *media.find("media/image1.png");
    EXPECT_EQ(png.path, "word/media/image1.png");
    EXPECT_EQ(png.filename, "image1.png");
    EXPECT_EQ(png.mimeType, "image/png");
    EXPECT_EQ(png.base64, "YWJj");
    EXPECT_EQ(png.dataUrl, "data:image/png;base64,YWJj");
    EXPECT_EQ(media.find("Word/Media/a.gif")->base64, "eHk=");
    EXPECT_TRUE(media.warnings.empty());
}

// The second "word/media/a.png" takes over the entry, so the bytes are "3", but the key stays in
// its first position. Two paths with two keys each give four keys.
TEST(CollectMedia, RepeatedKeyKeepsItsFirstPlace) {
    const std::vector<PackageEntry> entries = {
        {"word/media/a.png", "1"},
        {"word/media/b.png", "2"},
        {"word/media/a.png", "3"},
    };
    const MediaCollection media = collect_media(entries);
    ASSERT_EQ(media.size(), 4u);
    EXPECT_EQ(media.entries()[0].first, "word/media/a.png");
    EXPECT_EQ(media.entries()[0].second->base64, "Mw==");
    EXPECT_EQ(media.entries()[1].first, "media/a.png");
    EXPECT_EQ(media.entries()[1].second->base64, "Mw==");
}

TEST(ResolveMediaPart, CandidateKeys) {
    const std::vector<PackageEntry> entries = {{"word/media/image1.png", "abc"}};
    const MediaCollection media = collect_media(entries);
    RelationshipMap relationships;
    relationships.insert({"rId1", "image", "/media/image1.png", std::nullopt});
    relationships.insert({"rId2", "image", "media/IMAGE1.png", std::nullopt});
    relationships.insert({"rId3", "image", "word/media/image1.png", std::nullopt});
    relationships.insert({"rId4", "image", "../media/image1.png", std::nullopt});
    relationships.insert({"rId5", "image", "media/missing.jpeg", std::nullopt});

    // A leading slash, a different letter case, or the full word/ path all still reach image1.png.
    for (std::string id : {"rId1", "rId2", "rId3"}) {
        const ResolvedMedia resolved = resolve_media_part(id, &relationships, media);
        EXPECT_EQ(resolved.src, "data:image/png;base64,YWJj") << id;
        EXPECT_EQ(resolved.mimeType, "image/png") << id;
    }
    // The filename keeps the spelling of the relationship target, not the stored part's.
    EXPECT_EQ(resolve_media_part("rId2", &relationships, media).filename, "IMAGE1.png");

    // A "../" target finds no media, so src is unset, but its type and filename still come from
    // the target name.
    const ResolvedMedia relative = resolve_media_part("rId4", &relationships, media);
    EXPECT_EQ(relative.src, std::nullopt);
    EXPECT_EQ(relative.mimeType, "image/png");
    EXPECT_EQ(relative.filename, "image1.png");

    const ResolvedMedia missing = resolve_media_part("rId5", &relationships, media);
    EXPECT_EQ(missing, (ResolvedMedia{std::nullopt, "image/jpeg", "missing.jpeg"}));

    // An unknown id, an empty id or a null relationship map all give an entirely empty result.
    EXPECT_EQ(resolve_media_part("rId9", &relationships, media), ResolvedMedia{});
    EXPECT_EQ(resolve_media_part("", &relationships, media), ResolvedMedia{});
    EXPECT_EQ(resolve_media_part("rId1", nullptr, media), ResolvedMedia{});
}

TEST(NormalizePartPath, Segments) {
    struct Case {
        std::string path;
        std::string expected;
    };
    // Empty and "." segments are dropped, ".." removes the segment before it, and a ".." with
    // nothing before it is dropped. Letter case is kept.
    const Case cases[] = {
        {"/word//diagrams/./data1.xml", "word/diagrams/data1.xml"},
        {"word/diagrams/../media/a.png", "word/media/a.png"},
        {"../../a.xml", "a.xml"},
        {"", ""},
        {"Word/Diagrams/D.xml", "Word/Diagrams/D.xml"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_part_path(c.path), c.expected) << c.path;
}

TEST(CollectXmlParts, EveryPartByNormalisedPath) {
    // "word/diagrams/./data1.xml" normalises to the first path, so its content replaces "<a/>"
    // while the first position is kept. Three parts remain.
    const std::vector<NamedPart> parts = {
        {"word/diagrams/data1.xml", "<a/>"},
        {"Word/Diagrams/drawing1.xml", "<b/>"},
        {"word/document.xml", "<c/>"},
        {"word/diagrams/./data1.xml", "<d/>"},
    };
    const PackageXmlParts collected = collect_xml_parts(parts);
    ASSERT_EQ(collected.parts().size(), 3u);
    EXPECT_EQ(*collected.find("word/diagrams/data1.xml"), "<d/>");
    EXPECT_EQ(collected.parts()[1].first, "Word/Diagrams/drawing1.xml");
    EXPECT_EQ(*collected.find("word/document.xml"), "<c/>");
}

TEST(CollectEmbeddedFonts, FontsFolderInArchiveOrder) {
    // Entries are matched by a fonts folder under word in any letter case. "word/font" does not
    // match, and each kept entry holds its path and the base64 of its bytes.
    const std::vector<PackageEntry> entries = {
        {"word/fonts/font1.odttf", "abc"},
        {"word/font", "x"},
        {"WORD/FONTS/font2.odttf", "ab"},
    };
    const std::vector<EmbeddedFontPart> expected = {{"word/fonts/font1.odttf", "YWJj"},
                                                    {"WORD/FONTS/font2.odttf", "YWI="}};
    EXPECT_EQ(collect_embedded_fonts(entries), expected);
}

}  // namespace
}  // namespace docx_parse
