#pragma once
// A story read as paragraphs on one side of its tracked changes: the
// accepted side keeps insertions and drops deletions, the original side the
// reverse. Each view holds the paragraph's text on that side (an inline
// object as U+FFFC), the way back from that text to story offsets, its mark
// record and the facts about tracked changes the walk decides by. Lists are
// shared through a cache for the life of one export.
//
// A view's text and lists live in an arena its list holds, shared by every
// whole list of one cache (a list cut at a cap has its own): a walk builds
// thousands of views, and allocating and freeing each one's lists one by
// one cost it as much as reading them.
//
// A list builds its views as it is read, paragraph after paragraph: a walk
// stopped by its limits reads the first few thousand paragraphs of a long
// story, and building (and freeing) a view for every paragraph of the story
// cost it as much as the paragraphs it projected.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "platform/core/record_arena.hpp"
#include "platform/core/string_hash.hpp"
#include "platform/crdt/value.hpp"

namespace docx_edit::walk {

enum class ViewSide : std::uint8_t { Accepted, Original };

// Object kinds by the record's "_kind".
enum class ViewObjectKind : std::uint8_t { Break, Image, Control, NoteReference, Field, Other };

struct ViewObject {
    std::uint32_t offset = 0;  // in the view's text
    ViewObjectKind kind = ViewObjectKind::Other;
    bool operator==(const ViewObject&) const = default;
};

// A stretch of the view's text and the story range it shows.
struct ViewSegment {
    std::uint32_t target_start = 0;  // view offset
    std::uint32_t source_start = 0;  // story offset
    std::uint32_t length = 0;
    bool tracked = false;
    bool object = false;
    bool operator==(const ViewSegment&) const = default;
};

struct ViewEmbed {
    std::string_view kind;  // its "_kind", empty when it has none
    std::optional<platform::crdt::MapRef> record;
};

// The text and lists below are in the arena of the list holding the view.
struct ParagraphView {
    std::string id;  // the mark's "paraId", empty without one
    std::string_view text;
    std::span<const ViewObject> objects;
    std::span<const ViewSegment> segments;
    std::span<const std::pair<std::uint32_t, std::uint32_t>> tracked_ranges;  // story ranges
    std::span<const ViewEmbed> embeds;  // every inline record, kept on this side or not
    std::optional<std::string> style_id;
    // The mark record, read as values when asked: a walk stopped by its
    // limits projects few of a long story's paragraphs, and reading every
    // mark record whole cost more than the rest of the view. The values are
    // not kept: the accepted view reads them once a paragraph, and a view
    // holding none is dropped with its list's storage instead of one by
    // one. They leave out the run boundaries, a list of maps as long as the
    // paragraph has runs, which only a paragraph with tracked run changes
    // reads: `run_boundaries` reads them in place.
    std::optional<platform::crdt::MapRef> mark_record;
    // Only the entries under MARK_KEYS: converting every value of the mark
    // (most of them never read) was a large part of projecting a paragraph.
    platform::crdt::ValueMap attributes() const;
    const platform::crdt::Value* run_boundaries() const;
    // The mark record's tracked paragraph-property insertion and deletion.
    bool properties_inserted = false;
    bool properties_deleted = false;
    bool mark_tracked = false;
    // The mark chunk's own insertion or deletion, or the record's tracked
    // paragraph-property insertion or deletion.
    bool mark_inserted = false;
    bool mark_deleted = false;
    std::uint32_t start = 0;          // where the paragraph's region begins
    std::uint32_t content_start = 0;  // past the block records that open the region
    std::uint32_t end = 0;            // the mark's story offset
    bool run_changes = false;
};

// The keys of a mark's values the walk reads, sorted by their bytes: its
// style, outline level, list facts, page-break flag and tracked formatting.
// A projection reading another key of ParagraphView::attributes() adds it
// here.
inline constexpr std::array<std::string_view, 14> MARK_KEYS = {
    "_originalFormatting", "listAbstractNumId", "listIsBullet",     "listLevelNumFmts",
    "listMarker",          "listMarkerHidden",  "listMarkerSuffix", "listNumFmt",
    "listStartOverride",   "numPr",             "outlineLevel",     "pPrChange",
    "pStyle",              "pageBreakBeforeRun"};
static_assert(std::ranges::is_sorted(MARK_KEYS));

class ParagraphViewBuilder;

// The paragraphs of a story up to a cap, built on demand. A list is read
// through const references but grows underneath them; views already built
// never move, so a reference to one stays good while the list lives.
class ParagraphViewList {
  public:
    ParagraphViewList(std::string story, ViewSide side, bool complete,
                      std::unique_ptr<ParagraphViewBuilder> builder,
                      platform::ArenaAllocator<std::byte> arena);
    ParagraphViewList(ParagraphViewList&&) noexcept;
    ~ParagraphViewList();

