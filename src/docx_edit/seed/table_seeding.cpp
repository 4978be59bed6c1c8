/*
 * Seeds one table block into its story. seed_table uses the table's record when the walk has one
 * and its JSON form otherwise, and builds the grid, the kept cells and the export layout from it.
 * table_record then settles the table's style (its own or the default, plus the basedOn chain),
 * its "tblPr" record and the context every row reads, and only after that seeds the rows. The
 * table becomes an embedded "table" item whose rows name one sub-story per seeded cell. Each
 * cell's blocks are then seeded into that sub-story, with the cell's conditional paragraph
 * properties set as the current cell style.
 */
#include "docx_edit/seed/table_seeding.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <utility>

#include "docx_edit/seed/crdt_values.hpp"
#include "docx_edit/seed/record_blocks.hpp"
#include "docx_edit/seed/table_cells.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/model_json/borders_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/table_formatting_json.hpp"

namespace docx_edit::seed {

namespace {

// Bounds the basedOn walk in table_styles so that a long chain stops after 32 ancestors.
constexpr std::size_t MAX_STYLE_ANCESTORS = 32;

struct TableStyles {
    // Set only when the default table style is found in styles_by_id.
    std::optional<std::string_view> default_id;  // when its style is found
    TableStyleView default_entry;
    // Holds the table's own style when it names one, else the default. It is empty when the named
    // style is not found; there is no fallback to the default here.
    TableStyleView selected;
    std::vector<std::string> ancestors;  // farthest first
};

// The record when there is one: the JSON form is written only for a style
// given as JSON.
TableStyleView table_style_view(const StylesById::Style* style) {
    if (!style) return {};
    if (const docx_parse::StyleDefinition* record = style->record())
        return TableStyleView(*record);
    return TableStyleView(&style->value());
}

// Walks basedOn from the selected style, nearest first. The walk stops at a style without basedOn,
// at 32 ids, or at an id already seen, so a cycle ends. For example, A based on B based on C gives
// nearest_first [B, C] and ancestors [C, B].
TableStyles table_styles(std::optional<std::string_view> own, const StyleContext& styles) {
    const StylesById& by_id = styles.styles_by_id;
    TableStyles out;
    const StylesById::Style* fallback = nullptr;
    if (styles.default_table_style) fallback = by_id.find(*styles.default_table_style);
    if (fallback) {
        out.default_id = *styles.default_table_style;
        out.default_entry = table_style_view(fallback);
    }
    const StylesById::Style* selected = own ? by_id.find(*own) : fallback;
    out.selected = table_style_view(selected);
    std::vector<std::string> nearest_first;
    for (const StylesById::Style* current = selected; current;) {
        const auto based_on = current->based_on();
        if (!based_on || nearest_first.size() >= MAX_STYLE_ANCESTORS ||
            std::ranges::find(nearest_first, *based_on) != nearest_first.end())
            break;
        // The id is kept even when its style is missing; find then returns null and the walk ends.
        nearest_first.emplace_back(*based_on);
        current = by_id.find(*based_on);
    }
    out.ancestors.assign(nearest_first.rbegin(), nearest_first.rend());
    return out;
}

// The style record's table properties; none for a style given as JSON.
const docx_parse::TableFormatting* record_table(TableStyleView style) {
    const docx_parse::StyleDefinition* record = style.record();
    return record && record->tblPr ? &*record->tblPr : nullptr;
}

// The selected style's, else the default style's table borders.
std::optional<JsonValue> style_borders(const TableStyles& styles) {
    // Tries the selected style, then the default. A record with table properties answers only from
    // those properties, and if they have no borders the next style is tried. Any other style is
    // looked up in its JSON form under "tblPr" and "borders".
    for (const TableStyleView style : {styles.selected, styles.default_entry}) {
        if (const docx_parse::TableFormatting* table = record_table(style)) {
            if (table->borders) return docx_parse::BORDERS.to_value(*table->borders);
        } else if (const JsonValue* borders = member(member(style.json(), "tblPr"), "borders")) {
            return *borders;
        }
    }
    return std::nullopt;
}

// The selected style's, else the default style's cell margins.
std::optional<MarginSides> style_cell_margins(const TableStyles& styles) {
    // Uses the same order and rule as style_borders, but for "cellMargins".
    for (const TableStyleView style : {styles.selected, styles.default_entry}) {
        if (const docx_parse::TableFormatting* table = record_table(style)) {
            if (table->cellMargins) return margin_sides_of(*table->cellMargins);
        } else if (const JsonValue* margins =
                       member(member(style.json(), "tblPr"), "cellMargins")) {
            return margin_sides_of(margins);
        }
    }
    return std::nullopt;
}

// Writes "basedOnStyleIds" farthest first, then "defaultStyleId" when the default style was found,
// then "selectedStyleId" only for the table's own style id. A table that falls back to the default
// therefore carries no selected id, and empty ids and an empty chain are left out.
JsonValue style_cascade(std::optional<std::string_view> selected, const TableStyles& styles) {
    JsonObject cascade_object;
    const auto fallback = styles.default_id;
    if (!styles.ancestors.empty()) {
        platform::json::Array ids;
        for (const std::string& id : styles.ancestors) ids.push_back(JsonValue(id));
        cascade_object.append_sorted("basedOnStyleIds", JsonValue(std::move(ids)));
    }
    if (fallback && !fallback->empty())
        cascade_object.append_sorted("defaultStyleId", JsonValue(*fallback));
    if (selected && !selected->empty())
        cascade_object.append_sorted("selectedStyleId", JsonValue(*selected));
    return JsonValue(std::move(cascade_object));
}

// What the table's "tblPr" record is made of, read from either form.
struct TableValues {
    JsonObject original;  // the table's formatting; empty without one
    // A view into the table's JSON or record text, which must outlive the seeding of the table.
    std::optional<std::string_view> style_id;
    std::optional<JsonValue> width;
    std::optional<JsonValue> width_type;
    std::optional<JsonValue> justification;
    std::optional<JsonValue> layout;
    std::optional<JsonValue> floating;
    std::optional<JsonValue> look;
    bool rtl = false;
    std::optional<JsonValue> borders;  // the table's own
    std::optional<MarginSides> margins;  // the table's own
    std::optional<JsonValue> column_widths;
    std::optional<JsonValue> changes;  // a list with entries
    // Set to row_grid_columns of the grid, read before the grid is moved into the row facts.
    std::uint64_t grid_column_count = 0;
};

struct TableRecord {
    AttributeMap record;
    std::vector<TableRowSeed> rows;
};

// The table's "tblPr" record, and what its rows take from the table and its
// style; `make_rows` seeds the rows once the context is settled.
template <class MakeRows>
TableRecord table_record(TableValues values, const SeedSession& session, MakeRows make_rows) {
    // Writes only the keys the table has, so a missing value leaves its key out. Borders and
    // margins fall back to the style's. make_rows runs last, once the context holds the style,
    // borders and margins that every row reads.
    const TableStyles styles = table_styles(values.style_id, session.styles);
    JsonObject record;
    if (values.style_id) record.insert_or_assign("styleId", JsonValue(*values.style_id));
    if (values.width) record.insert_or_assign("width", std::move(*values.width));
    if (values.width_type) record.insert_or_assign("widthType", std::move(*values.width_type));
    if (values.justification)
        record.insert_or_assign("justification", std::move(*values.justification));
    if (values.layout) record.insert_or_assign("tableLayout", std::move(*values.layout));
    if (values.floating) record.insert_or_assign("floating", std::move(*values.floating));
    if (values.look) record.insert_or_assign("look", std::move(*values.look));
    if (values.rtl) record.insert_or_assign("bidi", JsonValue(true));

    // The table's own borders take precedence over the style's. They reach the rows only through
    // the context; no "borders" key is written to the record.
    std::optional<JsonValue> borders = std::move(values.borders);
    if (!borders) borders = style_borders(styles);
    std::optional<JsonValue> cell_margins;
    // Own or inherited margins both pass through margin_sides with the table's bidi flag before
    // they become "cellMargins".
    if (values.margins) {
        cell_margins = json_to_attribute_value(margin_sides(*values.margins, values.rtl));
    } else if (const std::optional<MarginSides> inherited = style_cell_margins(styles)) {
        cell_margins = json_to_attribute_value(margin_sides(*inherited, values.rtl));
    }
    if (cell_margins) record.insert_or_assign("cellMargins", *cell_margins);
    // Written only when the session's mode differs from DEFAULT_COMPATIBILITY_MODE.
    if (session.compatibility_mode != DEFAULT_COMPATIBILITY_MODE)
        record.insert_or_assign("compatibilityMode",
                                JsonValue(std::uint64_t{session.compatibility_mode}));
    // The cascade is stored inside the original formatting and overwrites any "styleCascade"
    // already there.
    values.original.insert_or_assign("styleCascade", style_cascade(values.style_id, styles));
    record.insert_or_assign("_originalFormatting", JsonValue(std::move(values.original)));
    if (values.column_widths)
        record.insert_or_assign("columnWidths", std::move(*values.column_widths));

    TableRecord out;
    out.record = attribute_value_of(JsonValue(std::move(record)));
    // Set after attribute_value_of, so the change list goes in unconverted.
    if (values.changes) out.record.insert_or_assign("tblPrChange", std::move(*values.changes));

    TableSeedContext context;
    context.grid_column_count = values.grid_column_count;
    // Rows use the default style when no own style was named or the named one was not found.
    context.table_style = styles.selected ? styles.selected : styles.default_entry;
    if (borders) context.table_borders = std::move(*borders);
    context.table_cell_margins = std::move(cell_margins);
    context.theme = ptr(session.theme);
    out.rows = make_rows(std::as_const(context));
    return out;
}

TableRecord table_record(const JsonValue& table, TableGrid grid, const SeedSession& session) {
    const JsonValue* given = member(table, "formatting");
    // "formatting" counts only when it is an object; otherwise f stays null.
    const JsonValue* f = given && given->is_object() ? given : nullptr;
    TableValues values;
    if (f) values.original = f->as_object();
    values.style_id = text_member(f, "styleId");
    const JsonValue* width = member(f, "width");
    // Width value and type are read only from an object "width".
    if (width && width->is_object()) {
        if (const JsonValue* v = member(width, "value")) values.width = *v;
        if (const JsonValue* t = member(width, "type")) values.width_type = *t;
    }
    const auto copy = [](const JsonValue* v) { return v ? std::optional(*v) : std::nullopt; };
    values.justification = copy(member(f, "justification"));
    values.layout = copy(member(f, "layout"));
    values.floating = copy(member(f, "floating"));
    values.look = copy(member(f, "look"));
    values.rtl = truthy(member(f, "bidi"));
    values.borders = copy(member(f, "borders"));
    if (const JsonValue* margins = member(f, "cellMargins"))
        values.margins = margin_sides_of(margins);
    values.column_widths = copy(member(table, "columnWidths"));
    if (const auto* changes = as_array(member(table, "propertyChanges"));
        changes && !changes->empty())
        values.changes = JsonValue(*changes);
    // Read here because the rows lambda later moves the grid into the row facts.
    values.grid_column_count = row_grid_columns(grid);
    return table_record(std::move(values), session, [&](const TableSeedContext& context) {
        std::vector<TableRowSeed> rows;
        // The merges must be resolved before the grid is moved into the facts on the next line.
        const MergeSpanMap merges = resolve_cell_merges(grid);
        const TableRowFacts facts =
            table_row_facts(table, context.table_style, std::move(grid));
        const auto row_values = array_items(member(table, "rows"));
        for (std::uint64_t r = 0; r < row_values.size(); ++r)
            rows.push_back(table_row_attributes(row_values[r], r, merges, context, facts));
        return rows;
    });
}

TableRecord table_record(const docx_parse::Table& table, TableGrid grid,
                         const SeedSession& session) {
    namespace json = platform::json;
    TableValues values;
    // Each present field is converted to the JSON value the shared table_record expects, so the
    // record form builds its record the same way the JSON form does.
    if (const docx_parse::TableFormatting* f = table.formatting ? &*table.formatting : nullptr) {
        values.original = docx_parse::TABLE_FORMATTING.to_value(*f).as_object();
        if (f->styleId) values.style_id = *f->styleId;
        if (f->width) {
            values.width = json::F64.to_value(f->width->value);
            values.width_type = JsonValue(f->width->type);
        }
        if (f->justification) values.justification = JsonValue(*f->justification);
        if (f->layout) values.layout = JsonValue(*f->layout);
        if (f->floating)
            values.floating = docx_parse::FLOATING_TABLE_PROPERTIES.to_value(*f->floating);
        if (f->look) values.look = docx_parse::TABLE_LOOK.to_value(*f->look);
        values.rtl = f->bidi == true;
        if (f->borders) values.borders = docx_parse::BORDERS.to_value(*f->borders);
        if (f->cellMargins) values.margins = margin_sides_of(*f->cellMargins);
    }
    if (table.columnWidths) {
        json::Array widths;
        widths.reserve(table.columnWidths->size());
        for (const double width : *table.columnWidths) widths.push_back(json::F64.to_value(width));
        values.column_widths = JsonValue(std::move(widths));
    }
    if (table.propertyChanges && !table.propertyChanges->empty()) {
        json::Array changes;
        for (const auto& change : *table.propertyChanges)
            changes.push_back(docx_parse::TABLE_PROPERTY_CHANGE.to_value(change));
        values.changes = JsonValue(std::move(changes));
    }
    values.grid_column_count = row_grid_columns(grid);
    return table_record(std::move(values), session, [&](const TableSeedContext& context) {
        std::vector<TableRowSeed> rows;
        // As in the JSON form, the merges are resolved before the grid is moved.
        const MergeSpanMap merges = resolve_cell_merges(grid);
        const TableRowFacts facts =
            table_row_facts(table, context.table_style, std::move(grid));
        rows.reserve(table.rows.size());
        for (std::uint64_t r = 0; r < table.rows.size(); ++r)
            rows.push_back(table_row_attributes(table.rows[r], r, merges, context, facts));
        return rows;
    });
}

// The rows in attribute form; the cells' story names, row by row, go to
// `names` for the cells' own seeding.
JsonValue rows_value(const std::vector<TableRowSeed>& rows, std::string_view story,
                     std::uint64_t table_number, std::vector<std::string>& names) {
    platform::json::Array out;
    for (std::uint64_t ri = 0; ri < rows.size(); ++ri) {
        platform::json::Array cells;
        for (std::uint64_t ci = 0; ci < rows[ri].cells.size(); ++ci) {
            JsonObject cell;
            names.push_back(cell_story_name(story, table_number, ri, ci));
            cell.append_sorted("story", JsonValue(names.back()));
            cell.append_sorted("tcPr", JsonValue(rows[ri].cells[ci].attributes));
            cells.push_back(JsonValue(std::move(cell)));
        }
        JsonObject row;
        row.append_sorted("cells", JsonValue(std::move(cells)));
        row.append_sorted("trPr", JsonValue(rows[ri].attributes));
        out.push_back(JsonValue(std::move(row)));
    }
    return JsonValue(std::move(out));
}

// The record's cell at the row and cell index, when its blocks are to be
// read from the record: the table's JSON form was written without them.
const docx_parse::TableCell* record_cell(const docx_parse::Table* table, std::size_t row,
                                         std::size_t cell) {
    // Returns null for no record, an out-of-range index, or a cell with no blocks; the caller then
    // seeds the cell from its seed's content.
    if (!table || row >= table->rows.size() || cell >= table->rows[row].cells.size())
        return nullptr;
    const docx_parse::TableCell& found = table->rows[row].cells[cell];
    return found.content.empty() ? nullptr : &found;
}

// The fonts of the record cells that got no story, which the table's JSON
// form no longer carries.
void collect_unseeded_fonts(BlockSource& blocks, const docx_parse::Table& table,
                            const KeptCells& kept) {
    // Each kept row must be ascending for binary_search. Every cell of a row past the end of kept
    // counts as unseeded.
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const auto& cells = table.rows[r].cells;
        for (std::uint32_t i = 0; i < cells.size(); ++i)
            if (r >= kept.size() || !std::ranges::binary_search(kept[r], i))
                blocks.collect_fonts_of(cells[i].content);
    }
}

}  // namespace

