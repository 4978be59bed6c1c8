#pragma once
// The list facts of an exported list item: the numbering instance and level
// seeding stored on the paragraph mark, and the marker written afresh from
// running counters per list and level, restarted as the numbering
// definitions say and written in the level's number format. What cannot be
// resolved leaves the marker null with an unsupported-numbering warning.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "docx_edit/structured/anchor.hpp"
#include "docx_edit/structured/heading_list_facts.hpp"
#include "docx_parse/model/numbering.hpp"
#include "platform/crdt/value.hpp"

namespace docx_edit::walk {

struct WalkState;

inline constexpr std::size_t LIST_LEVELS = 9;
using LevelCounters = std::array<std::int64_t, LIST_LEVELS>;

// One set per top-level story and per field result; cell stories share
// their story's. A list keeps one counter per level whichever numbering
// instance a paragraph uses.
struct ListCounters {
    std::map<std::string, LevelCounters, std::less<>> counters;
    // "{numId}:{level}" already met: an instance's start override restarts
    // the list only at its first paragraph at that level.
    std::set<std::string, std::less<>> applied;
    const docx_parse::NumberingDefinitions* numbering = nullptr;
};

struct ListLevelPlan {
    std::int64_t start = 1;
    std::optional<double> restart;
    // The instance's own start for this level, when it restarts the list.
    std::optional<std::int64_t> start_override;
};
struct ListCounterPlan {
    std::string key;
    std::array<ListLevelPlan, LIST_LEVELS> levels;
};

// A number that the level's format cannot write.
struct MarkerFormatError {
    std::int64_t number = 0;
    std::string format;
    bool operator==(const MarkerFormatError&) const = default;
};
// No marker, a marker text, or a format error.
using MarkerOutcome = std::variant<std::monostate, std::string, MarkerFormatError>;

// The list steps of one projected paragraph: its ListInfo, or none when the
// paragraph is no list item. Diagnostics are anchored at `anchor`.
std::optional<ListInfo> list_item_info(WalkState& state, const platform::crdt::ValueMap& mark,
                                       const Anchor& anchor, ListCounters& counters);

MarkerOutcome compute_list_marker(const platform::crdt::ValueMap& mark, ListCounters& counters);
std::optional<ListCounterPlan> plan_list_counters(
    double num_id, const docx_parse::NumberingDefinitions& numbering);
void restart_deeper_levels(LevelCounters& counters, const ListCounterPlan& plan, std::size_t level);
// A placeholder whose counter stands below its level's start (below 1
// without `starts`) writes nothing, and drops the closing character after
// it; a start of 0 writes 0 once its level counts.
std::variant<std::string, MarkerFormatError> format_marker_template(
    std::string_view text, const LevelCounters& counters, const std::vector<std::string>& formats,
    const LevelCounters* starts = nullptr);

}  // namespace docx_edit::walk
