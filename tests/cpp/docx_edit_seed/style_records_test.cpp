// The styles a seeding reads from the model's style records give what their
// JSON form gives: paragraphs of styles along basedOn chains, a repeated
// style ID, default paragraph, character and table styles, a character
// style named as a hyperlink's, table styles along basedOn (a loop
// included) with conditional formats (read by the style's look and band
// sizes when the table gives none), and the fonts the styles name.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "docx_edit/seed/table_cells.hpp"
#include "docx_parse/model_json/styles_json.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "seed_comparison.hpp"
#include "seed_fixture.hpp"
#include "support/zip_fixture.hpp"

namespace docx_edit::style_records_test {
namespace {

// The chain Grand → Child → Base gives inherited paragraph and run properties. "Twice" is defined
// twice with different justification. The defaults are Normal, DefaultFont and TableNormal. "Link"
// is the character style named "Hyperlink". The tables chain Fancy → Grid → TableNormal, Banded
// carries its own look, band size and conditional formats, and LoopA and LoopB refer to each
// other. Fonts appear under rFonts slots, including rPr inside pPr.
constexpr std::string_view STYLES =
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Cambria"/><w:sz w:val="22"/>)"
    R"(</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="160"/>)"
    R"(<w:rPr><w:rFonts w:hAnsi="Mark Default"/></w:rPr></w:pPr></w:pPrDefault>)"
    R"(</w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"
    R"(</w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Base"><w:pPr><w:spacing w:before="100"/>)"
    R"(<w:ind w:left="400" w:hanging="200"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:ascii="Base Font"/><w:b/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Child"><w:basedOn w:val="Base"/>)"
    R"(<w:pPr><w:jc w:val="center"/></w:pPr><w:rPr><w:i/></w:rPr></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Grand"><w:basedOn w:val="Child"/>)"
    R"(<w:pPr><w:outlineLvl w:val="1"/><w:rPr><w:rFonts w:cs="Grand Mark"/></w:rPr></w:pPr>)"
    R"(</w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Twice"><w:pPr><w:jc w:val="left"/></w:pPr>)"
    R"(</w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Twice"><w:pPr><w:jc w:val="right"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:eastAsia="Second Font"/></w:rPr></w:style>)"
    R"(<w:style w:type="character" w:default="1" w:styleId="DefaultFont">)"
    R"(<w:name w:val="Default Paragraph Font"/><w:rPr><w:color w:val="333333"/></w:rPr>)"
    R"(</w:style>)"
    R"(<w:style w:type="character" w:styleId="Link"><w:name w:val="Hyperlink"/>)"
    R"(<w:rPr><w:color w:val="0563C1"/><w:u w:val="single"/></w:rPr></w:style>)"
    R"(<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:tblPr>)"
    R"(<w:tblCellMar><w:left w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>)"
    R"(<w:style w:type="table" w:styleId="Grid"><w:basedOn w:val="TableNormal"/><w:tblPr>)"
    R"(<w:tblBorders><w:top w:val="single" w:sz="4"/><w:insideH w:val="single" w:sz="4"/>)"
    R"(</w:tblBorders></w:tblPr></w:style>)"
    R"(<w:style w:type="table" w:styleId="Fancy"><w:basedOn w:val="Grid"/>)"
    R"(<w:tblPr><w:tblStyleRowBandSize w:val="1"/></w:tblPr>)"
    R"(<w:tblStylePr w:type="firstRow"><w:pPr><w:jc w:val="center"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:ascii="Row Font"/><w:b/></w:rPr></w:tblStylePr>)"
    R"(<w:tblStylePr w:type="band1Horz"><w:pPr><w:spacing w:after="0"/>)"
    R"(<w:rPr><w:rFonts w:ascii="Band Mark"/></w:rPr></w:pPr></w:tblStylePr></w:style>)"
    R"(<w:style w:type="table" w:styleId="Banded"><w:pPr><w:jc w:val="right"/></w:pPr>)"
    R"(<w:tblPr><w:tblStyleColBandSize w:val="2"/><w:tblLook w:val="04A0" w:noVBand="0"/>)"
    R"(<w:tblCellMar><w:top w:w="20" w:type="dxa"/></w:tblCellMar></w:tblPr>)"
    R"(<w:tblStylePr w:type="band2Vert"><w:rPr><w:b/></w:rPr></w:tblStylePr>)"
    R"(<w:tblStylePr w:type="band1Vert"><w:pPr><w:ind w:left="50"/></w:pPr></w:tblStylePr>)"
    R"(<w:tblStylePr w:type="lastCol"><w:pPr><w:spacing w:before="30"/></w:pPr>)"
    R"(</w:tblStylePr></w:style>)"
    R"(<w:style w:type="table" w:styleId="LoopA"><w:basedOn w:val="LoopB"/></w:style>)"
    R"(<w:style w:type="table" w:styleId="LoopB"><w:basedOn w:val="LoopA"/></w:style>)"
    R"(</w:styles>)";

// The relative Target resolves against word/, so this relationship points the main document at
// word/styles.xml.
constexpr std::string_view RELATIONSHIPS =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Target="styles.xml" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"/>)"
    R"(</Relationships>)";

// Properties go inside pPr, so an rPr passed here formats the paragraph mark. By default, the
// paragraph has one run with the text "x".
std::string paragraph(std::string_view properties,
                      std::string_view runs = "<w:r><w:t>x</w:t></w:r>") {
    return "<w:p><w:pPr>" + std::string(properties) + "</w:pPr>" + std::string(runs) + "</w:p>";
}

