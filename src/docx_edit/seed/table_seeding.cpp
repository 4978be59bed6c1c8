#include "docx_edit/seed/table_seeding.hpp"

#include <fmt/format.h>

namespace docx_edit::seed {

void seed_table(SeedSession& session, BlockWalk& walk, std::size_t index, const JsonValue& table,
                std::uint64_t table_number) {
    (void)table;
    JsonObject record;
    record.append_sorted("grid", JsonValue(platform::json::Array()));
    record.append_sorted("rows", JsonValue(platform::json::Array()));
    record.append_sorted("tblPr", JsonValue(JsonObject()));
    if (auto found = walk.field_result_tables.find(index);
        found != walk.field_result_tables.end()) {
        record.insert_or_assign("blockId", JsonValue(found->second));
        walk.field_result_tables.erase(found);
    }
    (void)table_number;
    session.stories[walk.story_index].items.push_back(
        embed_item("table", std::move(record), {}, std::nullopt));
}

}  // namespace docx_edit::seed
