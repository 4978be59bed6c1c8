/*
 * Checks read_header_footer_parts, which follows the main part's relationships in order. It reads
 * each internal header or footer part that exists into a story and returns them as headers and
 * footers with their relationship Ids. Header stories are also scanned for text and picture
 * watermarks. When a part has its own relationships, those are used instead of the main part's to
 * resolve images and links. Unsafe targets and malformed parts end the read with an error.
 * header_footer_part_paths lists the same parts' paths for the save, and the last test reads a
 * Strict package.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <fmt/format.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/stories/header_footer_reader.hpp"
#include "story_fixture.hpp"

namespace docx_parse {
namespace {

using test::Rel;
using test::rels_xml;
using test::StoryPackage;
using test::W_NS;

// Path of the main part's relationships entry, where each test lists its header and footer
// relationships.
constexpr const char* MAIN_RELS = "word/_rels/document.xml.rels";

// Builds a part root carrying the fixture's namespaces plus any extra declarations, given as raw
// attribute text such as a custom xmlns.
std::string header_xml(const std::string& body, const std::string& root = "w:hdr",
                       const std::string& extra_ns = "") {
    return "<" + root + " " + W_NS + extra_ns + ">" + body + "</" + root + ">";
}

// Joins only the text of runs placed directly in the paragraph; hyperlinks and other items are
// skipped.
std::string paragraph_text(const BlockContent& block) {
    std::string text;
    for (const ParagraphContent& item : as_paragraph(block)->content) {
        const Run* run = std::get_if<Run>(&item.value);
        if (!run) continue;
        for (const RunContent& content : run->content) {
            if (const auto* t = std::get_if<RunText>(&content)) text += t->text;
        }
    }
    return text;
}

// A failure is flagged and an empty result is returned, so the size assertions stop the test.
HeaderFooterParts read_ok(StoryPackage& package) {
    auto parts = read_header_footer_parts(package.entries(), package.main_relationships(),
                                          package.context());
    EXPECT_TRUE(parts.has_value()) << parts.error().message();
    return parts ? std::move(*parts) : HeaderFooterParts{};
}

// Worked through: rId3 and rId4 both target header1.xml, and each gives its own entry with the
// same story. rId5 is external and rId6 names no part, so both are left out without an error, and
// the styles relationship is not a header. The stored path "Word/Header1.XML" is still found. The
// footer rId9 comes first but lands only in the footers list.
TEST(HeaderFooterReader, FindsPartsThroughMainRelationshipsInOrder) {
    StoryPackage package({
        {MAIN_RELS, rels_xml({{"rId9", "footer", "footer1.xml", ""},
                              {"rId3", "header", "header1.xml", ""},
                              {"rId4", "header", "header1.xml", ""},
                              {"rId5", "header", "header2.xml", "External"},
                              {"rId6", "header", "missing.xml", ""},
                              {"rId7", "styles", "styles.xml", ""}})},
        {"Word/Header1.XML",
         header_xml("<w:p><w:r><w:t>Top</w:t></w:r></w:p>", "w:hdr", R"( xmlns:x="urn:custom")")},
        {"word/header2.xml", header_xml("<w:p/>")},
        {"word/footer1.xml", header_xml("<w:p><w:r><w:t>Bottom</w:t></w:r></w:p>", "w:ftr")},
    });
    const HeaderFooterParts parts = read_ok(package);
    ASSERT_EQ(parts.headers.size(), 2u);
    EXPECT_EQ(parts.headers[0].relId, "rId3");
    EXPECT_EQ(parts.headers[1].relId, "rId4");
    for (const HeaderFooterEntry& entry : parts.headers) {
        EXPECT_EQ(entry.story.type, "header");
        EXPECT_EQ(entry.story.hdrFtrType, "default");
        ASSERT_EQ(entry.story.content.size(), 1u);
        EXPECT_EQ(paragraph_text(entry.story.content[0]), "Top");
        // The custom namespace declared on the root is carried as a binding on the story.
        EXPECT_EQ(entry.story.customRootBindings,
                  (std::vector<RawAttribute>{{"xmlns:x", "urn:custom"}}));
    }
    ASSERT_EQ(parts.footers.size(), 1u);
    EXPECT_EQ(parts.footers[0].story.type, "footer");
    EXPECT_EQ(paragraph_text(parts.footers[0].story.content[0]), "Bottom");
}

TEST(HeaderFooterReader, NoRelationshipsGiveTwoEmptyLists) {
    StoryPackage package({});
    const HeaderFooterParts parts = read_ok(package);
    EXPECT_TRUE(parts.headers.empty());
    EXPECT_TRUE(parts.footers.empty());
}

// header1 has a w:ftr root, so its record stays with empty content. The watermark scan still finds
// the text watermark and takes its text from the string attribute of v:textpath.
TEST(HeaderFooterReader, WrongRootKeepsAnEmptyRecordAndIsStillScanned) {
    const std::string shape =
        R"(<w:pict><v:shape id="PowerPlusWaterMarkObject1" style="rotation:315">)"
        R"(<v:textpath string="DRAFT"/></v:shape></w:pict>)";
    StoryPackage package({
        {MAIN_RELS,
         rels_xml({{"rId1", "header", "header1.xml", ""}, {"rId2", "footer", "footer1.xml", ""}})},
        {"word/header1.xml", header_xml("<w:p><w:r>" + shape + "</w:r></w:p>", "w:ftr")},
        {"word/footer1.xml", header_xml("<w:p><w:r>" + shape + "</w:r></w:p>", "w:ftr")},
    });
    const HeaderFooterParts parts = read_ok(package);
    ASSERT_EQ(parts.headers.size(), 1u);
    EXPECT_TRUE(parts.headers[0].story.content.empty());
    ASSERT_TRUE(parts.headers[0].story.watermark);
    EXPECT_EQ(std::get<TextWatermark>(parts.headers[0].story.watermark->value).text, "DRAFT");
    ASSERT_EQ(parts.footers.size(), 1u);
    EXPECT_FALSE(parts.footers[0].story.watermark);  // footers are never scanned
}

// The picture watermark's image Id is looked up in the header's own relationships when that part
// exists, otherwise in the main part's. The returned media path shows which one was used.
TEST(HeaderFooterReader, PartUsesItsOwnRelationshipsWhenItHasThem) {
    const std::string picture = header_xml(
        R"(<w:p><w:r><w:pict><v:shape id="WordPictureWatermark1" style="width:468pt;height:1.5in">)"
        R"(<v:imagedata r:id="rIdImg" gain="19661f"/></v:shape></w:pict></w:r></w:p>)");
    // The bytes are not a full image, yet the read still gives a PNG content type and a base64
    // data URL.
    const std::string png = "\x89PNG fake";
    auto media_path = [&](bool own_rels) {
        std::vector<std::pair<std::string, std::string>> parts = {
            {MAIN_RELS, rels_xml({{"rId1", "header", "header1.xml", ""},
                                  {"rIdImg", "image", "media/main.png", ""}})},
            {"word/header1.xml", picture},
            {"word/media/main.png", png},
            {"word/media/own.png", png},
        };
        if (own_rels) {
            // An absolute target, taken from the package root rather than from word/.
            parts.emplace_back("word/_rels/header1.xml.rels",
                               rels_xml({{"rIdImg", "image", "/word/media/own.png", ""}}));
        }
        StoryPackage package(std::move(parts));
        const HeaderFooterParts read = read_ok(package);
        EXPECT_EQ(read.headers.size(), 1u);
        const auto& mark = std::get<PictureWatermark>(read.headers.at(0).story.watermark->value);
        EXPECT_EQ(mark.relId, "rIdImg");
        EXPECT_TRUE(mark.washout);
        // Worked: 468pt is 468 × 96 / 72 = 624 pixels, and 1.5in is 144 pixels; each is multiplied
        // by 9525 EMU per pixel.
        EXPECT_EQ(mark.widthEmu, 624.0 * 9525);
        EXPECT_EQ(mark.heightEmu, 144.0 * 9525);
        EXPECT_EQ(mark.contentType, "image/png");
        EXPECT_TRUE(mark.dataUrl && mark.dataUrl->starts_with("data:image/png;base64,"));
        return mark.mediaPath.value_or("<none>");
    };
    EXPECT_EQ(media_path(true), "word/media/own.png");
    EXPECT_EQ(media_path(false), "word/media/main.png");
}

// Hyperlink Ids follow the same rule as the picture: the header's own relationships when present,
// otherwise the main part's.
TEST(HeaderFooterReader, BlocksResolveLinksThroughThePartsRelationships) {
    const std::string link = header_xml(
        R"(<w:p><w:hyperlink r:id="rIdLink"><w:r><w:t>x</w:t></w:r></w:hyperlink></w:p>)", "w:hdr",
        R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")");
    auto href = [&](bool own_rels) {
        std::vector<std::pair<std::string, std::string>> parts = {
            {MAIN_RELS, rels_xml({{"rId1", "header", "header1.xml", ""},
                                  {"rIdLink", "hyperlink", "https://main.example/", "External"}})},
            {"word/header1.xml", link},
        };
        if (own_rels) {
            parts.emplace_back(
                "word/_rels/header1.xml.rels",
                rels_xml({{"rIdLink", "hyperlink", "https://own.example/", "External"}}));
        }
        StoryPackage package(std::move(parts));
        const HeaderFooterParts read = read_ok(package);
        const Paragraph* paragraph = as_paragraph(read.headers.at(0).story.content.at(0));
        const auto* hyperlink =
            platform::get_if_unboxed<Hyperlink>(&paragraph->content.at(0).value);
        // Returns marker strings instead of failing, so both calls compare directly against the
        // expected href.
        return hyperlink ? hyperlink->href.value_or("<none>") : "<no link>";
    };
    EXPECT_EQ(href(true), "https://own.example/");
    EXPECT_EQ(href(false), "https://main.example/");
}

// Both cases end the read with an error instead of skipping the part: a target that climbs out of
// the package, and a part whose root element is never closed.
TEST(HeaderFooterReader, ErrorsEndTheRead) {
    struct Case {
        const char* name;
        std::string target;
        std::string header;
        std::string message;
    };
    const Case cases[] = {
        {"unsafe target", "../../x.xml", header_xml("<w:p/>"),
         "invalid relationship in word/document.xml: unsafe internal target path ../../x.xml"},
        {"malformed part", "header1.xml", "<w:hdr>", "malformed XML in word/header1.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryPackage package({{MAIN_RELS, rels_xml({{"rId1", "header", c.target, ""}})},
                              {"word/header1.xml", c.header}});
        auto parts = read_header_footer_parts(package.entries(), package.main_relationships(),
                                              package.context());
        ASSERT_FALSE(parts.has_value());
        // Only the start of the message is compared, so any detail after it may vary.
        EXPECT_TRUE(parts.error().message().starts_with(c.message)) << parts.error().message();
    }
}

// Worked through: rId1 and rId5 give word/header1.xml twice, and rId4 uses the Strict relationship
// type and gives word/header9.xml. The unsafe rId2 and the external rId3 are left out without an
// error. The list follows relationship order.
TEST(HeaderFooterReader, PartPathsForTheSave) {
    const std::vector<Relationship> relationships = {
        {"rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header",
         "header1.xml", std::nullopt},
        {"rId2", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer",
         "../../evil.xml", std::nullopt},
        {"rId3", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer",
         "footer1.xml", TargetMode::External},
        {"rId4", "http://purl.oclc.org/ooxml/officeDocument/relationships/header", "header9.xml",
         std::nullopt},
        {"rId5", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header",
         "header1.xml", TargetMode::Internal},
    };
    EXPECT_EQ(
        header_footer_part_paths(relationships, "word/document.xml"),
        (std::vector<std::string>{"word/header1.xml", "word/header9.xml", "word/header1.xml"}));
}

TEST(HeaderFooterReader, AStrictPackagesHeadersAndFootersAreRead) {
    // The main part's relationships in their Strict form, the parts in the
    // Strict main namespace.
    std::string rels = rels_xml({{"rId1", "header", "header1.xml", ""},
                                 {"rId2", "footer", "footer1.xml", ""},
                                 {"rId3", "styles", "styles.xml", ""}});
    // Replaces every occurrence of the Transitional root with the Strict one, searching again from
    // the start after each change.
    for (std::size_t at; (at = rels.find(TRANSITIONAL_RELATIONSHIP_ROOT)) != std::string::npos;)
        rels.replace(at, TRANSITIONAL_RELATIONSHIP_ROOT.size(), STRICT_RELATIONSHIP_ROOT);
    // Builds a part in the Strict main namespace, with fmt filling in the root name and the text.
    const auto part = [](std::string_view root, std::string_view text) {
        return fmt::format(
            "<w:{0} xmlns:w=\"http://purl.oclc.org/ooxml/wordprocessingml/main\">"
            "<w:p><w:r><w:t>{1}</w:t></w:r></w:p></w:{0}>",
            root, text);
    };
    StoryPackage package({{MAIN_RELS, rels},
                          {"word/header1.xml", part("hdr", "HEADTEXT")},
                          {"word/footer1.xml", part("ftr", "FOOTTEXT")},
                          {"word/styles.xml", part("styles", "")}});
    // styles.xml is present, but its relationship is neither a header nor a footer, so only one of
    // each comes back.
    const HeaderFooterParts parts = read_ok(package);
    ASSERT_EQ(parts.headers.size(), 1u);
    ASSERT_EQ(parts.footers.size(), 1u);
    EXPECT_EQ(parts.headers[0].relId, "rId1");
    EXPECT_EQ(parts.footers[0].relId, "rId2");
    ASSERT_EQ(parts.headers[0].story.content.size(), 1u);
    EXPECT_EQ(paragraph_text(parts.headers[0].story.content[0]), "HEADTEXT");
    ASSERT_EQ(parts.footers[0].story.content.size(), 1u);
    EXPECT_EQ(paragraph_text(parts.footers[0].story.content[0]), "FOOTTEXT");
}

}  // namespace
}  // namespace docx_parse
