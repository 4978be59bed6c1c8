/*
 * Seeds one parsed document twice and asserts that both seedings agree. Each item, anchor and
 * table layout is rendered as a compact text, so that a mismatch prints readably, and the two
 * texts are compared under a label naming the document. expect_same_seeding builds both envelopes
 * and checks fonts, the session, the package context and the comment bodies in that order.
 * expect_same_comment_bodies also reruns the comment pass on each side. Size checks use ASSERT, so
 * a mismatch returns from the helper before any indexed loop can read past the shorter vector.
 */
#pragma once
// One parsed document seeded twice: its body, headers, footers, notes,
// comment bodies and styles handed over as the model's records (the way an
// export seeds) and inside the envelope's JSON tree. The two must seed
// alike: the same items, fonts, paragraph identity, breaks, anchors, raw
// blocks and move keys.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/seed/record_content.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "platform/json/text_writer.hpp"

namespace seed_test {

// What an item is, for telling two seedings apart.
inline std::string item_text(const docx_edit::seed::SeedItem& item) {
    namespace json = platform::json;
    // The item text is built up in order: the attributes as JSON, then the quoted text if any,
    // then the embed kind with its record if any, then length and comment id. For example, text
    // "ab" with no attributes, length 2 and comment "1" gives "{}'ab' 2 1".
    std::string out = json::to_text(json::Value(item.attributes));
    if (const std::string* text = item.text()) out += "'" + *text + "'";
    if (const docx_edit::seed::EmbeddedRecord* embed = item.embed())
        out += "[" + embed->kind + "]" +
               json::to_text(json::Value(docx_edit::seed::record_with_run_boundaries(*embed)));
    return fmt::format("{} {} {}", out, item.length, item.comment_id.value_or("-"));
}

// A missing break index prints as 99999 and a subject that is not a string prints as "break". For
// that reason expect_same_context also compares the subjects directly.
inline std::string anchor_text(const docx_edit::seed::PositionedAnchor& anchor) {
    const auto* name = std::get_if<std::string>(&anchor.subject);
    return fmt::format("{} {} {}@{} {} {} {}", anchor.kind, anchor.break_index.value_or(99999),
                       anchor.position.story, anchor.position.offset, anchor.paragraph_id,
                       name ? *name : "break", anchor.flag);
}

// Renders the id and grid column count, then one bracket per row holding grid before/after and,
// for each cell, story (or "-"), column, span, has_content and the vertical merge as an int.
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

// Stories must match in count and in order by name. Items are compared one by one through
// item_text, and then the comment item ranges are compared.
inline void expect_same_stories(const std::vector<docx_edit::seed::SeedStory>& a,
                                const std::vector<docx_edit::seed::SeedStory>& b,
                                std::string_view label) {
    ASSERT_EQ(a.size(), b.size()) << label;
    for (std::size_t s = 0; s < a.size(); ++s) {
        ASSERT_EQ(a[s].name, b[s].name) << label;
        ASSERT_EQ(a[s].items.size(), b[s].items.size()) << label << " " << a[s].name;
        for (std::size_t i = 0; i < a[s].items.size(); ++i)
            ASSERT_EQ(item_text(a[s].items[i]), item_text(b[s].items[i]))
                << label << " " << a[s].name << " item " << i;
        EXPECT_EQ(a[s].item_ranges, b[s].item_ranges) << label << " " << a[s].name;
    }
}

// Paragraph records are compared only by paragraph id, source paragraph id and source ordinal; any
// other fields may differ between the two seedings.
inline void expect_same_session(const docx_edit::seed::SeedSession& a,
                                const docx_edit::seed::SeedSession& b, std::string_view label) {
    expect_same_stories(a.stories, b.stories, label);
    ASSERT_EQ(a.paragraph_records.size(), b.paragraph_records.size()) << label;
    for (std::size_t i = 0; i < a.paragraph_records.size(); ++i) {
        EXPECT_EQ(a.paragraph_records[i].paragraph_id, b.paragraph_records[i].paragraph_id)
            << label;
        EXPECT_EQ(a.paragraph_records[i].source_paragraph_id,
                  b.paragraph_records[i].source_paragraph_id)
            << label;
        EXPECT_EQ(a.paragraph_records[i].source_ordinal, b.paragraph_records[i].source_ordinal)
            << label;
    }
    EXPECT_EQ(a.property_change_paragraphs, b.property_change_paragraphs) << label;
    EXPECT_EQ(a.story_paths, b.story_paths) << label;
}

// Compares move keys, paragraph blocks, break positions (story, offset and paragraph), anchors,
// raw block names and types, raw blocks (story, path, xml and ordinal) and table layouts.
inline void expect_same_context(const docx_edit::seed::SeedContext& context_a,
                                const docx_edit::seed::SeedContext& context_b,
                                std::string_view label) {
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
    ASSERT_EQ(context_a.raw_blocks.size(), context_b.raw_blocks.size()) << label;
    for (std::size_t i = 0; i < context_a.raw_blocks.size(); ++i) {
        const auto& x = context_a.raw_blocks[i];
        const auto& y = context_b.raw_blocks[i];
        EXPECT_EQ(std::tie(x.story, x.path, x.xml, x.ordinal),
                  std::tie(y.story, y.path, y.xml, y.ordinal))
            << label << " raw block " << i;
    }
    ASSERT_EQ(context_a.table_layouts.size(), context_b.table_layouts.size()) << label;
    // Walks both layout collections in step. The size assert above keeps y from running past its
    // end, and each layout is compared with its key through layout_text.
    for (auto x = context_a.table_layouts.begin(), y = context_b.table_layouts.begin();
         x != context_a.table_layouts.end(); ++x, ++y)
        EXPECT_EQ(layout_text(x->first, x->second), layout_text(y->first, y->second)) << label;
}

// The comment bodies of two seedings, one holding records and one values,
// seeded as the comment pass seeds them.
inline void expect_same_comment_bodies(const docx_edit::seed::SeedOutput& from_records,
                                       const docx_edit::seed::SeedOutput& from_tree,
                                       std::string_view label) {
    namespace seed = docx_edit::seed;
    // The records-side package holds each comment's blocks as records and the tree side holds them
    // as values. The assert at the loop's top checks that each side fills only its own form and
    // that the block counts match.
    const auto& a = from_records.package.comments;
    const auto& b = from_tree.package.comments;
    ASSERT_EQ(a.size(), b.size()) << label;
    for (std::size_t c = 0; c < a.size(); ++c) {
        EXPECT_EQ(a[c].id, b[c].id) << label;
        EXPECT_TRUE(a[c].blocks.values.empty() && b[c].blocks.records.empty()) << label;
        EXPECT_EQ(a[c].blocks.records.size(), b[c].blocks.values.size()) << label << " " << c;
        EXPECT_EQ(std::tie(a[c].author, a[c].date, a[c].parent_id, a[c].done),
                  std::tie(b[c].author, b[c].date, b[c].parent_id, b[c].done))
            << label << " " << c;
    }
    std::set<std::string> fonts_a, fonts_b;
    // Each side runs the comment pass on its own styles and comments. Each pass collects fonts
    // into its own set.
    const seed::SeedSession pass_a =
        seed::seed_comment_bodies(from_records.session.styles, a, fonts_a);
    const seed::SeedSession pass_b =
        seed::seed_comment_bodies(from_tree.session.styles, b, fonts_b);
    // On the tree side the comment block values are also walked with collect_fonts before its font
    // set is compared with the records side.
    for (const seed::SeedComment& comment : b)
        for (const seed::JsonValue& value : comment.blocks.values)
            seed::collect_fonts(value, fonts_b);
    EXPECT_EQ(fonts_a, fonts_b) << label;
    const std::string comments = std::string(label) + " comments";
    expect_same_session(pass_a, pass_b, comments);
    expect_same_context(pass_a.context, pass_b.context, comments);
}

// The records envelope comes from seed_envelope_of. The tree envelope is a second copy whose body
// blocks, story blocks and styles are cleared, so that only its JSON value is left to seed from.
inline void expect_same_seeding(const docx_parse::ParsedDocument& document,
                                std::string_view label) {
    namespace seed = docx_edit::seed;
    seed::SeedEnvelope whole = docx_edit::seed_envelope_of(document);
    // Both block sets must be present before they are cleared; otherwise the records side would
    // not be seeding from records.
    ASSERT_TRUE(whole.body_blocks && whole.story_blocks) << label;
    whole.body_blocks.reset();
    whole.story_blocks.reset();
    whole.styles.reset();
    // The JSON tree is built from a copy with its media removed; the caller's document is left
    // unchanged.
    docx_parse::ParsedDocument without_media = document;
    without_media.media.clear();
    whole.value = docx_parse::seed_envelope_value(without_media);

    // Both seedings run without a source index, so no source-part scan takes place on either side.
    auto from_records = seed::seed_envelope(docx_edit::seed_envelope_of(document), nullptr);
    auto from_tree = seed::seed_envelope(std::move(whole), nullptr);
    ASSERT_TRUE(from_records && from_tree) << label;
    EXPECT_EQ(from_records->known_fonts, from_tree->known_fonts) << label;
    expect_same_session(from_records->session, from_tree->session, label);
    expect_same_context(from_records->package.seeded_context, from_tree->package.seeded_context,
                        label);
    expect_same_comment_bodies(*from_records, *from_tree, label);
}

}  // namespace seed_test
