#pragma once
// A chart: the chart itself as one value passed on to the display-list
// build, its size, and anchoring members that are kept but, for a chart,
// steer nothing (pagination places charts in the flow).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/anchor.hpp"
#include "docx_layout/input/block_id.hpp"
#include "docx_layout/input/sdt_group.hpp"
#include "platform/core/boxed.hpp"
#include "platform/json/record.hpp"
#include "platform/json/value.hpp"

namespace docx_layout {

struct ChartBlock {
    std::optional<std::vector<SdtGroup>> sdt_groups;
    BlockId id;
    platform::json::Value chart;  // required, but null is a value here
    double width = 0;
    double height = 0;
    platform::Boxed<ImageRunPosition> position;
    platform::Boxed<std::string> wrap_type;
    platform::Boxed<std::string> wrap_text;
    std::optional<std::uint64_t> relative_height;
    std::optional<bool> behind_doc;
    std::optional<double> doc_start;
    std::optional<double> doc_end;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const ChartBlock&) const = default;
};

extern const platform::json::RecordCodec<ChartBlock, 14> CHART_BLOCK;

}  // namespace docx_layout
