#pragma once
// The real packages given to the project for testing (../shared/corpus
// beside the repository), for tests that walk every one of them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace testing_support {

// Every .docx below the corpus folder, sorted; empty when there is none.
inline std::vector<std::filesystem::path> corpus_files() {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TDX_CORPUS_DIR, error))
        if (entry.is_regular_file() && entry.path().extension() == ".docx")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
