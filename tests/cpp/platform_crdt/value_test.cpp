// Plain values whose maps are shared between copies: every change through
// one copy must leave the others as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/crdt/doc.hpp"
#include "platform/crdt/update.hpp"
#include "platform/crdt/value.hpp"

namespace crdt = platform::crdt;
using crdt::Value;
using crdt::ValueMap;

namespace {

ValueMap three_entries() {
    return ValueMap{{"b", Value(2)}, {"d", Value("four")}, {"a", Value(1)}};
}

std::string key_list(const ValueMap& map) {
    std::string out;
    for (const auto& [key, value] : map) out += key;
    return out;
}

TEST(SharedValueMap, ChangesThroughOneCopyLeaveTheOthers) {
    struct Case {
        const char* name;
        void (*change)(ValueMap&);
        const char* keys_after;
    };
    const Case cases[] = {
        {"insert first", [](ValueMap& m) { m.emplace("0", Value(0)); }, "0abd"},
        {"insert between", [](ValueMap& m) { m.try_emplace("c", Value(3)); }, "abcd"},
        {"append", [](ValueMap& m) { m["e"] = Value(5); }, "abde"},
        {"assign", [](ValueMap& m) { m.insert_or_assign("a", Value("one")); }, "abd"},
        {"change in place", [](ValueMap& m) { m.at("b") = Value(20); }, "abd"},
        {"through iteration", [](ValueMap& m) { m.begin()->second = Value(10); }, "abd"},
        {"through find", [](ValueMap& m) { m.find("d")->second = Value(); }, "abd"},
        {"erase by key", [](ValueMap& m) { m.erase("b"); }, "ad"},
        {"erase at", [](ValueMap& m) { m.erase(static_cast<const ValueMap&>(m).begin()); },
         "bd"},
        {"clear", [](ValueMap& m) { m.clear(); }, ""},
        {"reserve then insert",
         [](ValueMap& m) {
             m.reserve(8);
             m.emplace("c", Value(3));
         },
         "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueMap original = three_entries();
        ValueMap copy = original;
        Value held{original};
        c.change(copy);
        EXPECT_EQ(key_list(copy), c.keys_after);
        EXPECT_EQ(original, three_entries());
        EXPECT_EQ(*held.as_map(), three_entries());
        EXPECT_EQ(key_list(original), "abd");
    }
}

TEST(SharedValueMap, EqualityHashingAndNesting) {
    ValueMap inner{{"rgb", Value("C00000")}};
    const Value formatting{ValueMap{{"color", Value(inner)}, {"bold", Value(true)}}};
    Value copy = formatting;
    EXPECT_EQ(copy, formatting);
    EXPECT_EQ(crdt::value_hash(copy), crdt::value_hash(formatting));
    // A map built apart with the same entries is equal and hashes alike.
    const Value rebuilt{ValueMap{{"bold", Value(true)}, {"color", Value(ValueMap{{"rgb", Value("C00000")}})}}};
    EXPECT_EQ(rebuilt, formatting);
    EXPECT_EQ(crdt::value_hash(rebuilt), crdt::value_hash(formatting));
    // Changing the map a copy was made from leaves the copy's nested map.
    inner["rgb"] = Value("00FF00");
    EXPECT_EQ(*formatting.as_map()->at("color").as_map()->at("rgb").as_string(), "C00000");
    // Moved-from maps are empty and usable.
    ValueMap moved = three_entries();
    ValueMap taken = std::move(moved);
    EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move)
    moved.emplace("x", Value(1));
    EXPECT_EQ(key_list(moved), "x");
    EXPECT_EQ(taken, three_entries());
    // Self-assignment keeps the entries.
    ValueMap& alias = taken;
    taken = alias;
    EXPECT_EQ(taken, three_entries());
}

// Keys are held in place up to 15 bytes and on the heap beyond: on either
// side of that line a key reads back, orders by its bytes, survives copies
// and changes, and travels through an update unchanged.
TEST(SharedValueMap, KeysOfEveryLength) {
    using namespace std::string_literals;
    const std::string keys[] = {"",
                                "a",
                                "a\0b"s,
                                "fifteen_bytes_k",
                                "sixteen_bytes_ke",
                                "_originalRunBoundaries",
                                std::string(300, 'z'),
                                "fifteen_bytes_j"};
    ValueMap map;
    for (std::size_t i = 0; i < std::size(keys); ++i)
        map.emplace(keys[i], Value(static_cast<std::int64_t>(i)));
    std::vector<std::string> sorted(std::begin(keys), std::end(keys));
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> read;
    for (const auto& [key, value] : map) read.emplace_back(key);
    EXPECT_EQ(read, sorted);
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(map.contains(keys[i]));
        EXPECT_EQ(*map.at(keys[i]).as_integer(), static_cast<std::int64_t>(i));
    }
    EXPECT_FALSE(map.contains("sixteen_bytes_k"));
    EXPECT_FALSE(map.contains(std::string(299, 'z')));

