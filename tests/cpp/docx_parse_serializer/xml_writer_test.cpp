/*
 * Checks XmlWriter's element building, the text and attribute escapers, and the two number
 * formatters. Elements with no content close as `<x/>`, and elements that received content get end
 * tags. Misuse throws std::logic_error with fixed messages. Numbers print in the shortest form
 * that reads back, and whole-number output rounds halves toward positive infinity.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

#include "docx_parse/serializer/xml_writer.hpp"

namespace docx_parse::serializer {
namespace {

TEST(XmlWriter, EmptyElementsSelfCloseAndWrittenOnesGetEndTags) {
    XmlWriter a;
    a.start_element("w:p");
    a.end_element();
    EXPECT_EQ(std::move(a).finish(), "<w:p/>");

    XmlWriter b;
    b.start_element("w:p");
    b.write_raw("");
    b.end_element();
    // An empty write_raw still counts as content, so the element gets an end tag instead of
    // self-closing.
    EXPECT_EQ(std::move(b).finish(), "<w:p></w:p>");

    XmlWriter c;
    c.start_element("w:tab");
    // This writes the empty-tag form with a space before the slash.
    c.end_empty_element_with_space();
    EXPECT_EQ(std::move(c).finish(), "<w:tab />");

    XmlWriter d;
    d.start_element("w:r");
    d.start_element("w:t");
    d.attribute("xml:space", "preserve");
    d.write_text("a<b");
    d.end_element();
    d.end_element();
    EXPECT_EQ(std::move(d).finish(), "<w:r><w:t xml:space=\"preserve\">a&lt;b</w:t></w:r>");
}

// Thirteen levels of nesting are opened, and then closed in reverse order by the loop below.
TEST(XmlWriter, NestsDeeperThanItsInlineStack) {
    static constexpr std::string_view NAMES[] = {"a", "b", "c", "d", "e", "f", "g",
                                                 "h", "i", "j", "k", "l", "m"};
    XmlWriter w;
    std::string expected;
    for (std::string_view name : NAMES) {
        w.start_element(name);
        expected += "<" + std::string(name) + ">";
    }
    w.write_text("x");
    expected += "x";
    for (std::size_t i = std::size(NAMES); i-- > 0;) {
        w.end_element();
        expected += "</" + std::string(NAMES[i]) + ">";
    }
    w.start_element("z");
    // After every element is closed, a new top-level element can still be started.
    w.end_empty_element_with_space();
    EXPECT_EQ(std::move(w).finish(), expected + "<z />");
}

// Character content keeps tabs and line breaks as they are; an attribute value
// writes them as character references, since a reader turns a raw one into a
// space there.
TEST(XmlWriter, EscapesSpecialCharactersAndAttributeWhiteSpace) {
    EXPECT_EQ(escape_xml_text("\"&'<>"), "&quot;&amp;&apos;&lt;&gt;");
    // Text escaping keeps tab, newline, CR and the control byte \x01 as they are; quotes are
    // escaped there too.
    EXPECT_EQ(escape_xml_text("a\tb\nc\r\x01"), "a\tb\nc\r\x01");
    EXPECT_EQ(escape_xml("\"&'<>"), "&quot;&amp;&apos;&lt;&gt;");
    // Attribute escaping writes tab, newline and CR as character references but passes \x01
    // through unchanged.
    EXPECT_EQ(escape_xml("a\tb\nc\rd\x01"), "a&#x9;b&#xA;c&#xD;d\x01");
    // Multibyte UTF-8 sequences pass through byte for byte.
    EXPECT_EQ(escape_xml("\xC3\xA9\xF0\x9F\x98\x80"), "\xC3\xA9\xF0\x9F\x98\x80");
    XmlWriter w;
    w.start_element("x");
    w.attribute("v", "<\"&'>\t\n");
    w.write_text("a\tb\n");
    w.end_element();
    EXPECT_EQ(std::move(w).finish(), "<x v=\"&lt;&quot;&amp;&apos;&gt;&#x9;&#xA;\">a\tb\n</x>");
    std::string kept;
    // Kept attributes are written with a leading space and escaped as attribute values.
    write_kept_attributes(std::vector<RawAttribute>{{"w:instr", "A\nB"}}, kept);
    EXPECT_EQ(kept, " w:instr=\"A&#xA;B\"");
}

TEST(XmlWriter, MisuseIsABrokenInvariant) {
    struct Case {
        void (*misuse)();
        const char* message;
    };
    const Case cases[] = {
        {[] {
             XmlWriter w;
             w.end_element();
         },
         "end_element requires a matching start_element"},
        {[] {
             XmlWriter w;
             w.attribute("a", "b");
         },
         "XML attributes must immediately follow start_element"},
        {[] {
             XmlWriter w;
             w.end_empty_element_with_space();
         },
         "end_empty_element_with_space requires a matching start_element"},
        {[] {
             XmlWriter w;
             w.start_element("a");
             w.write_text("x");
             w.end_empty_element_with_space();
         },
         "end_empty_element_with_space requires an empty element"},
        {[] {
             XmlWriter w;
             w.start_element("a");
             (void)std::move(w).finish();
         },
         "finish requires every XML element to be closed"},
    };
    for (const Case& c : cases) {
        try {
            c.misuse();
            // Reaching here means the misuse did not throw, which counts as a failure.
            ADD_FAILURE() << c.message;
        } catch (const std::logic_error& error) {
            // The message must match exactly, not just the exception type.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(NumberText, ShortestEcmascriptForm) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        const char* text;
    };
    // 1e21 is the first value printed with an exponent, while the double just below it prints in
    // full. 1e-7 uses an exponent and 1e-6 does not. -0 prints as 0.
    const Case cases[] = {
        {720, "720"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {std::nextafter(1e21, 0.0), "999999999999999900000"},
        {1e20, "100000000000000000000"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {1e-6, "0.000001"},
        {12.5, "12.5"},
        {-0.0, "0"},
        {-3, "-3"},
        // Whole numbers on both sides of 2^53, past which not every whole
        // number is a double and the digits are the shortest that read back.
        {9007199254740991.0, "9007199254740991"},
        {-9007199254740991.0, "-9007199254740991"},
        {9007199254740992.0, "9007199254740992"},
        {9007199254740994.0, "9007199254740994"},
        {1152921504606846976.0, "1152921504606847000"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_number(c.value), c.text) << c.text;
}

TEST(NumberText, IntegralRoundsHalvesUpward) {
    struct Case {
        std::optional<double> value;
        const char* text;
    };
    // 2.5 gives 3 and -2.5 gives -2. Infinity, NaN and an empty value all give "0".
    const Case cases[] = {
        {2.5, "3"},
        {-2.5, "-2"},
        {-0.4, "0"},
        {1440.49, "1440"},
        {std::numeric_limits<double>::infinity(), "0"},
        {std::nan(""), "0"},
        {std::nullopt, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_integral_number(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace docx_parse::serializer
