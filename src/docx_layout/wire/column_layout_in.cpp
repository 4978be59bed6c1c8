/*
 * Defines the codecs for a page's column layout and the per-column widths and spacing it lists.
 */
#include "docx_layout/wire/column_layout_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Both lengths are optional, so {} is a column that gives neither width nor space.
constinit const json::RecordCodec<ColumnSpecIn, 2> COLUMN_SPEC_IN = json::record<ColumnSpecIn>(
    "ColumnSpecIn", json::field<&ColumnSpecIn::width>("width", json::F64).left_off(),
    json::field<&ColumnSpecIn::space>("space", json::F64).left_off());

// A missing count reads as 0 and a missing gap as 0. columns reads as an empty list when missing,
// and each entry is a COLUMN_SPEC_IN record.
constinit const json::RecordCodec<ColumnLayoutIn, 5> COLUMN_LAYOUT_IN =
    json::record<ColumnLayoutIn>(
        "ColumnLayoutIn", json::field<&ColumnLayoutIn::count>("count", json::USIZE).defaulted(),
        json::field<&ColumnLayoutIn::gap>("gap", json::F64).defaulted(),
        json::field<&ColumnLayoutIn::equal_width>("equalWidth", json::BOOL).left_off(),
        json::field<&ColumnLayoutIn::separator>("separator", json::BOOL).left_off(),
        json::field<&ColumnLayoutIn::columns>("columns", COLUMN_SPEC_IN).defaulted());

}  // namespace docx_layout
