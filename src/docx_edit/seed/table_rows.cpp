/*
 * Builds the seed of each table row, which is the row's "trPr" attributes plus one seed per cell,
 * from either the table's JSON form or its record. table_row_facts reads once per table what every
 * row needs: the widths and their total, the row and column counts, the header look, bidi and the
 * conditional style. The row overloads share those facts. row_cells walks each row's grid, skips
 * cells that continue a merge, and gives every other cell a grid context for
 * table_cell_attributes. The record form first converts its row formatting, changes and marks to
 * JSON so that row_attributes builds the same record from both forms.
 */
#include <cmath>

#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_edit/seed/table_cells.hpp"
#include "docx_parse/model/table_grid.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/table_formatting_json.hpp"

namespace docx_edit::seed {

namespace {

namespace json = platform::json;

// Returns the share of the total width that grid columns start to start+span-1 cover, as a percent
// rounded by round_half_away. Absent widths add nothing, and columns past the width list are
// ignored. For example, widths [100, 200, 100] with a total of 400, start 1 and span 2 give 300 /
// 400 * 100 = 75. Callers call this only when total_width > 0.
double width_percent(const TableRowFacts& facts, std::uint64_t start, std::uint64_t span) {
    // The sum starts at negative zero, so a span that adds no width yields negative zero; adding
    // any width, even 0, makes the sum non-negative.
    double sum = -0.0;
    for (std::uint64_t i = start; i < facts.widths.size() && i - start < span; ++i)
        if (facts.widths[i]) sum += *facts.widths[i];
    return round_half_away(sum / facts.total_width * 100);
}

// What a row's own attributes are made of, read from either form of the row.
struct RowValues {
    // Holds a copy of the row's formatting, kept whole as "_originalFormatting", or null when the
    // row has none.
    JsonValue original;  // the row's formatting, or null
    JsonValue height;
    JsonValue height_rule;
    bool is_header = false;
    // Points into the row's JSON or into a value the record overload builds, so that value must
    // outlive row_attributes.
    const JsonValue* structural_change = nullptr;
    // The insertion of a row also marked deleted: the views see both marks.
    const JsonValue* insertion = nullptr;
    std::optional<JsonValue> changes;  // a list with entries
};

// The four base keys are appended in ascending key order and pass through attribute_value_of; the
// revision marks and "trPrChange" are set on the result afterwards. A structural change of type
// tableRowInsertion or tableRowDeletion becomes "trIns" or "trDel", built from its "info"; any
// other type adds nothing.
AttributeMap row_attributes(RowValues values) {
    JsonObject first;
    first.reserve(4);
    first.append_sorted("_originalFormatting", std::move(values.original));
    first.append_sorted("height", std::move(values.height));
    first.append_sorted("heightRule", std::move(values.height_rule));
    first.append_sorted("isHeader", JsonValue(values.is_header));
    AttributeMap out = attribute_value_of(JsonValue(std::move(first)));
    if (const JsonValue* change = values.structural_change; change && change->is_object()) {
        const auto type = text_member(change, "type");
        if (type == "tableRowInsertion" || type == "tableRowDeletion")
            out.insert_or_assign(type == "tableRowInsertion" ? "trIns" : "trDel",
                                 revision_info_record(member(change, "info")));
    }
    // This runs after the structural change, so a separate insertion mark replaces a "trIns" that
    // came from a structural insertion.
    if (const JsonValue* insertion = values.insertion; insertion && insertion->is_object())
        out.insert_or_assign("trIns", revision_info_record(insertion));
    if (values.changes) out.insert_or_assign("trPrChange", std::move(*values.changes));
    return out;
}

// The row's cells, each made by `cell_attributes(index, grid)` unless a
// merge an earlier row opened covers it; a row without cells gets one
// filler cell across the grid.
template <class CellAttributes>
TableRowSeed row_cells(AttributeMap attributes, const GridRow& grid_row, std::uint64_t row_index,
                       const MergeSpanMap& merges, const TableSeedContext& context,
                       const TableRowFacts& facts, CellAttributes cell_attributes) {
    TableRowSeed out;
    out.attributes = std::move(attributes);
    // These flags are shared by every cell of the row; header needs both the first row and the
    // table look's firstRow.
    CellGridContext base;
    base.table_borders = ptr(context.table_borders);
    base.table_cell_margins = ptr(context.table_cell_margins);
    base.theme = context.theme;
    base.header = row_index == 0 && facts.header_look;
    base.first_row = row_index == 0;
    base.last_row = row_index + 1 == facts.row_count;
    base.bidi = facts.bidi;

    // The merge map keys its columns without "gridBefore", so start must be counted the same way
    // for the lookup below to match.
    docx_parse::table_grid::GridCursor<std::uint64_t> cursor;
    for (std::size_t i = 0; i < grid_row.cells.size(); ++i) {
        const std::uint64_t span = merge_span(grid_row.cells[i]);
        // place gives the cell's first grid column, and cursor.column() afterwards is where the
        // cell ends; that end decides last_column and bounds the conditional properties.
        const std::uint64_t start = cursor.place(span);
        std::optional<double> percent;
        if (facts.total_width > 0) percent = width_percent(facts, start, span);
        const auto merge = merges.find({row_index, start});
        // A cell that continues a merge gets no seed, so indices in out.cells can fall behind the
        // source indices i. Its columns were already placed, so later cells keep their starts.
        if (merge != merges.end() && merge->second.continued) continue;
        CellGridContext grid = base;
        grid.width_percent = percent;
        // A cell that opens a vertical merge carries the number of rows it covers; a cell with no
        // map entry covers one row.
        grid.row_span = merge != merges.end() ? merge->second.row_span : 1;
        grid.first_column = start == 0;
        grid.last_column = cursor.column() == facts.column_count;
        TableCellSeed seeded = cell_attributes(i, grid);
        seeded.style_paragraph_properties = conditional_paragraph_properties(
            facts.conditional, row_index, start, cursor.column(), context.grid_column_count);
        out.cells.push_back(std::move(seeded));
    }

    // This branch also runs when every cell of the row continued a merge, not only when the row
    // has no cells.
    if (out.cells.empty()) {
        JsonObject paragraph;
        paragraph.append_sorted("content", JsonValue(platform::json::Array()));
        paragraph.append_sorted("type", JsonValue("paragraph"));
        platform::json::Array content;
        content.push_back(JsonValue(std::move(paragraph)));
        JsonObject filler;
        filler.append_sorted("content", JsonValue(std::move(content)));
        // A single-column grid needs no "gridSpan"; a wider grid gets one that spans all
        // column_count columns.
        if (facts.column_count >= 2) {
            JsonObject formatting;
            formatting.append_sorted("gridSpan", JsonValue(facts.column_count));
            filler.append_sorted("formatting", JsonValue(std::move(formatting)));
        }
        filler.append_sorted("type", JsonValue("tableCell"));
        CellGridContext grid = base;
        if (facts.total_width > 0) grid.width_percent = 100.0;
        grid.first_column = true;
        grid.last_column = true;
        TableCellSeed seeded = table_cell_attributes(JsonValue(std::move(filler)), grid);
        // The filler goes; its one empty paragraph is the shared one.
        seeded.content = empty_cell_content();
        seeded.style_paragraph_properties = conditional_paragraph_properties(
            facts.conditional, row_index, 0, facts.column_count, context.grid_column_count);
        out.cells.push_back(std::move(seeded));
    }
    return out;
}

// The facts both forms share once the grid and widths are read.
void count_columns(TableRowFacts& facts) {
    for (const std::optional<double>& width : facts.widths)
        if (width) facts.total_width += *width;
    facts.row_count = facts.grid.rows.size();
    if (!facts.widths.empty()) {
        facts.column_count = facts.widths.size();
    } else {
        // Without any widths, the column count is the widest row, measured by the cells' merge
        // spans.
        facts.column_count = docx_parse::table_grid::widest_row<std::uint64_t>(
            0, facts.grid.rows, [](const GridRow& row) {
                const auto span = [](const GridCell& c) { return merge_span(c); };
                return docx_parse::table_grid::cells_end<std::uint64_t>(0, row.cells, span);
            });
    }
}

}  // namespace

TableRowFacts table_row_facts(const JsonValue& table, TableStyleView style, TableGrid grid) {
    TableRowFacts facts;
    // A width that is not a number stays as an absent entry, so each later width keeps its grid
    // column index.
    for (const JsonValue& width : array_items(member(table, "columnWidths")))
        facts.widths.push_back(width.is_number() ? std::optional(width.to_double())
                                                 : std::nullopt);
    facts.grid = std::move(grid);
    count_columns(facts);
    const JsonValue* formatting = member(table, "formatting");
    const JsonValue* look = member(formatting, "look");
    facts.header_look =
        is_filled_object(&table) && as_object(look) && truthy(member(look, "firstRow"));
    facts.bidi = truthy(member(formatting, "bidi"));
    facts.conditional = conditional_table(table, style);
    return facts;
}

TableRowFacts table_row_facts(const docx_parse::Table& table, TableStyleView style,
                              TableGrid grid) {
    TableRowFacts facts;
    // Non-finite widths become absent, the same way non-number widths do in the JSON form.
    if (table.columnWidths)
        for (const double width : *table.columnWidths)
            facts.widths.push_back(std::isfinite(width) ? std::optional(width) : std::nullopt);
    facts.grid = std::move(grid);
    count_columns(facts);
    if (table.formatting) {
        facts.header_look = table.formatting->look && table.formatting->look->firstRow == true;
        facts.bidi = table.formatting->bidi == true;
    }
    facts.conditional = conditional_table(table, style);
    return facts;
}

// Builds the facts anew on every call; seeding a whole table builds them once and calls the
// overload below for each row.
TableRowSeed table_row_attributes(const JsonValue& row, const JsonValue& table,
                                  std::uint64_t row_index, const MergeSpanMap& merges,
                                  const TableSeedContext& context) {
    return table_row_attributes(row, row_index, merges, context,
                                table_row_facts(table, context.table_style,
                                                table_grid(table)));
}

TableRowSeed table_row_attributes(const JsonValue& row, std::uint64_t row_index,
                                  const MergeSpanMap& merges, const TableSeedContext& context,
                                  const TableRowFacts& facts) {
    const JsonValue* formatting = member(row, "formatting");
    RowValues values;
    values.original = copy_or_null(formatting);
    values.height = copy_or_null(member(member(formatting, "height"), "value"));
    values.height_rule = copy_or_null(member(formatting, "heightRule"));
    values.is_header = truthy(member(formatting, "header"));
    values.structural_change = member(row, "structuralChange");
    values.insertion = member(row, "insertion");
    if (const auto* changes = as_array(member(row, "propertyChanges"));
        changes && !changes->empty())
        values.changes = JsonValue(*changes);
    const auto cells = array_items(member(row, "cells"));
    // The grid row is read from this same row, so each index i the walk passes addresses the
    // matching entry of cells.
    return row_cells(row_attributes(std::move(values)), table_grid_row(row), row_index, merges,
                     context,
                     facts, [&](std::size_t i, const CellGridContext& grid) {
                         return table_cell_attributes(cells[i], grid);
                     });
}

TableRowSeed table_row_attributes(const docx_parse::TableRow& row, std::uint64_t row_index,
                                  const MergeSpanMap& merges, const TableSeedContext& context,
                                  const TableRowFacts& facts) {
    RowValues values;
    // A row without a "header" value counts as not a header.
    if (const docx_parse::TableRowFormatting* f = row.formatting ? &*row.formatting : nullptr) {
        values.original = docx_parse::TABLE_ROW_FORMATTING.to_value(*f);
        if (f->height) values.height = json::F64.to_value(f->height->value);
        if (f->heightRule) values.height_rule = JsonValue(*f->heightRule);
        values.is_header = f->header.value_or(false);
    }
    // The converted change and insertion live in these locals, which outlive the row_attributes
    // call that reads them through pointers.
    std::optional<JsonValue> change;
    if (row.structuralChange)
        change = docx_parse::TABLE_STRUCTURAL_CHANGE_INFO.to_value(*row.structuralChange);
    values.structural_change = ptr(change);
    std::optional<JsonValue> insertion;
    if (row.insertion) insertion = docx_parse::TRACKED_CHANGE_INFO.to_value(*row.insertion);
    values.insertion = ptr(insertion);
    if (row.propertyChanges && !row.propertyChanges->empty()) {
        json::Array changes;
        for (const auto& entry : *row.propertyChanges)
            changes.push_back(docx_parse::TABLE_ROW_PROPERTY_CHANGE.to_value(entry));
        values.changes = JsonValue(std::move(changes));
    }
    // Requires row_index to be below facts.grid.rows.size(), with facts built from this table, so
    // the grid row and row.cells describe the same cells.
    return row_cells(row_attributes(std::move(values)), facts.grid.rows[row_index], row_index,
                     merges, context, facts, [&](std::size_t i, const CellGridContext& grid) {
                         return table_cell_attributes(row.cells[i], grid);
                     });
}

}  // namespace docx_edit::seed
