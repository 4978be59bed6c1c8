// The escaping every writer of markup shares: which characters each flag
// replaces, with clean stretches copied as they are.

#include <string>

#include <gtest/gtest.h>

#include "platform/xml/raw_writer.hpp"

namespace platform::xml {
namespace {

TEST(EscapeXml, ReplacesWhatTheFlagsAsk) {
    constexpr unsigned ALL = ESCAPE_QUOTE | ESCAPE_APOSTROPHE | ESCAPE_WHITE_SPACE;
    struct Case {
        const char* text;
        unsigned flags;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ALL, ""},
        {"plain text", ALL, "plain text"},
        {"&<>\"'\t\n\r", 0, "&amp;&lt;&gt;\"'\t\n\r"},
        {"&<>\"'\t\n\r", ESCAPE_QUOTE, "&amp;&lt;&gt;&quot;'\t\n\r"},
        {"&<>\"'\t\n\r", ESCAPE_APOSTROPHE, "&amp;&lt;&gt;\"&apos;\t\n\r"},
        {"&<>\"'\t\n\r", ESCAPE_WHITE_SPACE, "&amp;&lt;&gt;\"'&#x9;&#xA;&#xD;"},
        {"&<>\"'\t\n\r", ALL, "&amp;&lt;&gt;&quot;&apos;&#x9;&#xA;&#xD;"},
        // At either end, side by side, between clean stretches.
        {"<a>&&b<", 0, "&lt;a&gt;&amp;&amp;b&lt;"},
        // Bytes above 0x7F (UTF-8 and bytes that would be negative as
        // signed chars) and other control characters pass unchanged.
        {"\xC3\xA9\xF0\x9F\x98\x80\xFF\x80\x01\x1F", ALL,
         "\xC3\xA9\xF0\x9F\x98\x80\xFF\x80\x01\x1F"},
    };
    for (const Case& c : cases) {
        std::string out = "kept";
        escape_xml(c.text, c.flags, out);
        EXPECT_EQ(out, std::string("kept") + c.escaped) << c.text << " flags " << c.flags;
    }
}

// Longer texts are scanned many bytes at a time: a character to replace is
// found at every place, past the first stretch and in the tail after the
// last whole stretch, and one not asked for is left wherever it is.
TEST(EscapeXml, FindsACharacterAtEveryPlaceOfALongText) {
    struct Special {
        char c;
        unsigned flag;  // 0: always replaced
        const char* replaced;
    };
    const Special specials[] = {
        {'&', 0, "&amp;"},
        {'<', 0, "&lt;"},
        {'>', 0, "&gt;"},
        {'"', ESCAPE_QUOTE, "&quot;"},
        {'\'', ESCAPE_APOSTROPHE, "&apos;"},
        {'\t', ESCAPE_WHITE_SPACE, "&#x9;"},
        {'\n', ESCAPE_WHITE_SPACE, "&#xA;"},
        {'\r', ESCAPE_WHITE_SPACE, "&#xD;"},
    };
    const std::string clean = "The quick brown fox, 0123456789 = jumps? over [the] lazy dog";
    for (const Special& special : specials)
        for (unsigned flags : {0u, ESCAPE_QUOTE | ESCAPE_APOSTROPHE | ESCAPE_WHITE_SPACE}) {
            const bool asked = special.flag == 0 || (flags & special.flag) != 0;
            for (std::size_t at = 0; at < clean.size(); ++at) {
                std::string text = clean;
                text[at] = special.c;
                std::string expected = clean.substr(0, at);
                expected += asked ? std::string(special.replaced) : std::string(1, special.c);
                expected += clean.substr(at + 1);
                std::string out;
                escape_xml(text, flags, out);
                ASSERT_EQ(out, expected) << "character " << int(special.c) << " at " << at
                                         << " flags " << flags;
            }
        }
}

}  // namespace
}  // namespace platform::xml
