// Paragraphs whose content is runs of text are seeded from the model's
// records, not from their JSON form: each fixture's paragraphs take that way,
// and the seeding (items, breaks, anchors, paragraph identity, fonts) is the
// one the JSON form gives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/seed/block_source.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "seed_comparison.hpp"
#include "support/zip_fixture.hpp"

namespace docx_edit {
namespace {

constexpr std::string_view STYLES =
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>)"
    R"(<w:rPr><w:b/><w:rFonts w:ascii="Cambria"/></w:rPr></w:style>)"
    R"(</w:styles>)";

constexpr std::string_view DOCUMENT_RELATIONSHIPS =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Target="styles.xml" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"/>)"
    R"(</Relationships>)";

struct Case {
    const char* name;
    std::string body;
};

std::string run(std::string_view properties, std::string_view content) {
    return "<w:r>" + (properties.empty() ? "" : "<w:rPr>" + std::string(properties) + "</w:rPr>") +
           std::string(content) + "</w:r>";
}

std::string paragraph(std::string_view style, std::string_view runs) {
    const std::string properties =
        style.empty() ? "" : R"(<w:pPr><w:pStyle w:val=")" + std::string(style) + R"("/></w:pPr>)";
    return "<w:p>" + properties + std::string(runs) + "</w:p>";
}

const Case CASES[] = {
    {"texts, tabs and hyphens",
     paragraph("", run("<w:i/>", "<w:t>one</w:t><w:tab/><w:softHyphen/><w:noBreakHyphen/>") +
                       run("", R"(<w:t xml:space="preserve"> two </w:t><w:t></w:t>)"))},
    {"one formatting under two styles",
     paragraph("Heading1", run("<w:i/><w:rFonts w:ascii=\"Arial\"/>", "<w:t>head</w:t>")) +
         paragraph("", run("<w:i/><w:rFonts w:ascii=\"Arial\"/>", "<w:t>body</w:t>")) +
         paragraph("Heading1", run("<w:i/><w:rFonts w:ascii=\"Arial\"/>", "<w:t>again</w:t>"))},
    {"breaks at the edges and inside",
     paragraph("", run("", R"(<w:br w:type="page"/><w:t>after page</w:t>)")) +
         paragraph("", run("", R"(<w:br w:type="column"/><w:t>a</w:t><w:br w:type="page"/>)")) +
         paragraph("", run("<w:b/>", R"(<w:t>b</w:t><w:br w:type="column"/><w:t>c</w:t>)")) +
         paragraph("", run("", R"(<w:br w:type="page"/>)") + run("", R"(<w:br w:type="column"/>)"))},
    {"line breaks end the run boundaries",
     paragraph("", run("", "<w:t>x</w:t><w:br/><w:t>y</w:t>") +
                       run("", R"(<w:br w:type="textWrapping"/><w:cr/>)"))},
    {"empty paragraphs and runs",
     paragraph("", "") + paragraph("Heading1", run("<w:b/>", "")) + paragraph("", run("", ""))},
};

TEST(RecordContent, RunsOfTextSeedAsTheirJsonForm) {
    for (const Case& row : CASES) {
        const std::string bytes = tdx_test::make_docx({
            {"word/document.xml", tdx_test::document_xml(row.body)},
            {"word/styles.xml", std::string(STYLES)},
            {"word/_rels/document.xml.rels", std::string(DOCUMENT_RELATIONSHIPS)},
        });
        auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
        ASSERT_TRUE(document) << row.name;

        std::set<std::string> fonts;
        seed::BlockSource source(document->document.content, fonts);
        ASSERT_FALSE(source.empty()) << row.name;
        for (std::size_t i = 0; i < source.size(); ++i) {
            (void)source[i];
            EXPECT_NE(source.paragraph_record(i), nullptr) << row.name << " block " << i;
        }
        seed_test::expect_same_seeding(*document, row.name);
    }
}

}  // namespace
}  // namespace docx_edit
