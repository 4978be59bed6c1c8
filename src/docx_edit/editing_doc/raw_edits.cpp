/*
 * Applies a story's raw edits inside one transaction: text inserts, deletions, formatting, record
 * inserts, record field sets and comment writes. apply_raw_edits walks the edits in order. Inserts
 * that continue where the previous insert ended gather into an InsertBatch, which is applied to
 * the story as a single delta. Any other edit first flushes the batch and then runs alone. Fields
 * of batched records move into the embeds the delta returns. write_seeded_records checks every
 * story's writes before opening its transaction, applies them story by story, and drops the
 * identity index after success.
 */
#include "docx_edit/editing_doc/raw_edits.hpp"

#include <algorithm>
#include <limits>
#include <map>

#include "docx_edit/content_controls/control_state.hpp"
#include "docx_edit/editing_doc/comment_records.hpp"
#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/seed/crdt_values.hpp"
#include "platform/core/saturating.hpp"
#include "platform/unicode/utf16_units.hpp"

namespace docx_edit {

namespace crdt = platform::crdt;
namespace sw = seed::story_write;

namespace {

constexpr std::uint32_t U32_MAX = std::numeric_limits<std::uint32_t>::max();

// The record fields that make up a content control's state.
using ControlState = platform::crdt::ValueMap;
// "_kind" is among these keys, so a change of kind counts as a change of control state.
constexpr const char* CONTROL_KEYS[] = {"value", "sdtType", "propertiesJson", "_kind", "content"};
// Fields on paragraph marks that set_record_field refuses to set directly.
constexpr std::string_view MANAGED_PARAGRAPH_KEYS[] = {"paraOrigin", "ooxmlParaId", "sourceParaId"};

// Summed in 64 bits and clamped, so 0xFFFFFFF0 plus 0x20 reports U32_MAX rather than wrapping to
// 0x10; the result is used only in error reports, and the bound checks do their own 64-bit sum.
std::uint32_t range_end(std::uint32_t start, std::uint32_t length) {
    const std::uint64_t end = std::uint64_t{start} + length;
    return end > U32_MAX ? U32_MAX : static_cast<std::uint32_t>(end);
}

// The UTF-16 length of UTF-8 text, clamped to 32 bits; used when an insert carries no unit count
// of its own.
std::uint32_t text_units(std::string_view text) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(platform::unicode::utf16_length(text), U32_MAX));
}

bool is_control_key(std::string_view key) {
    return std::ranges::find(CONTROL_KEYS, key) != std::end(CONTROL_KEYS);
}

// A record's control state as written, with its kind.
ControlState inserted_control_state(const sw::InsertRecord& record) {
    ControlState state;
    for (const auto& [key, value] : record.fields)
        if (is_control_key(key)) state.insert_or_assign(key, value);
    // Set after the fields, so the record's own kind replaces any "_kind" field.
    state.insert_or_assign("_kind", crdt::Value(record.kind));
    return state;
}

// Only a record holding a value or nested content can hold a control's
// text: any other record passes the write's check without its state made.
bool may_hold_control_text(const sw::InsertRecord& record) {
    return std::ranges::any_of(record.fields, [](const auto& field) {
        return field.first == "value" || field.first == "content";
    });
}

// A key the record lacks is left out rather than stored as null, matching how a null edit erases
// the key from the state it is compared with.
ControlState stored_control_state(const crdt::MapRef& record) {
    ControlState state;
    for (const char* key : CONTROL_KEYS)
        if (const crdt::Value* value = record.get_value(key)) state.emplace(key, *value);
    return state;
}

// Fields in strictly ascending key order, "_kind" not among them, as the
// seed writes them: each key is new to a map holding only its kind.
bool fields_are_distinct(const std::vector<std::pair<std::string, crdt::Value>>& fields) {
    // For example, keys a, b, c pass, while a, a or b, a fail, as does any "_kind" field, since
    // set_fields writes the kind first.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].first == "_kind" || (i > 0 && !(fields[i - 1].first < fields[i].first)))
            return false;
    return true;
}

