/*
 * Tests the removal of comment range markers whose id names no read comment. prune_comment_ranges
 * drops markers from block content and copies only the paragraphs it changes, so other holders of
 * the shared values keep their view. prune_comment_ranges_in_stories applies that to every story
 * it is given. part_may_hold_comment_ranges is a quick byte check that tells whether a part could
 * hold such markers at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/post_read/comment_ranges.hpp"

namespace docx_parse {
namespace {

ParagraphContent range(CommentRangeKind type, double id) {
    return ParagraphContent{CommentRange{type, id, std::nullopt}};
}

ParagraphContent text_run(const char* text) {
    Run run;
    run.content.push_back(RunText{text, std::nullopt});
    return ParagraphContent{std::move(run)};
}

// Builds one paragraph with a start marker, an x run and an end marker for each id, so each id
// adds three items.
BlockContent ranged_paragraph(std::vector<double> ids) {
    Paragraph p;
    for (double id : ids) {
        p.content.push_back(range(docx_parse::CommentRangeKind::Start, id));
        p.content.push_back(text_run("x"));
        p.content.push_back(range(docx_parse::CommentRangeKind::End, id));
    }
    return make_block(std::move(p));
}

// Lists the ids of the range markers in order, start and end markers alike.
std::vector<double> range_ids(const BlockContent& block) {
    std::vector<double> ids;
    for (const ParagraphContent& item : as_paragraph(block)->content) {
        if (const auto* r = std::get_if<CommentRange>(&item.value)) ids.push_back(r->id);
    }
    return ids;
}

std::size_t item_count(const BlockContent& block) {
    return as_paragraph(block)->content.size();
}

TEST(CommentRanges, OnlyRangesOfReadCommentsStay) {
    struct Case {
        const char* name;
        std::vector<double> comments;
        std::vector<double> ranges;
        std::vector<double> kept;
    };
    // Ids compare as numbers: minus zero matches 0, and 1.5 matches only 1.5. With no comments,
    // every marker goes.
    const Case cases[] = {
        {"unknown id dropped", {1}, {1, 2}, {1, 1}},
        {"no comments drop every range", {}, {1, 2}, {}},
        {"zero and minus zero are one id", {-0.0}, {0, 3}, {0, 0}},
        {"fractional ids compare exactly", {1.5}, {1.5, 1}, {1.5, 1.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BlockContent> blocks{ranged_paragraph(c.ranges)};
        prune_comment_ranges(blocks, c.comments);
        EXPECT_EQ(range_ids(blocks[0]), c.kept);
        // Only markers are removed. With ranges {1, 2} and kept {1, 1}, two runs plus two markers
        // leave four items.
        EXPECT_EQ(item_count(blocks[0]), c.ranges.size() + c.kept.size());  // runs stay
    }
}

TEST(CommentRanges, CopiesOnlyParagraphsItChanges) {
    // other_holder copies the blocks and so shares each paragraph with them.
    std::vector<BlockContent> blocks{ranged_paragraph({1}), ranged_paragraph({2})};
    BlockSdt sdt;
    sdt.content.push_back(ranged_paragraph({2}));
    blocks.push_back(make_block(std::move(sdt)));
    const std::vector<BlockContent> other_holder = blocks;

    Comment comment;
    comment.id = 1;
    prune_comment_ranges(blocks, collect_comment_ids({comment}));
    // The first paragraph needs no change and is still the very object other_holder holds. The
    // second paragraph, and the one inside the content control, are replaced in blocks only, so
    // other_holder still shows id 2.
    const auto* kept = std::get_if<Shared<Paragraph>>(&blocks[0].value);
    EXPECT_TRUE(kept->same_as(std::get<Shared<Paragraph>>(other_holder[0].value)));
    EXPECT_TRUE(range_ids(blocks[1]).empty());
    EXPECT_EQ(range_ids(other_holder[1]), (std::vector<double>{2, 2}));
    const auto& inner = std::get<Shared<BlockSdt>>(blocks[2].value)->content;
    EXPECT_TRUE(range_ids(inner[0]).empty());
    EXPECT_EQ(range_ids(std::get<Shared<BlockSdt>>(other_holder[2].value)->content[0]),
              (std::vector<double>{2, 2}));
}

TEST(CommentRanges, EveryStoryIsPruned) {
    std::vector<BlockContent> body{ranged_paragraph({1, 7})};
    std::vector<BlockContent> section{ranged_paragraph({7})};
    std::vector<HeaderFooterEntry> footers(1);
    footers[0].story.content.push_back(ranged_paragraph({7}));
    std::vector<Note> separators(1);
    separators[0].content.push_back(ranged_paragraph({7, 1}));

    // Null stories are skipped. Only comment 1 exists, so id 7 goes from every story given while 1
    // stays.
    prune_comment_ranges_in_stories({.body = &body,
                                     .sections = {&section},
                                     .headers = nullptr,
                                     .footers = &footers,
                                     .footnotes = nullptr,
                                     .endnotes = nullptr,
                                     .footnote_separators = nullptr,
                                     .endnote_separators = &separators},
                                    {1});
    EXPECT_EQ(range_ids(body[0]), (std::vector<double>{1, 1}));
    EXPECT_TRUE(range_ids(section[0]).empty());
    EXPECT_TRUE(range_ids(footers[0].story.content[0]).empty());
    EXPECT_EQ(range_ids(separators[0].content[0]), (std::vector<double>{1, 1}));
}

// The scan goes sixteen bytes at a time and checks a pair inside the name:
// the name must be found wherever it falls against those blocks.
TEST(CommentRanges, PartBytesTellWhetherRangesMayBeHeld) {
    const std::string name = "<w:commentRangeStart w:id=\"1\"/>";
    // Shifts from 0 to 39 put the name at every position against the sixteen-byte blocks. A prefix
    // 16 bytes past the shift ends in "<w:commentRangeS" and holds the whole word commentRange. A
    // prefix of 14 bytes stops at "commentRang" and is rejected.
    for (std::size_t shift = 0; shift < 40; ++shift) {
        SCOPED_TRACE(shift);
        const std::string padded = std::string(shift, ' ') + name;
        EXPECT_TRUE(part_may_hold_comment_ranges(padded));
        EXPECT_TRUE(part_may_hold_comment_ranges(padded.substr(0, shift + 16)));  // "<w:" + name
        EXPECT_FALSE(part_may_hold_comment_ranges(padded.substr(0, shift + 14)));
    }
    // The pair tR, alone or with a partial name, is not enough; the whole word commentRange is
    // needed. Bytes holding zeros are reported as possibly holding ranges.
    const std::pair<std::string, bool> cases[] = {
        {"", false},
        {"commentRange", true},
        {"<w:p><w:r><w:t>a tRee, a commentRang</w:t></w:r></w:p>", false},
        {"xxxxxxxxxxxxxxtRxxxxxxxxxxxxxxxxtR", false},
        {std::string("<\0a\0/\0>\0", 8), true},  // UTF-16 shows no name as ASCII
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(part_may_hold_comment_ranges(bytes), expected);
    }
}

}  // namespace
}  // namespace docx_parse
