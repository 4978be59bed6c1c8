// Stories read as paragraph views on the accepted and original sides.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "docx_edit/editing_doc/paragraph_index.hpp"
#include "docx_edit/export_walk/paragraph_views.hpp"
#include "docx_edit/export_walk/story_snapshot.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "platform/crdt/sticky.hpp"

using namespace docx_edit;
using platform::crdt::Attrs;
using platform::crdt::Value;
using platform::crdt::ValueMap;
using walk::ViewSide;

namespace {

// Appears in a view's text once for each embedded object that the view's side keeps, so a text
// offset can point at an object.
const std::string FFFC = "\xEF\xBF\xBC";
// An "ins" or "del" attribute holding an author map marks a run as tracked; the second test shows
// that an "ins" of null marks nothing.
const Attrs INSERTED{{"ins", Value(ValueMap{{"author", Value("a")}})}};
const Attrs DELETED{{"del", Value(ValueMap{{"author", Value("a")}})}};

// Appends to the story: text, records and paragraph marks, in order.
class StoryWriter {
  public:
    // The constructor creates the named story at once, and each method below opens its own
    // transaction, so every step is a separate local edit.
    StoryWriter(EditingDoc& doc, std::string story) : doc_(doc), story_(std::move(story)) {
        const std::vector<std::string> names{story_};
        EXPECT_TRUE(doc_.create_stories(names));
        // Everything goes before the story's own final mark.
    }
    StoryWriter& text(const std::string& text, const Attrs& attrs = {}) {
        auto txn = doc_.transact(EditOrigin::Local);
        auto story = *doc_.story_text(story_);
        EXPECT_TRUE(story.insert(txn, at_, text, attrs));
        // The position is reset from the story's length rather than advanced by the size of the
        // text. Because the story's final mark is always last, len() - 1 puts the next insert just
        // before it, without counting the units of the inserted text.
        at_ = story.len() - 1;
        return *this;
    }
    StoryWriter& record(const ValueMap& entries, const Attrs& attrs = {}) {
        auto txn = doc_.transact(EditOrigin::Local);
        auto story = *doc_.story_text(story_);
        // The record is inserted empty, and its entries are set in the same transaction.
        auto map = story.insert_embed(txn, at_, attrs);
        EXPECT_TRUE(map);
        for (const auto& [key, value] : entries) map->set(txn, key, value);
        // An embedded record takes one position, so the insert point moves on by exactly one.
        ++at_;
        return *this;
    }
    // `entries` is taken by value, so the caller's map is left as it is. insert_or_assign
    // overwrites any "_kind" or "paraId" the caller put in it.
    StoryWriter& mark(const std::string& para_id, ValueMap entries = {}) {
        entries.insert_or_assign("_kind", Value("pilcrow"));
        entries.insert_or_assign("paraId", Value(para_id));
        return record(entries);
    }

  private:
    EditingDoc& doc_;
    std::string story_;
    // This is the insert position in the story. It starts at 0, ahead of the final mark that
    // create_stories leaves in the new story.
    std::uint32_t at_ = 0;
};

// Copies a span into a vector, so that gtest can compare it with a braced expectation and print it
// on failure.
template <typename T>
std::vector<T> list(std::span<const T> items) {
    return {items.begin(), items.end()};
}

}  // namespace

// This check runs at compile time, so a change to ParagraphView that breaks
// RevisionViewParagraphLike fails the build here instead of in a test.
static_assert(RevisionViewParagraphLike<walk::ParagraphView>);

