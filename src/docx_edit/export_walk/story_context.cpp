/*
 * Gathers what a walk of one story needs: the accepted paragraph views (and the original views
 * when the walk's view is not the accepted one), the story's chunk index, an outline of paragraph
 * ids, repeats and field-result holders, and, when a cap cuts the story, the ids lying past the
 * cut. Outlines, cut-id sets and resolved sticky positions are cached on the DocumentContext.
 * Omitted source blocks and positioned run items are then matched against the outline. The
 * remaining functions build anchors, emit the omitted blocks before the block they precede, and
 * compare attribute values.
 */
#include "docx_edit/export_walk/story_context.hpp"

#include <algorithm>
#include <bit>
#include <span>

#include <fmt/format.h>

#include "docx_edit/export_walk/emission.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_edit/source/story_names.hpp"
#include "platform/core/string_hash.hpp"
#include "platform/crdt/sticky.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit::walk {

namespace {

// Only embeds and paragraph marks carry records; a plain text chunk gives none.
std::optional<platform::crdt::MapRef> record_of(const StorySpan& span) {
    if (const auto* embed = span.content.embed()) return embed->record;
    if (const auto* mark = span.content.pilcrow()) return mark->record;
    return std::nullopt;
}

// Empty when there is no record or its "_kind" is missing or not a string, so any comparison with
// a kind name then fails.
std::string kind_of(const std::optional<platform::crdt::MapRef>& record) {
    if (!record) return {};
    const Value* kind = record->get_value("_kind");
    return kind && kind->as_string() ? std::string(*kind->as_string()) : std::string();
}

// None when the key is missing or its value is not a string; an empty string comes back as it is.
std::optional<std::string> plain_text(const platform::crdt::MapRef& record, std::string_view key) {
    const Value* value = record.get_value(key);
    if (value == nullptr || !value->as_string()) return std::nullopt;
    return std::string(*value->as_string());
}

// Collects the ids of everything starting at or past end_offset: mark paragraph ids, the "blockId"
// and "story" texts of other records, and a table's source key. build_story_context uses the set
// to tell content dropped by the cap from content lost to an edit, and to treat an id seen both
// before and past the cut as a duplicate.
void collect_cut_ids(const ParagraphIndex& chunks, std::uint32_t end_offset,
                     std::set<std::string, std::less<>>& ids) {
    for (const std::uint32_t at : chunks.record_spans) {
        const StorySpan& span = chunks.spans[at];
        if (span.start < end_offset) continue;
        const auto record = record_of(span);
        if (!record) continue;
        if (const auto* mark = span.content.pilcrow()) {
            // An empty id may still be a text the mark holds.
            if (!mark->para_id.empty())
                ids.emplace(mark->para_id);
            else if (auto id = plain_text(*record, "paraId"))
                ids.insert(std::move(*id));
            continue;
        }
        for (const char* key : {"blockId", "story"})
            if (auto text = plain_text(*record, key)) ids.insert(std::move(*text));
        // A table also yields the source key of its first cell story that has one, the same key
        // collect_omitted_source counts as present.
        if (kind_of(record) == "table")
            if (auto key = table_source_key(record_values(*record))) ids.insert(std::move(*key));
    }
}

// Field embeds whose instruction is digits only and whose result blocks
// are listed make their paragraph a holder of those blocks.
void add_field_results(StoryOutline& outline, std::size_t paragraph,
                       const std::vector<platform::crdt::MapRef>& fields) {
    // The ordinal counts only qualifying fields: with fields "12", "PAGE" and "7", both numeric
    // ones having block lists, "12" gets ordinal 0 and "7" ordinal 1. A block listed by two fields
    // keeps the later field's membership, since insert_or_assign overwrites.
    std::size_t ordinal = 0;
    for (const platform::crdt::MapRef& field : fields) {
        const auto instruction = plain_text(field, "instruction");
        if (!instruction || !is_result_reference(*instruction)) continue;
        const Value* blocks = field.get_value("fieldResultBlocks");
        const auto* list = blocks ? blocks->as_array() : nullptr;
        if (list == nullptr) continue;
        for (const Value& element : *list)
            if (const auto text = element.as_string())
                outline.result_map.insert_or_assign(std::string(*text),
                                                    Membership{paragraph, ordinal});
        // A qualifying field with an empty block list still makes its paragraph a holder.
        outline.holders.insert(paragraph);
        ++ordinal;
    }
}

// The paragraphs are those the view list up to the same cap holds: one per
// mark before the first chunk crossing the cap, the first `count` chunks.
StoryOutline read_story_outline(const ParagraphIndex& chunks, std::size_t count) {
    // Fields are gathered until the next mark and then given to that mark's paragraph; fields
    // after the last counted mark are never attached, since only a mark hands them on.
    StoryOutline outline;
    outline.ids.reserve(std::min(count, chunks.record_spans.size()));
    std::vector<platform::crdt::MapRef> fields;  // of the paragraph being read
    for (const std::uint32_t at : chunks.record_spans) {
        // record_spans ascend, so the first index at or past `count` ends the read.
        if (at >= count) break;
        const StorySpan& span = chunks.spans[at];
        if (const auto* mark = span.content.pilcrow()) {
            // The paragraph's index is the number of ids read so far, so it lines up with the
            // accepted view list read to the same cap.
            add_field_results(outline, outline.ids.size(), fields);
            fields.clear();
            outline.ids.emplace_back(mark->para_id);
            continue;
        }
        // A record span that is not a mark is taken to be an embed.
        const auto& record = span.content.embed()->record;
        if (record && kind_of(record) == "field") fields.push_back(*record);
    }
    // Repeats are found in a table of the ids by their hashes, open-addressed
    // over at least twice as many slots as ids: sorting a long story's ids
    // cost more than reading them.
    const std::vector<std::string_view>& ids = outline.ids;
    // A power of two lets the probe wrap with a mask, and at most half the slots filled leaves a
    // free slot for every probe to stop at. Example: 5 ids give 10, rounded to 16 slots; no ids
    // give 2.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(2 * ids.size(), 2));
    std::vector<std::uint32_t> table(slots, 0);  // an id's place + 1, 0 when free
    std::vector<std::size_t> hashes(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        hashes[i] = platform::StringHash{}(ids[i]);
        // Linear probing from the hash's low bits; a repeated id is not placed, so the first
        // occurrence stays in the table and any later repeat finds it.
        for (std::size_t slot = hashes[i] & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
            if (table[slot] == 0) {
                table[slot] = static_cast<std::uint32_t>(i + 1);
                break;
            }
            const std::size_t seen = table[slot] - 1;
            // Hashes are compared first to skip most string comparisons. Empty ids are compared
            // like any other, so several paragraphs without an id count as repeated.
            if (hashes[seen] == hashes[i] && ids[seen] == ids[i]) {
                outline.repeated_ids.emplace(ids[i]);
                break;
            }
        }
    }
    return outline;
}

// Counts the chunks that end at or before the cap and caches the outline by that count, so caps
// cutting at the same chunk share one outline. Example: chunks ending at 10, 25 and 40 give a
// count of 2 for a cap of 30 and also for 39.
std::shared_ptr<const StoryOutline> story_outline(DocumentContext& document,
                                                  const std::string& story,
                                                  const ParagraphIndex& chunks, std::uint32_t cap) {
    // Chunks cover the story from 0 in order, so their ends ascend.
    const auto crossing =
        std::ranges::partition_point(chunks.spans, [cap](const StorySpan& span) {
            // Summed in 64 bits so a chunk ending near the top of the 32-bit range does not wrap;
            // with WHOLE_STORY every chunk counts.
            return std::uint64_t{span.start} + span.length <= cap;
        });
    const auto count = static_cast<std::size_t>(crossing - chunks.spans.begin());
    auto& cached = document.outlines[story][count];
    if (!cached) cached = std::make_shared<const StoryOutline>(read_story_outline(chunks, count));
    return cached;
}

std::shared_ptr<const std::set<std::string, std::less<>>> story_cut_ids(DocumentContext& document,
                                                const std::string& story,
                                                const ParagraphIndex& chunks,
                                                std::uint32_t end_offset) {
    // Cached by the exact cut offset; a fresh set is built only on the first request for that
    // offset.
    auto& cached = document.cut_ids[story][end_offset];
    if (!cached) {
        auto ids = std::make_shared<std::set<std::string, std::less<>>>();
        collect_cut_ids(chunks, end_offset, *ids);
        cached = std::move(ids);
    }
    return cached;
}

// The ordinal counts raw blocks only, in block order. A temporary source's anchor list is indexed
// by it directly, and an ordinal past its end gives none; without a temporary source or snapshot
// there is none either.
std::optional<Anchor> item_anchor(const StoryWalkContext& context, const SourceSnapshot* snapshot,
                                  std::uint64_t ordinal) {
    if (context.temporary_source) {
        const auto& anchors = context.temporary_source->item_anchors;
        const auto found = anchors.find(context.story);
        if (found == anchors.end() || ordinal >= found->second.size()) return std::nullopt;
        return found->second[ordinal];
    }
    if (snapshot == nullptr) return std::nullopt;
    return snapshot->story_item(context.story, ordinal);
}

// The story's entry of a provenance table: the temporary document's when
// the story lives in one, else the source snapshot's.
template <typename Map>
const typename Map::mapped_type* story_provenance(const StoryWalkContext& context,
                                                  const SourceSnapshot* snapshot,
                                                  Map TemporarySource::*temporary,
                                                  Map SourceSnapshot::*seeded) {
    // A temporary source is preferred even when a snapshot is also present.
    const Map* map = context.temporary_source ? &(*context.temporary_source.*temporary)
                     : snapshot               ? &(snapshot->*seeded)
                                              : nullptr;
    if (map == nullptr) return nullptr;
    const auto found = map->find(context.story);
    return found == map->end() ? nullptr : &found->second;
}

// Attaches every raw source block to the next non-raw block after it whose name is still present
// in the story, so emit_omitted_source writes it just before that block. Present names are the
// outline's paragraph ids, table source keys and block content-control story names.
void collect_omitted_source(WalkState& state, StoryWalkContext& context) {
    const auto* order = story_provenance(context, state.snapshot(), &TemporarySource::block_order,
                                         &SourceSnapshot::source_block_order);
    // Nothing to place when the order has no raw block.
    if (order == nullptr || std::ranges::none_of(*order, &SourceBlock::raw)) return;

    std::set<std::string, std::less<>> present(context.outline->ids.begin(),
                                               context.outline->ids.end());
    for (const std::uint32_t at : context.chunks->record_spans) {
        const StorySpan& span = context.chunks->spans[at];
        const auto record = record_of(span);
        if (!record || span.content.pilcrow()) continue;
        const std::string kind = kind_of(record);
        if (kind == "table") {
            if (auto key = table_source_key(record_values(*record))) present.insert(*key);
        } else if (kind == "blockSdt") {
            if (auto story = plain_text(*record, "story")) present.insert(*story);
        }
    }

    std::uint64_t ordinal = 0;
    for (std::size_t i = 0; i < order->size(); ++i) {
        const SourceBlock& block = (*order)[i];
        if (!block.raw) continue;
        // The ordinal advances for every raw block, even one later dropped, so it keeps matching
        // the position in the item-anchor list.
        const std::uint64_t raw_ordinal = ordinal++;
        std::optional<Anchor> anchor = item_anchor(context, state.snapshot(), raw_ordinal);
        const SourceBlock* next = nullptr;
        // Raw blocks in a row all land on the same next block, in order: for [raw X, raw Y,
        // paragraph P] both X and Y go under P.
        for (std::size_t j = i + 1; j < order->size() && next == nullptr; ++j)
            if (!(*order)[j].raw && present.contains((*order)[j].name)) next = &(*order)[j];
        // A raw block with no present block after it is reported and dropped.
        if (next == nullptr) {
            push_diagnostic(state, DiagnosticCode::ProvenanceUnavailable,
                            DiagnosticSeverity::Warning, anchor,
                            fmt::format("A {} block of story {} lost every block after it, so "
                                        "its position is unknown.",
                                        block.name, context.story));
            continue;
        }
        context.omitted_source[next->name].push_back({block.name, std::move(anchor)});
    }
}

// KINDS is indexed by the numeric value of the seed kind, so the seed enum's order must stay
// Insertion, Deletion, MoveFrom, MoveTo.
std::optional<Revision> revision_of(const std::optional<seed::TrackedInlineInfo>& info) {
    if (!info) return std::nullopt;
    static constexpr RevisionKind KINDS[] = {RevisionKind::Insertion, RevisionKind::Deletion,
                                             RevisionKind::MoveFrom, RevisionKind::MoveTo};
    return Revision{KINDS[static_cast<std::size_t>(info->kind)], info->id, info->author,
                    info->date};
}

// Finds the chunk holding the offset and keeps it only when it begins there. With chunks [0,5) and
// [5,9), offset 5 gives the second chunk and offset 6 gives none.
const StorySpan* span_at(const ParagraphIndex& chunks, std::uint32_t offset) {
    const auto it =
        std::partition_point(chunks.spans.begin(), chunks.spans.end(),
                             [offset](const StorySpan& s) { return s.end() <= offset; });
    if (it == chunks.spans.end() || it->start != offset) return nullptr;
    return &*it;
}

// Places each source run item at a story offset inside its paragraph and groups the items by
// paragraph id. An item whose paragraph is missing is reported only when it names an element and
// its paragraph was not cut off by the cap; missing breaks are dropped quietly.
void collect_run_items(WalkState& state, StoryWalkContext& context) {
    const auto* items = story_provenance(context, state.snapshot(), &TemporarySource::run_items,
                                         &SourceSnapshot::run_items);
    if (items == nullptr || items->empty()) return;

    std::map<std::string_view, std::size_t> by_id;
    // try_emplace keeps the first index of an id that repeats.
    for (std::size_t i = 0; i < context.outline->ids.size(); ++i)
        by_id.try_emplace(context.outline->ids[i], i);
    for (const RunItemSource& source : *items) {
        const seed::PositionedAnchor& anchor = source.item;
        const auto* record = std::get_if<seed::BreakRecord>(&anchor.subject);
        const auto* element = std::get_if<std::string>(&anchor.subject);
        const auto found = by_id.find(anchor.paragraph_id);
        if (found == by_id.end()) {
            const bool cut = context.cut_ids && context.cut_ids->contains(anchor.paragraph_id);
            if (element != nullptr && !cut)
                push_diagnostic(state, DiagnosticCode::ProvenanceUnavailable,
                                DiagnosticSeverity::Warning, std::nullopt,
                                "Omitted source content lost its paragraph to an edit.");
            continue;
        }
        // Outline indices match positions in the accepted list, since both are read to the same
        // cap.
        const ParagraphView& view = (*context.accepted)[found->second];
        const auto offset = resolve_position_cached(*context.document, anchor.position);
        // The offset may equal view.end, the mark's own offset, but may not fall before
        // content_start.
        if (!offset || *offset < view.content_start || *offset > view.end) {
            push_diagnostic(state, DiagnosticCode::ProvenanceUnavailable,
                            DiagnosticSeverity::Warning, std::nullopt,
                            fmt::format("Source content of paragraph {} can no longer be placed.",
                                        anchor.paragraph_id));
            continue;
        }
        PositionedRunItem item;
        // The path starts with the story offset; a break's control path steps follow it.
        item.path.push_back(*offset);
        if (element != nullptr) {
            item.element = *element;
        } else if (record != nullptr) {
            item.is_break = true;
            item.break_kind =
                record->break_kind == seed::BreakKind::Column ? BreakKind::Column : BreakKind::Page;
            item.revision = revision_of(record->revision);
            if (record->control_path)
                for (std::uint32_t step : *record->control_path) item.path.push_back(step);
            // An item of kind 1 is kept only while the paragraph's pageBreakBeforeRun attribute is
            // enabled.
            if (anchor.kind == 1 &&
                !attribute_enabled(find_entry(view.attributes(), "pageBreakBeforeRun")))
                continue;
            // An item of kind 2 is kept only when its record position resolves to the start of a
            // chunk whose record kind matches its break kind; that offset is then added to
            // claimed_break_offsets.
            if (anchor.kind == 2) {
                if (!source.record) continue;
                const auto at = resolve_position_cached(*context.document, *source.record);
                const StorySpan* span = at ? span_at(*context.chunks, *at) : nullptr;
                const std::string kind = span ? kind_of(record_of(*span)) : std::string();
                if (kind != (item.break_kind == BreakKind::Column ? "columnBreak" : "pageBreak"))
                    continue;
                context.claimed_break_offsets.insert(*at);
            }
        }
        context.positioned_run_items[anchor.paragraph_id].push_back(std::move(item));
    }
}

}  // namespace