    std::string story;
    ViewSide side = ViewSide::Accepted;
    bool complete = true;  // false when a cap cut the list

    // The i-th paragraph; none past the last.
    const ParagraphView* find(std::size_t i) const;
    const ParagraphView& operator[](std::size_t i) const { return *find(i); }
    // The views, in the storage of the list's arena: a walk over thousands
    // of short cell stories made and freed a deque's blocks for each.
    using Views = std::deque<ParagraphView, platform::ArenaAllocator<ParagraphView>>;

    // Every paragraph, all built.
    const Views& all() const;
    // The first paragraph for which `past` holds, when `past` is false up to
    // some paragraph and true from it on; none when it holds for none.
    template <typename Past>
    const ParagraphView* first_where(Past past) const {
        std::size_t i = paragraphs_.size();
        while (paragraphs_.empty() || !past(paragraphs_.back()))
            if (find(i++) == nullptr) break;
        const auto found = std::partition_point(paragraphs_.begin(), paragraphs_.end(),
                                                [&](const ParagraphView& p) { return !past(p); });
        return found == paragraphs_.end() ? nullptr : &*found;
    }

  private:
    // The views' storage, held while the list lives (the allocator is the
    // arena's counted reference).
    platform::ArenaAllocator<std::byte> arena_;
    mutable Views paragraphs_;
    mutable std::unique_ptr<ParagraphViewBuilder> builder_;  // none once every view is built
};

// The whole-story lists of the walks over one unchanged document, a missing
// story remembered as none.
class ParagraphViewCache {
  public:
    // The arena the lists of this cache share, made on first use.
    platform::ArenaAllocator<std::byte> arena();

    std::shared_ptr<const ParagraphViewList> get(EditingDoc& doc, const std::string& story,
                                                 ViewSide side);
    // Whether the current walk has taken the story's whole list.
    bool contains(const std::string& story, ViewSide side) const {
        const auto& lists = lists_[static_cast<std::size_t>(side)];
        const auto found = lists.find(story);
        return found != lists.end() && found->second.walk == walk_;
    }
    // Starts another walk. It reuses the lists already built, but one it has
    // not taken yet counts as absent to `contains`, so the walk cuts a story
    // at its own cap just as it would alone.
    void begin_walk() { ++walk_; }

  private:
    struct Entry {
        std::shared_ptr<const ParagraphViewList> list;
        std::uint32_t walk = 0;  // the last walk that took it
    };
    // By side, then story name, hashed: a table's thousands of cell stories
    // share long prefixes, which an ordered map compared a dozen times for
    // each lookup.
    std::array<platform::StringMap<Entry>, 2> lists_;
    std::uint32_t walk_ = 0;
    // The storage of every list made here, made with the first.
    platform::ArenaAllocator<std::byte> arena_{nullptr};
};

inline constexpr std::uint32_t WHOLE_STORY = 4294967295u;

// The list up to the first chunk that would cross `cap` (story offsets),
// none of it built yet; none for a missing story. Its views take their
// storage from `arena`, or from an arena of their own when none is given.
std::optional<ParagraphViewList> build_paragraph_views(
    EditingDoc& doc, const std::string& story, ViewSide side, std::uint32_t cap,
    platform::ArenaAllocator<std::byte> arena = platform::ArenaAllocator<std::byte>(nullptr));

enum class ViewStatus : std::uint8_t { Complete, Cut, Missing };

// A story's list for the walk: the cached whole list when the cap covers the
// story or the list is cached, else a capped list that is not cached.
std::pair<std::shared_ptr<const ParagraphViewList>, ViewStatus> paragraph_views(
    EditingDoc& doc, ParagraphViewCache& cache, const std::string& story, ViewSide side,
    std::uint32_t cap);

}  // namespace docx_edit::walk
