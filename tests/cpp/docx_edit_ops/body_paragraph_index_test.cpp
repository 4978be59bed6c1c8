// Edits made through one kept paragraph index, edit after edit, give the
// model that edits finding their paragraph afresh give; its refusals keep
// their texts, and a refused edit leaves model and index usable as before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_edit/replace_text/replace_paragraph_text.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package_parts/paragraph_text.hpp"

namespace {

using docx_edit::BodyParagraphIndex;
using docx_edit::EditContext;
using docx_parse::BlockContent;
using docx_parse::Paragraph;
using docx_parse::ParagraphContent;
using docx_parse::ParaIdRenameMap;
using docx_parse::ParsedDocument;

// The third argument is false here and true in the tracked test below, where edits become numbered
// revisions.
const EditContext INDEX_EDIT_CONTEXT{"python", "1970-01-01T00:00:00.000Z", false,
                          docx_edit::EditOrigin::Local};

// An empty text gives a paragraph with no runs at all, not a run holding an empty string.
Paragraph text_paragraph(std::string id, std::string text) {
    Paragraph p;
    p.paraId = std::move(id);
    if (text.empty()) return p;
    docx_parse::Run run;
    run.content.emplace_back(docx_parse::RunText{std::move(text), std::nullopt});
    p.content.push_back(ParagraphContent{std::move(run)});
    return p;
}

// One row with one cell holding the given blocks.
BlockContent table_of(std::vector<BlockContent> cell_blocks) {
    docx_parse::Table table;
    docx_parse::TableRow row;
    docx_parse::TableCell cell;
    cell.content = std::move(cell_blocks);
    row.cells.push_back(std::move(cell));
    table.rows.push_back(std::move(row));
    return docx_parse::make_block(std::move(table));
}

BlockContent control_of(std::vector<BlockContent> blocks) {
    docx_parse::BlockSdt sdt;
    sdt.content = std::move(blocks);
    return docx_parse::make_block(std::move(sdt));
}

// n + 1 as eight uppercase hex digits: id_of(0) is "00000001" and id_of(9) is "0000000A".
std::string id_of(std::size_t n) {
    return fmt::format("{:08X}", n + 1);
}

// Paragraphs in the body, in table cells and in a table inside a block
// content control, with the sections holding copies of them as the reader
// makes them: `count` paragraphs in all.
ParsedDocument mixed_document(std::size_t count) {
    ParsedDocument document;
    auto& blocks = document.document.content;
    std::size_t n = 0;
    while (n < count) {
        // In each cycle of seven IDs, n % 7 of 0, 1, 2 and 6 gives a body paragraph, 3 gives a
        // table cell holding paragraphs n and n+1 (n+1 empty, so n % 7 == 4 never comes up as a
        // case), and 5 gives a control around a table. For 1000: 994 to 996 are body paragraphs,
        // 997 and 998 a table, 999 a control, ending at exactly 1000.
        switch (n % 7) {
            case 3:
                blocks.push_back(
                    table_of({docx_parse::make_block(text_paragraph(id_of(n), "cell")),
                              docx_parse::make_block(text_paragraph(id_of(n + 1), ""))}));
                n += 2;
                break;
            case 5:
                blocks.push_back(control_of({table_of(
                    {docx_parse::make_block(text_paragraph(id_of(n), "in a control"))})}));
                n += 1;
                break;
            default:
                blocks.push_back(docx_parse::make_block(text_paragraph(id_of(n), "body text")));
                n += 1;
        }
    }
    // Each section gets a copy of half of the blocks, so an edit must reach both the body content
    // and the section copy.
    const std::size_t half = blocks.size() / 2;
    docx_parse::Section first, second;
    first.content.assign(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(half));
    second.content.assign(blocks.begin() + static_cast<std::ptrdiff_t>(half), blocks.end());
    document.document.sections = std::vector<docx_parse::Section>{first, second};
    return document;
}

std::vector<std::string> body_ids(const ParsedDocument& document) {
    std::vector<const Paragraph*> paragraphs;
    // The paragraphs in document order, taken from inside tables and controls as well.
    docx_parse::collect_paragraphs(document.document.content, paragraphs);
    std::vector<std::string> ids;
    for (const Paragraph* p : paragraphs) ids.push_back(*p->paraId);
    return ids;
}

TEST(BodyParagraphIndex, KeptAcrossEditsGivesTheModelOfFreshLookups) {
    ParsedDocument kept = mixed_document(1000);
    ParsedDocument fresh = kept;
    ParaIdRenameMap kept_renames, fresh_renames;
    BodyParagraphIndex index;
    const std::vector<std::string> ids = body_ids(kept);
    ASSERT_EQ(ids.size(), 1000u);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Every ninth edit asks for empty text, and some of those land on paragraphs that are
        // already empty.
        const std::string text = i % 9 == 4 ? "" : fmt::format("new {}", i);
        // `kept` reuses one index across all edits; `fresh` uses the overload without one, which
        // looks each paragraph up afresh.
        auto a =
            docx_edit::replace_paragraph_text(kept, kept_renames, index, INDEX_EDIT_CONTEXT, ids[i], text);
        auto b = docx_edit::replace_paragraph_text(fresh, fresh_renames, INDEX_EDIT_CONTEXT, ids[i], text);
        // The two must succeed or fail together, and a failure must give the same text.
        ASSERT_EQ(a.has_value(), b.has_value()) << ids[i];
        if (!a) {
            EXPECT_EQ(a.error().message(), b.error().message()) << ids[i];
        }
    }
    EXPECT_TRUE(kept.document == fresh.document);
    // Every edit reached the body and the section holding the paragraph.
    std::vector<const Paragraph*> in_sections;
    for (const auto& section : *kept.document.sections)
        docx_parse::collect_paragraphs(section.content, in_sections);
    ASSERT_EQ(in_sections.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string shown = docx_parse::paragraph_plain_text(in_sections[i]->content);
        // Any other shown text must be the one asked for, which proves the section copies were
        // edited as well.
        if (shown.empty()) continue;  // emptied, or empty and left so
        EXPECT_EQ(shown, fmt::format("new {}", i)) << ids[i];
    }
}

