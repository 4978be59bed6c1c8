/*
 * Tests how read_settings_part turns the children of a settings part into DocumentSettings. Each
 * test builds XML, parses it with read_part_tree under default limits, and checks members against
 * the defaults of a value-initialised DocumentSettings. The tables cover how the default tab stop
 * is converted and range-checked, how the compatibility mode is bounded, which boolean spellings
 * count as false, and which elements leave a member unset.
 */
#include "docx_parse/package_parts/settings_reader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

constexpr std::string_view WORD_URI = "http://schemas.microsoft.com/office/word";

// Wraps the given children in a w:settings element and reads them. A parse failure is recorded as
// a test failure and then yields default settings, so the caller's checks still run. Each call
// builds its own ParseBudget from one shared, static default ParseLimits.
DocumentSettings settings_of(const std::string& children) {
    static const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree =
        read_part_tree("<w:settings>" + children + "</w:settings>", "word/settings.xml", budget);
    EXPECT_TRUE(tree.has_value());
    return tree ? read_settings_part(tree->top_level()) : DocumentSettings{};
}

// An empty node list gives the defaults: a tab stop of 720 and compatibility mode 12.
TEST(SettingsReader, NoNodesGiveTheDefaults) {
    const DocumentSettings settings = read_settings_part({});
    EXPECT_EQ(settings, DocumentSettings{});
    EXPECT_EQ(settings.defaultTabStop, 720);
    EXPECT_EQ(settings.compatibilityFlags.compatibilityMode, 12);
}

TEST(SettingsReader, DefaultTabStop) {
    struct Case {
        std::string children;
        double expected;
    };
    // Values with a unit are converted: 36pt gives 720 and 360pt gives 7200, so one point is 20
    // and 0.5in is 720. Only results from 1 to 31680 are kept. 1600pt is 32000 and falls back to
    // 720, as do 31681, 0, -1 and text. A fraction is cut, so 708.5 gives 708. In the last case
    // the second element's 360 is not used after a first element with no value.
    const Case cases[] = {
        {R"(<w:defaultTabStop w:val="36pt"/>)", 720},
        {R"(<w:defaultTabStop w:val="0.5in"/>)", 720},
        {R"(<w:defaultTabStop w:val="360pt"/>)", 7200},
        {R"(<w:defaultTabStop w:val="1600pt"/>)", 720},
        {R"(<w:defaultTabStop w:val="720"/>)", 720},
        {R"(<w:defaultTabStop w:val="709"/>)", 709},
        {R"(<w:defaultTabStop w:val="708.5"/>)", 708},
        {R"(<w:defaultTabStop w:val="31680"/>)", 31680},
        {R"(<w:defaultTabStop w:val="31681"/>)", 720},
        {R"(<w:defaultTabStop w:val="0"/>)", 720},
        {R"(<w:defaultTabStop w:val="-1"/>)", 720},
        {R"(<w:defaultTabStop w:val="abc"/>)", 720},
        {R"(<w:defaultTabStop/><w:defaultTabStop w:val="360"/>)", 720},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings_of(c.children).defaultTabStop, c.expected) << c.children;
}

TEST(SettingsReader, CompatibilityMode) {
    // Builds a compat block holding one compatSetting named compatibilityMode with the given value
    // and namespace URI, and returns the mode read from it.
    auto mode_of = [](std::string_view val, std::string_view uri) {
        return settings_of(
                   std::string(R"(<w:compat><w:compatSetting w:name="compatibilityMode" w:uri=")") +
                   std::string(uri) + R"(" w:val=")" + std::string(val) + R"("/></w:compat>)")
            .compatibilityFlags.compatibilityMode;
    };
    // 16 is read as 15 and 10 as 12, and 14.5 is cut to 14. A non-number, or a setting under
    // another URI, leaves the default 12.
    EXPECT_EQ(mode_of("14", WORD_URI), 14);
    EXPECT_EQ(mode_of("16", WORD_URI), 15);
    EXPECT_EQ(mode_of("10", WORD_URI), 12);
    EXPECT_EQ(mode_of("14.5", WORD_URI), 14);
    EXPECT_EQ(mode_of("x", WORD_URI), 12);
    EXPECT_EQ(mode_of("14", "urn:other"), 12);
}

