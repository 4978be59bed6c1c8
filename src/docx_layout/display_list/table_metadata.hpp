#pragma once
// The table cell and the table a primitive belongs to, as display-list
// construction numbered and named them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/record.hpp"

namespace docx_layout {

struct TableCellRef {
    std::uint64_t row = 0, col = 0, row_span = 0, col_span = 0;
    std::optional<bool> continuation;  // begun on an earlier page or column
    std::optional<std::string> cell_id;
    std::optional<bool> is_header, repeated_header, no_wrap;
    std::vector<std::string> header_ids;
    std::optional<bool> owns_top_border, owns_right_border, owns_bottom_border, owns_left_border;
    bool operator==(const TableCellRef&) const = default;
};

struct TableMetadata {
    std::string table_id;
    std::uint64_t row_start = 0, row_end = 0, row_count = 0, column_count = 0;
    std::optional<std::uint64_t> header_row_count;
    std::optional<std::string> caption, description, parent_table_id;
    bool operator==(const TableMetadata&) const = default;
};

extern const platform::json::RecordCodec<TableCellRef, 14> TABLE_CELL_REF;
extern const platform::json::RecordCodec<TableMetadata, 9> TABLE_METADATA;

}  // namespace docx_layout
