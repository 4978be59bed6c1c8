#pragma once
// A table block: its formatting, column grid, rows and cells. Cells hold
// blocks, so tables nest; including this header makes every block kind
// complete.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/block.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/raw_xml.hpp"
#include "docx_parse/model/table_formatting.hpp"
#include "docx_parse/model/tracked_change.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

// A tracked insertion, deletion or merge of a row or cell.
struct TableStructuralChangeInfo {
    // "tableRowInsertion", "tableRowDeletion", "tableCellInsertion",
    // "tableCellDeletion" or "tableCellMerge"
    std::string type;
    TrackedChangeInfo info;
    std::optional<std::string> vMerge;  // "rest" or "cont", merges only
    std::optional<std::string> vMergeOrig;

    bool operator==(const TableStructuralChangeInfo&) const = default;
};

struct TableCell {
    static constexpr std::string_view type = "tableCell";
    std::vector<BlockContent> content;  // never empty once read
    std::vector<WrapperSpan> wrappers;  // around stretches of `content`
    platform::Boxed<TableStructuralChangeInfo> structuralChange;
    // The insertion of a cell also marked deleted (one reviewer inserted it,
    // another deleted it): `structuralChange` is then the deletion.
    platform::Boxed<TrackedChangeInfo> insertion;
    std::optional<TableCellFormatting> formatting;
    platform::Boxed<std::vector<TableCellPropertyChange>> propertyChanges;
    // The cell element's attributes (markup-compatibility settings, an
    // extension's), kept for the save; boxed, as most cells have none.
    platform::Boxed<std::vector<RawAttribute>> extraAttributes;

    bool operator==(const TableCell&) const;
};

struct TableRow {
    static constexpr std::string_view type = "tableRow";
    std::vector<TableCell> cells;
    platform::Boxed<TableStructuralChangeInfo> structuralChange;
    // The insertion of a row also marked deleted, as for a cell.
    platform::Boxed<TrackedChangeInfo> insertion;
    // Boxed: most rows have none, and every row would take its room.
    platform::Boxed<TableRowFormatting> formatting;
    platform::Boxed<std::vector<TableRowPropertyChange>> propertyChanges;
    // The row element's attributes (its paraId and textId among them) and
    // the markers between its cells, kept for the save.
    std::vector<RawAttribute> extraAttributes;
    std::vector<PlacedRawXml> extraElements;
    std::vector<WrapperSpan> wrappers;  // around stretches of `cells`
    // The row's table property exceptions (`w:tblPrEx`), as written.
    std::optional<std::string> propertyExceptions;

    bool operator==(const TableRow&) const;
};

struct Table {
    static constexpr std::string_view type = "table";
    std::vector<TableRow> rows;
    platform::Boxed<std::vector<TablePropertyChange>> propertyChanges;
    std::optional<TableFormatting> formatting;
    std::optional<std::vector<double>> columnWidths;  // twips, as written
    // The grid columns written without a width, by position: `columnWidths`
    // holds 0 for them as for w:w="0", and a save writes them back bare.
    std::vector<std::uint32_t> columnsWithoutWidth;
    // Markers between the rows, kept for the save.
    std::vector<PlacedRawXml> extraElements;
    std::vector<WrapperSpan> wrappers;  // around stretches of `rows`
    // The table element's attributes, kept for the save.
    platform::Boxed<std::vector<RawAttribute>> extraAttributes;
    // The grid as written when it says more than `columnWidths` holds (a
    // width with a unit, a tracked change of the grid); a save writes it
    // back while its columns still read as the record's.
    platform::Boxed<std::string> gridMarkup;

    bool operator==(const Table&) const;
};

inline BlockContent make_block(Table table) {
    return BlockContent{Shared<Table>::make(std::move(table))};
}

// Read access to a table block, or nothing for other kinds.
inline const Table* as_table(const BlockContent& block) {
    auto* handle = std::get_if<Shared<Table>>(&block.value);
    return handle ? &handle->get() : nullptr;
}

}  // namespace docx_parse
