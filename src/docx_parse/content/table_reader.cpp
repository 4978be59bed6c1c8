/*
 * Reads a `w:tbl` into a Table. The head comes first: properties, their tracked changes and the
 * column grid. Each `w:tr` then goes through read_row_into, and each `w:tc` through
 * read_cell_into, whose content read_blocks reads one level deeper, so tables nest through the
 * block reader. Every table, row and cell is counted against context.budget before it is read, and
 * a refused count ends the read with its error. Other children between rows or cells are either
 * kept as raw XML with the index they stood before, or dropped; when content-control wrappers were
 * unwrapped, each child's position is recorded so wrapper spans and kept markup can be placed.
 * After all rows are read, a lone cell in a row is widened to the table's widest row.
 */
#include "docx_parse/content/table_reader.hpp"

#include <algorithm>
#include <utility>

#include "docx_parse/content/block_children.hpp"
#include "docx_parse/content/block_reader.hpp"
#include "docx_parse/content/inline_reader.hpp"
#include "docx_parse/model/table_grid.hpp"
#include "docx_parse/properties/element_values.hpp"
#include "docx_parse/properties/row_cell_properties.hpp"
#include "docx_parse/properties/table_properties.hpp"
#include "docx_parse/properties/tracked_change_info.hpp"
#include "docx_parse/properties/unread_children.hpp"
#include "docx_parse/xml/namespaces.hpp"
#include "platform/core/expected.hpp"
#include "platform/xml/queries.hpp"
#include "platform/xml/raw_writer.hpp"

