// Any text through the layout envelope reader, pagination, the display-list
// build input's round trip (written, normalised, read back) and the Layout
// JSON writer: no crash, no hang, no leak; every layout has pages numbered
// 1, 2, 3 … and lays out the same way twice.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docx_layout/pagination/layout_document.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto input = docx_layout::Input::deserialize(text);
    if (!input) return 0;
    auto again = *input;
    auto first = docx_layout::layout_document(std::move(*input));
    auto second = docx_layout::layout_document(std::move(again));
    if (first.has_value() != second.has_value()) std::abort();
    if (!first) {
        if (first.error().message() != second.error().message()) std::abort();
        return 0;
    }
    const auto& pages = first->layout.pages;
    if (pages.empty() || first->display_list.pages.size() != pages.size()) std::abort();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].number != i + 1) std::abort();
    if (first->layout.write_json() != second->layout.write_json()) std::abort();
    return 0;
}
