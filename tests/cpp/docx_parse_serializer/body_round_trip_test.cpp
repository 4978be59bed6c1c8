// A body read, written and read again must write back to the same text:
// whatever the reader keeps, the writers keep.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package_parts/paragraph_text.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "support/corpus.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::serializer {
namespace {

// Holds the blocks read from one body and the root bindings written with them. read_body never
// fills bindings, so every write here passes an empty list.
struct ReadBody {
    std::vector<BlockContent> blocks;
    std::vector<RawAttribute> bindings;
};

// Parses the part under fresh default limits and reads the blocks of its w:body, keeping rendered
// breaks. A part with no root or no body yields an empty result, not an error, while parse and
// block-read failures come back through TDX_TRY.
std::expected<ReadBody, DocxReadError> read_body(std::string_view part) {
    ParseLimits limits;
    ParseBudget budget(limits);
    auto tree = TDX_TRY(read_part_tree(part, "word/document.xml", budget));
    ReadBody out;
    if (!tree.root()) return out;
    const auto* body = tree.root()->child("w", "body");
    if (!body) return out;
    // The seed and the budget are locals passed by pointer, so they live exactly as long as this
    // read. The seed starts at 1 on every call.
    std::uint32_t seed = 1;
    BlockReadContext context;
    context.budget = &budget;
    context.seed = &seed;
    context.partName = "word/document.xml";
    out.blocks = TDX_TRY(read_blocks(context, *body, 0, RenderedBreaks::Recorded));
    return out;
}

std::expected<std::string, DocxReadError> write_body(const ReadBody& body) {
    SerializerContext context;
    // No final section properties are passed, so only the blocks and the bindings shape the
    // output.
    return write_main_document_part(body.blocks, nullptr, body.bindings, context);
}

// Read → write → read → write; both written texts must agree.
void expect_stable(std::string_view source_part) {
    // The source text is never compared, because the writer may lay markup out differently from
    // the input. Stability means only that the second write matches the first.
    auto first = read_body(source_part);
    ASSERT_TRUE(first) << first.error().message();
    auto written = write_body(*first);
    ASSERT_TRUE(written) << written.error().message();
    auto second = read_body(*written);
    ASSERT_TRUE(second) << second.error().message() << "\n" << *written;
    // Equal block counts show that rereading the written text neither merged nor split top-level
    // blocks.
    EXPECT_EQ(second->blocks.size(), first->blocks.size());
    auto rewritten = write_body(*second);
    ASSERT_TRUE(rewritten) << rewritten.error().message();
    EXPECT_EQ(*rewritten, *written);
}

TEST(BodyRoundTrip, MendedContentSurvives) {
    // The body mixes markup that must be kept: an explicit off keepNext, a w14 glow, a field
    // nested in a hyperlink, a bookmark inside a deletion, and paragraph IDs.
    const std::string body = tdx_test::document_xml(
        "<w:p w14:paraId=\"12345678\" w14:textId=\"77777777\">"
        "<w:pPr><w:keepNext w:val=\"0\"/><w:spacing w:before=\"240\"/></w:pPr>"
        "<w:r><w:rPr><w:lang w:val=\"fr-FR\" w:eastAsia=\"ja-JP\"/>"
        "<w14:glow w14:rad=\"76200\"><w14:srgbClr w14:val=\"FF0000\"/></w14:glow></w:rPr>"
        "<w:t xml:space=\"preserve\">Bonjour  monde</w:t></w:r>"
        "<w:hyperlink w:anchor=\"target\"><w:r><w:t>see </w:t></w:r>"
        "<w:fldSimple w:instr=\"PAGE\"><w:r><w:t>4</w:t></w:r></w:fldSimple></w:hyperlink>"
        "<w:del w:id=\"3\" w:author=\"Ann\"><w:bookmarkStart w:id=\"9\" w:name=\"gone\"/>"
        "<w:r><w:delText>old</w:delText></w:r><w:bookmarkEnd w:id=\"9\"/></w:del>"
        "</w:p>"
        "<w:sdt><w:sdtPr><w:tag w:val=\"t\"/></w:sdtPr><w:sdtContent><w:p><w:r><w:t>in "
        "control</w:t>"
        "</w:r></w:p></w:sdtContent></w:sdt>");
    expect_stable(body);
    auto written = write_body(*read_body(body));
    ASSERT_TRUE(written);
    // Each fragment is searched for exactly as listed, so attribute order and which elements sit
    // next to each other must survive as well.
    for (std::string_view kept :
         {"w:lang w:val=\"fr-FR\" w:eastAsia=\"ja-JP\"", "<w14:glow w14:rad=\"76200\">",
          "<w:fldSimple w:instr=\"PAGE\"><w:r><w:t>4</w:t></w:r></w:fldSimple></w:hyperlink>",
          "<w:bookmarkStart w:id=\"9\" w:name=\"gone\"/><w:r><w:delText>old</w:delText></w:r>"
          "<w:bookmarkEnd w:id=\"9\"/></w:del>",
          "<w:keepNext w:val=\"0\"/>", "w14:paraId=\"12345678\" w14:textId=\"77777777\""})
        EXPECT_NE(written->find(kept), std::string::npos) << kept << "\n" << *written;
}

// A link inside a link is written back where it stood, with its own
// relationship ID and attributes, wherever the outer link stands.
TEST(BodyRoundTrip, NestedLinksAreWrittenAsRead) {
    const std::string inner =
        "<w:hyperlink r:id=\"rId5\" w:tooltip=\"t\" w:tgtFrame=\"_blank\" w:history=\"1\" "
        "w:docLocation=\"d\"><w:r><w:t>INNER</w:t></w:r></w:hyperlink>";
    const std::string contents_line =
        "<w:hyperlink w:anchor=\"a1\"><w:r><w:t xml:space=\"preserve\">"
        "Outer text </w:t></w:r>" +
        inner +
        "<w:r><w:t xml:space=\"preserve\"> tail</w:t></w:r>"
        "</w:hyperlink>";
    // The same pair of links is placed directly in a paragraph, deeper inside two anchored links,
    // inside a content control and inside a tracked insertion. Each whole paragraph must come back
    // byte for byte.
    const std::string paragraphs[] = {
        "<w:p>" + contents_line + "</w:p>",
        "<w:p><w:hyperlink w:anchor=\"a0\"><w:hyperlink w:anchor=\"a1\">" + inner +
            "</w:hyperlink></w:hyperlink></w:p>",
        "<w:p><w:sdt><w:sdtPr><w:tag w:val=\"t\"/></w:sdtPr><w:sdtContent>" + contents_line +
            "</w:sdtContent></w:sdt></w:p>",
        "<w:p><w:ins w:id=\"1\" w:author=\"A\" w:date=\"2024-01-01T00:00:00Z\">" + contents_line +
            "</w:ins></w:p>",
    };
    for (const std::string& paragraph : paragraphs) {
        const std::string body = tdx_test::document_xml(paragraph);
        expect_stable(body);
        auto written = write_body(*read_body(body));
        ASSERT_TRUE(written);
        EXPECT_NE(written->find(paragraph), std::string::npos) << paragraph << "\n" << *written;
    }
}

// The first item of the first paragraph's content.
template <class T>
const T* first_item(const ReadBody& body) {
    // Each level is checked before going down, so an empty body, a first block that is not a
    // paragraph, or an empty paragraph all give nullptr.
    if (body.blocks.empty()) return nullptr;
    const auto* paragraph = std::get_if<Shared<Paragraph>>(&body.blocks.front().value);
    if (!paragraph || (*paragraph)->content.empty()) return nullptr;
    return platform::get_if_unboxed<T>(&(*paragraph)->content.front().value);
}

// A legacy form field keeps its definition through a save: the begin
// character is written with the data the reader took from it.
TEST(BodyRoundTrip, FormFieldDataSurvives) {
    // One definition each for a checkbox, a dropdown list and a text input. Each is followed by
    // the instruction, separate and end characters of a FORMFIELD field.
    const std::string_view form_data[] = {
        "<w:name w:val=\"Check1\"/><w:enabled/><w:calcOnExit w:val=\"0\"/>"
        "<w:checkBox><w:size w:val=\"20\"/><w:default w:val=\"1\"/></w:checkBox>",
        "<w:name w:val=\"Pick\"/><w:helpText w:val=\"choose\"/>"
        "<w:ddList><w:result w:val=\"1\"/><w:listEntry w:val=\"one\"/>"
        "<w:listEntry w:val=\"two\"/></w:ddList>",
        "<w:name w:val=\"Text1\"/><w:statusText w:val=\"type here\"/><w:entryMacro "
        "w:val=\"In\"/><w:exitMacro w:val=\"Out\"/><w:textInput><w:type w:val=\"number\"/>"
        "<w:default w:val=\"7\"/><w:format w:val=\"0.00\"/></w:textInput>",
    };
    for (std::string_view data : form_data) {
        SCOPED_TRACE(data);
        const std::string body = tdx_test::document_xml(
            "<w:p><w:r><w:fldChar w:fldCharType=\"begin\" w:fldLock=\"true\"><w:ffData>" +
            std::string(data) +
            "</w:ffData></w:fldChar></w:r>"
            "<w:r><w:instrText xml:space=\"preserve\"> FORMFIELD </w:instrText></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>x</w:t></w:r>"
            "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>");
        auto first = read_body(body);
        ASSERT_TRUE(first) << first.error().message();
        // The first item of the paragraph must read as a ComplexField that carries the form data.
        const auto* field = first_item<ComplexField>(*first);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->formData);
        auto written = write_body(*first);
        ASSERT_TRUE(written) << written.error().message();
        auto second = read_body(*written);
        ASSERT_TRUE(second) << second.error().message();
        const auto* reread = first_item<ComplexField>(*second);
        ASSERT_NE(reread, nullptr) << *written;
        // The reread form data must equal the first read, and the lock that was read from "true"
        // must survive.
        EXPECT_EQ(reread->formData, field->formData) << *written;
        EXPECT_EQ(reread->fldLock, true);
        expect_stable(body);
    }
}

