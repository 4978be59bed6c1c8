/*
 * Builds the paragraph views of one story on one side of tracked changes: the accepted side drops
 * deleted content and the original side drops inserted content. ParagraphViewBuilder reads the
 * paragraph index's spans in order, gathering text, objects, segments, tracked ranges and embeds
 * until a pilcrow closes the paragraph. ParagraphViewList pulls views from the builder only as far
 * as callers ask, and copies each view's pieces into a record arena it holds. ParagraphViewCache
 * keeps whole-story lists per side and story. paragraph_views serves those lists, or builds a
 * one-off list cut at a cap when the story runs past it.
 */
#include "docx_edit/export_walk/paragraph_views.hpp"

#include <cstring>
#include <limits>
#include <type_traits>

#include "docx_edit/editing_doc/paragraph_index.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/source/source_snapshot.hpp"

namespace docx_edit::walk {
namespace {

using platform::crdt::Value;
using platform::crdt::ValueMap;

// Each embedded object stands in the view's text as this character. The view offset advances by 1
// for it even though its UTF-8 form takes three bytes, so view offsets count span units, not bytes
// of `text`.
constexpr std::string_view OBJECT_REPLACEMENT = "\xEF\xBF\xBC";  // U+FFFC
constexpr std::string_view RUN_BOUNDARIES = "_originalRunBoundaries";

// An attribute counts as present unless it is missing, null or undefined.
bool has_attribute(const platform::crdt::Attrs& attributes, std::string_view name) {
    // The first entry with a matching key decides; a later entry with the same key is never
    // consulted.
    for (const auto& [key, value] : attributes)
        if (key == name) return !value.is_null() && !value.is_undefined();
    return false;
}

const Value* entry(const ValueMap& record, const char* key) {
    const auto it = record.find(key);
    return it == record.end() ? nullptr : &it->second;
}

// A value that is not a string, such as a number or a map, gives none rather than a printed form.
std::optional<std::string> text_of(const Value* value) {
    if (value == nullptr || !value->as_string()) return std::nullopt;
    return std::string(*value->as_string());
}

ViewObjectKind object_kind(std::string_view kind) {
    if (kind == "break") return ViewObjectKind::Break;
    if (kind == "image") return ViewObjectKind::Image;
    if (kind == "sdt") return ViewObjectKind::Control;
    if (kind == "noteRef") return ViewObjectKind::NoteReference;
    if (kind == "field") return ViewObjectKind::Field;
    return ViewObjectKind::Other;
}

// The original side shows the style before the first tracked formatting
// change.
std::optional<std::string> style_of(const ValueMap& mark, ViewSide side) {
    // The original side takes the first pPrChange entry's previousFormatting: its pStyle, else its
    // styleId. If that map holds neither, the result is none (no style before the change), not the
    // accepted style. The accepted style is used only when there is no change, or the change lacks
    // a usable previousFormatting map.
    const auto accepted = text_of(entry(mark, "pStyle"));
    if (side == ViewSide::Accepted) return accepted;
    const Value* changes = entry(mark, "pPrChange");
    const auto* list = changes ? changes->as_array() : nullptr;
    if (list == nullptr || list->empty()) return accepted;
    const ValueMap* first = list->front().as_map();
    if (first == nullptr || first->empty() || !first->contains("previousFormatting"))
        return accepted;
    const ValueMap* previous = first->at("previousFormatting").as_map();
    if (previous == nullptr) return accepted;
    if (const Value* style = entry(*previous, "pStyle")) return text_of(style);
    if (const Value* style = entry(*previous, "styleId")) return text_of(style);
    return std::nullopt;
}

// Present as the mark's values would show it: a plain value that is not
// null or undefined, or a nested map; a nested text is not read as a value.
bool record_present(const platform::crdt::MapRef& record, std::string_view key) {
    // `get` yields a plain value or a nested map; any other kind of entry, such as a nested text,
    // falls through to false.
    const auto out = record.get(key);
    if (!out) return false;
    if (const auto* value = std::get_if<Value>(&*out))
        return !value->is_null() && !value->is_undefined();
    return std::holds_alternative<platform::crdt::MapRef>(*out);
}

// Copies of a view's pieces in the arena, which never runs destructors.
template <typename T>
std::span<const T> kept(platform::RecordArena& arena, const std::vector<T>& items) {
    // The arena frees its memory without running destructors, so only trivially destructible
    // pieces may be copied into it.
    static_assert(std::is_trivially_destructible_v<T>);
    if (items.empty()) return {};
    // The arena memory is raw, so the items are copy-constructed into it rather than assigned.
    auto* to = static_cast<T*>(arena.allocate(items.size() * sizeof(T), alignof(T)));
    std::uninitialized_copy(items.begin(), items.end(), to);
    return {to, items.size()};
}

std::string_view kept(platform::RecordArena& arena, std::string_view text) {
    // Empty text allocates nothing and gives an empty view.
    if (text.empty()) return {};
    auto* to = static_cast<char*>(arena.allocate(text.size(), 1));
    std::memcpy(to, text.data(), text.size());
    return {to, text.size()};
}

bool has_run_changes(const platform::crdt::MapRef& mark, const std::string& story,
                     const std::string& para_id, const SourceSnapshot* snapshot) {
    // Run changes count when any recorded run boundary on the mark carries a non-empty
    // propertyChanges list. Failing that, the snapshot's run_change_paragraphs is checked for this
    // story and paragraph id pair; with no snapshot the answer is false.
    if (const Value* boundaries = mark.get_value(RUN_BOUNDARIES))
        if (const auto* list = boundaries->as_array())
            for (const Value& boundary : *list)
                if (const ValueMap* map = boundary.as_map())
                    if (const Value* changes = entry(*map, "propertyChanges"))
                        if (const auto* items = changes->as_array(); items && !items->empty())
                            return true;
    return snapshot != nullptr && snapshot->run_change_paragraphs.contains({story, para_id});
}

}  // namespace

// Reads the story's chunks in order and hands out one view at each mark.
class ParagraphViewBuilder {
  public:
    // The builder shares ownership of the snapshot and the index, so views built lazily later read
    // the same spans it started with.
    ParagraphViewBuilder(std::string story, ViewSide side,
                         std::shared_ptr<const SourceSnapshot> snapshot,
                         std::shared_ptr<const ParagraphIndex> index, std::uint32_t cap,
                         platform::RecordArena& arena)
        : story_(std::move(story)),
          side_(side),
          snapshot_(std::move(snapshot)),
          index_(std::move(index)),
          cap_(cap),
          arena_(arena) {}

