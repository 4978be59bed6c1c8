/*
 * Projects one story's accepted paragraph views and block embeds into blocks. StoryWalk keeps a
 * single cursor over the story's spans, which the loop expects ordered by start. For each
 * paragraph it first projects the embeds lying before the paragraph's content, then the paragraph
 * itself with its inline spans, then a section break for the body. After the paragraphs it
 * projects the trailing embeds, and finish_story settles any held block, omitted sources and
 * pending diagnostics. Every step checks state_.stopped, which ends the walk. project_story_blocks
 * applies the size bound and falls back to one unsupported block when the story's context cannot
 * be built.
 */
#include "docx_edit/export_walk/story_walk.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "docx_edit/export_walk/block_embeds.hpp"
#include "docx_edit/export_walk/headings.hpp"
#include "docx_edit/export_walk/inline_projection.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_edit/seed/style_run_marks.hpp"

namespace docx_edit::walk {

namespace {

using platform::crdt::Array;

// Gives null when the key is absent or its value is not a map; array_entry does the same for
// arrays.
const ValueMap* map_entry(const ValueMap& map, std::string_view key) {
    const Value* value = find_entry(map, key);
    return value ? value->as_map() : nullptr;
}

const Array* array_entry(const ValueMap& map, std::string_view key) {
    const Value* value = find_entry(map, key);
    return value ? value->as_array() : nullptr;
}

// The first element of "pPrChange" when it is a map.
const ValueMap* first_formatting_change(const ValueMap& mark) {
    const Array* changes = array_entry(mark, "pPrChange");
    if (changes == nullptr || changes->empty()) return nullptr;
    return changes->front().as_map();
}

class StoryWalk {
  public:
    // target_ points at this object's nested_, so emitted blocks land in the vector run returns. A
    // StoryWalk must therefore not be copied or moved while in use.
    StoryWalk(WalkState& state, const StoryWalkRequest& request, StoryWalkContext& context)
        : state_(state), request_(request), context_(context) {
        target_.top_level = request.top_level;
        target_.parent = &nested_;
    }

    std::vector<ProjectedBlock> run() {
        const ParagraphViewList& paragraphs = *context_.accepted;
        const auto& spans = context_.chunks->spans;
        std::size_t next_chunk = 0;
        for (std::size_t i = 0; !state_.stopped; ++i) {
            const ParagraphView* found = paragraphs.find(i);
            if (found == nullptr) break;
            const ParagraphView& view = *found;
            while (next_chunk < spans.size() && spans[next_chunk].start < view.start) ++next_chunk;
            for (; next_chunk < spans.size() && spans[next_chunk].start < view.content_start;
                 ++next_chunk) {
                project_block_embed(state_, context_, spans[next_chunk], request_.depth,
                                    request_.counters, table_number_, target_);
                if (state_.stopped) break;
            }
            if (state_.stopped) break;
            emit_omitted_source(state_, context_, view.id, target_);
            if (state_.stopped) break;
            std::size_t content_end = next_chunk;
            while (content_end < spans.size() && spans[content_end].start < view.end) ++content_end;
            const std::span<const StorySpan> inline_chunks(spans.data() + next_chunk,
                                                           content_end - next_chunk);
            next_chunk = content_end;
            if (!project_paragraph(i, inline_chunks)) break;
        }
        // Trailing embeds run from one past the last paragraph's end up to end_offset. A last
        // paragraph ending at 40 with end_offset 60 takes spans starting at 41 through 59. With no
        // paragraphs, every span below end_offset qualifies.
        if (!state_.stopped) {
            const auto& all = paragraphs.all();
            const std::uint32_t after = all.empty() ? 0 : all.back().end + 1;
            for (const StorySpan& span : spans) {
                if (state_.stopped) break;
                if (span.start < after || span.start >= context_.end_offset) continue;
                project_block_embed(state_, context_, span, request_.depth, request_.counters,
                                    table_number_, target_);
            }
        }
        finish_story();
        return std::move(nested_);
    }