// Trims Unicode space, then accepts ASCII digits only: " 12 " passes, while "", "1 2" and "PAGE"
// fail.
bool is_result_reference(std::string_view instruction) {
    const std::string_view trimmed = platform::unicode::trim_unicode_space(instruction);
    if (trimmed.empty()) return false;
    for (char c : trimmed)
        if (c < '0' || c > '9') return false;
    return true;
}

// Scans rows, then cells, in order and returns the source key suffix of the first cell story that
// has one; rows or cells that are not maps or lack their lists are skipped.
std::optional<std::string> table_source_key(const ValueMap& record) {
    const Value* rows = find_entry(record, "rows");
    const auto* row_list = rows ? rows->as_array() : nullptr;
    if (row_list == nullptr) return std::nullopt;
    for (const Value& row : *row_list) {
        const ValueMap* row_map = row.as_map();
        const Value* cells = row_map ? find_entry(*row_map, "cells") : nullptr;
        const auto* cell_list = cells ? cells->as_array() : nullptr;
        if (cell_list == nullptr) continue;
        for (const Value& cell : *cell_list) {
            const ValueMap* cell_map = cell.as_map();
            if (cell_map == nullptr) continue;
            const auto story = text_entry(*cell_map, "story");
            if (!story) continue;
            if (auto key = source::source_key_suffix(*story)) return std::string(*key);
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> resolve_position_cached(DocumentContext& document,
                                                     const seed::StoryPosition& position) {
    if (!position.sticky) return std::nullopt;
    const auto bytes = platform::crdt::encode_sticky(*position.sticky);
    // Keyed by the position's encoded bytes. A failed resolution is stored as none and is not
    // retried.
    auto [found, fresh] = document.positions.try_emplace(std::string(bytes.begin(), bytes.end()));
    if (fresh) {
        const auto resolved = platform::crdt::resolve_sticky(document.doc.doc(), *position.sticky);
        if (resolved) found->second = resolved->offset;
    }
    return found->second;
}

// Returns none when the story is missing from either view side or has no text.
std::optional<StoryWalkContext> build_story_context(
    WalkState& state, DocumentContext& document, const std::string& story,
    std::shared_ptr<const TemporarySource> temporary, std::optional<Anchor> story_anchor_override,
    std::optional<std::string> source_part, std::uint32_t cap) {
    auto [accepted, status] =
        paragraph_views(document.doc, document.views, story, ViewSide::Accepted, cap);
    if (!accepted) return std::nullopt;
    StoryWalkContext context;
    context.story = story;
    context.document = &document;
    context.accepted = accepted;
    context.original = accepted;
    // The original side reads the whole story when the accepted list is complete, else the same
    // cap, so both sides are cut at the same point.
    if (state.view() != RevisionView::Accepted) {
        auto original = paragraph_views(document.doc, document.views, story, ViewSide::Original,
                                        accepted->complete ? WHOLE_STORY : cap)
                            .first;
        if (!original) return std::nullopt;
        context.original = std::move(original);
    }
    auto text = document.doc.story_text(story);
    if (!text) return std::nullopt;
    context.chunks = document.doc.paragraph_index(story, *text);
    context.outline =
        story_outline(document, story, *context.chunks, accepted->complete ? WHOLE_STORY : cap);
    const StoryOutline& outline = *context.outline;

    // A cut story ends one past the last built paragraph's mark, extended over the following embed
    // chunks that open a region and still end within the cap. Example: last mark at 99 gives 100;
    // a region-opening chunk [100,101) moves the end to 101.
    if (!accepted->complete) {
        const auto& paragraphs = accepted->all();
        std::uint32_t end = paragraphs.empty() ? 0 : paragraphs.back().end + 1;
        for (const StorySpan* span = span_at(*context.chunks, end);
             span != nullptr && span->content.embed() && opens_region(kind_of(record_of(*span))) &&
             span->end() <= cap;
             span = span_at(*context.chunks, end))
            end = span->end();
        context.end_offset = end;
        context.cut_ids = story_cut_ids(document, story, *context.chunks, end);
    }

    context.result_map = outline.result_map;
    context.holders = outline.holders;
    context.duplicate_para_ids = outline.repeated_ids;
    // An id found both before and past the cut is treated as a duplicate, so paragraph_anchor
    // gives it an unlocated anchor.
    if (context.cut_ids)
        for (const std::string_view id : outline.ids)
            if (context.cut_ids->contains(id)) context.duplicate_para_ids.emplace(id);

    // These fields must be set before the two collect calls below, which read the temporary
    // source, outline and cut ids.
    context.temporary_source = std::move(temporary);
    context.story_anchor_override = std::move(story_anchor_override);
    context.source_part = std::move(source_part);
    collect_omitted_source(state, context);
    collect_run_items(state, context);
    return context;
}

// A paragraph override wins over the story override.
const Anchor* anchor_override(const StoryWalkContext& context) {
    if (context.paragraph_anchor_override) return &*context.paragraph_anchor_override;
    if (context.story_anchor_override) return &*context.story_anchor_override;
    return nullptr;
}

Anchor context_anchor(const StoryWalkContext& context, Anchor fallback) {
    if (const Anchor* replaced = anchor_override(context)) return *replaced;
    return fallback;
}

// A repeated id yields an unlocated anchor; an active override still replaces either anchor.
Anchor paragraph_anchor(const StoryWalkContext& context, std::string_view para_id) {
    Anchor anchor{ParagraphAnchor{context.story, std::string(para_id)}};
    if (context.duplicate_para_ids.contains(para_id))
        anchor = Anchor{UnlocatedAnchor{context.story, UnlocatedReason::DuplicateParagraphId}};
    return context_anchor(context, std::move(anchor));
}

// An anchor recorded for this paragraph index and field ordinal comes first; otherwise the
// paragraph's own id decides.
Anchor paragraph_anchor_at(const StoryWalkContext& context, std::size_t index,
                           std::optional<std::size_t> field_ordinal) {
    if (field_ordinal)
        if (auto found = context.field_anchors.find({index, *field_ordinal});
            found != context.field_anchors.end())
            return found->second;
    return paragraph_anchor(context, (*context.accepted)[index].id);
}

// The entry is moved out and erased before emitting, so its blocks are written once; the held
// block is flushed first so they come after it.
void emit_omitted_source(WalkState& state, StoryWalkContext& context, std::string_view key,
                         EmissionTarget& target) {
    const auto found = context.omitted_source.find(key);
    if (found == context.omitted_source.end()) return;
    std::vector<OmittedBlock> blocks = std::move(found->second);
    context.omitted_source.erase(found);
    flush_held_block(state, target);
    for (OmittedBlock& omitted : blocks) {
        Anchor anchor =
            omitted.anchor
                ? *omitted.anchor
                : context_anchor(context,
                                 Anchor{UnlocatedAnchor{context.story,
                                                        UnlocatedReason::ProvenanceUnavailable}});
        push_diagnostic(
            state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning, anchor,
            fmt::format("A {} block is not represented in the export.", omitted.element));
        // When the block charge fails, the remaining blocks of this key are not emitted.
        if (!state.charge_pending_blocks(1)) return;
        // The pending diagnostics, including the warning just pushed, travel with the block.
        ProjectedBlock record{std::nullopt,
                              Block{"", std::move(anchor), UnsupportedBlock{omitted.element}},
                              state.take_pending_diagnostics()};
        route_block(state, context, target, std::move(record), std::nullopt);
    }
}

Block unsupported_revision_block(WalkState& state, const Anchor& anchor, std::string element,
                                 std::string message) {
    push_diagnostic(state, DiagnosticCode::UnsupportedRevision, DiagnosticSeverity::Warning, anchor,
                    std::move(message));
    return Block{"", anchor, UnsupportedBlock{std::move(element)}};
}

// Without a second map, a present value counts as changed. Both absent is unchanged, one absent is
// changed, and otherwise the values are compared.
bool attribute_changed(const ValueMap& map, const ValueMap* other, std::string_view key) {
    const Value* mine = find_present(map, key);
    if (other == nullptr) return mine != nullptr;
    const Value* theirs = find_present(*other, key);
    if (mine == nullptr && theirs == nullptr) return false;
    if (mine == nullptr || theirs == nullptr) return true;
    return !(*mine == *theirs);
}

}  // namespace docx_edit::walk