// The record's fields, keys and values, move into the new embed's map.
void set_fields(crdt::Transaction& txn, const crdt::MapRef& map, sw::InsertRecord& record) {
    // Room for every field plus the kind.
    map.reserve(record.fields.size() + 1);
    const bool paragraph_mark = record.kind == PILCROW_KIND;
    // The kind goes in first; set_absent is used only where each key is known to be new to the
    // fresh embed.
    map.set_absent(txn, "_kind", crdt::Value(std::move(record.kind)));
    // When keys repeat or "_kind" appears among them, plain set is used for every field, so later
    // values land on keys already written.
    const bool distinct = fields_are_distinct(record.fields);
    for (auto& [key, value] : record.fields) {
        // On a paragraph mark, fields the seed predicate rejects are not written.
        if (paragraph_mark && !seed::identity_attribute_is_kept(key, value)) continue;
        if (distinct)
            map.set_absent(txn, std::move(key), std::move(value));
        else
            map.set(txn, key, std::move(value));
    }
}

// Runs of inserts at contiguous offsets, applied to the story as one delta;
// the edits' texts and attributes move into it.
class InsertBatch {
  public:
    bool joins(const crdt::TextRef& text, std::uint32_t offset) const {
        // An active batch takes only an insert at the exact offset where its last one ended; an
        // empty batch takes any valid insertion point.
        return active_ ? offset == next_offset_ : is_valid_insertion_point(text, offset);
    }

    void add_text(sw::InsertText& edit) {
        start(edit.offset);
        // A given unit count is used as is; otherwise the text is measured.
        const std::uint32_t units = edit.units ? *edit.units : text_units(edit.text);
        next_offset_ = edit.offset + units;
        // The story takes the count along, so as not to count the text again.
        auto* last = delta_.empty() ? nullptr : std::get_if<crdt::TextRef::Insert>(&delta_.back());
        // Consecutive texts with equal attributes merge into one insert op: "ab" at offset 5 then
        // "cd" at 7 become one insert of "abcd" with 4 units.
        if (last && last->attrs == edit.attributes) {
            last->text += edit.text;
            last->units = platform::saturating_add<std::uint32_t>(last->units, units);
        } else {
            delta_.emplace_back(
                crdt::TextRef::Insert{std::move(edit.text), std::move(edit.attributes), units});
        }
    }

    void add_record(sw::InsertRecord& edit) {
        start(edit.offset);
        // The embed's map is filled only after the delta is applied, from the records kept in
        // order alongside.
        delta_.emplace_back(crdt::TextRef::InsertEmbed{std::move(edit.attributes)});
        // Holds a pointer into the caller's edit list, which must stay in place until the flush.
        records_.push_back(&edit);
        next_offset_ = edit.offset + 1;
    }

    // A batch this long is applied before it grows further: the same inserts
    // in the same order, while what they free is still in the cache. Text
    // after a record never joins what came before it, so a record ends a
    // batch with no change to the items written.
    bool full() const { return delta_.size() >= MOST_OPS; }

    std::expected<void, EditOpError> flush(crdt::Transaction& txn, const crdt::TextRef& text) {
        if (!active_) return {};
        active_ = false;
        auto embeds = text.apply_delta(txn, std::move(delta_));
        // The new embeds come back in delta order and are paired by index with records_; a failed
        // apply or a count mismatch is reported as out of story at the batch's first offset.
        if (!embeds || embeds->size() != records_.size())
            return std::unexpected(EditOpError::IndexOutOfStory{start_offset_, text.len()});
        for (std::size_t i = 0; i < records_.size(); ++i) {
            set_fields(txn, (*embeds)[i], *records_[i]);
            // The fields were moved out; clearing leaves the spent record holding nothing.
            records_[i]->fields = {};
        }
        delta_.clear();
        records_.clear();
        return {};
    }

  private:
    static constexpr std::size_t MOST_OPS = 256;

    void start(std::uint32_t offset) {
        if (active_) return;
        active_ = true;
        start_offset_ = offset;
        // A batch begins with a Retain of its start offset, so its inserts land there; a batch at
        // offset 0 needs none.
        if (offset > 0) delta_.emplace_back(crdt::TextRef::Retain{offset, {}});
    }

    std::vector<crdt::TextRef::DeltaOp> delta_;
    std::vector<sw::InsertRecord*> records_;
    bool active_ = false;
    std::uint32_t start_offset_ = 0;
    std::uint32_t next_offset_ = 0;
};

// The record whose chunk starts exactly at the offset.
std::optional<crdt::MapRef> record_at(const crdt::TextRef& text, std::uint32_t offset) {
    // Sums UTF-16 lengths from the start, a record counting 1. For chunks "abc" and then a record,
    // offset 3 yields the record, and offset 2 yields none because the position jumps from 0 to 3.
    std::uint64_t position = 0;
    for (const auto& chunk : text.chunks()) {
        if (position == offset) {
            if (const auto* map = std::get_if<crdt::MapRef>(&chunk.content)) return *map;
            return std::nullopt;
        }
        if (position > offset) return std::nullopt;
        const auto* t = std::get_if<std::string>(&chunk.content);
        position += t ? platform::unicode::utf16_length(*t) : 1;
    }
    return std::nullopt;
}