    // Changing a copy copies the long keys and leaves the original.
    const ValueMap original = map;
    ValueMap changed = map;
    changed.erase("fifteen_bytes_j");
    changed.begin()->second = Value("first");
    changed.emplace(std::string(40, 'b'), Value(true));
    EXPECT_EQ(original, map);
    EXPECT_EQ(original.size(), std::size(keys));
    ValueMap taken = std::move(changed);
    taken = ValueMap(taken);
    EXPECT_EQ(taken.size(), std::size(keys));
    EXPECT_TRUE(taken.contains(std::string(40, 'b')));
    EXPECT_EQ(crdt::value_hash(Value(original)), crdt::value_hash(Value(map)));

    crdt::Doc doc(crdt::DocOptions{5, "g"});
    auto txn = doc.transact();
    doc.root_map("r").set(txn, "m", Value(map));
    txn.commit();
    const auto update = crdt::encode_state_as_update(doc);
    crdt::Doc copy(crdt::DocOptions{6, "h"});
    ASSERT_TRUE(crdt::apply_update(copy, update));
    EXPECT_EQ(*copy.root_map("r").get_value("m"), Value(map));
    EXPECT_EQ(crdt::encode_state_as_update(copy), update);
}

// A value's text is held in place up to 23 bytes and on the heap beyond:
// both read, copy, move, compare, hash and encode as the same text held
// once (a shared text), on either side of that line.
TEST(ValueText, TextsOfEveryLength) {
    using namespace std::string_literals;
    const std::string texts[] = {"",           "a",
                                 "a\0b"s,      "twenty-three bytes long",
                                 "twenty-four bytes long!!", std::string(300, 'z')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const Value plain{text};
        const Value shared{crdt::SharedText(text)};
        ASSERT_TRUE(plain.as_string());
        EXPECT_EQ(*plain.as_string(), text);
        EXPECT_EQ(plain, shared);
        EXPECT_EQ(crdt::value_hash(plain), crdt::value_hash(shared));
        EXPECT_NE(plain, Value(text + "x"));
        EXPECT_NE(plain, Value(ValueMap{}));

        Value copy = plain;
        Value moved = std::move(copy);
        copy = moved;
        moved = Value(std::string_view(text).substr(0, text.size() / 2));
        EXPECT_EQ(*copy.as_string(), text);
        EXPECT_EQ(*moved.as_string(), text.substr(0, text.size() / 2));
        EXPECT_EQ(*plain.as_string(), text);

        const auto encoded = [](const Value& value) {
            crdt::Doc doc(crdt::DocOptions{9, "g"});
            auto txn = doc.transact();
            doc.root_map("r").set(txn, "v", Value(crdt::Array{value}));
            txn.commit();
            return crdt::encode_state_as_update(doc);
        };
        const auto update = encoded(plain);
        EXPECT_EQ(update, encoded(shared));
        crdt::Doc read(crdt::DocOptions{10, "h"});
        ASSERT_TRUE(crdt::apply_update(read, update));
        EXPECT_EQ(*read.root_map("r").get_value("v"), Value(crdt::Array{plain}));
    }
    EXPECT_FALSE(Value(7).as_string());
}