void seed_table(SeedSession& session, BlockWalk& walk, std::size_t index, const JsonValue& table,
                std::uint64_t table_number) {
    // The id "{story}:t{n}" keys the layout in the session context; cell_story_name builds the
    // cells' names from the same story and number.
    const std::string id = fmt::format("{}:t{}", walk.story, table_number);
    const docx_parse::Table* source = walk.blocks.table_record(index);
    // When a record is present it supplies the grid, and the layout, kept cells and rows all come
    // from that one grid.
    TableGrid grid = source ? table_grid(*source) : table_grid(table);
    const KeptCells kept = kept_cells(grid);
    // Any layout already stored under the same id is replaced.
    session.context.table_layouts.insert_or_assign(
        id, table_layout(grid, walk.story, table_number, kept));
    TableRecord seeded = source ? table_record(*source, std::move(grid), session)
                                : table_record(table, std::move(grid), session);

    // The column widths are left out of "tblPr" because they are written as "grid" instead.
    const std::string_view excluded[] = {"columnWidths"};
    JsonObject attributes;
    platform::json::Array columns;
    if (const JsonValue* widths = seeded.record.find("columnWidths"); widths && widths->is_array())
        for (const JsonValue& width : widths->as_array())
            columns.push_back(json_to_attribute_value(width));
    attributes.append_sorted("grid", JsonValue(std::move(columns)));
    std::vector<std::string> cell_names;
    attributes.append_sorted("rows",
                             rows_value(seeded.rows, walk.story, table_number, cell_names));
    attributes.append_sorted("tblPr",
                             JsonValue(attribute_members(JsonValue(seeded.record), excluded)));
    AttributeMap record = attribute_value_of(JsonValue(std::move(attributes)));
    // A table that is a field's result takes its block id once; the entry is erased so no later
    // table at the walk reuses it.
    if (auto found = walk.field_result_tables.find(index);
        found != walk.field_result_tables.end()) {
        record.insert_or_assign("blockId", JsonValue(found->second));
        walk.field_result_tables.erase(found);
    }
    session.stories[walk.story_index].items.push_back(
        embed_item("table", std::move(record), {}, std::nullopt));

    // The style in place before this table is saved and cleared. Each cell sets its own style
    // while its blocks are seeded, and the saved style is restored after the loop.
    std::optional<JsonValue> saved = std::exchange(session.styles.current_cell_style, std::nullopt);
    const auto path = session.story_paths.find(walk.story);
    const std::optional<StoryPath> story_path =
        path != session.story_paths.end() ? std::optional(path->second) : std::nullopt;
    std::size_t cell_index = 0;
    for (std::uint64_t ri = 0; ri < seeded.rows.size(); ++ri) {
        for (std::uint64_t ci = 0; ci < seeded.rows[ri].cells.size(); ++ci) {
            TableCellSeed& cell = seeded.rows[ri].cells[ci];
            // Moved out of the seed, since each cell's properties are used only once.
            session.styles.current_cell_style = std::move(cell.style_paragraph_properties);
            const std::string& name = cell_names[cell_index++];
            // ci is the cell's place among the seeded cells, and kept[ri][ci] is its index in the
            // source row. A cell past its row's kept entries gets no path.
            if (story_path && ri < kept.size() && ci < kept[ri].size()) {
                StoryPath cell_path = *story_path;
                cell_path.emplace_back(path_step::Block{static_cast<std::uint32_t>(index)});
                cell_path.emplace_back(path_step::Row{static_cast<std::uint32_t>(ri)});
                // The path ends in the source cell's index, not ci, so it points at the cell in
                // the document's own row.
                cell_path.emplace_back(path_step::Cell{kept[ri][ci]});
                session.story_paths.insert_or_assign(name, std::move(cell_path));
            }
            // Blocks come from the record cell when it has any, and otherwise from the seed's
            // content.
            const docx_parse::TableCell* from_record =
                ri < kept.size() && ci < kept[ri].size() ? record_cell(source, ri, kept[ri][ci])
                                                         : nullptr;
            if (from_record) {
                BlockSource blocks(from_record->content, walk.blocks);
                seed_blocks(session, name, blocks, SeedFlags{});
            } else {
                seed_blocks(session, name, cell.content, SeedFlags{});
            }
        }
    }
    session.styles.current_cell_style = std::move(saved);
    // Record cells outside kept got no story, but their fonts are still collected from the record.
    if (source) collect_unseeded_fonts(walk.blocks, *source, kept);
}

}  // namespace docx_edit::seed
