/*
 * Reads back the first paragraph of an edited story's text. Each text chunk before the first
 * paragraph-mark record is classified by its `del` and `ins` attributes, and chunks of the same
 * kind and revision join into one segment. `text()` then joins every segment that is not deleted,
 * and `has_tracked_changes` reports whether any segment is not plain.
 */
#include "docx_edit/replace_text/story_read_back.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "docx_edit/editing_doc/identity.hpp"

namespace docx_edit {

using platform::crdt::MapRef;
using platform::crdt::TextRef;
using platform::crdt::Value;

namespace {

// A member whose value is null counts as unset, so a cleared `del` or `ins` mark reads as plain
// text. The first member with the key decides.
const Value* set_attribute(const platform::crdt::Attrs& attributes, std::string_view key) {
    for (const auto& [name, value] : attributes)
        if (name == key) return value.is_null() ? nullptr : &value;
    return nullptr;
}

ReadBackSegment classify(std::string text, const platform::crdt::Attrs& attributes) {
    // `del` is tested before `ins`, and this order is what makes the deletion mark win.
    if (const Value* del = set_attribute(attributes, "del"))
        return {SegmentKind::Deleted, std::move(text), *del};
    if (const Value* ins = set_attribute(attributes, "ins"))
        return {SegmentKind::Inserted, std::move(text), *ins};
    return {SegmentKind::Plain, std::move(text), std::nullopt};
}

}  // namespace

std::string ReadBackParagraph::text() const {
    std::string out;
    for (const ReadBackSegment& segment : segments)
        if (segment.kind != SegmentKind::Deleted) out += segment.text;
    return out;
}

bool ReadBackParagraph::has_tracked_changes() const {
    return std::any_of(segments.begin(), segments.end(), [](const ReadBackSegment& segment) {
        return segment.kind != SegmentKind::Plain;
    });
}

ReadBackParagraph read_first_paragraph(const TextRef& text) {
    ReadBackParagraph paragraph;
    for (TextRef::Chunk& chunk : text.chunks()) {
        // Records that are not paragraph marks add nothing and do not end the current segment, so
        // text on both sides of such a record can still merge into one segment.
        if (const auto* record = std::get_if<MapRef>(&chunk.content)) {
            if (is_paragraph_mark(*record)) return paragraph;
            continue;
        }
        ReadBackSegment segment =
            classify(std::get<std::string>(std::move(chunk.content)), chunk.attrs);
        auto& segments = paragraph.segments;
        // The revision values must be equal, not just the kinds. For example, inserted chunks "ab"
        // and "c" with the same `ins` value become one segment "abc"; with different `ins` values
        // they stay two.
        if (!segments.empty() && segments.back().kind == segment.kind &&
            segments.back().revision == segment.revision) {
            segments.back().text += segment.text;
            continue;
        }
        segments.push_back(std::move(segment));
    }
    // Text after the last mark belongs to no paragraph.
    return {};
}

}  // namespace docx_edit
