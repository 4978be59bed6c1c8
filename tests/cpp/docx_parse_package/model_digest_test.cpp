// Every corpus package reads to the same model as when the digests were
// last written: text, paragraph IDs, runs and their formatting, tables,
// sections, stories, warnings and every other field, walked generically.
// Work that must not change what a read yields (speed, memory) proves it
// here. A change that means to change the model rewrites the digests:
//
//   TDX_UPDATE_MODEL_DIGESTS=1 build/tests/cpp/docx_parse_package/test_docx_parse_package
//       --gtest_filter='ModelDigest.*'
//
// and commits tests/data/model_digests.txt saying why. TDX_MODEL_DUMP_DIR=dir
// writes each model's dump there, so two builds' dumps can be diffed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "docx_parse/package/package_reader.hpp"
#include "model_dump.hpp"
#include "support/corpus.hpp"

namespace docx_parse {
namespace {

namespace fs = std::filesystem;
using testing_support::corpus_files;
using testing_support::file_bytes;

constexpr const char* DIGESTS_FILE = TDX_DATA_DIR "/model_digests.txt";

std::string model_text(const std::string& bytes) {
    ReadOptions options;
    options.with_canonical = true;
    options.record_source_ordinals = true;
    auto document = read_package(std::string_view(bytes), options, ParseLimits{});
    if (!document) return "error: " + document.error().message();
    return testing_support::dump_model(*document);
}

// "path digest" lines, path relative to the corpus folder.
std::map<std::string, std::string> read_digests() {
    std::map<std::string, std::string> digests;
    std::ifstream in(DIGESTS_FILE);
    std::string path, digest;
    while (in >> path >> digest) digests[path] = digest;
    return digests;
}

TEST(ModelDigest, EveryCorpusPackageReadsToTheRecordedModel) {
    const char* dump_dir = std::getenv("TDX_MODEL_DUMP_DIR");
    const bool update = std::getenv("TDX_UPDATE_MODEL_DIGESTS") != nullptr;
    const auto recorded = read_digests();
    std::map<std::string, std::string> current;
    for (const fs::path& file : corpus_files()) {
        const std::string name = fs::relative(file, TDX_CORPUS_DIR).generic_string();
        const std::string text = model_text(file_bytes(file));
        current[name] = fmt::format("{:016x}", testing_support::fnv1a64(text));
        if (dump_dir) {
            fs::path out = fs::path(dump_dir) / (name + ".txt");
            fs::create_directories(out.parent_path());
            std::ofstream(out, std::ios::binary) << text;
        }
    }
    if (update) {
        ASSERT_FALSE(testing_support::SANITIZED_TREE) << "digests are rewritten in the Release tree";
        std::ofstream out(DIGESTS_FILE, std::ios::binary);
        for (const auto& [name, digest] : current) out << name << ' ' << digest << '\n';
        return;
    }
    for (const auto& [name, digest] : current) {
        auto it = recorded.find(name);
        EXPECT_TRUE(it != recorded.end() && it->second == digest)
            << name << " reads to a different model than recorded; if the change is meant, "
            << "rewrite the digests with TDX_UPDATE_MODEL_DIGESTS=1 (see this test's header)";
    }
    // The sanitized tree walks the smaller packages only (corpus_files).
    if (!testing_support::SANITIZED_TREE) {
        EXPECT_EQ(recorded.size(), current.size()) << "the corpus and the recorded digests differ";
    }
}

}  // namespace
}  // namespace docx_parse