    // The next paragraph's view; none once the chunks before the cap are read.
    std::optional<ParagraphView> next() {
        const auto& spans = index_->spans;
        while (next_span_ < spans.size()) {
            const StorySpan& span = spans[next_span_++];
            // The sum is taken in 64 bits so that start plus length cannot wrap. The first span
            // ending past the cap ends the walk for good: with cap 100, a span at 95 of length 10
            // ends at 105 and stops it. The pending paragraph, whose mark lies beyond the cap, is
            // never returned.
            if (std::uint64_t{span.start} + span.length > cap_) {
                next_span_ = spans.size();
                break;
            }
            // Text and embeds accumulate into the current paragraph; only a pilcrow closes it and
            // returns a view.
            if (const auto* text_chunk = span.content.text())
                text(span, text_chunk->text);
            else if (const auto* mark = span.content.pilcrow())
                return this->mark(span, *mark);
            else
                record(span, span.content.embed()->record);
        }
        // What follows the last mark belongs to no paragraph.
        return std::nullopt;
    }

  private:
    void text(const StorySpan& span, std::string_view text) {
        const bool inserted = has_attribute(span.attributes, "ins");
        const bool deleted = has_attribute(span.attributes, "del");
        // Tracked ranges are recorded before the side's exclusion, so they also cover content this
        // side hides.
        if (inserted || deleted) add_tracked(span);
        if (excluded(inserted, deleted)) return;
        text_ += text;
        ViewSegment* last = segments_.empty() ? nullptr : &segments_.back();
        const bool tracked = inserted || deleted;
        // A text span joins the last segment only if that segment is text with the same tracked
        // flag and is contiguous both in the view and in the source. For example, untracked spans
        // at source 10 (length 5) and 15 (length 5) become one segment of length 10. A hidden span
        // between them breaks source contiguity and keeps them apart.
        if (last != nullptr && !last->object && last->tracked == tracked &&
            last->target_start + last->length == view_offset_ &&
            last->source_start + last->length == span.start)
            last->length += span.length;
        else
            segments_.push_back({view_offset_, span.start, span.length, tracked, false});
        view_offset_ += span.length;
    }

