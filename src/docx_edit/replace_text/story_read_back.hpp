#pragma once
// The first paragraph of an edited story, read back as stretches of text
// that are plain, tracked as inserted or tracked as deleted.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/crdt/doc.hpp"

namespace docx_edit {

enum class SegmentKind : std::uint8_t { Plain, Inserted, Deleted };

struct ReadBackSegment {
    SegmentKind kind = SegmentKind::Plain;
    std::string text;
    // The `ins` or `del` revision info of a tracked stretch.
    std::optional<platform::crdt::Value> revision;
};

struct ReadBackParagraph {
    // Neighbouring text of one kind and one revision is one segment.
    std::vector<ReadBackSegment> segments;

    // The text the paragraph now shows: every stretch but deleted ones.
    std::string text() const;
    bool has_tracked_changes() const;
};

// Text up to the first paragraph mark; other records are skipped. A deletion
// mark wins over an insertion mark on the same text, since deleting text
// inserted by someone else leaves it marked both ways and no longer shown.
ReadBackParagraph read_first_paragraph(const platform::crdt::TextRef& text);

}  // namespace docx_edit
