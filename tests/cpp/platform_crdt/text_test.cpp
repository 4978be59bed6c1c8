/*
 * Checks the text type of crdt::Doc against a plain model: a vector of UTF-16 units, each with its
 * attributes, where an embed is one unit. A random walk of inserts, embeds, removals and
 * formatting is replayed on both, and after each step the lengths, the flattened chunks and every
 * chunk reader must agree. Helpers convert UTF-8 to units, drop null attributes as the store does,
 * and mimic how the store breaks a surrogate pair split by an edit. Targeted tests cover astral
 * characters, chunk joining, appends, deltas, out-of-range edits and invalid UTF-8.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/crdt/doc.hpp"

namespace crdt = platform::crdt;
using crdt::Attrs;
using crdt::Value;

namespace {

// Members initialize in declaration order, so doc exists before root and text use it; the text is
// made in its own transaction, which ends when the lambda returns.
struct Fixture {
    crdt::Doc doc{{1, "guid"}};
    crdt::MapRef root = doc.root_map("stories");
    crdt::TextRef text = [this] {
        auto txn = doc.transact();
        return root.set_text(txn, "body");
    }();
};

// One UTF-16 unit of the model, or an embed (unit 0xFFFFFFFF).
struct Unit {
    std::uint32_t code;
    Attrs attrs;
    bool operator==(const Unit&) const = default;
};
constexpr std::uint32_t EMBED = 0xFFFFFFFF;

// Decodes UTF-8 into UTF-16 units: the lead byte sets the sequence length and its payload bits,
// each following byte adds six bits, and code points from 0x10000 up become a surrogate pair.
std::vector<std::uint32_t> to_units(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        std::size_t n;
        if (b < 0x80) {
            cp = b;
            n = 1;
        } else if (b < 0xE0) {
            cp = b & 0x1F;
            n = 2;
        } else if (b < 0xF0) {
            cp = b & 0x0F;
            n = 3;
        } else {
            cp = b & 0x07;
            n = 4;
        }
        for (std::size_t k = 1; k < n; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        // Subtracting 0x10000 leaves 20 bits, the top 10 going to the high surrogate and the
        // bottom 10 to the low; 0x10000 itself gives 0xD800 then 0xDC00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(0xD800 + (cp >> 10));
            out.push_back(0xDC00 + (cp & 0x3FF));
        } else {
            out.push_back(cp);
        }
    }
    return out;
}

// Expands chunks to one Unit per UTF-16 unit, each with its chunk's attributes, so where chunks
// split does not affect comparison with the model.
std::vector<Unit> flatten(const crdt::TextRef& text) {
    std::vector<Unit> out;
    for (const auto& chunk : text.chunks()) {
        if (const auto* s = std::get_if<std::string>(&chunk.content)) {
            for (auto u : to_units(*s)) out.push_back({u, chunk.attrs});
        } else {
            out.push_back({EMBED, chunk.attrs});
        }
    }
    return out;
}

// The readers of chunks without copies agree with `chunks`: the same
// contents and attributes, lengths in UTF-16 units, and the same count.
::testing::AssertionResult shared_chunks_agree(const crdt::TextRef& text) {
    // chunks() is the reference; every other reader is compared with it.
    const auto chunks = text.chunks();
    const auto shared = text.shared_chunks();
    if (shared.size() != chunks.size() || text.chunk_count() != chunks.size())
        return ::testing::AssertionFailure() << chunks.size() << " chunks, " << shared.size()
                                             << " shared, counted " << text.chunk_count();
    if (text.chunk_count_bound() < chunks.size())
        return ::testing::AssertionFailure()
               << chunks.size() << " chunks past the bound " << text.chunk_count_bound();
    // With every embed accepted the count must equal the number of chunks; with every embed
    // rejected there must be no count exactly when the text holds an embed.
    const auto all = text.chunk_count_if_embeds([](const crdt::TextRef::ChunkView&) { return true; });
    const auto none = text.chunk_count_if_embeds([](const crdt::TextRef::ChunkView&) { return false; });
    const bool has_embed = std::ranges::any_of(chunks, [](const auto& chunk) {
        return std::holds_alternative<crdt::MapRef>(chunk.content);
    });
    if (all != chunks.size() || none.has_value() == has_embed)
        return ::testing::AssertionFailure() << "the count when embeds pass a test differs";
    std::vector<crdt::TextRef::SharedChunk> visited;
    const bool finished = text.visit_chunks([&](const crdt::TextRef::ChunkView& chunk) {
        std::variant<std::string, crdt::MapRef> content = std::string(chunk.text);
        if (chunk.record) content = *chunk.record;
        visited.push_back({std::move(content), *chunk.attrs, chunk.length});
        return true;
    });
    std::size_t stopped_after = 0;
    // The visitor asks to stop after its second chunk, so visit_chunks must report stopping only
    // with two or more chunks, having called it min(size, 2) times.
    const bool stopped = !text.visit_chunks([&](const crdt::TextRef::ChunkView&) {
        return ++stopped_after < 2;
    });
    if (!finished || visited.size() != chunks.size() || stopped != (chunks.size() >= 2) ||
        stopped_after != std::min<std::size_t>(chunks.size(), 2))
        return ::testing::AssertionFailure() << visited.size() << " chunks visited of "
                                             << chunks.size() << ", or the visit did not stop";
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (visited[i].content != shared[i].content || visited[i].attrs != shared[i].attrs ||
            visited[i].length != shared[i].length)
            return ::testing::AssertionFailure() << "visited chunk " << i << " differs";
        // A shared chunk may carry no attribute set, which stands for the empty set chunks()
        // reports.
        const Attrs attrs = shared[i].attrs ? *shared[i].attrs : Attrs{};
        const auto* s = std::get_if<std::string>(&chunks[i].content);
        const std::uint64_t length = s ? to_units(*s).size() : 1;
        if (shared[i].content != chunks[i].content || attrs != chunks[i].attrs ||
            shared[i].length != length)
            return ::testing::AssertionFailure() << "chunk " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// A null attribute leaves no key, so the model drops nulls, keeping entries in the normalized form
// the store reports.
Attrs without_nulls(const Attrs& attrs) {
    Attrs out;
    for (const auto& [k, v] : crdt::normalized_attrs(attrs))
        if (!v.is_null()) out.emplace_back(k, v);
    return out;
}

// The store cuts a surrogate pair into two replacement characters.
void cut_pair(std::vector<Unit>& model, std::size_t at) {
    // A cut at the start, or at or past the end, splits nothing. Example: units 0xD800 0xDC00 cut
    // at 1 become 0xFFFD 0xFFFD.
    if (at == 0 || at >= model.size()) return;
    if (model[at - 1].code >= 0xD800 && model[at - 1].code < 0xDC00 && model[at].code >= 0xDC00 &&
        model[at].code < 0xE000) {
        model[at - 1].code = 0xFFFD;
        model[at].code = 0xFFFD;
    }
}

}  // namespace

TEST(Text, RandomEditsMatchPlainModel) {
    const std::vector<std::string> pieces = {"a",
                                             "bc",
                                             "h\xC3\xA9",
                                             "\xE2\x82\xAC",
                                             "\xF0\x9F\x98\x80",
                                             "xyz\xF0\x9F\x98\x80q",
                                             "long run of text "};
    const std::vector<Attrs> attr_sets = {{},
                                          {{"bold", true}},
                                          {{"italic", true}, {"bold", nullptr}},
                                          {{"size", 12.0}},
                                          {{"size", std::int64_t{12}}},
                                          {{"ins", nullptr}, {"del", nullptr}}};
    // Later seeds lean on appends and run longer, so the text spans many
    // blocks and the append path of the length tree is exercised.
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        Fixture f;
        std::vector<Unit> model;
        std::mt19937 rng(seed);
        // Seeds 21 to 24 run 3000 steps and put three of four inserts at the end, since rng() % 4
        // is nonzero three times in four; the others run 400 steps at uniform places.
        const bool appending = seed > 20;
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        auto place = [&](std::size_t len) { return appending && rng() % 4 ? len : pick(len + 1); };
        for (int step = 0; step < (appending ? 3000 : 400); ++step) {
            auto txn = f.doc.transact();
            const std::size_t len = model.size();
            // Five equally likely cases; text inserts take two, so they come twice as often as
            // each other edit.
            switch (pick(5)) {
                case 0:
                case 1: {
                    const std::size_t at = place(len);
                    const std::string& s = pieces[pick(pieces.size())];
                    const Attrs& attrs = attr_sets[pick(attr_sets.size())];
                    ASSERT_TRUE(f.text.insert(txn, static_cast<std::uint32_t>(at), s, attrs));
                    // Inserting inside a pair breaks it in the store, so the model replaces both
                    // halves before placing the new units between them.
                    cut_pair(model, at);
                    std::vector<Unit> inserted;
                    for (auto u : to_units(s)) inserted.push_back({u, without_nulls(attrs)});
                    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(),
                                 inserted.end());
                    break;
                }
                case 2: {
                    const std::size_t at = place(len);
                    const Attrs& attrs = attr_sets[pick(attr_sets.size())];
                    ASSERT_TRUE(f.text.insert_embed(txn, static_cast<std::uint32_t>(at), attrs));
                    cut_pair(model, at);
                    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at),
                                 Unit{EMBED, without_nulls(attrs)});
                    break;
                }
                case 3: {
                    const std::size_t at = pick(len + 1);
                    // n runs from 0 to what is left after at, so the removal stays within the
                    // text.
                    const std::size_t n = pick(len - at + 1);
                    ASSERT_TRUE(f.text.remove_range(txn, static_cast<std::uint32_t>(at),
                                                    static_cast<std::uint32_t>(n)));
                    if (n == 0) break;
                    // Both ends are checked before erasing, while at and at + n still index the
                    // unchanged model; a pair straddling either end leaves its surviving half as a
                    // replacement.
                    cut_pair(model, at + n);
                    cut_pair(model, at);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at),
                                model.begin() + static_cast<std::ptrdiff_t>(at + n));
                    break;
                }
                case 4: {
                    const std::size_t at = pick(len + 1);
                    const std::size_t n = pick(len - at + 1);
                    const Attrs& attrs = attr_sets[pick(attr_sets.size())];
                    ASSERT_TRUE(f.text.format(txn, static_cast<std::uint32_t>(at),
                                              static_cast<std::uint32_t>(n), attrs));
                    // An empty range or empty attribute set changes nothing, not even a pair at
                    // its edges.
                    if (n == 0 || attrs.empty()) break;
                    cut_pair(model, at + n);
                    cut_pair(model, at);
                    for (std::size_t i = at; i < at + n; ++i) {
                        Attrs next = model[i].attrs;
                        // Each given key first drops any old entry, and a non-null value then sets
                        // it, so null clears it: bold true formatted with italic true and bold
                        // null ends as italic true alone.
                        for (const auto& [k, v] : crdt::normalized_attrs(attrs)) {
                            std::erase_if(next, [&](const auto& e) { return e.first == k; });
                            if (!v.is_null()) next.emplace_back(k, v);
                        }
                        model[i].attrs = crdt::normalized_attrs(next);
                    }
                    break;
                }
            }
            // Checked after every step, so a failure names the first seed and step where store and
            // model part.
            ASSERT_EQ(f.text.len(), model.size()) << "seed " << seed << " step " << step;
            ASSERT_EQ(flatten(f.text), model) << "seed " << seed << " step " << step;
            ASSERT_TRUE(shared_chunks_agree(f.text)) << "seed " << seed << " step " << step;
        }
    }
}

TEST(Text, AstralCharactersCountTwoUnits) {
    Fixture f;
    auto txn = f.doc.transact();
    ASSERT_TRUE(f.text.insert(txn, 0,
                              "a\xF0\x9F\x98\x80"
                              "b"));
    // a, the two-unit pair and b make 4 units.
    EXPECT_EQ(f.text.len(), 4u);
    ASSERT_TRUE(f.text.insert(txn, 3, "c"));
    EXPECT_EQ(f.text.to_string(),
              "a\xF0\x9F\x98\x80"
              "cb");
    for (std::uint32_t at = 0; at <= 6; ++at)
        EXPECT_EQ(f.text.is_char_boundary(at), at != 2 && at != 6) << at;
    for (std::uint32_t at = 0; at <= 6; ++at)
        EXPECT_EQ(f.text.is_char_boundary(at), at != 2 && at != 6) << at;
    for (std::uint32_t at = 0; at <= 6; ++at)
        EXPECT_EQ(f.text.is_char_boundary(at), at != 2 && at != 6) << at;
    // Removing 2 units from position 1 takes the whole pair.
    ASSERT_TRUE(f.text.remove_range(txn, 1, 2));
    EXPECT_EQ(f.text.to_string(), "acb");
    // Cutting inside a pair keeps lengths: both halves become U+FFFD.
    ASSERT_TRUE(f.text.insert(txn, 0, "\xF0\x9F\x98\x80"));
    ASSERT_TRUE(f.text.insert(txn, 1, "x"));
    EXPECT_EQ(f.text.to_string(),
              "\xEF\xBF\xBDx\xEF\xBF\xBD"
              "acb");
    // The broken pair keeps its 2 units, plus x and the 3 of acb, for 6.
    EXPECT_EQ(f.text.len(), 6u);
}

TEST(Text, ChunksJoinEqualAttributesAndKeepEmbedsApart) {
    Fixture f;
    auto txn = f.doc.transact();
    ASSERT_TRUE(f.text.insert(txn, 0, "ab", {{"b", true}}));
    // Same attributes and adjacent, ab and cd end up as one chunk abcd.
    ASSERT_TRUE(f.text.insert(txn, 2, "cd", {{"b", true}}));
    // The null attribute is dropped, so the embed reads with no attributes, yet it stays a chunk
    // of its own, apart from the e after it.
    auto mark = f.text.insert_embed(txn, 4, {{"ins", nullptr}});
    ASSERT_TRUE(mark);
    // The embed is a map, so it holds keys of its own.
    mark->set(txn, "_kind", "pilcrow");
    ASSERT_TRUE(f.text.insert(txn, 5, "e"));
    const auto chunks = f.text.chunks();
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(std::get<std::string>(chunks[0].content), "abcd");
    EXPECT_EQ(chunks[0].attrs, (Attrs{{"b", true}}));
    const auto& embed = std::get<crdt::MapRef>(chunks[1].content);
    EXPECT_EQ(embed, *mark);
    EXPECT_TRUE(chunks[1].attrs.empty());
    EXPECT_EQ(*embed.get_value("_kind"), Value("pilcrow"));
    EXPECT_TRUE(chunks[2].attrs.empty());
}

TEST(Text, AppendsStayRunLength) {
    Fixture f;
    auto txn = f.doc.transact();
    // Each insert lands at the current end, i * 5, so the text grows existing items rather than
    // adding 1000 of them.
    for (std::uint32_t i = 0; i < 1000; ++i) ASSERT_TRUE(f.text.insert(txn, i * 5, "hello"));
    EXPECT_EQ(f.text.len(), 5000u);
    EXPECT_LE(f.text.items().size(), 5u);
}

TEST(Text, DeltaAppliesInOrder) {
    Fixture f;
    auto txn = f.doc.transact();
    using T = crdt::TextRef;
    const std::vector<T::DeltaOp> seed = {T::Insert{"hello", {}}, T::InsertEmbed{{}},
                                          T::Insert{"world", {}}};
    // Units: hello at 0 to 4, the embed at 5, world at 6 to 10; the one embed map comes back.
    auto embeds = f.text.apply_delta(txn, seed);
    ASSERT_TRUE(embeds);
    EXPECT_EQ(embeds->size(), 1u);
    const std::vector<T::DeltaOp> edit = {T::Retain{1, {}}, T::Delete{3},
                                          T::Retain{2, {{"b", true}}}, T::Insert{"!", {}}};
    ASSERT_TRUE(f.text.apply_delta(txn, edit));
    EXPECT_EQ(f.text.to_string(), "ho!world");
    const auto chunks = f.text.chunks();
    // Chunks: h, bold o, bold embed, then !world, as the plain insert joins the plain text after
    // it.
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(std::get<std::string>(chunks[1].content), "o");
    EXPECT_EQ(chunks[1].attrs, (Attrs{{"b", true}}));
    EXPECT_EQ(chunks[2].attrs, (Attrs{{"b", true}}));
    EXPECT_TRUE(std::holds_alternative<crdt::MapRef>(chunks[2].content));
    EXPECT_EQ(std::get<std::string>(chunks[3].content), "!world");
    // A delta running past the end is refused.
    const std::vector<T::DeltaOp> past = {T::Retain{100, {}}};
    // Only 9 units remain, so retaining 100 runs past the end.
    EXPECT_FALSE(f.text.apply_delta(txn, past));
}

TEST(Text, RangesBeyondTheTextAreRefused) {
    Fixture f;
    auto txn = f.doc.transact();
    ASSERT_TRUE(f.text.insert(txn, 0, "abc"));
    struct Case {
        const char* name;
        bool ok;
    };
    // The text has 3 units: inserting at 4 is past the end, removing 2 from 2 reaches 4, and 1
    // plus 0xFFFFFFFF does not fit in 32 bits.
    const Case cases[] = {
        {"insert past end", f.text.insert(txn, 4, "x").has_value()},
        {"embed past end", f.text.insert_embed(txn, 4).has_value()},
        {"remove past end", f.text.remove_range(txn, 2, 2).has_value()},
        {"format overflowing", f.text.format(txn, 1, 0xFFFFFFFF, {{"b", true}}).has_value()},
    };
    for (const auto& c : cases) EXPECT_FALSE(c.ok) << c.name;
    // Every refusal leaves the text as it was.
    EXPECT_EQ(f.text.to_string(), "abc");
}

TEST(Text, InvalidUtf8IsReplaced) {
    Fixture f;
    auto txn = f.doc.transact();
    // The explicit length keeps all three bytes; 0xFF never appears in valid UTF-8, so it becomes
    // U+FFFD, one unit.
    ASSERT_TRUE(f.text.insert(txn, 0,
                              std::string("a\xFF"
                                          "b",
                                          3)));
    EXPECT_EQ(f.text.to_string(),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(f.text.len(), 3u);
}

TEST(Text, DeltaTakesItsWritersCountOfUnits) {
    // A writer that has counted its text hands the count along; text that
    // needs repair is counted again, as the repair changes its length.
    using T = crdt::TextRef;
    const std::string astral = "x\xF0\x9F\x98\x80y";  // 4 units
    const std::string long_text = std::string(1500, 'a') + astral;
    const std::string broken("a\xFF\xFE", 3);  // repaired to 3 units
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t units;
        std::uint32_t expected;
    };
    // units is the writer's count, 0 when none is given; the astral text is 1 + 2 + 1 = 4 units,
    // the long one 1500 + 4 = 1504, and the broken one is repaired to 3, overriding the given 2.
    const Case cases[] = {
        {"counted", astral, 4, 4},
        {"not counted", astral, 0, 4},
        {"longer than an item", long_text, 1504, 1504},
        {"repaired", broken, 2, 3},
    };
    for (const Case& c : cases) {
        Fixture f;
        auto txn = f.doc.transact();
        const std::vector<T::DeltaOp> ops = {T::Insert{c.text, {}, c.units}, T::InsertEmbed{{}}};
        ASSERT_TRUE(f.text.apply_delta(txn, ops)) << c.name;
        // The trailing embed adds one unit.
        EXPECT_EQ(f.text.len(), c.expected + 1) << c.name;
        EXPECT_EQ(f.text.embeds().size(), 1u) << c.name;
        const auto chunks = f.text.shared_chunks();
        ASSERT_EQ(chunks.size(), 2u) << c.name;
        // The text chunk's length shows which count was kept.
        EXPECT_EQ(chunks[0].length, c.expected) << c.name;
        // The embed sits right after the text.
        ASSERT_TRUE(f.text.remove_range(txn, c.expected, 1)) << c.name;
        // Removing the one unit at the text's length takes the embed, confirming the text spans
        // exactly the expected units.
        EXPECT_TRUE(f.text.embeds().empty()) << c.name;
    }
}
