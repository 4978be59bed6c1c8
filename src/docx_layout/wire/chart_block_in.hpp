#pragma once
// A chart standing as a block, as the build input carries it: its id, its
// chart and its box. The assembly also writes an anchored chart's position
// and wrapping, which placement has used up by now; they are skipped like
// any unknown key. A block without "chart" holds the empty chart.

#include <cstdint>
#include <optional>
#include <vector>

#include "docx_layout/wire/chart_in.hpp"
#include "docx_layout/wire/sdt_group_in.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ChartBlockIn {
    std::vector<SdtGroupIn> sdt_groups;
    platform::json::Value id;  // as the layout input gave it, null included
    ChartIn chart;
    double width = 0;
    double height = 0;
    std::optional<std::int64_t> doc_start;
    std::optional<std::int64_t> doc_end;
    std::optional<std::int64_t> pm_start;
    std::optional<std::int64_t> pm_end;
    bool operator==(const ChartBlockIn&) const = default;
};

extern const platform::json::RecordCodec<ChartBlockIn, 9> CHART_BLOCK_IN;

}  // namespace docx_layout