  private:
    // False when the loop must end.
    bool project_paragraph(std::size_t i, std::span<const StorySpan> chunks) {
        const ParagraphView& view = (*context_.accepted)[i];
        // A membership in result_map ties this paragraph to a block held for a source paragraph. A
        // held block from a different source is flushed first, so blocks stay in order.
        std::optional<Membership> holder;
        if (const auto found = context_.result_map.find(view.id);
            found != context_.result_map.end())
            holder = found->second;
        if (target_.held.held && !(holder && holder->holder == target_.held.held->source_paragraph))
            flush_held_block(state_, target_);
        // visit and charge_pending_blocks report false when a limit is reached, which ends the
        // walk.
        if (!state_.visit()) return false;
        std::optional<Anchor> holder_anchor;
        if (holder) holder_anchor = paragraph_anchor_at(context_, holder->holder, holder->ordinal);
        if (!state_.charge_pending_blocks(1)) return false;

        const bool inherited = request_.inherited_anchor.has_value();
        std::optional<Anchor> unlocated;
        // A duplicated paragraph id cannot place the paragraph, so it gets an unlocated anchor and
        // a warning. This is skipped when an inherited or holder anchor already places it.
        if (context_.duplicate_para_ids.contains(view.id) && !inherited && !holder_anchor) {
            unlocated =
                Anchor{UnlocatedAnchor{context_.story, UnlocatedReason::DuplicateParagraphId}};
            push_diagnostic(
                state_, DiagnosticCode::AmbiguousIdentity, DiagnosticSeverity::Warning, unlocated,
                fmt::format("Paragraph id {} occurs more than once in story {}, so "
                            "this paragraph and its text have no location of their own.",
                            view.id, context_.story));
        }
        // Anchor precedence runs holder, inherited, unlocated, then the paragraph's own id.
        const Anchor anchor = holder_anchor ? *holder_anchor
                              : inherited   ? *request_.inherited_anchor
                              : unlocated   ? *unlocated
                                            : Anchor{ParagraphAnchor{context_.story, view.id}};
        // The override is set only for this paragraph's projection and is reset before routing.
        context_.paragraph_anchor_override = holder_anchor;

        // A revision the view cannot reconstruct replaces the paragraph with an unsupported w:p
        // block carrying the reason.
        Block block{"", anchor, UnsupportedBlock{"w:p"}};
        if (auto failure = revision_failure(i)) {
            block = unsupported_revision_block(state_, anchor, "w:p", *failure);
        } else {
            block.kind = project_kinds(i, anchor, chunks);
        }
        context_.paragraph_anchor_override.reset();
        if (state_.stopped) return false;
        route_block(state_, context_, target_,
                    ProjectedBlock{i, std::move(block), state_.take_pending_diagnostics()}, holder);
        // The section break follows the paragraph's block and reuses its unlocated anchor.
        section_break(i, unlocated);
        return !state_.stopped;
    }

