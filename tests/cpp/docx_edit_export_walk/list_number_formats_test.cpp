// List numbers in every number format: each family's characters, where a
// format runs out of characters, and the formats written in decimal.

#include <gtest/gtest.h>

#include <limits>

#include "docx_edit/export_walk/list_markers.hpp"
#include "docx_edit/export_walk/number_formats.hpp"
#include "docx_edit/export_walk/walk_state.hpp"

using namespace docx_edit;
using namespace docx_edit::walk;
using platform::crdt::Array;
using platform::crdt::Value;
using platform::crdt::ValueMap;

TEST(NumberFormats, EachFamilyWritesItsOwnCharacters) {
    struct Case {
        const char* format;
        std::int64_t value;
        const char* expected;
    };
    const Case cases[] = {
        // Digits of a script, place by place.
        {"decimalFullWidth", 12, "１２"},
        {"ideographDigital", 10, "一〇"},
        {"koreanDigital", 305, "삼영오"},
        {"hindiNumbers", 3, "३"},
        {"thaiNumbers", 10, "๑๐"},
        {"hex", 255, "FF"},
        {"hex", 16, "10"},
        // Enclosed numbers and cycles: as far as they go, then decimal.
        {"decimalEnclosedCircle", 20, "⑳"},
        {"decimalEnclosedCircle", 21, "21"},
        {"decimalEnclosedParen", 3, "⑶"},
        {"decimalEnclosedFullstop", 3, "⒊"},
        {"ideographEnclosedCircle", 11, "11"},
        {"ideographTraditional", 3, "丙"},
        {"ideographZodiac", 12, "亥"},
        {"ideographZodiacTraditional", 11, "甲戌"},
        {"ideographZodiacTraditional", 60, "癸亥"},
        {"ideographZodiacTraditional", 61, "61"},
        // Alphabets: past the last letter, two letters, as the Latin ones.
        {"upperLetter", 27, "AA"},
        {"lowerLetter", 703, "aaa"},
        {"russianLower", 29, "я"},
        {"russianLower", 30, "аа"},
        {"russianUpper", 10, "К"},
        {"hebrew2", 22, "ת"},
        {"arabicAlpha", 3, "ت"},
        {"arabicAbjad", 3, "ج"},
        {"hindiVowels", 13, "अः"},  // one letter of two characters
        {"hindiConsonants", 3, "ग"},
        {"thaiLetters", 3, "ค"},
        {"aiueo", 3, "ｳ"},
        {"irohaFullWidth", 3, "ハ"},
        {"ganada", 3, "다"},
        {"chosung", 15, "ㄱㄱ"},
        // Counting: a unit after each digit, a bare ten or hundred where the
        // language drops the one, zeros inside a Chinese number written once.
        {"japaneseCounting", 10, "十"},
        {"japaneseCounting", 1111, "千百十一"},
        {"japaneseCounting", 20305, "二万三百五"},
        {"japaneseCounting", 10000, "一万"},
        {"chineseCounting", 15, "十五"},
        {"chineseCounting", 110, "一百一十"},
        {"chineseCounting", 1001, "一千零一"},
        {"chineseCounting", 10100, "一万零一百"},
        {"chineseCounting", 100001, "十万零一"},
        {"chineseCounting", 100000000, "100000000"},
        {"koreanCounting", 10000, "만"},
        {"koreanCounting", 21000, "이만천"},
        // Suffixes and marks.
        {"ordinal", 1, "1st"},
        {"ordinal", 22, "22nd"},
        {"ordinal", 103, "103rd"},
        {"ordinal", 11, "11th"},
        {"ordinal", 113, "113th"},
        {"numberInDash", 3, "- 3 -"},
        {"chicago", 3, "‡"},
        {"chicago", 5, "**"},
        {"chicago", 121, "121"},
        {"hebrew1", 11, "יא"},
        {"hebrew1", 15, "טו"},
        {"hebrew1", 116, "קטז"},
        {"hebrew1", 999, "תתקצט"},
        {"hebrew1", 1000, "1000"},
        // Roman and zero-padded as before.
        {"lowerRoman", 14, "xiv"},
        {"upperRoman", 3999, "MMMCMXCIX"},
        {"decimalZero5", 42, "00042"},
        // No spelling of their own: decimal.
        {"cardinalText", 3, "3"},
        {"ordinalText", 3, "3"},
        {"japaneseLegal", 3, "3"},
        {"vietnameseCounting", 3, "3"},
        {"bullet", 3, "3"},
        {"noSuchFormat", 3, "3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spell_number(c.value, c.format), c.expected) << c.format << " " << c.value;
    EXPECT_EQ(spell_number(4000, "upperRoman"), std::nullopt);
}

// The largest counter is written whole in every family, never cut short.
TEST(NumberFormats, TheLargestCounter) {
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(spell_number(most, "decimalFullWidth"), "９２２３３７２０３６８５４７７５８０７");
    EXPECT_EQ(spell_number(most, "hex"), "7FFFFFFFFFFFFFFF");
    for (const char* format : {"hindiVowels", "ganada", "japaneseCounting", "chicago", "hebrew1"})
        EXPECT_FALSE(spell_number(most, format).value_or("").empty()) << format;
}

// A level text that refers to a format the export once left unresolved now
// writes its number, with no diagnostic.
TEST(NumberFormats, EveryReferredFormatGivesAMarker) {
    auto mark = [](double ilvl, const char* text) {
        Array formats;
        for (const char* name : {"upperRoman", "decimalEnclosedCircle", "ordinal"})
            formats.emplace_back(name);
        return ValueMap{{"numPr", Value(ValueMap{{"numId", Value(1.0)}, {"ilvl", Value(ilvl)}})},
                        {"listLevelNumFmts", Value(std::move(formats))},
                        {"listMarker", Value(text)}};
    };
    WalkState state(ValidatedExportOptions{});
    ListCounters counters;
    const Anchor anchor{ParagraphAnchor{"body", "P"}};
    std::vector<std::optional<std::string>> got;
    for (const auto& [ilvl, text] :
         {std::pair{2.0, "%1.%3"}, {0.0, "%1."}, {1.0, "%1.%2)"}, {1.0, "%1.%2)"}, {2.0, "(%3)"}})
        got.push_back(list_item_info(state, mark(ilvl, text), anchor, counters)->marker);
    EXPECT_EQ(got,
              (std::vector<std::optional<std::string>>{"I.1st", "I.", "I.①)", "I.②)", "(1st)"}));
    EXPECT_TRUE(state.pending_diagnostics.empty());
}
