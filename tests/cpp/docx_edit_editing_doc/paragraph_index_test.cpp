#include <gtest/gtest.h>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/editing_doc/paragraph_index.hpp"

using docx_edit::EditingDoc;
using docx_edit::EditOrigin;
using docx_edit::ParagraphIndex;
using docx_edit::ParagraphOffset;
using docx_edit::StorySpan;
using platform::crdt::Attrs;
using platform::crdt::TextRef;
using platform::crdt::Value;

namespace {

TextRef make_story(EditingDoc& doc, const std::string& name) {
    const std::vector<std::string> names = {name};
    EXPECT_TRUE(doc.create_stories(names));
    return *doc.story_text(name);
}

std::string para_id_of(const StorySpan& span) {
    const Value* id = span.content.pilcrow()->record.get_value("paraId");
    return id && id->as_string() ? std::string(*id->as_string()) : "";
}

}  // namespace

TEST(ParagraphIndex, NewStoryIsOneParagraphMark) {
    EditingDoc doc;
    const TextRef body = make_story(doc, "body");
    const auto index = doc.paragraph_index("body", body);
    ASSERT_EQ(index->spans.size(), 1u);
    const StorySpan& mark = index->spans[0];
    ASSERT_NE(mark.content.pilcrow(), nullptr);
    EXPECT_EQ(mark.start, 0u);
    EXPECT_EQ(mark.length, 1u);
    EXPECT_TRUE(mark.attributes.empty());  // ins and del were inserted as null
    EXPECT_EQ(para_id_of(mark), "1:0");
}

// Text, a paragraph mark and records of every other shape, in one story.
TEST(ParagraphIndex, SpansInDocumentOrderWithUtf16Offsets) {
    EditingDoc doc;
    const TextRef body = make_story(doc, "body");
    {
        auto txn = doc.transact(EditOrigin::Local);
        ASSERT_TRUE(body.insert(txn, 0, "ab\xF0\x9F\x98\x80"));  // two letters and U+1F600
        ASSERT_TRUE(body.insert(txn, 4, "cd", {{"i", true}, {"b", 1}}));
        auto no_kind = body.insert_embed(txn, 6);
        ASSERT_TRUE(no_kind);
        no_kind->set(txn, "x", 1);
        auto other_kind = body.insert_embed(txn, 7);
        ASSERT_TRUE(other_kind);
        other_kind->set(txn, "_kind", "sdt");
        auto number_kind = body.insert_embed(txn, 8, {{"c", "y"}});
        ASSERT_TRUE(number_kind);
        number_kind->set(txn, "_kind", 7);
        auto pilcrow_as_number = body.insert_embed(txn, 9);
        ASSERT_TRUE(pilcrow_as_number);
        pilcrow_as_number->set(txn, "_kind", Value(platform::crdt::Array{"pilcrow"}));
    }
    const auto index = doc.paragraph_index("body", body);
    ASSERT_EQ(index->spans.size(), 7u);

    enum Kind { TEXT, PILCROW, EMBED };
    struct Expected {
        Kind kind;
        std::uint32_t start;
        std::uint32_t length;
        Attrs attributes;
    };
    const Expected expected[] = {
        {TEXT, 0, 4, {}},     {TEXT, 4, 2, {{"b", 1}, {"i", true}}}, {EMBED, 6, 1, {}},
        {EMBED, 7, 1, {}},    {EMBED, 8, 1, {{"c", "y"}}},           {EMBED, 9, 1, {}},
        {PILCROW, 10, 1, {}},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const StorySpan& span = index->spans[i];
        const Expected& want = expected[i];
        EXPECT_EQ(span.start, want.start);
        EXPECT_EQ(span.length, want.length);
        EXPECT_EQ(span.attributes, want.attributes);
        switch (want.kind) {
            case TEXT:
                EXPECT_NE(span.content.text(), nullptr);
                break;
            case PILCROW:
                EXPECT_NE(span.content.pilcrow(), nullptr);
                break;
            case EMBED:
                ASSERT_NE(span.content.embed(), nullptr);
                EXPECT_TRUE(span.content.embed()->record.has_value());
                break;
        }
    }
    EXPECT_EQ(index->spans[0].content.text()->text, "ab\xF0\x9F\x98\x80");
    EXPECT_EQ(index->spans[1].content.text()->text, "cd");
    EXPECT_EQ(*index->spans[3].content.embed()->record->get_value("_kind"), Value("sdt"));
    EXPECT_EQ(para_id_of(index->spans[6]), "1:0");
}