    BlockKind project_kinds(std::size_t i, const Anchor& anchor,
                            std::span<const StorySpan> chunks) {
        const ParagraphView& view = (*context_.accepted)[i];
        const ValueMap& mark = view.attributes();
        const bool original = state_.view() == RevisionView::Original;
        // In the original view the style comes from the original paragraph list at the same index.
        std::optional<std::string> style =
            original ? (*context_.original)[i].style_id : view.style_id;
        if (const SourceSnapshot* snapshot = state_.snapshot();
            snapshot && style && !snapshot->styles.style(*style))
            push_diagnostic(state_, DiagnosticCode::UnresolvedStyle, DiagnosticSeverity::Warning,
                            anchor,
                            fmt::format("Style {} is not defined in the document; the default "
                                        "paragraph style applies.",
                                        *style));
        context_.current_style = style;

        OutlineInput outline;
        // In the original view, a formatting change with a previousFormatting map supplies only
        // the outline level, taken from the earlier properties. Otherwise the outline input is
        // read from the current mark.
        const ValueMap* change = original ? first_formatting_change(mark) : nullptr;
        const ValueMap* previous = change ? map_entry(*change, "previousFormatting") : nullptr;
        if (previous != nullptr) {
            const auto level = value_number(find_entry(*previous, "outlineLevel"));
            outline.original_level = level;
        } else {
            outline = read_outline_input(mark);
        }
        outline.style_id = style;
        const std::optional<HeadingInfo> heading = resolve_heading(outline, state_.snapshot());
        const std::optional<ListInfo> list =
            list_item_info(state_, mark, anchor, request_.counters);
        ParagraphData data{style, project_inlines(state_, context_, i, chunks, request_.depth)};
        // A list item outranks a heading and keeps the heading info alongside its list info.
        if (list) return ListItemBlock{std::move(data), *list, heading};
        if (heading) return HeadingBlock{std::move(data), *heading};
        return ParagraphBlock{std::move(data)};
    }

    std::optional<std::string> revision_failure(std::size_t i) {
        const RevisionView view = state_.view();
        const ParagraphViewList& paragraphs = *context_.accepted;
        // The flag that counts depends on the view: deleted marks for accepted, inserted marks for
        // original, and any tracked mark otherwise. A flagged mark on the previous paragraph also
        // fails this one, since that mark bounds this paragraph's start.
        auto boundary = [&](std::size_t k) {
            if (view == RevisionView::Accepted) return paragraphs[k].mark_deleted;
            if (view == RevisionView::Original) return paragraphs[k].mark_inserted;
            return paragraphs[k].mark_tracked;
        };
        if (boundary(i) || (i > 0 && boundary(i - 1)))
            return "A tracked paragraph-mark change moves this paragraph's boundaries, which this "
                   "view cannot reconstruct.";
        // The accepted view checks nothing further; the other views must also reconstruct
        // formatting changes.
        if (view == RevisionView::Accepted) return std::nullopt;

        const ParagraphView& accepted = paragraphs[i];
        const ValueMap& mark = accepted.attributes();
        if (const ValueMap* change = first_formatting_change(mark)) {
            const ValueMap empty;
            const ValueMap* previous_map = map_entry(*change, "previousFormatting");
            const bool previous_is_map = previous_map != nullptr;
            // Without a previousFormatting map, previous is empty and the original style is none.
            // style_same then holds only when the accepted paragraph has no style either.
            const ValueMap& previous = previous_is_map ? *previous_map : empty;
            const ValueMap* current = map_entry(mark, "_originalFormatting");
            const std::optional<std::string> original_style =
                previous_is_map ? (*context_.original)[i].style_id : std::nullopt;
            const bool style_same = accepted.style_id == original_style;
            if (!previous_is_map && !style_same)
                return "A tracked paragraph formatting change records no earlier properties, so "
                       "the "
                       "paragraph's earlier style cannot be reconstructed.";
            // Run formatting matters only when formatting is included. Without a snapshot,
            // same_style_runs is false, so any style difference counts as altering runs.
            const bool alters_runs = !style_same && state_.include_formatting() &&
                                     !same_style_runs(accepted.style_id, original_style);
            if (attribute_changed(previous, current, "numPr"))
                return "A tracked paragraph formatting change alters this paragraph's numbering, "
                       "which this view cannot reconstruct.";
            if (view == RevisionView::Markup &&
                (!style_same || attribute_changed(previous, current, "outlineLevel")))
                return "A tracked paragraph formatting change alters this paragraph's style or "
                       "outline level, which the markup view cannot attribute.";
            if (view == RevisionView::Original && alters_runs)
                return "A tracked paragraph style change alters the style's run formatting, which "
                       "this view cannot reconstruct in the paragraph's marks.";
        }
        // Listed run changes fail the paragraph unless every recorded change leaves its marks as
        // they are now.
        if (state_.include_formatting() && run_changes_listed(accepted) &&
            !run_changes_reconstructible(accepted.run_boundaries()))
            return "Tracked run formatting changes alter this paragraph's marks, which this view "
                   "cannot reconstruct.";
        return std::nullopt;
    }

