/*
 * Projects the block-level embeds of a story into export blocks. project_block_embed reads the
 * embed's record and first emits any omitted source waiting on that table or control. It flushes a
 * held block unless the record belongs to the same multi-paragraph field result, charges the walk
 * for one pending block, and has project_record build a table, content control, break or
 * unsupported block, which route_block then places. The revision view drops what it excludes.
 * Tables and controls that still carry a tracked change become unsupported-revision blocks.
 */
#include "docx_edit/export_walk/block_embeds.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "docx_edit/export_walk/control_facts.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/table_projection.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/export_walk/walk_state.hpp"

namespace docx_edit::walk {

namespace {

// The membership of a record in a multi-paragraph field result, by its
// "blockId" or else its "story".
std::optional<Membership> membership_of(const StoryWalkContext& context, const ValueMap& record) {
    // With no field-result holders in the story, no record can be a member, so the lookups are
    // skipped.
    if (context.result_map.empty()) return std::nullopt;
    auto name = text_entry(record, "blockId");
    // "blockId" wins when the record has both keys; "story" is only the fallback.
    if (!name) name = text_entry(record, "story");
    if (!name) return std::nullopt;
    const auto found = context.result_map.find(*name);
    if (found == context.result_map.end()) return std::nullopt;
    return found->second;
}

// Whether the view leaves the record out: a deletion in the accepted view,
// an insertion in the original one.
bool dropped_by_view(WalkState& state, const StorySpan& chunk) {
    const bool inserted = find_present(chunk.attributes, "ins") != nullptr;
    const bool deleted = find_present(chunk.attributes, "del") != nullptr;
    // The accepted view drops "del" and the original view drops "ins". Any other view drops
    // nothing. A chunk marked both ways is dropped in either of the two views.
    const bool dropped = (state.view() == RevisionView::Accepted && deleted) ||
                         (state.view() == RevisionView::Original && inserted);
    // The flag is set only when something is actually dropped; a kept record leaves it untouched.
    if (dropped) state.revision_content_excluded = true;
    return dropped;
}

// Checked after dropped_by_view, so a true result means the record survives the view yet still
// carries a revision, such as a deletion seen in the original view.
bool still_tracked(const StorySpan& chunk) {
    return find_present(chunk.attributes, "ins") != nullptr ||
           find_present(chunk.attributes, "del") != nullptr;
}

// The paragraph a break between paragraphs precedes: the first whose
// content starts after it, else the last. The paragraphs are in story
// order, so the search is a bisection.
Anchor break_anchor(const StoryWalkContext& context, std::uint32_t offset) {
    const ParagraphViewList& paragraphs = *context.accepted;
    // The first paragraph that starts after the break wins. With content starts 0, 10 and 20, a
    // break at 12 anchors to the paragraph starting at 20.
    if (const ParagraphView* found = paragraphs.first_where(
            [offset](const ParagraphView& p) { return p.content_start > offset; }))
        return paragraph_anchor(context, found->id);
    const auto& all = paragraphs.all();
    // A break past every paragraph anchors to the last one; an empty list gives an empty paragraph
    // ID.
    return paragraph_anchor(context, all.empty() ? "" : all.back().id);
}

std::optional<Block> project_record(WalkState& state, StoryWalkContext& context,
                                    const ValueMap& record, const std::string& kind,
                                    const StorySpan& chunk, std::uint64_t depth,
                                    ListCounters& counters, std::uint32_t& table_number) {
    if (kind == "table") {
        // The number advances before the view check, so a dropped table still uses up its number
        // and later tables keep their positions in the story.
        const std::uint32_t index = table_number++;
        if (dropped_by_view(state, chunk)) return std::nullopt;
        const Anchor anchor = context_anchor(context, Anchor{TableAnchor{context.story, index}});
        if (still_tracked(chunk))
            return unsupported_revision_block(
                state, anchor, "w:tbl",
                "The table's tracked insertion or deletion cannot be attributed in the markup "
                "view.");
        return project_table(state, context, record, anchor, depth, counters);
    }
    if (kind == "blockSdt") {
        if (dropped_by_view(state, chunk)) return std::nullopt;
        const auto story = text_entry(record, "story");
        // A control record without a text "story" entry gives no block, and no warning is raised.
        if (!story) return std::nullopt;
        const Anchor anchor = context_anchor(context, Anchor{ControlAnchor{context.story, *story}});
        if (still_tracked(chunk))
            return unsupported_revision_block(
                state, anchor, "w:sdt",
                "The content control's tracked insertion or deletion cannot be attributed in the "
                "markup view.");
        ControlMetadata control = control_metadata(*story, record);
        // This only warns; the block still projects the control's current content.
        if (find_present(record, "value") != nullptr)
            push_diagnostic(state, DiagnosticCode::LegacyControlValue, DiagnosticSeverity::Warning,
                            anchor,
                            "An authored value replaces this control's content when the document "
                            "is saved; the export shows its current content.");
        std::vector<Block> blocks =
            project_nested_story(state, context, *story, depth, counters, anchor);
        std::optional<std::string> content_story;
        // Inside a temporary document the content story is not reported, and the control carries
        // only its blocks.
        if (!context.in_temporary_document()) content_story = *story;
        return Block{
            "", anchor,
            ContentControlBlock{std::move(control), std::move(content_story), std::move(blocks)}};
    }
    if (kind == "pageBreak" || kind == "columnBreak") {
        if (dropped_by_view(state, chunk)) return std::nullopt;
        return Block{"", break_anchor(context, chunk.start),
                     BreakBlock{kind == "pageBreak" ? BreakKind::Page : BreakKind::Column}};
    }
    // Any other kind becomes an unsupported block, including the empty kind of a record without
    // "_kind".
    return unsupported_block(state, context, kind, chunk.start);
}

}  // namespace

Block unsupported_block(WalkState& state, const StoryWalkContext& context, std::string kind,
                        std::uint32_t offset) {
    // Marks are in story order: the first at or after the embed, else the
    // last.
    const ParagraphViewList& paragraphs = *context.accepted;
    std::string para_id;
    // Uses the paragraph end, not its content start: the first paragraph whose end is at or past
    // the offset, else the last one, else an empty ID.
    if (const ParagraphView* found =
            paragraphs.first_where([offset](const ParagraphView& p) { return p.end >= offset; }))
        para_id = found->id;
    else if (const auto& all = paragraphs.all(); !all.empty())
        para_id = all.back().id;
    Anchor anchor = paragraph_anchor(context, para_id);
    push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning, anchor,
                    fmt::format("A {} block is not represented in the export.", kind));
    return Block{"", std::move(anchor), UnsupportedBlock{std::move(kind)}};
}

