/*
 * Tests the update codec and sticky positions. sample() builds one document with formatted text,
 * an embed holding a nested value, removed text and a map entry set then removed. The update tests
 * encode it with encode_state_as_update, apply the bytes to other documents with apply_update,
 * then compare text, chunks, state vectors and re-encoded bytes. The sticky tests take positions
 * with sticky_index, round-trip them through encode_sticky and decode_sticky, and resolve them
 * against the document after edits. Malformed bytes are checked for refusal or, when flipped, only
 * for not crashing.
 */
#include <gtest/gtest.h>

#include "platform/crdt/doc.hpp"
#include "platform/crdt/sticky.hpp"
#include "platform/crdt/update.hpp"

namespace crdt = platform::crdt;
using crdt::Attrs;
using crdt::Undefined;
using crdt::Value;

namespace {

// A small document with every kind of content, removals included.
std::unique_ptr<crdt::Doc> sample() {
    // Client 1; the state vector checks below read the entry for client 1.
    auto doc = std::make_unique<crdt::Doc>(crdt::DocOptions{1, "g"});
    auto stories = doc->root_map("stories");
    auto comments = doc->root_map("comments");
    auto txn = doc->transact();
    auto body = stories.set_text(txn, "body");
    // Offsets count UTF-16 units, so the emoji counts 2: "hello " 6 + 2 + " world" 6 = 14, which
    // places the embed below at the end of the text.
    EXPECT_TRUE(body.insert(txn, 0, "hello \xF0\x9F\x98\x80 world", {{"b", true}}));
    auto mark = body.insert_embed(txn, 14, {{"ins", nullptr}});
    mark->set(txn, "_kind", "pilcrow");
    mark->set(txn, "n",
              Value(crdt::ValueMap{{"k", Value(crdt::Array{1.5, "s", crdt::Bytes{1, 2}})}}));
    // Removes "ll", leaving "heo 😀 world" followed by the embed; the format that follows then
    // covers "heo".
    EXPECT_TRUE(body.remove_range(txn, 2, 2));
    EXPECT_TRUE(body.format(txn, 0, 3, {{"i", std::int64_t{-5}}}));
    auto c = comments.set_map(txn, "1");
    c.set(txn, "author", "me");
    // Set then removed within the same transaction, so a loaded copy must not show "gone".
    c.set(txn, "gone", Undefined());
    c.remove(txn, "gone");
    // An empty text, so the loaded copy reports two keys, "body" and "empty", even though this one
    // has no content.
    stories.set_text(txn, "empty");
    return doc;
}

}  // namespace

TEST(Update, RoundTripsIntoAFreshDocument) {
    auto source = sample();
    const auto bytes = crdt::encode_state_as_update(*source);

    crdt::Doc copy({1, "other"});
    auto stories = copy.root_map("stories");  // declared and observed before the load
    std::vector<std::string> inserted;
    // Collects every key named in the stories map's events while the update is applied.
    auto sub = stories.observe([&](const auto&, const crdt::MapEvent& e) {
        for (const auto& k : e.keys) inserted.push_back(k.key);
    });
    ASSERT_TRUE(crdt::apply_update(copy, bytes, {'r'}));
    // Sorted because only the set of keys is asserted, not the order the events arrive in.
    std::sort(inserted.begin(), inserted.end());
    EXPECT_EQ(inserted, (std::vector<std::string>{"body", "empty"}));

    // Re-encoding the copy must give the same bytes, so nothing is lost or reordered by a decode
    // and encode.
    EXPECT_EQ(crdt::encode_state_as_update(copy), bytes);
    EXPECT_EQ(copy.state_vector(), source->state_vector());
    auto body = std::get<crdt::TextRef>(*stories.get("body"));
    auto original = std::get<crdt::TextRef>(*source->find_root("stories")->get("body"));
    EXPECT_EQ(body.to_string(), original.to_string());
    const auto a = body.chunks();
    const auto b = original.chunks();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].attrs, b[i].attrs);
    const auto mark = std::get<crdt::MapRef>(a.back().content);
    EXPECT_EQ(*mark.get_value("_kind"), Value("pilcrow"));
    // Passes when entry "1" is missing or when it holds no "gone" key.
    EXPECT_FALSE(copy.find_root("comments")->get("1").has_value() &&
                 std::get<crdt::MapRef>(*copy.find_root("comments")->get("1")).get("gone"));

    // New local content after the load does not reuse identities.
    auto txn = copy.transact();
    ASSERT_TRUE(body.insert(txn, 0, "x"));
    // Both documents use client 1. The local insert must raise that client's clock above the
    // source's, or it would reuse identities that came with the update.
    EXPECT_GT(copy.state_vector().at(1), source->state_vector().at(1));
}

