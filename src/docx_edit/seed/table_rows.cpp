#include <cmath>

#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_edit/seed/table_cells.hpp"
#include "docx_parse/model/table_grid.hpp"

namespace docx_edit::seed {

namespace {

double width_percent(const TableRowFacts& facts, std::uint64_t start, std::uint64_t span) {
    double sum = -0.0;
    for (std::uint64_t i = start; i < facts.widths.size() && i - start < span; ++i)
        if (facts.widths[i].is_number()) sum += facts.widths[i].to_double();
    return round_half_away(sum / facts.total_width * 100);
}

JsonValue row_attributes_object(const JsonValue& row) {
    const JsonValue* formatting = member(row, "formatting");
    JsonObject first;
    first.reserve(4);
    first.append_sorted("_originalFormatting", copy_or_null(formatting));
    first.append_sorted("height", copy_or_null(member(member(formatting, "height"), "value")));
    first.append_sorted("heightRule", copy_or_null(member(formatting, "heightRule")));
    first.append_sorted("isHeader", JsonValue(truthy(member(formatting, "header"))));
    return JsonValue(std::move(first));
}

}  // namespace

TableRowFacts table_row_facts(const JsonValue& table) {
    TableRowFacts facts;
    facts.widths = array_items(member(table, "columnWidths"));
    for (const JsonValue& width : facts.widths)
        if (width.is_number()) facts.total_width += width.to_double();
    const auto rows = array_items(member(table, "rows"));
    facts.row_count = rows.size();
    if (!facts.widths.empty()) {
        facts.column_count = facts.widths.size();
    } else {
        facts.column_count = docx_parse::table_grid::widest_row<std::uint64_t>(
            0, rows, [](const JsonValue& row) {
                return docx_parse::table_grid::cells_end<std::uint64_t>(
                    0, array_items(member(row, "cells")), merge_span);
            });
    }
    const JsonValue* formatting = member(table, "formatting");
    const JsonValue* look = member(formatting, "look");
    facts.header_look =
        is_filled_object(&table) && as_object(look) && truthy(member(look, "firstRow"));
    facts.bidi = truthy(member(formatting, "bidi"));
    return facts;
}

TableRowSeed table_row_attributes(const JsonValue& row, const JsonValue& table,
                                  std::uint64_t row_index, const MergeSpanMap& merges,
                                  const TableSeedContext& context) {
    return table_row_attributes(row, table, row_index, merges, context, table_row_facts(table));
}

TableRowSeed table_row_attributes(const JsonValue& row, const JsonValue& table,
                                  std::uint64_t row_index, const MergeSpanMap& merges,
                                  const TableSeedContext& context, const TableRowFacts& facts) {
    TableRowSeed out;
    out.attributes = attribute_value_of(row_attributes_object(row));
    if (const JsonValue* change = member(row, "structuralChange"); change && change->is_object()) {
        const auto type = text_member(change, "type");
        if (type == "tableRowInsertion" || type == "tableRowDeletion")
            out.attributes.insert_or_assign(type == "tableRowInsertion" ? "trIns" : "trDel",
                                            revision_info_record(member(change, "info")));
    }
    if (const auto* changes = as_array(member(row, "propertyChanges"));
        changes && !changes->empty())
        out.attributes.insert_or_assign("trPrChange", JsonValue(*changes));

    CellGridContext base;
    base.table_borders = ptr(context.table_borders);
    base.table_cell_margins = ptr(context.table_cell_margins);
    base.theme = ptr(context.theme);
    base.header = row_index == 0 && facts.header_look;
    base.first_row = row_index == 0;
    base.last_row = row_index + 1 == facts.row_count;
    base.bidi = facts.bidi;
    const JsonValue* style = ptr(context.table_style);

    docx_parse::table_grid::GridCursor<std::uint64_t> cursor;
    for (const JsonValue& cell : array_items(member(row, "cells"))) {
        const std::uint64_t span = merge_span(cell);
        const std::uint64_t start = cursor.place(span);
        std::optional<double> percent;
        if (facts.total_width > 0) percent = width_percent(facts, start, span);
        const auto merge = merges.find({row_index, start});
        if (merge != merges.end() && merge->second.continued) continue;
        CellGridContext grid = base;
        grid.width_percent = percent;
        grid.row_span = merge != merges.end() ? merge->second.row_span : 1;
        grid.first_column = start == 0;
        grid.last_column = cursor.column() == facts.column_count;
        TableCellSeed seeded = table_cell_attributes(cell, grid);
        seeded.style_paragraph_properties = conditional_paragraph_properties(
            table, style, row_index, start, cursor.column(), context.grid_column_count);
        out.cells.push_back(std::move(seeded));
    }

    if (out.cells.empty()) {
        JsonObject paragraph;
        paragraph.append_sorted("content", JsonValue(platform::json::Array()));
        paragraph.append_sorted("type", JsonValue("paragraph"));
        platform::json::Array content;
        content.push_back(JsonValue(std::move(paragraph)));
        JsonObject filler;
        filler.append_sorted("content", JsonValue(std::move(content)));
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
            table, style, row_index, 0, facts.column_count, context.grid_column_count);
        out.cells.push_back(std::move(seeded));
    }
    return out;
}

}  // namespace docx_edit::seed
