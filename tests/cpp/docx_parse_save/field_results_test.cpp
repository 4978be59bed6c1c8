// Complex fields are written from their code and result items, so their
// text survives open, save and open: a page number, a field nested in
// another's code, one nested in a result, and a result that holds a
// hyperlink.

#include <string>

#include <gtest/gtest.h>

#include "opened_package.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::body_outline;
using testing::entry_data;
using testing::open_package;
using testing::save_bytes;

// Builds one run holding a single field character; each field below is spelled out as a begin run,
// instruction runs, a separate run, result runs and an end run.
std::string field_char(std::string_view type) {
    return "<w:r><w:fldChar w:fldCharType=\"" + std::string(type) + "\"/></w:r>";
}
std::string instruction(std::string_view text) {
    return "<w:r><w:instrText xml:space=\"preserve\">" + std::string(text) + "</w:instrText></w:r>";
}
// The text keeps xml:space="preserve" so the trailing space in "Page " and "Chapter " stays part
// of the run, which the "Page 3" check at the end relies on.
std::string text_run(std::string_view text) {
    return "<w:r><w:t xml:space=\"preserve\">" + std::string(text) + "</w:t></w:r>";
}

TEST(FieldResults, KeepTheirTextThroughSaveAndReopen) {
    // The IF field's code holds a whole PAGE field between its begin and its separate, while the
    // REF result holds a PAGEREF field, so that paragraph closes with two end characters in a row:
    // the inner field's, then the outer one's.
    const std::string body =
        "<w:p>" + text_run("Page ") + field_char("begin") + instruction(" PAGE ") +
        field_char("separate") + text_run("3") + field_char("end") + "</w:p>" + "<w:p>" +
        field_char("begin") + instruction(" IF ") + field_char("begin") + instruction(" PAGE ") +
        field_char("separate") + text_run("7") + field_char("end") + instruction(" = 7 \"yes\" ") +
        field_char("separate") + text_run("yes") + field_char("end") + "</w:p>" +
        // A reference whose result holds a nested page reference.
        "<w:p>" + field_char("begin") + instruction(" REF _Toc1 ") + field_char("separate") +
        text_run("Chapter ") + field_char("begin") + instruction(" PAGEREF _Toc1 ") +
        field_char("separate") + text_run("5") + field_char("end") + field_char("end") + "</w:p>" +
        "<w:p>" + field_char("begin") + instruction(" HYPERLINK \"https://e.example/\" ") +
        field_char("separate") +
        "<w:hyperlink r:id=\"rId5\"><w:r><w:t>click</w:t></w:r></w:hyperlink>" + field_char("end") +
        "</w:p>";
    // The relationships part gives rId5 an external target, so the r:id on the hyperlink inside
    // the last field's result names a relationship that exists.
    const std::string source = tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(body)},
        {"word/_rels/document.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/hyperlink\" Target=\"https://e.example/\" TargetMode=\"External\"/>"
         "</Relationships>"},
    });
    auto opened = open_package(source);
    const std::string saved = save_bytes(opened, {.now = "2024-05-01T12:00:00.000Z"});
    const std::string document = entry_data(saved, "word/document.xml");
    // Each result, nested ones included, must be written as the whole text of a w:t element; the >
    // and closing tag keep the match off instruction text, so the "yes" inside the IF code cannot
    // satisfy the ">yes</w:t>" check.
    for (std::string_view text :
         {">3</w:t>", ">7</w:t>", ">yes</w:t>", ">Chapter </w:t>", ">5</w:t>", ">click</w:t>"})
        EXPECT_NE(document.find(text), std::string::npos) << text << "\n" << document;
    // A field item written with no content would leave an empty run behind.
    EXPECT_EQ(document.find("<w:r></w:r>"), std::string::npos) << document;

    auto reopened = open_package(saved);
    EXPECT_EQ(body_outline(reopened.parsed), body_outline(opened.parsed));
    // The first paragraph's outline joins the static text "Page " to the PAGE result "3".
    EXPECT_NE(body_outline(reopened.parsed).find("Page 3"), std::string::npos)
        << body_outline(reopened.parsed);
}

}  // namespace
}  // namespace docx_parse::save
