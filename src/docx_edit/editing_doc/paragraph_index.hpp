#pragma once
// A story laid out as a flat list of spans with their UTF-16 offsets: every
// run of characters with one attribute set, every paragraph mark and every
// other record, in document order. The editing document caches one per story
// (EditingDoc::paragraph_index) and rebuilds it only after a change.
//
// Also the two offset lookups over the paragraph lists of a revision view.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <forward_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/crdt/doc.hpp"

namespace docx_edit {

struct SpanContent {
    // The story's own characters, or those the index joined from several
    // items: good while the index lives and the story is unchanged.
    struct Text {
        std::string_view text;
    };
    // An embedded map whose `_kind` is the string "pilcrow".
    struct Pilcrow {
        platform::crdt::MapRef record;
        // Its "paraId" text as the mark holds it, empty when it has none;
        // good as long as the text. Read while the mark is at hand: the walks
        // that need every paragraph's id went back to every mark of a long
        // story for it.
        std::string_view para_id;
    };
    // Any other chunk; the map when the chunk is one.
    struct Embed {
        std::optional<platform::crdt::MapRef> record;
    };
    std::variant<Text, Pilcrow, Embed> value;

    const Text* text() const { return std::get_if<Text>(&value); }
    const Pilcrow* pilcrow() const { return std::get_if<Pilcrow>(&value); }
    const Embed* embed() const { return std::get_if<Embed>(&value); }
};

// A chunk's attributes as the story holds them, read in place like its
// text: a long story's chunks repeat a few attribute sets, and copying each
// chunk's set was a large part of laying the story out. Read as the list
// itself.
class SpanAttributes {
  public:
    SpanAttributes() = default;
    explicit SpanAttributes(const platform::crdt::Attrs* attributes) : attributes_(attributes) {}

    const platform::crdt::Attrs& get() const { return attributes_ ? *attributes_ : none(); }
    operator const platform::crdt::Attrs&() const { return get(); }  // NOLINT
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    bool empty() const { return get().empty(); }
    friend bool operator==(const SpanAttributes& a, const platform::crdt::Attrs& b) {
        return a.get() == b;
    }

  private:
    static const platform::crdt::Attrs& none();
    const platform::crdt::Attrs* attributes_ = nullptr;
};

struct StorySpan {
    SpanContent content;
    SpanAttributes attributes;  // sorted by name bytes, each name once
    std::uint32_t start = 0;    // UTF-16 units; a record counts 1
    std::uint32_t length = 0;

    std::uint32_t end() const { return start + length; }
};

// Immutable once built and shared. Its text is read in place from the story,
// so an index serves only while the story is unchanged: the cache replaces
// it after any change, and a caller keeps one no longer than its read.
// Copying a long story's characters out was most of laying it out.
struct ParagraphIndex {
    ParagraphIndex() = default;
    ParagraphIndex(ParagraphIndex&&) = default;
    ParagraphIndex& operator=(ParagraphIndex&&) = default;
    // The spans of a copy would read the original's joined texts.
    ParagraphIndex(const ParagraphIndex&) = delete;
    ParagraphIndex& operator=(const ParagraphIndex&) = delete;

    std::vector<StorySpan> spans;  // contiguous, the first at 0
    // The places in `spans` of the records (paragraph marks and other
    // embeds), ascending: the readers of every paragraph's id or every
    // record of a long story pass over its texts, which are most of its
    // spans, without reading them.
    std::vector<std::uint32_t> record_spans;
    // The places in `spans` of the records holding a "sectPr" or
    // "sectionBreakType" value (null included), ascending: the section
    // table reads only these, and finding them again among a long body's
    // spans was a pass over all of them. Noted only where the index was
    // built to note them (SectionFacts::Noted); empty elsewhere.
    std::vector<std::size_t> section_spans;
    // Texts of chunks made of several items, which the story holds in
    // pieces; a list never moves them, and an empty one allocates nothing
    // (a table's thousands of short cell stories rarely join any).
    std::forward_list<std::string> joined;
    // Attribute sets the story did not hold sorted, sorted here; as rare.
    std::forward_list<platform::crdt::Attrs> sorted_attributes;
};

// The story whose records end sections: only its index notes which records
// hold section facts, since only the section table reads them, and looking
// in every record of every cell and note story cost a search each.
inline constexpr std::string_view SECTION_STORY = "body";

enum class SectionFacts { Skipped, Noted };

// Reads the whole story once. A record other than a paragraph mark is read
// only where its item keeps no kind, and for section facts where noted.
ParagraphIndex build_paragraph_index(const platform::crdt::TextRef& text,
                                     SectionFacts facts = SectionFacts::Skipped);

// What the lookups read of a revision-view paragraph: `id`, `start` and `end`
// ascending over the list, and `segments` ordered by `source_start`, each
// mapping the story range [source_start, source_start + length) to the
// paragraph's own offsets from `target_start`.
template <typename P>
concept RevisionViewParagraphLike = requires(const P& p) {
    { p.id } -> std::convertible_to<std::string>;
    { p.start } -> std::convertible_to<std::uint32_t>;
    { p.end } -> std::convertible_to<std::uint32_t>;
    { p.segments.front().source_start } -> std::convertible_to<std::uint32_t>;
    { p.segments.front().target_start } -> std::convertible_to<std::uint32_t>;
    { p.segments.front().length } -> std::convertible_to<std::uint32_t>;
};

// The number of paragraphs starting at or before the offset: the position of
// the first that starts after it.
template <typename List>
requires RevisionViewParagraphLike<typename List::value_type> std::size_t span_index_at_offset(
    const List& paragraphs, std::uint32_t offset) {
    using P = typename List::value_type;
    const auto it = std::partition_point(paragraphs.begin(), paragraphs.end(),
                                         [offset](const P& p) { return p.start <= offset; });
    return static_cast<std::size_t>(it - paragraphs.begin());
}

struct ParagraphOffset {
    std::string paragraph_id;
    std::uint32_t offset = 0;  // in the paragraph's own units

    bool operator==(const ParagraphOffset&) const = default;
};

// The first paragraph ending at or after the offset (the last one when none
// does), with the offset clamped to its end and mapped through its segments.
template <typename List>
requires RevisionViewParagraphLike<typename List::value_type> std::optional<ParagraphOffset>
span_at_or_after_offset(const List& paragraphs, std::uint32_t offset) {
    using P = typename List::value_type;
    if (paragraphs.empty()) return std::nullopt;
    auto found = std::partition_point(paragraphs.begin(), paragraphs.end(),
                                      [offset](const P& p) { return p.end < offset; });
    const P& paragraph = found == paragraphs.end() ? paragraphs.back() : *found;
    const std::uint32_t clamped = std::min<std::uint32_t>(offset, paragraph.end);
    const auto& segments = paragraph.segments;
    const auto after =
        std::partition_point(segments.begin(), segments.end(),
                             [clamped](const auto& s) { return s.source_start <= clamped; });
    if (after == segments.begin()) return ParagraphOffset{paragraph.id, 0};
    const auto& segment = *(after - 1);
    const std::uint64_t into =
        std::min<std::uint64_t>(clamped - segment.source_start, segment.length);
    const std::uint64_t mapped = segment.target_start + into;
    // A segment reaching past the 32-bit range stays at its last offset.
    return ParagraphOffset{paragraph.id, static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                             mapped, std::numeric_limits<std::uint32_t>::max()))};
}

}  // namespace docx_edit
