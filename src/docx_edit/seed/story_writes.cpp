#include "docx_edit/seed/story_writes.hpp"

#include <algorithm>

#include "docx_edit/seed/crdt_values.hpp"
#include "docx_edit/seed/record_content.hpp"
#include "platform/core/saturating.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_edit::seed {

namespace crdt = platform::crdt;

namespace {

void add_font(std::string_view name, std::set<std::string>& fonts) {
    const std::string_view trimmed = platform::unicode::trim_unicode_space(name);
    // insert looks before it makes a node; emplace would make one for every
    // mention of a font already known.
    if (!trimmed.empty()) fonts.insert(std::string(trimmed));
}

// Adds the fonts of every member the conversion meets.
MemberWatch font_watch(std::set<std::string>& fonts) {
    return MemberWatch{[](void* context, std::string_view key, const JsonValue& value) {
                           collect_fonts_of_member(key, value,
                                                   *static_cast<std::set<std::string>*>(context));
                       },
                       &fonts};
}

// Read, never spent: the items of one formatting share the map. With
// `fonts`, the font names it mentions are collected in the same pass.
std::expected<crdt::Attrs, std::string> crdt_attributes(const AttributeMap& map,
                                                        std::set<std::string>* fonts = nullptr) {
    crdt::Attrs attrs;
    attrs.reserve(map.size());
    const MemberWatch watch = fonts ? font_watch(*fonts) : MemberWatch{};
    for (const auto& m : map) {
        if (fonts) collect_fonts_of_member(m.key, m.value, *fonts);
        attrs.emplace_back(m.key, TDX_TRY(json_to_crdt_value(m.value, watch)));
    }
    return attrs;
}

void collect_map_fonts(const AttributeMap& map, std::set<std::string>& fonts) {
    for (const auto& m : map) {
        collect_fonts_of_member(m.key, m.value, fonts);
        collect_fonts(m.value, fonts);
    }
}

constexpr std::size_t MOST_FORMATS_KNOWN = 8;

struct PendingText {
    std::string text;
    // Its length, summed from its items' lengths instead of counted again.
    std::uint32_t units = 0;
    SharedAttributes* attributes = nullptr;
};

}  // namespace

bool is_font_key(std::string_view key) {
    return key == "fontFamily" || key == "listMarkerFontFamily" || key == "markerFontFamily";
}

void collect_fonts_of_member(std::string_view key, const JsonValue& value,
                             std::set<std::string>& fonts) {
    if (!is_font_key(key)) return;
    if (value.is_string()) {
        add_font(value.as_string(), fonts);
    } else if (value.is_object()) {
        for (std::string_view slot : {"ascii", "hAnsi", "eastAsia", "cs"})
            if (const auto name = text_member(&value, slot)) add_font(*name, fonts);
    }
}

void collect_font_name(std::string_view name, std::set<std::string>& fonts) {
    add_font(name, fonts);
}

void collect_fonts_of(const docx_parse::FontFamily& font, std::set<std::string>& fonts) {
    for (const auto* slot : {&font.ascii, &font.hAnsi, &font.eastAsia, &font.cs})
        if (*slot) add_font(**slot, fonts);
}

void collect_fonts(const JsonValue& value, std::set<std::string>& fonts) {
    any_below(value, [&fonts](const JsonValue& object) -> std::optional<bool> {
        for (const auto& m : object.as_object()) collect_fonts_of_member(m.key, m.value, fonts);
        return false;
    });
}

std::expected<StoryWrites, std::string> build_story_writes(SeedStory story) {
    return build_story_writes(std::move(story), nullptr, 0);
}

