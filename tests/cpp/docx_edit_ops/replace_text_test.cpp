/*
 * Tests `replace_paragraph_text`, which finds one paragraph by its exact paraId and rewrites its
 * text in place. Helpers build parsed models from runs, paragraphs, one-cell tables and a
 * document. The tests check range offsets counted per character (two for a character beyond the
 * basic plane), kept run and paragraph formatting, and when the text gets a preserve flag.
 * Refusals must leave both the model and the rename map untouched. Blocks are shared between
 * holders, so the edit must copy only the path to the edited paragraph while section copies follow
 * it. Entries for the edited paragraph leave the rename map, and tracked edits wrap text in
 * numbered insertion and deletion changes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docx_edit/errors/message_exception.hpp"
#include "docx_edit/replace_text/replace_paragraph_text.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package_parts/paragraph_text.hpp"
#include "support/zip_fixture.hpp"

using docx_edit::EditContext;
using docx_edit::EditOutcome;
using docx_edit::ExceptionClass;
using docx_edit::TextAddress;
using docx_parse::BlockContent;
using docx_parse::Paragraph;
using docx_parse::ParagraphContent;
using docx_parse::ParagraphContentList;
using docx_parse::ParaIdRenameMap;
using docx_parse::ParsedDocument;
using ModelRun = docx_parse::Run;
using docx_parse::RunText;
using docx_parse::TrackedInline;

namespace {

// The run gets exactly one `RunText` item with its second field unset. Formatting is optional and
// left empty by default.
ModelRun text_run(std::string text, std::optional<docx_parse::TextFormatting> formatting = {}) {
    ModelRun run;
    run.formatting = std::move(formatting);
    run.content.emplace_back(RunText{std::move(text), std::nullopt});
    return run;
}

// Only the ID and content are set, so paragraph formatting stays empty unless a test assigns it.
Paragraph paragraph(std::string id, ParagraphContentList content = {}) {
    Paragraph p;
    p.paraId = std::move(id);
    p.content = std::move(content);
    return p;
}

// Puts the paragraph one level down, in the only cell of a one-row table, so lookups must descend
// into table cells.
BlockContent table_with(Paragraph cell_paragraph) {
    docx_parse::Table table;
    docx_parse::TableRow row;
    docx_parse::TableCell cell;
    cell.content.push_back(docx_parse::make_block(std::move(cell_paragraph)));
    row.cells.push_back(std::move(cell));
    table.rows.push_back(std::move(row));
    return docx_parse::make_block(std::move(table));
}

// Fills only the main block list; sections stay unset unless a test adds them.
ParsedDocument document_of(std::vector<BlockContent> blocks) {
    ParsedDocument document;
    document.document.content = std::move(blocks);
    return document;
}

// `collect_paragraphs` flattens the blocks, including table cells, and the first paragraph with a
// matching ID wins. With no match it throws instead of returning a dangling reference.
const Paragraph& find(const std::vector<BlockContent>& blocks, std::string_view id) {
    std::vector<const Paragraph*> all;
    docx_parse::collect_paragraphs(blocks, all);
    for (const Paragraph* p : all)
        if (p->paraId && *p->paraId == id) return *p;
    throw std::runtime_error("no such paragraph in the test document");
}

// EXPECT rather than ASSERT lets the test go on. `at` and `std::get` still throw if the paragraph
// is empty or its first item is not a run.
const ModelRun& only_run(const Paragraph& p) {
    EXPECT_EQ(p.content.size(), 1u);
    return std::get<ModelRun>(p.content.at(0).value);
}

const RunText& only_text(const ModelRun& run) {
    EXPECT_EQ(run.content.size(), 1u);
    return std::get<RunText>(run.content.at(0));
}

// Untracked with Local origin; the tracked tests build their own context.
const EditContext CONTEXT{"python", "1970-01-01T00:00:00.000Z", false,
                          docx_edit::EditOrigin::Local};

// Each call uses a fresh, empty rename map. Tests that inspect renames call
// `replace_paragraph_text` directly.
std::expected<EditOutcome, docx_edit::EngineError> replace(ParsedDocument& document,
                                                           std::string_view id,
                                                           std::string_view text,
                                                           const EditContext& context = CONTEXT) {
    ParaIdRenameMap renames;
    return docx_edit::replace_paragraph_text(document, renames, context, id, text);
}

}  // namespace

TEST(ReplaceText, RewritesTheRunAndKeepsItsFormatting) {
    docx_parse::TextFormatting bold;
    bold.bold = true;
    ModelRun hello = text_run("Hello", bold);
    // A single default property change gives the test something to compare, so it can see whether
    // the list survives the rewrite.
    hello.propertyChanges = std::vector<docx_parse::RunPropertyChange>{{}};
    Paragraph p = paragraph("1A2B3C4D", {{hello}});
    p.formatting = docx_parse::ParagraphFormatting{};
    p.formatting->styleId = "Heading1";
    auto document = document_of({docx_parse::make_block(p)});

    // An untracked rewrite creates no paragraph IDs and no revisions. The range runs from 0 to 5
    // in the body story, matching the five characters of "World".
    auto outcome = replace(document, "1A2B3C4D", "World");
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_TRUE(outcome->new_para_ids.empty());
    EXPECT_TRUE(outcome->revision_ids.empty());
    ASSERT_TRUE(outcome->range);
    EXPECT_EQ(outcome->range->first, (TextAddress{"body", "1A2B3C4D", 0}));
    EXPECT_EQ(outcome->range->second, (TextAddress{"body", "1A2B3C4D", 5}));

    const Paragraph& edited = find(document.document.content, "1A2B3C4D");
    const ModelRun& run = only_run(edited);
    EXPECT_EQ(only_text(run), (RunText{"World", std::nullopt}));
    EXPECT_EQ(run.formatting, bold);
    EXPECT_EQ(run.propertyChanges, hello.propertyChanges);
    EXPECT_EQ(edited.formatting, p.formatting);
}

TEST(ReplaceText, RangesAndRunsByText) {
    // `end` is the expected range end offset. The second `RunText` field in `after` is true only
    // when the text starts or ends with a space, no-break space or tab.
    struct Case {
        const char* name;
        ParagraphContentList before;
        std::string text;
        std::uint32_t end;
        std::optional<RunText> after;  // none: no runs left
    };
    const Case cases[] = {
        {"beyond the basic plane",
         {{text_run("old")}},
         "a\xF0\x9F\x98\x80",
         3,
         RunText{"a\xF0\x9F\x98\x80", std::nullopt}},
        {"one astral character",
         {{text_run("old")}},
         "\xF0\x9F\x98\x80",
         2,
         RunText{"\xF0\x9F\x98\x80", std::nullopt}},
        {"emptied", {{text_run("abc")}}, "", 0, std::nullopt},
        {"into an empty paragraph", {}, "x", 1, RunText{"x", std::nullopt}},
        {"a run without items", {{ModelRun{}}}, "x", 1, RunText{"x", std::nullopt}},
        {"tab kept in the text", {{text_run("a")}}, "a\tb", 3, RunText{"a\tb", std::nullopt}},
        {"leading blank", {}, " x", 2, RunText{" x", true}},
        {"trailing blank", {}, "x ", 2, RunText{"x ", true}},
        {"trailing no-break space", {}, "x\xC2\xA0", 2, RunText{"x\xC2\xA0", true}},
        {"trailing tab", {}, "x\t", 2, RunText{"x\t", true}},
        {"blanks between words", {}, "a  b", 4, RunText{"a  b", std::nullopt}},
        // Bytes that are not UTF-8 are stored as the replacement character.
        {"malformed bytes", {}, "a\xC3", 2, RunText{"a\xEF\xBF\xBD", std::nullopt}},
    };
    // Every case starts from a fresh one-paragraph document, and the start offset is always 0.
    // Example: "a" plus one character beyond the basic plane ends at 1 + 2 = 3.
    for (const Case& c : cases) {
        auto document = document_of({docx_parse::make_block(paragraph("00000001", c.before))});
        auto outcome = replace(document, "00000001", c.text);
        ASSERT_TRUE(outcome) << c.name << ": " << outcome.error().message();
        EXPECT_EQ(outcome->range->first.offset, 0u) << c.name;
        EXPECT_EQ(outcome->range->second.offset, c.end) << c.name;
        const Paragraph& edited = find(document.document.content, "00000001");
        if (!c.after) {
            EXPECT_TRUE(edited.content.empty()) << c.name;
            continue;
        }
        const ModelRun& run = only_run(edited);
        EXPECT_EQ(only_text(run), *c.after) << c.name;
        // When the paragraph had no run before, the new run must not invent formatting or property
        // changes.
        if (c.before.empty()) {
            EXPECT_FALSE(run.formatting) << c.name;
            EXPECT_FALSE(run.propertyChanges) << c.name;
        }
    }
}

// Each refusal must return an error of the given class and message, keeping the paragraph's
// content and the rename map exactly as they were. ID matching is case-sensitive. Runs holding
// more than one text item, hyperlinks and multiple runs are unsupported. Line breaks of any kind,
// and other control characters (reported with code point and offset), are edit errors.
TEST(ReplaceText, RefusalsLeaveTheModelAlone) {
    docx_parse::Hyperlink link;
    link.children.push_back(docx_parse::InlineNode{text_run("site")});
    ModelRun with_tab = text_run("a");
    with_tab.content.emplace_back(docx_parse::RunTab{});
    const std::string breaks = "inserted text may not contain paragraph or line breaks";
    struct Case {
        const char* name;
        ParagraphContentList content;
        std::string id;
        std::string text;
        ExceptionClass exception;
        std::string message;
    };
    const Case cases[] = {
        {"unknown ID",
         {{text_run("x")}},
         "0000BEEF",
         "y",
         ExceptionClass::KeyError,
         "paragraph 0000BEEF was not found"},
        {"ID in another case",
         {{text_run("x")}},
         "0000abcd",
         "y",
         ExceptionClass::KeyError,
         "paragraph 0000abcd was not found"},
        {"a tab item",
         {{with_tab}},
         "0000ABCD",
         "y",
         ExceptionClass::UnsupportedEditError,
         "paragraph 0000ABCD is not a plain single-run paragraph"},
        {"a hyperlink",
         {{link}},
         "0000ABCD",
         "y",
         ExceptionClass::UnsupportedEditError,
         "paragraph 0000ABCD is not a plain single-run paragraph"},
        {"two runs",
         {{text_run("a")}, {text_run("b")}},
         "0000ABCD",
         "y",
         ExceptionClass::UnsupportedEditError,
         "paragraph 0000ABCD is not a plain single-run paragraph"},
        {"line feed", {{text_run("x")}}, "0000ABCD", "a\nb", ExceptionClass::EditError, breaks},
        {"line separator",
         {{text_run("x")}},
         "0000ABCD",
         "a\xE2\x80\xA8",
         ExceptionClass::EditError,
         breaks},
        {"form feed",
         {{text_run("x")}},
         "0000ABCD",
         "a\fb",
         ExceptionClass::EditError,
         "character U+000C at offset 1 of the inserted text "
         "cannot be stored in a document"},
        {"escape",
         {{text_run("x")}},
         "0000ABCD",
         "\x1B[0m",
         ExceptionClass::EditError,
         "character U+001B at offset 0 of the inserted text "
         "cannot be stored in a document"},
        {"empty into empty", {}, "0000ABCD", "", ExceptionClass::EditError, "the range is empty"},
    };
    for (const Case& c : cases) {
        auto document = document_of({docx_parse::make_block(paragraph("0000ABCD", c.content))});
        // The map names the target paragraph, so a refusal that dropped the entry would show up in
        // the comparison below.
        ParaIdRenameMap renames{{0, {"0000ABCD", "00000001"}}};
        const ParaIdRenameMap renames_before = renames;
        auto outcome = docx_edit::replace_paragraph_text(document, renames, CONTEXT, c.id, c.text);
        ASSERT_FALSE(outcome) << c.name;
        EXPECT_EQ(outcome.error().message(), c.message) << c.name;
        EXPECT_EQ(docx_edit::exception_class_of(outcome.error()), c.exception) << c.name;
        const Paragraph& kept = find(document.document.content, "0000ABCD");
        // Comparing both the item count and the plain text catches partial rewrites that keep the
        // number of runs.
        EXPECT_EQ(kept.content.size(), c.content.size()) << c.name;
        EXPECT_EQ(docx_parse::paragraph_plain_text(kept.content),
                  docx_parse::paragraph_plain_text(c.content))
            << c.name;
        EXPECT_EQ(renames, renames_before) << c.name;
    }
}

// The same ID in the body and inside a table cell is refused as a KeyError before anything is
// edited. The lookup therefore covers cells and checks that the ID is unique.
TEST(ReplaceText, AnIdHeldTwiceIsRefused) {
    auto document = document_of({docx_parse::make_block(paragraph("0000ABCD", {{text_run("a")}})),
                                 table_with(paragraph("0000ABCD", {{text_run("b")}}))});
    auto outcome = replace(document, "0000ABCD", "c");
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message(), "more than one paragraph has the ID 0000ABCD");
    EXPECT_EQ(docx_edit::exception_class_of(outcome.error()), ExceptionClass::KeyError);
}

// The snapshot shares the blocks with the document. The edit must copy the table, row, cell and
// paragraph on its path instead of changing them in place, or the snapshot would read "new". A
// cell paragraph still reports the "body" story.
TEST(ReplaceText, CellParagraphEditedWithoutTouchingSharedCopies) {
    auto document = document_of({docx_parse::make_block(paragraph("00000001", {{text_run("a")}})),
                                 table_with(paragraph("00000002", {{text_run("old")}}))});
    // Another holder of the same blocks, as views and exports keep them.
    const std::vector<BlockContent> snapshot = document.document.content;

    auto outcome = replace(document, "00000002", "new");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->range->first.story, "body");
    EXPECT_EQ(docx_parse::paragraph_plain_text(find(document.document.content, "00000002").content),
              "new");
    EXPECT_EQ(docx_parse::paragraph_plain_text(find(snapshot, "00000002").content), "old");
}

// A table not on the path to the edited paragraph stays the very same shared object, so the edit
// copies only what it changes.
TEST(ReplaceText, TablesOnlyPassedOverStayShared) {
    auto document = document_of({table_with(paragraph("00000001", {{text_run("a")}})),
                                 docx_parse::make_block(paragraph("00000002", {{text_run("b")}}))});
    const std::vector<BlockContent> snapshot = document.document.content;

    ASSERT_TRUE(replace(document, "00000002", "new"));
    const auto& table = std::get<docx_parse::Shared<docx_parse::Table>>(snapshot[0].value);
    EXPECT_TRUE(table.same_as(
        std::get<docx_parse::Shared<docx_parse::Table>>(document.document.content[0].value)));
}

// Sections hold their own copies of blocks. A section containing the edited paragraph, here inside
// a table, gets the new text while its other paragraphs stay as they were. A section without a
// copy keeps its single block.
TEST(ReplaceText, SectionCopiesFollowTheEdit) {
    Paragraph edited = paragraph("00000002", {{text_run("old")}});
    auto document = document_of({docx_parse::make_block(edited)});
    docx_parse::Section with_copy;
    with_copy.content.push_back(docx_parse::make_block(paragraph("00000001", {{text_run("a")}})));
    with_copy.content.push_back(table_with(edited));
    docx_parse::Section without_copy;
    without_copy.content.push_back(docx_parse::make_block(paragraph("00000003")));
    document.document.sections = std::vector<docx_parse::Section>{with_copy, without_copy};

    ASSERT_TRUE(replace(document, "00000002", "new"));
    const auto& sections = *document.document.sections;
    EXPECT_EQ(docx_parse::paragraph_plain_text(find(sections[0].content, "00000002").content),
              "new");
    EXPECT_EQ(docx_parse::paragraph_plain_text(find(sections[0].content, "00000001").content), "a");
    EXPECT_EQ(sections[1].content.size(), 1u);
}

TEST(ReplaceText, EditedParagraphLeavesTheRenameMap) {
    auto document = document_of({docx_parse::make_block(paragraph("0A000001", {{text_run("a")}})),
                                 docx_parse::make_block(paragraph("0B000002", {{text_run("b")}}))});
    // Both entries point to the same fresh ID. Only entry 1, naming the edited paragraph, is
    // removed, and entry 0 survives despite the shared fresh ID.
    ParaIdRenameMap renames{{0, {"0A000001", "12345678"}}, {1, {"0B000002", "12345678"}}};
    ASSERT_TRUE(docx_edit::replace_paragraph_text(document, renames, CONTEXT, "0B000002", "c"));
    EXPECT_EQ(renames, (ParaIdRenameMap{{0, {"0A000001", "12345678"}}}));
}

TEST(ReplaceText, OpenedPackageWithARepeatedId) {
    const std::string body =
        "<w:p w14:paraId=\"1A2B3C4D\"><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr>"
        "<w:r><w:rPr><w:b/></w:rPr><w:t>Hello</w:t></w:r></w:p>"
        "<w:p w14:paraId=\"1A2B3C4D\"><w:r><w:t>Again</w:t></w:r></w:p>";
    const std::string package =
        tdx_test::make_docx({{"word/document.xml", tdx_test::document_xml(body)}});
    // The package holds two paragraphs with one ID. After `assign_fresh_para_ids` exactly one gets
    // a fresh ID, recorded as the map's only entry.
    auto parsed = docx_parse::read_package(package, {}, docx_parse::ParseLimits::defaults());
    ASSERT_TRUE(parsed);
    ParaIdRenameMap renames;
    docx_parse::assign_fresh_para_ids(parsed->document.content, parsed->packageEntries, renames);
    ASSERT_EQ(renames.size(), 1u);
    const std::string fresh = renames.begin()->second.fresh_id;

    // Editing by the original ID reaches the paragraph that kept it and leaves its style and bold
    // formatting on the new run.
    auto first = docx_edit::replace_paragraph_text(*parsed, renames, CONTEXT, "1A2B3C4D", "World");
    ASSERT_TRUE(first) << first.error().message();
    const ModelRun& run = only_run(find(parsed->document.content, "1A2B3C4D"));
    EXPECT_EQ(only_text(run).text, "World");
    ASSERT_TRUE(run.formatting);
    EXPECT_EQ(run.formatting->bold, true);
    EXPECT_EQ(renames.size(), 1u);  // the first paragraph had no rename entry

    // Editing by the fresh ID reaches the renamed paragraph and removes its entry, which empties
    // the map.
    ASSERT_TRUE(docx_edit::replace_paragraph_text(*parsed, renames, CONTEXT, fresh, "Fresh"));
    EXPECT_TRUE(renames.empty());
    EXPECT_EQ(docx_parse::paragraph_plain_text(find(parsed->document.content, fresh).content),
              "Fresh");
}

TEST(ReplaceText, TrackedRewriteKeepsTheDeletionAsADeletion) {
    docx_parse::TextFormatting italic;
    italic.italic = true;
    Paragraph earlier = paragraph("00000001");
    // This insertion in another paragraph has change number 5, so the edit must number its own
    // changes after it.
    TrackedInline older{docx_parse::TrackedInlineKind::Insertion, {5, "Someone", std::nullopt}, {}};
    earlier.content.push_back(ParagraphContent{older});
    // Tracked context: author "A", the given timestamp, Agent origin.
    const EditContext tracked{"A", "2026-12-13T00:00:00Z", true, docx_edit::EditOrigin::Agent};

    struct Case {
        const char* name;
        ParagraphContentList before;
        std::string text;
        std::vector<std::pair<docx_parse::TrackedInlineKind, std::string>>
            after;  // change type, text
    };
    // Insertion always comes before deletion. For "replacement" that gives insertion 6 with
    // "World", then deletion 7 with "Hello". A one-sided edit gets a single change numbered 6.
    const Case cases[] = {
        {"replacement",
         {{text_run("Hello", italic)}},
         "World",
         {{docx_parse::TrackedInlineKind::Insertion, "World"},
          {docx_parse::TrackedInlineKind::Deletion, "Hello"}}},
        {"into an empty paragraph", {}, "x", {{docx_parse::TrackedInlineKind::Insertion, "x"}}},
        {"emptied",
         {{text_run("gone", italic)}},
         "",
         {{docx_parse::TrackedInlineKind::Deletion, "gone"}}},
    };
    for (const Case& c : cases) {
        auto document = document_of({docx_parse::make_block(earlier),
                                     docx_parse::make_block(paragraph("00000002", c.before))});
        auto outcome = replace(document, "00000002", c.text, tracked);
        ASSERT_TRUE(outcome) << c.name << ": " << outcome.error().message();
        // Whatever the number of changes, the outcome reports the single revision ID "1:0".
        EXPECT_EQ(outcome->revision_ids, std::vector<std::string>{"1:0"}) << c.name;

        const Paragraph& edited = find(document.document.content, "00000002");
        ASSERT_EQ(edited.content.size(), c.after.size()) << c.name;
        double number = 6;  // past the change already in the body
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            const auto& change = platform::get_unboxed<TrackedInline>(edited.content[i].value);
            EXPECT_EQ(change.type, c.after[i].first) << c.name;
            // Every change carries the context's author and timestamp and the next number in
            // sequence.
            EXPECT_EQ(change.info,
                      (docx_parse::TrackedChangeInfo{number++, "A", tracked.timestamp}))
                << c.name;
            ASSERT_EQ(change.content.size(), 1u);
            const ModelRun& run = std::get<ModelRun>(change.content[0].value);
            EXPECT_EQ(only_text(run).text, c.after[i].second) << c.name;
            // When an old run existed, the inserted run as well as the deleted one carries its
            // italic formatting.
            if (!c.before.empty()) {
                EXPECT_EQ(run.formatting, italic) << c.name;
            }
        }
    }
}
