#pragma once
// Whether a tracked change of a paragraph's style alters the run marks the
// export shows for its text, and the text-pair set the export walk fills.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "docx_edit/seed/style_context.hpp"

namespace docx_edit::seed {

struct TextPairHash {
    std::size_t operator()(const std::pair<std::string, std::string>& pair) const;
};
using TextPairSet = std::unordered_set<std::pair<std::string, std::string>, TextPairHash>;

// The style data the export walk keeps for its revision views.
struct ExportStyleData {
    StyleContext styles;
    TextPairSet pairs;  // filled by the walk
};

// True when both styles resolve to equal bold, italic, underline, strike,
// vertAlign and hidden run properties (a missing one counts as null).
bool same_run_marks(const ExportStyleData& data, std::optional<std::string_view> first,
                    std::optional<std::string_view> second);

bool pair_set_contains(const ExportStyleData& data, std::string_view first,
                       std::string_view second);

}  // namespace docx_edit::seed
