#pragma once
// A tracked change to a table cell's structure: the cell was inserted,
// deleted or merged, by whom and when. The layout input keeps this value
// unread, so the build input is the first to check its form; a marker
// without its kind or its revision fails the whole read.

#include "docx_layout/display_list/revision_metadata.hpp"
#include "docx_layout/wire/revision_info_in.hpp"
#include "platform/json/record.hpp"

namespace docx_layout {

struct CellMarkerIn {
    StructuralRevisionKind kind = StructuralRevisionKind::Ins;
    RevisionInfoIn info;
    bool operator==(const CellMarkerIn&) const = default;
};

extern const platform::json::RecordCodec<CellMarkerIn, 2> CELL_MARKER_IN;

}  // namespace docx_layout