std::expected<void, EditOpError> set_record_field(crdt::Transaction& txn, const crdt::TextRef& text,
                                                  const sw::SetRecordField& edit) {
    // No record starting there, including an offset inside text, is reported as out of story.
    const auto record = record_at(text, edit.offset);
    if (!record) return std::unexpected(EditOpError::IndexOutOfStory{edit.offset, text.len()});
    const crdt::Value* kind = record->get_value("_kind");
    const bool paragraph_mark = kind && kind->as_string() && *kind->as_string() == PILCROW_KIND;
    // Managed keys are refused only on paragraph marks; other records accept them.
    if (paragraph_mark &&
        std::ranges::find(MANAGED_PARAGRAPH_KEYS, edit.key) != std::end(MANAGED_PARAGRAPH_KEYS))
        return std::unexpected(EditOpError::ManagedProperty{edit.key});
    // Keys outside the control state are written as given, with no check.
    if (!is_control_key(edit.key)) {
        record->set(txn, edit.key, edit.value);
        return {};
    }
    const ControlState before = stored_control_state(*record);
    ControlState after = before;
    // A null value removes the key from the state being compared, as if the field were cleared.
    if (edit.value.is_null())
        after.erase(edit.key);
    else
        after.insert_or_assign(edit.key, edit.value);
    bool drop_value = false;
    // Only when the record holds a real value and the edit touches another key is a change of type
    // or kind looked for.
    if (const auto held = before.find("value"); held != before.end() && !held->second.is_null() &&
                                                !held->second.is_undefined() &&
                                                edit.key != "value") {
        auto kind_text = [](const ControlState& s) -> std::optional<std::string> {
            auto found = s.find("_kind");
            if (found == s.end() || !found->second.as_string()) return std::nullopt;
            return std::string(*found->second.as_string());
        };
        // A change of sdtType or kind drops the held value, both from the state compared and,
        // after the write, from the record.
        if (control_sdt_type(before) != control_sdt_type(after) ||
            kind_text(before) != kind_text(after)) {
            after.erase("value");
            drop_value = true;
        }
    }
    // If the check fails, nothing is written.
    if (!control_state_includes(before, after))
        return std::unexpected(EditOpError::TextControlContent{});
    record->set(txn, edit.key, edit.value);
    // Removed after the set, so a control whose type or kind changed is left with no value.
    if (drop_value) record->remove(txn, "value");
    return {};
}

std::expected<void, EditOpError> apply_alone(EditingDoc& doc, crdt::Transaction& txn,
                                             std::string_view story, const crdt::TextRef& text,
                                             RawEdit& edit) {
    // Read once before the edit and used in every bound check and error.
    const std::uint32_t length = text.len();
    const auto out_of_story = [&](std::uint32_t index) {
        return std::unexpected(EditOpError::IndexOutOfStory{index, length});
    };
    if (const auto* insert = std::get_if<sw::InsertText>(&edit)) {
        if (insert->offset > length ||
            !text.insert(txn, insert->offset, insert->text, insert->attributes))
            return out_of_story(insert->offset);
    } else if (const auto* remove = std::get_if<sw::DeleteRange>(&edit)) {
        const std::uint32_t end = range_end(remove->start, remove->length);
        // Checked in 64 bits: start 10 and length 5 on a story of 12 units fails and reports end
        // 15.
        if (std::uint64_t{remove->start} + remove->length > length) return out_of_story(end);
        if (!text.remove_range(txn, remove->start, remove->length)) return out_of_story(end);
    } else if (const auto* format = std::get_if<sw::FormatRange>(&edit)) {
        const std::uint32_t end = range_end(format->start, format->length);
        if (std::uint64_t{format->start} + format->length > length) return out_of_story(end);
        // An empty range succeeds without touching the story, but only after the bound check.
        if (format->length == 0) return {};
        if (!text.format(txn, format->start, format->length, format->attributes))
            return out_of_story(end);
    } else if (auto* record = std::get_if<sw::InsertRecord>(&edit)) {
        if (record->offset > length) return out_of_story(record->offset);
        // Unlike a batched record, a lone record is inserted and filled at once.
        auto map = text.insert_embed(txn, record->offset, record->attributes);
        if (!map) return out_of_story(record->offset);
        set_fields(txn, *map, *record);
    } else if (const auto* field = std::get_if<sw::SetRecordField>(&edit)) {
        return set_record_field(txn, text, *field);
    } else if (const auto* comment = std::get_if<sw::PutComment>(&edit)) {
        return put_comment(txn, doc.comments(), story, text, *comment);
    } else if (const auto* removal = std::get_if<sw::RemoveComment>(&edit)) {
        return remove_comment(txn, doc.comments(), removal->id);
    }
    return {};
}

}  // namespace

