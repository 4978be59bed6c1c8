#pragma once
// List markers, tab leaders and field widths: line content the paragraph
// painter draws itself rather than shaping. The painters are declared with
// the seams; this adds the choice of a tab's leader style.

#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

// The leader of the nearest stop more than half a pixel past `distance`
// (the pen's distance from the fragment's left edge) that names one; none
// without tab stops or without such a stop.
std::optional<std::string> tab_leader_style(const std::optional<std::vector<TabStopIn>>& tabs,
                                            double distance);

}  // namespace docx_layout
