/*
 * Defines the JSON codecs of the three break blocks. Each record starts with sdtGroups and id, so
 * those two take the first places in the array form. A section break then adds its setup, read
 * through the page geometry codecs.
 */
#include "docx_layout/input/break_blocks.hpp"

namespace docx_layout {

namespace json = platform::json;

// Only id is a plain member; type, page size, orientation, margins and columns are all optional,
// so a break may restate just part of the setup.
constinit const json::RecordCodec<SectionBreakBlock, 7> SECTION_BREAK_BLOCK =
    json::record<SectionBreakBlock>(
        "SectionBreakBlock", json::field<&SectionBreakBlock::sdt_groups>("sdtGroups", SDT_GROUP),
        json::field<&SectionBreakBlock::id>("id", BLOCK_ID),
        json::field<&SectionBreakBlock::type>("type", SECTION_BREAK_TYPE),
        json::field<&SectionBreakBlock::page_size>("pageSize", SIZE),
        json::field<&SectionBreakBlock::orientation>("orientation", json::STR),
        json::field<&SectionBreakBlock::margins>("margins", PAGE_MARGINS),
        json::field<&SectionBreakBlock::columns>("columns", COLUMN_LAYOUT));

constinit const json::RecordCodec<PageBreakBlock, 4> PAGE_BREAK_BLOCK =
    json::record<PageBreakBlock>("PageBreakBlock",
                                 json::field<&PageBreakBlock::sdt_groups>("sdtGroups", SDT_GROUP),
                                 json::field<&PageBreakBlock::id>("id", BLOCK_ID),
                                 json::field<&PageBreakBlock::pm_start>("pmStart", json::F64),
                                 json::field<&PageBreakBlock::pm_end>("pmEnd", json::F64));

// Has the same four fields as a page break; only the record name and the type tell them apart.
constinit const json::RecordCodec<ColumnBreakBlock, 4> COLUMN_BREAK_BLOCK =
    json::record<ColumnBreakBlock>(
        "ColumnBreakBlock", json::field<&ColumnBreakBlock::sdt_groups>("sdtGroups", SDT_GROUP),
        json::field<&ColumnBreakBlock::id>("id", BLOCK_ID),
        json::field<&ColumnBreakBlock::pm_start>("pmStart", json::F64),
        json::field<&ColumnBreakBlock::pm_end>("pmEnd", json::F64));

}  // namespace docx_layout