// Each embed's item keeps the text under the document's kind key through
// every way the map changes, and an update keeps it in a document that
// keeps kinds; one that does not leaves the map to tell.
TEST(Update, EmbedsKeepTheirKindThroughChangesAndUpdates) {
    crdt::Doc doc({1, "g"});
    doc.keep_embed_kind("_kind");
    // Starts null and is assigned inside the transaction scope so it outlives that scope.
    crdt::TextRef body(nullptr);
    {
        auto txn = doc.transact();
        body = doc.root_map("stories").set_text(txn, "body");
        // Each embed takes one unit, so embeds 0 to 7 end up before the text inserted at 8.
        const auto add = [&](std::uint32_t at) { return *body.insert_embed(txn, at); };
        add(0).set(txn, "_kind", "pilcrow");
        add(1).set(txn, "_kind", "table");
        auto changed = add(2);
        changed.set(txn, "_kind", "sdt");
        changed.set(txn, "_kind", "pilcrow");
        add(3).set(txn, "other", "sdt");  // no kind
        auto removed = add(4);
        removed.set(txn, "_kind", "sdt");
        removed.remove(txn, "_kind");
        auto nested = add(5);
        nested.set(txn, "_kind", "sdt");
        nested.set_map(txn, "_kind");  // a map is no kind text
        add(6).set(txn, "_kind", crdt::SharedText(std::string("blockSdt")));
        add(7).set(txn, "_kind", std::int64_t{3});
        ASSERT_TRUE(body.insert(txn, 8, "text"));
    }
    // Entries 3, 4, 5 and 7 are empty: no kind, kind removed, kind replaced by a map, and an
    // integer kind. Entry 6 shows that a shared text counts as kind text.
    const std::vector<std::string> expected{"pilcrow", "table", "pilcrow", "", "", "", "blockSdt",
                                            "", "text"};
    const auto kinds = [](const crdt::TextRef& text) {
        std::vector<std::string> out;
        text.visit_chunks([&](const crdt::TextRef::ChunkView& chunk) {
            // A chunk with no record is plain text and contributes its text.
            if (!chunk.record) {
                out.emplace_back(chunk.text);
            } else if (!chunk.kind) {
                out.emplace_back("unkept");
            } else {
                const Value* kind = chunk.record->get_value("_kind");
                const auto text = kind ? kind->as_string() : std::nullopt;
                // What the item keeps is what the map holds.
                EXPECT_EQ(*chunk.kind, text ? *text : std::string());
                out.push_back(*chunk.kind);
            }
            return true;
        });
        return out;
    };
    EXPECT_EQ(kinds(body), expected);
    std::size_t marks = 0;
    // Expects a chunk count of 9 and counts the pilcrow kinds seen by the callback; entries 0 and
    // 2 hold pilcrow, so marks ends at 2.
    EXPECT_EQ(body.chunk_count_if_embeds([&](const crdt::TextRef::ChunkView& chunk) {
        marks += *chunk.kind == "pilcrow";
        return true;
    }),
              9u);
    EXPECT_EQ(marks, 2u);

    const auto bytes = crdt::encode_state_as_update(doc);
    crdt::Doc keeping({2, "k"});
    keeping.keep_embed_kind("_kind");
    ASSERT_TRUE(crdt::apply_update(keeping, bytes));
    EXPECT_EQ(kinds(std::get<crdt::TextRef>(*keeping.find_root("stories")->get("body"))),
              expected);
    crdt::Doc plain({3, "p"});
    ASSERT_TRUE(crdt::apply_update(plain, bytes));
    const auto unkept = kinds(std::get<crdt::TextRef>(*plain.find_root("stories")->get("body")));
    // In the plain document all 8 embeds report "unkept"; the ninth chunk is the text.
    EXPECT_EQ(std::ranges::count(unkept, "unkept"), 8);
}