// Each inserted record that could hold control text must have a state that control_state_includes
// accepts over an empty state; the first that fails ends the check with TextControlContent.
std::expected<void, EditOpError> check_seeded_writes(std::span<const RawEdit> edits) {
    const ControlState empty;
    for (const RawEdit& edit : edits)
        if (const auto* record = std::get_if<sw::InsertRecord>(&edit);
            record && may_hold_control_text(*record))
            if (!control_state_includes(empty, inserted_control_state(*record)))
                return std::unexpected(EditOpError::TextControlContent{});
    return {};
}

bool is_valid_insertion_point(const crdt::TextRef& text, std::uint32_t offset) {
    // A valid point lies within the story and on a character boundary, so an insert never lands
    // inside a character.
    return offset <= text.len() && text.is_char_boundary(offset);
}

std::expected<void, EditOpError> apply_raw_edits(EditingDoc& doc, crdt::Transaction& txn,
                                                 std::string_view story, std::span<RawEdit> edits) {
    auto found = doc.story_text(story);
    // A missing story is an error rather than an empty write.
    if (!found) return std::unexpected(EditOpError::StoryNotFound{std::string(story)});
    return apply_raw_edits(doc, txn, story, *found, edits);
}

std::expected<void, EditOpError> apply_raw_edits(EditingDoc& doc, crdt::Transaction& txn,
                                                 std::string_view story, const crdt::TextRef& text,
                                                 std::span<RawEdit> edits) {
    // Order is kept: the batch is flushed before any edit that does not join it, so that edit sees
    // the batched inserts applied.
    InsertBatch batch;
    for (RawEdit& edit : edits) {
        auto* insert = std::get_if<sw::InsertText>(&edit);
        auto* record = std::get_if<sw::InsertRecord>(&edit);
        // Inserts at 0 (3 units) and then at 3 join one batch; an insert at 1 then flushes it and
        // is applied alone, and the next insert may start a fresh batch at any valid point.
        if (insert && batch.joins(text, insert->offset)) {
            batch.add_text(*insert);
            continue;
        }
        if (record && batch.joins(text, record->offset)) {
            batch.add_record(*record);
            // Fullness is checked only after a record is added.
            if (batch.full()) TDX_TRY_VOID(batch.flush(txn, text));
            continue;
        }
        TDX_TRY_VOID(batch.flush(txn, text));
        TDX_TRY_VOID(apply_alone(doc, txn, story, text, edit));
    }
    // The last batch is written only here, after the loop.
    return batch.flush(txn, text);
}

std::expected<void, EditOpError> EditingDoc::write_seeded_records(
    std::span<const seed::StoryWrites> stories, EditOrigin origin) {
    // Copied so the other overload can move texts and fields out of its own list.
    return write_seeded_records(std::vector<seed::StoryWrites>(stories.begin(), stories.end()),
                                origin);
}

std::expected<void, EditOpError> EditingDoc::write_seeded_records(
    std::vector<seed::StoryWrites>&& stories, EditOrigin origin) {
    // Every story is checked before the transaction opens, so a rejected control write stops the
    // call before any story is written.
    for (const seed::StoryWrites& story : stories) TDX_TRY_VOID(check_seeded_writes(story.writes));
    std::expected<void, EditOpError> result;
    {
        // One transaction for every story, closed at the end of the block whether or not a story
        // failed.
        auto txn = transact(origin);
        for (seed::StoryWrites& story : stories) {
            result = apply_raw_edits(*this, txn, story.story, story.writes);
            if (!result) break;
            // Written: what the list still holds is spent.
            std::vector<RawEdit>().swap(story.writes);
        }
    }
    // Dropped only after a successful write, so the index is rebuilt from the new content when
    // next needed.
    if (result) discard_identity_index();
    return result;
}

}  // namespace docx_edit
