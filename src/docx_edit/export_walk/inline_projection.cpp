/*
 * Projects one paragraph's story chunks into inlines. ParagraphProjection walks the chunks in
 * order and, for each, applies the revision view, formatting marks, link and anchor. Text chunks
 * are split on tabs and at positioned run items, and embed chunks go through
 * project_inline_object. The paragraph's positioned items are sorted by first path step and
 * consumed as a queue through taken_items_. Chunks tagged "fieldResult" have their inlines moved
 * into parts_ by result id and handed over through state.field_result_slot to a later field that
 * names that id. inline_anchor maps positions through the view's segments into text ranges.
 */
#include "docx_edit/export_walk/inline_projection.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "docx_edit/export_walk/inline_objects.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/nested_links.hpp"
#include "docx_edit/export_walk/ruby_guides.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "platform/core/saturating.hpp"
#include "platform/unicode/white_space.hpp"

#include <fmt/format.h>

namespace docx_edit::walk {

namespace {

// Every text inline is charged its text plus this much for its frame, a
// tab inline the frame alone.

std::optional<std::int64_t> id_of(const Value* value) {
    // A map with a numeric "id" gives that id saturated into int64; anything else gives nothing.
    const ValueMap* map = value ? value->as_map() : nullptr;
    if (map == nullptr) return std::nullopt;
    const auto id = value_number(find_entry(*map, "id"));
    if (!id) return std::nullopt;
    return platform::saturate_from_float<std::int64_t>(*id);
}

// `id` names the field result a chunk belongs to, and `index` is the chunk's order within that
// result.
struct ResultPart {
    std::int64_t id = 0;
    std::int64_t index = 0;
};

// Both "id" and "index" must be numbers, or the chunk is not treated as a result part.
std::optional<ResultPart> result_part_of(const Value* value) {
    const ValueMap* map = value ? value->as_map() : nullptr;
    if (map == nullptr) return std::nullopt;
    const auto id = value_number(find_entry(*map, "id"));
    const auto index = value_number(find_entry(*map, "index"));
    if (!id || !index) return std::nullopt;
    return ResultPart{platform::saturate_from_float<std::int64_t>(*id),
                      platform::saturate_from_float<std::int64_t>(*index)};
}

// A field holds a result when its instruction is accepted by is_result_reference and
// "fieldResultBlocks" is an array. Only such fields are counted in field_counter_.
bool is_result_holder(const ValueMap& record) {
    const auto instruction = text_entry(record, "instruction");
    if (!instruction) return false;
    if (!is_result_reference(*instruction)) return false;
    const Value* blocks = find_entry(record, "fieldResultBlocks");
    return blocks != nullptr && blocks->as_array() != nullptr;
}

// Deletion and MoveFrom count as removed. Accepted drops them, Original drops every other kind,
// and Markup keeps all. For example, a break inserted by revision is dropped under Original.
std::optional<Revision> break_revision_in_view(RevisionView view, const Revision& revision) {
    const bool removed =
        revision.kind == RevisionKind::Deletion || revision.kind == RevisionKind::MoveFrom;
    if (view == RevisionView::Accepted && removed) return std::nullopt;
    if (view == RevisionView::Original && !removed) return std::nullopt;
    return revision;
}

class ParagraphProjection {
  public:
    // accepted_ and original_ refer into the context's views at `index`, so the context must
    // outlive the projection; fallback_ anchors the whole paragraph.
    ParagraphProjection(WalkState& state, StoryWalkContext& context, std::size_t index,
                        std::uint64_t depth)
        : state_(state),
          context_(context),
          index_(index),
          depth_(depth),
          accepted_((*context.accepted)[index]),
          original_((*context.original)[index]),
          fallback_(paragraph_anchor(context, accepted_.id)) {
        if (const SourceSnapshot* snapshot = state.snapshot()) move_keys_ = &snapshot->move_keys;
        // The paragraph's items are copied out of the context's map and sorted stably by first
        // step, so items at the same position keep their order.
        if (auto found = context.positioned_run_items.find(accepted_.id);
            found != context.positioned_run_items.end()) {
            items_ = found->second;
            std::ranges::stable_sort(items_, {},
                                     [](const PositionedRunItem& i) { return i.path.front(); });
        }
    }