TEST(Update, TakesOverRemovalsOfKnownContent) {
    auto source = sample();
    crdt::Doc copy({2, "other"});
    // The first load gives the copy everything, so the second update only adds removals of content
    // it already holds.
    ASSERT_TRUE(crdt::apply_update(copy, crdt::encode_state_as_update(*source)));
    {
        auto txn = source->transact();
        auto body = std::get<crdt::TextRef>(*source->find_root("stories")->get("body"));
        ASSERT_TRUE(body.remove_range(txn, 0, 3));
        source->find_root("comments")->remove(txn, "1");
    }
    ASSERT_TRUE(crdt::apply_update(copy, crdt::encode_state_as_update(*source)));
    auto body = std::get<crdt::TextRef>(*copy.find_root("stories")->get("body"));
    // The three units removed are "heo", which leaves the space, the emoji and " world".
    EXPECT_EQ(body.to_string(), " \xF0\x9F\x98\x80 world");
    EXPECT_FALSE(copy.find_root("comments")->get("1"));
    // Content it has never seen the base of is refused.
    {
        auto txn = source->transact();
        source->find_root("comments")->set(txn, "2", 1);
    }
    auto txn = copy.transact();
    copy.find_root("comments")->set(txn, "3", 1);
    // The local change is committed before the update is applied; the update must then be refused.
    txn.commit();
    EXPECT_FALSE(crdt::apply_update(copy, crdt::encode_state_as_update(*source)));
}

TEST(Update, HostileBytesAreRefusedNotFatal) {
    const auto bytes = crdt::encode_state_as_update(*sample());
    // Every strict prefix, from empty to one byte short, must be refused.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        crdt::Doc doc({1, "g"});
        EXPECT_FALSE(crdt::apply_update(doc, std::span(bytes.data(), n))) << n;
    }
    // Each byte from offset 5 on is flipped with 0xA5; the result is ignored and only a crash
    // fails the test.
    for (std::size_t i = 5; i < bytes.size(); ++i) {
        auto flipped = bytes;
        flipped[i] ^= 0xA5;
        crdt::Doc doc({1, "g"});
        (void)crdt::apply_update(doc, flipped);  // must not crash
    }
    // Deep nesting is bounded.
    std::vector<std::uint8_t> deep = {'T', 'D', 'X', 'U', 1, 0, 0, 1, 1,
                                      'r', 1,   1,   'k', 1, 0, 0, 0};
    // Appends 100000 repeats of one two-byte pair after the prefix; apply_update must refuse the
    // input.
    for (int i = 0; i < 100000; ++i) deep.push_back(8), deep.push_back(1);
    crdt::Doc doc({1, "g"});
    EXPECT_FALSE(crdt::apply_update(doc, deep));
}

TEST(Update, StateVectorRoundTrips) {
    // A clock of 1 << 40 checks that clocks wider than 32 bits survive the round trip.
    const crdt::StateVector sv = {{1, 40}, {7, 1ull << 40}};
    EXPECT_EQ(*crdt::decode_state_vector(crdt::encode_state_vector(sv)), sv);
    const std::vector<std::uint8_t> bad = {2, 1, 5};
    // Decoding failure reports the InvalidStateVector kind.
    EXPECT_EQ(crdt::decode_state_vector(bad).error().kind, crdt::CrdtErrorKind::InvalidStateVector);
}

