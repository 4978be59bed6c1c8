/*
 * Checks queries on trees built with XmlTreeBuilder: name and attribute matching by prefix and
 * local name, leading-number parsing, child lookups, raw writing and escaping, equality, and how
 * text runs are merged. `single` builds a lone root element carrying the given attributes in
 * order.
 */
#include "platform/xml/queries.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/xml/raw_writer.hpp"
#include "platform/xml/tree_builder.hpp"

namespace platform::xml {
namespace {

struct Attr {
    std::string_view name;
    std::string_view value;
};

XmlTree single(std::string_view name, std::initializer_list<Attr> attrs) {
    XmlTreeBuilder b;
    b.start_element(name);
    for (const Attr& a : attrs) b.add_attribute(a.name, a.value);
    b.end_element();
    return b.finish();
}

TEST(ElementQueries, IsMatchesLocalNameUnderAnyPrefix) {
    for (std::string_view name : {"w:p", "p", "w14:p"}) {
        // `is("w", "p")` matches the local name p under any prefix or none, while "w:pPr" fails
        // because the whole local name must match.
        EXPECT_TRUE(single(name, {}).root()->is("w", "p")) << name;
    }
    EXPECT_FALSE(single("w:pPr", {}).root()->is("w", "p"));
}

TEST(ElementQueries, AttributeLookupByPrefixOrBareName) {
    auto both = single("w:x", {{"val", "bare"}, {"w:val", "prefixed"}});
    // With both a bare and a prefixed attribute present, a prefix picks the prefixed one and
    // nullopt picks the bare one. A different prefix such as w14 does not match.
    EXPECT_EQ(both.root()->attribute("w", "val"), "prefixed");
    EXPECT_EQ(both.root()->attribute(std::nullopt, "val"), "bare");
    auto other = single("w:x", {{"w14:val", "1"}});
    EXPECT_EQ(other.root()->attribute("w", "val"), std::nullopt);
    auto number = single("w:x", {{"w:sz", " 24pt"}});
    // The leading space is skipped and the "pt" suffix ignored, giving 24.
    EXPECT_EQ(number.root()->attribute_number("w", "sz"), 24.0);
}

TEST(ValueParsing, LeadingNumber) {
    struct Case {
        std::string_view text;
        std::optional<double> value;
    };
    // "-3.7" gives -3, so only leading digits count. ".5" and "+" have no leading digit. The two
    // bytes before "5" are skipped like the spaces before "+7".
    const Case cases[] = {
        {"12pt", 12},
        {"-3.7", -3},
        {".5", std::nullopt},
        {"  +7 words", 7},
        {"abc", std::nullopt},
        {"\xC2\xA0"
         "5",
         5},
        {"+", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_leading_number(c.text), c.value) << c.text;
    auto zero = parse_leading_number("-0");
    ASSERT_TRUE(zero);
    EXPECT_TRUE(std::signbit(*zero));
    // Four hundred nines exceed the range of a double and are refused rather than giving infinity.
    EXPECT_EQ(parse_leading_number(std::string(400, '9')), std::nullopt);
}

TEST(ElementQueries, ChildLookupsAndMarks) {
    XmlTreeBuilder b;
    b.start_element("w:body");
    b.add_text("  ");
    b.start_element("w:tbl");
    b.start_element("w:p");
    b.set_source_ordinal(4);
    b.end_element();
    b.end_element();
    b.start_element("x:p");
    b.set_source_ordinal(5);
    b.end_element();
    b.start_element("w:p");
    b.end_element();
    b.end_element();
    auto tree = b.finish();
    const XmlElement& body = *tree.root();
    // Lookups see only direct children. `child` takes the first one matching by local name, x:p,
    // not the p inside tbl, and `child_named` finds the last w:p, which has no ordinal.
    EXPECT_EQ(body.child("w", "p")->name(), "x:p");
    EXPECT_EQ(body.child_named("w:p")->source_ordinal(), std::nullopt);
    EXPECT_EQ(body.child_by_local_name("tbl")->name(), "w:tbl");
    EXPECT_EQ(body.children_matching("w", "p").size(), 2u);
    std::size_t count = 0;
    // Counting only non-empty names gives tbl, x:p and w:p; the nested p is not among them.
    for (const XmlElement& e : body.elements()) count += !e.name().empty();
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(body.child_by_local_name("tbl")->child_named("w:p")->source_ordinal(), 4u);
}

TEST(RawWriter, EscapingAndStructure) {
    XmlTreeBuilder b;
    b.start_element("w:r");
    b.add_attribute("a", "q\"&<>'\t\n\r");
    b.add_text("say \"hi\" & <go>");
    b.add_cdata("x]]>y");
    b.start_element("w:t");
    b.end_element();
    b.end_element();
    auto tree = b.finish();
    std::string out;
    write_raw_xml(*tree.root(), out);
    // In attributes, quote, '&', '<', '>' and tab, newline and carriage return are escaped, but
    // the apostrophe is kept. Text escapes only '&', '<' and '>'. A CDATA holding "]]>" is split
    // into two sections, and a childless element is written as `<w:t/>`.
    EXPECT_EQ(out,
              "<w:r a=\"q&quot;&amp;&lt;&gt;'&#x9;&#xA;&#xD;\">say \"hi\" &amp; &lt;go&gt;"
              "<![CDATA[x]]]]><![CDATA[>y]]><w:t/></w:r>");
    std::string with_apos;
    write_raw_xml_with_apos(*tree.root(), with_apos);
    EXPECT_NE(with_apos.find("&gt;&apos;&#x9;"), std::string::npos);
}

TEST(RawWriter, DeepTreeDoesNotRecurse) {
    XmlTreeBuilder b;
    constexpr int DEPTH = 200000;
    for (int i = 0; i < DEPTH; ++i) b.start_element("d");
    for (int i = 0; i < DEPTH; ++i) b.end_element();
    auto tree = b.finish();
    std::string out = tree.root()->to_xml_string();
    // Each of the 199999 outer elements writes "<d>" and "</d>", 7 bytes, and the innermost writes
    // "<d/>", 4 bytes.
    EXPECT_EQ(out.size(), static_cast<std::size_t>(DEPTH - 1) * 7 + 4);
    EXPECT_TRUE(*tree.root() == *tree.root());
}

TEST(TreeEquality, AttributesAsMapsChildrenInOrder) {
    auto a = single("x", {{"p", "1"}, {"q", "2"}});
    auto b = single("x", {{"q", "2"}, {"p", "1"}});
    auto c = single("x", {{"q", "2"}, {"p", "3"}});
    // Attribute order is ignored but values are compared. Text and CDATA with the same content are
    // not equal.
    EXPECT_TRUE(*a.root() == *b.root());
    EXPECT_FALSE(*a.root() == *c.root());

    XmlTreeBuilder t;
    t.start_element("x");
    t.add_text("t");
    t.end_element();
    XmlTreeBuilder d;
    d.start_element("x");
    d.add_cdata("t");
    d.end_element();
    EXPECT_FALSE(*t.finish().root() == *d.finish().root());
}

TEST(TreeBuilder, TextRunsMergeAndSecondRootIsRefused) {
    XmlTreeBuilder b;
    b.start_element("r");
    b.add_text("a");
    b.add_text("&");
    b.add_text("b");
    b.add_cdata("c");
    b.add_text("d");
    // Consecutive text calls merge into one child, "a&b", while CDATA stays separate. After the
    // root closes, a second root's end_element returns false, and finish keeps only the first
    // root.
    EXPECT_TRUE(b.end_element());
    b.start_element("second");
    EXPECT_FALSE(b.end_element());
    auto tree = b.finish();
    auto kids = tree.root()->children();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].text(), "a&b");
    EXPECT_TRUE(kids[1].is_cdata());
    EXPECT_EQ(kids[2].text(), "d");
    EXPECT_EQ(tree.root()->text_content(), "a&bcd");
}

}  // namespace
}  // namespace platform::xml