// A flag element with no value turns the flag on, w:val="0" turns it off, and an absent flag stays
// false. A compatSetting with another name, here carrying 11, does not touch the mode.
TEST(SettingsReader, CompatibilityFlagsAndModeSkipOtherSettings) {
    const DocumentSettings settings = settings_of(
        std::string(R"(<w:compat><w:noLeading/>)") + R"(<w:useWord97LineBreakRules w:val="0"/>)" +
        R"(<w:compatSetting w:name="other" w:uri=")" + std::string(WORD_URI) + R"(" w:val="11"/>)" +
        R"(<w:compatSetting w:name="compatibilityMode" w:uri=")" + std::string(WORD_URI) +
        R"(" w:val="15"/></w:compat>)");
    EXPECT_TRUE(settings.compatibilityFlags.noLeading);
    EXPECT_FALSE(settings.compatibilityFlags.useWord97LineBreakRules);
    EXPECT_FALSE(settings.compatibilityFlags.doNotExpandShiftReturn);
    EXPECT_EQ(settings.compatibilityFlags.compatibilityMode, 15);
}

TEST(SettingsReader, ElementTogglesAreCaseSensitive) {
    struct Case {
        std::string children;
        std::optional<bool> expected;
    };
    // Of the spellings here, only "0" turns the toggle off. "False" with a capital counts as on,
    // as does a missing value, and an absent element leaves the member unset.
    const Case cases[] = {
        {R"(<w:updateFields w:val="true"/>)", true},
        {R"(<w:updateFields w:val="0"/>)", false},
        {R"(<w:updateFields w:val="False"/>)", true},
        {R"(<w:updateFields/>)", true},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings_of(c.children).updateFields, c.expected) << c.children;
}

TEST(SettingsReader, RevisionViewAttributesIgnoreCase) {
    // Unlike the element toggles, FALSE in capitals reads as false here. An empty value reads as
    // true, and the absent comments attribute stays unset.
    const DocumentSettings settings =
        settings_of(R"(<w:revisionView w:markup="FALSE" w:insDel="" w:formatting="1"/>)");
    ASSERT_TRUE(settings.revisionView.has_value());
    EXPECT_EQ(settings.revisionView->markup, false);
    EXPECT_EQ(settings.revisionView->comments, std::nullopt);
    EXPECT_EQ(settings.revisionView->insertionsDeletions, true);
    EXPECT_EQ(settings.revisionView->formatting, true);
}

// A w:val with an empty eastAsia leaves the whole member unset. eastAsia alone is enough to set
// it, with bidi left unset.
TEST(SettingsReader, ThemeFontLangNeedsAValue) {
    EXPECT_EQ(settings_of(R"(<w:themeFontLang w:val="en-US" w:eastAsia=""/>)").themeFontLang,
              std::nullopt);
    const DocumentSettings settings = settings_of(R"(<w:themeFontLang w:eastAsia="zh-TW"/>)");
    ASSERT_TRUE(settings.themeFontLang.has_value());
    EXPECT_EQ(settings.themeFontLang->eastAsia, "zh-TW");
    EXPECT_EQ(settings.themeFontLang->bidi, std::nullopt);
}

TEST(SettingsReader, OtherMembers) {
    // footnotePr keeps the value of its pos child, while an endnotePr whose only child is unknown
    // stays unset. The bare evenAndOddHeaders element counts as true.
    const DocumentSettings settings = settings_of(
        R"(<w:defaultTableStyle w:val="TableGrid"/><w:evenAndOddHeaders/>)"
        R"(<w:footnotePr><w:pos w:val="beneathText"/></w:footnotePr><w:endnotePr><w:bogus/></w:endnotePr>)");
    EXPECT_EQ(settings.defaultTableStyle, "TableGrid");
    EXPECT_EQ(settings.evenAndOddHeaders, true);
    ASSERT_TRUE(settings.footnotePr.has_value());
    EXPECT_EQ(settings.footnotePr->position, "beneathText");
    EXPECT_EQ(settings.endnotePr, std::nullopt);
}

// The root here is not w:settings, yet its trackRevisions child is still read.
TEST(SettingsReader, RootNameIsNotTested) {
    static const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree =
        read_part_tree(R"(<x:other><w:trackRevisions/></x:other>)", "word/settings.xml", budget);
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(read_settings_part(tree->top_level()).trackRevisions, true);
}

}  // namespace
}  // namespace docx_parse