    std::vector<Inline> run(std::span<const StorySpan> chunks) {
        // Most chunks make one inline: growing the list a step at a time
        // moved every inline (and its anchor's strings) again at each step.
        inlines_.reserve(chunks.size());
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            // A refused visit or a stopped walk ends the loop; the chunks not yet reached are not
            // projected.
            if (!state_.visit()) break;
            project_chunk(chunks[i], i + 1 < chunks.size() ? &chunks[i + 1] : nullptr);
            if (state_.stopped) break;
        }
        // Items left in the queue come after all chunks: those past the last chunk, deeper ones
        // whose position was never a chunk start, and any left after a stop.
        while (has_item()) {
            take_item(next_item());
            ++taken_items_;
        }
        return coalesce_text_inlines(std::move(inlines_));
    }

  private:
    bool has_item() const { return taken_items_ < items_.size(); }
    PositionedRunItem& next_item() { return items_[taken_items_]; }

    void take_item(const PositionedRunItem& item) {
        if (auto made = make_inline(state_, fallback_, item)) inlines_.push_back(std::move(*made));
    }

    // `next` is the chunk after it, when there is one.
    void project_chunk(const StorySpan& chunk, const StorySpan* next) {
        const Attrs& attributes = chunk.attributes;
        const auto part = result_part_of(find_attribute(attributes, "fieldResult"));

        // One-step items at or before the chunk's start are emitted before it; with items at 0 and
        // 5 and a chunk starting at 5, both come first.
        while (has_item() && next_item().path.size() == 1 &&
               next_item().path.front() <= chunk.start) {
            take_item(next_item());
            ++taken_items_;
        }
        std::vector<PositionedRunItem> set_aside;
        // Only deeper items at the head of the queue whose first step is this chunk's start are
        // set aside for its embed.
        while (has_item() && next_item().path.size() > 1 &&
               next_item().path.front() == chunk.start) {
            set_aside.push_back(std::move(next_item()));
            ++taken_items_;
        }

        const Value* inserted = find_present(attributes, "ins");
        const Value* deleted = find_present(attributes, "del");
        std::vector<Revision> revisions;
        if (inserted) revisions.push_back(read_revision_info(inserted, true, move_keys_));
        if (deleted) revisions.push_back(read_revision_info(deleted, false, move_keys_));

        std::optional<platform::crdt::MapRef> record;
        // Counters advance before the view check, so field and control numbering also counts
        // embeds that the view hides.
        if (const auto* embed = chunk.content.embed()) record = embed->record;
        ValueMap values;
        std::string kind;
        if (record) {
            values = record_values(*record);
            kind = text_entry(values, "_kind").value_or("");
            if (kind == "field" && is_result_holder(values)) ++field_counter_;
            if (kind == "sdt") ++control_counter_;
        }

        const RevisionView view = state_.view();
        // Content hidden by the view is skipped whole, and the items set aside for it go with it.
        if ((view == RevisionView::Accepted && deleted) ||
            (view == RevisionView::Original && inserted)) {
            state_.revision_content_excluded = true;
            return;
        }
        // A result part with a negative index is dropped.
        if (part && part->index < 0) return;

        std::optional<RangeView> range_view;
        const ParagraphView* paragraph = &accepted_;
        // The Original view, or Markup on deletion-only content, anchors in the original
        // paragraph. Markup on content both inserted and deleted has no range view and so falls
        // back to the paragraph anchor. Every other case anchors in the accepted paragraph.
        if (view == RevisionView::Original ||
            (view == RevisionView::Markup && deleted && !inserted)) {
            range_view = RangeView::Original;
            paragraph = &original_;
        } else if (!(view == RevisionView::Markup && deleted && inserted)) {
            range_view = RangeView::Accepted;
        }

        InlineShell shell;
        if (state_.include_formatting()) {
            // Marks are computed once per attribute set, keyed by its address in the context, and
            // shared among the inlines that use them.
            auto [marks, fresh] = context_.chunk_marks.try_emplace(&attributes);
            if (fresh) marks->second = chunk_formatting_marks(attributes);
            shell.marks = marks->second.share();
        }
        const Value* link = find_attribute(attributes, "hyperlink");
        shell.link = link_from_attribute(link);
        for (const std::string& target : nested_links_.beginning(link))
            report_nested_link(state_, target,
                               inline_anchor(context_, *paragraph, range_view, chunk.start,
                                             chunk.end(), fallback_));
        if (view == RevisionView::Markup) shell.revisions = std::move(revisions);

        // Where this chunk's inlines begin, so a result part can move exactly them out.
        const std::size_t first = inlines_.size();
        if (const auto* text = chunk.content.text()) {
            project_text(chunk, text->text, shell, *paragraph, range_view);
            project_ruby_guide(chunk, next, shell, *paragraph, range_view);
        } else if (chunk.content.embed()) {
            shell.anchor = inline_anchor(context_, *paragraph, range_view, chunk.start,
                                         chunk.start + 1, fallback_);
            project_embed(kind.empty() ? std::string("embed") : kind, values, std::move(shell),
                          std::move(set_aside), record.has_value());
        }
        // For example, part {id 3, index 1} moves this chunk's inlines into parts_[3] as entry 1
        // and removes them from the paragraph's inlines.
        if (part) {
            FieldResultPart entry{part->index, {}};
            for (std::size_t i = first; i < inlines_.size(); ++i)
                entry.inlines.push_back(std::move(inlines_[i]));
            inlines_.resize(first);
            parts_[part->id].push_back(std::move(entry));
        }
    }

