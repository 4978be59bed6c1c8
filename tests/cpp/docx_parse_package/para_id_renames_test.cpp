// Fresh IDs for repeated paragraph IDs at open, and their restoration in the
// copy a save writes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/para_id_renames.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse {
namespace {

// Builds a package whose only part is word/document.xml around the given body and reads it with
// default options and limits. The gtest message after << is evaluated only when the check fails,
// so error() is read only on a failed result. A failed read returns an empty document, so later
// checks fail instead of dereferencing.
ParsedDocument read_body(const std::string& body_xml) {
    auto result =
        read_package(tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml(body_xml)}}),
                     ReadOptions{}, ParseLimits{});
    EXPECT_TRUE(result) << result.error().message();
    return result ? std::move(*result) : ParsedDocument{};
}

// Lists the paragraph IDs in walk order, one per paragraph, with std::nullopt where a paragraph
// has none. The walk includes paragraphs nested in content controls.
std::vector<std::optional<std::string>> body_ids(const ParsedDocument& document) {
    std::vector<const Paragraph*> paragraphs;
    collect_paragraphs(document.document.content, paragraphs);
    std::vector<std::optional<std::string>> ids;
    for (const Paragraph* paragraph : paragraphs) ids.push_back(paragraph->paraId);
    return ids;
}

// Accepts exactly eight characters, each a digit or an uppercase A to F. Lowercase fails, so
// "0000001a" is rejected.
bool is_upper_hex8(const std::string& text) {
    if (text.size() != 8) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

// Walk order is 0:"00000010", 1:"00000010" (in the control), 2:"00000011" (in the control),
// 3:"00000011". The first of each pair keeps its ID and only the later repeats, 1 and 3, are
// renamed.
TEST(ParaIdRenames, RepeatedIdsGetFreshOnesAndComeBackOnRestore) {
    // The repeat sits inside a content control, which counts in place.
    ParsedDocument document = read_body(
        R"(<w:p w14:paraId="00000010"/><w:sdt><w:sdtContent>)"
        R"(<w:p w14:paraId="00000010"/><w:p w14:paraId="00000011"/></w:sdtContent></w:sdt>)"
        R"(<w:p w14:paraId="00000011"/>)");
    ParaIdRenameMap renames;
    assign_fresh_para_ids(document.document.content, document.packageEntries, renames);

    auto ids = body_ids(document);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids[0], "00000010");
    EXPECT_EQ(ids[2], "00000011");
    // Both must hold IDs before they are dereferenced below.
    ASSERT_TRUE(ids[1] && ids[3]);
    EXPECT_TRUE(is_upper_hex8(*ids[1]) && is_upper_hex8(*ids[3]));
    EXPECT_NE(ids[1], ids[3]);
    // A fresh ID may not collide with any ID already in the body.
    for (const char* used : {"00000010", "00000011"}) {
        EXPECT_NE(ids[1], used);
        EXPECT_NE(ids[3], used);
    }
    // Each key is the paragraph's index in the walk; each value holds the fresh ID first and the
    // original second.
    EXPECT_EQ(renames, (ParaIdRenameMap{{1, {*ids[1], "00000010"}}, {3, {*ids[3], "00000011"}}}));

    // A save works on a copy; the open's model keeps its fresh IDs.
    std::vector<BlockContent> copy = document.document.content;
    restore_original_para_ids(copy, renames);
    // Wraps the copy in a document only so that body_ids can walk it.
    ParsedDocument restored;
    restored.document.content = copy;
    EXPECT_EQ(body_ids(restored), (std::vector<std::optional<std::string>>{
                                      "00000010", "00000010", "00000011", "00000011"}));
    EXPECT_EQ(body_ids(document)[1], ids[1]);
}

