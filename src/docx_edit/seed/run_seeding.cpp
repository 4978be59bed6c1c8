#include "docx_edit/seed/run_seeding.hpp"

#include "docx_edit/seed/formatting_merge.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_edit::seed {

namespace {

void flag_inherited(RunMarks& marks, std::string_view name) {
    for (RunMark& mark : marks) {
        if (mark.name != name) continue;
        mark.attributes.emplace_back("inheritedHyperlink", JsonValue(true));
        return;
    }
}

}  // namespace

bool is_hyperlink_style(std::string_view name) {
    return platform::equals_ignoring_ascii_case(name, "hyperlink") ||
           platform::equals_ignoring_ascii_case(name, "FollowedHyperlink");
}

RunMarks run_marks(const JsonValue& run, const JsonValue* base, const StylesById& styles) {
    const JsonValue* own = member(run, "formatting");
    const auto style_id = text_member(own, "styleId");
    const JsonValue* style = nullptr;
    if (style_id)
        if (auto found = styles.find(*style_id); found != styles.end()) style = &found->second;
    const JsonValue* style_rpr = member(style, "rPr");
    const std::optional<JsonValue> with_style = merge_run_formatting(base, style_rpr);
    const std::optional<JsonValue> merged = merge_run_formatting(ptr(with_style), own);
    RunMarks marks = run_formatting_attributes(ptr(merged));

    const auto style_name = text_member(style, "name");
    const bool hyperlink_styled = style_id && (is_hyperlink_style(*style_id) ||
                                               (style_name && is_hyperlink_style(*style_name)));
    if (hyperlink_styled) {
        const bool style_object = style_rpr && style_rpr->is_object();
        if (!member(own, "color") && style_object && member(style_rpr, "color"))
            flag_inherited(marks, "textColor");
        if (!member(own, "underline") && style_object && member(style_rpr, "underline"))
            flag_inherited(marks, "underline");
    }
    return marks;
}

SeedItems seed_run_content(const JsonValue& content, const RunMarks& marks,
                           std::optional<std::string> comment_id, const JsonTextMap* text_map) {
    (void)text_map;
    SeedItems items;
    const auto type = text_member(&content, "type");
    if (!type) return items;
    auto text = [&](std::string value) {
        items.push_back(text_item(std::move(value), marks, std::move(comment_id)));
    };
    if (*type == "text") {
        if (const auto value = text_member(&content, "text"); value && !value->empty())
            text(std::string(*value));
    } else if (*type == "tab") {
        text("\t");
    } else if (*type == "softHyphen") {
        text("\u00AD");
    } else if (*type == "noBreakHyphen") {
        text("\u2011");
    }
    return items;
}

SeedItems seed_run(const JsonValue& run, const JsonValue* base, const StylesById& styles,
                   std::optional<std::string> comment_id, const RunMarks& extra_marks,
                   const JsonTextMap& text_map) {
    RunMarks marks = run_marks(run, base, styles);
    marks.insert(marks.end(), extra_marks.begin(), extra_marks.end());
    SeedItems items;
    for (const JsonValue& content : array_items(member(run, "content"))) {
        SeedItems made = seed_run_content(content, marks, comment_id, &text_map);
        for (SeedItem& item : made) items.push_back(std::move(item));
    }
    return items;
}

}  // namespace docx_edit::seed
