#include "docx_edit/seed/break_positions.hpp"

#include "docx_edit/seed/run_seeding.hpp"

namespace docx_edit::seed {

std::optional<BreakKind> break_kind(const JsonValue& content) {
    if (!has_type(&content, "break")) return std::nullopt;
    const auto kind = text_member(&content, "breakType");
    if (kind == "page") return BreakKind::Page;
    if (kind == "column") return BreakKind::Column;
    return std::nullopt;
}

std::uint64_t run_breaks(const JsonValue& run, std::uint64_t base, BreakPlace place,
                         const std::optional<TrackedInlineInfo>& revision,
                         const JsonTextMap& text_map, std::vector<BreakRecord>& out) {
    std::uint64_t count = 0;
    for (const JsonValue& content : array_items(member(run, "content"))) {
        if (const auto kind = break_kind(content)) {
            out.push_back(BreakRecord{std::nullopt, revision, base + count, *kind, place});
            continue;
        }
        count += seed_run_content(content, {}, std::nullopt, &text_map).size();
    }
    return count;
}

void collect_breaks(const JsonValue& node, std::uint64_t base, const StyleContext& styles,
                    const JsonTextMap& text_map, std::vector<BreakRecord>& out, bool outermost) {
    (void)styles;
    (void)outermost;
    if (has_type(&node, "run"))
        run_breaks(node, base, BreakPlace::ParagraphContent, std::nullopt, text_map, out);
}

}  // namespace docx_edit::seed
