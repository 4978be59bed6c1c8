#pragma once
// The test data carried in the checkout (tests/data): the real packages of the
// corpus, for tests that walk every one of them, and single reference files.
// Missing data throws, so the test that needs it fails instead of passing
// without having looked at anything.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/package_size.hpp"

namespace testing_support {

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Documents, macro-enabled documents and templates are one package kind.
inline bool is_wordprocessing_package(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".docx" || extension == ".docm" || extension == ".dotx" ||
           extension == ".dotm";
}

// The packages of one corpus folder (the whole corpus without the refused
// ones when `refused` is false, only the refused folder when it is true),
// sorted; throws when there is none.
inline std::vector<std::filesystem::path> corpus_packages(bool refused) {
    const std::filesystem::path root(TDX_CORPUS_DIR);
    const std::filesystem::path refused_dir = root / "refused";
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        if (!entry.is_regular_file() || !is_wordprocessing_package(entry.path())) continue;
        if ((entry.path().parent_path() == refused_dir) == refused) files.push_back(entry.path());
    }
    if (files.empty())
        throw std::runtime_error("no test corpus at " TDX_CORPUS_DIR);
    std::sort(files.begin(), files.end());
    return files;
}

// Every package below the corpus folder that must open, sorted.
inline std::vector<std::filesystem::path> all_corpus_files() { return corpus_packages(false); }

// The packages a test walks to do its work on each: all of them, but in the
// sanitized tree only those within SANITIZED_TREE_PACKAGE_XML_BYTES.
inline std::vector<std::filesystem::path> corpus_files() {
    std::vector<std::filesystem::path> files = corpus_packages(false);
    if (!SANITIZED_TREE) return files;
    std::erase_if(files, [](const std::filesystem::path& path) {
        return left_to_release(file_bytes(path));
    });
    return files;
}

// The packages that must be refused with a read error naming what is wrong.
inline std::vector<std::filesystem::path> refused_files() { return corpus_packages(true); }

// The bytes of one file under tests/data; throws when it cannot be read.
inline std::string data_file(std::string_view name) {
    const std::filesystem::path path = std::filesystem::path(TDX_DATA_DIR) / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing test data: " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