TEST(ParagraphViews, BothSidesOfTrackedChanges) {
    EditingDoc doc;
    // The story laid out by offset: 0 is the table, 1–2 are "ab", 3–4 are the inserted "cd", 5 is
    // the inserted image, 6 is a table, 7 is mark P2, 8–9 are the deleted "xy", and 10 is the
    // final mark.
    StoryWriter(doc, "body")
        .record({{"_kind", Value("table")}})
        .text("ab")
        .text("cd", INSERTED)
        .record({{"_kind", Value("image")}}, INSERTED)
        .record({{"_kind", Value("table")}})
        .mark("P2", {{"pStyle", Value("New")},
                     {"pPrChange",
                      Value(platform::crdt::Array{Value(ValueMap{
                          {"previousFormatting", Value(ValueMap{{"styleId", Value("Old")}})}})})}})
        .text("xy", DELETED);

    const auto accepted =
        walk::build_paragraph_views(doc, "body", ViewSide::Accepted, walk::WHOLE_STORY);
    const auto original =
        walk::build_paragraph_views(doc, "body", ViewSide::Original, walk::WHOLE_STORY);
    ASSERT_TRUE(accepted && original);
    ASSERT_EQ(accepted->all().size(), 2u);
    const walk::ParagraphView& first = accepted->all()[0];
    EXPECT_EQ(first.id, "P2");
    EXPECT_EQ(first.content_start, 1u);  // past the table that opens the region
    EXPECT_EQ(first.text, "abcd" + FFFC + FFFC);
    // Objects sit at text offsets, not story offsets. The image is text offset 4, right after
    // "abcd", and the table inside the paragraph is offset 5.
    EXPECT_EQ(list(first.objects), (std::vector<walk::ViewObject>{{4, walk::ViewObjectKind::Image},
                                                            {5, walk::ViewObjectKind::Other}}));
    // In these values, the first three numbers match text offset, story offset and length. For
    // example, {2, 3, 2} is "cd" at story offset 3. The first flag is set on the inserted pieces
    // and the second on the two objects.
    EXPECT_EQ(list(first.segments), (std::vector<walk::ViewSegment>{{0, 1, 2, false, false},
                                                              {2, 3, 2, true, false},
                                                              {4, 5, 1, true, true},
                                                              {5, 6, 1, false, true}}));
    // The range is a half-open range of story offsets: [3, 6) covers "cd" and the image, the
    // inserted content. The same range appears on the original side.
    EXPECT_EQ(list(first.tracked_ranges),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, 6}}));
    // Both embedded records after content_start are counted on either side, even though the
    // original text below shows only one of them.
    EXPECT_EQ(first.embeds.size(), 2u);
    EXPECT_EQ(first.style_id, "New");
    EXPECT_EQ(first.start, 0u);
    // The end is the offset of the paragraph's own mark, P2 at 7, while start still counts the
    // leading table at 0.
    EXPECT_EQ(first.end, 7u);
    EXPECT_FALSE(first.mark_tracked);

    const walk::ParagraphView& before = original->all()[0];
    EXPECT_EQ(before.text, "ab" + FFFC);  // the inserted image stays out
    EXPECT_EQ(before.embeds.size(), 2u);
    EXPECT_EQ(list(before.tracked_ranges), list(first.tracked_ranges));
    // On the original side, the style comes from previousFormatting inside pPrChange, not from the
    // mark's current pStyle.
    EXPECT_EQ(before.style_id, "Old");

    EXPECT_EQ(accepted->all()[1].text, "");
    EXPECT_EQ(original->all()[1].text, "xy");
    // The second paragraph starts at 8, the offset right after P2's mark. Its id is a generated
    // one, because the final mark carries no paraId.
    EXPECT_EQ(accepted->all()[1].start, 8u);
    EXPECT_EQ(accepted->all()[1].id, "1:0");

    // A lookup over the views maps a story offset back to its paragraph.
    EXPECT_EQ(span_at_or_after_offset(accepted->all(), 4), (ParagraphOffset{"P2", 3}));
}

TEST(ParagraphViews, NullMarksAndOriginalStyles) {
    EditingDoc doc;
    const ValueMap numbered_style{{"pStyle", Value(3.0)}, {"styleId", Value("Old")}};
    StoryWriter(doc, "body")
        .text("a", {{"ins", Value(nullptr)}})
        .mark("P1", {{"pStyle", Value("New")},
                     {"pPrChange", Value(platform::crdt::Array{Value(
                                       ValueMap{{"previousFormatting", Value(numbered_style)}})})},
                     {"pPrIns", Value(ValueMap{})}});
    const auto original =
        walk::build_paragraph_views(doc, "body", ViewSide::Original, walk::WHOLE_STORY);
    ASSERT_TRUE(original);
    const walk::ParagraphView& view = original->all()[0];
    EXPECT_EQ(view.text, "a");  // an "ins" of null marks nothing
    EXPECT_TRUE(view.tracked_ranges.empty());
    EXPECT_EQ(view.style_id, std::nullopt);  // "pStyle" is there, and not a text
    // The mark counts as tracked only because of "pPrIns", even though that map is empty.
    EXPECT_TRUE(view.mark_tracked);
}

