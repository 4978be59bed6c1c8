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
#include "platform/core/arena_string.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

// Its texts are kept in the read's arena, as a run's are.
struct TrackedChangeInfo {
    double id = 0;
    platform::ArenaString author;  // never empty once read ("Unknown" by default)
    std::optional<platform::ArenaString> date;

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
    platform::Boxed<TextFormatting> previousFormatting;
    platform::Boxed<TextFormatting> currentFormatting;
    // Attributes besides its stamp's (mc:Ignorable, an extension's), as
    // written; a save writes them after its own.
    platform::Boxed<std::vector<RawAttribute>> keptAttributes;

    bool operator==(const RunPropertyChange&) const = default;
};

struct ParagraphPropertyChange {
    std::string type = "paragraphPropertyChange";
    TrackedChangeInfo info;
    platform::Boxed<ParagraphFormatting> previousFormatting;
    platform::Boxed<ParagraphFormatting> currentFormatting;

    bool operator==(const ParagraphPropertyChange&) const = default;
};

struct TablePropertyChange {
    std::string type = "tablePropertyChange";
    TrackedChangeInfo info;
    platform::Boxed<TableFormatting> previousFormatting;
    platform::Boxed<TableFormatting> currentFormatting;

    bool operator==(const TablePropertyChange&) const = default;
};

struct TableRowPropertyChange {
    std::string type = "tableRowPropertyChange";
    TrackedChangeInfo info;
    platform::Boxed<TableRowFormatting> previousFormatting;
    platform::Boxed<TableRowFormatting> currentFormatting;

    bool operator==(const TableRowPropertyChange&) const = default;
};

struct TableCellPropertyChange {
    std::string type = "tableCellPropertyChange";
    TrackedChangeInfo info;
    platform::Boxed<TableCellFormatting> previousFormatting;
    platform::Boxed<TableCellFormatting> currentFormatting;

    bool operator==(const TableCellPropertyChange&) const = default;
};

}  // namespace docx_parse
