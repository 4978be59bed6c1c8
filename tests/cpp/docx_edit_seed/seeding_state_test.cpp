#include <gtest/gtest.h>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/seed/comment_write_log.hpp"
#include "docx_edit/seed/part_gathering.hpp"

namespace docx_edit::seed {
namespace {

using Pair = CommentWriteLog::Pair;

TEST(CommentWriteLog, RecordsCommentsAndTheirMembersOnly) {
    EditingDoc doc;
    auto log = std::make_shared<CommentWriteLog>();
    subscribe_comment_writes(doc.comments(), log);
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

}  // namespace
}  // namespace docx_edit::seed
