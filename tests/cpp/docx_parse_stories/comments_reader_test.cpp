/*
 * Checks read_comments_part on packages built by StoryPackage. Comments come from
 * word/comments.xml and are joined by paragraph Id to the companion parts commentsExtended,
 * commentsExtensible and commentsIds. These supply resolved state, reply parents, dates and
 * durable Ids. Authors get palette indices in order of first appearance. The tests also cover the
 * comments limit, and how missing, foreign and malformed parts either end the read or leave it
 * empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docx_parse/stories/comments_reader.hpp"
#include "story_fixture.hpp"

namespace docx_parse {
namespace {

using test::StoryPackage;
using test::W_NS;

// Wraps comment elements in a w:comments root that carries the fixture's namespace declarations.
std::string comments_xml(const std::string& comments) {
    return std::string("<w:comments ") + W_NS + ">" + comments + "</w:comments>";
}

// A comment whose last paragraph carries `para_id` (none when empty).
std::string comment(const std::string& attributes, const std::string& para_id = "") {
    const std::string id = para_id.empty() ? "" : R"( w14:paraId=")" + para_id + '"';
    return "<w:comment " + attributes + "><w:p/><w:p" + id + "/></w:comment>";
}

// Root for any companion part, with no namespace declarations of its own.
std::string companion(const std::string& root, const std::string& children) {
    return "<" + root + ">" + children + "</" + root + ">";
}

// A failed read is flagged through EXPECT_TRUE and then returns an empty list, so the caller's
// size assertion stops the test instead of touching a missing value.
std::vector<Comment> read_ok(const std::vector<std::pair<std::string, std::string>>& parts,
                             ParseLimits limits = {}) {
    StoryPackage package(parts, limits);
    auto comments =
        read_comments_part(package.entries(), package.main_relationships(), package.context());
    EXPECT_TRUE(comments.has_value()) << comments.error().message();
    return comments ? std::move(*comments) : std::vector<Comment>{};
}

// Palette worked through: A is 0, B is 1, A again is 0, and C is 2. Comments x and 6 have no
// author; both read as "Unknown" and share 3. The empty author "" counts as a separate name and
// gets 4. The id "x" reads as 0.
TEST(CommentsReader, AuthorsAndPaletteInOrderOfFirstAppearance) {
    const auto comments = read_ok(
        {{"word/comments.xml",
          comments_xml(comment(R"(w:id="1" w:author="A" w:initials="a")") +
                       comment(R"(w:id="2" w:author="B")") + comment(R"(w:id="3" w:author="A")") +
                       comment(R"(w:id="4" w:author="C")") + comment(R"(w:id="x")") +
                       comment(R"(w:id="6")") + comment(R"(w:id="7" w:author="")"))}});
    ASSERT_EQ(comments.size(), 7u);
    std::vector<double> palette;
    for (const Comment& c : comments) palette.push_back(c.paletteIndex);
    EXPECT_EQ(palette, (std::vector<double>{0, 1, 0, 2, 3, 3, 4}));
    EXPECT_EQ(comments[0].initials, "a");
    EXPECT_EQ(comments[4].author, "Unknown");
    EXPECT_EQ(comments[4].id, 0);
    EXPECT_EQ(comments[6].author, "");
    EXPECT_EQ(comments[1].status, "active");
    // Both paragraphs of the comment are kept as content.
    EXPECT_EQ(comments[1].content.size(), 2u);
}

// Resolution rules traced by the cases: the companion's done counts only as "1", the comment's own
// done accepts "1" or "true", and "yes" counts as neither. The paragraph Id is written in
// lowercase and the companion's in uppercase, yet they still join, and the stored paraId is
// uppercase.
TEST(CommentsReader, ResolvedStateFromCommentOrCompanion) {
    struct Case {
        const char* name;
        std::string comment_attributes;
        std::string extended_done;  // empty: no companion part
        bool resolved;
    };
    const Case cases[] = {
        {"companion done 1", R"(w:id="1")", "1", true},
        {"companion done true is not resolved", R"(w:id="1")", "true", false},
        {"own done true", R"(w:id="1" w:done="true")", "", true},
        {"own done 1", R"(w:id="1" w:done="1")", "", true},
        {"own done yes", R"(w:id="1" w:done="yes")", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> parts = {
            {"word/comments.xml", comments_xml(comment(c.comment_attributes, "0a1b2c3d"))}};
        if (!c.extended_done.empty()) {
            parts.emplace_back(
                "word/commentsExtended.xml",
                companion("w15:commentsEx", R"(<w15:commentEx w15:paraId="0A1B2C3D" w15:done=")" +
                                                c.extended_done + R"("/>)"));
        }
        const auto comments = read_ok(parts);
        ASSERT_EQ(comments.size(), 1u);
        // done is either true or absent, never false.
        EXPECT_EQ(comments[0].done, c.resolved ? std::optional<bool>(true) : std::nullopt);
        EXPECT_EQ(comments[0].status, c.resolved ? "resolved" : "active");
        EXPECT_EQ(comments[0].paraId, "0A1B2C3D");
    }
}

// Comment 11's last paragraph is 00000002, whose companion parent 00000001 belongs to comment 10,
// so its parentId is 10. Comment 12 also has a companion entry, but its own parentId 99 wins.
TEST(CommentsReader, ReplyParentsFromCompanionOrOwnAttribute) {
    const auto comments = read_ok(
        {{"word/comments.xml",
          comments_xml(comment(R"(w:id="10")", "00000001") + comment(R"(w:id="11")", "00000002") +
                       comment(R"(w:id="12" w16cid:parentId="99")", "00000003"))},
         {"word/commentsExtended.xml",
          companion("w15:commentsEx",
                    R"(<w15:commentEx w15:paraId="00000002" w15:paraIdParent="00000001"/>)"
                    R"(<w15:commentEx w15:paraId="00000003" w15:paraIdParent="00000001"/>)"
                    R"(<w15:commentEx w15:paraIdParent="00000001"/>)")}});
    ASSERT_EQ(comments.size(), 3u);
    EXPECT_EQ(comments[0].parentId, std::nullopt);
    EXPECT_EQ(comments[1].parentId, 10);
    EXPECT_EQ(comments[2].parentId, 99);
}

TEST(CommentsReader, DurableIdsDatesAndPersonIds) {
    // 300 characters, above the 255-unit cap checked below.
    const std::string long_id(300, 'd');
    const auto comments = read_ok(
        {{"word/comments.xml",
          comments_xml(
              comment(R"(w:id="1" w14:paraId="AAAA0001" w:date="2020-01-01T00:00:00Z")",
                      "0000000A") +
              comment(R"(w:id="2" w16cid:durableId="own" w16du:personId=")" + long_id + '"',
                      "0000000B") +
              comment(R"(w:id="3" w:paraId="aaaa0003")", "0000000C"))},
         {"word/commentsExtensible.xml",
          companion(
              "w16cex:commentsExtensible",
              R"(<w16cex:commentExtensible w16cex:paraId="AAAA0003" w16cex:dateUtc="wrong"/>)"
              R"(<w16cex:comment w16cex:paraId="AAAA0003" w16cex:dateUtc="2024-05-06T07:08:09Z"/>)"
              R"(<w16cex:comment w16cex:paraId="0000000A" w16cex:dateUtc="not own id"/>)")},
         {"word/commentsIds.xml",
          companion(
              "w16cid:commentsIds",
              R"(<w16cid:commentId w16cid:paraId="0000000a" w16cid:durableId=")" + long_id +
                  R"("/><w16cid:commentId w16cid:paraId="0000000B" w16cid:durableId="listed"/>)")}});
    ASSERT_EQ(comments.size(), 3u);
    // Dates join through the comment's own paragraph Id attribute.
    EXPECT_EQ(comments[0].date, "2020-01-01T00:00:00Z");
    // The extensible entry keyed "0000000A" matches the last paragraph, not the comment's own Id
    // AAAA0001, so no UTC date is taken.
    EXPECT_EQ(comments[0].dateUtc, std::nullopt);
    // Comment 3 joins through its own w:paraId. The commentExtensible element carrying "wrong" is
    // not used, and the w16cex:comment date fills both date and dateUtc.
    EXPECT_EQ(comments[2].date, "2024-05-06T07:08:09Z");
    EXPECT_EQ(comments[2].dateUtc, "2024-05-06T07:08:09Z");
    // Durable Ids join through the last paragraph's Id, capped at 255 units.
    EXPECT_EQ(comments[0].durableId, std::string(255, 'd'));
    // Comment 2's own durableId wins over the listed one, while its personId is cut to 255 units.
    EXPECT_EQ(comments[1].durableId, "own");
    EXPECT_EQ(comments[1].authorId, std::string(255, 'd'));
    // Comment 3's last paragraph, 0000000C, has no commentsIds entry.
    EXPECT_EQ(comments[2].durableId, std::nullopt);
}

// blockContent keeps the paragraph, the table and the paragraph in order, giving 3. content holds
// only the two top-level paragraphs, so the table's inner paragraph is not counted there.
TEST(CommentsReader, BlocksAndParagraphs) {
    const auto comments = read_ok(
        {{"word/comments.xml",
          comments_xml(R"(<w:comment w:id="1"><w:p/><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr>)"
                       R"(</w:tbl><w:p/></w:comment>)")}});
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].blockContent.size(), 3u);
    EXPECT_EQ(comments[0].content.size(), 2u);
    // No paragraph carries a w14:paraId, so none is recorded.
    EXPECT_EQ(comments[0].paraId, std::nullopt);
}

// Three comments against a limit of 2 fail the read. The message names the part as stored,
// "word/Comments.XML", which is found despite its case.
TEST(CommentsReader, LimitsAndMissingParts) {
    ParseLimits limits;
    limits.comments = 2;
    StoryPackage package(
        {{"word/Comments.XML",
          comments_xml(comment(R"(w:id="1")") + comment(R"(w:id="2")") + comment(R"(w:id="3")"))}},
        limits);
    auto comments =
        read_comments_part(package.entries(), package.main_relationships(), package.context());
    ASSERT_FALSE(comments.has_value());
    EXPECT_EQ(comments.error().message(), "resource limit comments exceeded in word/Comments.XML");

    // No comments part gives an empty list. A part whose root is not w:comments also gives none,
    // and in that case the broken commentsIds part does not fail the read.
    EXPECT_TRUE(read_ok({}).empty());
    EXPECT_TRUE(read_ok({{"word/comments.xml", "<w:other><w:comment w:id=\"1\"/></w:other>"},
                         {"word/commentsIds.xml", "<broken"}})
                    .empty());
}

// With a valid comments part the companion is parsed, so its malformed XML fails the read and the
// error names the companion part.
TEST(CommentsReader, MalformedCompanionFailsTheRead) {
    StoryPackage package({{"word/comments.xml", comments_xml(comment(R"(w:id="1")"))},
                          {"word/commentsIds.xml", "<broken"}});
    auto comments =
        read_comments_part(package.entries(), package.main_relationships(), package.context());
    ASSERT_FALSE(comments.has_value());
    EXPECT_TRUE(comments.error().message().starts_with("malformed XML in word/commentsIds.xml"));
}

}  // namespace
}  // namespace docx_parse
