#include "docx_edit/seed/tracked_changes.hpp"

#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"

namespace docx_edit::seed {

namespace {

std::optional<std::string> stamp_text(const JsonValue* value) {
    if (!value) return std::nullopt;
    if (value->is_string() && !value->as_string().empty()) return std::string(value->as_string());
    if (value->is_number()) return number_to_attribute_text(*value);
    return std::nullopt;
}

}  // namespace

SeedItems tracked_change_items(const JsonValue& change, const JsonValue* base,
                               const StylesById& styles,
                               const std::optional<std::string>& comment_id) {
    const auto kind = tracked_inline_kind(change);
    const bool move = kind == TrackedInlineKind::MoveFrom || kind == TrackedInlineKind::MoveTo;
    const bool inserted = kind == TrackedInlineKind::Insertion || kind == TrackedInlineKind::MoveTo;
    const JsonValue* given = member(change, "info");
    const JsonValue* info = given && given->is_object() ? given : nullptr;
    const RunMarks marks = {RunMark{inserted ? "insertion" : "deletion",
                                    {{"revisionId", copy_or_null(member(info, "id"))},
                                     {"author", copy_or_null(member(info, "author"))},
                                     {"date", copy_or_null(member(info, "date"))},
                                     {"isMovePair", JsonValue(move)}}}};
    SeedItems items;
    for (const JsonValue& element : array_items(member(change, "content"))) {
        if (has_type(&element, "run")) {
            for (SeedItem& item : seed_run(element, base, styles, comment_id, marks))
                items.push_back(std::move(item));
            continue;
        }
        for (SeedItem& item : hyperlink_items(element, base, styles, marks)) {
            if (comment_id) item.comment_id = comment_id;
            items.push_back(std::move(item));
        }
    }
    return items;
}

std::optional<TrackedInlineKind> tracked_inline_kind(const JsonValue& item) {
    const auto type = text_member(&item, "type");
    return type ? docx_parse::TRACKED_INLINE_KIND.find(*type) : std::nullopt;
}

TrackedInlineInfo read_tracked_inline_info(const JsonValue& change) {
    TrackedInlineInfo info;
    info.kind = tracked_inline_kind(change).value_or(TrackedInlineKind::Deletion);
    const JsonValue* stamp = member(change, "info");
    if (stamp && stamp->is_object()) {
        info.id = stamp_text(member(stamp, "id"));
        info.author = stamp_text(member(stamp, "author"));
        info.date = stamp_text(member(stamp, "date"));
    }
    return info;
}

}  // namespace docx_edit::seed
