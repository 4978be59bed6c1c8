// Header and footer parts are written anew from the model where a header
// or footer relationship of the main part reaches them, and registered
// where the package does not know them yet.

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/save/header_footer_parts.hpp"
#include "docx_parse/save/rels_document.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "opened_package.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;
using testing::entry_names;
using testing::header_footer_outline;
using testing::open_package;
using testing::save_bytes;

using testing::NOW;
using testing::W_NS;

// Transitional forms of the header and footer relationship types; STRICT_HEADER and STRICT_FOOTER
// below give the Strict forms the first test also runs with.
constexpr std::string_view HEADER = HEADER_RELATIONSHIP_TYPE.transitional();
constexpr std::string_view FOOTER = FOOTER_RELATIONSHIP_TYPE.transitional();

// extra is pasted verbatim after Target, so it must bring its own leading space, as "
// TargetMode=\"External\"" does.
std::string relationship(std::string_view id, std::string_view type, std::string_view target,
                         std::string_view extra = "") {
    return fmt::format("<Relationship Id=\"{}\" Type=\"{}\" Target=\"{}\"{}/>", id, type, target,
                       extra);
}

// A minimal part with root w:hdr or w:ftr holding one paragraph of one run; the text is inserted
// without escaping.
std::string story_part(std::string_view root, std::string_view text) {
    return fmt::format("<w:{} xmlns:w=\"{}\"><w:p><w:r><w:t>{}</w:t></w:r></w:p></w:{}>", root,
                       W_NS, text, root);
}

constexpr std::string_view STRICT_HEADER =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/header";
constexpr std::string_view STRICT_FOOTER =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/footer";

// rId1 a header, rId2 a footer, rId3 an external header, their types in
// the form given.
std::string story_package(std::string_view header = HEADER, std::string_view footer = FOOTER) {
    // header9.xml has no relationship at all, and rId3 is external, so neither names a part the
    // save should rewrite.
    return tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml("<w:p/>")},
        {"word/_rels/document.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             relationship("rId1", header, "header1.xml") +
             relationship("rId2", footer, "footer1.xml") +
             relationship("rId3", header, "http://example.com/h.xml", " TargetMode=\"External\"") +
             "</Relationships>"},
        {"word/header1.xml", story_part("hdr", "head")},
        {"word/footer1.xml", story_part("ftr", "foot")},
        {"word/header9.xml", story_part("hdr", "unreached")},
    });
}

TEST(HeaderFooterParts, ReachedPartsAreWrittenFromTheModel) {
    // A Strict package's relationships reach its parts as a transitional
    // package's do, and are kept as they were written.
    for (const auto& [header_type, footer_type] :
         {std::pair{HEADER, FOOTER}, std::pair{STRICT_HEADER, STRICT_FOOTER}}) {
        SCOPED_TRACE(header_type);
        const std::string source = story_package(header_type, footer_type);
        auto opened = open_package(source);
        // The external rId3 header yields no entry, which leaves exactly one header entry: the one
        // for rId1.
        ASSERT_TRUE(opened.parsed.headerEntries && opened.parsed.headerEntries->size() == 1);
        // The save writes the model, not the source bytes.
        Paragraph& paragraph =
            *paragraph_make_mut((*opened.parsed.headerEntries)[0].story.content[0]);
        // "edited" appears nowhere in the source, so finding it in the saved header proves the
        // part came from the model.
        std::get<RunText>(std::get<docx_parse::Run>(paragraph.content[0].value).content[0]).text =
            "edited";

        const std::string saved = save_bytes(opened, {.now = std::string(NOW)});
        // Rewriting parts adds and drops no entries, so the saved names match the source's one for
        // one and in order.
        EXPECT_EQ(entry_names(saved), entry_names(source));
        const std::string header = entry_data(saved, "word/header1.xml");
        // The rewritten header gets a fresh XML declaration and a w:hdr root that declares wpc
        // first, and no mc:Ignorable attribute, as the source root carried none.
        EXPECT_TRUE(
            header.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" "
                               "standalone=\"yes\"?>\n<w:hdr xmlns:wpc="))
            << header;
        EXPECT_NE(header.find("<w:t>edited</w:t>"), std::string::npos) << header;
        EXPECT_EQ(header.find("mc:Ignorable"), std::string::npos);
        EXPECT_TRUE(entry_data(saved, "word/footer1.xml").ends_with("</w:ftr>"));
        // The part no relationship reaches and the relationships part both keep their source bytes
        // exactly, in the Strict pass as well.
        EXPECT_EQ(entry_data(saved, "word/header9.xml"), entry_data(source, "word/header9.xml"));
        EXPECT_EQ(entry_data(saved, "word/_rels/document.xml.rels"),
                  entry_data(source, "word/_rels/document.xml.rels"));
        // The outline lists each story by relationship ID and then its text, so after reopening
        // the header reads edited and the footer still reads foot.
        EXPECT_EQ(header_footer_outline(open_package(saved).parsed),
                  "header rId1\n  edited\nfooter rId2\n  foot\n");
    }
}