namespace {

// The writes of a story's items and comment ranges, which are spent.
std::expected<StoryWrites, std::string> build_writes(std::string name, SeedStory& story,
                                                     const StoryWritesSink& sink,
                                                     std::size_t piece_size) {
    StoryWrites out{std::move(name), {}, {}};
    const std::size_t whole = story.items.size() + story.item_ranges.size() + 1;
    // A piece ends at a record, so it may pass its size by the text before.
    out.writes.reserve(sink ? std::min(whole, piece_size + 2) : whole);
    const auto hand_over = [&] {
        sink(out);
        out.writes.clear();
    };
    out.writes.push_back(story_write::DeleteRange{0, 1});
    std::uint32_t offset = 0;
    PendingText pending;

    // Each item is let go once written, so the story's items and its writes
    // are not both held whole.
    auto flush = [&]() -> std::expected<void, std::string> {
        if (pending.text.empty()) return {};
        const std::uint32_t units = pending.units;
        out.writes.push_back(story_write::InsertText{
            std::move(pending.text), TDX_TRY(crdt_attributes(*pending.attributes)), offset, units});
        *pending.attributes = SharedAttributes();
        offset += units;
        pending.text.clear();
        pending.units = 0;
        return {};
    };

    // A pending text's attributes equal those of the text just before, whose
    // fonts are known: one comparison serves both. Texts of a story take turns
    // among a few formattings: those whose fonts are collected are kept (held,
    // so none is freed and another made in its place) and not walked again.
    SeedItem* previous = nullptr;
    std::vector<SharedAttributes> fonts_known;
    auto collect_text_fonts = [&](const SharedAttributes& attributes) {
        if (std::ranges::find(fonts_known, attributes) != fonts_known.end()) return;
        collect_map_fonts(attributes, out.fonts);
        if (fonts_known.size() < MOST_FORMATS_KNOWN) fonts_known.push_back(attributes);
    };
    auto let_go_of_previous = [&] {
        if (previous && &previous->attributes != pending.attributes)
            previous->attributes = SharedAttributes();
    };
    for (std::size_t at = 0; at < story.items.size(); ++at) {
        SeedItem& item = story.items[at];
        if (std::string* text = std::get_if<std::string>(&item.content)) {
            const bool as_before = previous && previous->attributes == item.attributes;
            if (!as_before) collect_text_fonts(item.attributes);
            if (pending.text.empty() || !pending.attributes) {
                pending.attributes = &item.attributes;
            } else if (!as_before) {
                TDX_TRY_VOID(flush());
                pending.attributes = &item.attributes;
            }
            // A text alone in its pending run is taken whole, not copied.
            if (pending.text.empty())
                pending.text.swap(*text);
            else
                pending.text += *text;
            pending.units = platform::saturating_add<std::uint32_t>(pending.units, item.length);
            std::string().swap(*text);
            let_go_of_previous();
            previous = &item;
            continue;
        }
        let_go_of_previous();
        previous = nullptr;
        EmbeddedRecord& embed = *item.embed();
        TDX_TRY_VOID(flush());
        // The record's fonts are collected as its fields are converted.
        const MemberWatch watch = font_watch(out.fonts);
        story_write::InsertRecord record{std::move(embed.kind), {}, {}, offset};
        record.fields.reserve(embed.record.size() + 1);
        // Short run boundaries go in their key's place among the fields.
        bool boundaries_placed = embed.run_boundaries.empty();
        const auto place_boundaries = [&]() -> std::expected<void, std::string> {
            record.fields.emplace_back(std::string(RUN_BOUNDARIES_KEY),
                                       TDX_TRY(run_boundaries_value(embed.run_boundaries)));
            std::vector<RunBoundary>().swap(embed.run_boundaries);
            boundaries_placed = true;
            return {};
        };
        for (auto& m : embed.record) {
            if (!boundaries_placed && !platform::json::key_less(m.key, RUN_BOUNDARIES_KEY))
                TDX_TRY_VOID(place_boundaries());
            collect_fonts_of_member(m.key, m.value, out.fonts);
            crdt::Value value = TDX_TRY(json_to_crdt_value(m.value, watch));
            record.fields.emplace_back(std::move(m.key), std::move(value));
        }
        if (!boundaries_placed) TDX_TRY_VOID(place_boundaries());
        record.attributes = TDX_TRY(crdt_attributes(item.attributes, &out.fonts));
        out.writes.push_back(std::move(record));
        item = SeedItem{};
        offset += 1;
        // Nothing points at the items up to the record any longer.
        story.items.release_before(at + 1);
        if (sink && out.writes.size() >= piece_size) hand_over();
    }
    TDX_TRY_VOID(flush());
    for (ItemRange& range : story.item_ranges)
        out.writes.push_back(story_write::PutComment{
            std::move(range.comment_id), std::move(range.ranges), {}, {}, nullptr});
    if (sink) hand_over();
    return out;
}

}  // namespace

std::expected<StoryWrites, std::string> build_story_writes(SeedStory story,
                                                           const StoryWritesSink& sink,
                                                           std::size_t piece_size) {
    std::string name = std::move(story.name);
    return build_writes(std::move(name), story, sink, piece_size);
}

std::expected<std::set<std::string>, std::string> take_story_writes(SeedStory& story,
                                                                    const StoryWritesSink& sink,
                                                                    std::size_t piece_size) {
    auto built = build_writes({}, story, sink, piece_size);
    story.items.clear();
    std::vector<ItemRange>().swap(story.item_ranges);
    if (!built) return std::unexpected(std::move(built.error()));
    return std::move(built->fonts);
}

}  // namespace docx_edit::seed
