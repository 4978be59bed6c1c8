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
#include "docx_parse/package_parts/template_variables.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::serializer {
namespace {

struct ReadBody {
    std::vector<BlockContent> blocks;
    std::vector<RawAttribute> bindings;
};

std::expected<ReadBody, DocxReadError> read_body(std::string_view part) {
    ParseLimits limits;
    ParseBudget budget(limits);
    auto tree = TDX_TRY(read_part_tree(part, "word/document.xml", budget));
    ReadBody out;
    if (!tree.root()) return out;
    const auto* body = tree.root()->child("w", "body");
    if (!body) return out;
    std::uint32_t seed = 1;
    BlockReadContext context;
    context.budget = &budget;
    context.seed = &seed;
    context.partName = "word/document.xml";
    out.blocks = TDX_TRY(read_blocks(context, *body, 0, false));
    return out;
}

std::expected<std::string, DocxReadError> write_body(const ReadBody& body) {
    SerializerContext context;
    return write_main_document_part(body.blocks, nullptr, body.bindings, context);
}

// Read → write → read → write; both written texts must agree.
void expect_stable(std::string_view source_part) {
    auto first = read_body(source_part);
    ASSERT_TRUE(first) << first.error().fmt();
    auto written = write_body(*first);
    ASSERT_TRUE(written) << written.error().fmt();
    auto second = read_body(*written);
    ASSERT_TRUE(second) << second.error().fmt() << "\n" << *written;
    EXPECT_EQ(second->blocks.size(), first->blocks.size());
    auto rewritten = write_body(*second);
    ASSERT_TRUE(rewritten) << rewritten.error().fmt();
    EXPECT_EQ(*rewritten, *written);
}

TEST(BodyRoundTrip, MendedContentSurvives) {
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
    for (std::string_view kept :
         {"w:lang w:val=\"fr-FR\" w:eastAsia=\"ja-JP\"", "<w14:glow w14:rad=\"76200\">",
          "<w:fldSimple w:instr=\"PAGE\"><w:r><w:t>4</w:t></w:r></w:fldSimple></w:hyperlink>",
          "<w:bookmarkStart w:id=\"9\" w:name=\"gone\"/><w:r><w:delText>old</w:delText></w:r>"
          "<w:bookmarkEnd w:id=\"9\"/></w:del>",
          "<w:keepNext w:val=\"0\"/>", "w14:paraId=\"12345678\" w14:textId=\"77777777\""})
        EXPECT_NE(written->find(kept), std::string::npos) << kept << "\n" << *written;
}

std::vector<std::filesystem::path> corpus_files() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TDX_CORPUS_DIR, error))
        if (entry.is_regular_file() && entry.path().extension() == ".docx")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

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
// Pictures and shapes wait for their model records.
TEST(BodyRoundTrip, CorpusPackagesAreStable) {
    auto files = corpus_files();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << TDX_CORPUS_DIR;
    const ParseLimits limits;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto first = read_package(bytes, ReadOptions{}, limits);
        ASSERT_TRUE(first) << first.error().fmt();
        auto written = write_document_part(*first);
        if (!written && written.error().fmt().ends_with("cannot be written yet")) continue;
        ASSERT_TRUE(written) << written.error().fmt();
        auto package = repackage(*first, *written);
        ASSERT_TRUE(package) << package.error().fmt();
        auto second = read_package(*package, ReadOptions{}, limits);
        ASSERT_TRUE(second) << second.error().fmt();
        EXPECT_EQ(paragraph_texts(*second), paragraph_texts(*first));
        auto rewritten = write_document_part(*second);
        ASSERT_TRUE(rewritten) << rewritten.error().fmt();
        EXPECT_EQ(*rewritten, *written);
    }
}

}  // namespace
}  // namespace docx_parse::serializer
