// The shapes the document model gives the engine: holders, kinds kept as
// constants, one-word type tags, unions held in a member, word dispatch,
// NaN-aware numbers, keyed entries, and one nesting budget per read.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "support/json_flavours.hpp"
#include "platform/json/keyed_entries.hpp"
#include "platform/json/record.hpp"
#include "platform/json/union.hpp"
#include "platform/json/word_dispatch.hpp"

namespace json = platform::json;
using json_test::read_via;
using json_test::Via;

namespace {

// A holder of a higher layer, taught to the engine as the model teaches its
// shared handles: always holds a value.
template <class T>
struct Handle {
    // Each Handle starts with a fresh default T, so it always has a value to point at.
    std::shared_ptr<T> ptr = std::make_shared<T>();
    // Compares the pointed-to values, so two distinct handles to equal stamps are equal.
    bool operator==(const Handle& other) const { return *ptr == *other.ptr; }
};

}  // namespace

// Teaches the engine to treat Handle as a required holder of T. It is never optional and always
// engaged, get dereferences the pointer, and make moves a read value into a new shared pointer.
template <class T>
struct platform::json::MemberHolder<Handle<T>> {
    using value_type = T;
    static constexpr bool optional = false;
    static bool engaged(const Handle<T>&) { return true; }
    static const T& get(const Handle<T>& m) { return *m.ptr; }
    static Handle<T> make(T&& v) { return Handle<T>{std::make_shared<T>(std::move(v))}; }
};

namespace {

struct Stamp {
    double id = 0;
    std::string author;
    bool operator==(const Stamp&) const = default;
};
// Reads from an object by name or from an array in field order, and writes an object whose F64 id
// shows a fraction, such as 1.0.
constinit const json::RecordCodec<Stamp, 2> STAMP =
    json::record<Stamp>("Stamp", json::field<&Stamp::id>("id", json::F64),
                        json::field<&Stamp::author>("author", json::STR));

// ---- a run-like record tagged by a one-word type, and a paragraph-like one
// whose kind is a constant

struct RunItem {
    std::string text;
    // Null means absent: a missing or null "stamp" reads as an empty pointer.
    std::shared_ptr<const Stamp> stamp;
    Handle<Stamp> owner;
    // Stamps compare by value when both are set, and are equal when both are null.
    bool operator==(const RunItem& o) const {
        return text == o.text && owner == o.owner &&
               (stamp == o.stamp || (stamp && o.stamp && *stamp == *o.stamp));
    }
};
// Accepts the word as the string "run" or as the one-key map {"run": null}. A non-null map value,
// an empty map or a number is refused, as the cases below show.
constinit const json::TypeTagCodec RUN_TAG = json::type_tag("run");
// Four fields, counting the tag, so the array form is [type, text, stamp, owner].
constinit const json::RecordCodec<RunItem, 4> RUN = json::record<RunItem>(
    "Run", json::tag_field<RunItem>("type", RUN_TAG),
    json::field<&RunItem::text>("text", json::STR), json::field<&RunItem::stamp>("stamp", STAMP),
    json::field<&RunItem::owner>("owner", STAMP));

struct Mark {
    double id = 0;
    bool operator==(const Mark&) const = default;
};
// The kind is kept as a constant. Reading accepts any string there, refuses a non-string and
// requires the field, while writing always emits "mark".
constinit const json::KindTextCodec MARK_KIND{"mark"};
constinit const json::RecordCodec<Mark, 2> MARK = json::record<Mark>(
    "Mark", json::tag_field<Mark>("kind", MARK_KIND), json::field<&Mark::id>("id", json::F64));

TEST(ModelShapes, TypeTagsAreOneWordUnits) {
    struct Case {
        const char* input;
        const char* result;
    };
    const Case cases[] = {
        {R"({"type":"run","text":"a","owner":{"id":1,"author":"x"}})", "ok"},
        {R"({"type":{"run":null},"text":"a","owner":[1,"x"]})", "ok"},
        {R"({"type":"Run","text":"a","owner":[1,"x"]})",
         "unknown variant `Run`, expected `run`"},
        {R"({"type":{"run":1},"text":"a","owner":[1,"x"]})",
         "invalid type: integer `1`, expected unit"},
        {R"({"type":{},"text":"a","owner":[1,"x"]})",
         "invalid value: map, expected map with a single key"},
        {R"({"type":3,"text":"a","owner":[1,"x"]})",
         "invalid type: integer `3`, expected string or map"},
        {R"({"text":"a","owner":[1,"x"]})", "missing field `type`"},
        // A required holder must be present; an optional one may not.
        {R"({"type":"run","text":"a"})", "missing field `owner`"},
        {R"(["run","a",null,[2,"y"]])", "ok"},
    };
    // Each input is read through every path in json_test::ALL_VIAS, and all paths must give the
    // same result text.
    for (const Via via : json_test::ALL_VIAS)
        for (const Case& c : cases)
            EXPECT_EQ(read_via(via, c.input, RUN), c.result) << c.input << " via " << via_name(via);

    RunItem run{"a", std::make_shared<const Stamp>(Stamp{3, "z"}), {}};
    // owner is built through the holder's make, as a read would build it.
    run.owner = json::MemberHolder<Handle<Stamp>>::make(Stamp{1, "x"});
    // Fields are written in declaration order, with the set stamp included and ids as 3.0.
    const std::string text = json::to_text(run, RUN);
    EXPECT_EQ(text, R"({"type":"run","text":"a","stamp":{"id":3.0,"author":"z"},)"
                    R"("owner":{"id":1.0,"author":"x"}})");
    // Reading the written text back must rebuild an equal RunItem, stamp and owner included.
    auto back = json::read_text(text, RUN);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, run);
}

