// Any text through the structured-export reader and the Markdown renderer:
// no crash, no leak, no read past the input, and every rendering within its
// byte limit with one anchor per marker.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "docx_edit/markdown/markdown_renderer.hpp"

namespace {

std::size_t count_of(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos;
         at = text.find(needle, at + needle.size()))
        ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto content = docx_edit::DocxStructuredContent::deserialize(text);
    if (!content) return 0;
    for (const std::uint64_t limit : {std::uint64_t{1024}, std::uint64_t{65536}}) {
        auto result = docx_edit::markdown::render_markdown(*content, limit);
        if (!result) std::abort();
        if (result->markdown.size() > limit) std::abort();
        // Markers are numbered by the renderer; texts cannot forge one,
        // since their "<" is escaped.
        if (count_of(result->markdown, "<!-- docx-export:") != result->anchors.size()) std::abort();
        // A render that stopped says so last.
        if (!content->truncated && result->truncated &&
            result->diagnostics.back().message != docx_edit::markdown::MARKDOWN_TRUNCATED)
            std::abort();
        (void)result->to_json();
    }
    return 0;
}
