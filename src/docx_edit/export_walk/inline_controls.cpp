/*
 * Projects an inline content control into a ContentControlInline. ControlProjection walks the
 * control's "content" array in order and keeps counter_ as a position in the control's own space:
 * a text item advances it by its UTF-16 length, any other item by one. Positioned run items are
 * sorted by their first path step and emitted as the counter reaches them. A one-step item splits
 * text at its offset. A deeper item whose first step equals the current position is handed, with
 * that step removed, to the nested embed there. Items still queued after the content, then items
 * with no path, are appended last, and adjacent text inlines are coalesced.
 */
#include "docx_edit/export_walk/inline_controls.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "docx_edit/export_walk/control_facts.hpp"
#include "docx_edit/export_walk/inline_objects.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/nested_links.hpp"
#include "docx_edit/export_walk/ruby_guides.hpp"
#include "docx_edit/export_walk/walk_state.hpp"
#include "docx_edit/source/source_snapshot.hpp"

namespace docx_edit::walk {
namespace {

// Nested embeds at this depth or deeper are dropped, though they still take a child id.
constexpr std::uint64_t MAX_CONTROL_DEPTH = 32;

// An item's width in the control's position space.
std::uint32_t item_width(const ValueMap& item) {
    // A non-text item counts as one position and a text item without a string as zero; "abc"
    // counts 3, and a character outside the BMP counts 2.
    if (text_entry(item, "kind") != "text") return 1;
    const Value* text = find_entry(item, "text");
    if (text == nullptr || !text->as_string()) return 0;
    return static_cast<std::uint32_t>(utf16_length(*text->as_string()));
}

// The item's "attrs" as the run attributes the mark readers take.
platform::crdt::Attrs item_attributes(const ValueMap& item) {
    // A missing or non-map "attrs" gives empty attributes.
    platform::crdt::Attrs out;
    const Value* attrs = find_entry(item, "attrs");
    if (attrs == nullptr || attrs->as_map() == nullptr) return out;
    for (const auto& [key, value] : *attrs->as_map()) out.emplace_back(key, value);
    return out;
}

class ControlProjection {
  public:
    ControlProjection(WalkState& state, StoryWalkContext& context, const ValueMap& attributes,
                      std::optional<std::string> offered, std::uint64_t depth)
        : state_(state), context_(context), attributes_(attributes), depth_(depth) {
        // Without an offered id the control id is empty; every inline of the control is anchored
        // through context_anchor to this one control anchor.
        control_id_ = offered.value_or("");
        anchor_ = context_anchor(context_, Anchor{ControlAnchor{context_.story, control_id_}});
        if (const SourceSnapshot* snapshot = state.snapshot()) move_keys_ = &snapshot->move_keys;
    }

    ContentControlInline run(std::vector<PositionedRunItem> items) {
        ContentControlInline out;
        out.control = control_metadata(control_id_, attributes_);
        // A present "value" only raises a warning; the content is still projected as stored.
        if (find_present(attributes_, "value") != nullptr)
            push_diagnostic(state_, DiagnosticCode::LegacyControlValue, DiagnosticSeverity::Warning,
                            anchor_,
                            "An authored value replaces this control's content when the document "
                            "is saved; the export shows its current content.");
        std::vector<PositionedRunItem> positioned;
        std::vector<PositionedRunItem> unpositioned;
        // An item with an empty path has no position, so it is kept apart and appended after
        // everything else.
        for (PositionedRunItem& item : items)
            (item.path.empty() ? unpositioned : positioned).push_back(std::move(item));
        // The stable sort keeps items at the same position in their given order.
        std::ranges::stable_sort(positioned, {},
                                 [](const PositionedRunItem& item) { return item.path.front(); });
        positioned_.assign(std::make_move_iterator(positioned.begin()),
                           std::make_move_iterator(positioned.end()));

        const Value* content = find_entry(attributes_, "content");
        if (content && content->as_array()) {
            const auto& items = *content->as_array();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (state_.stopped) break;
                // The following map item is passed along so the ruby check can tell whether the
                // next text still belongs to the same ruby.
                const ValueMap* next = i + 1 < items.size() ? items[i + 1].as_map() : nullptr;
                if (const ValueMap* map = items[i].as_map()) project_item(*map, next);
            }
        }
        while (!positioned_.empty()) take_front();
        for (const PositionedRunItem& item : unpositioned) append_item(item);
        out.inlines = coalesce_text_inlines(std::move(inlines_));
        return out;
    }

