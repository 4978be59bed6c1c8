// The kept parts of a package, the parts of stories and the story-name
// grammar, the mended cut of sub-story names included.

#include <gtest/gtest.h>

#include "docx_edit/source/source_index.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "docx_edit/source/story_names.hpp"

using docx_edit::SourceSnapshot;
using docx_edit::source::SourceIndex;
using docx_parse::PackageEntry;

namespace {

// Package relationships that point the officeDocument type at word/document.xml.
constexpr const char* PACKAGE_RELS =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// Wraps relationship elements in a Relationships root for a .rels part.
std::string main_rels(const std::string& relationships) {
    return R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
           relationships + "</Relationships>";
}

// Builds one header relationship; extra is placed inside the element, before its closing slash, to
// add attributes such as TargetMode.
std::string header_rel(const std::string& id, const std::string& target,
                       const std::string& extra = "") {
    return R"(<Relationship Id=")" + id +
           R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target=")" +
           target + "\"" + extra + "/>";
}

// Lists indexed part names in index order.
std::vector<std::string> names(const SourceIndex& index) {
    std::vector<std::string> out;
    for (const auto* entry : index.parts) out.push_back(entry->name);
    return out;
}

}  // namespace

TEST(SourceIndex, KeepsTheScannedPartsOnly) {
    const std::vector<PackageEntry> entries{
        {"_rels/.rels", PACKAGE_RELS},
        {"WORD/Document.XML", "<w:document/>"},
        {"word/_rels/document.xml.rels",
         main_rels(header_rel("rId7", "header1.xml") + header_rel("rId8", "header1.xml") +
                   header_rel("rId9", "./header1.xml") +
                   header_rel("rId10", "http://example.com/h.xml", R"( TargetMode="External")") +
                   header_rel("rId11", "../../outside.xml"))},
        {"word/header1.xml", "<w:hdr/>"},
        {"word/_rels/header1.xml.rels", main_rels("")},
        {"word/footnotes.xml", "<w:footnotes/>"},
        {"word/media/image1.png", std::string(1000, 'x')},
        {"word/styles.xml", "<w:styles/>"},
    };
    const SourceIndex index = SourceIndex::build(entries);
    // The main part is matched without regard to case but reported in lower case, while the kept
    // entry keeps its own spelling.
    EXPECT_EQ(index.main_part, "word/document.xml");
    // Three relationships reaching header1.xml keep it once. External and out-of-package targets
    // are dropped. footnotes.xml is kept without any relationship. The image and styles parts are
    // left out.
    EXPECT_EQ(names(index),
              (std::vector<std::string>{"WORD/Document.XML", "word/_rels/document.xml.rels",
                                        "word/header1.xml", "word/_rels/header1.xml.rels",
                                        "word/footnotes.xml"}));
}

TEST(SourceIndex, KeepsTheStoryPartsAStrictPackageNames) {
    const auto strict_rel = [](std::string_view id, std::string_view kind,
                               std::string_view target) {
        return R"(<Relationship Id=")" + std::string(id) +
               R"(" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/)" +
               std::string(kind) + R"(" Target=")" + std::string(target) + "\"/>";
    };
    const std::vector<PackageEntry> entries{
        {"_rels/.rels", main_rels(strict_rel("rId1", "officeDocument", "word/document.xml"))},
        {"word/document.xml", "<w:document/>"},
        {"word/_rels/document.xml.rels", main_rels(strict_rel("rId2", "header", "header1.xml") +
                                                   strict_rel("rId3", "footer", "footer1.xml") +
                                                   strict_rel("rId4", "styles", "styles.xml"))},
        {"word/header1.xml", "<w:hdr/>"},
        {"word/footer1.xml", "<w:ftr/>"},
        {"word/styles.xml", "<w:styles/>"},
    };
    // Strict-namespace header and footer relationships are followed like the usual ones, while the
    // styles part is still not kept.
    EXPECT_EQ(names(SourceIndex::build(entries)),
              (std::vector<std::string>{"word/document.xml", "word/_rels/document.xml.rels",
                                        "word/header1.xml", "word/footer1.xml"}));
}

