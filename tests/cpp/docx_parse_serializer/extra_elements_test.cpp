/*
 * These tests cover element_with_extras, which rebuilds a properties element from the children the
 * writer produced plus kept extra children. It splices each extra in after the last written child
 * that the given order places at or before it. They also test element_inner, which returns the
 * inner text of a named element. Malformed kept markup makes the whole write fail instead of being
 * copied.
 */
#include "docx_parse/serializer/extra_elements.hpp"

#include <gtest/gtest.h>

namespace docx_parse::serializer {
namespace {

// The order list used by every case. Written children and extras are compared by their local names
// against it.
constexpr std::string_view ORDER[] = {"ins", "b", "noProof", "sz", "lang", "", "rPrChange"};

// Kept children go after the last written child the order puts at or before
// them, whatever order the writer chose for its own.
TEST(ExtraElements, PlacedAmongTheWrittenChildren) {
    struct Case {
        std::string_view written;
        std::vector<std::string> extras;
        std::string_view result;
    };
    // In the first case, noProof lands between b and sz, and the unlisted ligatures lands after
    // sz, before rPrChange. A child's nested w:b does not count as a top-level child.
    const Case cases[] = {
        {R"(<w:b/><w:sz w:val="20"/><w:rPrChange w:id="1"><w:rPr><w:b/></w:rPr></w:rPrChange>)",
         {"<w14:ligatures w14:val=\"all\"/>", "<w:noProof/>"},
         R"(<w:rPr><w:b/><w:noProof/><w:sz w:val="20"/><w14:ligatures w14:val="all"/>)"
         R"(<w:rPrChange w:id="1"><w:rPr><w:b/></w:rPr></w:rPrChange></w:rPr>)"},
        {"", {"<w:noProof/>"}, "<w:rPr><w:noProof/></w:rPr>"},
        {R"(<w:lang w:val="a&gt;b"/><w:b/>)",
         {"<w:noProof/>"},
         R"(<w:rPr><w:lang w:val="a&gt;b"/><w:b/><w:noProof/></w:rPr>)"},
        {R"(<x:y xmlns:x="urn:x"><![CDATA[</w:b><w:sz>]]></x:y><w:sz/>)",
         {"<w:ins/>"},
         R"(<w:rPr><w:ins/><x:y xmlns:x="urn:x"><![CDATA[</w:b><w:sz>]]></x:y><w:sz/></w:rPr>)"},
        {"<w:b/>", {}, "<w:rPr><w:b/></w:rPr>"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        platform::Boxed<std::vector<std::string>> extras;
        // The Boxed value stays empty when a case has no extras, which exercises the no-extras
        // path instead of an empty vector.
        if (!c.extras.empty()) extras = c.extras;
        auto written = element_with_extras("w:rPr", c.written, extras, ORDER);
        ASSERT_TRUE(written) << written.error().message();
        EXPECT_EQ(*written, c.result) << c.written;
    }
}

TEST(ExtraElements, DamagedKeptMarkupFailsTheWrite) {
    platform::Boxed<std::vector<std::string>> extras = std::vector<std::string>{"<w:noProof>"};
    // An unclosed kept child fails the whole element.
    EXPECT_FALSE(element_with_extras("w:rPr", "<w:b/>", extras, ORDER));
    EXPECT_EQ(element_inner("<w:rPr><w:b/></w:rPr>", "w:rPr"), "<w:b/>");
    // A self-closing element yields empty inner text.
    EXPECT_EQ(element_inner("<w:rPr/>", "w:rPr"), "");
    // An element with another name also yields an empty string, not an error.
    EXPECT_EQ(element_inner("<w:pPr><w:b/></w:pPr>", "w:rPr"), "");
}

}  // namespace
}  // namespace docx_parse::serializer
