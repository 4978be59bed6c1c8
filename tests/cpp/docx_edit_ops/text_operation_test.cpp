/*
 * Tests the text operations on stories built item by item. chunks_in_window splits a story into
 * text runs, paragraph marks and other records. attributes_at_point and insertion_attributes
 * choose the attributes for new text. delete_range and mark_range_deleted remove a range or
 * track-delete it, address_of_offset maps offsets to paragraph addresses, and check_inserted_text
 * refuses text a document cannot hold. Results are mostly read back through story_picture, so
 * expected strings show marks as [id] and attribute keys in braces. Writing operations run inside
 * a transaction opened on the EditingDoc.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_edit/ops/inserted_text.hpp"
#include "docx_edit/ops/text_address.hpp"
#include "docx_edit/ops/text_chunks.hpp"
#include "docx_edit/ops/text_delete.hpp"
#include "docx_edit_ops/story_builder.hpp"

using docx_edit::EditingDoc;
using docx_edit::EditOpError;
using docx_edit::EditOrigin;
using docx_edit::TextChunk;
using platform::crdt::Attrs;
using platform::crdt::Value;
using platform::crdt::ValueMap;
using tdx_test::build_story;
using tdx_test::story_picture;
using tdx_test::StoryItem;

namespace {

// Builds a revision mark with author, id and a fixed date text, the shape the operations compare
// by author.
Value mark_by(const std::string& author, const std::string& id) {
    return Value(ValueMap{{"author", Value(author)}, {"id", Value(id)}, {"date", Value("T")}});
}

// Keeps only the attribute keys, in list order, so a case checks which attributes carry over
// without comparing their values.
std::vector<std::string> keys_of(const docx_edit::AttributeList& list) {
    std::vector<std::string> keys;
    for (const auto& entry : list) keys.push_back(entry.first);
    return keys;
}

}  // namespace

// A window returns each chunk it touches whole. Window 0..1 returns all of "ab" with start 0 and
// len 2. Window 1..3 also takes the mark at offset 2, which counts as one unit.
TEST(TextChunks, WindowTakesTheChunksItOverlaps) {
    EditingDoc doc;
    auto text = build_story(doc, {{"ab"}, StoryItem::mark("p1")});

    auto head = docx_edit::chunks_in_window(text, 0, 1);
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0].text, "ab");
    EXPECT_EQ(head[0].start, 0u);
    EXPECT_EQ(head[0].len, 2u);

    auto tail = docx_edit::chunks_in_window(text, 1, 3);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_TRUE(tail[1].is_paragraph_mark());
    EXPECT_EQ(tail[1].start, 2u);
    EXPECT_EQ(tail[1].len, 1u);

    // A record of another kind is neither text nor a paragraph mark.
    EditingDoc other;
    auto story = build_story(other, {{"x"}});
    {
        auto txn = other.transact(EditOrigin::Local);
        auto embed = story.insert_embed(txn, 1);
        // "Pilcrow" differs from "pilcrow" only in case, yet it is classified as OtherRecord, so
        // the kind comparison is exact.
        embed->set(txn, "_kind", "Pilcrow");
    }
    // An end of 10 past a story length of 2 is accepted and returns both chunks.
    auto chunks = docx_edit::chunks_in_window(story, 0, 10);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].kind, docx_edit::ChunkKind::OtherRecord);
}

// At a run's start new text takes the run after it; elsewhere it takes the run before, so the end
// of bold "ab" stays bold. A hyperlink is inherited only strictly inside the link. At a link's end
// nothing is taken, whether plain text, another link or the mark follows. ins and del are never
// inherited. A lone mark gives no attributes, and an empty chunk list gives an empty list.
TEST(TextChunks, AttributesAtAPoint) {
    const Value link_x("https://x.example/");
    const Value link_y("https://y.example/");
    struct Case {
        const char* name;
        std::vector<StoryItem> story;
        std::uint32_t point;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"only a mark", {StoryItem::mark("p")}, 0, {}},
        {"end of bold text", {{"ab", {{"bold", true}}}, StoryItem::mark("p")}, 2, {"bold"}},
        {"start takes the text after",
         {{"ab", {{"bold", true}}}, StoryItem::mark("p")},
         0,
         {"bold"}},
        {"inside a link",
         {{"ab", {{"hyperlink", link_x}}}, {"cd"}, StoryItem::mark("p")},
         1,
         {"hyperlink"}},
        {"end of a link before plain text",
         {{"ab", {{"hyperlink", link_x}}}, {"cd"}, StoryItem::mark("p")},
         2,
         {}},
        {"between two links",
         {{"ab", {{"hyperlink", link_x}}}, {"cd", {{"hyperlink", link_y}}}, StoryItem::mark("p")},
         2,
         {}},
        {"end of a link before the mark",
         {{"ab", {{"hyperlink", link_x}}}, StoryItem::mark("p")},
         2,
         {}},
        {"tracked marks are not inherited",
         {{"ab", {{"bold", true}, {"del", mark_by("A", "1")}, {"ins", mark_by("A", "2")}}},
          StoryItem::mark("p")},
         1,
         {"bold"}},
    };
    for (const Case& c : cases) {
        EditingDoc doc;
        auto text = build_story(doc, c.story);
        auto chunks = docx_edit::chunks_in_window(text, 0, text.len());
        EXPECT_EQ(keys_of(docx_edit::attributes_at_point(chunks, c.point)), c.keys) << c.name;
    }
    EXPECT_TRUE(docx_edit::attributes_at_point({}, 3).empty());
}

// Both ins and del are always set. nullptr clears any inherited tracked mark, and a tracked
// insertion puts the revision value under ins.
TEST(TextChunks, InsertionAttributesMarkOnlyTrackedInsertions) {
    const docx_edit::AttributeList bold = {{"bold", true}};
    EXPECT_EQ(docx_edit::insertion_attributes(bold, std::nullopt),
              (Attrs{{"bold", true}, {"ins", nullptr}, {"del", nullptr}}));
    const Value revision = mark_by("A", "1:0");
    EXPECT_EQ(docx_edit::insertion_attributes(bold, revision),
              (Attrs{{"bold", true}, {"ins", revision}, {"del", nullptr}}));
}

// Counts UTF-16 code units. é (two UTF-8 bytes) is 1, an emoji outside the BMP (four bytes) is a
// surrogate pair of 2, and one malformed byte is 1.
TEST(TextChunks, Utf16Length) {
    struct Case {
        std::string text;
        std::uint32_t units;
    };
    const Case cases[] = {
        {"", 0},     {"abc", 3}, {"\xC3\xA9", 1}, {"\xF0\x9F\x98\x80", 2}, {"a\xF0\x9F\x98\x80", 3},
        {"\xFF", 1},  // a malformed byte is stored as one replacement character
    };
    for (const Case& c : cases) EXPECT_EQ(docx_edit::utf16_len(c.text), c.units) << c.text;
}

// The story is ab(0-1) p1(2) cd(3-4) p2(5) ef(6-7) p3(8). Deleting 2..6 removes p1's mark, "cd"
// and p2's mark, so "ab" joins the last paragraph. That paragraph's surviving mark then carries
// p1's paraId and plain-valued properties such as pStyle instead of its own, so alignment is gone.
// The nested map is not copied, which leaves three keys.
TEST(DeleteRange, MergedParagraphTakesTheFirstDeletedIdentity) {
    EditingDoc doc;
    auto text = build_story(doc, {{"ab"},
                                  StoryItem::mark("p1"),
                                  {"cd"},
                                  StoryItem::mark("p2"),
                                  {"ef"},
                                  StoryItem::mark("p3")});
    {
        auto txn = doc.transact(EditOrigin::Local);
        auto marks = text.embeds();
        marks[0].set(txn, "pStyle", "Heading1");
        marks[0].set_map(txn, "nested");  // not a plain value: left behind
        marks[2].set(txn, "alignment", "center");
    }
    {
        auto txn = doc.transact(EditOrigin::Local);
        // The chunks cover 1..7, one unit beyond each end of the deleted range 2..6.
        auto chunks = docx_edit::chunks_in_window(text, 1, 7);
        ASSERT_TRUE(docx_edit::delete_range(txn, text, 2, 6, chunks));
    }
    EXPECT_EQ(story_picture(text), "abef[p1]");
    auto survivor = text.embeds().at(0);
    EXPECT_EQ(survivor.keys().size(), 3u);  // _kind, paraId, pStyle
    EXPECT_EQ(*survivor.get_value("pStyle"), Value("Heading1"));
    EXPECT_FALSE(survivor.contains("alignment"));
}

// The story's last mark is kept in every case. Deleting 0..6, the whole story, leaves one mark
// that takes p1's identity. Deleting 1..6 crosses the final mark and leaves "a" with a mark named
// p1. Deleting 0..2 removes only "ab", and 3..5 only "cd".
TEST(DeleteRange, TheFinalMarkSurvives) {
    struct Case {
        std::uint32_t start, end;
        std::string after;
    };
    const Case cases[] = {
        {0, 6, "[p1]"},   // everything: the final mark is kept and takes p1's identity
        {1, 6, "a[p1]"},  // across the final mark
        {0, 2, "[p1]cd[p2]"},
        {3, 5, "ab[p1][p2]"},
    };
    for (const Case& c : cases) {
        EditingDoc doc;
        auto text =
            build_story(doc, {{"ab"}, StoryItem::mark("p1"), {"cd"}, StoryItem::mark("p2")});
        auto txn = doc.transact(EditOrigin::Local);
        // The chunks are one unit wider on each side, clamped at 0.
        auto chunks = docx_edit::chunks_in_window(text, c.start > 0 ? c.start - 1 : 0, c.end + 1);
        ASSERT_TRUE(docx_edit::delete_range(txn, text, c.start, c.end, chunks));
        EXPECT_EQ(story_picture(text), c.after) << c.start << ".." << c.end;
    }
}

// Author A deletes the whole story. A's own insertion "ab" is removed outright. B's insertion "cd"
// gains del beside its ins, and the already deleted "ef" keeps B's del. Plain text gets A's del.
// The mark p1 gets del and records the revision as pPrDel, but the final mark p2 gets neither.
TEST(MarkRangeDeleted, MarksOthersContentAndRemovesOwnInsertions) {
    EditingDoc doc;
    const Value mine = mark_by("A", "1:4");
    auto text = build_story(doc, {{"ab", {{"ins", mine}}},
                                  {"cd", {{"ins", mark_by("B", "7")}}},
                                  {"ef", {{"del", mark_by("B", "8")}}},
                                  {"gh"},
                                  StoryItem::mark("p1"),
                                  {"ij"},
                                  StoryItem::mark("p2")});
    const Value revision = mark_by("A", "1:9");
    {
        auto txn = doc.transact(EditOrigin::Local);
        auto chunks = docx_edit::chunks_in_window(text, 0, text.len());
        ASSERT_TRUE(docx_edit::mark_range_deleted(txn, text, "A", revision, 0, text.len(), chunks));
    }
    EXPECT_EQ(story_picture(text), "cd{del,ins}ef{del}gh{del}[p1]{del}ij{del}[p2]");
    // Read again after the edit: with "ab" gone, index 1 is "ef" and index 3 is p1's mark.
    auto chunks = docx_edit::chunks_in_window(text, 0, text.len());
    EXPECT_EQ(*chunks[1].attribute("del"), mark_by("B", "8"));  // already deleted: unchanged
    EXPECT_EQ(*chunks[3].record->get_value("pPrDel"), revision);
    EXPECT_FALSE(chunks.back().record->contains("pPrDel"));
}

// Range 1..3 splits "abcd" into "a", "bc" and "d", and only "bc" takes del. The picture prints the
// three runs joined, giving abc{del}d.
TEST(MarkRangeDeleted, PartialOverlapMarksOnlyTheRange) {
    EditingDoc doc;
    auto text = build_story(doc, {{"abcd"}, StoryItem::mark("p1")});
    auto txn = doc.transact(EditOrigin::Local);
    auto chunks = docx_edit::chunks_in_window(text, 0, 5);
    ASSERT_TRUE(docx_edit::mark_range_deleted(txn, text, "A", mark_by("A", "1"), 1, 3, chunks));
    EXPECT_EQ(story_picture(text), "abc{del}d[p1]");
}

// An offset belongs to the paragraph whose mark ends it. Offsets 0 to 2 fall in p1, where 2 is the
// end of "ab". Offset 3 starts p2, and 6 is p2's end. Offset 40, past the story's end, clamps to
// p2 at 3. A story with no marks gives the error "story body was not found".
TEST(TextAddress, OffsetsBecomeParagraphAddresses) {
    EditingDoc doc;
    auto text = build_story(doc, {{"ab"}, StoryItem::mark("p1"), {"cde"}, StoryItem::mark("p2")});
    struct Case {
        std::uint32_t offset;
        std::string para_id;
        std::uint32_t within;
    };
    const Case cases[] = {
        {0, "p1", 0}, {2, "p1", 2}, {3, "p2", 0}, {6, "p2", 3}, {40, "p2", 3},
    };
    for (const Case& c : cases) {
        auto address = docx_edit::address_of_offset("body", text, c.offset);
        ASSERT_TRUE(address) << c.offset;
        EXPECT_EQ(*address, (docx_edit::TextAddress{"body", c.para_id, c.within})) << c.offset;
    }

    EditingDoc bare;
    auto no_marks = build_story(bare, {{"text"}});
    auto missing = docx_edit::address_of_offset("body", no_marks, 0);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "story body was not found");
}

// Line and paragraph breaks (\n, \r, \v, U+2028, U+2029) share one message. Other characters that
// cannot be stored get a message with the code point and its offset in UTF-16 units: "a", then an
// emoji of 2 units, puts U+001F at 3. Tab, DEL and the C1 controls are accepted. In "\f\n" the
// break is reported although \f comes first.
TEST(InsertedText, BreaksAndUnstorableControlsAreRefused) {
    struct Case {
        std::string text;
        std::string error;  // empty: accepted
    };
    const std::string breaks = "inserted text may not contain paragraph or line breaks";
    const Case cases[] = {
        {"plain text", ""},
        {"tab\there", ""},
        {"\x7F and \xC2\x85", ""},  // XML carries DEL and the C1 controls
        {"a\nb", breaks},
        {"a\rb", breaks},
        {"a\vb", breaks},
        {"a\xE2\x80\xA8", breaks},
        {"a\xE2\x80\xA9", breaks},
        {"\f\n", breaks},  // a break is reported before any other character
        {"page\fbreak",
         "character U+000C at offset 4 of the inserted text "
         "cannot be stored in a document"},
        {std::string("\0", 1),
         "character U+0000 at offset 0 of the inserted text "
         "cannot be stored in a document"},
        {"a\xF0\x9F\x98\x80\x1F",
         "character U+001F at offset 3 of the inserted text "
         "cannot be stored in a document"},
        {"x\xEF\xBF\xBE",
         "character U+FFFE at offset 1 of the inserted text "
         "cannot be stored in a document"},
    };
    // An empty expected error means the text must be accepted; otherwise the exact message is
    // compared.
    for (const Case& c : cases) {
        auto checked = docx_edit::check_inserted_text(c.text);
        if (c.error.empty()) {
            EXPECT_TRUE(checked) << c.text;
            continue;
        }
        ASSERT_FALSE(checked) << c.text;
        EXPECT_EQ(checked.error().message(), c.error) << c.text;
    }
}