TEST(ParagraphViews, CapsCacheAndMissingStories) {
    EditingDoc doc;
    // The offsets are: "abc" at 0–2, P1 at 3, "defg" at 4–7 and the final mark at 8. A cap of 5
    // therefore reaches past P1 but not to the story's end.
    StoryWriter(doc, "body").text("abc").mark("P1").text("defg");
    walk::ParagraphViewCache cache;
    const auto [cut, cut_status] = walk::paragraph_views(doc, cache, "body", ViewSide::Accepted, 5);
    EXPECT_EQ(cut_status, walk::ViewStatus::Cut);
    ASSERT_EQ(cut->all().size(), 1u);
    EXPECT_FALSE(cut->complete);
    // A cut list is handed back but not stored, so a later call does not mistake it for the whole
    // story.
    EXPECT_FALSE(cache.contains("body", ViewSide::Accepted));

    const auto [whole, status] = walk::paragraph_views(doc, cache, "body", ViewSide::Accepted, 100);
    EXPECT_EQ(status, walk::ViewStatus::Complete);
    EXPECT_EQ(whole->all().size(), 2u);
    // Once cached, the whole list is returned whatever the cap.
    const auto [again, again_status] =
        walk::paragraph_views(doc, cache, "body", ViewSide::Accepted, 1);
    // The same shared list comes back. The cap of 1 is not applied once a complete list is held.
    EXPECT_EQ(again, whole);
    EXPECT_EQ(again_status, walk::ViewStatus::Complete);

    // A later walk cuts at its own cap until it takes the whole list
    // itself, and then gets the one already built.
    cache.begin_walk();
    // After begin_walk, contains is false even though the complete list is kept. The checks at 171
    // and 172 show that it is handed out again.
    EXPECT_FALSE(cache.contains("body", ViewSide::Accepted));
    const auto [recut, recut_status] =
        walk::paragraph_views(doc, cache, "body", ViewSide::Accepted, 5);
    EXPECT_EQ(recut_status, walk::ViewStatus::Cut);
    EXPECT_EQ(recut->all().size(), 1u);
    const auto [reused, reused_status] =
        walk::paragraph_views(doc, cache, "body", ViewSide::Accepted, 100);
    EXPECT_EQ(reused, whole);
    // Once this walk has taken the whole list, even a cap of 1 gets the complete one.
    EXPECT_EQ(walk::paragraph_views(doc, cache, "body", ViewSide::Accepted, 1).first, whole);

    const auto [none, missing] = walk::paragraph_views(doc, cache, "fn:9", ViewSide::Accepted, 100);
    EXPECT_EQ(none, nullptr);
    // A story the document lacks gives no list and the Missing status, rather than an empty list.
    EXPECT_EQ(missing, walk::ViewStatus::Missing);
}

TEST(StorySnapshots, EqualContentCompares) {
    EditingDoc doc;
    // Stories hf:a and hf:b differ only in paraIds, in their own and their cells' names, and in
    // size being a double 2.0 against an int64 2. Story hf:c adds bold.
    StoryWriter(doc, "hf:a")
        .text("x", {{"size", Value(2.0)}})
        .mark("A1")
        .record({{"_kind", Value("table")}, {"story", Value("hf:a:t0:r0c0")}});
    StoryWriter(doc, "hf:a:t0:r0c0").text("cell");
    StoryWriter(doc, "hf:b")
        .text("x", {{"size", Value(std::int64_t{2})}})
        .mark("B1")
        .record({{"_kind", Value("table")}, {"story", Value("hf:b:t0:r0c0")}});
    StoryWriter(doc, "hf:b:t0:r0c0").text("cell");
    StoryWriter(doc, "hf:c").text("x", {{"size", Value(2.0)}, {"bold", Value(true)}}).mark("C1");
    const walk::StoryNameList names(
        std::vector<std::string_view>{"hf:c", "hf:a", "hf:a:t0:r0c0", "hf:b", "hf:b:t0:r0c0"});

    const auto a = walk::story_snapshot(doc, names, 1000, "hf:a");
    const auto b = walk::story_snapshot(doc, names, 1000, "hf:b");
    const auto c = walk::story_snapshot(doc, names, 1000, "hf:c");
    ASSERT_TRUE(a && b && c);
    // The double 2.0 and the int64 2 compare equal, so the snapshot compares numbers by value, not
    // by their stored type.
    EXPECT_EQ(*a, *b);  // paraIds and the story's own name are left out
    EXPECT_NE(*a, *c);
    EXPECT_EQ(a->as_array().size(), 2u);
    // The nested cell story's name is kept relative to its owner: "hf:a" is cut off, leaving
    // ":t0:r0c0", which is what lets a and b match.
    EXPECT_EQ(a->as_array()[1].as_array()[0], platform::json::Value(":t0:r0c0"));
    // A budget of 6 is too small for hf:a. The result is no snapshot at all, not a partial one.
    EXPECT_EQ(walk::story_snapshot(doc, names, 6, "hf:a"), std::nullopt);
    EXPECT_EQ(walk::story_snapshot(doc, names, 1000, "hf:missing"), std::nullopt);
}

