/*
 * Seeds one story from a block list. Each block first gets an ID from per-class counters.
 * Paragraphs, tables and block content controls then go to their own seeders, while raw XML blocks
 * are recorded by element name and, when the story's path is known, by path. A control's content
 * is seeded by a recursive call into a sub-story named by the control's ID. After the walk, a
 * story that holds raw XML keeps its per-block paragraph IDs and types, a story may get a closing
 * mark, comment ranges may be gathered, and any observer is told.
 */
#include "docx_edit/seed/block_seeding.hpp"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "docx_edit/seed/attribute_values.hpp"
#include "docx_edit/seed/block_walk.hpp"
#include "docx_edit/seed/control_records.hpp"
#include "docx_edit/seed/paragraph_seeding.hpp"
#include "docx_edit/seed/table_seeding.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit::seed {

namespace {

// The list holds a single paragraph, {"content":[],"type":"paragraph"}. It is built once and
// stands in for a story with no blocks.
const JsonValue& empty_paragraph_list() {
    static const JsonValue list = [] {
        JsonObject paragraph;
        paragraph.append_sorted("content", JsonValue(platform::json::Array()));
        paragraph.append_sorted("type", JsonValue("paragraph"));
        platform::json::Array blocks;
        blocks.push_back(JsonValue(std::move(paragraph)));
        return JsonValue(std::move(blocks));
    }();
    return list;
}

// A paragraph keeps its model ID only when the ID is present, non-empty and not repeated;
// otherwise `block_id_of` makes a numbered one.
bool is_model_paragraph_id(const BlockHead& block) {
    return block.para_id && !block.para_id->empty() && !block.repeated_para_id;
}

// The mark's ID uses the paragraph counter as it stands after the walk, which is the next unused
// number. For example, story "s" with two paragraphs seeded gets "s:p2".
void close_story(SeedSession& session, std::size_t story_index, const std::string& story,
                 const BlockCounters& counters) {
    session.context.paragraph_blocks.add(story, std::nullopt);
    const std::string pid = fmt::format("{}:p{}", story, counters.paragraphs);
    JsonObject record;
    record.append_sorted("hangingIndent", JsonValue(false));
    record.append_sorted("paraId", JsonValue(pid));
    record.append_sorted("paraOrigin", JsonValue("synthetic"));
    session.stories[story_index].items.push_back(
        embed_item("pilcrow", attribute_value_of(JsonValue(std::move(record))), {}, std::nullopt));
    session.paragraph_records.push_back(
        ParagraphRecord{session.current_story, pid, std::nullopt, std::nullopt, false});
}

// Positions are running sums of item lengths. Items with a comment ID other than "0" add a range,
// and an item that starts where that comment's last range ended extends it. For example, lengths 3
// and 2 under c1, then 1 with no ID, then 4 under c1, give c1 the ranges [0,5) and [6,10).
void collect_item_ranges(SeedStory& story) {
    std::unordered_map<std::string_view, std::size_t> range_of;  // comment ID to its ranges
    std::uint32_t position = 0;
    for (const SeedItem& item : story.items) {
        const std::uint32_t end = position + item.length;
        if (item.comment_id && *item.comment_id != "0") {
            auto [found, fresh] = range_of.try_emplace(*item.comment_id, story.item_ranges.size());
            if (fresh) {
                story.item_ranges.push_back(ItemRange{*item.comment_id, {{position, end}}});
            } else {
                auto& ranges = story.item_ranges[found->second].ranges;
                if (ranges.back().second == position)
                    ranges.back().second = end;
                else
                    ranges.emplace_back(position, end);
            }
        }
        position = end;
    }
}

}  // namespace

std::optional<std::string> block_id_of(std::string_view story, BlockCounters& counters,
                                       const BlockHead& block) {
    const std::string_view type = block.type;
    if (type == "paragraph") {
        // The paragraph counter advances even when the model ID is used. So the third paragraph's
        // synthetic number is always 2, whatever IDs the first two had.
        const std::uint64_t k = counters.paragraphs++;
        if (is_model_paragraph_id(block)) return std::string(*block.para_id);
        return fmt::format("{}:p{}", story, k);
    }
    if (type == "table") return fmt::format("{}:t{}", story, counters.tables++);
    // Raw XML takes no number, and every type other than paragraph, table or rawXml is numbered as
    // "sdt".
    if (type == "rawXml") return std::nullopt;
    return fmt::format("{}:sdt{}", story, counters.others++);
}

// The name starts after the first '<' (or at the start when there is none) and runs up to '/', '>'
// or a Unicode space. The text is walked by whole scalars, so multibyte names stay intact. For
// example, "<w:x a='1'>" gives "w:x", while "</x>" gives "rawXml" because '/' stops the name
// before it begins.
std::string raw_element_name(std::string_view xml) {
    const std::size_t open = xml.find('<');
    std::size_t pos = open == std::string_view::npos ? 0 : open + 1;
    const std::size_t start = pos;
    std::size_t end = pos;
    while (pos < xml.size()) {
        const char32_t c = platform::next_scalar(xml, pos);
        if (c == '/' || c == '>' || platform::unicode::is_unicode_space(c)) break;
        end = pos;
    }
    if (end == start) return "rawXml";
    return std::string(xml.substr(start, end - start));
}

