/*
 * Drives write_paragraph_properties and write_section_properties with hand-built formatting and
 * section records and compares the exact XML, with errors written as "error: " plus the message.
 * The paragraph cases fix which values are dropped, how numbers are rounded or turned into hanging
 * indents, and the fixed child order. They also fix how paragraph-mark revisions, a section and
 * property changes nest inside w:pPr. The section cases fix which records write nothing at all and
 * the element order inside w:sectPr.
 */
#include <gtest/gtest.h>

#include "docx_parse/serializer/paragraph_properties.hpp"
#include "docx_parse/serializer/section_properties.hpp"

namespace docx_parse::serializer {
namespace {

// write_paragraph_properties returns either text or an error; this helper turns the error into
// text so it can be compared like output.
std::string written(const ParagraphPropertiesInput& input) {
    auto text = write_paragraph_properties(input);
    return text ? *text : "error: " + text.error().message();
}

// Wraps a bare formatting in an otherwise default input. The input holds the formatting by
// address, which stays valid because the call finishes inside this function.
std::string written(const ParagraphFormatting& formatting) {
    ParagraphPropertiesInput input;
    input.formatting = &formatting;
    return written(input);
}

TEST(ParagraphProperties, SingleProperties) {
    struct Case {
        void (*set)(ParagraphFormatting&);
        const char* children;
    };
    // keepNext false writes w:val="0" and true writes the bare element. A numPr equal to the
    // style's numPr is omitted; when the style's ilvl is unset they differ, and then ilvl is
    // written before numId.
    const Case cases[] = {
        {[](ParagraphFormatting&) {}, ""},
        {[](ParagraphFormatting& f) { f.keepNext = false; }, "<w:keepNext w:val=\"0\"/>"},
        {[](ParagraphFormatting& f) { f.keepNext = true; }, "<w:keepNext/>"},
        {[](ParagraphFormatting& f) {
             f.numPr = NumberingProperties{3, 0};
             f.numPrFromStyle = NumberingProperties{3, 0};
         },
         ""},
        {[](ParagraphFormatting& f) {
             f.numPr = NumberingProperties{3, 0};
             f.numPrFromStyle = NumberingProperties{3, std::nullopt};
         },
         "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr>"},
        {[](ParagraphFormatting& f) { f.indentFirstLine = -360; }, "<w:ind w:firstLine=\"-360\"/>"},
        {[](ParagraphFormatting& f) {
             // A firstLine of -360 is written as is unless hangingIndent is set, which makes it
             // w:hanging="360"; a negative indentFirstLineChars of -100 becomes
             // w:hangingChars="100" without any flag.
             f.indentFirstLine = -360;
             f.hangingIndent = true;
         },
         "<w:ind w:hanging=\"360\"/>"},
        {[](ParagraphFormatting& f) { f.indentFirstLineChars = -100; },
         "<w:ind w:hangingChars=\"100\"/>"},
        {[](ParagraphFormatting& f) {
             f.indentLeft = 720;
             f.indentFirstLineChars = 50;
         },
         "<w:ind w:left=\"720\" w:firstLineChars=\"50\"/>"},
        {[](ParagraphFormatting& f) {
             // Tab positions are rounded, so 1440.5 gives 1441; the "none" leader is not written
             // while "dot" is, and each tab writes w:val before w:pos.
             f.tabs = std::vector<TabStop>{{720, "left", std::string("none")},
                                           {1440.5, "right", std::string("dot")}};
         },
         "<w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/><w:tab w:val=\"right\" w:pos=\"1441\" "
         "w:leader=\"dot\"/></w:tabs>"},
        {[](ParagraphFormatting& f) {
             // spaceBefore 240.5 rounds to 241, and afterAutospacing false is written as "0".
             f.spaceBefore = 240.5;
             f.lineSpacingRule = "auto";
             f.afterAutospacing = false;
         },
         "<w:spacing w:before=\"241\" w:lineRule=\"auto\" w:afterAutospacing=\"0\"/>"},
        {[](ParagraphFormatting& f) { f.outlineLevel = 1.5; }, "<w:outlineLvl w:val=\"1.5\"/>"},
        {[](ParagraphFormatting& f) {
             // outlineLevel 1.5 in the case above keeps its fraction; a frame whose only field is
             // an empty wrap writes nothing.
             f.frame = ParagraphFrame{};
             f.frame->wrap = "";
         },
         ""},
    };
    for (const Case& c : cases) {
        ParagraphFormatting f;
        c.set(f);
        // An empty children string means w:pPr is left out entirely, not written empty.
        std::string expected = *c.children ? std::string("<w:pPr>") + c.children + "</w:pPr>" : "";
        EXPECT_EQ(written(f), expected) << c.children;
    }
}

TEST(ParagraphProperties, FixedOrderAcrossChildren) {
    // The fields are set in a different order from the output, which always runs pStyle,
    // contextualSpacing, pBdr, suppressLineNumbers, ind, bidi, jc; only the bottom border is set,
    // so pBdr holds just w:bottom.
    ParagraphFormatting f;
    f.alignment = "center";
    f.bidi = true;
    f.indentLeft = 10;
    f.suppressLineNumbers = true;
    f.contextualSpacing = true;
    f.styleId = "Heading1";
    BorderSpec bottom;
    bottom.style = "single";
    bottom.size = 4;
    f.borders = Borders{};
    f.borders->bottom = bottom;
    EXPECT_EQ(written(f),
              "<w:pPr><w:pStyle w:val=\"Heading1\"/><w:contextualSpacing/><w:pBdr><w:bottom "
              "w:val=\"single\" w:sz=\"4\"/></w:pBdr><w:suppressLineNumbers/><w:ind w:left=\"10\"/>"
              "<w:bidi/><w:jc w:val=\"center\"/></w:pPr>");
}

TEST(ParagraphProperties, MarkRevisionsSectionAndFirstChange) {
    // The mark's empty author becomes "Unknown" and its empty date is dropped; with no formatting,
    // w:pPr holds only a w:rPr with the w:ins mark.
    TrackedChangeInfo inserted{3, "", std::string("")};
    ParagraphPropertiesInput only_mark;
    only_mark.inserted_mark = &inserted;
    EXPECT_EQ(written(only_mark),
              "<w:pPr><w:rPr><w:ins w:id=\"3\" w:author=\"Unknown\"/></w:rPr></w:pPr>");

    ParagraphFormatting f;
    f.runProperties = TextFormatting{};
    f.runProperties->bold = true;
    // The deleted mark's id 1.5 is written as "0" while its author " A " keeps its spaces, and the
    // mark comes before w:b inside the same w:rPr.
    TrackedChangeInfo deleted{1.5, " A ", std::string("d")};
    SectionProperties section;
    section.titlePg = true;
    std::vector<ParagraphPropertyChange> changes(2);
    // Only the first change is written: id 4, whose whitespace-only author becomes "Unknown" and
    // whose date "  " is dropped. With no previous formatting it holds <w:pPr/>, and w:sectPr sits
    // between w:rPr and w:pPrChange.
    changes[0].info = TrackedChangeInfo{4, "  ", std::string("  ")};
    changes[1].info = TrackedChangeInfo{5, "B", std::nullopt};
    changes[1].previousFormatting = f;
    changes[1].previousFormatting->keepNext = true;
    ParagraphPropertiesInput full;
    full.formatting = &f;
    full.deleted_mark = &deleted;
    full.section = &section;
    full.property_changes = &changes;
    EXPECT_EQ(written(full),
              "<w:pPr><w:rPr><w:del w:id=\"0\" w:author=\" A \" w:date=\"d\"/><w:b/></w:rPr>"
              "<w:sectPr><w:titlePg/></w:sectPr><w:pPrChange w:id=\"4\" w:author=\"Unknown\">"
              "<w:pPr/></w:pPrChange></w:pPr>");

    // The old properties inside the change never carry the mark or section.
    changes.erase(changes.begin());
    // Change 5's previous formatting is a copy of f plus keepNext, yet its inner w:pPr holds only
    // w:keepNext, without f's bold run properties.
    EXPECT_EQ(written(full),
              "<w:pPr><w:rPr><w:del w:id=\"0\" w:author=\" A \" w:date=\"d\"/><w:b/></w:rPr>"
              "<w:sectPr><w:titlePg/></w:sectPr><w:pPrChange w:id=\"5\" w:author=\"B\"><w:pPr>"
              "<w:keepNext/></w:pPr></w:pPrChange></w:pPr>");
}

TEST(ParagraphProperties, StoredSectionMarkupIsCheckedAndReplayed) {
    // Stored section markup is replayed verbatim inside w:pPr; a root other than w:sectPr, such as
    // the w:pPr below, is an error.
    std::string raw = "<w:sectPr><w:pgSz w:w=\"100\"/></w:sectPr>";
    ParagraphPropertiesInput input;
    input.raw_section = &raw;
    EXPECT_EQ(written(input), "<w:pPr>" + raw + "</w:pPr>");
    std::string wrong = "<w:pPr/>";
    input.raw_section = &wrong;
    EXPECT_EQ(
        written(input),
        "error: canonical encoding failed: validated XML fragment expected w:sectPr, found w:pPr");
}

TEST(SectionProperties, EmptyRecordsGiveNothing) {
    struct Case {
        void (*set)(SectionProperties&);
    };
    // Each of these records writes an empty string, not even an empty w:sectPr: a section id
    // alone, portrait orientation, a column count or footnote column count of 1, page borders with
    // only a display value, and footnote properties with only separators.
    const Case cases[] = {
        {[](SectionProperties&) {}},
        {[](SectionProperties& s) { s.sectionId = "x"; }},
        {[](SectionProperties& s) { s.orientation = "portrait"; }},
        {[](SectionProperties& s) { s.columnCount = 1; }},
        {[](SectionProperties& s) { s.footnoteColumns = 1; }},
        {[](SectionProperties& s) {
            s.pageBorders = PageBorders{};
            s.pageBorders->display = "allPages";
        }},
        {[](SectionProperties& s) {
            s.footnotePr = NoteProperties{};
            s.footnotePr->separators = std::vector<NoteSeparatorReference>{{"separator", 0}};
        }},
    };
    for (const Case& c : cases) {
        SectionProperties s;
        c.set(s);
        EXPECT_EQ(write_section_properties(s), "");
    }
}

TEST(SectionProperties, Elements) {
    struct Case {
        void (*set)(SectionProperties&);
        const char* children;
    };
    const Case cases[] = {
        {[](SectionProperties& s) { s.orientation = "landscape"; },
         "<w:pgSz w:orient=\"landscape\"/>"},
        {[](SectionProperties& s) {
             s.orientation = "landscape";
             // Sizes are rounded, 12239.5 to 12240 and 0.4 to 0, and written as w:w, w:h, then
             // w:orient; the case above shows that orientation alone still gives w:pgSz.
             s.pageWidth = 12239.5;
             s.pageHeight = 0.4;
         },
         "<w:pgSz w:w=\"12240\" w:h=\"0\" w:orient=\"landscape\"/>"},
        {[](SectionProperties& s) { s.pageNumbering = PageNumberingProperties{}; },
         "<w:pgNumType/>"},
        {[](SectionProperties& s) {
             // Column count and spacing go on w:cols, which gets an explicit end tag even with no
             // w:col children.
             s.columnCount = 2;
             s.columnSpace = 720;
         },
         "<w:cols w:num=\"2\" w:space=\"720\"></w:cols>"},
        {[](SectionProperties& s) {
             // equalWidth false is written as "0" but separator false is not written; a default
             // Column writes "<w:col />" with a space before the slash.
             s.equalWidth = false;
             s.separator = false;
             s.columns = std::vector<Column>{{3000, 200}, {}};
         },
         "<w:cols w:equalWidth=\"0\"><w:col w:w=\"3000\" w:space=\"200\"/><w:col /></w:cols>"},
        {[](SectionProperties& s) {
             // An empty header type is still written as w:type="".
             s.headerReferences = std::vector<StoryReference>{{"", "rId7"}};
         },
         "<w:headerReference w:type=\"\" r:id=\"rId7\"/>"},
        {[](SectionProperties& s) {
             s.pageBorders = PageBorders{};
             // A default BorderSpec writes w:val="none".
             s.pageBorders->left = BorderSpec{};
         },
         "<w:pgBorders><w:left w:val=\"none\"/></w:pgBorders>"},
        {[](SectionProperties& s) {
             // Children follow the fixed order footnotePr, w15:footnoteColumns, docGrid,
             // evenAndOddHeaders. numStart 1.5 keeps its fraction, and footnoteColumns 2 is
             // written where 1 was not.
             s.evenAndOddHeaders = true;
             s.docGrid = DocumentGrid{std::string("lines"), 360, std::nullopt, {}};
             s.footnotePr = NoteProperties{};
             s.footnotePr->numStart = 1.5;
             s.footnoteColumns = 2;
         },
         "<w:footnotePr><w:numStart w:val=\"1.5\"/></w:footnotePr><w15:footnoteColumns "
         "w:val=\"2\"/>"
         "<w:docGrid w:type=\"lines\" w:linePitch=\"360\"/><w:evenAndOddHeaders/>"},
    };
    for (const Case& c : cases) {
        SectionProperties s;
        c.set(s);
        EXPECT_EQ(write_section_properties(s),
                  std::string("<w:sectPr>") + c.children + "</w:sectPr>")
            << c.children;
    }
}

}  // namespace
}  // namespace docx_parse::serializer