// Markup kept inside a simple field's result (a tracked insertion here)
// is written back in place, between the runs around it.
TEST(BodyRoundTrip, SimpleFieldKeepsItsStructuredResult) {
    const std::string body = tdx_test::document_xml(
        "<w:p><w:fldSimple w:instr=\" DATE \"><w:r><w:t>on </w:t></w:r>"
        "<w:ins w:id=\"5\" w:author=\"Ann\"><w:r><w:t>today</w:t></w:r></w:ins>"
        "<w:r><w:t>!</w:t></w:r></w:fldSimple></w:p>");
    auto first = read_body(body);
    ASSERT_TRUE(first) << first.error().message();
    const auto* field = first_item<SimpleField>(*first);
    ASSERT_NE(field, nullptr);
    // The result must come back as inline structure, with the insertion kept in it.
    ASSERT_TRUE(field->structuredResult && field->structuredResult->inline_);
    auto written = write_body(*first);
    ASSERT_TRUE(written) << written.error().message();
    // Text read without the preserving attribute is written without it.
    EXPECT_NE(written->find("<w:fldSimple w:instr=\" DATE \"><w:r><w:t>on "
                            "</w:t></w:r><w:ins w:id=\"5\" w:author=\"Ann\">"),
              std::string::npos)
        << *written;
    EXPECT_NE(written->find("</w:ins><w:r><w:t>!</w:t></w:r></w:fldSimple>"), std::string::npos)
        << *written;
    auto second = read_body(*written);
    ASSERT_TRUE(second) << second.error().message();
    const auto* reread = first_item<SimpleField>(*second);
    ASSERT_NE(reread, nullptr);
    ASSERT_TRUE(reread->structuredResult && reread->structuredResult->inline_);
    // Matching item counts show that the reread result has the same shape.
    EXPECT_EQ(reread->structuredResult->inline_->size(), field->structuredResult->inline_->size());
    expect_stable(body);
}

