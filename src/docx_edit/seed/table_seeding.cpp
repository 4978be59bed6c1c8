#include "docx_edit/seed/table_seeding.hpp"

#include <fmt/format.h>
#include <algorithm>

#include "docx_edit/seed/crdt_values.hpp"
#include "docx_edit/seed/record_blocks.hpp"
#include "docx_edit/seed/table_cells.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_edit::seed {

namespace {

constexpr std::size_t MAX_STYLE_ANCESTORS = 32;

struct TableStyles {
    const JsonValue* default_entry = nullptr;
    const JsonValue* selected = nullptr;
    std::vector<std::string> ancestors;  // farthest first
};

TableStyles table_styles(const JsonValue* formatting, const StyleContext& styles) {
    TableStyles out;
    if (styles.default_table_style) out.default_entry = styles.style(*styles.default_table_style);
    if (const auto own = text_member(formatting, "styleId"))
        out.selected = styles.style(*own);
    else if (const auto fallback = text_member(out.default_entry, "styleId"))
        out.selected = styles.style(*fallback);
    std::vector<std::string> nearest_first;
    for (const JsonValue* current = out.selected; current;) {
        const auto based_on = text_member(current, "basedOn");
        if (!based_on || nearest_first.size() >= MAX_STYLE_ANCESTORS ||
            std::ranges::find(nearest_first, *based_on) != nearest_first.end())
            break;
        nearest_first.emplace_back(*based_on);
        current = styles.style(*based_on);
    }
    out.ancestors.assign(nearest_first.rbegin(), nearest_first.rend());
    return out;
}

// The first of the table's own, the selected style's and the default style's
// table properties that holds the key.
const JsonValue* cascade(const JsonValue* formatting, const TableStyles& styles,
                         std::string_view key) {
    if (const JsonValue* own = member(formatting, key)) return own;
    if (const JsonValue* selected = member(member(styles.selected, "tblPr"), key)) return selected;
    return member(member(styles.default_entry, "tblPr"), key);
}

JsonValue margins_object(const JsonValue& margins, bool rtl) {
    auto value = [&](std::string_view side) { return member(member(&margins, side), "value"); };
    const JsonValue* left = value("left");
    if (!left) left = value(rtl ? "end" : "start");
    const JsonValue* right = value("right");
    if (!right) right = value(rtl ? "start" : "end");
    JsonObject out;
    out.append_sorted("bottom", copy_or_null(value("bottom")));
    out.append_sorted("left", copy_or_null(left));
    out.append_sorted("right", copy_or_null(right));
    out.append_sorted("top", copy_or_null(value("top")));
    return json_to_attribute_value(JsonValue(std::move(out)));
}

JsonValue style_cascade(const JsonValue* formatting, const TableStyles& styles) {
    JsonObject cascade_object;
    const auto selected = text_member(formatting, "styleId");
    const auto fallback = text_member(styles.default_entry, "styleId");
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

struct TableRecord {
    AttributeMap record;
    std::vector<TableRowSeed> rows;
};

TableRecord table_record(const JsonValue& table, const SeedSession& session) {
    const JsonValue* given = member(table, "formatting");
    const JsonValue* f = given && given->is_object() ? given : nullptr;
    const TableStyles styles = table_styles(f, session.styles);

    JsonObject record;
    if (const auto id = text_member(f, "styleId"))
        record.insert_or_assign("styleId", JsonValue(*id));
    const JsonValue* width = member(f, "width");
    if (width && width->is_object()) {
        if (const JsonValue* v = member(width, "value")) record.insert_or_assign("width", *v);
        if (const JsonValue* t = member(width, "type")) record.insert_or_assign("widthType", *t);
    }
    for (auto [key, source] :
         {std::pair{"justification", "justification"}, std::pair{"tableLayout", "layout"},
          std::pair{"floating", "floating"}, std::pair{"look", "look"}})
        if (const JsonValue* v = member(f, source)) record.insert_or_assign(key, *v);
    const bool rtl = truthy(member(f, "bidi"));
    if (rtl) record.insert_or_assign("bidi", JsonValue(true));
    const JsonValue* borders = cascade(f, styles, "borders");
    const JsonValue* margins = cascade(f, styles, "cellMargins");
    std::optional<JsonValue> cell_margins;
    if (margins) {
        cell_margins = margins_object(*margins, rtl);
        record.insert_or_assign("cellMargins", *cell_margins);
    }
    if (session.compatibility_mode != DEFAULT_COMPATIBILITY_MODE)
        record.insert_or_assign("compatibilityMode",
                                JsonValue(std::uint64_t{session.compatibility_mode}));
    JsonObject original = f ? f->as_object() : JsonObject();
    original.insert_or_assign("styleCascade", style_cascade(f, styles));
    record.insert_or_assign("_originalFormatting", JsonValue(std::move(original)));
    if (const JsonValue* widths = member(table, "columnWidths"))
        record.insert_or_assign("columnWidths", *widths);

    TableRecord out;
    out.record = attribute_value_of(JsonValue(std::move(record)));
    if (const auto* changes = as_array(member(table, "propertyChanges"));
        changes && !changes->empty())
        out.record.insert_or_assign("tblPrChange", JsonValue(*changes));

    const MergeSpanMap merges = resolve_cell_merges(table);
    TableSeedContext context;
    context.grid_column_count = row_grid_columns(table);
    if (const JsonValue* style = styles.selected ? styles.selected : styles.default_entry)
        context.table_style = *style;
    if (borders) context.table_borders = *borders;
    context.table_cell_margins = std::move(cell_margins);
    context.theme = session.theme;
    const TableRowFacts facts = table_row_facts(table);
    const auto rows = array_items(member(table, "rows"));
    for (std::uint64_t r = 0; r < rows.size(); ++r)
        out.rows.push_back(table_row_attributes(rows[r], table, r, merges, context, facts));
    return out;
}

JsonValue rows_value(const std::vector<TableRowSeed>& rows, std::string_view story,
                     std::uint64_t table_number) {
    platform::json::Array out;
    for (std::uint64_t ri = 0; ri < rows.size(); ++ri) {
        platform::json::Array cells;
        for (std::uint64_t ci = 0; ci < rows[ri].cells.size(); ++ci) {
            JsonObject cell;
            cell.append_sorted("story", JsonValue(cell_story_name(story, table_number, ri, ci)));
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
    if (!table || row >= table->rows.size() || cell >= table->rows[row].cells.size())
        return nullptr;
    const docx_parse::TableCell& found = table->rows[row].cells[cell];
    return found.content.empty() ? nullptr : &found;
}

// The layout's content flags of the cells whose blocks the JSON form left
// out.
void set_record_cell_content(TableLayout& layout, const docx_parse::Table& table) {
    for (std::size_t r = 0; r < layout.rows.size() && r < table.rows.size(); ++r) {
        std::vector<CellLayout>& cells = layout.rows[r].cells;
        for (std::size_t i = 0; i < cells.size() && i < table.rows[r].cells.size(); ++i)
            cells[i].has_content = has_visible_blocks(table.rows[r].cells[i].content);
    }
}

// The fonts of the record cells that got no story, which the table's JSON
// form no longer carries.
void collect_unseeded_fonts(BlockSource& blocks, const docx_parse::Table& table,
                            const KeptCells& kept) {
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
    const std::string id = fmt::format("{}:t{}", walk.story, table_number);
    const KeptCells kept = kept_cells(table);
    const docx_parse::Table* source = walk.blocks.table_record(index);
    TableLayout layout = table_layout(table, walk.story, table_number, kept);
    if (source) set_record_cell_content(layout, *source);
    session.context.table_layouts.insert_or_assign(id, std::move(layout));
    TableRecord seeded = table_record(table, session);

    const std::string_view excluded[] = {"columnWidths"};
    JsonObject attributes;
    platform::json::Array grid;
    if (const JsonValue* widths = seeded.record.find("columnWidths"); widths && widths->is_array())
        for (const JsonValue& width : widths->as_array())
            grid.push_back(json_to_attribute_value(width));
    attributes.append_sorted("grid", JsonValue(std::move(grid)));
    attributes.append_sorted("rows", rows_value(seeded.rows, walk.story, table_number));
    attributes.append_sorted("tblPr",
                             JsonValue(attribute_members(JsonValue(seeded.record), excluded)));
    AttributeMap record = attribute_value_of(JsonValue(std::move(attributes)));
    if (auto found = walk.field_result_tables.find(index);
        found != walk.field_result_tables.end()) {
        record.insert_or_assign("blockId", JsonValue(found->second));
        walk.field_result_tables.erase(found);
    }
    session.stories[walk.story_index].items.push_back(
        embed_item("table", std::move(record), {}, std::nullopt));

    std::optional<JsonValue> saved = std::exchange(session.styles.current_cell_style, std::nullopt);
    const auto path = session.story_paths.find(walk.story);
    const std::optional<StoryPath> story_path =
        path != session.story_paths.end() ? std::optional(path->second) : std::nullopt;
    for (std::uint64_t ri = 0; ri < seeded.rows.size(); ++ri) {
        for (std::uint64_t ci = 0; ci < seeded.rows[ri].cells.size(); ++ci) {
            TableCellSeed& cell = seeded.rows[ri].cells[ci];
            session.styles.current_cell_style = std::move(cell.style_paragraph_properties);
            const std::string name = cell_story_name(walk.story, table_number, ri, ci);
            if (story_path && ri < kept.size() && ci < kept[ri].size()) {
                StoryPath cell_path = *story_path;
                cell_path.emplace_back(path_step::Block{static_cast<std::uint32_t>(index)});
                cell_path.emplace_back(path_step::Row{static_cast<std::uint32_t>(ri)});
                cell_path.emplace_back(path_step::Cell{kept[ri][ci]});
                session.story_paths.insert_or_assign(name, std::move(cell_path));
            }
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
    if (source) collect_unseeded_fonts(walk.blocks, *source, kept);
}

}  // namespace docx_edit::seed
