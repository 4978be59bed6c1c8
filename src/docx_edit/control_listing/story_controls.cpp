#include "docx_edit/control_listing/story_controls.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "docx_edit/control_listing/control_builders.hpp"
#include "docx_edit/control_listing/control_details.hpp"
#include "docx_edit/editing_doc/identity.hpp"
#include "docx_edit/editing_doc/paragraph_index.hpp"
#include "docx_edit/export_walk/value_text.hpp"
#include "docx_edit/source/source_snapshot.hpp"
#include "platform/core/saturating.hpp"

namespace docx_edit::content_controls {
namespace {

bool tracked_chunk(const platform::crdt::Attrs& attributes) {
    for (const auto& [name, value] : attributes)
        if ((name == "ins" || name == "del") && holds_value(&value)) return true;
    return false;
}

std::optional<std::string> text_of(const platform::crdt::MapRef& map, std::string_view key) {
    const Value* value = map.get_value(key);
    if (value == nullptr || !value->as_string()) return std::nullopt;
    return std::string(*value->as_string());
}

// A record's "_kind" text, empty when it has none.
std::string_view kind_text(const platform::crdt::MapRef& record) {
    const Value* kind = record.get_value(RECORD_KIND_KEY);
    const auto text = kind ? kind->as_string() : std::nullopt;
    return text ? std::string_view(*text) : std::string_view();
}

// The same for a record met in a walk over a story, as its item keeps it
// when it does: most records of a long story are paragraph marks, told
// apart so without a cache miss on each.
std::string_view kind_text(const platform::crdt::TextRef::ChunkView& chunk) {
    return chunk.kind ? std::string_view(*chunk.kind) : kind_text(*chunk.record);
}

// The raw items of the story as the package held them, each waiting for
// the keyed block it stood before; those after the last keyed block form
// the tail.
struct SourcePending {
    std::map<std::string, std::vector<std::uint64_t>> by_key;
    std::vector<std::uint64_t> tail;
};

SourcePending source_pending(const ListingContext& context, const std::string& story) {
    SourcePending out;
    if (!context.snapshot || !context.stories_with_raw_blocks.contains(story)) return out;
    const auto found = context.snapshot->source_block_order.find(story);
    if (found == context.snapshot->source_block_order.end()) return out;
    std::uint64_t raw_ordinal = 0;
    for (const SourceBlock& block : found->second) {
        if (block.raw) {
            out.tail.push_back(raw_ordinal++);
            continue;
        }
        if (out.tail.empty()) continue;
        auto& list = out.by_key[block.name];
        list.insert(list.end(), out.tail.begin(), out.tail.end());
        out.tail.clear();
    }
    return out;
}

// The chunks of a story of text and paragraph marks alone; none when it
// holds any other record.
std::optional<std::size_t> plain_story_chunks(const platform::crdt::TextRef& text) {
    return text.chunk_count_if_embeds([](const platform::crdt::TextRef::ChunkView& chunk) {
        return kind_text(chunk) == PILCROW_KIND;
    });
}

// Asks for the list of a control record's content items and for its
// properties text, whose reads come next; gives the list.
const platform::crdt::Array* prefetch_content(const platform::crdt::MapRef* record) {
    if (record == nullptr) return nullptr;
    if (const Value* json = record->get_value("propertiesJson"))
        if (const auto text = json->as_string(); text && !text->empty())
            __builtin_prefetch(text->data());
    const Value* content = record->get_value("content");
    const platform::crdt::Array* items = content ? content->as_array() : nullptr;
    if (items == nullptr || items->empty()) return nullptr;
    __builtin_prefetch(items->data());
    return items;
}

// Asks for the entries of the first content items, a few lines each.
void prefetch_items(const platform::crdt::Array* items) {
    if (items == nullptr) return;
    constexpr std::size_t ITEMS = 4;
    constexpr std::size_t LINE = 64;
    for (std::size_t i = 0; i < std::min(items->size(), ITEMS); ++i)
        if (const ValueMap* map = (*items)[i].as_map(); map && map->begin())
            for (std::size_t at = 0; at < 3 * LINE; at += LINE)
                __builtin_prefetch(reinterpret_cast<const char*>(map->begin()) + at);
}

struct PendingInline {
    platform::crdt::MapRef record;
    std::uint32_t start = 0;
    bool tracked = false;
    std::optional<std::string> identity;
};

}  // namespace

std::expected<StoryWalkSummary, ReadRefusal> walk_story_controls(ListingContext& context,
                                                                 const StoryWalkRequest& request) {
    if (request.depth > MAX_CONTROL_DEPTH) return std::unexpected(nesting_refusal());
    StoryWalkSummary summary;
    // A story the document does not hold has no text to read.
    const auto text = visit_story(context, request.story);
    if (!text) return summary;
    SourcePending pending = source_pending(context, request.story);
    // A story of text and marks with nothing waiting in it, read for no
    // value, tells nothing but its chunks: they are counted without laying
    // the story out, which for the many cell stories of a long document was
    // most of the listing.
    if (!request.reads_value && pending.by_key.empty() && pending.tail.empty())
        if (const auto chunks = plain_story_chunks(*text)) {
            if (auto refusal = count_visit(context, *chunks))
                return std::unexpected(std::move(*refusal));
            return summary;
        }
    static const AncestorChain NO_ANCESTORS;
    const AncestorChain& ancestors = request.ancestors ? *request.ancestors : NO_ANCESTORS;

    auto list_pending = [&](const std::string& key) {
        const auto found = pending.by_key.find(key);
        if (found == pending.by_key.end()) return;
        for (std::uint64_t ordinal : found->second)
            list_source_controls_at(context, request.story, ordinal, request.category,
                                    request.reported, ancestors);
        summary.has_other_content = true;
        pending.by_key.erase(found);
    };

    std::string paragraph_text;
    std::uint32_t paragraph_start = 0;
    std::vector<PendingInline> inlines;
    const bool reads_value = request.reads_value;
    std::optional<ReadRefusal> refused;
    // One chunk as the steps below read it, from either source.
    struct Chunk {
        const platform::crdt::MapRef* record = nullptr;
        std::string_view kind;  // the record's "_kind" text, read once
        bool mark = false;
        std::string_view text;
        const platform::crdt::Attrs* attributes = nullptr;
        std::uint32_t start = 0;
        std::uint32_t end = 0;
    };
    const auto step = [&](const Chunk& chunk) -> bool {
        const std::uint32_t start = chunk.start;
        const std::uint32_t end = chunk.end;
        if ((refused = count_visit(context))) return false;
        const platform::crdt::Attrs& attributes = *chunk.attributes;
        if (chunk.record == nullptr) {
            if (reads_value) {
                paragraph_text += chunk.text;
                summary.tracked = summary.tracked || tracked_chunk(attributes);
            }
            return true;
        }
        const platform::crdt::MapRef& record = *chunk.record;
        const bool tracked = tracked_chunk(attributes);
        if (chunk.mark) {
            // A mark's record is read only when something here needs it: a
            // long story without controls passes its marks over.
            if (!reads_value && inlines.empty() && pending.by_key.empty()) {
                paragraph_start = end;
                return true;
            }
            const auto para_id = text_of(record, "paraId");
            auto source_para_id = text_of(record, "sourceParaId");
            if (tracked || holds_value(record.get_value("pPrIns")) ||
                holds_value(record.get_value("pPrDel")))
                summary.tracked = true;
            list_pending(para_id.value_or(""));
            for (std::size_t i = 0; i < inlines.size(); ++i) {
                const ControlFields fields(inlines[i].record);
                InlineControlRequest control;
                control.story = request.story;
                control.origin = InlineOrigin{inlines[i].start, para_id.value_or("")};
                control.fields = &fields;
                control.tracked = inlines[i].tracked;
                control.control_id =
                    fmt::format("{}|{}|{}", request.story, para_id.value_or(""), i);
                control.category = request.category;
                control.reported = request.reported;
                control.ancestors = &ancestors;
                control.depth = request.depth;
                control.source_para_id = source_para_id;
                control.identity = std::move(inlines[i].identity);
                if ((refused = inline_control_info(context, std::move(control)))) return false;
            }
            if (!inlines.empty()) summary.holds_control = true;
            if (!summary.first_source_para_id) summary.first_source_para_id = source_para_id;
            if (reads_value) summary.texts.push_back(std::move(paragraph_text));
            paragraph_text.clear();
            inlines.clear();
            paragraph_start = end;
            return true;
        }
        summary.tracked = summary.tracked || tracked;
        const std::string_view kind = chunk.kind;
        if (kind == "sdt") {
            summary.has_other_content = true;
            inlines.push_back(PendingInline{record, start, tracked, record_identity(record)});
            return true;
        }
        const bool at_block = start == paragraph_start;
        if (at_block && (kind == "table" || kind == "blockSdt" || kind == "pageBreak" ||
                         kind == "columnBreak")) {
            summary.has_other_content = true;
            paragraph_start += end - start;
            if (kind == "table") {
                // The cell names are read in place from the record, which the
                // listing leaves as it is.
                bool first = true;
                visit_table_cell_stories(record, [&](const std::string& cell) {
                    if (std::exchange(first, false))
                        if (auto key = cell_table_key(cell)) list_pending(*key);
                    auto cell_summary = walk_story_controls(
                        context, StoryWalkRequest{cell, request.category, request.reported,
                                                  &ancestors, request.depth + 1});
                    if (!cell_summary) {
                        refused = std::move(cell_summary.error());
                        return false;
                    }
                    if (cell_summary->holds_control) summary.holds_control = true;
                    return true;
                });
                if (refused) return false;
            } else if (kind == "blockSdt") {
                summary.holds_control = true;
                const ControlFields fields(record);
                if (const Value* story = fields.get("story"); story && story->as_string())
                    list_pending(std::string(*story->as_string()));
                if ((refused = block_control_info(
                         context, BlockControlRequest{request.story, start, &fields, tracked,
                                                      request.category, request.reported,
                                                      &ancestors, request.depth,
                                                      record_identity(record)})))
                    return false;
            }
            return true;
        }
        if (kind == "break") {
            paragraph_text += '\n';
            return true;
        }
        summary.has_other_content = true;
        return true;
    };
    // The chunks are first read in place: a story without controls (most of
    // a long document) is passed over without copying its text out. At the
    // first control the walk moves to the story's laid-out index, which the
    // listing of many controls reads faster, and goes on from that chunk.
    static const platform::crdt::Attrs NO_ATTRIBUTES;
    std::size_t read = 0;
    std::uint64_t offset = 0;
    bool holds_control = false;
    text->visit_chunks([&](const platform::crdt::TextRef::ChunkView& view) {
        Chunk chunk;
        chunk.record = view.record;
        if (view.record) {
            chunk.kind = kind_text(view);
            chunk.mark = chunk.kind == PILCROW_KIND;
            if (chunk.kind == "sdt" || chunk.kind == "blockSdt") {
                holds_control = true;
                return false;
            }
        }
        chunk.text = view.text;
        chunk.attributes = *view.attrs ? view.attrs->get() : &NO_ATTRIBUTES;
        chunk.start = platform::saturate_cast<std::uint32_t>(offset);
        offset += view.record ? 1 : view.length;
        chunk.end = platform::saturate_cast<std::uint32_t>(offset);
        ++read;
        return step(chunk);
    });
    if (refused) return std::unexpected(std::move(*refused));
    if (holds_control) {
        const auto index = context.document.paragraph_index(request.story, *text);
        const auto& spans = index->spans;
        const auto embed_record_at = [&](std::size_t at) -> const platform::crdt::MapRef* {
            const auto* embed = at < spans.size() ? spans[at].content.embed() : nullptr;
            return embed && embed->record ? &*embed->record : nullptr;
        };
        const auto record_at = [&](std::size_t at) -> const platform::crdt::MapRef* {
            if (at >= spans.size()) return nullptr;
            if (const auto* mark = spans[at].content.pilcrow()) return &mark->record;
            return embed_record_at(at);
        };
        // Each control reads its record and its paragraph's mark: those of
        // the controls ahead are asked for while this one is read, which
        // in a long story were each a wait on memory.
        constexpr std::size_t MAP_AHEAD = 12;
        constexpr std::size_t ENTRIES_AHEAD = 6;
        // A control's value reads its content items, each a map of its
        // own: the items' list is asked for once the record's entries are
        // at hand, and the items' entries once the list is.
        constexpr std::size_t ITEMS_AHEAD = 4;
        constexpr std::size_t ITEM_MAPS_AHEAD = 2;
        std::array<const platform::crdt::Array*, 8> items_ahead{};
        const auto items_slot = [&](std::size_t at) -> const platform::crdt::Array*& {
            return items_ahead[at % items_ahead.size()];
        };
        for (std::size_t i = read; i < spans.size(); ++i) {
            if (const auto* ahead = record_at(i + MAP_AHEAD)) ahead->prefetch();
            if (const auto* ahead = record_at(i + ENTRIES_AHEAD)) ahead->prefetch_entries();
            items_slot(i + ITEMS_AHEAD) = prefetch_content(embed_record_at(i + ITEMS_AHEAD));
            prefetch_items(std::exchange(items_slot(i + ITEM_MAPS_AHEAD), nullptr));
            const StorySpan& span = spans[i];
            Chunk chunk;
            if (const auto* mark = span.content.pilcrow()) {
                chunk.record = &mark->record;
                chunk.mark = true;
            } else if (const auto* embed = span.content.embed()) {
                chunk.record = embed->record ? &*embed->record : nullptr;
                if (chunk.record) chunk.kind = kind_text(*chunk.record);
            } else {
                chunk.text = span.content.text()->text;
            }
            chunk.attributes = &span.attributes.get();
            chunk.start = span.start;
            chunk.end = span.end();
            if (!step(chunk)) break;
        }
        if (refused) return std::unexpected(std::move(*refused));
    }
    for (const auto& [key, ordinals] : pending.by_key)
        for (std::uint64_t ordinal : ordinals)
            list_source_controls_at(context, request.story, ordinal, request.category,
                                    request.reported, ancestors);
    for (std::uint64_t ordinal : pending.tail)
        list_source_controls_at(context, request.story, ordinal, request.category, request.reported,
                                ancestors);
    if (!pending.by_key.empty() || !pending.tail.empty()) summary.has_other_content = true;
    return summary;
}

}  // namespace docx_edit::content_controls