TEST(ModelShapes, StoredKindsReadAnyTextAndWriteTheirWord) {
    for (const Via via : json_test::ALL_VIAS) {
        EXPECT_EQ(read_via(via, R"({"kind":"anything","id":2})", MARK), "ok");
        EXPECT_EQ(read_via(via, R"({"kind":2,"id":2})", MARK),
                  "invalid type: integer `2`, expected a string");
        EXPECT_EQ(read_via(via, R"({"id":2})", MARK), "missing field `kind`");
    }
    EXPECT_EQ(json::to_text(Mark{2}, MARK), R"({"kind":"mark","id":2.0})");
    // A Value tree sorts its keys, so "id" precedes "kind" there but not in direct text.
    EXPECT_EQ(json::to_text(json::to_value(Mark{2}, MARK)), R"({"id":2.0,"kind":"mark"})");
}

// ---- numbers where null stands for a missing point

struct Series {
    std::vector<double> values;
    bool operator==(const Series&) const = default;
};
// F64_OR_NAN reads null as NaN, refuses strings, and writes NaN and infinity as null.
constinit const json::RecordCodec<Series, 1> SERIES =
    json::record<Series>("Series", json::field<&Series::values>("values", json::F64_OR_NAN));

// ---- unions: shared alternatives, a union held in a member, word dispatch

using InlineVariant = std::variant<RunItem, Mark>;
// Alternatives are tried in order. {"kind":"k","id":4} fails RUN for lack of "type" and then
// matches MARK, whose kind takes any string. An object that matches neither gets the untagged-enum
// error.
constinit const json::UnionCodec<InlineVariant, 2> INLINE_VARIANTS =
    json::untagged<InlineVariant>("Inline", json::alt("run", RUN), json::alt("mark", MARK));

struct Inline {
    InlineVariant value;
};
// Reads into and writes from the variant stored in Inline::value.
constinit const json::MemberUnionCodec<&Inline::value, json::UnionCodec<InlineVariant, 2>> INLINE =
    json::through_member<&Inline::value>(INLINE_VARIANTS);

struct Range {
    std::string type;
    double id = 0;
    bool operator==(const Range&) const = default;
};
constinit const json::RecordCodec<Range, 2> RANGE =
    json::record<Range>("Range", json::field<&Range::type>("type", json::STR),
                        json::field<&Range::id>("id", json::F64));

using ContentVariant = std::variant<RunItem, Mark, Range>;
// Reads "type" once. "rangeStart" or "rangeEnd" selects RANGE, and a string no alternative claims,
// such as "other" or "Run", falls into INLINE_VARIANTS. A missing or non-string type, or a
// non-object, gives the fixed message, and the chosen reader's failure stands without a retry.
constinit const json::WordDispatchCodec<ContentVariant, 3, InlineVariant> CONTENT =
    json::word_dispatch<ContentVariant>(
        "type", "content requires a string type", INLINE_VARIANTS, json::alt("run", RUN),
        json::alt("mark", MARK),
        json::alt("range", RANGE).when_tag("type", {"rangeStart", "rangeEnd"}));

using Blocks = std::variant<Handle<Stamp>, std::shared_ptr<const Series>>;
// The "kind" value picks the alternative, which is read into its own holder: a Handle through
// MemberHolder, or a shared pointer to a const Series.
constinit const json::UnionCodec<Blocks, 2> BLOCKS =
    json::tagged<Blocks>("Blocks", "kind", json::alt("stamp", STAMP), json::alt("series", SERIES));