// "0000000A" is held by a body paragraph and by a cell paragraph. "0000000C" lies in a table
// inside a control.
TEST(BodyParagraphIndex, RefusalsKeepTheirTexts) {
    ParsedDocument document;
    document.document.content = {
        docx_parse::make_block(text_paragraph("0000000A", "body")),
        table_of({docx_parse::make_block(text_paragraph("0000000A", "cell"))}),
        control_of({table_of({docx_parse::make_block(text_paragraph("0000000C", "deep"))})}),
    };
    ParaIdRenameMap renames;
    BodyParagraphIndex index;
    const auto edit = [&](std::string_view id) {
        auto outcome =
            docx_edit::replace_paragraph_text(document, renames, index, INDEX_EDIT_CONTEXT, id, "x");
        return outcome ? std::string("ok") : outcome.error().message();
    };
    EXPECT_EQ(edit("0000000A"), "more than one paragraph has the ID 0000000A");
    EXPECT_EQ(edit("0000000B"), "paragraph 0000000B was not found");
    // IDs are compared byte for byte, so a lower-case hex digit finds nothing.
    EXPECT_EQ(edit("0000000c"), "paragraph 0000000c was not found");  // byte for byte
    EXPECT_EQ(edit("0000000C"), "ok");
    // A successful edit in between leaves the duplicate refusal as it was.
    EXPECT_EQ(edit("0000000A"), "more than one paragraph has the ID 0000000A");
}

