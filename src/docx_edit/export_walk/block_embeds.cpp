#include "docx_edit/export_walk/block_embeds.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/export_walk/walk_state.hpp"

namespace docx_edit::walk {

namespace {

// The membership of a record in a multi-paragraph field result, by its
// "blockId" or else its "story".
std::optional<Membership> membership_of(const StoryWalkContext& context, const ValueMap& record) {
    if (context.result_map.empty()) return std::nullopt;
    auto name = text_entry(record, "blockId");
    if (!name) name = text_entry(record, "story");
    if (!name) return std::nullopt;
    const auto found = context.result_map.find(*name);
    if (found == context.result_map.end()) return std::nullopt;
    return found->second;
}

}  // namespace

Block unsupported_block(WalkState& state, const StoryWalkContext& context, std::string kind,
                        std::uint32_t offset) {
    const auto& paragraphs = context.accepted->paragraphs;
    std::string para_id;
    if (!paragraphs.empty()) {
        const auto found = std::ranges::find_if(
            paragraphs, [offset](const ParagraphView& p) { return p.end >= offset; });
        para_id = found == paragraphs.end() ? paragraphs.back().id : found->id;
    }
    Anchor anchor = paragraph_anchor(context, para_id);
    push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning, anchor,
                    fmt::format("A {} block is not represented in the export.", kind));
    return Block{"", std::move(anchor), UnsupportedBlock{std::move(kind)}};
}

void project_block_embed(WalkState& state, StoryWalkContext& context, const StorySpan& chunk,
                         std::uint64_t depth, ListCounters& counters, std::uint32_t& table_number,
                         EmissionTarget& target) {
    (void)depth;
    (void)counters;
    if (context.claimed_break_offsets.contains(chunk.start)) return;
    const auto* embed = chunk.content.embed();
    ValueMap record;
    const bool has_map = embed != nullptr && embed->record.has_value();
    if (has_map) record = record_values(*embed->record);
    const std::string kind = text_entry(record, "_kind").value_or("");

    std::optional<std::string> waiting;
    if (kind == "blockSdt")
        waiting = text_entry(record, "story");
    else if (kind == "table")
        waiting =
            table_source_key(record).value_or(fmt::format("{}:t{}", context.story, table_number));
    if (waiting) emit_omitted_source(state, context, *waiting, target);

    const std::optional<Membership> membership = membership_of(context, record);
    if (target.held.held &&
        !(membership && target.held.held->source_paragraph == membership->holder))
        flush_held_block(state, target);
    if (!state.visit()) return;

    context.paragraph_anchor_override.reset();
    if (membership)
        context.paragraph_anchor_override =
            paragraph_anchor_at(context, membership->holder, membership->ordinal);
    if (!state.charge_pending_blocks(1)) {
        context.paragraph_anchor_override.reset();
        return;
    }

    std::optional<Block> block;
    if (kind == "table") ++table_number;
    block = unsupported_block(state, context, has_map ? kind : std::string("embed"), chunk.start);

    context.paragraph_anchor_override.reset();
    if (!block) return;
    ProjectedBlock projected{std::nullopt, std::move(block), state.take_pending_diagnostics()};
    route_block(state, context, target, std::move(projected), membership);
}

}  // namespace docx_edit::walk
