#pragma once
// One parsed document seeded twice: its body, headers, footers and notes
// handed over as the model's records (the way an export seeds) and inside
// the envelope's JSON tree. The
// two must seed alike: the same items, fonts, paragraph identity, breaks,
// anchors and move keys.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/seed/record_content.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "platform/json/text_writer.hpp"

namespace seed_test {

// What an item is, for telling two seedings apart.
inline std::string item_text(const docx_edit::seed::SeedItem& item) {
    namespace json = platform::json;
    std::string out = json::to_text(json::Value(item.attributes));
    if (const std::string* text = item.text()) out += "'" + *text + "'";
    if (const docx_edit::seed::EmbeddedRecord* embed = item.embed())
        out += "[" + embed->kind + "]" +
               json::to_text(json::Value(docx_edit::seed::record_with_run_boundaries(*embed)));
    return fmt::format("{} {} {}", out, item.length, item.comment_id.value_or("-"));
}

inline std::string anchor_text(const docx_edit::seed::PositionedAnchor& anchor) {
    const auto* name = std::get_if<std::string>(&anchor.subject);
    return fmt::format("{} {} {}@{} {} {} {}", anchor.kind, anchor.break_index.value_or(99999),
                       anchor.position.story, anchor.position.offset, anchor.paragraph_id,
                       name ? *name : "break", anchor.flag);
}

inline std::string layout_text(const std::string& id, const docx_edit::seed::TableLayout& layout) {
    std::string out = fmt::format("{} {}:", id, layout.grid_columns);
    for (const auto& row : layout.rows) {
        out += fmt::format(" [{} {}", row.grid_before, row.grid_after);
        for (const auto& cell : row.cells)
            out += fmt::format(" {}/{}/{}/{}/{}", cell.story.value_or("-"), cell.column,
                               cell.grid_span, cell.has_content,
                               static_cast<int>(cell.vertical_merge));
        out += "]";
    }
    return out;
}

inline void expect_same_seeding(const docx_parse::ParsedDocument& document,
                                std::string_view label) {
    namespace seed = docx_edit::seed;
    seed::SeedEnvelope whole = docx_edit::seed_envelope_of(document);
    ASSERT_TRUE(whole.body_blocks && whole.story_blocks) << label;
    whole.body_blocks.reset();
    whole.story_blocks.reset();
    docx_parse::ParsedDocument without_media = document;
    without_media.media.clear();
    whole.value = docx_parse::seed_envelope_value(without_media);

    auto from_records = seed::seed_envelope(docx_edit::seed_envelope_of(document), nullptr);
    auto from_tree = seed::seed_envelope(std::move(whole), nullptr);
    ASSERT_TRUE(from_records && from_tree) << label;
    EXPECT_EQ(from_records->known_fonts, from_tree->known_fonts) << label;
    const auto& a = from_records->session.stories;
    const auto& b = from_tree->session.stories;
    ASSERT_EQ(a.size(), b.size()) << label;
    for (std::size_t s = 0; s < a.size(); ++s) {
        ASSERT_EQ(a[s].name, b[s].name) << label;
        ASSERT_EQ(a[s].items.size(), b[s].items.size()) << label << " " << a[s].name;
        for (std::size_t i = 0; i < a[s].items.size(); ++i)
            ASSERT_EQ(item_text(a[s].items[i]), item_text(b[s].items[i]))
                << label << " " << a[s].name << " item " << i;
        EXPECT_EQ(a[s].item_ranges, b[s].item_ranges) << label << " " << a[s].name;
    }

    const auto& records_a = from_records->session.paragraph_records;
    const auto& records_b = from_tree->session.paragraph_records;
    ASSERT_EQ(records_a.size(), records_b.size()) << label;
    for (std::size_t i = 0; i < records_a.size(); ++i) {
        EXPECT_EQ(records_a[i].paragraph_id, records_b[i].paragraph_id) << label;
        EXPECT_EQ(records_a[i].source_paragraph_id, records_b[i].source_paragraph_id) << label;
        EXPECT_EQ(records_a[i].source_ordinal, records_b[i].source_ordinal) << label;
    }
    EXPECT_EQ(from_records->session.property_change_paragraphs,
              from_tree->session.property_change_paragraphs)
        << label;

    const seed::SeedContext& context_a = from_records->package.seeded_context;
    const seed::SeedContext& context_b = from_tree->package.seeded_context;
    EXPECT_EQ(context_a.move_keys, context_b.move_keys) << label;
    EXPECT_EQ(context_a.paragraph_blocks, context_b.paragraph_blocks) << label;
    ASSERT_EQ(context_a.break_positions.size(), context_b.break_positions.size()) << label;
    for (std::size_t i = 0; i < context_a.break_positions.size(); ++i) {
        const auto& x = context_a.break_positions[i];
        const auto& y = context_b.break_positions[i];
        EXPECT_EQ(fmt::format("{}@{} {}", x.position.story, x.position.offset, x.paragraph_id),
                  fmt::format("{}@{} {}", y.position.story, y.position.offset, y.paragraph_id))
            << label;
    }
    ASSERT_EQ(context_a.anchors.size(), context_b.anchors.size()) << label;
    for (std::size_t i = 0; i < context_a.anchors.size(); ++i) {
        EXPECT_EQ(anchor_text(context_a.anchors[i]), anchor_text(context_b.anchors[i])) << label;
        EXPECT_EQ(context_a.anchors[i].subject, context_b.anchors[i].subject) << label;
    }
    EXPECT_EQ(context_a.raw_block_names, context_b.raw_block_names) << label;
    EXPECT_EQ(context_a.block_types, context_b.block_types) << label;
    ASSERT_EQ(context_a.table_layouts.size(), context_b.table_layouts.size()) << label;
    for (auto x = context_a.table_layouts.begin(), y = context_b.table_layouts.begin();
         x != context_a.table_layouts.end(); ++x, ++y)
        EXPECT_EQ(layout_text(x->first, x->second), layout_text(y->first, y->second)) << label;
}

}  // namespace seed_test
