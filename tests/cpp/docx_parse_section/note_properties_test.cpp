/*
 * Checks how read_note_properties turns the children of a note-settings element into
 * NoteProperties. Each case wraps child XML in w:footnotePr, parses it under default limits and
 * reads it with the NoteKind it is given, so the kind, not the element name, decides which values
 * and separator children apply. The cases cover positions that depend on the kind, enumerations
 * matched case-sensitively, a custom format string kept apart from numFmt and cut to length,
 * lenient number parsing, and separator references.
 */
#include "docx_parse/section/note_properties.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

XmlTree parse_note_xml(const std::string& xml) {
    // One set of default limits serves every call, but each parse gets a fresh budget so earlier
    // cases cannot use it up. A failed parse is reported and yields an empty tree.
    static const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree = read_part_tree(xml, "test.xml", budget);
    EXPECT_TRUE(tree.has_value());
    return tree ? std::move(*tree) : XmlTree{};
}

NoteProperties note_properties_of(const std::string& children, NoteKind kind) {
    const XmlTree tree = parse_note_xml("<w:footnotePr>" + children + "</w:footnotePr>");
    return read_note_properties(*tree.root(), kind);
}

TEST(NoteProperties, PositionDependsOnNoteKind) {
    EXPECT_EQ(note_properties_of(R"(<w:pos w:val="sectEnd"/>)", NoteKind::Footnote).position,
              "sectEnd");
    EXPECT_EQ(note_properties_of(R"(<w:pos w:val="pageBottom"/>)", NoteKind::Footnote).position,
              "pageBottom");
    // pageBottom is read only for footnotes. For endnotes, or in any other letter case, it reads
    // as absent.
    EXPECT_EQ(note_properties_of(R"(<w:pos w:val="pageBottom"/>)", NoteKind::Endnote).position,
              std::nullopt);
    EXPECT_EQ(note_properties_of(R"(<w:pos w:val="PageBottom"/>)", NoteKind::Footnote).position,
              std::nullopt);
    EXPECT_EQ(note_properties_of(R"(<w:pos w:val="docEnd"/>)", NoteKind::Endnote).position,
              "docEnd");
}

TEST(NoteProperties, CustomFormatIsReadWhateverTheNumberFormat) {
    NoteProperties accepted =
        note_properties_of(R"(<w:numFmt w:val="decimal" w:format="001"/>)", NoteKind::Footnote);
    EXPECT_EQ(accepted.numFmt, "decimal");
    EXPECT_EQ(accepted.customNumberFormat, "001");

    // A numFmt value that is not accepted is dropped, yet the custom format beside it is still
    // kept. An empty format reads as absent.
    NoteProperties refused =
        note_properties_of(R"(<w:numFmt w:val="decimalZero" w:format="001"/>)", NoteKind::Footnote);
    EXPECT_EQ(refused.numFmt, std::nullopt);
    EXPECT_EQ(refused.customNumberFormat, "001");

    EXPECT_EQ(note_properties_of(R"(<w:numFmt w:val="decimal" w:format=""/>)", NoteKind::Footnote)
                  .customNumberFormat,
              std::nullopt);
}

// Each U+00E9 is one UTF-16 unit in two bytes, so 255 units are 510 bytes. Each U+1F600 takes two
// units in four bytes. 127 of them make 254 units and a 128th would pass 255, so the cut never
// splits one.
TEST(NoteProperties, CustomFormatIsCutAt255Utf16Units) {
    std::string bmp;
    for (int i = 0; i < 300; ++i) bmp += "\xC3\xA9";  // U+00E9
    std::string astral;
    for (int i = 0; i < 200; ++i) astral += "\xF0\x9F\x98\x80";  // U+1F600

    auto bmp_result =
        note_properties_of(R"(<w:numFmt w:format=")" + bmp + R"("/>)", NoteKind::Footnote);
    EXPECT_EQ(bmp_result.customNumberFormat, bmp.substr(0, 255 * 2));
    auto astral_result =
        note_properties_of(R"(<w:numFmt w:format=")" + astral + R"("/>)", NoteKind::Footnote);
    EXPECT_EQ(astral_result.customNumberFormat, astral.substr(0, 127 * 4));
}

TEST(NoteProperties, StartAndRestart) {
    NoteProperties props = note_properties_of(
        R"(<w:numStart w:val="5a"/><w:numRestart w:val="eachPage"/>)", NoteKind::Endnote);
    // numStart takes the leading digits of "5a" and reads them as 5.
    EXPECT_EQ(props.numStart, 5);
    EXPECT_EQ(props.numRestart, "eachPage");
    EXPECT_EQ(
        note_properties_of(R"(<w:numRestart w:val="EachPage"/>)", NoteKind::Endnote).numRestart,
        std::nullopt);
}

TEST(NoteProperties, SeparatorKindsFollowTheId) {
    NoteProperties props = note_properties_of(
        R"(<w:footnote w:id="-1"/><w:footnote w:id="0"/><w:footnote/><w:footnote w:id="3"/>)",
        NoteKind::Footnote);
    ASSERT_TRUE(props.separators.has_value());
    // Ids -1 and 0 read as separator and continuationSeparator, and id 3 reads as
    // continuationNotice. The child with no id yields no entry.
    const std::vector<NoteSeparatorReference> expected = {
        {"separator", -1}, {"continuationSeparator", 0}, {"continuationNotice", 3}};
    EXPECT_EQ(*props.separators, expected);
}

TEST(NoteProperties, OnlyTheFirst32SeparatorChildrenCount) {
    std::string children = "<w:footnote/>";  // no id, still counts
    for (int i = 0; i < 40; ++i) children += "<w:footnote w:id=\"" + std::to_string(i + 1) + "\"/>";
    NoteProperties props = note_properties_of(children, NoteKind::Footnote);
    ASSERT_TRUE(props.separators.has_value());
    // The child with no id uses one of the 32 places and yields nothing, so ids 1 to 31 remain and
    // ids 32 to 40 are never read.
    EXPECT_EQ(props.separators->size(), 31u);
    EXPECT_EQ(props.separators->back().noteId, 31);
}

TEST(NoteProperties, SeparatorsOfTheOtherKindAreIgnored) {
    NoteProperties props = note_properties_of(R"(<w:endnote w:id="-1"/>)", NoteKind::Footnote);
    // A w:endnote child read with the footnote kind is skipped, which leaves an empty record. A
    // null element gives no record at all.
    EXPECT_TRUE(props.empty());
    EXPECT_EQ(read_optional_note_properties(nullptr, NoteKind::Footnote), std::nullopt);
}

}  // namespace
}  // namespace docx_parse