TEST(Sticky, PositionsFollowTheirText) {
    crdt::Doc doc({1, "g"});
    auto stories = doc.root_map("stories");
    auto txn = doc.transact();
    auto body = stories.set_text(txn, "body");
    ASSERT_TRUE(body.insert(txn, 0, "abcdefgh"));
    // The range [2, 5) = "cde": start sticks to c, end to e.
    auto start = crdt::sticky_index(body, 2, crdt::Assoc::After);
    // Before association at offset 5 binds to the unit ending there, "e", so the end follows the
    // end of "cde".
    auto end = crdt::sticky_index(body, 5, crdt::Assoc::Before);
    ASSERT_TRUE(start && end);
    const auto start_bytes = crdt::encode_sticky(*start);
    const auto end_bytes = crdt::encode_sticky(*end);
    auto resolve = [&](const std::vector<std::uint8_t>& bytes) {
        auto decoded = crdt::decode_sticky(bytes);
        EXPECT_TRUE(decoded);
        auto pos = crdt::resolve_sticky(doc, *decoded);
        EXPECT_TRUE(pos);
        // The resolved position must name the same text it was taken in.
        EXPECT_EQ(pos->text, body);
        return pos->offset;
    };
    struct Step {
        const char* what;
        std::function<void()> edit;
        std::uint32_t start, end;
    };
    // Trace: "😀xy" adds 4 units (2 to 6, 5 to 9). "zz" at 10 falls after "f" and changes nothing.
    // "--" at 7 lands between "c" and "d", pushing the end to 11. Removing 4 units gives 2 and 7.
    // Removing "zzg" at 8 changes nothing. Removing "c" leaves the start at 2 and the end at 6.
    const Step steps[] = {
        {"insert before", [&] { ASSERT_TRUE(body.insert(txn, 0, "\xF0\x9F\x98\x80xy")); }, 6, 9},
        {"insert after", [&] { ASSERT_TRUE(body.insert(txn, 10, "zz")); }, 6, 9},
        {"insert inside", [&] { ASSERT_TRUE(body.insert(txn, 7, "--")); }, 6, 11},
        {"remove before", [&] { ASSERT_TRUE(body.remove_range(txn, 0, 4)); }, 2, 7},
        {"remove after", [&] { ASSERT_TRUE(body.remove_range(txn, 8, 3)); }, 2, 7},
        {"remove the start unit", [&] { ASSERT_TRUE(body.remove_range(txn, 2, 1)); }, 2, 6},
    };
    for (const auto& step : steps) {
        step.edit();
        EXPECT_EQ(resolve(start_bytes), step.start) << step.what;
        EXPECT_EQ(resolve(end_bytes), step.end) << step.what;
    }
}

TEST(Sticky, EdgesAndBadBytes) {
    crdt::Doc doc({1, "g"});
    auto txn = doc.transact();
    auto body = doc.root_map("stories").set_text(txn, "body");
    ASSERT_TRUE(body.insert(txn, 0, "abc"));
    // After association at the very end, offset 3 of "abc"; 4 is past the end and is refused
    // below.
    auto at_end = crdt::sticky_index(body, 3, crdt::Assoc::After);
    auto at_start = crdt::sticky_index(body, 0, crdt::Assoc::Before);
    EXPECT_FALSE(crdt::sticky_index(body, 4, crdt::Assoc::After));
    ASSERT_TRUE(body.insert(txn, 3, "d"));
    ASSERT_TRUE(body.insert(txn, 0, "z"));
    // In "zabcd" the end position resolves to 5, after the "d" inserted at its own place, while
    // the start position stays at 0, before the "z" inserted there.
    EXPECT_EQ(crdt::resolve_sticky(doc, *at_end)->offset, 5u);
    EXPECT_EQ(crdt::resolve_sticky(doc, *at_start)->offset, 0u);

    auto bytes = crdt::encode_sticky(*at_end);
    // A trailing byte makes the whole encoding invalid.
    bytes.push_back(0);
    EXPECT_FALSE(crdt::decode_sticky(bytes));
    EXPECT_FALSE(crdt::decode_sticky(std::vector<std::uint8_t>{}));
    // A position in a text this document does not know resolves to nothing.
    crdt::Doc other({1, "h"});
    // The other document has the same client number but never held this text.
    EXPECT_FALSE(crdt::resolve_sticky(other, *at_end));
}

