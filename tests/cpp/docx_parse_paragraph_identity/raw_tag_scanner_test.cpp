/*
 * Tests scan_xml_tags, which lists the start, end and empty-element tags of raw XML with byte
 * offsets for tags and attribute values. It also tests the namespace helpers built on those spans,
 * and apply_text_edits, which splices replacements into text by offset.
 */
#include "docx_parse/paragraph_identity/raw_tag_scanner.hpp"

#include <gtest/gtest.h>

namespace docx_parse {
namespace {

TEST(RawTagScanner, TagsWithOffsets) {
    // The declaration and DOCTYPE are skipped, a '>' inside a quoted value does not end the tag,
    // and spaces around '=' are allowed, which leaves four tags.
    std::string_view text =
        "<?xml version='1.0'?><!DOCTYPE x><a k='1>2' m = \"v\"><w:p/><w:p /></a>";
    auto tags = scan_xml_tags(text);
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->size(), 4u);
    const XmlTagSpan& a = (*tags)[0];
    EXPECT_EQ(a.name, "a");
    // Spans are half-open, from the '<' to just past the '>'. Value offsets exclude the quotes.
    EXPECT_EQ(text.substr(a.start, a.end - a.start), "<a k='1>2' m = \"v\">");
    ASSERT_EQ(a.attributes.size(), 2u);
    const XmlAttributeSpan& k = a.attributes[0];
    EXPECT_EQ(text.substr(k.value_start, k.value_end - k.value_start), "1>2");
    EXPECT_EQ(a.attributes[1].name, "m");
    EXPECT_TRUE((*tags)[1].self_closing);
    EXPECT_TRUE((*tags)[2].self_closing);
    EXPECT_TRUE((*tags)[3].is_end);
    EXPECT_TRUE((*tags)[3].attributes.empty());
    EXPECT_FALSE((*tags)[3].self_closing);
}

TEST(RawTagScanner, EmptyListsAndFailures) {
    EXPECT_EQ(scan_xml_tags("<?xml version='1.0'?><!-- c -->")->size(), 0u);
    EXPECT_EQ(scan_xml_tags("no markup")->size(), 0u);
    // Unclosed comments, CDATA sections, processing instructions and quotes fail. So do attributes
    // without a value or with an unquoted one, even when the rest is well formed.
    for (std::string_view bad :
         {"<a><!-- open", "<a><![CDATA[x", "<?pi", "<a k='1", "<a k>", "<a k=v>", "<a k>x</a>"}) {
        EXPECT_FALSE(scan_xml_tags(bad)) << bad;
    }
}

TEST(RawTagScanner, NamespaceDeclarationsAndScopes) {
    std::string_view text =
        "<r xmlns='urn:d' xmlns:w14=' urn:w14 ' xmlns:='x'><p xmlns:w14='in'/></r>";
    auto tags = scan_xml_tags(text);
    ASSERT_TRUE(tags);
    // The default xmlns and the empty prefix give no declaration, and the bound value is trimmed.
    auto decls = namespace_declarations((*tags)[0].attributes, text);
    ASSERT_EQ(decls.size(), 1u);
    EXPECT_EQ(decls[0], (NamespaceDeclaration{"w14", "urn:w14"}));

    // enter pushes a tag's declarations and leave pops them. So the inner rebinding is seen only
    // on p, and the end tag of r sees the outer value again.
    NamespaceScopeWalker walker(text);
    std::vector<std::string_view> seen;
    for (const XmlTagSpan& tag : *tags) {
        walker.enter(tag);
        seen.push_back(effective_binding(walker.scopes(), "w14").value_or("-"));
        walker.leave(tag);
    }
    EXPECT_EQ(seen, (std::vector<std::string_view>{"urn:w14", "in", "urn:w14"}));
    EXPECT_TRUE(walker.scopes().empty());
}

TEST(TextEdits, SortedSplicingAndInsertionsAtOneOffset) {
    // Edits are applied in offset order, whatever their list order, and the two insertions at 6
    // come out as Q then P. Overlapping edits, or an end past the text, give nothing.
    std::vector<TextEdit> edits{{6, 6, "P"}, {0, 1, "X"}, {6, 6, "Q"}, {2, 4, ""}};
    EXPECT_EQ(apply_text_edits("abcdefgh", edits), "XbefQPgh");
    EXPECT_EQ(apply_text_edits("abc", {}), "abc");
    EXPECT_EQ(apply_text_edits("abcdef", {{1, 4, "x"}, {2, 3, "y"}}), std::nullopt);
    EXPECT_EQ(apply_text_edits("abc", {{2, 9, "x"}}), std::nullopt);
}

}  // namespace
}  // namespace docx_parse
