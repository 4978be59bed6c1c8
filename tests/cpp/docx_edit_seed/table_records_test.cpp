// Tables are seeded from the model's table, row and cell records: every
// attribute of the table, its rows and cells (formatting, the style's
// borders, margins and conditional paragraph properties, fills against the
// theme, spans and merges, tracked structure and property changes) is the
// one their JSON form gives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "docx_parse/package/package_reader.hpp"
#include "seed_comparison.hpp"
#include "support/zip_fixture.hpp"

namespace docx_edit::table_records_test {
namespace {

// Banded is based on BaseGrid, which is based on TableNormal, the default table style that
// supplies the cell margins. Banded adds paragraph spacing, a row band size of 2, borders
// including the inside ones, and conditional formats for the first row, the second horizontal
// band, the last column and the bottom-right cell.
const std::string STYLES =
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal">)"
    R"(<w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="table" w:default="1" w:styleId="TableNormal">)"
    R"(<w:name w:val="Normal Table"/>)"
    R"(<w:tblPr><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/>)"
    R"(<w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>)"
    R"(<w:style w:type="table" w:styleId="BaseGrid"><w:name w:val="Base Grid"/>)"
    R"(<w:basedOn w:val="TableNormal"/></w:style>)"
    R"(<w:style w:type="table" w:styleId="Banded"><w:name w:val="Banded"/>)"
    R"(<w:basedOn w:val="BaseGrid"/><w:pPr><w:spacing w:after="0"/></w:pPr>)"
    R"(<w:tblPr><w:tblStyleRowBandSize w:val="2"/><w:tblBorders>)"
    R"(<w:top w:val="single" w:sz="4" w:color="FF0000"/><w:insideH w:val="dashed" w:sz="2"/>)"
    R"(<w:insideV w:val="single" w:sz="2" w:color="00FF00"/></w:tblBorders></w:tblPr>)"
    R"(<w:tblStylePr w:type="firstRow"><w:pPr><w:jc w:val="center"/></w:pPr></w:tblStylePr>)"
    R"(<w:tblStylePr w:type="band2Horz"><w:pPr><w:ind w:left="120"/></w:pPr></w:tblStylePr>)"
    R"(<w:tblStylePr w:type="lastCol"><w:pPr><w:jc w:val="right"/></w:pPr></w:tblStylePr>)"
    R"(<w:tblStylePr w:type="seCell"><w:pPr><w:spacing w:before="40"/></w:pPr></w:tblStylePr>)"
    R"(</w:style></w:styles>)";

// A full twelve-colour scheme, so theme fills such as accent1 and text2 in the cases have colours
// to resolve against.
const std::string THEME =
    R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="T">)"
    R"(<a:themeElements><a:clrScheme name="C">)"
    R"(<a:dk1><a:srgbClr val="111111"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1>)"
    R"(<a:dk2><a:srgbClr val="222222"/></a:dk2><a:lt2><a:srgbClr val="EEEEEE"/></a:lt2>)"
    R"(<a:accent1><a:srgbClr val="4472C4"/></a:accent1>)"
    R"(<a:accent2><a:srgbClr val="ED7D31"/></a:accent2>)"
    R"(<a:accent3><a:srgbClr val="A5A5A5"/></a:accent3>)"
    R"(<a:accent4><a:srgbClr val="FFC000"/></a:accent4>)"
    R"(<a:accent5><a:srgbClr val="5B9BD5"/></a:accent5>)"
    R"(<a:accent6><a:srgbClr val="70AD47"/></a:accent6>)"
    R"(<a:hlink><a:srgbClr val="0563C1"/></a:hlink>)"
    R"(<a:folHlink><a:srgbClr val="954F72"/></a:folHlink>)"
    R"(</a:clrScheme></a:themeElements></a:theme>)";

// rId2 links the theme part, so the theme fills can be read against THEME as well as styles.xml.
constexpr std::string_view RELATIONSHIPS =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Target="styles.xml" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"/>)"
    R"(<Relationship Id="rId2" Target="theme/theme1.xml" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme"/>)"
    R"(</Relationships>)";

std::string text_paragraph(std::string_view text) {
    return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>";
}

// With empty properties, no tcPr element is written at all. Each cell holds one paragraph of the
// given text.
std::string cell(std::string_view properties, std::string_view text = "x") {
    const std::string own =
        properties.empty() ? "" : "<w:tcPr>" + std::string(properties) + "</w:tcPr>";
    return "<w:tc>" + own + text_paragraph(text) + "</w:tc>";
}

// An empty properties string omits trPr. The cells are concatenated as given, so "" yields a row
// with no cells.
std::string row(std::string_view properties, std::string_view cells) {
    const std::string own =
        properties.empty() ? "" : "<w:trPr>" + std::string(properties) + "</w:trPr>";
    return "<w:tr>" + own + std::string(cells) + "</w:tr>";
}

// tblPr is always written, even when empty. The grid is passed raw, so "" leaves the table with no
// tblGrid.
std::string table(std::string_view properties, std::string_view grid, std::string_view rows) {
    return "<w:tbl><w:tblPr>" + std::string(properties) + "</w:tblPr>" + std::string(grid) +
           std::string(rows) + "</w:tbl>";
}

constexpr std::string_view THREE_COLUMNS =
    R"(<w:tblGrid><w:gridCol w:w="1000"/><w:gridCol w:w="2000"/>)"
    R"(<w:gridCol w:w="3000"/></w:tblGrid>)";

struct Case {
    const char* name;
    std::string body;
};