// Text the story holds in pieces of one formatting is one span, whose
// characters the index keeps itself; a single piece is read in place.
TEST(ParagraphIndex, TextInPiecesIsJoined) {
    EditingDoc doc;
    const TextRef body = make_story(doc, "body");
    {
        auto txn = doc.transact(EditOrigin::Local);
        ASSERT_TRUE(body.insert(txn, 0, "cd"));
        ASSERT_TRUE(body.insert(txn, 0, "ab"));
        ASSERT_TRUE(body.insert(txn, 4, "x", {{"b", true}}));
    }
    const auto index = doc.paragraph_index("body", body);
    ASSERT_EQ(index->spans.size(), 3u);
    ASSERT_NE(index->spans[0].content.text(), nullptr);
    EXPECT_EQ(index->spans[0].content.text()->text, "abcd");
    EXPECT_EQ(index->spans[0].length, 4u);
    EXPECT_EQ(std::ranges::distance(index->joined), 1);
    EXPECT_EQ(index->spans[1].content.text()->text, "x");
}

TEST(ParagraphIndex, CachedUntilTheDocumentChanges) {
    EditingDoc doc;
    const TextRef body = make_story(doc, "body");
    const auto first = doc.paragraph_index("body", body);
    EXPECT_EQ(doc.paragraph_index("body", body), first);

    // Transactions that change nothing keep the cached index.
    { auto txn = doc.transact(EditOrigin::Local); }
    {
        auto txn = doc.transact(EditOrigin::Local);
        ASSERT_TRUE(body.format(txn, 0, 1, {{"b", nullptr}}));
    }
    EXPECT_EQ(doc.paragraph_index("body", body), first);

    // A change anywhere in the document invalidates every story's entry.
    {
        auto txn = doc.transact(EditOrigin::Remote);
        doc.comments().set(txn, "c", 1);
    }
    const auto second = doc.paragraph_index("body", body);
    EXPECT_NE(second, first);
    EXPECT_EQ(doc.paragraph_index("body", body), second);

    {
        auto txn = doc.transact(EditOrigin::Local);
        ASSERT_TRUE(body.insert(txn, 0, "new"));
    }
    const auto third = doc.paragraph_index("body", body);
    ASSERT_EQ(third->spans.size(), 2u);
    EXPECT_EQ(third->spans[1].start, 3u);
    // An index handed out earlier stays whole after the cache replaced it.
    ASSERT_EQ(first->spans.size(), 1u);
    EXPECT_NE(first->spans[0].content.pilcrow(), nullptr);
}

TEST(ParagraphIndex, BuildingDropsEntriesOfRemovedStories) {
    EditingDoc doc;
    const std::vector<std::string> names = {"a", "b", "c"};
    ASSERT_TRUE(doc.create_stories(names));
    for (const auto& name : names) doc.paragraph_index(name, *doc.story_text(name));
    EXPECT_EQ(doc.paragraph_index_cache().entries.size(), 3u);

    {
        auto txn = doc.transact(EditOrigin::Local);
        doc.stories().remove(txn, "a");
    }
    const auto c = doc.paragraph_index("c", *doc.story_text("c"));
    auto& entries = doc.paragraph_index_cache().entries;
    EXPECT_FALSE(entries.contains("a"));
    EXPECT_TRUE(entries.contains("b"));  // still a story, though stale
    ASSERT_TRUE(entries.contains("c"));
    EXPECT_EQ(entries.at("c").second, c);
    EXPECT_EQ(entries.at("c").first, doc.change_count());

    // The story being indexed keeps its entry even without a live entry.
    const TextRef b = *doc.story_text("b");
    {
        auto txn = doc.transact(EditOrigin::Local);
        doc.stories().remove(txn, "b");
    }
    doc.paragraph_index("b", b);
    EXPECT_TRUE(entries.contains("b"));
    EXPECT_TRUE(entries.contains("c"));
    EXPECT_EQ(entries.size(), 2u);
}

