/*
 * Tests the seed content helpers on JSON inline items. content_flags lists visible content, page
 * breaks and other breaks in content order. has_visible_content searches a tree for content that
 * would show. properties_xml_without_placeholder strips the placeholder flag from control
 * properties. Each table case is parsed with J and compared against an expected string or value.
 */
#include <gtest/gtest.h>

#include "docx_edit/seed/content_tests.hpp"
#include "json_text.hpp"

namespace docx_edit::seed {
namespace {

using seed_test::J;

// Encodes each flag as one letter: v for Visible, p for PageBreak and c for any other flag. For
// example, a column break inside an inline control gives "c".
std::string flags_of(const char* items) {
    ContentFlags flags;
    content_flags(J(items), flags);
    std::string out;
    for (ContentFlag f : flags)
        out += f == ContentFlag::Visible ? 'v' : f == ContentFlag::PageBreak ? 'p' : 'c';
    return out;
}

TEST(ContentFlags, InContentOrder) {
    struct Case {
        const char* items;
        const char* flags;
    };
    // The expected strings show that an empty text adds no flag, and that tabs and non-page breaks
    // count as visible. A deletion or a nested hyperlink that holds text runs yields a single "v".
    // Markers, raw XML, items without a type, and a top-level object rather than an array yield
    // nothing.
    for (
        const Case& c : std::initializer_list<Case>{
            {R"([{"type":"run","content":[{"type":"text","text":""},{"type":"break","breakType":"page"}]}])",
             "p"},
            {R"([{"type":"run","content":[{"type":"text","text":"a"},{"type":"break","breakType":"page"}]}])",
             "vp"},
            {R"([{"type":"run","content":[{"type":"tab"},{"type":"break","breakType":"textWrapping"},{"type":"break"}]}])",
             "vvv"},
            {R"([{"type":"run","content":[1,{},{"type":"text","text":5},{"type":"text"}]}])", "vv"},
            {R"([{"type":"deletion","content":[{"type":"run","content":[{"type":"text","text":"x"}]},{"type":"hyperlink"}]}])",
             "v"},
            {R"([{"type":"hyperlink","children":[{"type":"run","content":[{"type":"text","text":"x"}]},
                 {"type":"hyperlink","children":[{"type":"run","content":[{"type":"text","text":"y"}]}]}]}])",
             "v"},
            {R"([{"type":"mathEquation"}])", "v"},
            {R"([{"type":"inlineSdt","content":[{"type":"run","content":[{"type":"break","breakType":"column"}]}]}])",
             "c"},
            {R"([{"type":"complexField","fieldCode":[{"content":[{"type":"text","text":"a"}]}],
                 "fieldResult":[{"type":"run","content":[{"type":"break","breakType":"page"}]}]}])",
             "vp"},
            {R"([{"type":"bookmarkStart"},{"type":"rawXml"},{"content":[{"type":"tab"}]}])", ""},
            {R"({"type":"run"})", ""},
        })
        EXPECT_EQ(flags_of(c.items), c.flags) << c.items;
}

// A text item whose text is a number, not a string, does not count as visible. Shapes, opaque
// drawings and equations count at any depth, whether under arrays or object members.
TEST(ContentTests, VisibleContent) {
    EXPECT_FALSE(has_visible_content(J(R"([{"type":"paragraph","content":[{"type":"run","content":
        [{"type":"tab"},{"type":"break"},{"type":"text","text":""},{"type":"text","text":5}]}]}])")));
    for (const char* visible :
         {R"({"a":[{"type":"shape"}]})", R"([{"type":"opaqueDrawing"}])",
          R"({"x":{"type":"mathEquation"}})", R"({"type":"text","text":"a"})"})
        EXPECT_TRUE(has_visible_content(J(visible))) << visible;
    // A text item decides by its own text and is not searched further.
    EXPECT_FALSE(has_visible_content(J(R"({"type":"text","text":"","x":{"type":"shape"}})")));
}

// A missing input gives an empty string, and an unclosed fragment comes back unchanged. Only the
// w:showingPlcHdr element is removed; the sibling w:id is kept.
TEST(ContentTests, PropertiesXmlWithoutPlaceholder) {
    EXPECT_EQ(properties_xml_without_placeholder(std::nullopt), "");
    EXPECT_EQ(properties_xml_without_placeholder("<w:sdtPr><w:alias w:val=\"a\"/></w:sdtPr>"),
              "<w:sdtPr><w:alias w:val=\"a\"/></w:sdtPr>");
    EXPECT_EQ(properties_xml_without_placeholder("<w:sdtPr><w:x>"), "<w:sdtPr><w:x>");
    EXPECT_EQ(properties_xml_without_placeholder(
                  "<w:sdtPr><w:showingPlcHdr/><w:id w:val=\"1\"/></w:sdtPr>"),
              "<w:sdtPr><w:id w:val=\"1\"/></w:sdtPr>");
}

}  // namespace
}  // namespace docx_edit::seed