void project_block_embed(WalkState& state, StoryWalkContext& context, const StorySpan& chunk,
                         std::uint64_t depth, ListCounters& counters, std::uint32_t& table_number,
                         EmissionTarget& target) {
    // A break offset already claimed elsewhere is skipped before anything else, so nothing is
    // emitted, charged or counted, and table_number does not advance.
    if (context.claimed_break_offsets.contains(chunk.start)) return;
    const auto* embed = chunk.content.embed();
    ValueMap record;
    // An embed without a record leaves the map empty, so the kind is "" and the embed later
    // becomes an unsupported "embed" block.
    const bool has_map = embed != nullptr && embed->record.has_value();
    if (has_map) record = record_values(*embed->record);
    const std::string kind = text_entry(record, "_kind").value_or("");

    std::optional<std::string> waiting;
    if (kind == "blockSdt")
        waiting = text_entry(record, "story");
    else if (kind == "table")
        waiting =
            table_source_key(record).value_or(fmt::format("{}:t{}", context.story, table_number));
    // Source content waiting on this table or control is emitted before the block itself.
    if (waiting) emit_omitted_source(state, context, *waiting, target);

    const std::optional<Membership> membership = membership_of(context, record);
    // A held block is flushed unless this record is a member of that same holder's field result,
    // in which case it may still be folded into the holder.
    if (target.held.held &&
        !(membership && target.held.held->source_paragraph == membership->holder))
        flush_held_block(state, target);
    // The held block has already been flushed at this point even if the visit budget stops the
    // walk here.
    if (!state.visit()) return;

    // Any earlier override is cleared first, so a non-member record never inherits another
    // record's paragraph anchor.
    context.paragraph_anchor_override.reset();
    if (membership)
        context.paragraph_anchor_override =
            paragraph_anchor_at(context, membership->holder, membership->ordinal);
    // One pending block is charged before projecting. On refusal the override is cleared so it
    // cannot leak into later anchors.
    if (!state.charge_pending_blocks(1)) {
        context.paragraph_anchor_override.reset();
        return;
    }

    std::optional<Block> block;
    if (!has_map)
        block = unsupported_block(state, context, "embed", chunk.start);
    else
        block = project_record(state, context, record, kind, chunk, depth, counters, table_number);

    // The override is cleared right after projection, so only anchors built for this record use
    // it.
    context.paragraph_anchor_override.reset();
    if (!block) return;
    // Embed blocks carry no source paragraph, so route_block never holds them. The diagnostics
    // gathered while projecting travel with the block.
    ProjectedBlock projected{std::nullopt, std::move(block), state.take_pending_diagnostics()};
    route_block(state, context, target, std::move(projected), membership);
}

}  // namespace docx_edit::walk
