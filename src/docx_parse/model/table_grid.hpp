#pragma once
// The arithmetic of a table's grid, shared by the save, the reader, the
// seeding and the export: each cell of a row starts where the one before it
// ended, a row takes the columns skipped before it, its cells' spans and
// the columns skipped after it, and the grid is as wide as its widest row.
// Each caller adds columns as its own counts do (plain, wrapping or
// saturating), so the sum is a parameter.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/core/saturating.hpp"

namespace docx_parse::table_grid {

// The largest span or skip one number gives the laid-out grid.
inline constexpr std::uint32_t MAX_GRID_COUNT = 65535;

// A span or skip for the laid-out grid from a model number: truncated and
// held to `low`..65535; the fallback for NaN and the infinities.
inline std::uint32_t layout_count(double x, std::uint32_t fallback, std::uint32_t low) {
    if (!std::isfinite(x)) return fallback;
    return static_cast<std::uint32_t>(
        std::clamp(x, static_cast<double>(low), static_cast<double>(MAX_GRID_COUNT)));
}

// Unsigned columns that stop at the largest value instead of wrapping.
struct SaturatingSum {
    template <class T>
    constexpr T operator()(T a, T b) const {
        return platform::saturating_add<T>(a, b);
    }
};

// A row's cells laid along the grid, one after another.
template <class Count, class Sum = std::plus<Count>>
class GridCursor {
  public:
    constexpr explicit GridCursor(Count first = Count{}) : column_(first) {}

    // The first column of a cell `span` columns wide; the next starts past it.
    constexpr Count place(Count span) {
        const Count start = column_;
        column_ = Sum{}(column_, span);
        return start;
    }
    constexpr Count column() const { return column_; }
    // The column `columns` past the cursor: the row's end with its skipped
    // columns after.
    constexpr Count past(Count columns) const { return Sum{}(column_, columns); }

  private:
    Count column_;
};

// The column past a row's last cell, the row starting at `first`.
template <class Count, class Sum = std::plus<Count>, class Cells, class SpanOf>
constexpr Count cells_end(Count first, const Cells& cells, SpanOf&& span_of) {
    GridCursor<Count, Sum> cursor(first);
    for (const auto& cell : cells) cursor.place(span_of(cell));
    return cursor.column();
}

// The grid's column count: the larger of `floor` and every row's end.
template <class Count, class Rows, class RowEnd>
constexpr Count widest_row(Count floor, const Rows& rows, RowEnd&& row_end) {
    for (const auto& row : rows) floor = std::max<Count>(floor, row_end(row));
    return floor;
}

}  // namespace docx_parse::table_grid
