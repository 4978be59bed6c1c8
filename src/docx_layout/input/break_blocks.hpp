#pragma once
// The blocks that hold no content and only steer pagination: a section
// break, which closes a section and says how it is set up, and the page and
// column breaks.

#include <optional>
#include <string>
#include <vector>

#include "docx_layout/input/block_id.hpp"
#include "docx_layout/input/page_geometry.hpp"
#include "docx_layout/input/sdt_group.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

// The settings of the section that ends at this break. Its page size and
// margins carry on to later sections until another break gives them; its
// columns hold for its own section only.
struct SectionBreakBlock {
    std::optional<std::vector<SdtGroup>> sdt_groups;
    BlockId id;
    std::optional<SectionBreakType> type;
    std::optional<Size> page_size;
    std::optional<std::string> orientation;  // kept; the page size already says it
    std::optional<PageMargins> margins;
    std::optional<ColumnLayout> columns;
    bool operator==(const SectionBreakBlock&) const = default;
};

struct PageBreakBlock {
    std::optional<std::vector<SdtGroup>> sdt_groups;
    BlockId id;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const PageBreakBlock&) const = default;
};

struct ColumnBreakBlock {
    std::optional<std::vector<SdtGroup>> sdt_groups;
    BlockId id;
    std::optional<double> pm_start;
    std::optional<double> pm_end;
    bool operator==(const ColumnBreakBlock&) const = default;
};

extern const platform::json::RecordCodec<SectionBreakBlock, 7> SECTION_BREAK_BLOCK;
extern const platform::json::RecordCodec<PageBreakBlock, 4> PAGE_BREAK_BLOCK;
extern const platform::json::RecordCodec<ColumnBreakBlock, 4> COLUMN_BREAK_BLOCK;

}  // namespace docx_layout