TEST(ModelShapes, UnionsHeldInMembersAndThroughHolders) {
    for (const Via via : json_test::ALL_VIAS) {
        Inline node;
        ASSERT_EQ(read_via(via, R"({"kind":"k","id":4})", INLINE, &node), "ok");
        EXPECT_EQ(std::get<Mark>(node.value).id, 4.0);
        // Without "id" the object fits neither RunItem nor Mark, so the union fails as a whole.
        EXPECT_EQ(read_via(via, R"({"kind":"k"})", INLINE),
                  "data did not match any variant of untagged enum Inline");

        Blocks block;
        ASSERT_EQ(read_via(via, R"({"kind":"stamp","id":1,"author":"a"})", BLOCKS, &block), "ok");
        // The stamp alternative arrives wrapped in a Handle, so its fields are reached through
        // ptr.
        EXPECT_EQ(std::get<0>(block).ptr->author, "a");
    }
    Inline node{Mark{4}};
    EXPECT_EQ(json::to_text(node, INLINE), R"({"kind":"mark","id":4.0})");
    Blocks block{std::make_shared<const Series>(Series{{5}})};
    // The writer puts the "kind" tag ahead of the alternative's own fields.
    EXPECT_EQ(json::to_text(block, BLOCKS), R"({"kind":"series","values":[5.0]})");
}

TEST(ModelShapes, WordDispatchPicksOnceAndFallsBackIntoTheFlatVariant) {
    struct Case {
        const char* input;
        const char* result;
        std::size_t index;
    };
    const Case cases[] = {
        {R"({"type":"rangeStart","id":1})", "ok", 2},
        {R"({"type":"run","text":"t","owner":[1,"x"]})", "ok", 0},
        {R"({"kind":"k","id":1,"type":"other"})", "ok", 1},
        // The chosen reader's failure is the item's: no second attempt.
        {R"({"type":"rangeEnd"})", "missing field `id`", 0},
        {R"({"type":"Run"})", "data did not match any variant of untagged enum Inline", 0},
        {R"({"type":3})", "content requires a string type", 0},
        {R"({"id":3})", "content requires a string type", 0},
        {R"(["rangeStart",1])", "content requires a string type", 0},
        {"null", "content requires a string type", 0},
    };
    for (const Via via : json_test::ALL_VIAS)
        for (const Case& c : cases) {
            ContentVariant item;
            EXPECT_EQ(read_via(via, c.input, CONTENT, &item), c.result) << c.input;
            // The variant index is compared only when the read succeeds.
            if (std::string(c.result) == "ok") {
                EXPECT_EQ(item.index(), c.index) << c.input;
            }
        }
    // Range is written from its own fields, so its stored type text goes out as given.
    EXPECT_EQ(json::to_text(ContentVariant{Range{"rangeEnd", 2}}, CONTENT),
              R"({"type":"rangeEnd","id":2.0})");
    // Mark goes out through MARK, with its constant kind and no "type" field.
    EXPECT_EQ(json::to_text(ContentVariant{Mark{1}}, CONTENT), R"({"kind":"mark","id":1.0})");
}

TEST(ModelShapes, NullPointsReadAsNan) {
    for (const Via via : json_test::ALL_VIAS) {
        Series series;
        ASSERT_EQ(read_via(via, R"({"values":[1,null,3]})", SERIES, &series), "ok");
        ASSERT_EQ(series.values.size(), 3u);
        EXPECT_EQ(series.values[0], 1.0);
        EXPECT_TRUE(std::isnan(series.values[1]));
        EXPECT_EQ(series.values[2], 3.0);
        // A string in the list is a type error, not a missing point.
        EXPECT_EQ(read_via(via, R"({"values":[1,"2"]})", SERIES),
                  R"(invalid type: string "2", expected f64)");
    }
    // Both NaN and infinity are written as null.
    EXPECT_EQ(json::to_text(Series{{1.0, NAN, INFINITY}}, SERIES), R"({"values":[1.0,null,null]})");
}

// ---- keyed entries

using Stamps = std::vector<std::pair<std::string, std::shared_ptr<const Stamp>>>;
// The same entries in two shapes: PAIRS writes [key, value] arrays and MAP writes an object, both
// in vector order.
constinit const json::PairListCodec<Stamps, Stamp> STAMP_PAIRS{STAMP};
constinit const json::TextMapCodec<Stamps, Stamp> STAMP_MAP{STAMP};

