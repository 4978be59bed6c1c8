// A paragraph's mark is seeded from its record: every key of its attribute
// map (its own formatting over its style's, its list marker, numbering,
// section, property changes and mark revisions), its font names and its
// move keys are the ones its JSON form gives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "docx_parse/package/package_reader.hpp"
#include "seed_comparison.hpp"
#include "support/zip_fixture.hpp"

namespace docx_edit::paragraph_records_test {
namespace {

// Styles for the cases. The doc defaults give a size and paragraph spacing, and Normal is the
// default paragraph style. Listed carries numbering numId 1, left and hanging indents, keepLines,
// a bottom border, contextualSpacing and italic. There is also a default character style with a
// color, and a character style Emph with an ascii font and bold.
constexpr std::string_view STYLES =
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault>)"
    R"(<w:pPrDefault><w:pPr><w:spacing w:after="160" w:line="259" w:lineRule="auto"/>)"
    R"(</w:pPr></w:pPrDefault></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
    R"(</w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Listed"><w:name w:val="Listed"/>)"
    R"(<w:pPr><w:numPr><w:numId w:val="1"/></w:numPr><w:ind w:left="1080" w:hanging="540"/>)"
    R"(<w:keepLines/><w:pBdr><w:bottom w:val="single" w:sz="6" w:color="0000FF"/></w:pBdr>)"
    R"(<w:contextualSpacing/></w:pPr><w:rPr><w:i/></w:rPr></w:style>)"
    R"(<w:style w:type="character" w:default="1" w:styleId="DefaultFont">)"
    R"(<w:name w:val="Default Paragraph Font"/><w:rPr><w:color w:val="333333"/></w:rPr></w:style>)"
    R"(<w:style w:type="character" w:styleId="Emph"><w:name w:val="Emph"/>)"
    R"(<w:rPr><w:rFonts w:ascii="Verdana"/><w:b/></w:rPr></w:style>)"
    R"(</w:styles>)";

// numId 1 points to abstract list 0: a bullet level with a space suffix, its own left and hanging
// indents, and marker run properties for font, color and size. numId 2 points to abstract list 1:
// a lowerRoman level with a zero first-line indent, and its level 0 is overridden to start at 5.
constexpr std::string_view NUMBERING =
    R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/>)"
    R"(<w:numFmt w:val="bullet"/><w:lvlText w:val="o"/><w:suff w:val="space"/>)"
    R"(<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:ascii="Courier New" w:hAnsi="Courier New"/><w:color w:val="FF0000"/>)"
    R"(<w:sz w:val="18"/></w:rPr></w:lvl></w:abstractNum>)"
    R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="3"/>)"
    R"(<w:numFmt w:val="lowerRoman"/><w:lvlText w:val="%1."/>)"
    R"(<w:pPr><w:ind w:left="360" w:firstLine="0"/></w:pPr></w:lvl></w:abstractNum>)"
    R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
    R"(<w:num w:numId="2"><w:abstractNumId w:val="1"/>)"
    R"(<w:lvlOverride w:ilvl="0"><w:startOverride w:val="5"/></w:lvlOverride></w:num>)"
    R"(</w:numbering>)";

// Relationships from the document to styles.xml and numbering.xml, the only other parts in each
// package.
constexpr std::string_view RELATIONSHIPS =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Target="styles.xml" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"/>)"
    R"(<Relationship Id="rId2" Target="numbering.xml" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering"/>)"
    R"(</Relationships>)";

// Puts properties inside pPr and adds a single run of text, x by default, so every mark stands
// beside some text.
std::string paragraph(std::string_view properties, std::string_view text = "x") {
    return "<w:p><w:pPr>" + std::string(properties) + "</w:pPr><w:r><w:t>" + std::string(text) +
           "</w:t></w:r></w:p>";
}

// A named row: name labels each failure, and body is the body markup passed to document_xml.
struct Case {
    const char* name;
    std::string body;
};

