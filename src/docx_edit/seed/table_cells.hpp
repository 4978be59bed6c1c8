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
#include "docx_parse/model/styles.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_edit::seed {

// A table style as table seeding reads it: an opened document's style
// record, or the JSON form of a style given as JSON (any value; one that is
// not an object gives nothing), or none. Either is held by its owner for as
// long as the view is read.
class TableStyleView {
  public:
    TableStyleView() = default;
    TableStyleView(const JsonValue* json) : json_(json) {}  // NOLINT: implicit by design
    explicit TableStyleView(const docx_parse::StyleDefinition& record) : record_(&record) {}

    const docx_parse::StyleDefinition* record() const { return record_; }
    // The JSON form when it is an object and there is no record.
    const JsonValue* json() const { return json_ && json_->is_object() ? json_ : nullptr; }
    // A style to read, in either form.
    explicit operator bool() const { return record_ || json(); }

  private:
    const docx_parse::StyleDefinition* record_ = nullptr;
    const JsonValue* json_ = nullptr;
};

// What table seeding resolves once per table.
struct TableSeedContext {
    std::uint64_t grid_column_count = 0;
    // The table's style, else the default table style; held by the
    // session's styles for as long as the table is seeded.
    TableStyleView table_style;
    std::optional<JsonValue> table_borders;
    std::optional<JsonValue> table_cell_margins;
    const JsonValue* theme = nullptr;  // the session's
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

// The "value" of each side a margins object gives.
struct MarginSides {
    std::optional<JsonValue> top, bottom, left, right, start, end;
};
MarginSides margin_sides_of(const JsonValue* margins);
MarginSides margin_sides_of(const docx_parse::CellMargins& margins);
// {"bottom", "left", "right", "top"}, nulls kept: left and right stand in
// for start and end (end and start in a right-to-left table) where given.
JsonValue margin_sides(const MarginSides& sides, bool rtl);

// A cell's attributes from its JSON form, or from its record (whose blocks
// the caller seeds itself: the content given is the one empty paragraph).
TableCellSeed table_cell_attributes(const JsonValue& cell, const CellGridContext& context);
TableCellSeed table_cell_attributes(const docx_parse::TableCell& cell,
                                    const CellGridContext& context);

// One empty paragraph: the content of a cell without blocks.
std::span<const JsonValue> empty_cell_content();

// Which of the table style's conditional formats apply, as the table's own
// look or else the style's says.
struct TableLookFlags {
    bool first_row = true;
    bool last_row = false;
    bool first_column = true;
    bool last_column = false;
    bool no_h_band = false;
    bool no_v_band = true;
};

// What the table style's conditional paragraph properties need of one
// table, read once: the style, and when it has conditional formats holding
// paragraph properties, the look and band sizes the table or else the style
// gives, and every row's skipped columns before its cells.
struct ConditionalTable {
    // One of the style's conditional formats: its type ("firstRow", ...) and
    // the JSON form of its paragraph properties. The type is a view into the
    // style, which outlives the table's seeding.
    struct Format {
        std::optional<std::string_view> type;
        std::optional<JsonValue> paragraph;
    };
    bool has_style = false;
    std::optional<JsonValue> paragraph;  // the style's own paragraph properties
    // In the style's order; empty unless one of them has paragraph properties.
    std::vector<Format> formats;
    TableLookFlags look;
    double row_band = 1;
    double column_band = 1;
    std::vector<std::uint64_t> grid_before;  // by row
};
ConditionalTable conditional_table(const JsonValue& table, TableStyleView style);
ConditionalTable conditional_table(const docx_parse::Table& table, TableStyleView style);

// What every row of one table shares, computed once per table.
struct TableRowFacts {
    std::vector<std::optional<double>> widths;  // "columnWidths", the numbers
    double total_width = -0.0;                  // of the numeric widths
    std::uint64_t column_count = 0;             // widths, else the widest row's spans
    std::uint64_t row_count = 0;
    bool header_look = false;  // the table's own look sets "firstRow"
    bool bidi = false;
    TableGrid grid;
    ConditionalTable conditional;
};
// From the table's JSON form or its record, and the grid read from the same.
TableRowFacts table_row_facts(const JsonValue& table, TableStyleView style, TableGrid grid);
TableRowFacts table_row_facts(const docx_parse::Table& table, TableStyleView style,
                              TableGrid grid);

TableRowSeed table_row_attributes(const JsonValue& row, const JsonValue& table,
                                  std::uint64_t row_index, const MergeSpanMap& merges,
                                  const TableSeedContext& context);
TableRowSeed table_row_attributes(const JsonValue& row, std::uint64_t row_index,
                                  const MergeSpanMap& merges, const TableSeedContext& context,
                                  const TableRowFacts& facts);
TableRowSeed table_row_attributes(const docx_parse::TableRow& row, std::uint64_t row_index,
                                  const MergeSpanMap& merges, const TableSeedContext& context,
                                  const TableRowFacts& facts);

// The table style's paragraph properties for a cell at this position: its
// own "pPr" with the conditional formats of the cell's bands, edges and
// corners laid over it.
std::optional<JsonValue> conditional_paragraph_properties(const ConditionalTable& table,
                                                          std::uint64_t row_index,
                                                          std::uint64_t start_column,
                                                          std::uint64_t end_column,
                                                          std::uint64_t grid_column_count);
std::optional<JsonValue> conditional_paragraph_properties(
    const JsonValue& table, const JsonValue* style, std::uint64_t row_index,
    std::uint64_t start_column, std::uint64_t end_column, std::uint64_t grid_column_count);

}  // namespace docx_edit::seed