  private:
    void append_item(const PositionedRunItem& item) {
        if (auto made = make_inline(state_, anchor_, item)) inlines_.push_back(std::move(*made));
    }

    void take_front() {
        append_item(positioned_.front());
        positioned_.erase(positioned_.begin());
    }

    // `next` is the item after it, when it is a map.
    void project_item(const ValueMap& item, const ValueMap* next) {
        const std::uint32_t width = item_width(item);
        std::vector<PositionedRunItem> set_aside;
        // Before this item is projected, every queued item at or before counter_ is settled. For
        // example, with counter_ 4, an item with path {4,1} becomes {1} and is set aside for this
        // item. An item at {2} or {4} is emitted in place here.
        while (!positioned_.empty() && positioned_.front().path.front() <= counter_) {
            PositionedRunItem& next = positioned_.front();
            if (next.path.size() > 1 && next.path.front() == counter_) {
                next.path.erase(next.path.begin());
                set_aside.push_back(std::move(next));
                positioned_.erase(positioned_.begin());
            } else {
                take_front();
            }
        }
        const platform::crdt::Attrs attributes = item_attributes(item);
        const Value* inserted = find_present(attributes, "ins");
        const Value* deleted = find_present(attributes, "del");
        const RevisionView view = state_.view();
        // Content hidden by the view still advances the counter by its width, so positions of
        // later items stay aligned.
        if ((view == RevisionView::Accepted && deleted) ||
            (view == RevisionView::Original && inserted)) {
            state_.revision_content_excluded = true;
            counter_ += width;
            return;
        }
        InlineShell shell;
        if (state_.include_formatting()) shell.marks = chunk_formatting_marks(attributes);
        const Value* link = find_attribute(attributes, "hyperlink");
        shell.link = link_from_attribute(link);
        // Each link target that begins inside an already open link is reported as a nested link.
        for (const std::string& target : nested_links_.beginning(link))
            report_nested_link(state_, target, anchor_);
        // Revision records are attached only in Markup view; the Accepted and Original views show
        // content without them.
        if (view == RevisionView::Markup) {
            if (inserted) shell.revisions.push_back(read_revision_info(inserted, true, move_keys_));
            if (deleted) shell.revisions.push_back(read_revision_info(deleted, false, move_keys_));
        }
        shell.anchor = anchor_;

        const std::string kind = text_entry(item, "kind").value_or("");
        if (kind == "text") {
            const Value* text = find_entry(item, "text");
            if (text && text->as_string()) project_text(*text->as_string(), shell);
            // A ruby's guide after the last piece of its base.
            if (auto guide = ruby_guide(attributes);
                guide && !state_.stopped &&
                !(next && text_entry(*next, "kind") == "text" &&
                  continues_ruby(item_attributes(*next), *guide)))
                append_object(state_, inlines_,
                              ruby_guide_inline(state_, shell, std::move(*guide)));
        } else if (kind == "tab") {
            inlines_.push_back(assemble_inline(shell, TabInline{}));
        } else {
            // Every other kind, an empty kind included, goes through the inline-object dispatch
            // together with its set-aside items.
            project_nested(item, kind, std::move(shell), set_aside);
        }
        // Set-aside items that no nested projection consumed, such as those under a text or tab
        // item or under an embed past the depth limit, are appended right after the item.
        for (const PositionedRunItem& left : set_aside) append_item(left);
        counter_ += width;
    }

