/*
 * Checks the font table reader on small XML fragments. Each fragment is parsed through the limited
 * XML reader as if it were word/fontTable.xml. Font entries need a non-empty name, each field is
 * taken from the first matching child only, and an embedding is judged by its first element. Theme
 * font reading is covered through its own entry point on the same parse helper.
 */
#include "docx_parse/package_parts/font_table_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

// Fresh limits and a fresh budget are used for each parse. A failed parse yields an empty tree.
XmlTree parse(const std::string& xml) {
    static const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree = read_part_tree(xml, "word/fontTable.xml", budget);
    EXPECT_TRUE(tree.has_value());
    return tree ? std::move(*tree) : XmlTree{};
}

std::vector<FontTableEntry> fonts_of(const std::string& fonts) {
    const XmlTree tree = parse("<w:fonts>" + fonts + "</w:fonts>");
    return read_font_table(tree.root());
}

// A font with no name or an empty name is skipped, and so is any element other than w:font. Empty
// input and a null root both give no entries.
TEST(FontTable, EntriesNeedANonEmptyName) {
    const auto entries =
        fonts_of(R"(<w:font/><w:font w:name=""/><w:font w:name="Arial"/><w:other w:name="X"/>)");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Arial");
    EXPECT_TRUE(fonts_of("").empty());
    EXPECT_TRUE(read_font_table(nullptr).empty());
}

// Font A's first family, "Swiss", is not accepted and the lowercase second one is never consulted,
// so family is unset. In font B, "var" for pitch and an empty altName both read as unset.
TEST(FontTable, FieldsTakeOnlyTheFirstChild) {
    const auto entries = fonts_of(
        R"(<w:font w:name="A"><w:altName w:val="Alt"/><w:panose1 w:val="020F0502020204030204"/>)"
        R"(<w:charset w:val="00"/><w:family w:val="Swiss"/><w:family w:val="swiss"/>)"
        R"(<w:pitch w:val="variable"/></w:font>)"
        R"(<w:font w:name="B"><w:family w:val="roman"/><w:pitch w:val="var"/><w:altName w:val=""/></w:font>)");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].altName, "Alt");
    EXPECT_EQ(entries[0].panose1, "020F0502020204030204");
    EXPECT_EQ(entries[0].charset, "00");
    EXPECT_EQ(entries[0].family, std::nullopt);
    EXPECT_EQ(entries[0].pitch, "variable");
    EXPECT_EQ(entries[1].family, "roman");
    EXPECT_EQ(entries[1].pitch, std::nullopt);
    EXPECT_EQ(entries[1].altName, std::nullopt);
}

// embedRegular has no r:id and reads as unset. The first embedBold wins, its empty fontKey becomes
// unset and "true" becomes true. A subsetted value of "0" or "false" comes back unset, not false.
TEST(FontEmbedding, FirstElementDecides) {
    const XmlTree tree = parse(
        R"(<w:font w:name="A" xmlns:r="r"><w:embedRegular w:fontKey="{K}"/>)"
        R"(<w:embedBold r:id="rId1" w:fontKey="" w:subsetted="true"/><w:embedBold r:id="rId2"/>)"
        R"(<w:embedItalic r:id="rId3" w:fontKey="{K3}" w:subsetted="0"/>)"
        R"(<w:embedBoldItalic r:id="rId4" w:subsetted="false"/></w:font>)");
    const auto entry = read_font_table_entry(*tree.root());
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->embedRegular, std::nullopt);
    EXPECT_EQ(entry->embedBold, (FontEmbedding{"rId1", std::nullopt, true}));
    EXPECT_EQ(entry->embedItalic, (FontEmbedding{"rId3", "{K3}", std::nullopt}));
    EXPECT_EQ(entry->embedBoldItalic, (FontEmbedding{"rId4", std::nullopt, std::nullopt}));
}

// An empty typeface reads the same as an absent one (ea here): an empty string. No script fonts
// means an empty fonts list.
TEST(ThemeFonts, EmptyTypefaceReadsAsMissing) {
    const XmlTree tree =
        parse(R"(<a:minorFont><a:latin typeface=""/><a:cs typeface="CS"/></a:minorFont>)");
    const ThemeFonts fonts = read_theme_fonts(*tree.root());
    EXPECT_EQ(fonts.latin, "");
    EXPECT_EQ(fonts.ea, "");
    EXPECT_EQ(fonts.cs, "CS");
    EXPECT_TRUE(fonts.fonts.empty());
}

}  // namespace
}  // namespace docx_parse
