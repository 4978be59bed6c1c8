#pragma once
// The attributes of table rows and cells: spans, width, borders, margins,
// fill, tracked structural changes and header flags, with each cell's
// content blocks and the paragraph properties its table style gives it.
//
// `TableRowSeed` is also known as `RowRecord`, `TableSeedContext` as
// `TableContext`, and `TableCellSeed` as `CellRecord`.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/table_grid.hpp"

namespace docx_edit::seed {

// What table seeding resolves once per table.
struct TableSeedContext {
    std::uint64_t grid_column_count = 0;
    std::optional<JsonValue> table_style;
    std::optional<JsonValue> table_borders;
    std::optional<JsonValue> table_cell_margins;
    std::optional<JsonValue> theme;
};

// What only the row and the table know about one cell.
struct CellGridContext {
    std::optional<double> width_percent;
    std::uint64_t row_span = 1;
    const JsonValue* table_borders = nullptr;
    const JsonValue* table_cell_margins = nullptr;
    const JsonValue* theme = nullptr;
    bool header = false;
    bool first_row = false;
    bool last_row = false;
    bool first_column = false;
    bool last_column = false;
    bool bidi = false;
};

struct TableCellSeed {
    // The cell's blocks, within the cell value given (which must outlive
    // them), or one empty paragraph for a cell without any.
    std::span<const JsonValue> content;
    std::optional<JsonValue> style_paragraph_properties;
    AttributeMap attributes;
};

struct TableRowSeed {
    std::vector<TableCellSeed> cells;
    AttributeMap attributes;
};

// {"revisionId", "author", "date"} of a change's info, nulls kept.
JsonValue revision_info_record(const JsonValue* info);

TableCellSeed table_cell_attributes(const JsonValue& cell, const CellGridContext& context);

// One empty paragraph: the content of a cell without blocks.
std::span<const JsonValue> empty_cell_content();

// What every row of one table shares, computed once per table.
struct TableRowFacts {
    std::span<const JsonValue> widths;  // "columnWidths"
    double total_width = -0.0;          // of the numeric widths
    std::uint64_t column_count = 0;     // widths, else the widest row's spans
    std::uint64_t row_count = 0;
    bool header_look = false;  // the table's own look sets "firstRow"
    bool bidi = false;
};
TableRowFacts table_row_facts(const JsonValue& table);

TableRowSeed table_row_attributes(const JsonValue& row, const JsonValue& table,
                                  std::uint64_t row_index, const MergeSpanMap& merges,
                                  const TableSeedContext& context);
TableRowSeed table_row_attributes(const JsonValue& row, const JsonValue& table,
                                  std::uint64_t row_index, const MergeSpanMap& merges,
                                  const TableSeedContext& context, const TableRowFacts& facts);

// The table style's paragraph properties for a cell at this position: its
// own "pPr" with the conditional formats of the cell's bands, edges and
// corners laid over it.
std::optional<JsonValue> conditional_paragraph_properties(
    const JsonValue& table, const JsonValue* style, std::uint64_t row_index,
    std::uint64_t start_column, std::uint64_t end_column, std::uint64_t grid_column_count);

}  // namespace docx_edit::seed
