// The changed-paragraph save replaces only the `w:p` elements of the
// paragraphs named by ID and keeps every other byte of the main part, or
// fails when neither the model nor a full rewrite agrees with the source.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/image.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/save/package_save.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "docx_parse/save/selective_patch.hpp"
#include "opened_package.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;
using testing::open_package;

TEST(SelectivePatch, ScansParagraphSpansByTheirExactTags) {
    struct Case {
        std::string text;
        std::optional<std::size_t> count;  // none: the scan fails
        std::vector<std::pair<std::string, std::string>> spans = {};
    };
    const Case cases[] = {
        {"<w:body><w:p w14:paraId=\"A\"><w:pPr/><w:r><w:t>x</w:t></w:r></w:p>"
         "<w:p w14:paraId = 'B' /><w:p></w:p><w:pPr/></w:body>",
         3,
         {{"A", "<w:p w14:paraId=\"A\"><w:pPr/><w:r><w:t>x</w:t></w:r></w:p>"},
          {"B", "<w:p w14:paraId = 'B' />"}}},
        // Another prefix for the same namespace is not read.
        {"<w:p x:paraId=\"A\"></w:p>", 1},
        // A comment or CDATA section holding a paragraph tag does not count.
        {"<!-- <w:p w14:paraId=\"A\"> --><![CDATA[<w:p>]]><w:p/>", 1},
        // A quoted ">" does not end a tag.
        {"<w:p w:x=\"a>b\" w14:paraId=\"A\"></w:p>",
         1,
         {{"A", "<w:p w:x=\"a>b\" w14:paraId=\"A\"></w:p>"}}},
        // Only the exact end tag closes a paragraph.
        {"<w:p></w:p >", std::nullopt},
        {"</w:p>", std::nullopt},
        {"<w:p><!-- open", std::nullopt},
        {"<w:p", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto scan = scan_paragraph_spans(c.text);
        ASSERT_EQ(scan.has_value(), c.count.has_value());
        if (!scan) continue;
        EXPECT_EQ(scan->paragraph_count, *c.count);
        EXPECT_EQ(scan->spans_by_id.size(), c.spans.size());
        for (const auto& [id, text] : c.spans) {
            const auto& spans = scan->spans_by_id.at(id);
            ASSERT_EQ(spans.size(), 1u);
            EXPECT_EQ(c.text.substr(spans[0].start, spans[0].end - spans[0].start), text);
        }
    }
    EXPECT_EQ(count_fragment_paragraphs("<w:pict><w:p/><w:p><w:pPr/></w:p></w:pict>"), 2u);
    EXPECT_FALSE(count_fragment_paragraphs("<w:pict><!-- "));
}

using testing::NOW;
const std::string UNSAFE =
    "canonical encoding failed: S13 package save: selective document patch is unsafe";

struct ChangedSave {
    testing::OpenedPackage opened;
    std::string main_part;

    explicit ChangedSave(std::string body) : main_part(tdx_test::document_xml(body)) {
        opened = open_package(tdx_test::make_docx({{"word/document.xml", main_part}}));
    }

    std::expected<std::string, DocxReadError> save(std::vector<std::string> ids) {
        SaveInput input = build_save_input(opened.parsed, opened.renames, opened.seed_text,
                                           {.now = std::string(NOW)});
        input.changed_paragraphs = ChangedParagraphRecord{std::move(ids), std::nullopt};
        return save_package(std::move(input), opened.parsed.packageEntries);
    }

    std::string saved_main_part(std::vector<std::string> ids) {
        auto saved = save(std::move(ids));
        if (!saved) return "error: " + saved.error().message();
        return entry_data(*saved, "word/document.xml");
    }

    Paragraph& paragraph(std::size_t block) {
        return *paragraph_make_mut(opened.parsed.document.content[block]);
    }

    void set_text(std::size_t block, std::string text) {
        docx_parse::Run run;
        run.content.push_back(RunText{std::move(text), std::nullopt});
        paragraph(block).content = {ParagraphContent{std::move(run)}};
    }
};

const std::string TWO_PARAGRAPHS =
    "<w:p w14:paraId=\"0000000A\"><w:r><w:t>one</w:t></w:r></w:p>"
    "<w:p w14:paraId=\"0000000B\" w:rsidR=\"1\"/>";

TEST(SelectivePatch, ReplacesOnlyTheChangedParagraphs) {
    ChangedSave save(TWO_PARAGRAPHS);
    save.set_text(0, "uno");
    save.set_text(1, "dos");
    // An empty list keeps the part as it was.
    EXPECT_EQ(save.saved_main_part({}), save.main_part);

    std::string expected = save.main_part;
    const std::string empty = "<w:p w14:paraId=\"0000000B\" w:rsidR=\"1\"/>";
    expected.replace(expected.find(empty), empty.size(),
                     "<w:p w14:paraId=\"0000000B\" w:rsidR=\"1\"><w:r><w:t>dos</w:t></w:r></w:p>");
    EXPECT_EQ(save.saved_main_part({"0000000B"}), expected);
}

TEST(SelectivePatch, DeclinesWhereTheSourceAndModelDisagree) {
    struct Case {
        std::string name;
        std::string body;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"an end tag with a blank fails the scan",
         "<w:p w14:paraId=\"0000000A\"><w:r><w:t>one</w:t></w:r></w:p >",
         {"0000000A"}},
        {"an ID the source lacks", TWO_PARAGRAPHS, {"0000000C"}},
        {"one ID named twice", TWO_PARAGRAPHS, {"0000000A", "0000000A"}},
        // Kept markup holds a paragraph inside the changed one: the spans
        // nest, and replacing both would cut the text at wrong offsets.
        {"nested paragraphs",
         "<w:p w14:paraId=\"0000000A\"><w:r><w:pict><v:textbox "
         "xmlns:v=\"urn:schemas-microsoft-com:vml\"><w:txbxContent><w:p "
         "w14:paraId=\"0000000B\"/></w:txbxContent></v:textbox></w:pict></w:r></w:p>",
         {"0000000A", "0000000B"}},
    };
    for (const Case& c : cases) {
        ChangedSave save(c.body);
        EXPECT_EQ(save.saved_main_part(c.ids), "error: " + UNSAFE) << c.name;
    }
}

