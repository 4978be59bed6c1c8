/*
 * Checks find_source_ordinal on trees read by the limited reader and on a deeply nested tree built
 * by hand.
 */
#include "docx_parse/xml/source_ordinal.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "docx_parse/xml/limited_xml_reader.hpp"
#include "platform/xml/tree_builder.hpp"

namespace docx_parse {
namespace {

// Reads with default limits. On failure it records the error and returns an empty tree, so the
// test goes on.
XmlTree ordinal_tree_of(std::string_view xml) {
    ParseLimits limits;
    ParseBudget budget(limits);
    auto tree = read_limited_xml(xml, "word/document.xml", budget);
    EXPECT_TRUE(tree) << tree.error().message();
    return tree ? std::move(*tree) : XmlTree();
}

// The reader numbers "w:p" start tags, nested ones included; the search
// takes the element's own, else the first below it in document order.
TEST(SourceOrdinal, OwnElseFirstDescendantInDocumentOrder) {
    auto tree = ordinal_tree_of(
        "<w:body><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>"
        "<x:wrap><x:inner/><w:p><w:r/></w:p><w:p/></x:wrap><w:p/><x:none><w:r/></x:none>"
        "<w14:p/></w:body>");
    const XmlElement& body = *tree.root();
    // body has no ordinal of its own, so it takes the table's nested w:p, numbered 0. x:wrap
    // passes over x:inner and takes 1, not 2. w14:p gets no number.
    EXPECT_EQ(find_source_ordinal(body), 0u);
    EXPECT_EQ(find_source_ordinal(*body.child_named("x:wrap")), 1u);
    EXPECT_EQ(find_source_ordinal(*body.child_named("w:p")), 3u);
    EXPECT_EQ(find_source_ordinal(*body.child_named("x:none")), std::nullopt);
    EXPECT_EQ(find_source_ordinal(*body.child_named("w14:p")), std::nullopt);
}

TEST(SourceOrdinal, DeepTreeWithoutOrdinalDoesNotRecurse) {
    platform::xml::XmlTreeBuilder b;
    constexpr int DEPTH = 200000;
    // 200000 nested elements carry no ordinal, so a search recursing once per level would need
    // that many stack frames.
    for (int i = 0; i < DEPTH; ++i) b.start_element("d");
    for (int i = 0; i < DEPTH; ++i) b.end_element();
    auto tree = b.finish();
    EXPECT_EQ(find_source_ordinal(*tree.root()), std::nullopt);
}

}  // namespace
}  // namespace docx_parse