void seed_blocks(SeedSession& session, const std::string& story, std::span<const JsonValue> blocks,
                 SeedFlags flags) {
    BlockSource source(blocks);
    seed_blocks(session, story, source, flags);
}

void seed_blocks(SeedSession& session, const std::string& story, BlockSource& given,
                 SeedFlags flags) {
    SeedStory seeded;
    seeded.name = story;
    session.stories.push_back(std::move(seeded));
    const std::size_t story_index = session.stories.size() - 1;
    // The walk is told when the list was synthesized, so its paragraph seeding can tell that
    // paragraph from a given one.
    const bool synthesized = given.empty();
    BlockSource empty_list(array_items(&empty_paragraph_list()));
    BlockSource& blocks = synthesized ? empty_list : given;

    BlockWalk walk{story, story_index, blocks, synthesized, flags};
    std::vector<BlockParagraphId> paragraph_ids;
    std::vector<std::optional<std::string>> block_types;
    bool holds_raw_xml = false;
    std::optional<std::string> last_block_type;

    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const BlockHead head = blocks.head(i);
        std::optional<std::string> id = block_id_of(story, walk.counters, head);
        if (!id) {
            holds_raw_xml = true;
            // Raw blocks still take a slot in `paragraph_ids` and `block_types`, so both lists
            // stay aligned with block indexes.
            paragraph_ids.emplace_back(RawXmlSlot{});
            block_types.emplace_back(std::nullopt);
            const std::string xml(blocks.raw_xml(i));
            auto& names = session.context.raw_block_names[story];
            // The ordinal is the raw block's position among this story's raw blocks.
            const auto ordinal = static_cast<std::uint32_t>(names.size());
            names.push_back(raw_element_name(xml));
            if (auto path = session.story_paths.find(story); path != session.story_paths.end()) {
                StoryPath raw_path = path->second;
                raw_path.emplace_back(path_step::Block{static_cast<std::uint32_t>(i)});
                session.context.raw_blocks.push_back(
                    NestedRawBlock{story, std::move(raw_path), xml, ordinal});
            }
            continue;
        }
        const std::string type(head.type);
        block_types.emplace_back(type);
        // Unlike the ID choice, this tests only for a non-empty `paraId`. So a paragraph with a
        // repeated ID is listed here under its synthetic ID.
        if (type == "paragraph" && head.para_id.value_or("") != "")
            paragraph_ids.emplace_back(*id);
        else
            paragraph_ids.emplace_back(NoParagraphId{});

        if (type == "paragraph") {
            if (const docx_parse::Paragraph* record = blocks.paragraph_record(i))
                seed_record_paragraph(session, walk, i, *id, *record);
            else
                seed_paragraph(session, walk, i, *id, blocks[i]);
        } else if (type == "table") {
            // `block_id_of` has already advanced the table counter, so this table's number is
            // `tables - 1`.
            seed_table(session, walk, i, blocks[i], walk.counters.tables - 1);
        } else {
            // Every remaining type is seeded as a block content control. Its properties come from
            // the record or from the JSON "properties" member, and its "story" member names the
            // sub-story that holds its content.
            const docx_parse::BlockSdt* control = blocks.control_record(i);
            AttributeMap record =
                control ? control_properties_record(control->properties)
                        : control_properties_record(member(blocks[i], "properties"));
            record.insert_or_assign("story", JsonValue(*id));
            session.stories[story_index].items.push_back(
                embed_item("blockSdt", std::move(record), {}, std::nullopt));
            // The sub-story's path is the parent's path, then this block's index, then a
            // content-control step, so raw blocks inside it can be given paths too.
            if (auto path = session.story_paths.find(story); path != session.story_paths.end()) {
                StoryPath control_path = path->second;
                control_path.emplace_back(path_step::Block{static_cast<std::uint32_t>(i)});
                control_path.emplace_back(path_step::ContentControl{});
                session.story_paths.insert_or_assign(*id, std::move(control_path));
            }
            // Control contents inherit only break emission; they get no closing mark and no
            // comment ranges.
            const SeedFlags control_flags{.emit_break_items = flags.emit_break_items};
            if (control) {
                BlockSource content(control->content, blocks);
                seed_blocks(session, *id, content, control_flags);
            } else {
                seed_blocks(session, *id, array_items(member(blocks[i], "content")),
                            control_flags);
            }
        }
        // Raw blocks never reach this line, so trailing raw XML does not affect closing. For
        // example, a table followed by raw XML still closes the story.
        last_block_type = type == "paragraph" || type == "table" ? type : "blockSdt";
    }

    // The per-block lists are kept only for stories that hold raw XML.
    if (holds_raw_xml) {
        session.block_paragraph_ids.insert_or_assign(story, std::move(paragraph_ids));
        session.context.block_types.insert_or_assign(story, std::move(block_types));
    }
    if (flags.close_with_paragraph && (last_block_type == "table" || last_block_type == "blockSdt"))
        close_story(session, story_index, story, walk.counters);
    if (flags.collect_item_ranges) collect_item_ranges(session.stories[story_index]);
    // The observer is called last, after the closing mark and the comment ranges have been added.
    if (session.observer) session.observer->seeded(session, story_index);
}

}  // namespace docx_edit::seed