    void record(const StorySpan& span, const std::optional<platform::crdt::MapRef>& record) {
        std::string_view kind;
        if (record)
            if (auto* plain = record->get_value("_kind"); plain && plain->as_string())
                kind = *plain->as_string();
        // Block records at the start of a region belong to the story walk.
        if (span.start == current_.content_start && opens_region(kind)) {
            current_.content_start = span.end();
            return;
        }
        const bool inserted = has_attribute(span.attributes, "ins");
        const bool deleted = has_attribute(span.attributes, "del");
        // Embeds are kept even when this side excludes the object, unlike the objects, segments
        // and text below.
        embeds_.push_back({kept(arena_, kind), record});
        if (inserted || deleted) add_tracked(span);
        if (excluded(inserted, deleted)) return;
        objects_.push_back({view_offset_, object_kind(kind)});
        text_ += OBJECT_REPLACEMENT;
        segments_.push_back({view_offset_, span.start, 1, inserted || deleted, true});
        view_offset_ += 1;
    }

    ParagraphView mark(const StorySpan& span, const SpanContent::Pilcrow& mark) {
        const platform::crdt::MapRef& record = mark.record;
        // The paragraph's start and content_start come across from `current_`. `current_` is reset
        // afterwards, since a moved-from view is not relied on.
        ParagraphView view = std::move(current_);
        view.text = kept(arena_, text_);
        view.objects = kept(arena_, objects_);
        view.segments = kept(arena_, segments_);
        view.tracked_ranges = kept(arena_, tracked_ranges_);
        view.embeds = kept(arena_, embeds_);
        // Clearing keeps the vectors' capacity for the next paragraph; the view holds the arena
        // copies.
        text_.clear();
        objects_.clear();
        segments_.clear();
        tracked_ranges_.clear();
        embeds_.clear();
        view.mark_record = record;
        // A nested map or text under these keys reads as no text, as in the
        // mark's values.
        view.id = mark.para_id;
        // The accepted side reads pStyle straight from the record. The original side needs
        // pPrChange, which it reads from the mark-key map that attributes() builds.
        view.style_id = side_ == ViewSide::Accepted ? text_of(record.get_value("pStyle"))
                                                    : style_of(view.attributes(), side_);
        view.properties_inserted = record_present(record, "pPrIns");
        view.properties_deleted = record_present(record, "pPrDel");
        // Tracked properties count as a tracked mark even when the pilcrow span itself carries no
        // ins or del.
        view.mark_inserted = has_attribute(span.attributes, "ins") || view.properties_inserted;
        view.mark_deleted = has_attribute(span.attributes, "del") || view.properties_deleted;
        view.mark_tracked = view.mark_inserted || view.mark_deleted;
        // `end` is the pilcrow's own position, so the mark lies outside the range from start to
        // end.
        view.end = span.start;
        view.run_changes = has_run_changes(record, story_, view.id, snapshot_.get());
        current_ = ParagraphView{};
        // The next paragraph begins just after this mark, and its view offsets restart at 0.
        current_.start = current_.content_start = span.end();
        view_offset_ = 0;
        return view;
    }