    void project_text(const StorySpan& chunk, std::string_view text, const InlineShell& shell,
                      const ParagraphView& paragraph, std::optional<RangeView> range_view) {
        // Items at offsets strictly inside the chunk split its text, each emitted at its cut.
        std::uint32_t at = chunk.start;
        while (has_item() && next_item().path.size() == 1 &&
               next_item().path.front() < chunk.end()) {
            const std::uint32_t cut = next_item().path.front();
            auto [head, tail] = split_utf16(text, cut - at);
            if (!project_piece(head, at, shell, paragraph, range_view)) return;
            at = cut;
            text = tail;
            take_item(next_item());
            ++taken_items_;
        }
        // A chunk projected whole is as long as the story counts it.
        std::optional<std::uint32_t> units;
        // When no split happened, the story's own length of the chunk is used, so its UTF-16 units
        // are not counted again.
        if (at == chunk.start) units = chunk.length;
        project_piece(text, at, shell, paragraph, range_view, units);
    }

    // A ruby's guide after the last chunk of its base, anchored over the
    // whole base.
    void project_ruby_guide(const StorySpan& chunk, const StorySpan* next,
                            const InlineShell& base, const ParagraphView& paragraph,
                            std::optional<RangeView> range_view) {
        // A chunk without a guide ends any base in progress.
        auto guide = ruby_guide(chunk.attributes);
        if (!guide) {
            ruby_start_.reset();
            return;
        }
        // The first chunk of a ruby base records where the base starts.
        if (!ruby_start_) ruby_start_ = chunk.start;
        // The guide waits while the next chunk is contiguous text that continues the same ruby.
        if (next && next->start == chunk.end() && next->content.text() &&
            continues_ruby(next->attributes, *guide))
            return;
        const std::uint32_t start = *ruby_start_;
        ruby_start_.reset();
        if (state_.stopped) return;
        InlineShell shell = base;
        // The guide is anchored over the whole base, from its first chunk's start to this chunk's
        // end.
        shell.anchor =
            inline_anchor(context_, paragraph, range_view, start, chunk.end(), fallback_);
        append_object(state_, inlines_, ruby_guide_inline(state_, shell, std::move(*guide)));
    }