using testing_support::corpus_files;

// Writes a whole document's main part with its final section properties, or with none when the
// document has none, and with its custom root bindings.
std::expected<std::string, DocxReadError> write_document_part(const ParsedDocument& document) {
    SerializerContext context;
    const auto& body = document.document;
    return write_main_document_part(
        body.content, body.finalSectionProperties ? &*body.finalSectionProperties : nullptr,
        body.customRootBindings, context);
}

// The package with its main part written anew and every other part copied.
std::expected<std::string, DocxReadError> repackage(const ParsedDocument& document,
                                                    std::string main_part) {
    ParseLimits limits;
    ParseBudget budget(limits);
    // The main part's name is found in the package entries. The store is built from all the
    // entries plus that name and its relationships path, and only then is the new main part put
    // in.
    std::string name = TDX_TRY(find_main_document_part(document.packageEntries, budget));
    PartStore store(document.packageEntries, name, relationships_part_path(name));
    store.put_part("word/document.xml", std::move(main_part));
    return write_package_zip(store);
}

// Each paragraph's ID and text, and the number of tables.
std::string paragraph_texts(const ParsedDocument& document) {
    std::vector<const Paragraph*> paragraphs;
    collect_paragraphs(document.document.content, paragraphs);
    std::vector<const Table*> tables;
    collect_tables(document.document.content, tables);
    // The table count comes first, then one line per paragraph with its paraId (or "-") and its
    // plain text, so paragraph order, IDs and text are all compared.
    std::string out = std::to_string(tables.size()) + " tables\n";
    for (const Paragraph* paragraph : paragraphs) {
        out += paragraph->paraId.value_or("-");
        out += ':';
        out += paragraph_plain_text(paragraph->content);
        out += '\n';
    }
    return out;
}

// Every package of the corpus opens, gets its main part written anew,
// reopens with the same paragraphs, and writes back to the same text.
TEST(BodyRoundTrip, CorpusPackagesAreStable) {
    // With no corpus files the loop does not run and the test passes.
    auto files = corpus_files();
    const ParseLimits limits;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::string bytes = testing_support::file_bytes(path);
        auto first = read_package(bytes, ReadOptions{}, limits);
        ASSERT_TRUE(first) << first.error().message();
        auto written = write_document_part(*first);
        ASSERT_TRUE(written) << written.error().message();
        // The new part goes into a full package so that the second read sees the same other parts
        // as the first.
        auto package = repackage(*first, *written);
        ASSERT_TRUE(package) << package.error().message();
        auto second = read_package(*package, ReadOptions{}, limits);
        ASSERT_TRUE(second) << second.error().message();
        // Paragraph IDs and text must match across the save, and the second write must equal the
        // first.
        EXPECT_EQ(paragraph_texts(*second), paragraph_texts(*first));
        auto rewritten = write_document_part(*second);
        ASSERT_TRUE(rewritten) << rewritten.error().message();
        EXPECT_EQ(*rewritten, *written);
    }
}

}  // namespace
}  // namespace docx_parse::serializer
