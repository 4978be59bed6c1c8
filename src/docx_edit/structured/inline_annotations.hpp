#pragma once
// What annotates an exported inline: its formatting marks, its hyperlink and
// the tracked changes that touch it.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "docx_edit/structured/value_sets.hpp"
#include "platform/core/shareable_box.hpp"

namespace docx_edit {

struct BoldMark {
    bool operator==(const BoldMark&) const = default;
};
struct ItalicMark {
    bool operator==(const ItalicMark&) const = default;
};
struct UnderlineMark {
    std::string style;  // any text, the empty one included
    bool operator==(const UnderlineMark&) const = default;
};
struct StrikeMark {
    bool operator==(const StrikeMark&) const = default;
};
struct SubscriptMark {
    bool operator==(const SubscriptMark&) const = default;
};
struct SuperscriptMark {
    bool operator==(const SuperscriptMark&) const = default;
};
struct HiddenMark {
    bool operator==(const HiddenMark&) const = default;
};

using FormattingMark = std::variant<BoldMark, ItalicMark, UnderlineMark, StrikeMark, SubscriptMark,
                                    SuperscriptMark, HiddenMark>;

// An inline's marks, or none where formatting is left out. The inlines cut
// from one run hold its list in common (`share()`): a long story's inlines
// repeat a few lists, and a list of its own for each was an allocation per
// inline kept until the export was dropped.
using FormattingMarks = platform::ShareableBox<std::vector<FormattingMark>>;

struct Link {
    std::string href;
    std::optional<std::string> title;
    bool operator==(const Link&) const = default;
};

struct Revision {
    RevisionKind kind = RevisionKind::Insertion;
    std::optional<std::string> id;
    std::optional<std::string> author;
    std::optional<std::string> date;  // carried as written, never parsed
    bool operator==(const Revision&) const = default;
};

}  // namespace docx_edit