TEST(BodyParagraphIndex, ARefusedEditChangesNothing) {
    ParsedDocument document = mixed_document(20);
    Paragraph two_runs = text_paragraph("0000FFFF", "one");
    // The paragraph holds the same run twice.
    two_runs.content.push_back(two_runs.content.front());
    document.document.content.push_back(docx_parse::make_block(two_runs));
    ParaIdRenameMap renames;
    BodyParagraphIndex index;
    // This succeeds before the snapshot, so the refusals below meet an index that has already been
    // used.
    ASSERT_TRUE(
        docx_edit::replace_paragraph_text(document, renames, index, INDEX_EDIT_CONTEXT, id_of(0), "a"));
    const ParsedDocument before = document;
    for (const auto& [id, text] : std::vector<std::pair<std::string, std::string>>{
             {"0000FFFF", "x"}, {id_of(1), "line\nbreak"}, {id_of(4), ""}, {"FFFFFFF0", "x"}}) {
        EXPECT_FALSE(docx_edit::replace_paragraph_text(document, renames, index, INDEX_EDIT_CONTEXT, id, text))
            << id;
        // After each refusal the whole document is unchanged.
        EXPECT_TRUE(document.document == before.document) << id;
    }
    ASSERT_TRUE(
        docx_edit::replace_paragraph_text(document, renames, index, INDEX_EDIT_CONTEXT, id_of(2), "b"));
    // The first three blocks are body paragraphs, so block 2 holds id_of(2).
    EXPECT_EQ(docx_parse::paragraph_plain_text(
                  std::get<docx_parse::Shared<Paragraph>>(document.document.content[2].value)
                      .get()
                      .content),
              "b");
}

TEST(BodyParagraphIndex, AChangedBodyIsLookedAtAgain) {
    ParsedDocument document = mixed_document(10);
    ParaIdRenameMap renames;
    BodyParagraphIndex index;
    ASSERT_TRUE(
        docx_edit::replace_paragraph_text(document, renames, index, INDEX_EDIT_CONTEXT, id_of(0), "a"));
    // Blocks moved and added without the index being told: it finds the
    // paragraph at its new place, and sees the ID now held twice.
    auto& blocks = document.document.content;
    // id_of(0) now sits in block 1.
    std::swap(blocks[0], blocks[1]);
    ASSERT_TRUE(
        docx_edit::replace_paragraph_text(document, renames, index, INDEX_EDIT_CONTEXT, id_of(0), "b"));
    EXPECT_EQ(docx_parse::paragraph_plain_text(
                  std::get<docx_parse::Shared<Paragraph>>(blocks[1].value).get().content),
              "b");
    // A second paragraph with id_of(0) is appended, so the next edit must be refused as a
    // duplicate.
    blocks.push_back(docx_parse::make_block(text_paragraph(id_of(0), "again")));
    auto twice =
        docx_edit::replace_paragraph_text(document, renames, index, INDEX_EDIT_CONTEXT, id_of(0), "c");
    ASSERT_FALSE(twice);
    EXPECT_EQ(twice.error().message(),
              fmt::format("more than one paragraph has the ID {}", id_of(0)));
}

TEST(BodyParagraphIndex, TrackedEditsTakeTheNextRevisionNumbers) {
    ParsedDocument document = mixed_document(8);
    ParaIdRenameMap renames;
    BodyParagraphIndex index;
    const EditContext tracked{"A", "2026-12-13T00:00:00Z", true, docx_edit::EditOrigin::Local};
    // Gathers the revision id of each content item in the paragraphs with that ID; after a tracked
    // edit every item is a tracked inline.
    const auto numbers_of = [&](std::string_view id) {
        std::vector<const Paragraph*> paragraphs;
        docx_parse::collect_paragraphs(document.document.content, paragraphs);
        std::vector<double> numbers;
        for (const Paragraph* p : paragraphs)
            if (p->paraId == id)
                for (const ParagraphContent& item : p->content)
                    numbers.push_back(
                        platform::get_unboxed<docx_parse::TrackedInline>(item.value).info.id);
        return numbers;
    };
    // A replacement is an insertion and a deletion; filling an empty
    // paragraph an insertion alone.
    const std::vector<std::pair<std::size_t, std::vector<double>>> edits = {
        {0, {0, 1}}, {4, {2}}, {1, {3, 4}}, {6, {5, 6}}};
    // The numbers go on across paragraphs: id_of(0) takes 0 and 1, id_of(4), which is empty, takes
    // only 2, and then id_of(1) takes 3 and 4.
    for (const auto& [n, expected] : edits) {
        ASSERT_TRUE(docx_edit::replace_paragraph_text(document, renames, index, tracked, id_of(n),
                                                      "tracked"));
        EXPECT_EQ(numbers_of(id_of(n)), expected) << id_of(n);
    }
}

}  // namespace
