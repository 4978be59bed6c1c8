#include "docx_parse/serializer/table.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "docx_parse/model/table.hpp"
#include "docx_parse/model/table_grid.hpp"
#include "docx_parse/properties/table_properties.hpp"
#include "docx_parse/serializer/block.hpp"
#include "docx_parse/serializer/extra_elements.hpp"
#include "docx_parse/serializer/fragments.hpp"
#include "docx_parse/serializer/table_properties.hpp"
#include "docx_parse/serializer/wrappers.hpp"
#include "docx_parse/serializer/xml_writer.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "platform/core/saturating.hpp"

namespace docx_parse::serializer {

namespace {

constexpr std::int64_t DEFAULT_TABLE_WIDTH = 9360;

bool positive_finite(double value) {
    return std::isfinite(value) && value > 0;
}

// Rounded, halves up, and held to 1..2^63-1: a width or span past the range
// of the integer is not converted as is.
std::int64_t rounded_at_least_one(double value) {
    return std::max<std::int64_t>(
        1, platform::saturate_from_float<std::int64_t>(std::floor(value + 0.5)));
}

// Each part is floor(W / n); the first W mod n parts get one more.
void split_width(std::int64_t width, std::int64_t parts, std::vector<std::int64_t>& out) {
    const std::int64_t base = width / parts;
    const std::int64_t extra = width - parts * base;
    for (std::int64_t i = 0; i < parts; ++i)
        out.push_back(std::max<std::int64_t>(1, base + (i < extra ? 1 : 0)));
}

// A grid made from the cells' spans writes one column per spanned column:
// a span is held to the grid's 65535 columns, as the laid-out grid holds it,
// so a hostile span cannot make the save write (and hold) millions of them.
std::int64_t cell_span(const TableCell& cell) {
    if (cell.formatting && cell.formatting->gridSpan && positive_finite(*cell.formatting->gridSpan))
        return std::min<std::int64_t>(rounded_at_least_one(*cell.formatting->gridSpan),
                                      table_grid::MAX_GRID_COUNT);
    return 1;
}

// Column widths in twips: the stored grid when it has usable widths, else a
// row whose cells all give widths, else the table width split evenly.
std::vector<std::int64_t> compute_grid(const Table& table) {
    std::vector<std::int64_t> grid;
    if (table.columnWidths &&
        std::any_of(table.columnWidths->begin(), table.columnWidths->end(), positive_finite)) {
        // Every column stays, one the source gave no width included.
        for (double width : *table.columnWidths)
            grid.push_back(positive_finite(width) ? rounded_at_least_one(width) : 0);
        return grid;
    }
    std::int64_t columns = 0;
    if (table.columnWidths && !table.columnWidths->empty()) {
        columns = static_cast<std::int64_t>(table.columnWidths->size());
    } else {
        columns = std::min<std::int64_t>(
            table_grid::MAX_GRID_COUNT,
            table_grid::widest_row<std::int64_t>(0, table.rows, [](const TableRow& row) {
                return table_grid::cells_end<std::int64_t>(0, row.cells, cell_span);
            }));
    }
    if (columns == 0) return grid;

    const TableRow* best = nullptr;
    std::vector<std::int64_t> best_widths;
    for (const TableRow& row : table.rows) {
        std::vector<std::int64_t> widths;
        bool usable = !row.cells.empty();
        for (const TableCell& cell : row.cells) {
            if (!cell.formatting || !cell.formatting->width ||
                !positive_finite(cell.formatting->width->value)) {
                usable = false;
                break;
            }
            split_width(rounded_at_least_one(cell.formatting->width->value), cell_span(cell),
                        widths);
            if (static_cast<std::int64_t>(widths.size()) > columns) break;
        }
        if (!usable || static_cast<std::int64_t>(widths.size()) != columns) continue;
        if (best == nullptr || row.cells.size() > best->cells.size()) {
            best = &row;
            best_widths = std::move(widths);
        }
    }
    if (best != nullptr) return best_widths;

    std::int64_t total = DEFAULT_TABLE_WIDTH;
    if (table.formatting && table.formatting->width && table.formatting->width->type == "dxa" &&
        positive_finite(table.formatting->width->value))
        total = rounded_at_least_one(table.formatting->width->value);
    split_width(total, columns, grid);
    return grid;
}

// A column the source gave no width stays bare while the grid is the
// stored one and its width is still none.
bool written_without_width(const Table& table, std::span<const std::int64_t> grid,
                           std::size_t column) {
    return grid[column] == 0 && table.columnWidths && table.columnWidths->size() == grid.size() &&
           std::ranges::find(table.columnsWithoutWidth, static_cast<std::uint32_t>(column)) !=
               table.columnsWithoutWidth.end();
}

// The grid kept as written, while its columns still read as the table's;
// markup that does not parse is written afresh from the record.
std::optional<std::string_view> grid_as_written(const Table& table) {
    if (!table.gridMarkup) return std::nullopt;
    const ParseLimits limits = ParseLimits::defaults();
    ParseBudget budget(limits);
    auto tree = read_limited_xml(*table.gridMarkup, "replayed-fragment", budget);
    if (!tree || tree->root() == nullptr) return std::nullopt;
    const GridColumns columns = read_grid_columns(*tree->root());
    if (columns.widths != table.columnWidths ||
        (columns.widths && columns.without_width != table.columnsWithoutWidth))
        return std::nullopt;
    return std::string_view(*table.gridMarkup);
}

template <class T>
const T* optional_pointer(const std::optional<T>& value) {
    return value ? &*value : nullptr;
}
template <class T>
const T* optional_pointer(const platform::Boxed<T>& value) {
    return value ? &*value : nullptr;
}

// The kept markup and wrappers that stand before child `index`, the markup
// in the wrapper it stood in; what stands past the end of the list goes
// after its last child.
CheckResult write_placed(std::span<const PlacedRawXml> placed, std::size_t index,
                         WrapperWriter& wrappers, std::string& out) {
    for (const PlacedRawXml& item : placed) {
        if (item.before != index) continue;
        TDX_TRY_VOID(wrappers.before_markup(index, item.insideWrapper, out));
        TDX_TRY_VOID(validate_replayed_fragment(item.xml));
        out += item.xml;
    }
    return wrappers.before(index, out);
}

// "<name" with the kept attributes, then ">".
void write_start_tag(std::string_view name, std::span<const RawAttribute> attributes,
                     std::string& out) {
    out.append("<").append(name);
    write_kept_attributes(attributes, out);
    out.push_back('>');
}

}  // namespace

CheckResult write_table(const Table& table, SerializerContext& context, BlockSink sink) {
    const std::string properties = TDX_TRY(write_table_properties(
        optional_pointer(table.formatting), optional_pointer(table.propertyChanges)));
    const std::vector<std::int64_t> grid = compute_grid(table);

    std::string& out = sink.text;
    if (table.extraAttributes)
        out += with_kept_attributes("<w:tbl>", *table.extraAttributes);
    else
        out += "<w:tbl>";
    const std::optional<std::string_view> grid_markup = grid_as_written(table);
    if (!properties.empty())
        out += properties;
    else if (!grid.empty() || grid_markup)
        out += "<w:tblPr/>";
    if (grid_markup) {
        out += *grid_markup;
    } else if (!grid.empty()) {
        out += "<w:tblGrid>";
        for (std::size_t i = 0; i < grid.size(); ++i) {
            if (written_without_width(table, grid, i)) {
                out += "<w:gridCol/>";
                continue;
            }
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, grid[i]).ptr;
            out.append("<w:gridCol w:w=\"").append(digits, end).append("\"/>");
        }
        out += "</w:tblGrid>";
    }
    WrapperWriter row_wrappers(table.wrappers, table.rows.size());
    for (std::size_t r = 0;; ++r) {
        TDX_TRY_VOID(write_placed(table.extraElements, r, row_wrappers, out));
        if (r == table.rows.size()) break;
        const TableRow& row = table.rows[r];
        write_start_tag("w:tr", row.extraAttributes, out);
        if (row.propertyExceptions) {
            TDX_TRY_VOID(validate_replayed_fragment(*row.propertyExceptions));
            out += *row.propertyExceptions;
        }
        TDX_TRY_VOID(write_row_properties(optional_pointer(row.formatting),
                                          optional_pointer(row.propertyChanges),
                                          optional_pointer(row.structuralChange),
                                          optional_pointer(row.insertion), out));
        WrapperWriter cell_wrappers(row.wrappers, row.cells.size());
        for (std::size_t c = 0;; ++c) {
            TDX_TRY_VOID(write_placed(row.extraElements, c, cell_wrappers, out));
            if (c == row.cells.size()) break;
            const TableCell& cell = row.cells[c];
            if (cell.extraAttributes)
                out += with_kept_attributes("<w:tc>", *cell.extraAttributes);
            else
                out += "<w:tc>";
            TDX_TRY_VOID(write_cell_properties(optional_pointer(cell.formatting),
                                               optional_pointer(cell.propertyChanges),
                                               optional_pointer(cell.structuralChange),
                                               optional_pointer(cell.insertion), out));
            if (cell.content.empty()) out += "<w:p/>";
            TDX_TRY_VOID(write_blocks(cell.content, cell.wrappers, context, sink));
            out += "</w:tc>";
        }
        out += "</w:tr>";
    }
    out += "</w:tbl>";
    return {};
}

}  // namespace docx_parse::serializer
