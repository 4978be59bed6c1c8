#include "docx_edit/seed/paragraph_attributes.hpp"

#include <algorithm>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/paragraph_attribute_parts.hpp"

namespace docx_edit::seed {

namespace {

// The slots come out in order only if the keys are listed in it.
static_assert(std::ranges::is_sorted(PARAGRAPH_KEYS));

constexpr std::string_view SECTION_STARTS[] = {"nextPage", "evenPage", "oddPage", "continuous",
                                               "nextColumn"};

// Identity, numbering, list marker and the whole formatting value, each in
// attribute form and left out when null: the pruning these keys alone go
// through, done as they are written.
void write_first_keys(ParagraphKeys& map, const JsonValue& paragraph,
                      const ParagraphSources& sources) {
    const auto put_copy = [&](std::uint8_t key, const JsonValue* value) {
        if (value && !value->is_null()) map.put(key, json_to_attribute_value(*value));
    };
    put_copy(paragraph_key("paraId"), member(paragraph, "paraId"));
    put_copy(paragraph_key("textId"), member(paragraph, "textId"));
    if (sources.style_id) map.put(paragraph_key("styleId"), JsonValue(*sources.style_id));
    put_copy(paragraph_key("numPr"), member(sources.formatting, "numPr"));
    put_copy(paragraph_key("numPrFromStyle"), member(sources.formatting, "numPrFromStyle"));
    write_list_marker_keys(map, member(paragraph, "listRendering"));
    put_copy(paragraph_key("_originalFormatting"), member(paragraph, "formatting"));
}

void write_section_keys(ParagraphKeys& map, const JsonValue& paragraph) {
    if (const JsonValue* section = member(paragraph, "sectionProperties")) {
        map.put(paragraph_key("_sectionProperties"), *section);
        if (const auto start = text_member(section, "sectionStart");
            start && std::ranges::find(SECTION_STARTS, *start) != std::end(SECTION_STARTS))
            map.put(paragraph_key("sectionBreakType"), JsonValue(*start));
    }
    if (truthy(member(paragraph, "renderedPageBreakBefore")))
        map.put(paragraph_key("renderedPageBreakBefore"), JsonValue(true));
}

void write_page_break_before_run(ParagraphKeys& map, const JsonValue& paragraph,
                                 const ContentFlags* given) {
    ContentFlags read;
    if (!given)
        if (const JsonValue* content = member(paragraph, "content")) content_flags(*content, read);
    const ContentFlags& flags = given ? *given : read;
    if (!flags.empty() && flags.front() == ContentFlag::PageBreak &&
        std::ranges::find(flags, ContentFlag::Visible) != flags.end())
        map.put(paragraph_key("pageBreakBeforeRun"), JsonValue(true));
}

void write_mark_revisions(ParagraphKeys& map, const JsonValue& paragraph) {
    constexpr std::pair<std::string_view, std::uint8_t> STAMPS[] = {
        {"pPrIns", paragraph_key("pPrIns")}, {"pPrDel", paragraph_key("pPrDel")}};
    for (const auto& [key, slot] : STAMPS) {
        const JsonValue* source = member(paragraph, key);
        if (!source) continue;
        JsonObject stamp;
        stamp.append_sorted("author", copy_or_null(member(source, "author")));
        stamp.append_sorted("date", copy_or_null(member(source, "date")));
        stamp.append_sorted("revisionId", copy_or_null(member(source, "id")));
        map.put(slot, JsonValue(std::move(stamp)));
    }
    if (const auto* changes = as_array(member(paragraph, "propertyChanges"));
        changes && !changes->empty())
        map.put(paragraph_key("pPrChange"), JsonValue(*changes));
}

// The bookmark list, written as a member of its own.
void write_bookmarks(ParagraphKeys& map, const JsonValue& paragraph,
                     std::span<const SeedItem> pieces, std::span<const std::uint32_t> piece_counts,
                     std::span<const PlacedBookmark> bookmarks) {
    platform::json::Members written;
    write_bookmark_positions(written, paragraph, pieces, piece_counts, bookmarks);
    for (platform::json::Member& m : written)
        map.put(paragraph_key("bookmarks"), std::move(m.value));
}

bool stays_on_paragraph_mark(std::size_t key) {
    return key != paragraph_key("paraId") && key != paragraph_key("textId") &&
           key != paragraph_key("numPrFromStyle") &&
           key != paragraph_key("renderedPageBreakBefore");
}

}  // namespace

AttributeMap ParagraphKeys::take() {
    std::size_t written = 0;
    for (const auto& slot : slots_) written += slot ? 1 : 0;
    // The map is kept until the story is written, so it holds no spare room.
    AttributeMap out;
    out.reserve(written);
    for (std::size_t key = 0; key < slots_.size(); ++key)
        if (slots_[key])
            out.append_sorted(std::string(PARAGRAPH_KEYS[key]), std::move(*slots_[key]));
    return out;
}

AttributeMap ParagraphKeys::take_mark_record() {
    // The two renamed keys, put in their own places: "pStyle" replaces
    // "styleId", and "sectPr" is written only as "_sectionProperties".
    const auto rename = [&](std::uint8_t from, std::uint8_t to) {
        if (slots_[from] && !slots_[from]->is_null()) slots_[to] = std::move(slots_[from]);
        slots_[from].reset();
    };
    rename(paragraph_key("styleId"), paragraph_key("pStyle"));
    rename(paragraph_key("_sectionProperties"), paragraph_key("sectPr"));
    std::size_t kept = 0;
    for (std::size_t key = 0; key < slots_.size(); ++key) {
        if (slots_[key] && (slots_[key]->is_null() || !stays_on_paragraph_mark(key)))
            slots_[key].reset();
        kept += slots_[key] ? 1 : 0;
    }
    AttributeMap out;
    out.reserve(kept);
    for (std::size_t key = 0; key < slots_.size(); ++key)
        if (slots_[key])
            out.append_sorted(std::string(PARAGRAPH_KEYS[key]),
                              json_to_attribute_value(std::move(*slots_[key])));
    return out;
}

ParagraphKeys paragraph_keys(const JsonValue& paragraph, const StyleContext& styles,
                             std::span<const SeedItem> pieces,
                             std::span<const std::uint32_t> piece_counts,
                             std::optional<std::vector<JsonValue>> run_boundaries,
                             const ContentFlags* content_flags,
                             std::span<const PlacedBookmark> bookmarks) {
    const ParagraphSources sources = locate_paragraph_sources(paragraph);
    ParagraphKeys map;
    write_first_keys(map, paragraph, sources);
    write_paragraph_formatting_keys(map, sources, styles);
    if (is_filled_object(&paragraph)) {
        write_section_keys(map, paragraph);
        write_page_break_before_run(map, paragraph, content_flags);
        write_mark_revisions(map, paragraph);
    }
    write_bookmarks(map, paragraph, pieces, piece_counts, bookmarks);
    if (run_boundaries && !run_boundaries->empty()) {
        platform::json::Array list;
        list.reserve(run_boundaries->size());
        for (JsonValue& boundary : *run_boundaries) list.push_back(std::move(boundary));
        map.put(paragraph_key("_originalRunBoundaries"), JsonValue(std::move(list)));
    }
    return map;
}

AttributeMap paragraph_attributes(const JsonValue& paragraph, const StyleContext& styles,
                                  std::span<const SeedItem> pieces,
                                  std::span<const std::uint32_t> piece_counts,
                                  std::optional<std::vector<JsonValue>> run_boundaries,
                                  const ContentFlags* content_flags,
                                  std::span<const PlacedBookmark> bookmarks) {
    return paragraph_keys(paragraph, styles, pieces, piece_counts, std::move(run_boundaries),
                          content_flags, bookmarks)
        .take();
}

}  // namespace docx_edit::seed