// Builds a 3 × 3 table of 2000-wide columns, each cell holding one paragraph with empty
// properties. The default look turns firstRow on and keeps horizontal bands. Passing an empty look
// leaves the table with none, so the style's own look applies.
std::string table(std::string_view style,
                  std::string_view look = R"(<w:tblLook w:firstRow="1" w:noHBand="0"/>)") {
    std::string cells;
    for (int row = 0; row < 3; ++row) {
        cells += "<w:tr>";
        for (int column = 0; column < 3; ++column) cells += "<w:tc>" + paragraph("") + "</w:tc>";
        cells += "</w:tr>";
    }
    return "<w:tbl><w:tblPr>" + std::string(style) + std::string(look) + "</w:tblPr>" +
           R"(<w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/>)"
           R"(<w:gridCol w:w="2000"/></w:tblGrid>)" +
           cells + "</w:tbl>";
}

struct Case {
    const char* name;
    std::string body;
};

// The first case covers a three-level chain, a one-level child, the repeated ID, a style ID not in
// styles.xml and a paragraph with no style, which falls to the default. The last case leaves out
// tblLook so that Banded's own look and column band size are read.
const Case CASES[] = {
    {"paragraph styles along basedOn, a repeated ID, the default style",
     paragraph(R"(<w:pStyle w:val="Grand"/>)") + paragraph(R"(<w:pStyle w:val="Child"/>)") +
         paragraph(R"(<w:pStyle w:val="Twice"/>)") + paragraph(R"(<w:pStyle w:val="Missing"/>)") +
         paragraph("")},
    {"character styles: the default, one named as a hyperlink's, the mark's",
     paragraph(R"(<w:rPr><w:rStyle w:val="Link"/></w:rPr>)",
               R"(<w:r><w:rPr><w:rStyle w:val="Link"/></w:rPr><w:t>link</w:t></w:r>)"
               R"(<w:r><w:rPr><w:rStyle w:val="DefaultFont"/><w:b/></w:rPr><w:t>y</w:t></w:r>)")},
    {"table styles along basedOn with conditional formats, the default, a loop",
     table(R"(<w:tblStyle w:val="Fancy"/>)") + table("") +
         table(R"(<w:tblStyle w:val="LoopA"/>)") + table(R"(<w:tblStyle w:val="Missing"/>)") +
         paragraph("")},
    {"a table style's own paragraph properties, look, column bands and cell margins",
     table(R"(<w:tblStyle w:val="Banded"/>)", "") + paragraph("")},
};

// The same styles and relationships are packaged with each case's body. Any read failure is
// reported with the case name before the comparison is attempted.
TEST(StyleRecords, SeedAsTheirJsonForm) {
    for (const Case& row : CASES) {
        const std::string bytes = tdx_test::make_docx({
            {"word/document.xml", tdx_test::document_xml(row.body)},
            {"word/styles.xml", std::string(STYLES)},
            {"word/_rels/document.xml.rels", std::string(RELATIONSHIPS)},
        });
        auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
        ASSERT_TRUE(document) << row.name << ": " << document.error().message();
        seed_test::expect_same_seeding(*document, row.name);
    }
}

// A cell's conditional paragraph properties are not part of what the
// seeding keeps, so they are compared here: a table style's record and its
// JSON form give the same at every cell of a 4 x 3 table, with the table's
// own look and band sizes or without.
TEST(StyleRecords, ConditionalParagraphPropertiesAsTheirJsonForm) {
    namespace seed = docx_edit::seed;
    // The body is a single paragraph: only the package's style records are needed here, and tables
    // are given directly as JSON below.
    const std::string bytes = tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(paragraph(""))},
        {"word/styles.xml", std::string(STYLES)},
        {"word/_rels/document.xml.rels", std::string(RELATIONSHIPS)},
    });
    auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
    ASSERT_TRUE(document) << document.error().message();
    // Four rows, the second shifted by gridBefore 1. The first table gives no formatting, so the
    // style's look and band sizes are used. The second gives its own look, with row bands of 2 and
    // column bands of 1.
    const std::string rows = R"("rows":[{},{"formatting":{"gridBefore":1}},{},{}])";
    const seed::JsonValue tables[] = {
        seed_test::J("{" + rows + "}"),
        seed_test::J(R"({"formatting":{"look":{"firstRow":true,"lastColumn":true},)"
                     R"("styleRowBandSize":2,"styleColBandSize":1},)" +
                     rows + "}"),
    };
    int compared = 0;
    // Only table styles are compared. Each one is read once through TableStyleView over the record
    // and once through its JSON form from STYLE_DEFINITION.
    for (const docx_parse::StyleDefinition& style : document->styles.styles) {
        if (style.type != "table") continue;
        const seed::JsonValue json = docx_parse::STYLE_DEFINITION.to_value(style);
        for (const seed::JsonValue& table : tables) {
            const seed::ConditionalTable from_record =
                seed::conditional_table(table, seed::TableStyleView(style));
            const seed::ConditionalTable from_json = seed::conditional_table(table, &json);
            // Every one of the 12 positions in 4 rows × 3 columns is checked, each as a cell one
            // column wide in a three-column table. A cell with no conditional properties compares
            // as "none".
            for (std::uint64_t row = 0; row < 4; ++row)
                for (std::uint64_t column = 0; column < 3; ++column) {
                    const auto a = seed::conditional_paragraph_properties(from_record, row,
                                                                          column, column + 1, 3);
                    const auto b = seed::conditional_paragraph_properties(from_json, row,
                                                                          column, column + 1, 3);
                    EXPECT_EQ(a ? seed_test::T(*a) : "none", b ? seed_test::T(*b) : "none")
                        << style.styleId << " row " << row << " column " << column;
                    // Counts only the cells where the record gave properties. The final check then
                    // fails if every comparison was "none" on both sides and so proved nothing.
                    compared += a.has_value();
                }
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace docx_edit::style_records_test
