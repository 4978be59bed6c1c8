/*
 * Deletes a range of a story, either outright or as a tracked change, working from the chunks the
 * caller read for that range. delete_range collects the paragraph marks that start inside the
 * range and saves the first one's paraId and plain entries. It then removes the content without
 * touching the story's final mark, and writes the saved identity onto the mark that now closes the
 * merged paragraph. mark_range_deleted walks the chunks from last to first and tags content and
 * non-final marks with `del`. It removes outright only text that the same author inserted as a
 * tracked change.
 */
#include "docx_edit/ops/text_delete.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace docx_edit {

using platform::crdt::MapRef;
using platform::crdt::TextRef;
using platform::crdt::Value;

namespace {

// An empty or reversed range does nothing, so callers may pass f + 1 == end or start == f without
// checking. A failed removal becomes InvalidRange with the requested bounds.
std::expected<void, EditOpError> remove(platform::crdt::Transaction& txn, const TextRef& text,
                                        std::uint32_t start, std::uint32_t end) {
    if (start >= end) return {};
    if (!text.remove_range(txn, start, end - start))
        return std::unexpected(EditOpError::InvalidRange{start, end});
    return {};
}

// There is no empty-range guard here. Callers pass only a clipped from < to, or the one-unit span
// of a mark.
std::expected<void, EditOpError> set_attribute(platform::crdt::Transaction& txn,
                                               const TextRef& text, std::uint32_t start,
                                               std::uint32_t end, const char* key,
                                               const Value& value) {
    if (!text.format(txn, start, end - start, {{key, value}}))
        return std::unexpected(EditOpError::InvalidRange{start, end});
    return {};
}

// What a paragraph carries across a merge: its paraId text, which is empty when the mark had none
// or a non-string id, and its plain entries in entry order.
struct SavedIdentity {
    std::string para_id;
    std::vector<std::pair<std::string, Value>> plain;
};

SavedIdentity save_identity(const MapRef& mark) {
    SavedIdentity saved;
    if (const Value* id = mark.get_value("paraId"); id && id->as_string())
        saved.para_id = *id->as_string();
    // Only entries that keep_plain_attribute accepts are taken, so the variant always holds a
    // Value when std::get reads it.
    for (auto& [key, value] : mark.entries())
        if (keep_plain_attribute(key, value))
            saved.plain.emplace_back(key, std::get<Value>(std::move(value)));
    return saved;
}

void take_identity(platform::crdt::Transaction& txn, const MapRef& target,
                   const SavedIdentity& saved) {
    // When the target already has the saved paraId it is left as it is. For example, when the only
    // removed mark is the final mark itself, it keeps its own identity and properties.
    if (const Value* id = target.get_value("paraId");
        id && id->as_string() && *id->as_string() == saved.para_id)
        return;
    // Every key but `_kind` is cleared first, so properties the target had and the saved paragraph
    // lacked do not survive.
    for (const std::string& key : target.keys())
        if (key != "_kind") target.remove(txn, key);
    target.set(txn, "paraId", saved.para_id);
    for (const auto& [key, value] : saved.plain) target.set(txn, key, value);
}

// The author's own tracked insertion: an `ins` map whose author matches.
bool inserted_by(const TextChunk& chunk, std::string_view author) {
    const Value* ins = chunk.attribute("ins");
    // A missing, null or non-map `ins` counts as inserted by nobody, so that chunk is marked
    // rather than removed.
    if (!ins || !ins->as_map()) return false;
    const auto& map = *ins->as_map();
    auto found = map.find("author");
    return found != map.end() && found->second.as_string() && *found->second.as_string() == author;
}

}  // namespace

bool keep_plain_attribute(std::string_view key, const platform::crdt::Out& value) {
    // paraId is copied separately by take_identity, and `_kind` is never cleared there, so both
    // are excluded here.
    return key != "paraId" && key != "_kind" && std::holds_alternative<Value>(value);
}

