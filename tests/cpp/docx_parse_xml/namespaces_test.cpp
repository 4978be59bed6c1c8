/*
 * Checks the namespace helpers on small in-memory inputs, with no XML parsed. find_w14_binding
 * resolves a prefix through nested declaration scopes. Two filters decide which root and paragraph
 * attributes are carried along. Predicates classify element names and namespace declarations.
 */
#include "docx_parse/xml/namespaces.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace docx_parse {
namespace {

TEST(Namespaces, W14BindingFollowsInnermostDeclaration) {
    using Scope = std::vector<NamespaceDeclaration>;
    NamespaceDeclaration x_w14{"x", W14_NAMESPACE};
    // Scopes run outermost first, and the inner scope rebinds x to another URI, so the outer W14
    // binding no longer applies.
    std::vector<Scope> rebound{{x_w14}, {{"x", "urn:other"}}};
    EXPECT_EQ(find_w14_binding(rebound, x_w14), std::nullopt);
    std::vector<Scope> inner_w14{{{"x", "urn:other"}}, {x_w14}};
    EXPECT_EQ(find_w14_binding(inner_w14, x_w14), x_w14);
    std::vector<Scope> undeclared{{{"y", W14_NAMESPACE}}};
    EXPECT_EQ(find_w14_binding(undeclared, x_w14), std::nullopt);
    // A candidate whose own URI is not W14 never matches, even where its prefix is declared.
    EXPECT_EQ(find_w14_binding(inner_w14, NamespaceDeclaration{"x", "urn:other"}), std::nullopt);
}

TEST(Namespaces, AttributeCollections) {
    const XmlAttribute root[] = {{"xmlns", "urn:d"},
                                 {"xmlns:w", "http://purl.oclc.org/ooxml/wordprocessingml/main"},
                                 {"xmlns:custom", "urn:c"},
                                 {"xmlns:a", "urn:a"},
                                 {"mc:Ignorable", "w14"}};
    auto kept = collect_custom_root_bindings(root);
    std::vector<std::string_view> names;
    for (const auto& a : kept) names.push_back(a.name);
    // The default xmlns and the standard w binding are dropped. The rest stay in input order, so a
    // non-standard URI keeps even the a prefix.
    EXPECT_EQ(names, (std::vector<std::string_view>{"xmlns:custom", "xmlns:a", "mc:Ignorable"}));

    const XmlAttribute p[] = {
        {"w14:paraId", "1"}, {"w14:textId", "2"}, {"w:textId", "3"}, {"w:rsidR", "4"}};
    auto extra = collect_extra_paragraph_attributes(p, "w14:paraId");
    ASSERT_EQ(extra.size(), 1u);
    // Of the four attributes, only w:rsidR survives: the named paraId and both textId attributes
    // are left out.
    EXPECT_EQ(extra[0].name, "w:rsidR");
}

TEST(Namespaces, CapturedElementNames) {
    // Names under the w14 and wps prefixes are not captured; another prefix, or none at all, is.
    EXPECT_FALSE(is_captured_element_name("w14:checkbox"));
    EXPECT_FALSE(is_captured_element_name("wps:wsp"));
    EXPECT_TRUE(is_captured_element_name("custom:thing"));
    EXPECT_TRUE(is_captured_element_name("plain"));
    // v bound to the VML URI is standard, while a bound to the drawingml URI and the xml prefix
    // with its own namespace are not.
    EXPECT_TRUE(is_standard_declaration("v", "urn:schemas-microsoft-com:vml"));
    EXPECT_FALSE(
        is_standard_declaration("a", "http://schemas.openxmlformats.org/drawingml/2006/main"));
    EXPECT_FALSE(is_standard_declaration("xml", "http://www.w3.org/XML/1998/namespace"));
    // The standard list has exactly 21 entries, so adding or removing one changes this count.
    EXPECT_EQ(standard_namespaces().size(), 21u);
}

}  // namespace
}  // namespace docx_parse