// Rows: own spacing, indents, alignment and flags over Listed's, then a negative-zero left indent
// with line-based spacing; borders, shading, tabs with a cleared stop and a drop-cap frame; list
// items from numId 1, from numId 2 with an own zero first line, from Listed alone, switched off by
// numId 0 over Listed, and with an own hanging indent; mark run formatting with Emph and with a
// padded font name; mark revisions, a property change, continuous and unknown section types, and a
// rendered page break.
const Case CASES[] = {
    {"its own spacing, indents, alignment and flags over its style's",
     paragraph(R"(<w:pStyle w:val="Listed"/><w:jc w:val="center"/>)"
               R"(<w:spacing w:before="120" w:after="0" w:line="360" w:lineRule="exact")"
               R"( w:beforeAutospacing="1"/><w:ind w:left="720" w:right="360" w:firstLine="240"/>)"
               R"(<w:keepNext/><w:widowControl w:val="0"/><w:bidi/><w:outlineLvl w:val="2"/>)"
               R"(<w:snapToGrid w:val="0"/><w:autoSpaceDE w:val="0"/>)") +
         paragraph(R"(<w:ind w:left="-0" w:firstLine="0"/><w:spacing w:beforeLines="50"/>)")},
    {"borders, shading, tabs and a frame",
     paragraph(R"(<w:pBdr><w:top w:val="single" w:sz="4" w:space="1" w:color="FF0000"/>)"
               R"(<w:between w:val="double" w:sz="2"/></w:pBdr>)"
               R"(<w:shd w:val="clear" w:color="auto" w:fill="EEEEEE"/>)"
               R"(<w:tabs><w:tab w:val="left" w:pos="1440" w:leader="dot"/>)"
               R"(<w:tab w:val="clear" w:pos="720"/></w:tabs>)"
               R"(<w:framePr w:w="2000" w:h="400" w:hAnchor="page" w:dropCap="drop" w:lines="2"/>)")},
    {"list items: marker, numbering, list indents, numbering from or off its style",
     paragraph(R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>)") +
         paragraph(R"(<w:numPr><w:ilvl w:val="0"/><w:numId w:val="2"/></w:numPr>)"
                   R"(<w:ind w:firstLine="0"/>)") +
         paragraph(R"(<w:pStyle w:val="Listed"/>)") +
         paragraph(R"(<w:pStyle w:val="Listed"/><w:numPr><w:numId w:val="0"/></w:numPr>)") +
         paragraph(R"(<w:pStyle w:val="Listed"/><w:ind w:hanging="200"/>)")},
    {"the mark's run formatting with and without a character style",
     paragraph(R"(<w:rPr><w:rStyle w:val="Emph"/><w:rFonts w:ascii="Garamond")"
               R"( w:eastAsia="MS Mincho"/><w:color w:val="auto"/></w:rPr>)") +
         paragraph(R"(<w:pStyle w:val="Listed"/><w:rPr><w:rFonts w:cs=" Tahoma "/>)"
                   R"(<w:sz w:val="30"/></w:rPr>)")},
    {"a section break, property changes and mark revisions",
     paragraph(R"(<w:rPr><w:ins w:id="3" w:author="A" w:date="2024-01-01T00:00:00Z"/>)"
               R"(<w:del w:id="4" w:author="B"/></w:rPr>)"
               R"(<w:pPrChange w:id="5" w:author="C"><w:pPr><w:jc w:val="right"/>)"
               R"(<w:rPr><w:rFonts w:ascii="Old Font"/></w:rPr></w:pPr></w:pPrChange>)") +
         paragraph(R"(<w:sectPr><w:type w:val="continuous"/><w:pgSz w:w="12240" w:h="15840"/>)"
                   R"(<w:docGrid w:type="moveTo" w:linePitch="360"/></w:sectPr>)") +
         paragraph(R"(<w:sectPr><w:type w:val="unknownStart"/></w:sectPr>)") +
         "<w:p><w:r><w:lastRenderedPageBreak/><w:t>after</w:t></w:r></w:p>"},
};

// Each row is zipped with the shared parts, read, and handed by name to expect_same_seeding.
TEST(ParagraphRecords, MarksSeedAsTheirJsonForm) {
    for (const Case& row : CASES) {
        const std::string bytes = tdx_test::make_docx({
            {"word/document.xml", tdx_test::document_xml(row.body)},
            {"word/styles.xml", std::string(STYLES)},
            {"word/numbering.xml", std::string(NUMBERING)},
            {"word/_rels/document.xml.rels", std::string(RELATIONSHIPS)},
        });
        // Default read options and an empty third argument.
        auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
        // ASSERT_TRUE returns from the whole test, so a failed read also stops the remaining rows,
        // after printing the reader's message.
        ASSERT_TRUE(document) << row.name << ": " << document.error().message();
        // The row name labels whatever expect_same_seeding reports.
        seed_test::expect_same_seeding(*document, row.name);
    }
}

}  // namespace
}  // namespace docx_edit::paragraph_records_test