TEST(CommentFacts, FieldsAndRanges) {
    SourceSnapshot snapshot;
    snapshot.authored_comment_fields = std::make_shared<seed::CommentWriteLog>();
    // Log entries give comment "7" with the field "author", and comment "8" with no field name.
    snapshot.authored_comment_fields->pairs = {{"7", std::string("author")}, {"8", std::nullopt}};
    const ValueMap record{{"author", Value("Edited")}, {"date", Value("d")}};
    auto read = [&](std::string id, bool parsed, std::string_view key) {
        return walk::read_comment_field({&record, parsed, &snapshot, std::move(id)}, key);
    };
    EXPECT_TRUE(read("7", true, "author").authored);
    EXPECT_EQ(read("7", true, "author").value, Value("Edited"));
    EXPECT_FALSE(read("7", true, "date").authored);
    // An id logged with no field name makes every field of that comment authored.
    EXPECT_TRUE(read("8", true, "date").authored);
    EXPECT_TRUE(read("9", false, "date").authored);  // no parsed comment
    const auto missing_key = read("9", false, "parentId");
    // A key the record lacks is still reported as authored, with no value.
    EXPECT_TRUE(missing_key.authored);
    EXPECT_EQ(missing_key.value, std::nullopt);
    // With no record, nothing is authored, even for a field the log names.
    EXPECT_FALSE(walk::read_comment_field({nullptr, true, &snapshot, "7"}, "author").authored);

    EditingDoc doc;
    StoryWriter(doc, "body").text("hello");
    auto body = *doc.story_text("body");
    auto encode = [&](std::uint32_t offset) {
        return platform::crdt::encode_sticky(
            *platform::crdt::sticky_index(body, offset, platform::crdt::Assoc::After));
    };
    EXPECT_EQ(walk::resolve_comment_range(doc, {"body", encode(1), encode(4)}),
              (walk::ResolvedRange{"body", 1, 4}));
    // The end here is not something encode_sticky produced, so the whole range fails to resolve.
    // The start alone is not returned.
    EXPECT_EQ(walk::resolve_comment_range(doc, {"body", encode(1), {9, 9}}), std::nullopt);
}

// Views are built as they are asked for; one handed out earlier stays where
// it is while the list grows behind it, and lookups by offset read no
// further than the paragraph they find.
TEST(ParagraphViews, BuiltOnDemand) {
    EditingDoc doc;
    StoryWriter writer(doc, "body");
    // Paragraph Pi spans story offsets 3i to 3i+2, with its mark at 3i+2. The story is 121
    // positions long with the final mark.
    for (int i = 0; i < 40; ++i) writer.text("ab").mark(fmt::format("P{}", i));
    const auto list =
        walk::build_paragraph_views(doc, "body", ViewSide::Accepted, walk::WHOLE_STORY);
    ASSERT_TRUE(list);
    const walk::ParagraphView& first = (*list)[0];
    const walk::ParagraphView* tenth =
        list->first_where([](const walk::ParagraphView& p) { return p.end >= 27; });
    ASSERT_NE(tenth, nullptr);
    EXPECT_EQ(tenth->id, "P9");
    EXPECT_EQ(list->first_where([](const walk::ParagraphView& p) { return p.end > 1000; }),
              nullptr);
    // There are 41 views, numbered from 0, so asking find for 41 yields null.
    EXPECT_EQ(list->find(41), nullptr);
    ASSERT_EQ(list->all().size(), 41u);  // and the story's own final mark
    EXPECT_EQ(first.id, "P0");
    EXPECT_EQ(first.text, "ab");
    // The reference taken at 247, before the walk reached the end, still points at the list's
    // first element.
    EXPECT_EQ(&list->all()[9], tenth);
}