    // Text and tab inlines of one piece; false once the walk stops.
    // `units`, when given, is the piece's length in UTF-16 units, so that
    // its last stretch (most often the whole piece) is not counted again.
    bool project_piece(std::string_view text, std::uint32_t start, const InlineShell& shell,
                       const ParagraphView& paragraph, std::optional<RangeView> range_view,
                       std::optional<std::uint32_t> units_of_piece = std::nullopt) {
        // Each stretch is charged its bytes plus a frame and each tab a frame alone; a refused
        // charge returns false with the earlier inlines kept.
        std::uint32_t at = start;
        while (!text.empty()) {
            const std::size_t tab = text.find('\t');
            const std::string_view stretch = text.substr(0, tab);
            if (!stretch.empty()) {
                if (!state_.charge_pending_bytes(INLINE_FRAME_ESTIMATE + stretch.size()))
                    return false;
                // Only the last stretch uses the given length. For piece "ab\tcd" of 5 units: "ab"
                // counts 2, the tab 1, and "cd" gets 5 minus 3, which is 2.
                const auto units = tab == std::string_view::npos && units_of_piece
                                       ? *units_of_piece - (at - start)
                                       : static_cast<std::uint32_t>(utf16_length(stretch));
                push(shell, TextInline{std::string(stretch)}, paragraph, range_view, at,
                     at + units);
                at += units;
            }
            if (tab == std::string_view::npos) break;
            if (!state_.charge_pending_bytes(INLINE_FRAME_ESTIMATE)) return false;
            push(shell, TabInline{}, paragraph, range_view, at, at + 1);
            at += 1;
            text.remove_prefix(tab + 1);
        }
        return true;
    }

    void push(const InlineShell& shell, InlineKind kind, const ParagraphView& paragraph,
              std::optional<RangeView> range_view, std::uint32_t start, std::uint32_t end) {
        // Made in its place: a paragraph's text inlines are most of the
        // walk's, and moving each finished one in moved all its strings.
        inlines_.emplace_back("",
                              inline_anchor(context_, paragraph, range_view, start, end, fallback_),
                              shell.marks.share(), shell.link, shell.revisions, std::move(kind));
    }

    void project_embed(const std::string& kind, const ValueMap& values, InlineShell shell,
                       std::vector<PositionedRunItem> set_aside, bool has_record) {
        std::optional<std::string> offered;
        // The key takes the zero-based number of this control within the paragraph, which counts
        // controls hidden by the view too.
        if (kind == "sdt")
            offered = inline_control_key(context_.story, accepted_.id, control_counter_ - 1);
        if (has_record) {
            // The slot is cleared for each embed with a record. A "resultProjection" id then fills
            // it with the parts collected for that id, or with an empty list when none were
            // collected. Only chunks that came earlier in the paragraph can have filled parts_.
            state_.field_result_slot.reset();
            if (const auto id = id_of(find_entry(values, "resultProjection"))) {
                auto found = parts_.find(*id);
                if (found != parts_.end()) {
                    state_.field_result_slot = std::move(found->second);
                    parts_.erase(found);
                } else {
                    state_.field_result_slot.emplace();
                }
            }
            // Result-holding fields are keyed by paragraph index and their zero-based number among
            // such fields.
            if (kind == "field" && is_result_holder(values))
                context_.field_anchors.insert_or_assign({index_, field_counter_ - 1}, shell.anchor);
        }
        Inline made = project_inline_object(state_, context_, kind, values, std::move(shell),
                                            std::move(offered), std::move(set_aside), depth_);
        append_object(state_, inlines_, std::move(made));
    }

