#include <array>
#include <cmath>

#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_edit/seed/table_cells.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_edit::seed {

namespace {

struct Look {
    bool first_row = true;
    bool last_row = false;
    bool first_column = true;
    bool last_column = false;
    bool no_h_band = false;
    bool no_v_band = true;
};

// The whole text as an unsigned 32-bit hexadecimal number, one leading "+"
// allowed; anything else is 0.
std::uint32_t look_value(const JsonValue* value) {
    const auto text = as_text(value);
    return text ? platform::parse_hex_number(*text).value_or(0) : 0;
}

Look read_look(const JsonValue* look) {
    if (!look->is_object()) return Look{false, false, false, false, false, false};
    const std::uint32_t bits = look_value(member(look, "value"));
    auto flag = [&](std::string_view key, std::uint32_t bit) {
        const JsonValue* value = member(look, key);
        return value && value->is_bool() ? value->as_bool() : (bits & bit) != 0;
    };
    return Look{flag("firstRow", 0x0020),   flag("lastRow", 0x0040), flag("firstColumn", 0x0080),
                flag("lastColumn", 0x0100), flag("noHBand", 0x0200), flag("noVBand", 0x0400)};
}

double band_size(const JsonValue* table_formatting, const JsonValue* style_table,
                 std::string_view key) {
    const JsonValue* value = member(table_formatting, key);
    if (!value) value = member(style_table, key);
    if (!value) return 1;
    return value->is_number() ? value->to_double() : 1;
}

// Whether the band holding the position is an odd one (band 2). A band
// index too large for a double to tell its parity counts as even.
bool in_second_band(std::uint64_t position, bool skips_first, double size) {
    const std::uint64_t from = skips_first && position > 0 ? position - 1 : position;
    const double band = std::floor(static_cast<double>(from) / size);
    return std::isfinite(band) && std::fmod(band, 2.0) == 1.0;
}

bool has_conditional_pprs(const JsonValue* formats) {
    for (const JsonValue& format : array_items(formats))
        if (format.is_object() && member(format, "pPr")) return true;
    return false;
}

}  // namespace

std::optional<JsonValue> conditional_paragraph_properties(
    const JsonValue& table, const JsonValue* style, std::uint64_t row_index,
    std::uint64_t start_column, std::uint64_t end_column, std::uint64_t grid_column_count) {
    if (!style || !style->is_object()) return std::nullopt;
    std::optional<JsonValue> result;
    if (const JsonValue* own = member(style, "pPr")) result = *own;
    const JsonValue* formats = member(style, "tblStylePr");
    if (!as_array(formats) || !has_conditional_pprs(formats)) return result;

    const JsonValue* formatting = member(table, "formatting");
    const JsonValue* table_formatting =
        formatting && formatting->is_object() ? formatting : nullptr;
    const JsonValue* style_table = member(style, "tblPr");
    const JsonValue* look = member(table_formatting, "look");
    if (!look) look = as_object(style_table) ? member(style_table, "look") : nullptr;
    const Look flags = look ? read_look(look) : Look{};
    const double row_band = band_size(table_formatting, style_table, "styleRowBandSize");
    const double column_band = band_size(table_formatting, style_table, "styleColBandSize");

    const auto rows = array_items(member(table, "rows"));
    const std::uint64_t row_count = rows.size();
    const std::uint64_t grid_before =
        row_index < row_count
            ? count_member(member(member(rows[row_index], "formatting"), "gridBefore"), 0)
            : 0;
    const std::uint64_t column = wrapping_add(start_column, grid_before);
    const bool is_first_row = row_index == 0 && flags.first_row;
    const bool is_last_row = row_index + 1 == row_count && flags.last_row;
    const bool is_first_column = column == 0 && flags.first_column;
    const bool is_last_column =
        wrapping_add(grid_before, end_column) == grid_column_count && flags.last_column;

    std::vector<std::string_view> conditions;
    if (row_band > 0 && !flags.no_h_band && !is_first_row && !is_last_row)
        conditions.push_back(in_second_band(row_index, flags.first_row, row_band) ? "band2Horz"
                                                                                  : "band1Horz");
    if (column_band > 0 && !flags.no_v_band && !is_first_column && !is_last_column)
        conditions.push_back(in_second_band(column, flags.first_column, column_band) ? "band2Vert"
                                                                                     : "band1Vert");
    if (is_first_column) conditions.push_back("firstCol");
    if (is_last_column) conditions.push_back("lastCol");
    if (is_first_row) conditions.push_back("firstRow");
    if (is_last_row) conditions.push_back("lastRow");
    if (is_first_row && is_first_column) conditions.push_back("nwCell");
    if (is_first_row && is_last_column) conditions.push_back("neCell");
    if (is_last_row && is_first_column) conditions.push_back("swCell");
    if (is_last_row && is_last_column) conditions.push_back("seCell");

    for (std::string_view name : conditions) {
        const JsonValue* properties = nullptr;
        for (const JsonValue& format : array_items(formats)) {
            if (format.is_object() && text_member(&format, "type") == name) {
                properties = member(format, "pPr");
                break;
            }
        }
        result = merge_paragraph_properties(ptr(result), properties);
    }
    return result;
}

}  // namespace docx_edit::seed