    void project_text(std::string_view text, const InlineShell& shell) {
        // One-step items strictly inside the text split it: text "hello" at counter 10 with an
        // item at 12 gives "he", the item, then "llo". An item at the text's end waits for the
        // next content item.
        std::uint32_t at = counter_;
        const std::uint32_t end = counter_ + static_cast<std::uint32_t>(utf16_length(text));
        while (!positioned_.empty() && positioned_.front().path.size() == 1 &&
               positioned_.front().path.front() < end) {
            const std::uint32_t cut = positioned_.front().path.front();
            auto [head, tail] = split_utf16(text, cut - at);
            // A refused budget charge ends this text; the queued item at the cut stays for the
            // final flush.
            if (!project_piece(head, shell)) return;
            at = cut;
            text = tail;
            take_front();
        }
        project_piece(text, shell);
    }

    bool project_piece(std::string_view text, const InlineShell& shell) {
        if (text.empty()) return true;
        // The whole piece is charged once before it is split on tabs; if the charge is refused,
        // nothing of it is added and false is returned.
        if (!state_.charge_pending_bytes(INLINE_FRAME_ESTIMATE + text.size())) return false;
        while (true) {
            const std::size_t tab = text.find('\t');
            const std::string_view stretch = text.substr(0, tab);
            if (!stretch.empty())
                inlines_.push_back(assemble_inline(shell, TextInline{std::string(stretch)}));
            if (tab == std::string_view::npos) return true;
            inlines_.push_back(assemble_inline(shell, TabInline{}));
            text.remove_prefix(tab + 1);
        }
    }

    void project_nested(const ValueMap& item, const std::string& kind, InlineShell shell,
                        std::vector<PositionedRunItem>& set_aside) {
        std::optional<std::string> child_id;
        // Each "sdt" child gets "<control id>|<n>", and n advances even when the depth limit drops
        // the child, so sibling ids do not shift.
        if (kind == "sdt") child_id = fmt::format("{}|{}", control_id_, nested_counter_++);
        if (depth_ >= MAX_CONTROL_DEPTH) return;
        const Value* payload = find_entry(item, "payload");
        static const ValueMap EMPTY;
        // A missing or non-map payload is read as an empty map.
        const ValueMap& values = payload && payload->as_map() ? *payload->as_map() : EMPTY;
        // An empty kind is dispatched as "embed", which the dispatch reports as unsupported.
        Inline made = project_inline_object(
            state_, context_, kind.empty() ? std::string("embed") : kind, values, std::move(shell),
            std::move(child_id), std::move(set_aside), depth_ + 1);
        // The moved-from vector is cleared so the caller's loop over set-aside items appends
        // nothing twice.
        set_aside.clear();
        append_object(state_, inlines_, std::move(made));
    }

    WalkState& state_;
    StoryWalkContext& context_;
    const ValueMap& attributes_;
    std::uint64_t depth_;
    std::string control_id_;
    Anchor anchor_;
    const std::set<std::string, std::less<>>* move_keys_ = nullptr;
    std::vector<PositionedRunItem> positioned_;
    std::vector<Inline> inlines_;
    // Current position in the control's position space, advanced after each content item.
    std::uint32_t counter_ = 0;
    std::uint64_t nested_counter_ = 0;
    NestedLinks nested_links_;
};

}  // namespace

// A fresh projection per control; it holds references to `attributes` and the walk state only for
// the length of this call.
ContentControlInline project_inline_control(WalkState& state, StoryWalkContext& context,
                                            const ValueMap& attributes,
                                            std::optional<std::string> offered_control_id,
                                            std::vector<PositionedRunItem> items,
                                            std::uint64_t depth) {
    return ControlProjection(state, context, attributes, std::move(offered_control_id), depth)
        .run(std::move(items));
}

}  // namespace docx_edit::walk