namespace {

struct Segment {
    std::uint32_t target_start;
    std::uint32_t source_start;
    std::uint32_t length;
};
struct ViewParagraph {
    std::string id;
    std::uint32_t start;
    std::uint32_t end;
    std::vector<Segment> segments;
};

// p1 covers [0, 5] with its mark at 5; p2 [6, 12] where the story range
// 8..10 is hidden from the paragraph's own text; p3 [13, 20] with no segments.
const std::vector<ViewParagraph> VIEW = {
    {"p1", 0, 5, {{0, 0, 5}}},
    {"p2", 6, 12, {{0, 6, 2}, {2, 10, 3}}},
    {"p3", 13, 20, {}},
};

}  // namespace

namespace docx_edit {
void PrintTo(const ParagraphOffset& value, std::ostream* out) {
    *out << value.paragraph_id << "@" << value.offset;
}
}  // namespace docx_edit

// Only the body's index notes which records hold section facts: a plain
// "sectPr" or "sectionBreakType" value, null included, on a mark or any
// other record; a shared map under the name counts as absent.
TEST(ParagraphIndex, SectionFactsNotedInTheBodyOnly) {
    EditingDoc doc;
    for (const std::string story : {"body", "fn:1"}) {
        SCOPED_TRACE(story);
        const TextRef text = make_story(doc, story);
        {
            auto txn = doc.transact(EditOrigin::Local);
            text.insert_embed(txn, 0)->set(txn, "sectPr", "{}");
            text.insert_embed(txn, 1)->set(txn, "sectionBreakType", Value());
            text.insert_embed(txn, 2)->set_map(txn, "sectPr");
            text.insert_embed(txn, 3)->set(txn, "other", 1);
            auto mark = text.insert_embed(txn, 4);
            mark->set(txn, "_kind", "pilcrow");
            mark->set(txn, "sectPr", "{}");
        }
        const auto index = doc.paragraph_index(story, text);
        ASSERT_EQ(index->spans.size(), 6u);  // and the story's own last mark
        const std::vector<std::size_t> expected =
            story == "body" ? std::vector<std::size_t>{0, 1, 4} : std::vector<std::size_t>{};
        EXPECT_EQ(index->section_spans, expected);
        ASSERT_NE(index->spans[4].content.pilcrow(), nullptr);
    }
}

TEST(ParagraphIndex, SpanIndexAtOffset) {
    struct Case {
        std::vector<ViewParagraph> view;
        std::uint32_t offset;
        std::size_t expected;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{{"p", 4, 9, {}}}, 3, 0},
        {{{"p", 4, 9, {}}}, 4, 1},
        {{{"p", 4, 9, {}}}, 100, 1},
        {VIEW, 0, 1},
        {VIEW, 5, 1},
        {VIEW, 6, 2},
        {VIEW, 12, 2},
        {VIEW, 13, 3},
        {VIEW, 0xFFFFFFFF, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(docx_edit::span_index_at_offset(c.view, c.offset), c.expected);
    }
}

TEST(ParagraphIndex, SpanAtOrAfterOffset) {
    EXPECT_EQ(docx_edit::span_at_or_after_offset(std::vector<ViewParagraph>{}, 3), std::nullopt);
    struct Case {
        std::uint32_t offset;
        ParagraphOffset expected;
    };
    const Case cases[] = {
        {0, {"p1", 0}},   {3, {"p1", 3}},  {5, {"p1", 5}},  // a paragraph's own mark
        {6, {"p2", 0}},                    // between p1's end and p2's start: the next one
        {7, {"p2", 1}},   {9, {"p2", 2}},  // inside the hidden range: held at the segment's end
        {11, {"p2", 3}},  {12, {"p2", 4}}, {15, {"p3", 0}},  // no segment maps it
        {500, {"p3", 0}},  // past the last end: clamped into the last paragraph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(docx_edit::span_at_or_after_offset(VIEW, c.offset), c.expected);
    }
    // Past the end of a paragraph whose segments reach its end.
    const std::vector<ViewParagraph> one = {{"only", 0, 4, {{10, 0, 4}}}};
    EXPECT_EQ(docx_edit::span_at_or_after_offset(one, 9), (ParagraphOffset{"only", 14}));
    // A mapping beyond the 32-bit range stays at its largest value.
    const std::vector<ViewParagraph> far = {{"far", 0, 100, {{0xFFFFFFF0, 0, 0xFFFFFFFF}}}};
    EXPECT_EQ(docx_edit::span_at_or_after_offset(far, 100), (ParagraphOffset{"far", 0xFFFFFFFF}));
}
