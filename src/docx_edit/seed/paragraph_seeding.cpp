/*
 * Seeds one paragraph block into its story. A JSON block goes through seed_paragraph and a parsed
 * record through seed_record_paragraph. Both first note the block under its story, then gather
 * move keys and property-change flags (and fonts, for records) into the session, seed the inline
 * content, and hand the result to place_paragraph. That step appends the leading break items, the
 * inline items, a pilcrow item holding the paragraph's attributes and run boundaries, and then the
 * trailing breaks. It also anchors element marks and break records at story positions and records,
 * on fields, the IDs of the following blocks a field's result spans.
 */
#include "docx_edit/seed/paragraph_seeding.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/inline_content.hpp"
#include "docx_edit/seed/paragraph_attributes.hpp"
#include "docx_edit/seed/record_access.hpp"
#include "docx_edit/seed/record_content.hpp"
#include "docx_edit/seed/seed_numbers.hpp"
#include "docx_edit/seed/tracked_changes.hpp"
#include "docx_parse/model_json/section_json.hpp"
#include "platform/core/saturating.hpp"
#include "platform/json/text_reader.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit::seed {

namespace {

constexpr std::uint32_t U32_MAX = std::numeric_limits<std::uint32_t>::max();

// Only break flags arrive here, since split_breaks never puts Visible into either list. Every flag
// other than ColumnBreak is named pageBreak.
const char* flag_kind(ContentFlag flag) {
    return flag == ContentFlag::ColumnBreak ? "columnBreak" : "pageBreak";
}

// True when any run object below content has a non-empty propertyChanges array.
bool holds_run_property_changes(const JsonValue& content) {
    return any_below(content, [](const JsonValue& object) -> std::optional<bool> {
        const auto* changes = as_array(member(object, "propertyChanges"));
        return has_type(&object, "run") && changes && !changes->empty();
    });
}

// The breaks at the start and end of the paragraph's visible content; a
// leading page break is dropped, since the paragraph itself starts the page.
struct BreakSplit {
    ContentFlags leading;
    ContentFlags trailing;
};

BreakSplit split_breaks(const ContentFlags& markers) {
    BreakSplit split;
    const bool visible = std::ranges::find(markers, ContentFlag::Visible) != markers.end();
    // With visible content, the first break before any visible marker is taken out: a column break
    // leads and a page break is dropped. Every other break trails, even a second break before the
    // text. Example: [Page, Column, Visible, Page] gives leading [] and trailing [Column, Page].
    if (visible) {
        bool taken = false, seen_visible = false;
        for (ContentFlag m : markers) {
            if (m == ContentFlag::Visible) {
                seen_visible = true;
            } else if (!taken && !seen_visible) {
                taken = true;
                if (m == ContentFlag::ColumnBreak) split.leading.push_back(m);
            } else {
                split.trailing.push_back(m);
            }
        }
        return split;
    }
    // Without visible content, every marker up to and including the last column break leads and
    // the rest trail. Example: [Page, Column, Page] gives leading [Page, Column] and trailing
    // [Page]. With no column break, all markers trail.
    std::size_t k = 0;
    for (std::size_t i = 0; i < markers.size(); ++i)
        if (markers[i] == ContentFlag::ColumnBreak) k = i + 1;
    split.leading.assign(markers.begin(), markers.begin() + k);
    split.trailing.assign(markers.begin() + k, markers.end());
    return split;
}

// What the paragraph mark records of the paragraph's identity in the model.
struct ModelIdentity {
    std::optional<std::string_view> para_id;
    std::optional<std::uint32_t> source_ordinal;
};

std::optional<std::uint32_t> source_ordinal(const JsonValue& block) {
    const JsonValue* ordinal = member(block, "sourceOrdinal");
    // A non-number gives no ordinal. Zero, negatives and NaN (which fails x > 0) give 0, values at
    // or above the uint32 maximum saturate, and fractions truncate, so 3.7 gives 3.
    if (!ordinal || !ordinal->is_number()) return std::nullopt;
    const double x = ordinal->to_double();
    if (!(x > 0)) return 0;
    if (x >= static_cast<double>(U32_MAX)) return U32_MAX;
    return static_cast<std::uint32_t>(x);
}

bool is_digit_instruction(const AttributeMap& record) {
    const JsonValue* value = record.find("instruction");
    const std::string_view text = platform::unicode::trim_unicode_space(
        value && value->is_string() ? value->as_string() : "");
    // The trimmed instruction must be non-empty and all ASCII digits. An instruction of 12 with
    // spaces around it passes; 1a or a non-string fails.
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// The IDs of the blocks a field's structured result spans, for a field whose
// result is a run of whole blocks after its paragraph.
void mark_field_result_blocks(EmbeddedRecord& field, BlockWalk& walk, std::size_t index,
                              const BlockCounters& counters_after_id) {
    // Each check below returns silently. Only a digit instruction whose fieldData parses to an
    // object with a non-empty structuredResult.blocks array, ending in a paragraph with no
    // content, and with that many blocks after this one in the walk, gets fieldResultBlocks.
    if (!is_digit_instruction(field.record)) return;
    const JsonValue* field_data = field.record.find("fieldData");
    if (!field_data || !field_data->is_string()) return;
    auto parsed = platform::json::parse_value(field_data->as_string());
    if (!parsed || !parsed->is_object()) return;
    const auto* results = as_array(member(member(&*parsed, "structuredResult"), "blocks"));
    if (!results || results->empty()) return;
    const std::size_t m = results->size();
    const JsonValue& last = (*results)[m - 1];
    const auto* last_content = as_array(member(last, "content"));
    if (!has_type(&last, "paragraph") || (last_content && !last_content->empty())) return;
    if (index + 1 + m > walk.blocks.size()) return;

    // This is a copy of the walk's counters, so block_id_of previews the IDs of the following
    // blocks without advancing the walk. Example: an m of 2 reads the blocks at index+1 and
    // index+2.
    BlockCounters counters = counters_after_id;
    platform::json::Array ids;
    for (std::size_t j = 1; j <= m; ++j) {
        const BlockHead block = walk.blocks.head(index + j);
        auto id = block_id_of(walk.story, counters, block);
        // A block without an ID is skipped, and a table is also noted in field_result_tables by
        // its block index. The key is written only when at least one ID was found.
        if (!id) continue;
        if (block.type == "table") walk.field_result_tables.insert_or_assign(index + j, *id);
        ids.push_back(JsonValue(std::move(*id)));
    }
    if (!ids.empty()) field.record.insert_or_assign("fieldResultBlocks", JsonValue(std::move(ids)));
}

void place_break_records(SeedSession& session, const BlockWalk& walk, const std::string& id,
                         std::vector<BreakRecord> records, const std::vector<std::uint64_t>& prefix,
                         std::uint32_t start, const ContentFlags& markers,
                         const std::vector<std::uint32_t>& positions) {
    // n is the item count. A record whose position is past the last item drops every record, as
    // does a record count that differs from the number of break markers.
    const std::size_t n = prefix.size() - 1;
    for (const BreakRecord& record : records)
        if (record.position > n) return;
    const auto breaks = static_cast<std::size_t>(
        std::ranges::count_if(markers, [](ContentFlag f) { return f != ContentFlag::Visible; }));
    if (records.empty() || records.size() != breaks) return;
    // This matches split_breaks: the front marker is dropped exactly when it is a page break with
    // visible content somewhere after it. The first record then gets kind 1 and no break position.
    const bool first_dropped = !markers.empty() && markers.front() == ContentFlag::PageBreak &&
                               std::ranges::find(markers, ContentFlag::Visible) != markers.end();
    std::size_t next_position = 0;
    for (std::size_t r = 0; r < records.size(); ++r) {
        BreakRecord& record = records[r];
        PositionedAnchor anchor;
        if (r == 0 && first_dropped) {
            anchor.kind = 1;
        } else if (next_position < positions.size()) {
            anchor.kind = 2;
            anchor.break_index = session.context.break_positions.size();
            session.context.break_positions.push_back(BreakPosition{
                StoryPosition{std::nullopt, walk.story, positions[next_position++]}, id});
        }
        // A field-placed record uses up a break position but gets no anchor of its own.
        if (record.place == BreakPlace::Field) continue;
        // The anchor sits at the UTF-16 offset of the record's item: start plus the prefix sum,
        // saturated to 32 bits.
        anchor.position =
            StoryPosition{std::nullopt, walk.story,
                          platform::saturate_cast<std::uint32_t>(start + prefix[record.position])};
        anchor.paragraph_id = id;
        anchor.flag = record.place == BreakPlace::ContentControl;
        anchor.subject = std::move(record);
        session.context.anchors.push_back(std::move(anchor));
    }
}

}  // namespace

void collect_move_keys(const JsonValue& value, std::set<std::string, std::less<>>& keys) {
    // Adds the move key of every move-to or move-from object below value. The callback never
    // returns true, and the result of any_below is ignored.
    any_below(value, [&keys](const JsonValue& object) -> std::optional<bool> {
        const auto kind = tracked_inline_kind(object);
        if (kind == TrackedInlineKind::MoveTo || kind == TrackedInlineKind::MoveFrom)
            keys.insert(move_key(read_tracked_inline_info(object)));
        return false;
    });
}

namespace {

// What both ways of seeding a paragraph do once its inline content is
// seeded.
void place_paragraph(SeedSession& session, BlockWalk& walk, std::size_t index,
                     const std::string& id, const ModelIdentity& identity,
                     const ContentFlags& markers, InlineSeedResult inline_result) {
    const std::string& story = walk.story;
    const BreakSplit split = split_breaks(markers);

    std::vector<std::uint32_t> positions;
    // Break items go into the story only when the walk emits them, and each one's UTF-16 start is
    // kept in positions for place_break_records. The story is looked up again for each item.
    auto emit_breaks = [&](const ContentFlags& breaks) {
        if (!walk.flags.emit_break_items) return;
        for (ContentFlag m : breaks) {
            SeedStory& target = session.stories[walk.story_index];
            positions.push_back(target.utf16_length());
            target.items.push_back(embed_item(flag_kind(m), {}, {}, std::nullopt));
        }
    };
    emit_breaks(split.leading);

    // Leading breaks are pushed before start is read, so start is where the inline items begin.
    const std::uint32_t start = session.stories[walk.story_index].utf16_length();
    // prefix[i] is the UTF-16 offset of item i from start, kept in 64 bits so the sums cannot
    // wrap. Example: lengths 3 and 2 give {0, 3, 5}. A mark index past the items is clamped to n,
    // the end of the content.
    std::vector<std::uint64_t> prefix{0};
    prefix.reserve(inline_result.items.size() + 1);
    for (const SeedItem& item : inline_result.items) prefix.push_back(prefix.back() + item.length);
    const std::size_t n = inline_result.items.size();

    for (const ElementMark& mark : inline_result.element_marks) {
        PositionedAnchor anchor;
        anchor.position = StoryPosition{
            std::nullopt, story,
            platform::saturate_cast<std::uint32_t>(start + prefix[std::min(mark.index, n)])};
        anchor.paragraph_id = id;
        anchor.subject = mark.name;
        anchor.flag = mark.on_item;
        session.context.anchors.push_back(std::move(anchor));
    }

    AttributeMap attributes = std::move(inline_result.paragraph_attributes);
    // The identity keys below, at most two, without doubling the room.
    attributes.reserve(attributes.size() + 2);
    const auto model_id = identity.para_id;
    std::optional<std::string> source_id;
    // sourceParaId is set only for a paragraph that is not synthesized and whose model ID is
    // non-empty. A synthesized paragraph is tagged with paraOrigin synthetic instead. paraId is
    // always the seed's ID and overwrites any earlier value.
    if (!walk.synthesized && model_id && !model_id->empty()) {
        source_id = std::string(*model_id);
        attributes.insert_or_assign("sourceParaId", JsonValue(*source_id));
    }
    if (walk.synthesized) attributes.insert_or_assign("paraOrigin", JsonValue("synthetic"));
    attributes.insert_or_assign("paraId", JsonValue(id));
    session.paragraph_records.push_back(ParagraphRecord{
        session.current_story, id, source_id, identity.source_ordinal, !walk.synthesized});

    // Captured before the field scan, so every field in the paragraph previews the following
    // blocks from the same counters.
    const BlockCounters counters_after_id = walk.counters;
    for (SeedItem& item : inline_result.items)
        if (EmbeddedRecord* embed = item.embed(); embed && embed->kind == "field")
            mark_field_result_blocks(*embed, walk, index, counters_after_id);

    SeedStory& target = session.stories[walk.story_index];
    // The marks were read for the run boundaries; from here on the items'
    // attribute maps stand for them.
    for (SeedItem& item : inline_result.items) {
        // Swapping with an empty RunMarks releases the marks' storage before each item moves into
        // the story.
        RunMarks().swap(item.marks);
        target.items.push_back(std::move(item));
    }
    // The pilcrow comes after every inline item and before the trailing breaks.
    target.items.push_back(embed_item("pilcrow", std::move(attributes), {}, std::nullopt));
    target.items.back().embed()->run_boundaries = std::move(inline_result.run_boundaries);
    emit_breaks(split.trailing);

    // prefix and positions were filled before the items moved, so the break records can still be
    // resolved from them.
    place_break_records(session, walk, id, std::move(inline_result.break_records), prefix, start,
                        markers, positions);
}

void start_paragraph(SeedSession& session, const BlockWalk& walk, std::size_t index) {
    // A synthesized paragraph records no block index.
    session.context.paragraph_blocks.add(
        walk.story,
        walk.synthesized ? std::nullopt : std::optional(static_cast<std::uint32_t>(index)));
}

}  // namespace

void seed_paragraph(SeedSession& session, BlockWalk& walk, std::size_t index, const std::string& id,
                    const JsonValue& block) {
    // Both entry points note the block under its story before anything else.
    start_paragraph(session, walk, index);
    const JsonValue* content = member(block, "content");
    if (content && holds_run_property_changes(*content))
        session.property_change_paragraphs.emplace(walk.story, id);
    // Move keys are gathered from the whole block, not only from its content.
    collect_move_keys(block, session.context.move_keys);
    ContentFlags markers;
    if (content) content_flags(*content, markers);
    place_paragraph(session, walk, index, id,
                    ModelIdentity{text_member(&block, "paraId"), source_ordinal(block)}, markers,
                    seed_inline_content(block, session.styles));
}

void seed_record_paragraph(SeedSession& session, BlockWalk& walk, std::size_t index,
                           const std::string& id, const docx_parse::Paragraph& record) {
    start_paragraph(session, walk, index);
    ContentFlags markers;
    std::vector<JsonValue> element_values;
    std::vector<JsonValue> run_changes;
    std::vector<KeptField> fields;
    // record_content_flags fills the markers and three side lists: elements kept as JSON values,
    // run property changes, and kept fields. All three are read below for property-change flags,
    // move keys and fonts, and are then passed to inline seeding.
    record_content_flags(record, markers, element_values, run_changes, fields);
    // Moves are tracked changes: in the paragraph's content, in the elements
    // written as JSON, and (as their JSON forms show them) in its section
    // and property changes.
    if (record.sectionProperties)
        collect_move_keys(docx_parse::SECTION_PROPERTIES.to_value(*record.sectionProperties),
                          session.context.move_keys);
    if (record.propertyChanges)
        collect_move_keys(paragraph_property_changes_value(*record.propertyChanges),
                          session.context.move_keys);
    // Tracked inline elements are read straight from the record, and only move-to and move-from
    // add a key.
    for (const docx_parse::ParagraphContent& element : record.content) {
        const auto* change = platform::get_if_unboxed<docx_parse::TrackedInline>(&element.value);
        if (change && (change->type == TrackedInlineKind::MoveTo ||
                       change->type == TrackedInlineKind::MoveFrom))
            session.context.move_keys.insert(move_key(tracked_inline_info(*change)));
    }
    // The paragraph is flagged when any run change is present, when any JSON element holds run
    // property changes, or when any kept field holds them.
    if (!run_changes.empty()) session.property_change_paragraphs.emplace(walk.story, id);
    for (const JsonValue& changes : run_changes) walk.blocks.collect_fonts_of(changes);
    for (const JsonValue& value : element_values) {
        if (holds_run_property_changes(value))
            session.property_change_paragraphs.emplace(walk.story, id);
        collect_move_keys(value, session.context.move_keys);
        walk.blocks.collect_fonts_of(value);
    }
    for (const KeptField& field : fields) {
        if (field.holds_property_changes)
            session.property_change_paragraphs.emplace(walk.story, id);
        for (const JsonValue& move : field.moves)
            collect_move_keys(move, session.context.move_keys);
        for (const JsonValue& font : field.fonts) walk.blocks.collect_fonts_of(font);
    }
    InlineSeedResult inline_result =
        seed_record_inline_content(record, markers, element_values, run_changes, fields,
                                   session.styles, walk.blocks.run_formatting());
    place_paragraph(session, walk, index, id,
                    ModelIdentity{optional_view(record.paraId), record.sourceOrdinal}, markers,
                    std::move(inline_result));
}

}  // namespace docx_edit::seed
