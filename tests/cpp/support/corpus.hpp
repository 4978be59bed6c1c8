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

namespace testing_support {

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every .docx below the corpus folder, sorted; throws when there is none.
inline std::vector<std::filesystem::path> corpus_files() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TDX_CORPUS_DIR, error))
        if (entry.is_regular_file() && entry.path().extension() == ".docx")
            files.push_back(entry.path());
    if (files.empty())
        throw std::runtime_error("no test corpus at " TDX_CORPUS_DIR);
    std::sort(files.begin(), files.end());
    return files;
}

// The bytes of one file under tests/data; throws when it cannot be read.
inline std::string data_file(std::string_view name) {
    const std::filesystem::path path = std::filesystem::path(TDX_DATA_DIR) / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing test data: " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
