#include "docx_edit/seed/inline_content.hpp"

#include <algorithm>

#include "docx_edit/seed/break_positions.hpp"
#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/paragraph_attributes.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/value_texts.hpp"

namespace docx_edit::seed {

namespace {

// The paragraph-mark attributes as the record carries them: identity keys
// left to the paragraph seeding, nulls dropped, two keys renamed.
AttributeMap paragraph_mark_attributes(AttributeMap map) {
    AttributeMap out;
    for (auto& m : map) {
        if (m.value.is_null() || m.key == "paraId" || m.key == "textId" ||
            m.key == "numPrFromStyle" || m.key == "renderedPageBreakBefore")
            continue;
        std::string key = m.key == "styleId"              ? std::string("pStyle")
                          : m.key == "_sectionProperties" ? std::string("sectPr")
                                                          : std::move(m.key);
        out.insert_or_assign(std::move(key), json_to_attribute_value(std::move(m.value)));
    }
    return out;
}

}  // namespace

InlineSeedResult seed_inline_content(const JsonValue& paragraph, const StyleContext& styles,
                                     const JsonTextMap& text_map) {
    InlineSeedResult result;
    std::optional<JsonValue> base;
    if (styles.has_styles)
        base = styles.resolved(text_member(member(&paragraph, "formatting"), "styleId")).run;

    std::vector<std::string> open_comments;
    std::vector<std::uint32_t> item_counts;
    for (const JsonValue& element : array_items(member(paragraph, "content"))) {
        const std::size_t start = result.items.size();
        std::optional<std::string> comment_id;
        if (!open_comments.empty()) comment_id = open_comments.front();
        const auto type = text_member(&element, "type");
        if (type == "run") {
            SeedItems items =
                seed_run(element, ptr(base), styles.styles_by_id, comment_id, {}, text_map);
            for (SeedItem& item : items) result.items.push_back(std::move(item));
        } else if (type == "commentRangeStart" || type == "commentRangeEnd") {
            if (const JsonValue* id = member(element, "id")) {
                std::string text = json_scalar_to_attribute_text(*id);
                if (type == "commentRangeEnd")
                    std::erase(open_comments, text);
                else if (std::ranges::find(open_comments, text) == open_comments.end())
                    open_comments.push_back(std::move(text));
            }
        }
        collect_breaks(element, start, styles, text_map, result.break_records, true);
        item_counts.push_back(static_cast<std::uint32_t>(result.items.size() - start));
    }
    result.paragraph_attributes = paragraph_mark_attributes(
        paragraph_attributes(paragraph, styles, result.items, item_counts, std::nullopt));
    return result;
}

}  // namespace docx_edit::seed
