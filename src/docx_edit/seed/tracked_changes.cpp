#include "docx_edit/seed/tracked_changes.hpp"

#include "docx_edit/seed/value_texts.hpp"

namespace docx_edit::seed {

namespace {

std::optional<std::string> stamp_text(const JsonValue* value) {
    if (!value) return std::nullopt;
    if (value->is_string() && !value->as_string().empty()) return std::string(value->as_string());
    if (value->is_number()) return number_to_attribute_text(*value);
    return std::nullopt;
}

}  // namespace

TrackedInlineInfo read_tracked_inline_info(const JsonValue& change) {
    TrackedInlineInfo info;
    const auto type = text_member(&change, "type");
    info.kind = type == "insertion"  ? TrackedInlineKind::Insertion
                : type == "moveFrom" ? TrackedInlineKind::MoveFrom
                : type == "moveTo"   ? TrackedInlineKind::MoveTo
                                     : TrackedInlineKind::Deletion;
    const JsonValue* stamp = member(change, "info");
    if (stamp && stamp->is_object()) {
        info.id = stamp_text(member(stamp, "id"));
        info.author = stamp_text(member(stamp, "author"));
        info.date = stamp_text(member(stamp, "date"));
    }
    return info;
}

}  // namespace docx_edit::seed
