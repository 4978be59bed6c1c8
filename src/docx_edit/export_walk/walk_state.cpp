/*
 * Keeps one export's budgets and diagnostics. Output is charged in two stages: pending estimates
 * while a block is projected, then committed amounts through charge_output. Passing a limit calls
 * stop, after which visit and every charge refuse work. Diagnostics queue under per-code and
 * overall caps, and flush_pending_diagnostics admits, prices and commits them as one batch; finish
 * appends the closing truncation notice. count_blocks and its helpers count a block together with
 * every block nested under it.
 */
#include "docx_edit/export_walk/walk_state.hpp"

#include <limits>

#include "platform/core/budget.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::walk {

namespace {

// Declared ahead because count_inline and count_inline_blocks call each other.
std::uint64_t count_inline_blocks(const std::vector<Inline>& inlines);

std::uint64_t count_nested(const std::vector<Block>& blocks) {
    std::uint64_t n = 0;
    for (const Block& block : blocks) n = platform::saturating_add(n, count_blocks(block));
    return n;
}

std::uint64_t count_inline(const Inline& item) {
    // A field counts the blocks nested in its cached result, whether that result holds blocks or
    // inlines; any other result counts 0. The inline itself is never counted as a block.
    if (const auto* field = inline_kind_if<FieldInline>(item.kind)) {
        if (const auto* blocks = std::get_if<BlocksResult>(&field->cached_result))
            return count_nested(blocks->blocks);
        if (const auto* inlines = std::get_if<InlineResult>(&field->cached_result))
            return count_inline_blocks(inlines->inlines);
        return 0;
    }
    if (const auto* control = inline_kind_if<ContentControlInline>(item.kind))
        return count_inline_blocks(control->inlines);
    return 0;
}

std::uint64_t count_inline_blocks(const std::vector<Inline>& inlines) {
    std::uint64_t n = 0;
    for (const Inline& item : inlines) n = platform::saturating_add(n, count_inline(item));
    return n;
}

// Paragraphs, headings and list items all carry ParagraphData, so count_blocks treats them alike.
const ParagraphData* paragraph_of(const Block& block) {
    if (const auto* p = std::get_if<ParagraphBlock>(&block.kind)) return &p->paragraph;
    if (const auto* h = std::get_if<HeadingBlock>(&block.kind)) return &h->paragraph;
    if (const auto* l = std::get_if<ListItemBlock>(&block.kind)) return &l->paragraph;
    return nullptr;
}

}  // namespace

WalkState::WalkState(const ValidatedExportOptions& export_options)
    : options(export_options),
      max_bytes(export_options.max_bytes),
      max_blocks(export_options.max_blocks) {
    // The result records the options it was built under from the start; the anchor scope is always
    // Snapshot.
    result.revision_view = options.revision_view;
    result.anchor_scope = AnchorScope::Snapshot;
    result.included_stories = options.stories;
    result.include_formatting = options.include_formatting;
}

void WalkState::stop() {
    // Setting both flags together lets finish read truncated alone to decide on the closing
    // diagnostic.
    stopped = true;
    result.truncated = true;
}

void WalkState::stop_story_too_large() {
    story_too_large = true;
    stop();
}

bool WalkState::visit() {
    if (stopped) return false;
    if (platform::count_within(visits, 1, max_visits)) return true;
    stop();
    return false;
}

bool WalkState::charge_output(std::uint64_t blocks, std::uint64_t bytes) {
    // Both limits are checked before either counter moves, so a refused charge leaves blocks_used
    // and bytes_used unchanged.
    if (!platform::fits_within(blocks_used, blocks, max_blocks) ||
        !platform::fits_within(bytes_used, bytes, max_bytes)) {
        stop();
        return false;
    }
    blocks_used += blocks;
    bytes_used += bytes;
    return true;
}

bool WalkState::pending_past_limits() const {
    const std::uint64_t blocks = platform::saturating_add(blocks_used, pending_blocks);
    // Relieved blocks come off the block total, clamped at 0. For example, 8 used plus 5 pending
    // minus 3 relieved counts as 10 against max_blocks. Bytes get no such relief.
    const std::uint64_t counted = blocks > relieved_blocks ? blocks - relieved_blocks : 0;
    return counted > max_blocks || platform::saturating_add(bytes_used, pending_bytes) > max_bytes;
}

bool WalkState::charge_pending_blocks(std::uint64_t blocks) {
    pending_blocks = platform::saturating_add(pending_blocks, blocks);
    // The walk is stopped only once; the result is false both when this call stops it and when it
    // had already stopped.
    if (!stopped && pending_past_limits()) stop();
    return !stopped;
}

bool WalkState::charge_pending_bytes(std::uint64_t bytes) {
    pending_bytes = platform::saturating_add(pending_bytes, bytes);
    if (!stopped && pending_past_limits()) stop();
    return !stopped;
}

// The pending diagnostics themselves are left alone; take_pending_diagnostics moves them out
// separately.
void WalkState::clear_pending() {
    pending_blocks = 0;
    pending_bytes = 0;
    pending_code_counts.clear();
}

std::vector<Diagnostic> WalkState::take_pending_diagnostics() {
    std::vector<Diagnostic> out = std::move(pending_diagnostics);
    // A moved-from vector is valid but unspecified, so clearing it leaves the queue empty for
    // certain.
    pending_diagnostics.clear();
    return out;
}

