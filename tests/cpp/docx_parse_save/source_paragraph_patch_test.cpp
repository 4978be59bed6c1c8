// The source-paragraph save keeps the main part byte for byte and replaces
// only the content of addressed paragraphs; the lexical pieces it stands on
// find elements by path and paragraph content by tags, not by parsing.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/save/markup_tokens.hpp"
#include "docx_parse/save/package_save.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "docx_parse/save/source_paragraph_patch.hpp"
#include "opened_package.hpp"
#include "platform/hash/sha256.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;
using testing::open_package;

// A path lists child element indexes from the root element, and an empty path means the root.
// Declarations, comments, CDATA, processing instructions and DOCTYPE are not children, and a ">"
// inside quotes does not end a tag.
TEST(MarkupTokens, PathsSkipOtherMarkupAndQuotedBrackets) {
    const std::string text =
        "<?xml version=\"1.0\"?><!-- <a> --><r><x a=\"1>2\"/><![CDATA[<y>]]><?pi <z>?>"
        "<y><w/></y><!DOCTYPE q><y b='>'>t</y></r>";
    struct Case {
        std::vector<std::uint32_t> path;
        std::optional<std::string> element;
    };
    // Root <r> has three element children, <x>, <y> and <y b>, so index 3 is past the end, and the
    // text t inside the last one is no element.
    const Case cases[] = {
        {{}, text.substr(text.find("<r>"))},
        {{0}, "<x a=\"1>2\"/>"},
        {{1}, "<y><w/></y>"},
        {{1, 0}, "<w/>"},
        {{2}, "<y b='>'>t</y>"},
        {{3}, std::nullopt},
        {{0, 0}, std::nullopt},  // an empty element has no children
        {{2, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto span = element_span_by_path(text, c.path);
        ASSERT_EQ(span.has_value(), c.element.has_value()) << c.path.size();
        if (span) {
            EXPECT_EQ(text.substr(span->start, span->end - span->start), *c.element);
        }
    }
    // Unclosed markup ends the walk.
    EXPECT_FALSE(element_span_by_path("<r><!-- open", std::vector<std::uint32_t>{0}));
    // An element never closed, or an end tag with no start, also gives no span, even for the root
    // path.
    EXPECT_FALSE(element_span_by_path("<r><a>", std::vector<std::uint32_t>{0}));
    EXPECT_FALSE(element_span_by_path("</r>", std::vector<std::uint32_t>{}));
}

TEST(SourceParagraphPatch, SplicesContentIntoTheSourceParagraph) {
    struct Case {
        std::string source;
        std::string written;
        std::optional<std::string> spliced;
    };
    const std::string ppr = "<w:pPr><w:jc w:val=\"center\"/></w:pPr>";
    // The source paragraph keeps everything up to and including its w:pPr. Everything after that
    // is taken from the written paragraph's content past its own w:pPr, so a written <w:p/>
    // removes the source runs but keeps the comment.
    const Case cases[] = {
        // The source start tag and properties stay; the content is new.
        {"<w:p w:rsidR=\"1\">" + ppr + "<w:r><w:t>old</w:t></w:r></w:p>",
         "<w:p w14:paraId=\"0A\"><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:t>new</w:t></w:r>"
         "</w:p>",
         "<w:p w:rsidR=\"1\">" + ppr + "<w:r><w:t>new</w:t></w:r></w:p>"},
        // An empty source paragraph gets an end tag, never the model's
        // properties.
        {"<w:p w:rsidR=\"1\" />", "<w:p><w:pPr><w:b/></w:pPr><w:r><w:t>x</w:t></w:r></w:p>",
         "<w:p w:rsidR=\"1\"><w:r><w:t>x</w:t></w:r></w:p>"},
        {"<w:p><!-- c --><w:pPr/><w:r/></w:p>", "<w:p/>", "<w:p><!-- c --><w:pPr/></w:p>"},
        {"<w:p><w:r/></w:p>", "<w:p><w:r><w:t>a</w:t></w:r></w:p>",
         "<w:p><w:r><w:t>a</w:t></w:r></w:p>"},
        {"<w:pPr/>", "<w:p/>", std::nullopt},
        {"<w:p><w:r/></w:p >", "<w:p/>", std::nullopt},
    };
    // A source that is not a w:p element, or whose end tag differs from the exact </w:p>, gives
    // nullopt rather than a guessed splice.
    for (const Case& c : cases) {
        const auto spliced = splice_paragraph_content(c.source, c.written);
        EXPECT_EQ(spliced, c.spliced) << c.source;
    }
}

using testing::NOW;

struct SourceSave {
    testing::OpenedPackage opened;
    std::string main_part;

    // opened is declared before main_part, so it is built from document before main_part moves it;
    // swapping the members would open a moved-from string.
    explicit SourceSave(std::string document)
        : opened(open_package(tdx_test::make_docx({{"word/document.xml", document}}))),
          main_part(std::move(document)) {}

    // The first body paragraph's text set to `text`, and the save run with
    // the addresses given.
    std::expected<std::string, DocxReadError> save(std::vector<SourceParagraphAddress> addresses,
                                                   std::string digest = {}) {
        SaveInput input = build_save_input(opened.parsed, opened.renames, opened.seed_text,
                                           {.now = std::string(NOW)});
        // An empty digest means the digest of the unchanged main part, so a case passes one only
        // to test a mismatch.
        if (digest.empty()) digest = platform::hash::sha256_hex(main_part);
        input.changed_paragraphs =
            ChangedParagraphRecord{{}, SourceParagraphRecord{digest, std::move(addresses)}};
        return save_package(std::move(input), opened.parsed.packageEntries);
    }

    void set_text(std::size_t block, std::string text) {
        Paragraph* paragraph = paragraph_make_mut(opened.parsed.document.content[block]);
        ASSERT_NE(paragraph, nullptr);
        docx_parse::Run run;
        run.content.push_back(RunText{std::move(text), std::nullopt});
        paragraph->content = {ParagraphContent{std::move(run)}};
        // A changed alignment checks that the model's properties never reach the saved part, since
        // the patch keeps the source w:pPr.
        paragraph->formatting = ParagraphFormatting{};
        paragraph->formatting->alignment = "right";
    }
};

using testing::message_of;

// Body children by element index are paragraph 0, table 1, customXml 2 holding a paragraph, and an
// empty paragraph 3; the comment is not counted. Model blocks 0, 2 and 3 are the paragraphs at
// paths {0,0}, {0,2,0} and {0,3}.
const std::string BODY =
    "<w:p w14:paraId=\"11111111\" w:rsidR=\"00A1\"><w:pPr><w:jc w:val=\"center\"/></w:pPr>"
    "<w:r><w:t>one</w:t></w:r></w:p>"
    "<!-- a comment --><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>"
    "<w:customXml w:element=\"x\"><w:p><w:r><w:t>two</w:t></w:r></w:p></w:customXml>"
    "<w:p/>";

TEST(SourceParagraphPatch, ReplacesOnlyTheAddressedContent) {
    SourceSave save(tdx_test::document_xml(BODY));
    save.set_text(0, "ONE");
    save.set_text(2, "TWO");
    save.set_text(3, "THREE");
    // The digest is given in upper case and the save still accepts it, so hex case does not matter
    // in the comparison.
    const auto saved = save.save({{{0, 0}, 0}, {{0, 2, 0}, 2}, {{0, 3}, 3}}, [&] {
        std::string upper = platform::hash::sha256_hex(save.main_part);
        for (char& c : upper) c = static_cast<char>(std::toupper(c));
        return upper;
    }());
    ASSERT_TRUE(saved) << saved.error().message();
    std::string expected = save.main_part;
    auto replace = [&](std::string_view from, std::string_view to) {
        expected.replace(expected.find(from), from.size(), to);
    };
    // Only run content changes. The center alignment stays though the model says right, and the
    // empty last paragraph gains an end tag around its new run.
    replace("<w:r><w:t>one</w:t></w:r>", "<w:r><w:t>ONE</w:t></w:r>");
    replace("<w:r><w:t>two</w:t></w:r>", "<w:r><w:t>TWO</w:t></w:r>");
    replace("<w:p/></w:body>", "<w:p><w:r><w:t>THREE</w:t></w:r></w:p></w:body>");
    EXPECT_EQ(entry_data(*saved, "word/document.xml"), expected);
}

TEST(SourceParagraphPatch, RefusesWhatDoesNotMatch) {
    const std::string prefix = "canonical encoding failed: S13 package save: ";
    SourceSave save(tdx_test::document_xml(BODY));
    struct Case {
        std::vector<SourceParagraphAddress> addresses;
        std::string digest;
        std::string message;
    };
    // Block 1 is the table, not a paragraph; path {0,0} holds block 0, not block 2; the body has
    // no block 9; and one address given twice overlaps itself.
    const Case cases[] = {
        {{{{0, 0}, 0}},
         std::string(64, '0'),
         "the main document part is not the one the source paragraphs address"},
        {{{{0, 1}, 1}}, "", "body block 1 is not the paragraph at the addressed path"},
        {{{{0, 0}, 2}}, "", "body block 2 is not the paragraph at the addressed path"},
        {{{{0, 9}, 9}}, "", "body block 9 does not exist"},
        {{{{0, 0}, 0}, {{0, 0}, 0}}, "", "source paragraphs overlap"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message_of(save.save(c.addresses, c.digest)), prefix + c.message);

    // Here w names another namespace, so its paragraph tags are not WordprocessingML and the save
    // refuses.
    SourceSave elsewhere("<w:document xmlns:w=\"urn:other\"><w:body><w:p/></w:body></w:document>");
    EXPECT_EQ(message_of(elsewhere.save({{{0, 0}, 0}})),
              prefix + "the main document part does not bind the w prefix to WordprocessingML");

    // Both kinds of record at once.
    SaveInput input = build_save_input(save.opened.parsed, save.opened.renames,
                                       save.opened.seed_text, {.now = std::string(NOW)});
    // The changed ID list and the source record are two different save modes and are refused
    // together.
    input.changed_paragraphs = ChangedParagraphRecord{{"11111111"}, SourceParagraphRecord{}};
    EXPECT_EQ(message_of(save_package(std::move(input), save.opened.parsed.packageEntries)),
              prefix + "source paragraphs and changed paragraph ids cannot be combined");
}

}  // namespace
}  // namespace docx_parse::save
