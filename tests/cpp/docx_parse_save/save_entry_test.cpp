// A save writes back the paragraph IDs the package had, wherever the open
// gave a repeated ID a fresh one and nothing has changed that paragraph
// since; the Document keeps seeing the fresh IDs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "opened_package.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;
using testing::open_package;
using testing::save_bytes;

using testing::NOW;

using testing::count;

// Lists each paragraph's ID in the order collect_paragraphs walks the story, table cells included.
// A paragraph without an ID shows as "-", so it never equals a real ID in the comparisons.
std::vector<std::string> body_ids(const ParsedDocument& parsed) {
    std::vector<const Paragraph*> paragraphs;
    collect_paragraphs(parsed.document.content, paragraphs);
    std::vector<std::string> ids;
    for (const Paragraph* paragraph : paragraphs) ids.push_back(paragraph->paraId.value_or("-"));
    return ids;
}

// Three paragraphs share one ID. The open keeps it on the first and gives the second and third
// (the one in the cell) fresh IDs, as the assertions below expect.
std::string shared_id_package() {
    // The repeat inside a table cell counts in document order like any other.
    return tdx_test::make_docx(
        {{"word/document.xml",
          tdx_test::document_xml("<w:p w14:paraId=\"1A2B3C4D\"><w:r><w:t>one</w:t></w:r></w:p>"
                                 "<w:p w14:paraId=\"1A2B3C4D\"><w:r><w:t>two</w:t></w:r></w:p>"
                                 "<w:tbl><w:tr><w:tc><w:p w14:paraId=\"1A2B3C4D\"/></w:tc>"
                                 "</w:tr></w:tbl>")}});
}

TEST(SaveEntry, SharedParagraphIdIsWrittenBackUntilEdited) {
    auto opened = open_package(shared_id_package());
    const std::vector<std::string> fresh = body_ids(opened.parsed);
    ASSERT_EQ(fresh.size(), 3u);
    // renames is keyed by paragraph position, so the two repeats are entries 1 and 2.
    ASSERT_EQ(opened.renames.size(), 2u);
    EXPECT_NE(fresh[1], "1A2B3C4D");
    EXPECT_NE(fresh[2], "1A2B3C4D");

    const std::string saved = save_bytes(opened, {.now = std::string(NOW)});
    const std::string main = entry_data(saved, "word/document.xml");
    // Both renames are written back, so all three paragraphs carry the source ID in the part; the
    // next check shows the save left the parsed model untouched.
    EXPECT_EQ(count(main, "w14:paraId=\"1A2B3C4D\""), 3u) << main;
    EXPECT_EQ(body_ids(opened.parsed), fresh);

    // An edit forgets the paragraph's rename, and the save keeps the fresh ID.
    opened.renames.erase(1);
    const std::string edited =
        entry_data(save_bytes(opened, {.now = std::string(NOW)}), "word/document.xml");
    // With rename 1 gone, only paragraphs 0 and 2 get the source ID: three minus one leaves two,
    // and paragraph 1 keeps the fresh ID the open gave it.
    EXPECT_EQ(count(edited, "w14:paraId=\"1A2B3C4D\""), 2u);
    EXPECT_EQ(count(edited, "w14:paraId=\"" + fresh[1] + "\""), 1u);
}

TEST(SaveEntry, RenameIsSkippedWhenTheParagraphNoLongerCarriesItsFreshId) {
    auto opened = open_package(shared_id_package());
    ASSERT_TRUE(opened.renames.contains(1));
    // The rename now names an ID paragraph 1 does not hold, so build_save_input leaves that
    // paragraph as the model has it.
    opened.renames.at(1).fresh_id = "7FFFFFFF";
    SaveInput input = build_save_input(opened.parsed, opened.renames, opened.seed_text,
                                       {.now = std::string(NOW)});
    // Read from the input's document, where the write-back is applied, not from opened.parsed.
    std::vector<const Paragraph*> paragraphs;
    collect_paragraphs(input.document.content, paragraphs);
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[1]->paraId, body_ids(opened.parsed)[1]);
    EXPECT_FALSE(paragraphs[1]->repeatedParaId.has_value());
    // Paragraph 2's rename still matches, so it gets the source ID back and is marked with
    // repeatedParaId.
    EXPECT_EQ(paragraphs[2]->paraId, "1A2B3C4D");
    EXPECT_EQ(paragraphs[2]->repeatedParaId, true);
}

TEST(SaveEntry, InputCopiesTheStoriesAndOptions) {
    auto opened = open_package(tdx_test::make_docx(
        {{"word/document.xml", tdx_test::document_xml("<w:p/>")},
         {"word/_rels/document.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId7\" Type=\"http://example.com/t\" Target=\"x.xml\"/>"
          "</Relationships>"}}));
    // Each option gets a distinct value so every field copied into the input can be checked on its
    // own.
    const SaveOptions options{.now = "nowTEXT", .modified_by = "Ann", .update_modified_date = true};
    SaveInput input = build_save_input(opened.parsed, opened.renames, opened.seed_text, options);
    EXPECT_EQ(input.seed_text, opened.seed_text);
    EXPECT_EQ(input.now, "nowTEXT");
    EXPECT_EQ(input.modified_by, "Ann");
    EXPECT_TRUE(input.update_modified_date);
    ASSERT_EQ(input.relationships.size(), 1u);
    EXPECT_EQ(input.relationships[0].id, "rId7");
    EXPECT_EQ(input.relationships[0].target, "x.xml");
    // Only the top-level block count is compared here, not the blocks themselves.
    EXPECT_EQ(input.document.content.size(), opened.parsed.document.content.size());
}

}  // namespace
}  // namespace docx_parse::save