TEST(Sticky, ResolvesAcrossManyBlocks) {
    crdt::Doc doc({1, "g"});
    auto txn = doc.transact();
    auto body = doc.root_map("stories").set_text(txn, "body");
    // Alternating attributes keep the items apart: thousands of items.
    for (std::uint32_t i = 0; i < 5000; ++i)
        ASSERT_TRUE(body.insert(txn, i * 3, "abc", {{"k", std::int64_t{i % 2}}}));
    std::vector<std::pair<crdt::StickyIndex, std::uint32_t>> marks;
    for (std::uint32_t at : {0u, 1u, 2999u, 7500u, 14999u})
        marks.emplace_back(*crdt::sticky_index(body, at, crdt::Assoc::After), at);
    ASSERT_TRUE(body.insert(txn, 0, "xy"));
    for (const auto& [index, at] : marks)
        EXPECT_EQ(crdt::resolve_sticky(doc, index)->offset, at + 2);
    ASSERT_TRUE(body.remove_range(txn, 2, 1));  // the unit of the first mark
    // The first mark's unit is gone, so it resolves to where that unit stood, offset 2; the last
    // mark, at 14999 + 2 - 1, resolves to 15000.
    EXPECT_EQ(crdt::resolve_sticky(doc, marks[0].first)->offset, 2u);
    EXPECT_EQ(crdt::resolve_sticky(doc, marks[4].first)->offset, 15000u);
}

TEST(Sticky, FindsEveryTextByItsOwnerInAnyOrderOfMaking) {
    // Texts another client made come in with an update; this client's texts
    // made afterwards carry smaller identities. Each text, in either order,
    // and a text replaced under its key, keep their positions.
    crdt::Doc source({9, "g"});
    {
        auto txn = source.transact();
        auto stories = source.root_map("stories");
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(stories.set_text(txn, "s" + std::to_string(i)).insert(txn, 0, "ab"));
    }
    crdt::Doc doc({1, "g"});
    ASSERT_TRUE(crdt::apply_update(doc, crdt::encode_state_as_update(source)));
    auto stories = doc.root_map("stories");
    auto txn = doc.transact();
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(stories.set_text(txn, "t" + std::to_string(i)).insert(txn, 0, "cd"));
    auto replaced = std::get<crdt::TextRef>(*stories.get("t3"));
    // Taken before "t3" is replaced, so it points into a text that no longer sits under its key.
    const auto in_replaced = *crdt::sticky_index(replaced, 1, crdt::Assoc::After);
    ASSERT_TRUE(stories.set_text(txn, "t3").insert(txn, 0, "e"));

    // Covers the 40 texts from client 9 and the 40 from client 1, including the new "t3".
    for (const auto& [name, out] : stories.entries()) {
        const auto text = std::get<crdt::TextRef>(out);
        const auto index = crdt::sticky_index(text, 1, crdt::Assoc::After);
        ASSERT_TRUE(index) << name;
        const auto resolved = crdt::resolve_sticky(doc, *index);
        ASSERT_TRUE(resolved) << name;
        EXPECT_EQ(resolved->text, text) << name;
        EXPECT_EQ(resolved->offset, 1u) << name;
    }
    // The replaced text still resolves, to itself rather than to the text now under "t3".
    const auto old = crdt::resolve_sticky(doc, in_replaced);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->text, replaced);

    // Within one client's texts made in order, and around them, an
    // identity no text holds finds none.
    crdt::Doc ordered({1, "h"});
    auto otxn = ordered.transact();
    auto map = ordered.root_map("stories");
    std::vector<crdt::StickyIndex> ends;
    for (int i = 0; i < 100; ++i) {
        auto text = map.set_text(otxn, std::to_string(i));
        ASSERT_TRUE(text.insert(otxn, 0, "x"));
        ends.push_back(*crdt::sticky_index(text, 1, crdt::Assoc::After));
    }
    for (const auto& end : ends) EXPECT_EQ(crdt::resolve_sticky(ordered, end)->offset, 1u);
    // These owner identities name no text in this document: client 2 borrows a clock that client
    // 1's text holds.
    for (const crdt::Id owner : {crdt::Id{1, 1}, crdt::Id{0, 0}, crdt::Id{1, 1u << 30},
                                 crdt::Id{2, ends[5].text.clock}}) {
        EXPECT_FALSE(crdt::resolve_sticky(ordered, crdt::StickyIndex{owner, std::nullopt,
                                                                     crdt::Assoc::After}));
    }
}