    bool run_changes_listed(const ParagraphView& view) const {
        if (view.run_changes) return true;
        const SourceSnapshot* snapshot = state_.snapshot();
        return snapshot && snapshot->run_change_paragraphs.contains({context_.story, view.id});
    }

    // Gives true only when at least one boundary lists property changes and every change's earlier
    // marks equal that boundary's current marks. A boundary now bold whose change also records
    // bold passes. One whose change records no bold fails.
    static bool run_changes_reconstructible(const Value* run_boundaries) {
        const Array* boundaries = run_boundaries ? run_boundaries->as_array() : nullptr;
        if (boundaries == nullptr || boundaries->empty()) return false;
        bool any = false;
        for (const Value& element : *boundaries) {
            const ValueMap* boundary = element.as_map();
            const Array* changes = boundary ? array_entry(*boundary, "propertyChanges") : nullptr;
            if (changes == nullptr) continue;
            any = true;
            const ValueMap* formatting = map_entry(*boundary, "formatting");
            const auto marks =
                formatting ? formatting_marks(*formatting) : std::vector<FormattingMark>{};
            for (const Value& change : *changes) {
                const ValueMap* change_map = change.as_map();
                const ValueMap* previous =
                    change_map ? map_entry(*change_map, "previousFormatting") : nullptr;
                const auto earlier =
                    previous ? formatting_marks(*previous) : std::vector<FormattingMark>{};
                if (earlier != marks) return false;
            }
        }
        return any;
    }

    bool same_style_runs(const std::optional<std::string>& first,
                         const std::optional<std::string>& second) {
        const SourceSnapshot* snapshot = state_.snapshot();
        if (snapshot == nullptr) return false;
        // Style data is built once per walk from the snapshot's styles and then reused.
        if (!style_data_) style_data_.emplace(seed::ExportStyleData{snapshot->styles, {}});
        return seed::same_run_marks(*style_data_, first, second);
    }

    void section_break(std::size_t i, const std::optional<Anchor>& unlocated) {
        // Only the body, walked with no inherited anchor and no temporary source, gets section
        // breaks.
        if (state_.stopped || context_.story != "body" || request_.inherited_anchor ||
            request_.temporary_source)
            return;
        const ParagraphView& view = (*context_.accepted)[i];
        const auto found = state_.section_by_para_id.find(view.id);
        if (found == state_.section_by_para_id.end()) return;
        // The break takes the start kind of the following section. A paragraph ending section 1 of
        // 3 gives index 2 and sections[2].start, while the last section's end gives NextPage.
        const std::size_t next = found->second + 1;
        const SectionBreakKind kind = next < state_.sections.size() ? state_.sections[next].start
                                                                    : SectionBreakKind::NextPage;
        if (!state_.charge_pending_blocks(1)) return;
        Anchor anchor = unlocated ? *unlocated : Anchor{ParagraphAnchor{context_.story, view.id}};
        ProjectedBlock record{
            std::nullopt,
            Block{"", std::move(anchor), SectionBreakBlock{static_cast<std::uint32_t>(next), kind}},
            state_.take_pending_diagnostics()};
        // A break after the held block's source paragraph is queued behind that block, so it is
        // not emitted before it.
        if (target_.held.held && target_.held.held->source_paragraph == i)
            target_.held.queue.push_back(std::move(record));
        else
            emit_block(state_, target_, std::move(record));
    }

