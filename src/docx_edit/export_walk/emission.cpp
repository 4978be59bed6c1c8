/*
 * Places projected blocks into the export result. assign_block_ids and assign_inline_ids give
 * every block and inline a path ID built from its parent's. emit_block commits a top-level block
 * to the last story after admitting its diagnostics and charging the output budget, or passes a
 * nested block to its parent's list. route_block and flush_held_block keep one held block, a
 * paragraph that holds a multi-paragraph field result, together with a queue. Later member blocks
 * can then be folded into that field's result before the holder is emitted.
 */
#include "docx_edit/export_walk/emission.hpp"

#include <charconv>
#include <iterator>

#include "docx_edit/export_walk/walk_state.hpp"

namespace docx_edit::walk {

namespace {

// `parent` + `step` + the number in decimal: every block and inline gets
// one, and formatting each through a format string was a twentieth of the
// walk.
std::string child_id(std::string_view parent, std::string_view step, std::size_t number) {
    // 24 characters hold any 64-bit decimal, which has at most 20 digits, so to_chars cannot run
    // out of room here.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    std::string id;
    id.reserve(parent.size() + step.size() + static_cast<std::size_t>(end - digits));
    // Parent "s0.b3", step ".i" and number 2 give "s0.b3.i2".
    id.append(parent).append(step).append(digits, end);
    return id;
}

// Only paragraph, heading and list item blocks carry paragraph data; every other kind returns
// nullptr.
ParagraphData* paragraph_of(Block& block) {
    if (auto* p = std::get_if<ParagraphBlock>(&block.kind)) return &p->paragraph;
    if (auto* h = std::get_if<HeadingBlock>(&block.kind)) return &h->paragraph;
    if (auto* l = std::get_if<ListItemBlock>(&block.kind)) return &l->paragraph;
    return nullptr;
}

void assign_nested_blocks(std::vector<Block>& blocks, std::string_view parent_id) {
    for (std::size_t i = 0; i < blocks.size(); ++i)
        assign_block_ids(blocks[i], child_id(parent_id, ".b", i));
}

// The blocks of the field at `ordinal`, counting only fields whose cached
// result is made of blocks.
std::vector<Block>* field_result_blocks(Block& block, std::size_t ordinal) {
    ParagraphData* paragraph = paragraph_of(block);
    if (paragraph == nullptr) return nullptr;
    std::size_t seen = 0;
    // The ordinal counts only fields with a block result. With fields [inline result, blocks,
    // blocks], ordinal 1 is the third field.
    for (Inline& item : paragraph->inlines) {
        auto* field = inline_kind_if<FieldInline>(item.kind);
        if (field == nullptr) continue;
        auto* blocks = std::get_if<BlocksResult>(&field->cached_result);
        if (blocks == nullptr) continue;
        if (seen++ == ordinal) return &blocks->blocks;
    }
    return nullptr;
}

void append_diagnostics(std::vector<Diagnostic>& to, std::vector<Diagnostic>& from) {
    for (Diagnostic& diagnostic : from) to.push_back(std::move(diagnostic));
    // The source is cleared so it holds no moved-from entries afterwards.
    from.clear();
}

}  // namespace

void assign_block_ids(Block& block, std::string id) {
    block.id = std::move(id);
    // Paragraph-like blocks number only their inlines. A table cell's blocks get IDs like
    // "s0.b2.r1.c0.b0".
    if (ParagraphData* paragraph = paragraph_of(block)) {
        assign_inline_ids(paragraph->inlines, block.id);
        return;
    }
    if (auto* table = std::get_if<TableBlock>(&block.kind)) {
        for (std::size_t r = 0; r < table->table.rows.size(); ++r) {
            auto& cells = table->table.rows[r].cells;
            for (std::size_t c = 0; c < cells.size(); ++c)
                assign_nested_blocks(cells[c].blocks,
                                     child_id(child_id(block.id, ".r", r), ".c", c));
        }
        return;
    }
    // A block control's children hang directly under its ID, as in "s0.b1.b0". Breaks and
    // unsupported blocks get only their own ID.
    if (auto* control = std::get_if<ContentControlBlock>(&block.kind))
        assign_nested_blocks(control->blocks, block.id);
}

void assign_inline_ids(std::vector<Inline>& inlines, std::string_view parent_id) {
    for (std::size_t i = 0; i < inlines.size(); ++i) {
        Inline& item = inlines[i];
        item.id = child_id(parent_id, ".i", i);
        // A field's inline result nests ".i" IDs, as in "s0.b0.i1.i0", and its block result nests
        // ".b" IDs. An inline control nests its inlines the same way.
        if (auto* field = inline_kind_if<FieldInline>(item.kind)) {
            if (auto* result = std::get_if<InlineResult>(&field->cached_result))
                assign_inline_ids(result->inlines, item.id);
            else if (auto* blocks = std::get_if<BlocksResult>(&field->cached_result))
                assign_nested_blocks(blocks->blocks, item.id);
        } else if (auto* control = inline_kind_if<ContentControlInline>(item.kind)) {
            assign_inline_ids(control->inlines, item.id);
        }
    }
}

void emit_block(WalkState& state, EmissionTarget& target, ProjectedBlock record) {
    // A nested target receives the whole record, diagnostics included, with no IDs and no charges.
    // A null parent drops it.
    if (!target.top_level) {
        if (target.parent != nullptr) target.parent->push_back(std::move(record));
        return;
    }
    // A stopped walk, a record without a block, or a result with no story discards the record
    // along with its diagnostics.
    if (state.stopped || !record.block || state.result.stories.empty()) return;
    ExportStory& story = state.result.stories.back();
    Block& block = *record.block;
    // The ID is the story index and the block position: the fourth block of the second story is
    // "s1.b3".
    assign_block_ids(block, child_id(child_id("", "s", state.result.stories.size() - 1), ".b",
                                     story.blocks.size()));
    const std::uint64_t n = count_blocks(block);
    AdmittedDiagnostics admitted = admit_diagnostics(state, std::move(record.diagnostics));
    // One extra byte is counted between blocks, so the first block of a story adds none.
    const std::uint64_t bytes = block.json_size() + (story.blocks.empty() ? 0 : 1) +
                                diagnostic_batch_bytes(state, admitted.diagnostics);
    // Pending state is cleared before the charge, so even a refused charge leaves nothing pending.
    state.clear_pending();
    // On refusal the block and its admitted diagnostics are dropped, and the committed code counts
    // keep their earlier values.
    if (!state.charge_output(n, bytes)) return;
    if (admitted.counts) state.committed_code_counts = std::move(*admitted.counts);
    for (Diagnostic& diagnostic : admitted.diagnostics)
        state.result.diagnostics.push_back(std::move(diagnostic));
    story.blocks.push_back(std::move(block));
}

void flush_held_block(WalkState& state, EmissionTarget& target) {
    if (!target.held.held) return;
    ProjectedBlock held = std::move(*target.held.held);
    std::vector<ProjectedBlock> queue = std::move(target.held.queue);
    // The held slot and queue are emptied before emission starts, so the target is empty whatever
    // emit_block does; the held block goes first, then the queue in order.
    target.held.held.reset();
    target.held.queue.clear();
    emit_block(state, target, std::move(held));
    for (ProjectedBlock& queued : queue) emit_block(state, target, std::move(queued));
}

void route_block(WalkState& state, const StoryWalkContext& context, EmissionTarget& target,
                 ProjectedBlock record, const std::optional<Membership>& membership) {
    if (!membership) {
        flush_held_block(state, target);
    } else if (target.held.held) {
        ProjectedBlock& held = *target.held.held;
        const bool holder_matches =
            held.source_paragraph == membership->holder && held.block.has_value();
        std::vector<Block>* result =
            holder_matches ? field_result_blocks(*held.block, membership->ordinal) : nullptr;
        if (result != nullptr) {
            if (record.block) result->push_back(std::move(*record.block));
            append_diagnostics(held.diagnostics, record.diagnostics);
            return;
        }
        // A member without a block still hands its diagnostics to the held block instead of
        // flushing it.
        if (!record.block) {
            append_diagnostics(held.diagnostics, record.diagnostics);
            return;
        }
        // A member that cannot be folded into the held block flushes it and is then treated like
        // any other record.
        flush_held_block(state, target);
    }
    // A non-member block whose source paragraph is a holder is held rather than emitted, so its
    // member blocks can still join its field result.
    if (record.source_paragraph && context.holders.contains(*record.source_paragraph) &&
        !membership) {
        target.held.held = std::move(record);
        target.held.queue.clear();
        return;
    }
    emit_block(state, target, std::move(record));
}

}  // namespace docx_edit::walk
