// Any bytes as a package: the container either refuses them with an error
// or returns entries within the caps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docx_parse/xml/zip_container.hpp"
#include "platform/zip/entry_path.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto entries = docx_parse::read_zip_container(bytes);
    if (!entries) return 0;
    std::uint64_t total = 0;
    for (const auto& entry : *entries) {
        if (!platform::zip::normalize_zip_entry_path(entry.name)) std::abort();
        total += entry.data.size();
    }
    if (entries->size() > platform::zip::MAX_ZIP_ENTRIES ||
        total > platform::zip::MAX_INFLATED_BYTES) {
        std::abort();
    }
    return 0;
}