void push_diagnostic(WalkState& state, DiagnosticCode code, DiagnosticSeverity severity,
                     std::optional<Anchor> anchor, std::string message) {
    // The count rises before any cap is checked, so a dropped diagnostic still counts against its
    // code; the count stops at the uint32 maximum.
    std::uint32_t& pending = state.pending_code_counts[code];
    if (pending < std::numeric_limits<std::uint32_t>::max()) ++pending;
    const auto committed = state.committed_code_counts.find(code);
    const std::uint64_t c = committed == state.committed_code_counts.end() ? 0 : committed->second;
    // For example, with 60 committed and this the 41st pending diagnostic of a code, the sum is
    // 101 and it is dropped.
    if (pending + c > DIAGNOSTICS_PER_CODE) return;
    // The overall cap covers the committed diagnostics in the result plus the queue.
    if (state.pending_diagnostics.size() + state.result.diagnostics.size() >= DIAGNOSTICS_IN_ALL)
        return;
    state.pending_diagnostics.push_back({code, severity, std::move(anchor), std::move(message)});
}

AdmittedDiagnostics admit_diagnostics(const WalkState& state, std::vector<Diagnostic> diagnostics) {
    AdmittedDiagnostics out;
    if (diagnostics.empty()) return out;
    // Works on a copy of the committed counts, so the state stays unchanged until a flush commits
    // them.
    out.counts = state.committed_code_counts;
    std::size_t total = state.result.diagnostics.size();
    for (Diagnostic& diagnostic : diagnostics) {
        // Once the result plus the batch reach 1000, the rest of the batch is dropped without
        // being counted.
        if (total >= DIAGNOSTICS_IN_ALL) break;
        std::uint32_t& count = (*out.counts)[diagnostic.code];
        if (count < std::numeric_limits<std::uint32_t>::max()) ++count;
        // With 98 committed for a code, the next diagnostic reaches 99 and is kept. The one after
        // reaches 100 and is replaced by the notice without an anchor. Later ones are dropped.
        if (count < DIAGNOSTICS_PER_CODE) {
            out.diagnostics.push_back(std::move(diagnostic));
            ++total;
        } else if (count == DIAGNOSTICS_PER_CODE) {
            out.diagnostics.push_back({diagnostic.code, diagnostic.severity, std::nullopt,
                                       "Further diagnostics with this code were omitted."});
            ++total;
        }
    }
    return out;
}

std::uint64_t diagnostic_batch_bytes(const WalkState& state,
                                     const std::vector<Diagnostic>& diagnostics) {
    std::uint64_t bytes = 0;
    // A comma precedes every entry except the very first in the result: three 40-byte diagnostics
    // added to an empty result cost 122 bytes.
    bool first = state.result.diagnostics.empty();
    for (const Diagnostic& diagnostic : diagnostics) {
        bytes += diagnostic.json_size() + (first ? 0 : 1);
        first = false;
    }
    return bytes;
}

bool flush_pending_diagnostics(WalkState& state) {
    if (state.stopped) return false;
    AdmittedDiagnostics admitted = admit_diagnostics(state, state.take_pending_diagnostics());
    const std::uint64_t bytes = diagnostic_batch_bytes(state, admitted.diagnostics);
    // The pending estimates are cleared whether or not the charge below succeeds.
    state.clear_pending();
    // Counts and diagnostics are committed only after their bytes are taken; when the charge is
    // refused, the batch is discarded and the walk is stopped.
    if (!state.charge_output(0, bytes)) return false;
    if (admitted.counts) state.committed_code_counts = std::move(*admitted.counts);
    for (Diagnostic& diagnostic : admitted.diagnostics)
        state.result.diagnostics.push_back(std::move(diagnostic));
    return true;
}

DocxStructuredContent finish(WalkState& state) {
    // The closing notice bypasses charge_output and both diagnostic caps.
    if (state.result.truncated)
        state.result.diagnostics.push_back(
            {DiagnosticCode::Truncated, DiagnosticSeverity::Warning, std::nullopt,
             state.story_too_large
                 ? "The export stopped before a story too large to project within maxBytes; "
                   "raise maxBytes to include it."
                 : "The export stopped at its limits; content after this point is not "
                   "included."});
    // The result is moved out, so finish is meant to be called once per state.
    return std::move(state.result);
}

std::uint64_t count_blocks(const Block& block) {
    // Starts at 1 for the block itself. A table adds only its cells' blocks, not its rows or
    // cells, so a 2×2 table with one paragraph per cell counts 5.
    std::uint64_t n = 1;
    if (const ParagraphData* paragraph = paragraph_of(block))
        return platform::saturating_add(n, count_inline_blocks(paragraph->inlines));
    if (const auto* table = std::get_if<TableBlock>(&block.kind)) {
        for (const TableRow& row : table->table.rows)
            for (const TableCell& cell : row.cells)
                n = platform::saturating_add(n, count_nested(cell.blocks));
        return n;
    }
    if (const auto* control = std::get_if<ContentControlBlock>(&block.kind))
        return platform::saturating_add(n, count_nested(control->blocks));
    return n;
}

}  // namespace docx_edit::walk