TEST(SourceIndex, FallsBackToTheUsualMainPart) {
    const std::vector<PackageEntry> entries{{"word/document.xml", "<w:document/>"},
                                            {"word/comments.xml", "<w:comments/>"}};
    const SourceIndex index = SourceIndex::build(entries);
    // Without _rels/.rels the main part falls back to word/document.xml, and comments.xml is kept
    // by name.
    EXPECT_EQ(index.main_part, "word/document.xml");
    EXPECT_EQ(names(index), (std::vector<std::string>{"word/document.xml", "word/comments.xml"}));
}

TEST(StoryNames, BaseNamesAndPartsOfStories) {
    SourceSnapshot snapshot;
    snapshot.main_part = "word/main.xml";
    // hf:rId9 has a position but no part. hf:bad has only a position, so both resolve to no part.
    snapshot.story_parts = {
        {"hf:rId7", "word/header1.xml"}, {"hf:rId9", std::nullopt}, {"hf:t1", "word/header2.xml"}};
    snapshot.story_part_positions = {{"hf:rId7", 0}, {"hf:rId9", 1}, {"hf:t1", 2}, {"hf:bad", 7}};
    struct Case {
        std::string story;
        std::string base;
        std::optional<std::string> part;
    };
    // Content-control and table-cell suffixes are cut back to the base story. Footnote, endnote
    // and comment stories map to fixed parts; header and footer stories use story_parts.
    const Case cases[] = {
        {"body", "body", "word/main.xml"},
        {"body:sdt2", "body", "word/main.xml"},
        {"body:sdt1:t0:r2c3", "body", "word/main.xml"},
        {"fn:3", "fn:3", "word/footnotes.xml"},
        {"en:1:t0:r0c0", "en:1", "word/endnotes.xml"},
        {"comment:7:t0:r0c0", "comment:7", "word/comments.xml"},
        {"hf:rId7:sdt1:t0:r0c1", "hf:rId7", "word/header1.xml"},
        {"hf:rId9", "hf:rId9", std::nullopt},
        {"hf:bad", "hf:bad", std::nullopt},
        {"hf:unknown", "hf:unknown", std::nullopt},
        // Ids that look like suffixes stay whole.
        {"hf:t1", "hf:t1", "word/header2.xml"},
        {"hf:t1:t0:r0c0", "hf:t1", "word/header2.xml"},
        {"hf:sdt2", "hf:sdt2", std::nullopt},
        {"fn:t1", "fn:t1", "word/footnotes.xml"},
        // Only whole suffixes cut.
        {"body:t3:r12c", "body:t3:r12c", std::nullopt},
        {"body:sdt", "body:sdt", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(docx_edit::source::base_story_name(c.story), c.base) << c.story;
        EXPECT_EQ(snapshot.part_for_story(c.story), c.part) << c.story;
    }
}

TEST(StoryNames, TableKeysOfCellStories) {
    struct Case {
        std::string story;
        std::optional<std::string_view> key;
    };
    // The table key is the cell story with its rNcM step removed, and only a complete rNcM step
    // qualifies.
    const Case cases[] = {
        {"body:t3:r12c4", "body:t3"},   {"hf:rId7:t0:r1c2", "hf:rId7:t0"},
        {"body:t3:r12c", std::nullopt}, {"body:t3:rxc1", std::nullopt},
        {"body:t3", std::nullopt},      {"hf:rId7", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(docx_edit::source::source_key_suffix(c.story), c.key) << c.story;
}

TEST(StoryNames, ItemsOfAStory) {
    SourceSnapshot snapshot;
    const docx_edit::Anchor anchor{docx_edit::SourcePartAnchor{"word/document.xml", "h", {1, 2}}};
    snapshot.item_anchors["body"] = {std::nullopt, std::nullopt, anchor};
    // story_item indexes the story's anchor list. Empty slots and indexes past the end give
    // nothing, and a cell story does not fall back to its base story.
    EXPECT_EQ(snapshot.story_item("body", 2), anchor);
    EXPECT_EQ(snapshot.story_item("body", 0), std::nullopt);
    EXPECT_EQ(snapshot.story_item("body", 3), std::nullopt);
    EXPECT_EQ(snapshot.story_item("body:t0:r0c0", 2), std::nullopt);
}