    WalkState& state_;
    StoryWalkContext& context_;
    std::size_t index_;
    std::uint64_t depth_;
    const ParagraphView& accepted_;
    const ParagraphView& original_;
    Anchor fallback_;
    const std::set<std::string, std::less<>>* move_keys_ = nullptr;
    // The paragraph's positioned items in place order, taken from the first
    // not yet taken: a queue made for each paragraph allocated its blocks,
    // though few paragraphs hold such an item.
    std::vector<PositionedRunItem> items_;
    std::size_t taken_items_ = 0;
    std::vector<Inline> inlines_;
    std::map<std::int64_t, std::vector<FieldResultPart>> parts_;
    std::uint64_t field_counter_ = 0;
    std::uint64_t control_counter_ = 0;
    NestedLinks nested_links_;
    // Where the base of the ruby whose guide is still to come starts.
    std::optional<std::uint32_t> ruby_start_;
};

}  // namespace

// A new projection for each paragraph, so queues, counters and collected parts never cross
// paragraphs.
std::vector<Inline> project_inlines(WalkState& state, StoryWalkContext& context, std::size_t index,
                                    std::span<const StorySpan> chunks, std::uint64_t depth) {
    return ParagraphProjection(state, context, index, depth).run(chunks);
}

Anchor inline_anchor(const StoryWalkContext& context, const ParagraphView& view,
                     std::optional<RangeView> range_view, std::uint32_t start, std::uint32_t end,
                     const Anchor& fallback) {
    // Without a range view the fallback is used; a context override is checked before any range is
    // built.
    if (!range_view) return fallback;
    // Asked first, so that a range is made only where it is kept: an
    // inline's anchor made and then moved twice through context_anchor
    // moved its three strings each time.
    if (const Anchor* replaced = anchor_override(context)) return *replaced;
    // Finds the last segment starting at or before the offset and clamps to its length. With
    // segment {source 10, target 4, length 3}, offset 12 maps to 6 and offset 20 to 7. An offset
    // before every segment maps to 0.
    auto map_offset = [&](std::uint32_t offset) -> std::uint32_t {
        const auto after = std::partition_point(
            view.segments.begin(), view.segments.end(),
            [offset](const ViewSegment& s) { return s.source_start <= offset; });
        if (after == view.segments.begin()) return 0;
        const ViewSegment& segment = *(after - 1);
        return segment.target_start + std::min(offset - segment.source_start, segment.length);
    };
    return Anchor{TextRange{context.story, TextPosition{view.id, map_offset(start)},
                            TextPosition{view.id, map_offset(end)}, *range_view}};
}

std::optional<Inline> make_inline(WalkState& state, const Anchor& anchor,
                                  const PositionedRunItem& item) {
    // Marks are engaged, though empty, only when formatting is included.
    FormattingMarks marks;
    if (state.include_formatting()) marks.emplace();
    Inline made;
    // Any item that is not a break is reported as an unsupported element kept in the package.
    if (!item.is_break) {
        push_diagnostic(state, DiagnosticCode::UnsupportedContent, DiagnosticSeverity::Warning,
                        anchor,
                        fmt::format("An inline {} is not represented in the export; it stays in "
                                    "the package.",
                                    item.element));
        made = Inline{"",           anchor, std::move(marks),
                      std::nullopt, {},     UnsupportedInline{item.element, std::nullopt}};
    } else {
        std::vector<Revision> revisions;
        if (item.revision) {
            // A break whose revision the view hides is dropped, and the walk notes that revision
            // content was excluded.
            if (!break_revision_in_view(state.view(), *item.revision)) {
                state.revision_content_excluded = true;
                return std::nullopt;
            }
            if (state.view() == RevisionView::Markup) revisions.push_back(*item.revision);
        }
        made = Inline{"",
                      anchor,
                      std::move(marks),
                      std::nullopt,
                      std::move(revisions),
                      BreakInline{item.break_kind}};
    }
    // The charge's result is not checked; the inline is returned either way.
    state.charge_pending_bytes(made.json_size());
    return made;
}

// Shares the shell's marks and copies its anchor, link and revisions, so one shell can frame
// several inlines.
Inline assemble_inline(const InlineShell& shell, InlineKind kind) {
    FormattingMarks marks = shell.marks.share();
    return Inline{"", shell.anchor, std::move(marks), shell.link, shell.revisions, std::move(kind)};
}

}  // namespace docx_edit::walk
