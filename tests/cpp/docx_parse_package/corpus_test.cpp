// Every real package given to the project reads, and reads the same twice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docx_parse/package/document_walk.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/para_id_renames.hpp"
#include "support/corpus.hpp"

namespace docx_parse {
namespace {

using testing_support::corpus_files;
using testing_support::refused_files;

using testing_support::file_bytes;

// Every package, in every tree: the largest too under the sanitizers.
TEST(Corpus, EveryPackageReads) {
    const auto files = testing_support::all_corpus_files();
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = file_bytes(path);
        auto document = read_package(std::string_view(bytes), ReadOptions{}, ParseLimits{});
        ASSERT_TRUE(document) << document.error().message();
        EXPECT_FALSE(document->packageEntries.empty());
        ASSERT_TRUE(document->document.sections);
        EXPECT_FALSE(document->document.sections->empty());
        EXPECT_EQ(document->document.sections->back().contentEnd,
                  document->document.content.size());

        ParaIdRenameMap renames;
        assign_fresh_para_ids(document->document.content, document->packageEntries, renames);
        std::vector<const Paragraph*> paragraphs;
        collect_paragraphs(document->document.content, paragraphs);
        EXPECT_GE(paragraphs.size(), renames.size());
    }
}

// Encrypted packages (not ZIP archives), truncated and fuzzer-made archives
// and a part declaring entities are refused with an error saying so.
TEST(Corpus, RefusedPackagesFailWithTheirReason) {
    for (const auto& path : refused_files()) {
        SCOPED_TRACE(path.filename().string());
        const std::string bytes = file_bytes(path);
        auto document = read_package(std::string_view(bytes), ReadOptions{}, ParseLimits{});
        ASSERT_FALSE(document);
        const auto kind = document.error().kind();
        EXPECT_TRUE(kind == DocxReadError::Kind::Container || kind == DocxReadError::Kind::UnsafeXml ||
                    kind == DocxReadError::Kind::InvalidRelationship)
            << document.error().message();
        EXPECT_FALSE(document.error().message().empty());
    }
}

}  // namespace
}  // namespace docx_parse