// A picture built without an ID would draw a fresh one: the model cannot
// patch alone, but a full rewrite that agrees with the source still can.
TEST(SelectivePatch, FallsBackToTheFullRewrite) {
    ChangedSave save(TWO_PARAGRAPHS);
    auto image = std::make_shared<Image>();
    image->rId = "rId9";
    docx_parse::Run run;
    run.content.push_back(RunDrawing{image, std::nullopt});
    save.paragraph(0).content = {ParagraphContent{std::move(run)}};
    const std::string part = save.saved_main_part({"0000000A"});
    ASSERT_FALSE(part.starts_with("error")) << part;
    EXPECT_TRUE(part.starts_with(save.main_part.substr(0, save.main_part.find("<w:p "))));
    EXPECT_NE(part.find("r:embed=\"rId9\""), std::string::npos) << part;
    EXPECT_NE(part.find("<w:p w14:paraId=\"0000000B\" w:rsidR=\"1\"/>"), std::string::npos);

    // When the rewrite has a paragraph more than the source, nothing can.
    save.opened.parsed.document.content.push_back(make_block(Paragraph{}));
    EXPECT_EQ(save.saved_main_part({"0000000A"}), "error: " + UNSAFE);
}

}  // namespace
}  // namespace docx_parse::save

namespace docx_parse::save {
namespace {

// A changed-paragraph save adds no part: a header the package lacks cannot
// be written.
TEST(SelectivePatch, NeverAddsHeaderOrFooterParts) {
    const std::string source = tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml("<w:p/>")},
        {"word/_rels/document.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships/footer\" Target=\"footer9.xml\"/></Relationships>"},
    });
    auto opened = open_package(source);
    SaveInput input = build_save_input(opened.parsed, opened.renames, opened.seed_text,
                                       {.now = std::string(NOW)});
    input.changed_paragraphs = ChangedParagraphRecord{};
    const auto saved = save_package(std::move(input), opened.parsed.packageEntries);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message(),
              "canonical encoding failed: S13 package save: selective save cannot register new "
              "header/footer part word/footer9.xml");
}

}  // namespace
}  // namespace docx_parse::save
