/*
 * Works out the paragraph properties a table style gives the paragraphs of one cell: the style's
 * own paragraph properties, then those of each conditional format the cell's position selects,
 * merged in a fixed order. conditional_table reads a table once, from either its JSON form or its
 * parsed record, into a ConditionalTable. It holds the style part from style_part and, only when
 * some conditional format carries paragraph properties, the look flags, band sizes and each row's
 * gridBefore. conditional_paragraph_properties then picks the formats for one cell from that
 * table. Where the table sets its own look or band size, that wins over the style's.
 */
#include <array>
#include <cmath>

#include "docx_edit/seed/formatting_merge.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_edit/seed/table_cells.hpp"
#include "docx_parse/model_json/paragraph_formatting_json.hpp"
#include "platform/core/ascii_case.hpp"

namespace docx_edit::seed {

namespace {

using Look = TableLookFlags;

// The whole text as an unsigned 32-bit hexadecimal number, one leading "+"
// allowed; anything else is 0.
std::uint32_t look_bits(std::optional<std::string_view> text) {
    // Example: "04A0" gives 0x04A0, which holds the FIRST_ROW, FIRST_COLUMN and NO_V_BAND bits. An
    // absent text, or one that does not parse, gives 0, so every flag then falls back to false.
    return text ? platform::parse_hex_number(*text).value_or(0) : 0;
}

// A flag the look states, else its bit of the look's value.
constexpr std::uint32_t FIRST_ROW = 0x0020, LAST_ROW = 0x0040, FIRST_COLUMN = 0x0080,
                        LAST_COLUMN = 0x0100, NO_H_BAND = 0x0200, NO_V_BAND = 0x0400;

// The caller passes a non-null look. One that is not an object reads as all six flags false, and
// its "value" is never consulted.
Look read_look(const JsonValue* look) {
    if (!look->is_object()) return Look{false, false, false, false, false, false};
    const std::uint32_t bits = look_bits(text_member(look, "value"));
    auto flag = [&](std::string_view key, std::uint32_t bit) {
        const JsonValue* value = member(look, key);
        // Only a boolean member overrides the bit. Any other member, such as the string "1", is
        // ignored and the bit decides.
        return value && value->is_bool() ? value->as_bool() : (bits & bit) != 0;
    };
    return Look{flag("firstRow", FIRST_ROW),     flag("lastRow", LAST_ROW),
                flag("firstColumn", FIRST_COLUMN), flag("lastColumn", LAST_COLUMN),
                flag("noHBand", NO_H_BAND),       flag("noVBand", NO_V_BAND)};
}

Look read_look(const docx_parse::TableLook& look) {
    const std::uint32_t bits =
        look_bits(look.value ? std::optional<std::string_view>(*look.value) : std::nullopt);
    // The record form of the same rule: a set optional decides the flag, and an unset one takes
    // its bit from value.
    auto flag = [&](const std::optional<bool>& value, std::uint32_t bit) {
        return value ? *value : (bits & bit) != 0;
    };
    return Look{flag(look.firstRow, FIRST_ROW),       flag(look.lastRow, LAST_ROW),
                flag(look.firstColumn, FIRST_COLUMN), flag(look.lastColumn, LAST_COLUMN),
                flag(look.noHBand, NO_H_BAND),        flag(look.noVBand, NO_V_BAND)};
}

// The style's table properties as the conditional formats read them: the
// look and the band sizes (1 where not given, or not a number).
struct StyleTable {
    // Absent when the style states no look, so conditional_table then leaves the
    // ConditionalTable's look untouched.
    std::optional<Look> look;
    double row_band = 1;
    double column_band = 1;
};

// A JSON band size that is absent or not a number, such as null or a string, reads as 1.
double json_band_size(const JsonValue* style_table, std::string_view key) {
    const JsonValue* value = member(style_table, key);
    return value && value->is_number() ? value->to_double() : 1;
}

// A record's band size; one that is not finite reads as its JSON form's
// null does.
double record_band_size(const std::optional<double>& size) {
    return size && std::isfinite(*size) ? *size : 1;
}

// A style given as a record is read from the record only. A record with no tblPr keeps the
// defaults: no look and both band sizes 1. Otherwise the JSON form is read, and "look" is taken
// only when "tblPr" is an object.
StyleTable style_table(TableStyleView style) {
    StyleTable out;
    if (const docx_parse::StyleDefinition* record = style.record()) {
        if (!record->tblPr) return out;
        if (record->tblPr->look) out.look = read_look(*record->tblPr->look);
        out.row_band = record_band_size(record->tblPr->styleRowBandSize);
        out.column_band = record_band_size(record->tblPr->styleColBandSize);
        return out;
    }
    const JsonValue* table = member(style.json(), "tblPr");
    if (const JsonValue* look = as_object(table) ? member(table, "look") : nullptr)
        out.look = read_look(look);
    out.row_band = json_band_size(table, "styleRowBandSize");
    out.column_band = json_band_size(table, "styleColBandSize");
    return out;
}

// The table's own size overrides the style's. An absent member falls back to the style's size, but
// a present non-number such as null gives 1, not the style's size.
double band_size(const JsonValue* table_formatting, double style_size, std::string_view key) {
    const JsonValue* value = member(table_formatting, key);
    if (!value) return style_size;
    return value->is_number() ? value->to_double() : 1;
}

// The record form: an unset size takes the style's, and a set but non-finite one gives 1.
double band_size(const std::optional<double>& own, double style_size) {
    return own ? record_band_size(own) : style_size;
}

// Whether the band holding the position is an odd one (band 2). A band
// index too large for a double to tell its parity counts as even.
bool in_second_band(std::uint64_t position, bool skips_first, double size) {
    // With the header row or column flagged, banding starts after it, so position 1 is the first
    // banded one. Example with size 1: positions 1, 2 and 3 give from 0, 1 and 2, so only position
    // 2 lands in band 2. With size 2 and no header, positions 2 and 3 give band 1, an odd band.
    const std::uint64_t from = skips_first && position > 0 ? position - 1 : position;
    const double band = std::floor(static_cast<double>(from) / size);
    return std::isfinite(band) && std::fmod(band, 2.0) == 1.0;
}

// The style's paragraph properties and its conditional formats (kept only
// when one of them has paragraph properties), in their JSON form; the rest
// is read only when there are formats to choose from.
ConditionalTable style_part(TableStyleView style) {
    namespace parse = docx_parse;
    // has_style tells "no style" apart from "a style with no paragraph properties"; the final
    // result depends on that difference.
    ConditionalTable out;
    bool any_paragraph = false;
    if (const parse::StyleDefinition* record = style.record()) {
        out.has_style = true;
        if (record->pPr) out.paragraph = parse::PARAGRAPH_FORMATTING.to_value(*record->pPr);
        if (record->tblStylePr)
            for (const parse::TableStyleOverride& format : *record->tblStylePr)
                any_paragraph = any_paragraph || format.pPr.has_value();
        // Returning here when no format has paragraph properties also keeps the loop below from
        // reading an absent tblStylePr.
        if (!any_paragraph) return out;
        for (const parse::TableStyleOverride& format : *record->tblStylePr) {
            // Every format is kept, even one without pPr. The lookup in
            // conditional_paragraph_properties stops at the first format of a matching type, so an
            // empty first entry still shadows later ones.
            ConditionalTable::Format& kept = out.formats.emplace_back();
            kept.type = format.type;
            if (format.pPr) kept.paragraph = parse::PARAGRAPH_FORMATTING.to_value(*format.pPr);
        }
        return out;
    }
    const JsonValue* json = style.json();
    // With neither a record nor JSON, has_style stays false and conditional_paragraph_properties
    // gives nothing at all.
    if (!json) return out;
    out.has_style = true;
    if (const JsonValue* own = member(json, "pPr")) out.paragraph = *own;
    const auto formats = array_items(member(json, "tblStylePr"));
    for (const JsonValue& format : formats)
        any_paragraph = any_paragraph || (format.is_object() && member(format, "pPr"));
    if (!any_paragraph) return out;
    for (const JsonValue& format : formats) {
        // Non-object entries are neither kept nor counted when testing for paragraph properties.
        if (!format.is_object()) continue;
        ConditionalTable::Format& kept = out.formats.emplace_back();
        kept.type = text_member(&format, "type");
        if (const JsonValue* paragraph = member(format, "pPr")) kept.paragraph = *paragraph;
    }
    return out;
}

}  // namespace

ConditionalTable conditional_table(const JsonValue& table, TableStyleView style) {
    ConditionalTable out = style_part(style);
    // When no format has paragraph properties, the position data is never filled in;
    // conditional_paragraph_properties returns before it would use it.
    if (out.formats.empty()) return out;
    const JsonValue* formatting = member(table, "formatting");
    const JsonValue* table_formatting =
        formatting && formatting->is_object() ? formatting : nullptr;
    const StyleTable from_style = style_table(style);
    // A "look" in the table's formatting replaces the style's look as a whole, not flag by flag,
    // even when it is not an object (then every flag is false).
    if (const JsonValue* look = member(table_formatting, "look"))
        out.look = read_look(look);
    else if (from_style.look)
        out.look = *from_style.look;
    out.row_band = band_size(table_formatting, from_style.row_band, "styleRowBandSize");
    out.column_band = band_size(table_formatting, from_style.column_band, "styleColBandSize");
    // One gridBefore per row, in row order; a row without one counts 0. The number of rows read
    // here also decides which row counts as last.
    for (const JsonValue& row : array_items(member(table, "rows")))
        out.grid_before.push_back(
            count_member(member(member(row, "formatting"), "gridBefore"), 0));
    return out;
}

ConditionalTable conditional_table(const docx_parse::Table& table, TableStyleView style) {
    ConditionalTable out = style_part(style);
    if (out.formats.empty()) return out;
    const docx_parse::TableFormatting* formatting =
        table.formatting ? &*table.formatting : nullptr;
    const StyleTable from_style = style_table(style);
    if (formatting && formatting->look)
        out.look = read_look(*formatting->look);
    else if (from_style.look)
        out.look = *from_style.look;
    out.row_band =
        band_size(formatting ? formatting->styleRowBandSize : std::nullopt, from_style.row_band);
    out.column_band = band_size(formatting ? formatting->styleColBandSize : std::nullopt,
                                from_style.column_band);
    for (const docx_parse::TableRow& row : table.rows) {
        const std::optional<double> before =
            row.formatting ? row.formatting->gridBefore : std::nullopt;
        // A non-finite gridBefore counts 0; any other value is converted by saturate_from_float.
        out.grid_before.push_back(before && std::isfinite(*before)
                                      ? platform::saturate_from_float<std::uint64_t>(*before)
                                      : 0);
    }
    return out;
}

std::optional<JsonValue> conditional_paragraph_properties(const ConditionalTable& table,
                                                          std::uint64_t row_index,
                                                          std::uint64_t start_column,
                                                          std::uint64_t end_column,
                                                          std::uint64_t grid_column_count) {
    // No style gives nothing. A style whose formats are all unused gives just its own, possibly
    // absent, paragraph properties.
    if (!table.has_style) return std::nullopt;
    std::optional<JsonValue> result = table.paragraph;
    if (table.formats.empty()) return result;

    const Look& flags = table.look;
    const std::uint64_t row_count = table.grid_before.size();
    // A row index past the rows read gets no gridBefore shift and can never be the last row.
    const std::uint64_t grid_before = row_index < row_count ? table.grid_before[row_index] : 0;
    // Columns are counted on the table grid: a row's cells start after its gridBefore columns. The
    // first-column test therefore needs both start_column and gridBefore to be 0.
    const std::uint64_t column = wrapping_add(start_column, grid_before);
    const bool is_first_row = row_index == 0 && flags.first_row;
    const bool is_last_row = row_index + 1 == row_count && flags.last_row;
    const bool is_first_column = column == 0 && flags.first_column;
    // Example: with grid_column_count 4, gridBefore 1 and end_column 3, 1 + 3 == 4, so the cell
    // counts as the last column when the look asks for it.
    const bool is_last_column =
        wrapping_add(grid_before, end_column) == grid_column_count && flags.last_column;

    std::vector<std::string_view> conditions;
    // No band is added when the look turns banding off, or when the row already matches firstRow
    // or lastRow. None is added either when the band size is not positive; NaN is included, since
    // the comparison fails.
    if (table.row_band > 0 && !flags.no_h_band && !is_first_row && !is_last_row)
        conditions.push_back(in_second_band(row_index, flags.first_row, table.row_band)
                                 ? "band2Horz"
                                 : "band1Horz");
    if (table.column_band > 0 && !flags.no_v_band && !is_first_column && !is_last_column)
        conditions.push_back(in_second_band(column, flags.first_column, table.column_band)
                                 ? "band2Vert"
                                 : "band1Vert");
    // Order matters: each condition's properties are merged onto the result so far, bands first,
    // then column, row and corner formats.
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
        // Only the first format of each type is used. A condition with no format still calls the
        // merge, with null properties.
        for (const ConditionalTable::Format& format : table.formats) {
            if (format.type == name) {
                properties = ptr(format.paragraph);
                break;
            }
        }
        result = merge_paragraph_properties(ptr(result), properties);
    }
    return result;
}

std::optional<JsonValue> conditional_paragraph_properties(
    const JsonValue& table, const JsonValue* style, std::uint64_t row_index,
    std::uint64_t start_column, std::uint64_t end_column, std::uint64_t grid_column_count) {
    // Rebuilds the ConditionalTable on every call. For many cells of one table, building it once
    // with conditional_table and calling the other overload avoids rereading the style.
    return conditional_paragraph_properties(conditional_table(table, style), row_index,
                                            start_column, end_column, grid_column_count);
}

}  // namespace docx_edit::seed
