/*
 * Checks read_section_properties, which maps the children of a w:sectPr element into a
 * SectionProperties record, together with default_section_properties and inherit_story_references.
 * Each case wraps child XML in a sectPr that declares the w and r namespaces and reads it from a
 * fresh parse. The cases pin down measures parsed into twips, which values may be negative,
 * enumerations matched case-sensitively, on/off and truth values, first-wins handling of repeated
 * or choice children, unread children kept as raw XML, and sub-records that exist as soon as their
 * element does. The last tests show how header and footer references carry forward from one
 * section to the next.
 */
#include "docx_parse/section/section_properties.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

XmlTree parse(const std::string& xml) {
    static const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree = read_part_tree(xml, "test.xml", budget);
    EXPECT_TRUE(tree.has_value());
    return tree ? std::move(*tree) : XmlTree{};
}

SectionProperties section_properties_of(const std::string& children) {
    const XmlTree tree =
        parse(R"(<w:sectPr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
              R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
              children + "</w:sectPr>");
    return read_section_properties(*tree.root());
}

TEST(SectionProperties, PageWidthMeasures) {
    struct Case {
        std::string width;
        std::optional<double> expected;
    };
    // Units convert to twips. 8.5in is 8.5 x 1440 = 12240 and 612pt is 612 x 20 = 12240. 21cm is
    // 21 / 2.54 x 1440 = 11905.5, which becomes 11906. Fractions of a twip, negative widths and
    // pixel units give no value.
    const Case cases[] = {
        {"12240", 12240},          {"8.5in", 12240},       {"612pt", 12240},       {"21cm", 11906},
        {"12240.5", std::nullopt}, {"-720", std::nullopt}, {"12px", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(section_properties_of(R"(<w:pgSz w:w=")" + c.width + R"("/>)").pageWidth,
                  c.expected)
            << c.width;
}

TEST(SectionProperties, PageSizeAndOrientation) {
    SectionProperties props =
        section_properties_of(R"(<w:pgSz w:w="12240" w:h="15840" w:orient="landscape"/>)");
    EXPECT_EQ(props.pageWidth, 12240);
    EXPECT_EQ(props.pageHeight, 15840);
    EXPECT_EQ(props.orientation, "landscape");
    // Orientation is matched case-sensitively, so Landscape reads as absent.
    EXPECT_EQ(section_properties_of(R"(<w:pgSz w:orient="Landscape"/>)").orientation, std::nullopt);
}

TEST(SectionProperties, OnlyTopAndBottomMarginsMayBeNegative) {
    SectionProperties props = section_properties_of(
        R"(<w:pgMar w:top="-720" w:bottom="-1cm" w:left="-720" w:right="1440" w:gutter="0"/>)");
    // -1cm is about -566.9 twips and reads as -567. A negative left margin is refused, while top
    // and bottom keep their sign.
    EXPECT_EQ(props.marginTop, -720);
    EXPECT_EQ(props.marginBottom, -567);
    EXPECT_EQ(props.marginLeft, std::nullopt);
    EXPECT_EQ(props.marginRight, 1440);
    EXPECT_EQ(props.gutter, 0);
}

TEST(SectionProperties, Columns) {
    SectionProperties counted = section_properties_of(R"(<w:cols w:num="3"/>)");
    EXPECT_EQ(counted.columnCount, 3);
    EXPECT_EQ(counted.columns, std::nullopt);

    SectionProperties listed = section_properties_of(
        R"(<w:cols><w:col w:w="4320" w:space="720"/><w:col w:w="4320"/></w:cols>)");
    // Without w:num the count comes from the listed columns. When both are present, as in the
    // mismatch case, w:num wins and the single empty w:col is still listed.
    EXPECT_EQ(listed.columnCount, 2);
    const std::vector<Column> expected = {{4320, 720}, {4320, std::nullopt}};
    EXPECT_EQ(listed.columns, expected);

    SectionProperties mismatch = section_properties_of(R"(<w:cols w:num="5"><w:col/></w:cols>)");
    EXPECT_EQ(mismatch.columnCount, 5);
    EXPECT_EQ(mismatch.columns, std::vector<Column>{Column{}});
}

TEST(SectionProperties, ColumnFlagsReadDifferentTruthValues) {
    struct Case {
        std::string value;
        std::optional<bool> separator;
        std::optional<bool> equal_width;
    };
    // The two flags differ on false: sep records only a true value, while equalWidth records false
    // as well. Neither flag accepts "on".
    const Case cases[] = {
        {"1", true, true},
        {"true", true, true},
        {"0", std::nullopt, false},
        {"false", std::nullopt, false},
        {"on", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SectionProperties props = section_properties_of(R"(<w:cols w:sep=")" + c.value +
                                                        R"(" w:equalWidth=")" + c.value + R"("/>)");
        EXPECT_EQ(props.separator, c.separator) << c.value;
        EXPECT_EQ(props.equalWidth, c.equal_width) << c.value;
    }
}

TEST(SectionProperties, OnOffElements) {
    EXPECT_EQ(section_properties_of("<w:titlePg/>").titlePg, true);
    EXPECT_EQ(section_properties_of(R"(<w:titlePg w:val="off"/>)").titlePg, false);
    // Only some words read as off: "off" gives false, but "no" still reads as on. With no element
    // the flag stays absent.
    EXPECT_EQ(section_properties_of(R"(<w:titlePg w:val="no"/>)").titlePg, true);
    EXPECT_EQ(section_properties_of("").titlePg, std::nullopt);
}

TEST(SectionProperties, StoryReferences) {
    // The even header has no r:id, so it is kept with an empty ID.
    SectionProperties props = section_properties_of(
        R"(<w:headerReference w:type="First" r:id="rId1"/><w:headerReference w:type="even"/>)"
        R"(<w:footerReference w:type="first" r:id="rId3"/>)");
    // A type the record cannot hold reads as the default and is kept as written.
    const std::vector<StoryReference> headers = {
        {"default", "rId1", std::vector<RawAttribute>{{"w:type", "First"}}}, {"even", ""}};
    const std::vector<StoryReference> footers = {{"first", "rId3"}};
    EXPECT_EQ(props.headerReferences, headers);
    EXPECT_EQ(props.footerReferences, footers);
    // With no reference elements the list is absent, not empty.
    EXPECT_EQ(section_properties_of("").headerReferences, std::nullopt);
}

TEST(SectionProperties, FootnoteColumnsUnderAnyPrefix) {
    // The w15 prefix is not declared in the wrapper, yet the element is still read. A column count
    // of 0 is refused.
    EXPECT_EQ(section_properties_of(R"(<w15:footnoteColumns w:val="2"/>)").footnoteColumns, 2);
    EXPECT_EQ(section_properties_of(R"(<w15:footnoteColumns w:val="0"/>)").footnoteColumns,
              std::nullopt);
}

TEST(SectionProperties, OnlyTheFirstChoiceElementCounts) {
    // Only the first w:type is read, even when the second would be valid. An unknown first value
    // leaves sectionStart absent instead of falling through to the second.
    EXPECT_EQ(section_properties_of(R"(<w:type w:val="nextPage"/><w:type w:val="continuous"/>)")
                  .sectionStart,
              "nextPage");
    EXPECT_EQ(section_properties_of(R"(<w:type w:val="sideways"/><w:type w:val="continuous"/>)")
                  .sectionStart,
              std::nullopt);
}

// Later children of a read name are dropped; children of other names, and
// a choice that gave nothing, are kept in their place for a save.
TEST(SectionProperties, RepeatedAndUnreadChildren) {
    SectionProperties props = section_properties_of(
        R"(<w:pgSz w:w="100"/><w:x1/><w:pgSz w:w="200" w:h="300"/>)"
        R"(<w:vAlign w:val="middle"/><w:titlePg w:val="0"/><w:titlePg/><w:x2 w:val="2"/>)");
    // The first pgSz wins as a whole: it has no height, and the second pgSz's height of 300 is not
    // merged in.
    EXPECT_EQ(props.pageWidth, 100);
    EXPECT_EQ(props.pageHeight, std::nullopt);
    // titlePg w:val="0" reads as false, and the bare titlePg after it does not turn it back on.
    EXPECT_EQ(props.titlePg, false);
    EXPECT_EQ(props.verticalAlign, std::nullopt);
    ASSERT_TRUE(props.extraElements);
    EXPECT_EQ(*props.extraElements,
              (std::vector<std::string>{"<w:x1/>", R"(<w:vAlign w:val="middle"/>)",
                                        R"(<w:x2 w:val="2"/>)"}));
    // A sectPr whose children are all read leaves extraElements absent rather than empty.
    EXPECT_EQ(section_properties_of("<w:titlePg/>").extraElements, std::nullopt);
}

TEST(SectionProperties, SubRecordsExistWithTheirElement) {
    SectionProperties props =
        section_properties_of(R"(<w:pgBorders w:offsetFrom="page"/><w:lnNumType/>)");
    // An element with only attributes still creates its record, with its sides unset. An empty
    // lnNumType gives a default LineNumbering instead of leaving the field absent.
    ASSERT_TRUE(props.pageBorders.has_value());
    EXPECT_EQ(props.pageBorders->offsetFrom, "page");
    EXPECT_EQ(props.pageBorders->top, std::nullopt);
    EXPECT_EQ(props.lineNumbers, LineNumbering{});
    EXPECT_EQ(props.docGrid, std::nullopt);
}

TEST(SectionProperties, PageBorderSidesAndNumbering) {
    SectionProperties props = section_properties_of(
        R"(<w:pgBorders w:display="firstPage"><w:top w:val="single" w:sz="4"/></w:pgBorders>)"
        R"(<w:pgNumType w:start="3" w:fmt="lowerRoman" w:chapSep="hyphen"/>)"
        R"(<w:docGrid w:type="lines" w:linePitch="360"/><w:paperSrc w:first="7"/>)");
    ASSERT_TRUE(props.pageBorders && props.pageBorders->top);
    EXPECT_EQ(props.pageBorders->top->style, "single");
    EXPECT_EQ(props.pageBorders->display, "firstPage");
    ASSERT_TRUE(props.pageNumbering.has_value());
    EXPECT_EQ(props.pageNumbering->start, 3);
    EXPECT_EQ(props.pageNumbering->format, "lowerRoman");
    EXPECT_EQ(props.pageNumbering->chapterSeparator, "hyphen");
    // The grid keeps its type and linePitch and leaves its other fields at their defaults.
    // paperSrc reads each tray separately, so the missing other tray stays absent.
    EXPECT_EQ(props.docGrid, (DocumentGrid{"lines", 360, std::nullopt, {}}));
    EXPECT_EQ(props.paperSrcFirst, 7);
    EXPECT_EQ(props.paperSrcOther, std::nullopt);
}

TEST(SectionProperties, Background) {
    SectionProperties automatic =
        section_properties_of(R"(<w:background w:color="auto" w:themeColor="text1"/>)");
    ASSERT_TRUE(automatic.background.has_value());
    // "auto" is not stored as a colour, so only the theme colour remains.
    EXPECT_EQ(automatic.background->color, std::nullopt);
    EXPECT_EQ(automatic.background->themeColor, "text1");

    SectionProperties red = section_properties_of(R"(<w:background w:color="FF0000"/>)");
    ASSERT_TRUE(red.background && red.background->color);
    EXPECT_EQ(red.background->color->rgb, "FF0000");
}

TEST(SectionProperties, NoteSettingsAreKeptOnlyWhenTheyYieldSomething) {
    // A note element whose children yield nothing is dropped instead of being kept as an empty
    // record.
    EXPECT_EQ(section_properties_of("<w:footnotePr><w:unknown/></w:footnotePr>").footnotePr,
              std::nullopt);
    SectionProperties props =
        section_properties_of(R"(<w:endnotePr><w:numFmt w:val="lowerRoman"/></w:endnotePr>)");
    ASSERT_TRUE(props.endnotePr.has_value());
    EXPECT_EQ(props.endnotePr->numFmt, "lowerRoman");
}

TEST(DefaultSection, IsLetterWithInchMargins) {
    // Letter size in twips, with 1440-twip margins; header references stay absent.
    const SectionProperties props = default_section_properties();
    EXPECT_EQ(props.pageWidth, 12240);
    EXPECT_EQ(props.pageHeight, 15840);
    EXPECT_EQ(props.orientation, "portrait");
    EXPECT_EQ(props.marginLeft, 1440);
    EXPECT_EQ(props.headerDistance, 720);
    EXPECT_EQ(props.columnCount, 1);
    EXPECT_EQ(props.sectionStart, "nextPage");
    EXPECT_EQ(props.headerReferences, std::nullopt);
}

TEST(InheritStoryReferences, CascadesMissingTypesInOrder) {
    std::vector<SectionProperties> sections(3);
    sections[0].headerReferences =
        std::vector<StoryReference>{{"default", "rId1"}, {"first", "rId2"}};
    sections[0].footerReferences = std::vector<StoryReference>{{"even", "rId5"}};
    sections[1].headerReferences = std::vector<StoryReference>{{"default", "rId3"}};
    // Section 1 keeps its own default header and gains section 0's first header after it. Section
    // 2 has none of its own, so it takes section 1's result. The even footer passes down through
    // both steps.
    inherit_story_references(sections);

    const std::vector<StoryReference> second = {{"default", "rId3"}, {"first", "rId2"}};
    EXPECT_EQ(sections[1].headerReferences, second);
    EXPECT_EQ(sections[2].headerReferences, second);
    const std::vector<StoryReference> footers = {{"even", "rId5"}};
    EXPECT_EQ(sections[2].footerReferences, footers);
}

TEST(InheritStoryReferences, NothingToInheritLeavesListsAbsent) {
    std::vector<SectionProperties> sections(2);
    // With nothing to carry forward, the lists stay absent rather than becoming empty.
    inherit_story_references(sections);
    EXPECT_EQ(sections[1].headerReferences, std::nullopt);
    EXPECT_EQ(sections[1].footerReferences, std::nullopt);
}

}  // namespace
}  // namespace docx_parse
