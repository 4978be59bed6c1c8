#include "platform/xml/names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/xml/descendant_walk.hpp"
#include "platform/xml/tree_builder.hpp"

namespace platform::xml {
namespace {

// The id a correct table gives: the position in the sorted list plus one.
NameId expected_id(std::string_view text) {
    auto it = std::find(std::begin(KNOWN_NAMES), std::end(KNOWN_NAMES), text);
    return it == std::end(KNOWN_NAMES) ? OTHER_NAME
                                       : static_cast<NameId>(it - std::begin(KNOWN_NAMES) + 1);
}

TEST(NameTable, EveryNameAndItsNearMissesResolve) {
    for (std::string_view name : KNOWN_NAMES) {
        const std::string text(name);
        EXPECT_EQ(name_id(text), expected_id(text)) << text;
        std::vector<std::string> near = {text + "x", text.substr(1),
                                         text.substr(0, text.size() - 1)};
        // One byte changed at each end and in the middle, where long names
        // are not covered by the hashed words.
        for (std::size_t at : {std::size_t{0}, text.size() / 2, text.size() - 1}) {
            std::string changed = text;
            changed[at] = static_cast<char>(changed[at] ^ 0x20);
            near.push_back(changed);
        }
        for (const std::string& miss : near) EXPECT_EQ(name_id(miss), expected_id(miss)) << miss;
    }
    EXPECT_EQ(name_id(""), OTHER_NAME);
    EXPECT_EQ(name_id(std::string(4096, 'a')), OTHER_NAME);
}

TEST(NameTable, LiteralsAndRuntimeTextsAgree) {
    constexpr XmlName literal("rPr");
    static_assert(literal.id() == known_name("rPr"));
    EXPECT_EQ(XmlName(std::string("rPr")).id(), literal.id());
    const char* pointer = "rPr";
    EXPECT_EQ(XmlName(pointer).id(), literal.id());
    EXPECT_EQ(XmlName("noSuchElementName").id(), OTHER_NAME);
}

XmlTree element_with(std::string_view name, std::initializer_list<std::string_view> attributes,
                     std::initializer_list<std::string_view> children) {
    XmlTreeBuilder b;
    b.start_element(name);
    for (std::string_view a : attributes) b.add_attribute(a, a);
    for (std::string_view c : children) {
        b.start_element(c);
        b.end_element();
    }
    b.end_element();
    return b.finish();
}

// Listed and unlisted names answer alike: the id is a shortcut, never a
// different answer.
TEST(NameTable, QueriesMatchListedAndUnlistedNamesAlike) {
    auto tree = element_with("zz:unlistedRoot", {"val", "w:val", "zz:unlistedAttr", "unlistedAttr"},
                             {"x:unlistedChild", "w:b", "other:b", "a:b:c"});
    const XmlElement& root = *tree.root();
    EXPECT_EQ(root.local_name(), "unlistedRoot");
    EXPECT_EQ(root.local_id(), OTHER_NAME);
    EXPECT_TRUE(root.is("w", "unlistedRoot"));
    EXPECT_FALSE(root.is("w", "unlisted"));

    struct Case {
        std::optional<std::string_view> prefix;
        std::string local;
        std::optional<std::string_view> expected;
    };
    const Case cases[] = {
        {"w", "val", "w:val"},
        {std::nullopt, "val", "val"},
        {"w14", "val", "val"},
        {"zz", "unlistedAttr", "zz:unlistedAttr"},
        {"yy", "unlistedAttr", "unlistedAttr"},
        {std::nullopt, "unlisted", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root.attribute(c.prefix, c.local), c.expected) << c.local;
    }

    ASSERT_NE(root.child("w", "unlistedChild"), nullptr);
    EXPECT_EQ(root.child("w", "unlistedChild")->name(), "x:unlistedChild");
    EXPECT_EQ(root.child("q", std::string("b"))->name(), "w:b");
    EXPECT_EQ(root.children_matching("w", "b").size(), 2u);
    // The local name is what follows the first colon; a prefix that holds a
    // colon matches the whole name.
    EXPECT_EQ(root.child("w", "c"), nullptr);
    ASSERT_NE(root.child("a:b", "c"), nullptr);
    EXPECT_EQ(root.child("a:b", "c")->local_name(), "b:c");
    EXPECT_EQ(root.child_named("other:b")->name(), "other:b");
}

// Element lookups pass over names an element lacks without walking its
// children; every answer must still be the one a walk gives, for names
// sharing a shortcut bit, unlisted names, and names only a grandchild has.
TEST(NameTable, ChildLookupsAgreeWithAWalk) {
    static_assert(std::size(KNOWN_NAMES) > 130);
    const std::string shared_bit(KNOWN_NAMES[64]);
    XmlTreeBuilder b;
    b.start_element("w:root");
    b.add_text("text before");
    for (std::string_view child :
         {std::string_view(KNOWN_NAMES[0]), std::string_view("w:zzUnlisted"),
          std::string_view("m:rPr"), std::string_view(KNOWN_NAMES[0])}) {
        b.start_element(child);
        b.start_element(KNOWN_NAMES[128]);  // a grandchild, and the same bit again
        b.start_element("w:zzDeep");
        b.end_element();
        b.end_element();
        b.end_element();
    }
    b.add_cdata("data");
    b.end_element();
    const XmlTree tree = b.finish();
    const XmlElement& root = *tree.root();

    std::vector<std::string> asked(std::begin(KNOWN_NAMES), std::end(KNOWN_NAMES));
    asked.insert(asked.end(), {"zzUnlisted", "zzDeep", "zzNever", "root", shared_bit});
    for (const std::string& text : asked) {
        const XmlName name(text);
        std::vector<const XmlElement*> walked;
        for (const XmlNode& node : root.children())
            if (node.is_element() && node.as_element().local_name() == text)
                walked.push_back(node.element());
        const XmlElement* first = walked.empty() ? nullptr : walked.front();
        EXPECT_EQ(root.child_by_local_name(name), first) << text;
        EXPECT_EQ(root.child("w", name), first) << text;
        EXPECT_EQ(root.children_matching("w", name), walked) << text;
        std::size_t counted = 0;
        for (const XmlElement& e : root.elements_by_local_name(name)) {
            EXPECT_EQ(e.local_name(), text);
            ++counted;
        }
        EXPECT_EQ(counted, walked.size()) << text;
        // The whole tree's names, asked of any of its elements: exact for a
        // listed name, always "may" for another.
        const bool anywhere =
            root.local_name() == text ||
            walk_descendants(root, 64, [&](const XmlNode& node) {
                return node.is_element() && node.as_element().local_name() == text ? Descend::Stop
                                                                                    : Descend::Into;
            });
        const XmlElement& deepest = *root.child("w", "zzUnlisted")->child("w", KNOWN_NAMES[128]);
        for (const XmlElement* asker : {&root, &deepest})
            EXPECT_EQ(asker->tree_may_hold(name), anywhere || name.id() == OTHER_NAME) << text;
    }
    EXPECT_EQ(root.children_matching("w", KNOWN_NAMES[0]).size(), 2u);
    EXPECT_EQ(root.child("w", "zzDeep"), nullptr);
    const XmlElement& inner = *root.child("w", "zzUnlisted");
    EXPECT_NE(inner.child("w", KNOWN_NAMES[128]), nullptr);
    EXPECT_EQ(inner.child("w", KNOWN_NAMES[0]), nullptr);
}

}  // namespace
}  // namespace platform::xml