// A value tells its forms apart by one byte in the room a text fills: each
// form, written over a value holding any other, reads back as itself,
// equals only itself and leaves a value moved from it null.
TEST(ValueForms, EachFormOverEveryOther) {
    const std::vector<Value> forms = {
        Value(),
        Value(crdt::Undefined{}),
        Value(false),
        Value(true),
        Value(7.0),
        Value(7),
        Value(""),
        Value("twenty-three bytes long"),
        Value("twenty-four bytes long!!"),
        Value(crdt::SharedText("shared")),
        Value(crdt::Bytes{1, 2, 3}),
        Value(crdt::Array{Value(1), Value("a"), Value(crdt::Array{})}),
        Value(ValueMap{{"k", Value(crdt::Bytes{4})}}),
    };
    for (std::size_t a = 0; a < forms.size(); ++a) {
        for (std::size_t b = 0; b < forms.size(); ++b) {
            SCOPED_TRACE(testing::Message() << a << " over " << b);
            EXPECT_EQ(forms[a] == forms[b], a == b);
            Value copied = forms[b];
            copied = forms[a];
            EXPECT_EQ(copied, forms[a]);
            Value source = forms[a];
            Value moved = forms[b];
            moved = std::move(source);
            EXPECT_EQ(moved, forms[a]);
            EXPECT_TRUE(source.is_null());  // NOLINT(bugprone-use-after-move)
            EXPECT_EQ(crdt::value_hash(moved), crdt::value_hash(forms[a]));
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(Value(nan), Value(nan));

    // An array holding every form encodes, decodes and encodes again alike.
    crdt::Doc doc(crdt::DocOptions{5, "g"});
    auto txn = doc.transact();
    doc.root_map("r").set(txn, "all", Value(crdt::Array(forms)));
    txn.commit();
    const auto update = crdt::encode_state_as_update(doc);
    crdt::Doc read(crdt::DocOptions{6, "h"});
    ASSERT_TRUE(crdt::apply_update(read, update));
    EXPECT_EQ(*read.root_map("r").get_value("all"), Value(crdt::Array(forms)));
    EXPECT_EQ(crdt::encode_state_as_update(read), update);
}

// Records written one after another with equal formatting maps hold one
// copy of it; what each reads back is what was written.
TEST(SharedValueMap, RecordsShareEqualMapsWrittenLately) {
    crdt::Doc doc(crdt::DocOptions{3, "g"});
    auto root = doc.root_map("r");
    auto txn = doc.transact();
    const auto formatting = [](const char* style) {
        return Value(ValueMap{{"spaceAfter", Value(120)}, {"styleId", Value(style)}});
    };
    auto first = root.set_map(txn, "1");
    auto second = root.set_map(txn, "2");
    auto third = root.set_map(txn, "3");
    first.set(txn, "f", formatting("Normal"));
    second.set_absent(txn, "f", formatting("Normal"));
    third.set(txn, "f", formatting("Heading1"));
    const auto entries_of = [](const crdt::MapRef& record) {
        return record.get_value("f")->as_map()->begin();
    };
    EXPECT_EQ(entries_of(first), entries_of(second));
    EXPECT_NE(entries_of(first), entries_of(third));
    EXPECT_EQ(*first.get_value("f"), formatting("Normal"));
    EXPECT_EQ(*second.get_value("f"), formatting("Normal"));
    EXPECT_EQ(*third.get_value("f"), formatting("Heading1"));
    // An integer and a number of the same size are different values.
    second.set(txn, "g", Value(ValueMap{{"spaceAfter", Value(120.0)}, {"styleId", Value("Normal")}}));
    EXPECT_TRUE(second.get_value("g")->as_map()->at("spaceAfter").as_number());
}

// Maps inside written values share equal maps met lately, at any depth and
// inside arrays, while the values around them differ (a table's cells, each
// naming its own story, repeat one formatting).
TEST(SharedValueMap, NestedMapsShareEqualOnesMetLately) {
    crdt::Doc doc(crdt::DocOptions{3, "g"});
    auto root = doc.root_map("r");
    auto txn = doc.transact();
    const auto cell = [](const char* story, Value width) {
        return Value(ValueMap{
            {"story", Value(story)},
            {"tcPr", Value(ValueMap{{"original", Value(ValueMap{{"width", Value(ValueMap{{"value", width}})}})},
                                    {"widthType", Value("dxa")}})}});
    };
    const auto rows = [&](const char* first, const char* second, Value width) {
        return Value(crdt::Array{Value(crdt::Array{cell(first, Value(3000)), cell(second, width)})});
    };
    const Value caller_held = cell("kept", Value(3000));
    root.set(txn, "t1", rows("c0", "c1", Value(3000)));
    root.set(txn, "t2", rows("c2", "c3", Value(3000.0)));
    root.set(txn, "t3", caller_held);
    const auto tcpr = [&](const char* key, std::size_t c) {
        const Value& row = root.get_value(key)->as_array()->at(0);
        return row.as_array()->at(c).as_map()->at("tcPr").as_map()->begin();
    };
    EXPECT_EQ(tcpr("t1", 0), tcpr("t1", 1));
    EXPECT_EQ(tcpr("t1", 0), tcpr("t2", 0));
    // An integer and a number of the same size stay apart.
    EXPECT_NE(tcpr("t2", 0), tcpr("t2", 1));
    EXPECT_EQ(*root.get_value("t1"), rows("c0", "c1", Value(3000)));
    EXPECT_EQ(*root.get_value("t2"), rows("c2", "c3", Value(3000.0)));
    EXPECT_TRUE(root.get_value("t2")
                    ->as_array()->at(0).as_array()->at(1).as_map()->at("tcPr").as_map()
                    ->at("original").as_map()->at("width").as_map()->at("value").as_number());
    // A value the caller still holds is read as written and left as it was.
    EXPECT_EQ(*root.get_value("t3"), caller_held);
    EXPECT_EQ(caller_held, cell("kept", Value(3000)));
}

// A shared text is a string like any other: read, compared, hashed and
// encoded the same, in maps and among a text's attributes.
TEST(SharedText, ReadsAndEncodesAsTheSameString) {
    const std::string long_text = "a marks key longer than any short string";
    const Value plain{long_text};
    const Value shared{crdt::SharedText(long_text)};
    const Value copy = shared;
    EXPECT_EQ(*shared.as_string(), long_text);
    EXPECT_EQ(copy.as_string()->data(), shared.as_string()->data());  // held once
    EXPECT_EQ(shared, plain);
    EXPECT_EQ(plain, shared);
    EXPECT_NE(shared, Value("another text"));
    EXPECT_NE(shared, Value(ValueMap{}));
    EXPECT_EQ(crdt::value_hash(shared), crdt::value_hash(plain));
    EXPECT_EQ(Value(ValueMap{{"k", shared}}), Value(ValueMap{{"k", plain}}));

    const auto encoded = [](const Value& value) {
        crdt::Doc doc(crdt::DocOptions{7, "g"});
        auto root = doc.root_map("r");
        auto txn = doc.transact();
        root.set(txn, "v", Value(crdt::Array{value, Value(ValueMap{{"in", value}})}));
        auto text = root.set_text(txn, "t");
        EXPECT_TRUE(text.insert(txn, 0, "x", {{"attr", value}}));
        txn.commit();
        return crdt::encode_state_as_update(doc);
    };
    EXPECT_EQ(encoded(shared), encoded(plain));

    crdt::SharedText moved(long_text);
    const crdt::SharedText taken = std::move(moved);
    EXPECT_EQ(moved.str(), "");  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(taken.str(), long_text);
}

}  // namespace
