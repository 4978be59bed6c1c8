// A harness run over inputs as they stand, with no mutation and no
// libFuzzer: every argument is a file, or a directory whose files all run,
// in name order. The C++ tests build each harness so with any compiler, so
// every input that once broke a promise, and every seed, replays under the
// sanitizers on every test run. The project's documents, named one by one,
// replay in the sanitized tree only when the corpus walks take them there
// (the fuzz step runs them all under the sanitizers as seeds).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "../cpp/support/package_size.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Only a custom mutator calls this, and nothing mutates here.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t*, std::size_t size, std::size_t) {
    return size;
}

namespace {

namespace fs = std::filesystem;

struct Input {
    fs::path path;
    bool named = false;  // given as a file, not found in a directory
};

bool collect(const fs::path& path, std::vector<Input>& inputs) {
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back({path, true});
        return true;
    }
    if (!fs::is_directory(path, error)) return false;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (error) return false;
    std::sort(files.begin(), files.end());
    for (fs::path& file : files) inputs.push_back({std::move(file), false});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Input> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!collect(argv[i], inputs)) {
            std::fprintf(stderr, "replay: %s is neither a file nor a directory\n", argv[i]);
            return 2;
        }
    }
    std::size_t run = 0;
    for (const Input& input : inputs) {
        std::ifstream stream(input.path, std::ios::binary);
        if (!stream) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.path.c_str());
            return 2;
        }
        const std::string bytes{std::istreambuf_iterator<char>(stream), {}};
        if (input.named && testing_support::left_to_release(bytes)) continue;
        // Named first, so a finding's report follows the input that made it.
        std::fprintf(stderr, "replay: %s\n", input.path.c_str());
        std::fflush(stderr);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++run;
    }
    std::fprintf(stderr, "replay: %zu inputs, no finding (%zu left to the Release tree)\n", run,
                 inputs.size() - run);
    return 0;
}
