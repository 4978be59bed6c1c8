/*
 * Checks three pieces of seeding state. CommentWriteLog, subscribed to a document's comments map,
 * records which comments and top-level members were written. find_part_entry gathers a package
 * part once and collects the items that asked for it. ParagraphBlocks keeps per-story lists and
 * compares them by story.
 */
#include <gtest/gtest.h>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/seed/comment_write_log.hpp"
#include "docx_edit/seed/paragraph_blocks.hpp"
#include "docx_edit/seed/part_gathering.hpp"

namespace docx_edit::seed {
namespace {

using Pair = CommentWriteLog::Pair;

// The log is a set of (comment key, member) pairs, where nullopt means the comment itself was
// written. Writing author twice leaves one pair. A write inside the nested anchor map adds no pair
// of its own.
TEST(CommentWriteLog, RecordsCommentsAndTheirMembersOnly) {
    EditingDoc doc;
    auto log = std::make_shared<CommentWriteLog>();
    subscribe_comment_writes(doc.comments(), log);
    // The ref starts empty and is filled inside the transaction, which commits when its block
    // closes, before the snapshot is taken.
    platform::crdt::MapRef comment(nullptr);
    {
        auto txn = doc.transact(EditOrigin::Local);
        comment = doc.comments().set_map(txn, "7");
    }
    EXPECT_EQ(log->snapshot(), (std::set<Pair>{{"7", std::nullopt}}));
    platform::crdt::MapRef nested(nullptr);
    for (int batch = 0; batch < 2; ++batch) {
        auto txn = doc.transact(EditOrigin::Local);
        comment.set(txn, "author", batch == 0 ? "A" : "B");
        if (batch == 0) nested = comment.set_map(txn, "anchor");
    }
    {
        auto txn = doc.transact(EditOrigin::Local);
        nested.set(txn, "story", "body");
    }
    EXPECT_EQ(log->snapshot(),
              (std::set<Pair>{{"7", std::nullopt}, {"7", "anchor"}, {"7", "author"}}));
}

// The lookup matches names case-insensitively and takes the first matching entry's name and text.
// The part that is not valid UTF-8 and the missing part add nothing, and a nullopt item adds no
// item to the part already gathered.
TEST(PartGathering, OncePerPartWithItsItems) {
    const std::vector<docx_parse::PackageEntry> entries = {
        {"word/comments.xml", "<c/>"},
        {"WORD/COMMENTS.XML", "<other/>"},
        {"word/bad.xml", std::string("\xff\xfe", 2)},
    };
    std::vector<GatheredPart> parts;
    find_part_entry(entries, parts, "Word/Comments.XML", COMMENTS_PART_KIND,
                    GatheredPart::Item{"a", "1"});
    find_part_entry(entries, parts, "word/comments.xml", COMMENTS_PART_KIND,
                    GatheredPart::Item{"b", "2"});
    find_part_entry(entries, parts, "word/bad.xml", 1, GatheredPart::Item{"c", "3"});
    find_part_entry(entries, parts, "word/missing.xml", 1, GatheredPart::Item{"d", "4"});
    find_part_entry(entries, parts, "word/comments.xml", COMMENTS_PART_KIND, std::nullopt);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "word/comments.xml");
    EXPECT_EQ(parts[0].text, "<c/>");
    EXPECT_EQ(parts[0].items, (std::vector<GatheredPart::Item>{{"a", "1"}, {"b", "2"}}));
}

// The body comes back after a table's cells and continues its list; two
// lists are equal by story, however their runs fall.
TEST(ParagraphBlocks, StoriesComeBack) {
    using Blocks = std::vector<std::optional<std::uint32_t>>;
    // Each add appends to its story's own list whatever the order of calls. at() on an unknown
    // story gives an empty list. Equality compares the lists story by story, so differently
    // interleaved adds compare equal.
    ParagraphBlocks blocks;
    blocks.add("body", 0);
    blocks.add("body:t1:r0c0", std::nullopt);
    blocks.add("body:t1:r0c1", 0);
    blocks.add("body", 2);
    blocks.add("body", std::nullopt);
    EXPECT_EQ(blocks.at("body"), (Blocks{0, 2, std::nullopt}));
    EXPECT_EQ(blocks.at("body:t1:r0c0"), (Blocks{std::nullopt}));
    EXPECT_EQ(blocks.at("hdr1"), Blocks{});

    ParagraphBlocks same;
    same.add("body:t1:r0c1", 0);
    same.add("body", 0);
    same.add("body", 2);
    same.add("body:t1:r0c0", std::nullopt);
    same.add("body", std::nullopt);
    EXPECT_EQ(blocks, same);
    same.add("body:t1:r0c1", 1);
    EXPECT_FALSE(blocks == same);
}

}  // namespace
}  // namespace docx_edit::seed