std::expected<void, EditOpError> delete_range(platform::crdt::Transaction& txn, const TextRef& text,
                                              std::uint32_t start, std::uint32_t end,
                                              std::span<const TextChunk> chunks) {
    std::vector<ParagraphMarkAt> marks;
    // Only marks whose single unit lies in [start, end) go with the deletion; a mark before start
    // is untouched.
    for (const TextChunk& chunk : chunks)
        if (chunk.is_paragraph_mark() && chunk.start >= start && chunk.start < end)
            marks.push_back({chunk.start, *chunk.record});
    // This is read before anything is removed, so its offset is on the same scale as the chunks'
    // offsets.
    const std::optional<ParagraphMarkAt> final_mark = final_paragraph_mark(text);
    std::optional<SavedIdentity> saved;
    // Only the first removed mark's identity is kept. Deleting from paragraph A through B into C
    // gives the surviving mark A's paraId and plain properties.
    if (!marks.empty()) saved = save_identity(marks.front().record);

    std::optional<MapRef> target;
    // A final mark inside the range is kept. With start 10, end 30 and the mark at 20, [21, 30)
    // goes first and then [10, 20), which leaves the mark at 10 as the target.
    if (final_mark && final_mark->offset >= start && final_mark->offset < end) {
        // Removing the tail first keeps the head's offsets valid.
        const std::uint32_t f = final_mark->offset;
        TDX_TRY_VOID(remove(txn, text, f + 1, end));
        TDX_TRY_VOID(remove(txn, text, start, f));
        target = final_mark->record;
    } else {
        TDX_TRY_VOID(remove(txn, text, start, end));
        if (saved) {
            // The chunks are read again after the removal, so their offsets are post-deletion. The
            // first mark at or after start closes the paragraph the deletion merged into. If no
            // such mark exists, no identity moves.
            for (const TextChunk& chunk : all_chunks(text)) {
                if (chunk.is_paragraph_mark() && chunk.start >= start) {
                    target = *chunk.record;
                    break;
                }
            }
        }
    }
    // Without saved there was no removed mark, so no paragraphs merged and nothing is rewritten.
    if (saved && target) take_identity(txn, *target, *saved);
    return {};
}

std::expected<void, EditOpError> mark_range_deleted(platform::crdt::Transaction& txn,
                                                    const TextRef& text, std::string_view author,
                                                    const Value& revision, std::uint32_t start,
                                                    std::uint32_t end,
                                                    std::span<const TextChunk> chunks) {
    const std::optional<ParagraphMarkAt> final_mark = final_paragraph_mark(text);
    // From the end, so removing content leaves the chunks still to visit
    // where they were.
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
        // Each chunk is clipped to the range. A text chunk at 5..15 against [8, 20) gives 8..15,
        // and a chunk outside the range gives from >= to and is skipped.
        const std::uint32_t from = std::max(start, chunk->start);
        const std::uint32_t to = std::min(end, chunk->end());
        if (from >= to) continue;
        // A mark is one unit. Its span gets `del`, and its record gets pPrDel with the same
        // revision. The final mark and marks already deleted are skipped, so an earlier revision
        // stays in place.
        if (chunk->is_paragraph_mark()) {
            if (final_mark && final_mark->offset == chunk->start) continue;
            if (chunk->attribute("del")) continue;
            TDX_TRY_VOID(set_attribute(txn, text, chunk->start, chunk->start + 1, "del", revision));
            chunk->record->set(txn, "pPrDel", revision);
            continue;
        }
        // Because later chunks were handled first, this removal shifts no chunk still to visit. It
        // is tested before `del`, so the author's own insertion goes even when it is already
        // marked deleted.
        if (inserted_by(*chunk, author)) {
            TDX_TRY_VOID(remove(txn, text, from, to));
            continue;
        }
        // Text already marked deleted keeps its earlier revision rather than taking this one.
        if (chunk->attribute("del")) continue;
        TDX_TRY_VOID(set_attribute(txn, text, from, to, "del", revision));
    }
    return {};
}

}  // namespace docx_edit