// Each case closes with a paragraph after the table. The first case has four rows, so the
// first-row, band and last-column formats of its style all have cells to fall on.
const Case CASES[] = {
    {"the table's own formatting over its style's",
     table(R"(<w:tblStyle w:val="Banded"/><w:tblW w:w="2500" w:type="pct"/><w:jc w:val="center"/>)"
           R"(<w:tblLayout w:type="fixed"/>)"
           R"(<w:tblLook w:val="04A0" w:firstRow="1" w:lastColumn="1"/>)"
           R"(<w:tblCellMar><w:top w:w="20" w:type="dxa"/><w:start w:w="50" w:type="dxa"/>)"
           R"(<w:right w:w="70" w:type="dxa"/></w:tblCellMar><w:tblStyleColBandSize w:val="1"/>)"
           R"(<w:tblpPr w:leftFromText="180" w:vertAnchor="page" w:tblpX="100" w:tblpY="200"/>)",
           THREE_COLUMNS,
           row(R"(<w:trHeight w:val="400" w:hRule="exact"/><w:tblHeader/>)",
               cell(R"(<w:tcW w:w="1000" w:type="dxa"/><w:shd w:val="clear" w:fill="aBc123"/>)") +
                   cell(R"(<w:shd w:val="clear" w:fill="FFFFFF" w:themeFill="accent1" )"
                        R"(w:themeFillTint="99"/><w:vAlign w:val="center"/>)") +
                   cell(R"(<w:shd w:val="clear" w:fill="auto"/><w:noWrap/>)"
                        R"(<w:textDirection w:val="btLr"/>)")) +
               row(R"(<w:trHeight w:val="300"/>)",
                   cell(R"(<w:tcBorders><w:top w:val="double" w:sz="6"/></w:tcBorders>)"
                        R"(<w:tcMar><w:left w:w="11" w:type="dxa"/><w:end w:w="22" w:type="dxa"/>)"
                        R"(</w:tcMar>)") +
                       cell(R"(<w:gridSpan w:val="2"/><w:shd w:val="clear" w:themeFill="text2" )"
                            R"(w:themeFillShade="80"/>)")) +
               row("", cell("") + cell("") + cell("")) + row("", cell("") + cell("") + cell(""))) +
         text_paragraph("after")},
    {"a right-to-left table under the default style, merges and skipped columns",
     table(R"(<w:bidiVisual/><w:tblCellMar><w:start w:w="30" w:type="dxa"/>)"
           R"(<w:end w:w="40" w:type="dxa"/></w:tblCellMar>)",
           THREE_COLUMNS,
           row(R"(<w:gridBefore w:val="1"/>)",
               cell(R"(<w:vMerge w:val="restart"/><w:tcMar><w:start w:w="5" w:type="dxa"/>)"
                    R"(</w:tcMar>)") +
                   cell("")) +
               row(R"(<w:gridAfter w:val="1"/>)",
                   cell(R"(<w:vMerge/>)", "covered") + cell(R"(<w:vMerge w:val="restart"/>)")) +
               row("", cell(R"(<w:gridSpan w:val="2"/>)") + cell(R"(<w:vMerge/>)"))) +
         text_paragraph("after")},
    {"no grid widths, the style's look and a row without cells",
     table(R"(<w:tblStyle w:val="Banded"/><w:tblW w:w="0" w:type="auto"/>)", "",
           row("", cell(R"(<w:gridSpan w:val="3"/>)")) + row("", "") +
               row("", cell("") + cell(R"(<w:tcW w:w="50%" w:type="pct"/>)"))) +
         text_paragraph("")},
    {"tracked rows, cells and property changes",
     table(R"(<w:tblStyle w:val="Missing"/><w:tblW w:w="5000" w:type="dxa"/>)"
           R"(<w:tblPrChange w:id="1" w:author="A" w:date="2026-01-01T00:00:00Z"><w:tblPr>)"
           R"(<w:tblW w:w="4000" w:type="dxa"/></w:tblPr></w:tblPrChange>)",
           THREE_COLUMNS,
           row(R"(<w:ins w:id="2" w:author="B" w:date="2026-01-02T00:00:00Z"/>)"
               R"(<w:trPrChange w:id="3" w:author="B"><w:trPr><w:cantSplit/></w:trPr>)"
               R"(</w:trPrChange>)",
               cell(R"(<w:cellIns w:id="4" w:author="C"/>)") +
                   cell(R"(<w:cellMerge w:id="5" w:author="C" w:vMerge="rest" )"
                        R"(w:vMergeOrig="cont"/>)") +
                   cell(R"(<w:tcW w:w="900" w:type="dxa"/><w:tcPrChange w:id="6" w:author="D">)"
                        R"(<w:tcPr><w:tcW w:w="800" w:type="dxa"/></w:tcPr></w:tcPrChange>)")) +
               row(R"(<w:del w:id="7" w:author="E"/>)",
                   cell(R"(<w:cellDel w:id="8" w:author="E"/>)") + cell("") + cell(""))) +
         text_paragraph("after")},
};

TEST(TableRecords, TablesSeedAsTheirJsonForm) {
    for (const Case& c : CASES) {
        const std::string bytes = tdx_test::make_docx({
            {"word/document.xml", tdx_test::document_xml(c.body)},
            {"word/styles.xml", STYLES},
            {"word/theme/theme1.xml", THEME},
            {"word/_rels/document.xml.rels", std::string(RELATIONSHIPS)},
        });
        // Empty options are passed to read_package. The first block is checked to be a table
        // before the seeding is compared, so a case whose XML did not yield a table fails by name.
        auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
        ASSERT_TRUE(document) << c.name;
        ASSERT_TRUE(docx_parse::as_table(document->document.content.front())) << c.name;
        seed_test::expect_same_seeding(*document, c.name);
    }
}

}  // namespace
}  // namespace docx_edit::table_records_test
