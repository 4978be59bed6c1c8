/*
 * Tests how synthetic paragraph marks get recorded OOXML paragraph ids, and how the document's
 * identity index tracks ids already in use. The helpers write stories of pilcrow records straight
 * into the document, read back each mark's ooxmlParaId, and run assign_synthetic_para_ids in a
 * transaction of its own. The allocation tests check hashed candidates per seed and attempt,
 * skipping of held ids, the allowed range, and repeatable results across fresh documents. The
 * observer tests check that marks, paragraph_ids entries and source ids written before or after
 * the index is built end up in pending_synthetic or seen_ids.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "docx_edit/editing_doc/editing_doc.hpp"

using docx_edit::EditingDoc;
using docx_edit::EditOrigin;
using platform::crdt::MapRef;
using platform::crdt::Value;

namespace {

// One mark to write. Its origin is any Value, so tests can pass a differently cased string or a
// non-string. Its ooxml id is written only when non-empty.
struct MarkSpec {
    MarkSpec(std::string id, Value from = "synthetic", std::string ooxml = {})
        : para_id(std::move(id)), origin(std::move(from)), ooxml_para_id(std::move(ooxml)) {}
    std::string para_id;
    Value origin;
    std::string ooxml_para_id;  // empty: none
};

// A story of one paragraph mark per spec, written outside any observer's
// sight of an unbuilt index.
std::vector<MapRef> add_story(EditingDoc& doc, const std::string& name,
                              const std::vector<MarkSpec>& marks) {
    std::vector<MapRef> out;
    // All of one story's marks go in under a single local transaction, so the whole story lands in
    // one commit.
    auto txn = doc.transact(EditOrigin::Local);
    auto text = doc.stories().set_text(txn, name);
    for (const auto& spec : marks) {
        // Each mark is appended at the current end, so out[i] matches marks[i] in spec order.
        auto mark = text.insert_embed(txn, text.len());
        mark->set(txn, "_kind", "pilcrow");
        mark->set(txn, "paraId", spec.para_id);
        mark->set(txn, "paraOrigin", spec.origin);
        if (!spec.ooxml_para_id.empty()) mark->set(txn, "ooxmlParaId", spec.ooxml_para_id);
        // The kept MapRefs stay readable after the transaction, so tests can later inspect the
        // fields that the assignment writes.
        out.push_back(*mark);
    }
    return out;
}

// Returns "" both when the field is absent and when it holds a non-string, so "" means no id in
// the tests.
std::string ooxml_id(const MapRef& mark) {
    const Value* v = mark.get_value("ooxmlParaId");
    return v && v->as_string() ? std::string(*v->as_string()) : "";
}

// Opening a transaction per call lets tests compare change_count before and after a pass.
void assign(EditingDoc& doc, std::string_view story) {
    auto txn = doc.transact(EditOrigin::Local);
    doc.assign_synthetic_para_ids(txn, story);
}

// Gives eight uppercase, zero-padded hex digits, the form used for stored ids and for the id part
// of paragraph_ids keys such as "5103BC21/abc".
std::string hex(std::uint32_t v) {
    return fmt::format("{:08X}", v);
}

}  // namespace

// A candidate depends on both the seed text and the attempt number, so attempts 0, 1 and 2 for
// "abc" all differ.
TEST(ParaIdAllocation, HashedCandidates) {
    EXPECT_EQ(hex(docx_edit::para_id_candidate("abc", 0)), "5103BC21");
    EXPECT_EQ(hex(docx_edit::para_id_candidate("abc", 1)), "272428CE");
    EXPECT_EQ(hex(docx_edit::para_id_candidate("abc", 2)), "7D449589");
}

// Both marks share the seed "abc", so the second falls to attempt 1's candidate. Assignment also
// removes paraOrigin and records each id under an "id/paraId" key with origin authored and
// published false.
TEST(ParaIdAllocation, SyntheticMarksGetDistinctRecordedIds) {
    EditingDoc doc;
    auto marks = add_story(doc, "body", {{"abc"}, {"abc"}});
    assign(doc, "body");
    EXPECT_EQ(ooxml_id(marks[0]), "5103BC21");
    EXPECT_EQ(ooxml_id(marks[1]), "272428CE");
    for (const auto& mark : marks) EXPECT_FALSE(mark.contains("paraOrigin"));
    const auto* entry = doc.paragraph_ids().get_value("5103BC21/abc");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*entry, Value(platform::crdt::ValueMap{{"origin", Value("authored")},
                                                     {"published", Value(false)}}));
    // There is one entry per mark, since their ids differ.
    EXPECT_EQ(doc.paragraph_ids().size(), 2u);

    // A second pass finds nothing left to do.
    const auto changes = doc.change_count();
    assign(doc, "body");
    EXPECT_EQ(doc.change_count(), changes);
}

// Only a paraOrigin of exactly "synthetic" qualifies: "Synthetic" and true are skipped. A mark in
// another story keeps its paraOrigin, even when that story's name begins with "body".
TEST(ParaIdAllocation, OnlyExactSyntheticMarksOfTheStory) {
    EditingDoc doc;
    auto body = add_story(doc, "body", {{"p1", "Synthetic"}, {"p2", true}, {"p3"}});
    auto cell = add_story(doc, "body:t0:r0c0", {{"p4"}});
    assign(doc, "body");
    EXPECT_EQ(ooxml_id(body[0]), "");
    EXPECT_EQ(ooxml_id(body[1]), "");
    EXPECT_NE(ooxml_id(body[2]), "");
    EXPECT_EQ(ooxml_id(cell[0]), "");
    EXPECT_TRUE(cell[0].contains("paraOrigin"));
}

// The held story's ids count once the index is built. Lower-case "5103bc21" counts and pushes
// "abc" to its second candidate, and 7FFFFFFF counts. 80000000 and a seven-digit text are ignored.
TEST(ParaIdAllocation, SeenIdsAreAvoidedAndOnlyValidTextsCount) {
    EditingDoc doc;
    // The first candidate of "abc" is already held by another mark.
    add_story(doc, "held",
              {{"x", "authored", "5103bc21"},
               {"y", "authored", "7fffffff"},
               {"z", "authored", "80000000"},
               {"w", "authored", "1234567"}});
    auto marks = add_story(doc, "body", {{"abc"}});
    assign(doc, "body");
    EXPECT_EQ(ooxml_id(marks[0]), "272428CE");
    // The index is read through seen_identities, which exposes it as locked.index.
    auto locked = doc.seen_identities();
    const auto& seen = locked.index.seen_ids;
    EXPECT_TRUE(seen.count(0x5103BC21));
    EXPECT_TRUE(seen.count(0x7FFFFFFF));
    EXPECT_FALSE(seen.count(0x80000000u));
    EXPECT_FALSE(seen.count(0x01234567));
}

// Package IDs reserved for later are read once, when the index is first
// built, and stay reserved when it is rebuilt; with an index already built
// they are read at once.
TEST(ParaIdAllocation, IdsReservedLaterAreReadWhenFirstNeeded) {
    // Makes a reader that counts its calls and reserves the first candidate of "abc", so
    // allocating for "abc" must fall to the second candidate.
    const auto first_of_abc = [](int& reads) {
        return [&reads] {
            ++reads;
            return std::vector<std::uint32_t>{0x5103BC21};
        };
    };
    int reads = 0;
    EditingDoc doc;
    doc.reserve_para_ids_later(first_of_abc(reads));
    EXPECT_EQ(reads, 0);
    // Two builds, with a discard in between: the reader runs only on the first, yet its id still
    // forces the second candidate after the rebuild.
    for (int build = 0; build < 2; ++build) {
        docx_edit::IdAllocator allocator(doc);
        EXPECT_EQ(allocator.next_para_id("abc"), 0x272428CEu);
        doc.discard_identity_index();
    }
    EXPECT_EQ(reads, 1);

    // Here the allocator builds the index before the reader is registered, so registering calls
    // the reader at once.
    int late_reads = 0;
    EditingDoc built;
    docx_edit::IdAllocator allocator(built);
    built.reserve_para_ids_later(first_of_abc(late_reads));
    EXPECT_EQ(late_reads, 1);
    EXPECT_EQ(allocator.next_para_id("abc"), 0x272428CEu);
}

// 300 marks over 17 seeds force repeated collisions. Every id must be unique, lie between 1 and
// 7FFFFFFE, and come out identical in two separate documents.
TEST(ParaIdAllocation, AllocatedIdsStayInRangeAndRepeatAcrossRuns) {
    std::vector<MarkSpec> specs;
    for (int i = 0; i < 300; ++i) specs.push_back(MarkSpec(fmt::format("1:{}", i % 17)));
    std::vector<std::string> first;
    for (int run = 0; run < 2; ++run) {
        EditingDoc doc;
        auto marks = add_story(doc, "body", specs);
        assign(doc, "body");
        std::vector<std::string> ids;
        for (const auto& mark : marks) {
            const std::string id = ooxml_id(mark);
            // stoul reads the stored text in base 16.
            const auto value = std::stoul(id, nullptr, 16);
            EXPECT_GE(value, 1u);
            EXPECT_LE(value, 0x7FFFFFFEu);
            ids.push_back(id);
        }
        std::set<std::string> unique(ids.begin(), ids.end());
        EXPECT_EQ(unique.size(), ids.size());
        if (run == 0)
            first = ids;
        else
            EXPECT_EQ(ids, first);
    }
}

// The placeholder mark from create_stories gets no entry, so paragraph_ids stays empty, yet the
// pass still leaves the identity index built.
TEST(ParaIdAllocation, OneParagraphDocumentAssignsNothing) {
    EditingDoc doc;
    const std::vector<std::string> names = {"body"};
    ASSERT_TRUE(doc.create_stories(names));
    assign(doc, "body");
    EXPECT_EQ(doc.paragraph_ids().size(), 0u);
    EXPECT_TRUE(doc.identity_index()->index.has_value());
}

// A mark written before the build is listed when the index is first read. A story added later has
// its mark appended to pending_synthetic at that commit, in order.
TEST(IdentityObservers, StoriesAddedAfterTheBuildAreListedAtCommit) {
    EditingDoc doc;
    add_story(doc, "early", {{"e"}});
    EXPECT_FALSE(doc.identity_index()->index.has_value());  // observers wait for the build
    {
        auto locked = doc.seen_identities();
        ASSERT_EQ(locked.index.pending_synthetic.size(), 1u);
        EXPECT_EQ(locked.index.pending_synthetic[0].story, "early");
    }
    auto late = add_story(doc, "late", {{"l"}});
    {
        auto locked = doc.seen_identities();
        ASSERT_EQ(locked.index.pending_synthetic.size(), 2u);
        EXPECT_EQ(locked.index.pending_synthetic[1].story, "late");
        EXPECT_EQ(locked.index.pending_synthetic[1].mark, late[0]);
    }
    assign(doc, "late");
    EXPECT_NE(ooxml_id(late[0]), "");
}

// An entry that is not a plain map is skipped by the first build, but it becomes reserved once a
// later change touches it. An entry added and then removed stays reserved.
TEST(IdentityObservers, ParagraphIdEntriesStayReserved) {
    EditingDoc doc;
    {
        auto txn = doc.transact(EditOrigin::Local);
        doc.paragraph_ids().set(txn, "0000000A/x", 5);  // not a plain map: the build skips it
    }
    (void)doc.seen_identities();
    EXPECT_FALSE(doc.seen_identities().index.seen_ids.count(0xA));
    {
        auto txn = doc.transact(EditOrigin::Local);
        doc.paragraph_ids().set(txn, "0000000A/x", 6);  // the observer counts any change
        doc.paragraph_ids().set(txn, "0000000B/y", platform::crdt::ValueMap{});
    }
    {
        auto txn = doc.transact(EditOrigin::Local);
        doc.paragraph_ids().remove(txn, "0000000B/y");
    }
    auto locked = doc.seen_identities();
    EXPECT_TRUE(locked.index.seen_ids.count(0xA));
    EXPECT_TRUE(locked.index.seen_ids.count(0xB));
}

// A source id counts only as exactly eight hex digits below 80000000. Seven or nine digits,
// 80000000 itself and an integer value are all ignored, leaving only 0x2A.
TEST(IdentityObservers, SourceParagraphIdsNeedEightDigitsBelowTheLimit) {
    EditingDoc doc;
    (void)doc.seen_identities();
    {
        auto txn = doc.transact(EditOrigin::Local);
        auto ids = doc.source_paragraph_ids();
        ids.set(txn, "a", "0000001");
        ids.set(txn, "b", "000000001");
        ids.set(txn, "c", "80000000");
        ids.set(txn, "d", std::int64_t{5});
        ids.set(txn, "e", "0000002A");
    }
    auto locked = doc.seen_identities();
    EXPECT_EQ(locked.index.seen_ids, (std::unordered_set<std::uint32_t>{0x2A}));
}