// A caller skips the walk for fresh IDs when the read found no repeat, so
// the read must say so whichever story repeats an ID.
TEST(ParaIdRenames, TheReadSaysWhetherAnIdRepeats) {
    // As a part of its own, the header declares both namespaces.
    const std::string header =
        R"(<w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
        R"(xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml">)"
        R"(<w:p w14:paraId="00000010"/></w:hdr>)";
    const std::string header_rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rIdH" Type="http://schemas.openxmlformats.org/officeDocument/2006/)"
        R"(relationships/header" Target="header1.xml"/></Relationships>)";
    // The body paragraph reuses the header's ID, and the sectPr ties the header in through rIdH.
    // The repeat crosses two stories rather than lying within one.
    const std::string with_header =
        R"(<w:p w14:paraId="00000010"/><w:sectPr><w:headerReference w:type="default" )"
        R"(r:id="rIdH"/></w:sectPr>)";
    struct Case {
        std::vector<std::pair<std::string, std::string>> parts;
        bool repeats;
    };
    const Case cases[] = {
        {{{"word/document.xml", tdx_test::document_xml(R"(<w:p w14:paraId="00000010"/><w:p/>)")}},
         false},
        {{{"word/document.xml",
           tdx_test::document_xml(R"(<w:p w14:paraId="00000010"/><w:p w14:paraId="00000010"/>)")}},
         true},
        {{{"word/document.xml", tdx_test::document_xml(with_header)},
          {"word/header1.xml", header},
          {"word/_rels/document.xml.rels", header_rels}},
         true},
    };
    for (const Case& c : cases) {
        ReadFindings findings;
        auto result =
            read_package(tdx_test::make_docx(c.parts), ReadOptions{}, ParseLimits{}, findings);
        ASSERT_TRUE(result) << result.error().message();
        // On failure, prints the document part of the failing case.
        EXPECT_EQ(findings.paraIdsRepeat, c.repeats) << c.parts.front().second;
    }
}

// A paragraph without an ID is not given one, and two distinct IDs produce no entries.
TEST(ParaIdRenames, UniqueIdsMakeNoMap) {
    ParsedDocument document = read_body(R"(<w:p w14:paraId="00000010"/><w:p/>)");
    ParaIdRenameMap renames;
    assign_fresh_para_ids(document.document.content, document.packageEntries, renames);
    EXPECT_TRUE(renames.empty());
    EXPECT_EQ(body_ids(document),
              (std::vector<std::optional<std::string>>{"00000010", std::nullopt}));
}

// Restore puts back an original only where the paragraph still holds the fresh ID recorded for it.
// Here index 1 was changed to "00000099" after renaming, so it keeps that value.
TEST(ParaIdRenames, RestoreLeavesAParagraphThatNoLongerCarriesItsFreshId) {
    ParsedDocument document =
        read_body(R"(<w:p w14:paraId="00000010"/><w:p w14:paraId="00000010"/>)");
    ParaIdRenameMap renames;
    assign_fresh_para_ids(document.document.content, document.packageEntries, renames);
    ASSERT_EQ(renames.size(), 1u);
    paragraph_make_mut(document.document.content[1])->paraId = "00000099";
    restore_original_para_ids(document.document.content, renames);
    EXPECT_EQ(body_ids(document)[1], "00000099");
}

// Two nested levels of content control still give a flat list in document order.
TEST(DocumentWalk, ContentControlsAreEnteredInPlace) {
    ParsedDocument document =
        read_body(R"(<w:p w14:paraId="00000001"/><w:sdt><w:sdtContent><w:p w14:paraId="00000002"/>)"
                  R"(<w:sdt><w:sdtContent><w:p w14:paraId="00000003"/></w:sdtContent></w:sdt>)"
                  R"(</w:sdtContent></w:sdt><w:p w14:paraId="00000004"/>)");
    auto ids = body_ids(document);
    EXPECT_EQ(ids, (std::vector<std::optional<std::string>>{"00000001", "00000002", "00000003",
                                                            "00000004"}));
}

}  // namespace
}  // namespace docx_parse
