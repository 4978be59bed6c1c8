/*
 * Round-trip tests for `replace_paragraph_text`: open a package, give repeated paragraph IDs fresh
 * values, edit, save through `prepare_save` with the same rename map, and read the saved bytes
 * back. One test checks that an edited renamed paragraph keeps its fresh ID on disk while an
 * unedited repeat does not. The other checks that a tracked rewrite comes back as an insertion
 * followed by a deletion with distinct change IDs and the old text kept. The rename map has to
 * pass through both the edit and the save, since the edit changes which entries remain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_edit/replace_text/replace_paragraph_text.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package_parts/paragraph_text.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "support/zip_fixture.hpp"

namespace {

// Both tests pass the same 64-character seed to `prepare_save`.
const std::string SEED(64, 'a');

// Keeps the parsed document and its rename map together, because both the edit and the save need
// the same map.
struct Opened {
    docx_parse::ParsedDocument parsed;
    docx_parse::ParaIdRenameMap renames;
};

// Fresh IDs are assigned right after reading, so the rename map exists before any edit looks a
// paragraph up.
Opened open(const std::string& package) {
    auto parsed = docx_parse::read_package(package, {}, docx_parse::ParseLimits::defaults());
    EXPECT_TRUE(parsed);
    Opened opened{std::move(*parsed), {}};
    docx_parse::assign_fresh_para_ids(opened.parsed.document.content, opened.parsed.packageEntries,
                                      opened.renames);
    return opened;
}

// Paragraph pointers come back in the order `collect_paragraphs` yields them, which the index
// checks below rely on.
std::vector<const docx_parse::Paragraph*> paragraphs_of(const docx_parse::ParsedDocument& doc) {
    std::vector<const docx_parse::Paragraph*> out;
    docx_parse::collect_paragraphs(doc.document.content, out);
    return out;
}

// Two paragraphs sharing one ID: the second reads with a fresh ID.
const std::string REPEATED_ID_PACKAGE = tdx_test::make_docx(
    {{"word/document.xml",
      tdx_test::document_xml("<w:p w14:paraId=\"1A2B3C4D\"><w:r><w:t>first</w:t></w:r></w:p>"
                             "<w:p w14:paraId=\"1A2B3C4D\"><w:r><w:t>second</w:t></w:r></w:p>"
                             "<w:p w14:paraId=\"1A2B3C4D\"><w:r><w:t>third</w:t></w:r></w:p>")}});

}  // namespace

TEST(ReplaceThenSave, AnEditedRenamedParagraphKeepsItsFreshId) {
    Opened opened = open(REPEATED_ID_PACKAGE);
    // Three paragraphs share one ID, so the second and third get fresh IDs and two entries.
    // `begin()` picks the entry with the smallest key, which the checks below expect to be the
    // second paragraph.
    ASSERT_EQ(opened.renames.size(), 2u);
    const std::string edited_id = opened.renames.begin()->second.fresh_id;
    const docx_edit::EditContext context{"python", "1970-01-01T00:00:00.000Z", false,
                                         docx_edit::EditOrigin::Local};
    ASSERT_TRUE(docx_edit::replace_paragraph_text(opened.parsed, opened.renames, context, edited_id,
                                                  "edited"));

    // The edit has already removed the edited paragraph's entry, so only the third paragraph is
    // still listed as renamed when saving.
    auto saved = docx_parse::save::prepare_save(opened.parsed, opened.renames, SEED, {});
    ASSERT_TRUE(saved) << saved.error().message();
    auto reread = docx_parse::read_package(*saved, {}, docx_parse::ParseLimits::defaults());
    ASSERT_TRUE(reread);
    auto paragraphs = paragraphs_of(*reread);
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[1]->paraId, edited_id);
    EXPECT_EQ(docx_parse::paragraph_plain_text(paragraphs[1]->content), "edited");
    // The unedited repeat goes back to the ID the package had.
    EXPECT_EQ(paragraphs[2]->paraId, "1A2B3C4D");
}

// One plain paragraph rewritten with tracking on must save and re-read as exactly two tracked
// changes.
TEST(ReplaceThenSave, TrackedRewriteSavesAsADeletionAndAnInsertion) {
    Opened opened = open(tdx_test::make_docx(
        {{"word/document.xml",
          tdx_test::document_xml(
              "<w:p w14:paraId=\"0000ABCD\"><w:r><w:t>Hello</w:t></w:r></w:p>")}}));
    const docx_edit::EditContext tracked{"Reviewer", "2026-12-13T00:00:00Z", true,
                                         docx_edit::EditOrigin::Local};
    ASSERT_TRUE(docx_edit::replace_paragraph_text(opened.parsed, opened.renames, tracked,
                                                  "0000ABCD", "World"));

    auto saved = docx_parse::save::prepare_save(opened.parsed, opened.renames, SEED, {});
    ASSERT_TRUE(saved) << saved.error().message();
    auto reread = docx_parse::read_package(*saved, {}, docx_parse::ParseLimits::defaults());
    ASSERT_TRUE(reread);
    auto paragraphs = paragraphs_of(*reread);
    ASSERT_EQ(paragraphs.size(), 1u);
    const auto& content = paragraphs[0]->content;
    // The insertion comes first and the deletion second, the same order the model uses before
    // saving.
    ASSERT_EQ(content.size(), 2u);
    const auto& inserted = platform::get_unboxed<docx_parse::TrackedInline>(content[0].value);
    const auto& deleted = platform::get_unboxed<docx_parse::TrackedInline>(content[1].value);
    EXPECT_EQ(inserted.type, docx_parse::TrackedInlineKind::Insertion);
    EXPECT_EQ(deleted.type, docx_parse::TrackedInlineKind::Deletion);
    EXPECT_EQ(inserted.info.author, "Reviewer");
    // The two changes must keep separate IDs through the save, and the deletion must still hold
    // the original "Hello" run.
    EXPECT_NE(inserted.info.id, deleted.info.id);
    const auto& kept = std::get<docx_parse::Run>(deleted.content.at(0).value);
    EXPECT_EQ(std::get<docx_parse::RunText>(kept.content.at(0)).text, "Hello");
}
