// The escapers as tables of text to escaped text, the mended line starts
// included.

#include <gtest/gtest.h>

#include "docx_edit/markdown/escaping.hpp"

using namespace docx_edit::markdown;

namespace {

struct Case {
    std::string_view in;
    std::string_view out;
};

}  // namespace

TEST(MarkdownEscaping, Text) {
    const Case cases[] = {
        {"a*b_c", "a\\*b\\_c"},
        {"1 < 2", "1 \\< 2"},
        {"[x](y) `c` ~s~ a|b \\", "\\[x\\](y) \\`c\\` \\~s\\~ a\\|b \\\\"},
        {"AT&T", "AT\\&T"},
        {"R&D", "R\\&D"},
        {"&#35;", "\\&#35;"},
        {"a & b", "a & b"},
        {"end &", "end &"},
        {"Wow!", "Wow\\!"},
        {"Wow!?", "Wow!?"},
        {"# + - = ! ( ) . 1.", "# + - = ! ( ) . 1."},
        {"line\nfeed\rand\xe2\x80\xa8"
         "sep\xe2\x80\xa9"
         "end",
         "line feed and sep end"},
        {"tab\there caf\xc3\xa9", "tab\there caf\xc3\xa9"},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_text(c.in), c.out) << c.in;
}

TEST(MarkdownEscaping, LineStarts) {
    const Case cases[] = {
        {"", ""},
        {"1. Intro", "1\\. Intro"},
        {"12) x", "12\\) x"},
        {"1.\tx", "1\\.\tx"},
        {"1.5 m", "1.5 m"},
        {"1234567890. x", "1234567890. x"},
        {"- item", "\\- item"},
        {"# tag", "\\# tag"},
        {"+ x", "\\+ x"},
        {"= x", "\\= x"},
        {"    code", "\\    code"},
        {"plain", "plain"},
        // Markers after up to three spaces still count.
        {"  - x", "  \\- x"},
        {"   # x", "   \\# x"},
        {" 2. x", " 2\\. x"},
        // A leading tab indents like four spaces.
        {"\ttext", "\\\ttext"},
        {"  \ttext", "\\  \ttext"},
        // Each line between hard line breaks is a line of its own.
        {"a\\\n- b\\\n# c", "a\\\n\\- b\\\n\\# c"},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_line_starts(c.in), c.out) << c.in;
}

TEST(MarkdownEscaping, CommentsHtmlAndTitles) {
    const Case comments[] = {
        {"a--b---c", "a- -b- - -c"},
        {"x-->y", "x- -&gt;y"},
        {"----", "- - - -"},
        {"<b>&\n", "&lt;b&gt;&amp; "},
    };
    for (const auto& c : comments) EXPECT_EQ(escape_comment(c.in), c.out) << c.in;
    EXPECT_EQ(escape_html_text("\"'<&>\r"), "\"'&lt;&amp;&gt; ");
    EXPECT_EQ(escape_html_attribute("\"'<&>\n"), "&quot;&#39;&lt;&amp;&gt; ");
    EXPECT_EQ(escape_link_title("a\"b&<>\\\nc\xe2\x80\xa8"), "a\\\"b\\&\\<\\>\\\\ c ");
}

TEST(MarkdownEscaping, NoteLabels) {
    const Case cases[] = {
        {"3", "3"},
        {"x.1", "x-1"},
        {"a b", "a-b"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"\xd9\xa3", "\xd9\xa3"},           // Arabic-Indic digit three (Nd)
        {"\xe2\x85\xa0", "\xe2\x85\xa0"},   // Roman numeral one (Nl)
        {"\xc2\xbd", "\xc2\xbd"},           // one half (No)
        {"]: <*>\xe2\x80\x94", "-------"},  // one dash per character, none dropped
    };
    for (const auto& c : cases) EXPECT_EQ(note_label(c.in), c.out) << c.in;
}
