// Any text through the structured-export reader and the Markdown renderer:
// no crash, no leak, no read past the input, and every rendering within its
// byte limit with its anchors named by its marker comments, in order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "docx_edit/markdown/markdown_renderer.hpp"

namespace {

// The marker comments a Markdown reader sees, in order: "<!-- docx-export:"
// with no escaping backslash before it. Text holding those characters is
// written with its "<" escaped, so it never counts; an unescaped opener that
// is not one whole "<!-- docx-export:{n} -->" comment fails the check.
std::optional<std::vector<std::string_view>> marker_names(std::string_view markdown) {
    constexpr std::string_view OPEN = "<!-- ";
    constexpr std::string_view NAME = "docx-export:";
    constexpr std::string_view CLOSE = " -->";
    std::vector<std::string_view> names;
    for (std::size_t at = markdown.find("<!-- docx-export:"); at != std::string_view::npos;
         at = markdown.find("<!-- docx-export:", at + 1)) {
        std::size_t backslashes = 0;
        while (backslashes < at && markdown[at - 1 - backslashes] == '\\') ++backslashes;
        if (backslashes % 2 == 1) continue;
        const std::size_t name_start = at + OPEN.size();
        std::size_t digits_end = name_start + NAME.size();
        while (digits_end < markdown.size() && markdown[digits_end] >= '0' &&
               markdown[digits_end] <= '9')
            ++digits_end;
        if (digits_end == name_start + NAME.size() ||
            markdown.substr(digits_end, CLOSE.size()) != CLOSE)
            return std::nullopt;
        names.push_back(markdown.substr(name_start, digits_end - name_start));
    }
    return names;
}

bool names_anchors(const std::vector<std::string_view>& names,
                   const std::vector<docx_edit::MarkdownAnchor>& anchors) {
    if (names.size() != anchors.size()) return false;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] != anchors[i].marker) return false;
    return true;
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
        const auto names = marker_names(result->markdown);
        if (!names || !names_anchors(*names, result->anchors)) std::abort();
        // A render that stopped says so last.
        if (!content->truncated && result->truncated &&
            result->diagnostics.back().message != docx_edit::markdown::MARKDOWN_TRUNCATED)
            std::abort();
        (void)result->to_json();
    }
    return 0;
}