TEST(HeaderFooterParts, PartText) {
    serializer::SerializerContext context;
    HeaderFooter story;
    story.type = "footnote";  // anything but "header" is a footer
    // These bindings end the root's attribute list: the custom namespace follows the built-in
    // declarations, and the mc:Ignorable value is the built-in prefix list with custom appended,
    // the w14 given here not appearing a second time.
    story.customRootBindings = {{"mc:Ignorable", "w14 custom"}, {"xmlns:custom", "urn:c"}};
    auto text = write_header_footer_part(story, context);
    ASSERT_TRUE(text);
    EXPECT_TRUE(
        text->starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                          "\n<w:ftr xmlns:wpc="));
    EXPECT_TRUE(
        text->ends_with(" xmlns:custom=\"urn:c\" mc:Ignorable=\"w14 w15 w16se w16cid w16 "
                        "w16cex w16sdtdh wp14 custom\"></w:ftr>"))
        << *text;
}

// rId1 is external, rId2 is a footer type under a header entry, rId3 has an empty target and rId9
// is absent from the map; none of these leads to a write, and the call still succeeds.
TEST(HeaderFooterParts, EntriesWithoutAUsableRelationshipAreNotWritten) {
    const std::vector<PackageEntry> entries = {{"word/header1.xml", "<source/>"}};
    serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
    RelationshipMap relationships;
    relationships.insert({"rId1", std::string(HEADER), "header1.xml", TargetMode::External});
    relationships.insert({"rId2", std::string(FOOTER), "header1.xml", {}});
    relationships.insert({"rId3", std::string(HEADER), "", {}});
    relationships.insert({"rId4", std::string(HEADER), "../../x.xml", {}});
    std::vector<HeaderFooterEntry> headers;
    for (std::string id : {"rId1", "rId2", "rId3", "rId9"})
        headers.push_back({id, HeaderFooter{.type = "header"}});
    serializer::SerializerContext context;
    ASSERT_TRUE(write_header_footer_parts(headers, {}, relationships, store, context));
    // The store keeps the source bytes and its single entry, so nothing was rewritten or added.
    EXPECT_EQ(*store.current_part_bytes("word/header1.xml"), "<source/>");
    EXPECT_EQ(store.entries().size(), 1u);

    // A target that climbs out of the package fails the save.
    headers.push_back({"rId4", HeaderFooter{.type = "header"}});
    // Unlike the four skipped entries, rId4's target ../../x.xml makes the call return an error of
    // kind InvalidRelationship.
    auto refused = write_header_footer_parts(headers, {}, relationships, store, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), DocxReadError::Kind::InvalidRelationship);
}

TEST(HeaderFooterParts, RegistrationAddsOnlyWhatIsMissing) {
    const std::vector<PackageEntry> entries = {
        {"[Content_Types].xml",
         "<Types><Override PartName=\"/word/header1.xml\" ContentType=\"h\"/></Types>"},
        {"word/_rels/document.xml.rels",
         "<Relationships>" + relationship("rId1", HEADER, "header1.xml") + "</Relationships>"},
    };
    // The store is given the main part and its relationships part, which is where missing
    // relationships are appended.
    serializer::PartStore store(entries, "word/document.xml", "word/_rels/document.xml.rels");
    // rId1 already has both an override and a relationship, so nothing is added for it; rId6 is
    // external and rId7 has another type, so both are skipped; rId5 and rId8 are missing and get
    // both.
    const std::vector<Relationship> relationships = {
        {"rId1", std::string(HEADER), "header1.xml", {}},
        {"rId5", std::string(FOOTER), "footer&1.xml", TargetMode::Internal},
        {"rId6", std::string(FOOTER), "f.xml", TargetMode::External},
        {"rId7", "other", "o.xml", {}},
        {"rId8", std::string(STRICT_HEADER), "header8.xml", {}},
    };
    ASSERT_TRUE(register_header_footer_parts(relationships, store));
    // New overrides go before </Types> in relationship order, each part name being /word/ plus the
    // target with & escaped as &amp;; the footer and header content types follow each type, and
    // the Strict header still maps to the header content type.
    EXPECT_EQ(*store.current_part_bytes("[Content_Types].xml"),
              "<Types><Override PartName=\"/word/header1.xml\" ContentType=\"h\"/>"
              "<Override PartName=\"/word/footer&amp;1.xml\" "
              "ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
              "<Override PartName=\"/word/header8.xml\" "
              "ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/></Types>");
    // A missing relationship comes back in the form it was read in.
    EXPECT_EQ(*store.current_part_bytes("word/_rels/document.xml.rels"),
              "<Relationships>" + relationship("rId1", HEADER, "header1.xml") +
                  relationship("rId5", FOOTER, "footer&amp;1.xml") +
                  relationship("rId8", STRICT_HEADER, "header8.xml") + "</Relationships>");
}

}  // namespace
}  // namespace docx_parse::save