    void finish_story() {
        // With cut ids set, a held block whose holder has any cut member is dropped with its queue
        // rather than emitted in part. The story is then marked too large.
        if (context_.cut_ids && !state_.stopped) {
            if (target_.held.held) {
                bool cut = false;
                const std::size_t holder = *target_.held.held->source_paragraph;
                for (const auto& [name, member] : context_.result_map)
                    if (member.holder == holder && context_.cut_ids->contains(name)) cut = true;
                if (cut) {
                    target_.held.held.reset();
                    target_.held.queue.clear();
                } else {
                    flush_held_block(state_, target_);
                }
            }
            state_.stop_story_too_large();
        } else {
            flush_held_block(state_, target_);
        }
        // Each omitted source block never placed during the walk becomes a warning, and the map is
        // cleared.
        for (auto& [key, blocks] : context_.omitted_source)
            for (OmittedBlock& omitted : blocks)
                push_diagnostic(state_, DiagnosticCode::ProvenanceUnavailable,
                                DiagnosticSeverity::Warning, omitted.anchor,
                                fmt::format("A {} block of story {} could not be placed.",
                                            omitted.element, context_.story));
        context_.omitted_source.clear();
        // For a nested story, leftover pending diagnostics attach to its last block; with no
        // blocks they stay pending.
        if (!request_.top_level && !nested_.empty())
            for (Diagnostic& diagnostic : state_.take_pending_diagnostics())
                nested_.back().diagnostics.push_back(std::move(diagnostic));
    }

    WalkState& state_;
    const StoryWalkRequest& request_;
    StoryWalkContext& context_;
    EmissionTarget target_;
    std::vector<ProjectedBlock> nested_;
    std::uint32_t table_number_ = 0;
    std::optional<seed::ExportStyleData> style_data_;
};

std::uint32_t story_cap(const WalkState& state) {
    // Clamps the 64-bit bound to WHOLE_STORY so it fits the 32-bit cap.
    const std::uint64_t bound = state.story_size_bound();
    return bound > WHOLE_STORY ? WHOLE_STORY : static_cast<std::uint32_t>(bound);
}

}  // namespace

std::vector<ProjectedBlock> project_story_blocks(WalkState& state,
                                                 const StoryWalkRequest& request) {
    std::uint32_t cap = WHOLE_STORY;
    // A top-level story is capped at the bound. A nested story is taken whole, but one longer than
    // the bound calls stop_story_too_large and yields no blocks. A missing nested story counts as
    // length 0 here.
    if (request.top_level) {
        cap = story_cap(state);
    } else {
        const auto text = request.document.doc.story_text(request.story);
        const std::uint64_t length = text ? text->len() : 0;
        if (length > state.story_size_bound()) {
            state.stop_story_too_large();
            return {};
        }
    }
    auto context =
        build_story_context(state, request.document, request.story, request.temporary_source,
                            request.inherited_anchor, request.source_part, cap);
    // A story whose context cannot be built yields a warning and one unsupported "story" block,
    // emitted through a local target into a local vector. If charging that block fails, the result
    // is empty.
    if (!context) {
        Anchor anchor = request.inherited_anchor
                            ? *request.inherited_anchor
                            : Anchor{UnlocatedAnchor{request.story, UnlocatedReason::MissingStory}};
        push_diagnostic(state, DiagnosticCode::UnresolvedReference, DiagnosticSeverity::Warning,
                        anchor, fmt::format("Story {} is missing.", request.story));
        if (!state.charge_pending_blocks(1)) return {};
        EmissionTarget target;
        target.top_level = request.top_level;
        std::vector<ProjectedBlock> nested;
        target.parent = &nested;
        emit_block(
            state, target,
            ProjectedBlock{std::nullopt, Block{"", std::move(anchor), UnsupportedBlock{"story"}},
                           state.take_pending_diagnostics()});
        return nested;
    }
    return StoryWalk(state, request, *context).run();
}

}  // namespace docx_edit::walk
