#pragma once
// Revision stamps and the tracked changes of run, paragraph, table, row and
// cell formatting. A property change keeps both sides as read; nothing is
// merged.

#include <optional>
#include <string>
#include <string_view>

#include "docx_parse/model/paragraph_formatting.hpp"
#include "docx_parse/model/table_formatting.hpp"
#include "docx_parse/model/text_formatting.hpp"

namespace docx_parse {

struct TrackedChangeInfo {
    double id = 0;
    std::string author;  // never empty once read ("Unknown" by default)
    std::optional<std::string> date;

    bool operator==(const TrackedChangeInfo&) const = default;
};

struct PropertyChangeInfo {
    double id = 0;
    std::string author;
    std::optional<std::string> date;
    std::optional<std::string> rsid;

    bool operator==(const PropertyChangeInfo&) const = default;
};

struct RunPropertyChange {
    static constexpr std::string_view type = "runPropertyChange";
    PropertyChangeInfo info;
    std::optional<TextFormatting> previousFormatting;
    std::optional<TextFormatting> currentFormatting;

    bool operator==(const RunPropertyChange&) const = default;
};

struct ParagraphPropertyChange {
    std::string type = "paragraphPropertyChange";
    TrackedChangeInfo info;
    std::optional<ParagraphFormatting> previousFormatting;
    std::optional<ParagraphFormatting> currentFormatting;

    bool operator==(const ParagraphPropertyChange&) const = default;
};

struct TablePropertyChange {
    std::string type = "tablePropertyChange";
    TrackedChangeInfo info;
    std::optional<TableFormatting> previousFormatting;
    std::optional<TableFormatting> currentFormatting;

    bool operator==(const TablePropertyChange&) const = default;
};

struct TableRowPropertyChange {
    std::string type = "tableRowPropertyChange";
    TrackedChangeInfo info;
    std::optional<TableRowFormatting> previousFormatting;
    std::optional<TableRowFormatting> currentFormatting;

    bool operator==(const TableRowPropertyChange&) const = default;
};

struct TableCellPropertyChange {
    std::string type = "tableCellPropertyChange";
    TrackedChangeInfo info;
    std::optional<TableCellFormatting> previousFormatting;
    std::optional<TableCellFormatting> currentFormatting;

    bool operator==(const TableCellPropertyChange&) const = default;
};

}  // namespace docx_parse