TEST(ModelShapes, KeyedEntriesAsPairsAndAsMaps) {
    Stamps stamps{{"zeta", std::make_shared<const Stamp>(Stamp{1, "a"})},
                  {"alpha", std::make_shared<const Stamp>(Stamp{2, "b"})}};
    EXPECT_EQ(json::to_text(stamps, STAMP_PAIRS),
              R"([["zeta",{"id":1.0,"author":"a"}],["alpha",{"id":2.0,"author":"b"}]])");
    EXPECT_EQ(json::to_text(stamps, STAMP_MAP),
              R"({"zeta":{"id":1.0,"author":"a"},"alpha":{"id":2.0,"author":"b"}})");
    // Through a Value tree, keys are sorted at every level, outer and inner.
    EXPECT_EQ(json::to_text(json::to_value(stamps, STAMP_MAP)),
              R"({"alpha":{"author":"b","id":2.0},"zeta":{"author":"a","id":1.0}})");

    for (const Via via : json_test::ALL_VIAS) {
        Stamps back;
        ASSERT_EQ(read_via(via, json::to_text(stamps, STAMP_PAIRS), STAMP_PAIRS, &back), "ok");
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].first, "zeta");
        EXPECT_EQ(back[1].second->author, "b");
        // Each pair must be an array of exactly two items; an object in its place is refused.
        EXPECT_EQ(read_via(via, R"([["k"]])", STAMP_PAIRS),
                  "invalid length 1, expected a tuple of size 2");
        EXPECT_EQ(read_via(via, R"([{"k":1}])", STAMP_PAIRS),
                  "invalid type: map, expected a tuple of size 2");
        // The duplicate key "k" collapses so that the later value wins. back, which held two
        // entries, ends with one, so a read replaces the old contents.
        EXPECT_EQ(read_via(via, R"({"k":[1,"a"],"k":[2,"b"]})", STAMP_MAP, &back), "ok");
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].second->id, 2.0);
    }
}

// ---- one nesting budget per read

struct Node;
using NodeVariant = std::variant<Mark, std::vector<Node>>;
struct Node {
    NodeVariant value;
};
// NODE is declared before it is defined so that NODES can refer to it, closing the cycle Node,
// list of Node, Node.
extern const json::MemberUnionCodec<&Node::value, json::UnionCodec<NodeVariant, 2>> NODE;
constinit const json::ListCodec<Node> NODES = json::list_of(NODE);
// Untagged: a node is either a mark object or a list of nodes.
constinit const json::UnionCodec<NodeVariant, 2> NODE_VARIANTS =
    json::untagged<NodeVariant>("Node", json::alt("mark", MARK), json::alt("list", NODES));
constinit const json::MemberUnionCodec<&Node::value, json::UnionCodec<NodeVariant, 2>> NODE =
    json::through_member<&Node::value>(NODE_VARIANTS);

// depth brackets around one mark object, e.g. depth 2 gives [[{"kind":"k","id":1}]].
std::string nested_lists(std::size_t depth) {
    return std::string(depth, '[') + R"({"kind":"k","id":1})" + std::string(depth, ']');
}

// Builds the same shape as a Value tree, wrapping the mark in depth one-element arrays from the
// inside out.
json::Value nested_value(std::size_t depth) {
    json::Object mark;
    mark.insert_or_assign("kind", json::Value("k"));
    mark.insert_or_assign("id", json::Value(1));
    json::Value value(std::move(mark));
    for (std::size_t i = 0; i < depth; ++i) {
        json::Array array;
        array.push_back(std::move(value));
        value = json::Value(std::move(array));
    }
    return value;
}

TEST(ModelShapes, OneNestingBudgetCarriedIntoUnionTrials) {
    // Each trial used to start counting afresh, so only the stack bounded
    // nested unions held in memory.
    auto deep = json::read_value(nested_value(100000), NODE);
    // A 100000-deep tree must be refused by the budget with the limit detail rather than be walked
    // in full.
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().detail, "recursion limit exceeded");

    // Within one budget: 99 lists and the mark's object open 100 levels.
    for (const std::size_t limit : {std::size_t{101}, std::size_t{100}}) {
        // A limit equal to the 100 opened levels fails and one more passes, for the tree, the text
        // and parse_content alike.
        const bool fits = limit == 101;
        auto from_tree = json::read_value(nested_value(99), NODE, limit);
        auto from_text = json::read_text(nested_lists(99), NODE, limit);
        auto content = json::parse_content(nested_lists(99), limit);
        EXPECT_EQ(bool(from_tree), fits) << limit;
        EXPECT_EQ(bool(from_text), fits) << limit;
        ASSERT_EQ(bool(content), fits) << limit;
        if (!fits) {
            EXPECT_EQ(from_tree.error().detail, "recursion limit exceeded");
            EXPECT_EQ(from_text.error().detail, "recursion limit exceeded");
        }
    }
    // A text deeper than the default budget reads under a larger one.
    EXPECT_FALSE(json::read_text(nested_lists(200), NODE));
    EXPECT_TRUE(json::read_text(nested_lists(200), NODE, 1000));
}

}  // namespace
