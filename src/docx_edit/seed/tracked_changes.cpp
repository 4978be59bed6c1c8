/*
 * Turns tracked insertions, deletions and moves into the marks and items the seed uses, from
 * either a change's JSON form or its parsed record. tracked_change_mark builds the "insertion" or
 * "deletion" mark, and tracked_change_items puts that one mark on every item of a change's
 * content. The info readers reduce a change's stamp to texts, which move_key joins so the two
 * halves of a move can be matched. Both forms pass their stamps through stamp_text, so a record's
 * numeric id and a JSON id read alike.
 */
#include "docx_edit/seed/tracked_changes.hpp"

#include "docx_edit/seed/field_records.hpp"
#include "docx_edit/seed/run_seeding.hpp"
#include "docx_edit/seed/value_texts.hpp"
#include "docx_parse/model_json/paragraph_json.hpp"
#include "platform/json/codec.hpp"

namespace docx_edit::seed {

namespace {

// An empty string counts as absent, so it never differs from a missing stamp member. A number
// takes its attribute text, e.g. 3.0 gives "3". Booleans, null and containers are absent.
std::optional<std::string> stamp_text(const JsonValue* value) {
    if (!value) return std::nullopt;
    if (value->is_string() && !value->as_string().empty()) return std::string(value->as_string());
    if (value->is_number()) return number_to_attribute_text(*value);
    return std::nullopt;
}

std::optional<std::string> stamp_text(const JsonValue& value) {
    return stamp_text(&value);
}

bool is_move(TrackedInlineKind kind) {
    return kind == TrackedInlineKind::MoveFrom || kind == TrackedInlineKind::MoveTo;
}

}  // namespace

RunMark tracked_change_mark(TrackedInlineKind kind, JsonValue id, JsonValue author,
                            JsonValue date) {
    // MoveTo marks as an insertion and MoveFrom as a deletion; isMovePair then tells a move's
    // halves from plain changes.
    const bool inserted = kind == TrackedInlineKind::Insertion || kind == TrackedInlineKind::MoveTo;
    return RunMark{inserted ? "insertion" : "deletion",
                   {{"revisionId", std::move(id)},
                    {"author", std::move(author)},
                    {"date", std::move(date)},
                    {"isMovePair", JsonValue(is_move(kind))}}};
}

RunMark tracked_change_mark(const docx_parse::TrackedInline& change) {
    const docx_parse::TrackedChangeInfo& info = change.info;
    // The record's id becomes a JSON number and an absent date becomes null, matching what the
    // JSON path passes for missing members.
    return tracked_change_mark(change.type, platform::json::F64.to_value(info.id),
                               JsonValue(info.author.view()),
                               info.date ? JsonValue(info.date->view()) : JsonValue());
}

TrackedInlineInfo tracked_inline_info(const docx_parse::TrackedInline& change) {
    TrackedInlineInfo info;
    info.kind = change.type;
    info.id = stamp_text(platform::json::F64.to_value(change.info.id));
    // The author passes through stamp_text as in the JSON form, so an empty author is absent.
    info.author = stamp_text(JsonValue(change.info.author.view()));
    if (change.info.date) info.date = stamp_text(JsonValue(change.info.date->view()));
    return info;
}

std::string move_key(const TrackedInlineInfo& info) {
    // Example: a MoveTo with id "5", author "A" and no date gives "ins", "\x01", "5", "\x01", "A",
    // "\x01". The separator keeps ids "12" with author "3" apart from id "1" with author "23".
    std::string key = info.kind == TrackedInlineKind::MoveTo ? "ins" : "del";
    for (const auto* part : {&info.id, &info.author, &info.date}) {
        key += '\x01';
        key += part->value_or("");
    }
    return key;
}

SeedItems tracked_change_items(const JsonValue& change, const JsonValue* base,
                               const StylesById& styles,
                               const std::optional<std::string>& comment_id) {
    // Anything but a known kind marks as a deletion.
    const auto kind = tracked_inline_kind(change).value_or(TrackedInlineKind::Deletion);
    // A non-object "info" counts as none, so every stamp member of the mark is null.
    const JsonValue* given = member(change, "info");
    const JsonValue* info = given && given->is_object() ? given : nullptr;
    // One mark list serves every run and field of the change.
    const RunMarks marks = {tracked_change_mark(kind, copy_or_null(member(info, "id")),
                                                copy_or_null(member(info, "author")),
                                                copy_or_null(member(info, "date")))};
    SeedItems items;
    for (const JsonValue& element : array_items(member(change, "content"))) {
        // Runs receive comment_id through seed_run. Link items get it set below, and only when one
        // is given.
        if (has_type(&element, "run")) {
            for (SeedItem& item : seed_run(element, base, styles, comment_id, marks))
                items.push_back(std::move(item));
            continue;
        }
        // A field inserted or deleted with its change shows or hides its
        // result as the change's text does: one item, as in a paragraph.
        if (is_field_item_element(element)) {
            items.push_back(field_item(element, base, marks));
            continue;
        }
        // Every element that is neither a run nor a field item goes to hyperlink_items, including
        // a complex field that fails is_field_item_element.
        for (SeedItem& item : hyperlink_items(element, base, styles, marks)) {
            if (comment_id) item.comment_id = comment_id;
            items.push_back(std::move(item));
        }
    }
    return items;
}

bool is_field_item_element(const JsonValue& element) {
    if (has_type(&element, "simpleField")) return true;
    if (!has_type(&element, "complexField")) return false;
    const JsonValue* characters = member(element, "characterRuns");
    // Example: begin and end both present, or neither, makes an item. Begin alone makes one only
    // with a non-empty fieldResult.
    const bool ends_outside = member(characters, "begin") && !member(characters, "end");
    return !ends_outside || !array_items(member(element, "fieldResult")).empty();
}

bool makes_field_item(const docx_parse::ComplexField& field) {
    // The record mirror of is_field_item_element; a field with no characterRuns counts as ending
    // inside.
    const bool ends_outside =
        field.characterRuns && field.characterRuns->begin && !field.characterRuns->end;
    return !ends_outside || !field.fieldResult.empty();
}

std::optional<TrackedInlineKind> tracked_inline_kind(const JsonValue& item) {
    const auto type = text_member(&item, "type");
    // An absent or non-text "type" gives nothing, as does a word TRACKED_INLINE_KIND does not
    // find.
    return type ? docx_parse::TRACKED_INLINE_KIND.find(*type) : std::nullopt;
}

TrackedInlineInfo read_tracked_inline_info(const JsonValue& change) {
    TrackedInlineInfo info;
    info.kind = tracked_inline_kind(change).value_or(TrackedInlineKind::Deletion);
    const JsonValue* stamp = member(change, "info");
    // When "info" is missing or not an object, id, author and date all stay absent.
    if (stamp && stamp->is_object()) {
        info.id = stamp_text(member(stamp, "id"));
        info.author = stamp_text(member(stamp, "author"));
        info.date = stamp_text(member(stamp, "date"));
    }
    return info;
}

}  // namespace docx_edit::seed
