/*
 * Tests the passes that run after a document is read: cutting UTF-8 text to a UTF-16 unit budget,
 * marking paragraphs whose paraId repeats an earlier one, splitting body blocks into per-section
 * index ranges, and dropping notes whose id repeats. Small builders make paragraphs, notes and
 * fake body records so each pass can be driven directly. The paraId tests pass one ParaIdSet
 * through every call, so what a story gets marked depends on every story walked before it. Some
 * tests keep a second copy of the block vector and check that it stays unchanged when the passes
 * edit shared content.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/model/note.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/post_read/repeated_note_ids.hpp"
#include "docx_parse/post_read/repeated_para_ids.hpp"
#include "docx_parse/post_read/section_ranges.hpp"
#include "docx_parse/post_read/utf16_truncation.hpp"

namespace docx_parse {
namespace {

// Builds a paragraph block; closes_section gives it an empty SectionProperties, which is the
// marker section_block_ranges uses to end a section.
BlockContent paragraph(std::optional<std::string> para_id, bool closes_section = false) {
    Paragraph p;
    p.paraId = std::move(para_id);
    if (closes_section) p.sectionProperties = SectionProperties{};
    return make_block(std::move(p));
}

// Reads the mark set by the repeated-paraId pass, with an unset mark counting as false; the block
// must be a paragraph, since the result of as_paragraph is dereferenced.
bool marked(const BlockContent& block) {
    return as_paragraph(block)->repeatedParaId.value_or(false);
}

std::vector<bool> marks(const std::vector<BlockContent>& blocks) {
    std::vector<bool> out;
    for (const BlockContent& b : blocks) out.push_back(marked(b));
    return out;
}

// The id is a double, so the tests can use -1 for a separator and -0.0 to show that it matches 0.
Note note(double id, std::vector<BlockContent> content = {}, std::string type = "footnote") {
    Note n;
    n.type = std::move(type);
    n.id = id;
    n.content = std::move(content);
    return n;
}

TEST(Utf16Truncation, KeepsWholeCharactersWithinTheLimit) {
    // Plain ASCII takes one unit per byte, so it is cut at exactly the limit.
    EXPECT_EQ(truncate_to_utf16_units(std::string(300, 'a'), 255), std::string(255, 'a'));
    // U+1F600 would bring the count to 256: the copy ends before it even
    // though the next character would fit.
    const std::string text = std::string(254, 'a') + "\xF0\x9F\x98\x80" + "b";
    EXPECT_EQ(truncate_to_utf16_units(text, 255), std::string(254, 'a'));
    // With a limit of 256 the four-byte character, which is two UTF-16 units, fits: 254 + 2 = 256.
    EXPECT_EQ(truncate_to_utf16_units(text, 256), std::string(254, 'a') + "\xF0\x9F\x98\x80");
    // A two-byte UTF-8 character counts as one unit, so a limit of 2 keeps it and the 't' but not
    // the second two-byte character.
    EXPECT_EQ(truncate_to_utf16_units("\xC3\xA9t\xC3\xA9", 2), "\xC3\xA9t");
    // A zero limit gives an empty string.
    EXPECT_EQ(truncate_to_utf16_units("abc", 0), "");
}

TEST(RepeatedParaIds, WithinOneStory) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> ids;
        std::vector<bool> marked;
    };
    // Only ids of exactly eight hex digits with the high bit clear take part, letter case is
    // ignored, and the first occurrence of an id is never marked.
    const Case cases[] = {
        {"second of two equal", {"0000000A", "0000000A", "0000000B"}, {false, true, false}},
        {"hex case is one value", {"1a2b3c4d", "1A2B3C4D"}, {false, true}},
        {"high bit refused", {"80000000", "80000000"}, {false, false}},
        {"seven digits refused", {"1234567", "1234567"}, {false, false}},
        {"absent ids", {std::nullopt, std::nullopt}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BlockContent> blocks;
        for (const auto& id : c.ids) blocks.push_back(paragraph(id));
        // A fresh set for each case, so ids from one case cannot mark paragraphs in the next.
        ParaIdSet seen;
        mark_repeated_para_ids_in_blocks(blocks, seen);
        EXPECT_EQ(marks(blocks), c.marked);
    }
}

TEST(RepeatedParaIds, ContentControlsAreEnteredAndSharedParagraphsCopied) {
    std::vector<BlockContent> body{paragraph("00000001")};
    BlockSdt sdt;
    sdt.content.push_back(paragraph("00000001"));
    body.push_back(make_block(std::move(sdt)));
    // This copy shares the content control with body, so marking the inner paragraph through body
    // must not show through here.
    const std::vector<BlockContent> other_holder = body;

    ParaIdSet seen;
    mark_repeated_para_ids_in_blocks(body, seen);
    // The inner paragraph repeats the outer 00000001, so the walk must go inside content controls
    // to mark it.
    const auto& inner = std::get<Shared<BlockSdt>>(body[1].value)->content;
    EXPECT_TRUE(marked(inner[0]));
    const auto& untouched = std::get<Shared<BlockSdt>>(other_holder[1].value)->content;
    EXPECT_FALSE(marked(untouched[0]));
}

TEST(RepeatedParaIds, StoriesInReadingOrder) {
    std::vector<BlockContent> body{paragraph("00000001")};
    std::vector<HeaderFooterEntry> headers(1);
    headers[0].story.content.push_back(paragraph("00000001"));
    headers[0].story.content.push_back(paragraph("00000002"));
    std::vector<Note> footnotes;
    footnotes.push_back(note(1, {paragraph("00000003")}));
    std::vector<Note> separators;
    separators.push_back(note(-1, {paragraph("00000003")}));
    std::vector<Note> endnotes;
    endnotes.push_back(note(1, {paragraph("00000002")}, "endnote"));

    // The marks show the order of the walk: the header's 00000001 repeats the body, the endnote's
    // 00000002 repeats the header, and the separator's 00000003 repeats the footnote. Stories
    // passed as null are skipped.
    mark_repeated_para_ids({.body = &body,
                            .sections = {},
                            .headers = &headers,
                            .footers = nullptr,
                            .footnotes = &footnotes,
                            .endnotes = &endnotes,
                            .footnote_separators = &separators,
                            .endnote_separators = nullptr});
    EXPECT_FALSE(marked(body[0]));  // the body is never marked for a later story
    EXPECT_EQ(marks(headers[0].story.content), (std::vector<bool>{true, false}));
    EXPECT_FALSE(marked(footnotes[0].content[0]));
    EXPECT_TRUE(marked(endnotes[0].content[0]));
    EXPECT_TRUE(marked(separators[0].content[0]));  // separators come after all notes
}

TEST(SectionRanges, BoundariesFromSectionClosingParagraphs) {
    struct Case {
        const char* name;
        std::vector<bool> closes;
        std::size_t sections;
        std::vector<SectionRange> ranges;
    };
    // A section ends after each paragraph that carries section properties, and the last section
    // runs to the end of the body. Example: a close at index 1 of 5 blocks gives {0,2} and {2,5}.
    // With no closing paragraph the first section takes every block and later ones are empty; with
    // zero sections the result is empty.
    const Case cases[] = {
        {"break after the second block", {false, true, false, false, false}, 2, {{0, 2}, {2, 5}}},
        {"last block closes the last section", {false, true, false, true}, 2, {{0, 2}, {2, 4}}},
        {"surplus sections are empty at the end",
         {false, false, false},
         3,
         {{0, 3}, {3, 3}, {3, 3}}},
        {"empty body", {}, 1, {{0, 0}}},
        {"no sections", {true}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BlockContent> blocks;
        // Only the closing flag matters here, so the paraIds are left absent.
        for (bool closes : c.closes) blocks.push_back(paragraph(std::nullopt, closes));
        EXPECT_EQ(section_block_ranges(blocks, c.sections), c.ranges);
    }
}

// Stands in for the document body record: the pass needs only its content
// and its sections.
struct FakeSection {
    std::vector<BlockContent> content;
    // Filled by assign_section_ranges as block indices into the body content.
    std::uint64_t contentStart = 0;
    std::uint64_t contentEnd = 0;
};
struct FakeBody {
    std::vector<BlockContent> content;
    std::optional<std::vector<FakeSection>> sections;
};

TEST(SectionRanges, AssignedToTheBodySections) {
    FakeBody body;
    body.content = {paragraph(std::nullopt, true), paragraph(std::nullopt)};
    body.sections = std::vector<FakeSection>(2);
    (*body.sections)[0].content = body.content;
    // The pass takes and returns the body by value. The first paragraph closes section 0, so
    // section 0 gets [0,1) and section 1 gets [1,2); content placed in section 0 beforehand is
    // cleared.
    body = assign_section_ranges(std::move(body));
    EXPECT_EQ((*body.sections)[0].contentEnd, 1u);
    EXPECT_EQ((*body.sections)[1].contentStart, 1u);
    EXPECT_EQ((*body.sections)[1].contentEnd, 2u);
    EXPECT_TRUE((*body.sections)[0].content.empty());

    FakeBody no_sections;
    no_sections.content = {paragraph(std::nullopt, true)};
    // A body without sections keeps them absent.
    EXPECT_FALSE(assign_section_ranges(std::move(no_sections)).sections);
}

TEST(RepeatedNoteIds, FirstNoteWithAnIdWins) {
    std::vector<Note> notes;
    notes.push_back(note(2, {paragraph("00000001")}));
    notes.push_back(note(0));
    notes.push_back(note(2, {paragraph("00000002")}));
    notes.push_back(note(-0.0));
    notes.push_back(note(3));
    std::vector<std::string> warnings{"earlier warning"};

    // The second note with id 2 and the -0.0 note, which equals 0, are dropped, and the first note
    // with each id keeps its content. One warning per dropped note is appended after the existing
    // ones, in the order the repeats are found.
    drop_repeated_note_ids(notes, warnings);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].id, 2);
    EXPECT_EQ(*as_paragraph(notes[0].content[0])->paraId, "00000001");
    EXPECT_EQ(notes[1].id, 0);
    EXPECT_EQ(notes[2].id, 3);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "earlier warning",
                            "Footnote 2 appears more than once; only the first footnote with "
                            "this id is kept.",
                            "Footnote 0 appears more than once; only the first footnote with "
                            "this id is kept."}));

    std::vector<Note> distinct;
    distinct.push_back(note(1, {}, "endnote"));
    distinct.push_back(note(2, {}, "endnote"));
    std::vector<std::string> none;
    // Distinct ids leave both the notes and the warning list unchanged.
    drop_repeated_note_ids(distinct, none);
    EXPECT_EQ(distinct.size(), 2u);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace docx_parse