namespace docx_parse {

using platform::xml::XmlElement;

namespace {

// Cells recurse into the block reader through here. The formatting records
// are large, so they are read in helpers whose frames end before a cell's
// content is read, straight into records already on the heap.

[[gnu::noinline]] void read_table_head(Table& table, const XmlElement& tbl) {
    const XmlElement* tblPr = tbl.child("w", "tblPr");
    table.formatting = read_table_properties(tblPr);
    // Property changes are read against the formatting just read, so the two must come in this
    // order.
    table.propertyChanges = read_table_property_changes(tblPr, table.formatting);
    const XmlElement* grid = tbl.child("w", "tblGrid");
    if (!grid) return;
    GridColumns columns = read_grid_columns(*grid);
    // When grid_says_more reports more than the columns hold, the whole `w:tblGrid` is also
    // written raw into gridMarkup.
    if (grid_says_more(*grid)) [[unlikely]]
        platform::xml::write_raw_xml(*grid, table.gridMarkup.emplace());
    // Without widths, columnWidths and columnsWithoutWidth stay unset.
    if (!columns.widths) return;
    table.columnWidths = std::move(columns.widths);
    table.columnsWithoutWidth = std::move(columns.without_width);
}

std::optional<TableStructuralChangeInfo> structural_change(const XmlElement& element,
                                                           std::string_view type) {
    // The change's details come from read_tracked_change_info; a cell merge sets vMerge and
    // vMergeOrig on the record afterwards.
    return TableStructuralChangeInfo{std::string(type), read_tracked_change_info(element),
                                     std::nullopt, std::nullopt};
}

// Range markers and markup of other vocabularies between rows or cells stay
// where they stood; the save writes the table from the model.
bool is_kept_between_children(const XmlElement& child) {
    return is_kept_block_markup(child.local_name()) || is_captured_element_name(child.name());
}

[[gnu::noinline]] void keep_placed(std::vector<PlacedRawXml>& kept, std::size_t before,
                                   const XmlElement& child) {
    // `before` is the number of rows or cells read so far, so a bookmark that follows two cells
    // gets before = 2.
    PlacedRawXml placed{.before = static_cast<std::uint32_t>(before)};
    platform::xml::write_raw_xml(child, placed.xml);
    kept.push_back(std::move(placed));
}

// Markup and wrappers can stand at one place between two children, so each
// kept marker says which wrapper it stood in. `kept_at` holds each marker's
// position among the collected children.
[[gnu::noinline]] void place_kept_in_wrappers(std::vector<PlacedRawXml>& kept,
                                              std::span<const WrapperMark> marks,
                                              std::span<const std::uint32_t> item_at,
                                              std::span<const std::uint32_t> kept_at) {
    const std::vector<std::uint32_t> inside = innermost_wrappers(marks, item_at, kept_at);
    // The loop stops at the shorter list, so a marker without an entry keeps its default
    // insideWrapper.
    for (std::size_t i = 0; i < kept.size() && i < inside.size(); ++i)
        kept[i].insideWrapper = inside[i];
}

[[gnu::noinline]] void read_row_head(TableRow& row, const XmlElement& tr) {
    // Every `w:tr` attribute is copied as written.
    for (const auto& attribute : tr.attributes())
        row.extraAttributes.push_back({std::string(attribute.name), std::string(attribute.value)});
    const XmlElement* trPr = tr.child("w", "trPr");
    row.formatting = read_row_properties(trPr);
    if (!trPr) return;
    std::vector<TableRowPropertyChange> changes;
    for (const XmlElement& change : trPr->elements_matching("w", "trPrChange"))
        if (auto record = read_row_property_change(change, row.formatting))
            changes.push_back(std::move(*record));
    // propertyChanges stays unset when no `w:trPrChange` yields a record.
    if (!changes.empty()) row.propertyChanges = std::move(changes);
    const StructuralMarks marks = row_structural_marks(*trPr);
    if (!marks.mark) return;
    // A `w:ins` mark records a row insertion; any other mark records a deletion.
    row.structuralChange = structural_change(
        *marks.mark, marks.mark->is("w", "ins") ? "tableRowInsertion" : "tableRowDeletion");
    // An insertion found alongside the mark is recorded separately in row.insertion.
    if (marks.insertion) row.insertion = read_tracked_change_info(*marks.insertion);
}

std::optional<std::string> merge_mark(const XmlElement& merge, std::string_view name) {
    auto value = merge.attribute("w", name);
    // Only "rest" and "cont" are kept; a missing or other value reads as nullopt.
    if (value == "rest" || value == "cont") return std::string(*value);
    return std::nullopt;
}

[[gnu::noinline]] void read_cell_formatting(TableCell& cell, const XmlElement& tc) {
    cell.formatting = read_cell_properties(tc.child("w", "tcPr"));
}

[[gnu::noinline]] void read_cell_changes(TableCell& cell, const XmlElement& tc) {
    const XmlElement* tcPr = tc.child("w", "tcPr");
    if (!tcPr) return;
    std::vector<TableCellPropertyChange> changes;
    for (const XmlElement& change : tcPr->elements_matching("w", "tcPrChange"))
        if (auto record = read_cell_property_change(change, cell.formatting))
            changes.push_back(std::move(*record));
    if (!changes.empty()) cell.propertyChanges = std::move(changes);
    const StructuralMarks marks = cell_structural_marks(*tcPr);
    if (!marks.mark) return;
    const XmlElement& mark = *marks.mark;
    if (mark.is("w", "cellIns")) {
        cell.structuralChange = structural_change(mark, "tableCellInsertion");
    } else if (mark.is("w", "cellDel")) {
        cell.structuralChange = structural_change(mark, "tableCellDeletion");
    } else {
        cell.structuralChange = structural_change(mark, "tableCellMerge");
        cell.structuralChange->vMerge = merge_mark(mark, "vMerge");
        cell.structuralChange->vMergeOrig = merge_mark(mark, "vMergeOrig");
    }
    if (marks.insertion) cell.insertion = read_tracked_change_info(*marks.insertion);
}

// Every cell holds at least its end-of-cell paragraph.
[[gnu::noinline]] std::expected<void, DocxReadError> add_empty_paragraph(
    TableCell& cell, const BlockReadContext& context) {
    // The added paragraph counts against the block and paragraph budgets like one read from the
    // file, so a refused count fails the cell.
    TDX_TRY_VOID(context.budget->count_block(context.partName));
    TDX_TRY_VOID(context.budget->count_paragraph(context.partName));
    cell.content.push_back(make_block(Paragraph{}));
    return {};
}

std::expected<void, DocxReadError> read_cell_into(TableCell& cell, const XmlElement& tc,
                                                  const BlockReadContext& context,
                                                  std::uint64_t depth, RenderedBreaks breaks) {
    // The cell is counted before anything in it is read.
    TDX_TRY_VOID(context.budget->count_table_cell(context.partName));
    read_cell_formatting(cell, tc);
    cell.extraAttributes = properties::kept_own_attributes(tc);
    // Depth is checked for the content level before read_blocks recurses.
    TDX_TRY_VOID(check_nesting(context, depth + 1));
    cell.content = TDX_TRY(read_blocks(context, tc, depth + 1, breaks, &cell.wrappers));
    // An empty `w:tc` is given one paragraph.
    if (cell.content.empty()) TDX_TRY_VOID(add_empty_paragraph(cell, context));
    // Changes are read after read_cell_formatting has set cell.formatting, since each change
    // record is read against it.
    read_cell_changes(cell, tc);
    return {};
}

// Rows and cells are large records: room for all at once spares moving
// them as their list grows.
template <class Children>
std::size_t count_named(const Children& children, std::string_view local) {
    return static_cast<std::size_t>(std::ranges::count_if(
        children, [local](const XmlElement* child) { return child->local_name() == local; }));
}

std::expected<void, DocxReadError> read_row_into(TableRow& row, const XmlElement& tr,
                                                 const BlockReadContext& context,
                                                 std::uint64_t depth, RenderedBreaks breaks) {
    read_row_head(row, tr);
    std::vector<WrapperMark> marks;
    const auto children = collect_block_children(tr, ContentControls::Unwrapped, &marks);
    // Counting the `tc` children first lets row.cells reserve once, so emplace_back never moves
    // cells already read.
    row.cells.reserve(count_named(children, "tc"));
    // Positions among the children matter only to wrappers' spans.
    const bool spans = !marks.empty();
    std::vector<std::uint32_t> cell_at;
    std::vector<std::uint32_t> kept_at;
    for (const XmlElement* child : children) {
        // cell_at gets one entry per child, the number of cells read before it: children tc,
        // bookmark, tc give 0, 1, 1, and the closing entry below adds 2.
        if (spans) cell_at.push_back(static_cast<std::uint32_t>(row.cells.size()));
        // Only the first `w:tblPrEx` is kept here; a later one falls through to the check for kept
        // markup.
        if (child->local_name() == "tblPrEx" && !row.propertyExceptions) {
            platform::xml::write_raw_xml(*child, row.propertyExceptions.emplace());
            continue;
        }
        if (child->local_name() != "tc") {
            if (is_kept_between_children(*child)) {
                // The marker's index is that of its own entry in cell_at, pushed at the top of
                // this pass.
                if (spans) kept_at.push_back(static_cast<std::uint32_t>(cell_at.size() - 1));
                keep_placed(row.extraElements, row.cells.size(), *child);
            }
            continue;
        }
        // emplace_back places the cell in the reserved vector, and read_cell_into fills it there.
        TDX_TRY_VOID(read_cell_into(row.cells.emplace_back(), *child, context, depth, breaks));
    }
    if (!marks.empty()) {
        // A closing entry marks the end after the last child, so wrapper_spans can take a span up
        // to it.
        cell_at.push_back(static_cast<std::uint32_t>(row.cells.size()));
        row.wrappers = wrapper_spans(marks, cell_at);
        place_kept_in_wrappers(row.extraElements, marks, cell_at, kept_at);
    }
    return {};
}

double cell_span(const TableCell& cell) {
    // A cell without formatting or gridSpan counts as one column.
    if (cell.formatting && cell.formatting->gridSpan) return *cell.formatting->gridSpan;
    return 1;
}

// A span of one gives the record nothing and is kept as written; the cell
// has a span all the same, and widening it would write a second one.
bool wrote_grid_span(const TableCellFormatting& formatting) {
    if (!formatting.extraElements) return false;
    return std::ranges::any_of(*formatting.extraElements, [](const std::string& element) {
        const std::string_view tag =
            std::string_view(element).substr(0, element.find_first_of(" />", 1));
        return tag == "<gridSpan" || tag.ends_with(":gridSpan");
    });
}

// A cell alone in its row spans the columns the row leaves to cells: the
// grid less the columns skipped before and after it.
[[gnu::noinline]] void widen_single_cell_rows(Table& table) {
    // widest_row takes the grid's column count, or 0 without widths, together with each row's end
    // as summed by cells_end over cell_span.
    const double width = table_grid::widest_row(
        table.columnWidths ? static_cast<double>(table.columnWidths->size()) : 0, table.rows,
        [](const TableRow& row) { return table_grid::cells_end(0.0, row.cells, cell_span); });
    // A table one column wide has nothing to widen.
    if (width <= 1) return;
    for (TableRow& row : table.rows) {
        if (row.cells.size() != 1) continue;
        TableCell& cell = row.cells.front();
        // A cell without formatting gains an empty record, and keeps it even when the span below
        // comes to one or less.
        if (!cell.formatting) cell.formatting = TableCellFormatting{};
        // A cell that already has a span, as a field or kept raw, or that takes part in a vertical
        // merge, is left alone.
        if (cell.formatting->gridSpan || cell.formatting->vMerge ||
            wrote_grid_span(*cell.formatting))
            continue;
        // For example, width 5 with gridBefore 1 and gridAfter 1 gives a span of 3; a span of one
        // or less is not written.
        double span = width;
        if (row.formatting) {
            span -= row.formatting->gridBefore.value_or(0);
            span -= row.formatting->gridAfter.value_or(0);
        }
        if (span > 1) cell.formatting->gridSpan = span;
    }
}

}  // namespace

std::expected<void, DocxReadError> read_table_into(Table& table, const XmlElement& tbl,
                                                   const BlockReadContext& context,
                                                   std::uint64_t depth, RenderedBreaks breaks) {
    // The table is counted before its head is read.
    TDX_TRY_VOID(context.budget->count_table(context.partName));
    read_table_head(table, tbl);
    table.extraAttributes = properties::kept_own_attributes(tbl);
    std::vector<WrapperMark> marks;
    const auto children = collect_block_children(tbl, ContentControls::Unwrapped, &marks);
    // Never room for more rows than the read would take before refusing.
    table.rows.reserve(
        std::min<std::size_t>(count_named(children, "tr"), context.budget->limits().table_rows));
    const bool spans = !marks.empty();
    std::vector<std::uint32_t> row_at;
    std::vector<std::uint32_t> kept_at;
    for (const XmlElement* child : children) {
        if (spans) row_at.push_back(static_cast<std::uint32_t>(table.rows.size()));
        if (child->local_name() != "tr") {
            if (is_kept_between_children(*child)) {
                if (spans) kept_at.push_back(static_cast<std::uint32_t>(row_at.size() - 1));
                keep_placed(table.extraElements, table.rows.size(), *child);
            }
            continue;
        }
        // Each row is counted before it is read, so a refused count stops the read at the row
        // limit.
        TDX_TRY_VOID(context.budget->count_table_row(context.partName));
        TDX_TRY_VOID(read_row_into(table.rows.emplace_back(), *child, context, depth, breaks));
    }
    if (!marks.empty()) {
        row_at.push_back(static_cast<std::uint32_t>(table.rows.size()));
        table.wrappers = wrapper_spans(marks, row_at);
        place_kept_in_wrappers(table.extraElements, marks, row_at, kept_at);
    }
    // Widening runs only after all rows are read, since it needs the widest row of the whole
    // table.
    widen_single_cell_rows(table);
    return {};
}

std::expected<Table, DocxReadError> read_table(const XmlElement& tbl,
                                               const BlockReadContext& context, std::uint64_t depth,
                                               RenderedBreaks breaks) {
    // The table is read into a local and returned; on error the partly read table is dropped.
    Table table;
    TDX_TRY_VOID(read_table_into(table, tbl, context, depth, breaks));
    return table;
}

std::expected<TableRow, DocxReadError> read_table_row(const XmlElement& tr,
                                                      const BlockReadContext& context,
                                                      std::uint64_t depth, RenderedBreaks breaks) {
    TableRow row;
    TDX_TRY_VOID(read_row_into(row, tr, context, depth, breaks));
    return row;
}

}  // namespace docx_parse