    // Content both inserted and deleted is hidden on each side: as deleted on the accepted side,
    // as inserted on the original side.
    bool excluded(bool inserted, bool deleted) const {
        return side_ == ViewSide::Accepted ? deleted : inserted;
    }
    void add_tracked(const StorySpan& span) {
        auto& ranges = tracked_ranges_;
        // Touching spans extend the last range: (10, 15) followed by a span starting at 15 with
        // length 3 becomes (10, 18). A gap starts a new range.
        if (!ranges.empty() && ranges.back().second == span.start)
            ranges.back().second = span.end();
        else
            ranges.emplace_back(span.start, span.end());
    }

    std::string story_;
    ViewSide side_;
    std::shared_ptr<const SourceSnapshot> snapshot_;
    std::shared_ptr<const ParagraphIndex> index_;
    std::uint32_t cap_;
    platform::RecordArena& arena_;
    // The index of the next span to read; it jumps to the end once the cap is crossed.
    std::size_t next_span_ = 0;
    // Holds the start and content_start of the paragraph being read until its mark moves them into
    // a view.
    ParagraphView current_;
    // The length so far of the paragraph's view, in span units, including objects.
    std::uint32_t view_offset_ = 0;
    // The paragraph being read, moved into the arena at its mark; the
    // lists keep their room from one paragraph to the next.
    std::string text_;
    std::vector<ViewObject> objects_;
    std::vector<ViewSegment> segments_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tracked_ranges_;
    std::vector<ViewEmbed> embeds_;
};

namespace {

// The lengths of MARK_KEYS as bits: many of a mark's keys are told apart by
// their length alone, before any comparison of bytes.
constexpr std::uint64_t MARK_KEY_LENGTHS = [] {
    // Bit n is set when some key has length n; for example, a key of six characters sets bit 6.
    std::uint64_t bits = 0;
    for (std::string_view key : MARK_KEYS) bits |= std::uint64_t{1} << key.size();
    return bits;
}();
// This keeps every shift in the bit mask below 64.
static_assert(std::ranges::all_of(MARK_KEYS, [](std::string_view key) { return key.size() < 64; }));

bool is_mark_key(std::string_view key) {
    // The size check comes first so the shift stays in range. The binary search needs MARK_KEYS to
    // be sorted.
    return key.size() < 64 && (MARK_KEY_LENGTHS >> key.size() & 1) != 0 &&
           std::ranges::binary_search(MARK_KEYS, key);
}

}  // namespace

// Only mark keys are copied. Plain values are copied as they are, and nested maps are read through
// record_values into a map value; other entries are skipped. With no mark record the map is empty.
ValueMap ParagraphView::attributes() const {
    ValueMap out;
    if (!mark_record) return out;
    mark_record->visit_entries([&](const platform::crdt::MapRef::EntryView& entry) {
        if (!is_mark_key(entry.key)) return;
        if (entry.value != nullptr)
            out.emplace(entry.key, *entry.value);
        else if (entry.map != nullptr)
            out.emplace(entry.key, Value(record_values(*entry.map)));
    });
    return out;
}

const Value* ParagraphView::run_boundaries() const {
    // A nested map there is no list of boundaries, as its values would show.
    return mark_record ? mark_record->get_value(RUN_BOUNDARIES) : nullptr;
}

// The views vector takes its storage from the list's own arena, so the views and their pieces are
// dropped with the list.
ParagraphViewList::ParagraphViewList(std::string story_name, ViewSide view_side, bool whole,
                                     std::unique_ptr<ParagraphViewBuilder> builder,
                                     platform::ArenaAllocator<std::byte> arena)
    : story(std::move(story_name)),
      side(view_side),
      complete(whole),
      arena_(std::move(arena)),
      paragraphs_(Views::allocator_type(arena_)),
      builder_(std::move(builder)) {}
ParagraphViewList::ParagraphViewList(ParagraphViewList&&) noexcept = default;
ParagraphViewList::~ParagraphViewList() = default;

// The list grows lazily: find(3) with one view built pulls views until index 3 exists. Once the
// builder returns none it is dropped, so later calls skip the scan and return null for any index
// past the end.
const ParagraphView* ParagraphViewList::find(std::size_t i) const {
    while (i >= paragraphs_.size() && builder_) {
        auto view = builder_->next();
        if (!view) {
            builder_.reset();
            break;
        }
        paragraphs_.push_back(std::move(*view));
    }
    return i < paragraphs_.size() ? &paragraphs_[i] : nullptr;
}

const ParagraphViewList::Views& ParagraphViewList::all() const {
    // An index no story reaches forces the builder to run to its end.
    find(std::numeric_limits<std::size_t>::max() - 1);
    return paragraphs_;
}

namespace {

platform::ArenaAllocator<std::byte> fresh_arena() {
    // The allocator takes its own hold on the arena, and the creation's hold is released, so the
    // allocator's copies alone keep the arena alive.
    platform::RecordArena* arena = platform::RecordArena::create();
    platform::ArenaAllocator<std::byte> held(arena);
    arena->release();  // the allocator holds it now
    return held;
}

}  // namespace

std::optional<ParagraphViewList> build_paragraph_views(EditingDoc& doc, const std::string& story,
                                                       ViewSide side, std::uint32_t cap,
                                                       platform::ArenaAllocator<std::byte> arena) {
    auto text = doc.story_text(story);
    // A story with no text has no list at all.
    if (!text) return std::nullopt;
    if (arena.arena() == nullptr) arena = fresh_arena();
    // The chunks cover the story from 0, so one crosses the cap exactly when
    // the story is longer.
    const bool complete = text->len() <= cap;
    auto builder =
        std::make_unique<ParagraphViewBuilder>(story, side, doc.source_snapshot(),
                                               doc.paragraph_index(story, *text), cap, *arena.arena());
    return ParagraphViewList(story, side, complete, std::move(builder), std::move(arena));
}

platform::ArenaAllocator<std::byte> ParagraphViewCache::arena() {
    // One arena, created on first use, serves every whole-story list this cache builds.
    if (arena_.arena() == nullptr) arena_ = fresh_arena();
    return arena_;
}

std::shared_ptr<const ParagraphViewList> ParagraphViewCache::get(EditingDoc& doc,
                                                                 const std::string& story,
                                                                 ViewSide side) {
    // Lists are kept apart per side, indexed by the side's value.
    auto& lists = lists_[static_cast<std::size_t>(side)];
    auto it = lists.find(story);
    if (it == lists.end()) {
        auto built = build_paragraph_views(doc, story, side, WHOLE_STORY, arena());
        std::shared_ptr<const ParagraphViewList> list;
        if (built) list = std::make_shared<const ParagraphViewList>(std::move(*built));
        // A failed build is cached as a null list too, so later gets return null without
        // rebuilding.
        it = lists.emplace(story, Entry{std::move(list), walk_}).first;
    }
    // Each get, whether the entry is found or new, stamps it with the cache's current `walk_`.
    it->second.walk = walk_;
    return it->second.list;
}

std::pair<std::shared_ptr<const ParagraphViewList>, ViewStatus> paragraph_views(
    EditingDoc& doc, ParagraphViewCache& cache, const std::string& story, ViewSide side,
    std::uint32_t cap) {
    auto text = doc.story_text(story);
    if (!text) return {nullptr, ViewStatus::Missing};
    // A story the cap covers, or one the cache already holds whole, is served the whole cached
    // list even when the cap is smaller.
    if (cap >= text->len() || cache.contains(story, side)) {
        auto list = cache.get(doc, story, side);
        return {list, list ? ViewStatus::Complete : ViewStatus::Missing};
    }
    // A list cut at the cap serves one walk only: its views take an arena
    // of their own, dropped whole with the list once the walk has passed the
    // story, rather than staying in the cache's for the next walk.
    auto built = build_paragraph_views(doc, story, side, cap);
    if (!built) return {nullptr, ViewStatus::Missing};
    const bool complete = built->complete;
    return {std::make_shared<const ParagraphViewList>(std::move(*built)),
            complete ? ViewStatus::Complete : ViewStatus::Cut};
}

}  // namespace docx_edit::walk
