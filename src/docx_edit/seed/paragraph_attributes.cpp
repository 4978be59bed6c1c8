#include "docx_edit/seed/paragraph_attributes.hpp"

#include <algorithm>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/paragraph_attribute_parts.hpp"

namespace docx_edit::seed {

namespace {

constexpr std::string_view SECTION_STARTS[] = {"nextPage", "evenPage", "oddPage", "continuous",
                                               "nextColumn"};

// Identity, numbering, list marker and the whole formatting value, each in
// attribute form and left out when null: the pruning these keys alone go
// through, done as they are written.
void write_first_keys(platform::json::Members& map, const JsonValue& paragraph,
                      const ParagraphSources& sources) {
    const std::size_t start = map.size();
    const auto put_copy = [&](std::string_view key, const JsonValue* value) {
        if (value && !value->is_null()) put_member(map, key, *value);
    };
    put_copy("paraId", member(paragraph, "paraId"));
    put_copy("textId", member(paragraph, "textId"));
    if (sources.style_id) put_member(map, "styleId", JsonValue(*sources.style_id));
    put_copy("numPr", member(sources.formatting, "numPr"));
    put_copy("numPrFromStyle", member(sources.formatting, "numPrFromStyle"));
    write_list_marker_keys(map, member(paragraph, "listRendering"));
    put_copy("_originalFormatting", member(paragraph, "formatting"));
    std::size_t kept = start;
    for (std::size_t i = start; i < map.size(); ++i) {
        if (map[i].value.is_null()) continue;
        map[i].value = json_to_attribute_value(std::move(map[i].value));
        if (kept != i) map[kept] = std::move(map[i]);
        ++kept;
    }
    while (map.size() > kept) map.pop_back();
}

void write_section_keys(platform::json::Members& map, const JsonValue& paragraph) {
    if (const JsonValue* section = member(paragraph, "sectionProperties")) {
        put_member(map, "_sectionProperties", *section);
        if (const auto start = text_member(section, "sectionStart");
            start && std::ranges::find(SECTION_STARTS, *start) != std::end(SECTION_STARTS))
            put_member(map, "sectionBreakType", JsonValue(*start));
    }
    if (truthy(member(paragraph, "renderedPageBreakBefore")))
        put_member(map, "renderedPageBreakBefore", JsonValue(true));
}

void write_page_break_before_run(platform::json::Members& map, const JsonValue& paragraph,
                                 const ContentFlags* given) {
    ContentFlags read;
    if (!given)
        if (const JsonValue* content = member(paragraph, "content")) content_flags(*content, read);
    const ContentFlags& flags = given ? *given : read;
    if (!flags.empty() && flags.front() == ContentFlag::PageBreak &&
        std::ranges::find(flags, ContentFlag::Visible) != flags.end())
        put_member(map, "pageBreakBeforeRun", JsonValue(true));
}

void write_mark_revisions(platform::json::Members& map, const JsonValue& paragraph) {
    for (std::string_view key : {"pPrIns", "pPrDel"}) {
        const JsonValue* source = member(paragraph, key);
        if (!source) continue;
        JsonObject stamp;
        stamp.append_sorted("author", copy_or_null(member(source, "author")));
        stamp.append_sorted("date", copy_or_null(member(source, "date")));
        stamp.append_sorted("revisionId", copy_or_null(member(source, "id")));
        put_member(map, key, JsonValue(std::move(stamp)));
    }
    if (const auto* changes = as_array(member(paragraph, "propertyChanges"));
        changes && !changes->empty())
        put_member(map, "pPrChange", JsonValue(*changes));
}

// The members in key order, the last of a repeated key kept, in an object of
// exactly their size: their places are sorted, and each member moved once.
AttributeMap exact_sorted(platform::json::Members members) {
    std::vector<std::uint32_t> order(members.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) {
        if (platform::json::key_less(members[a].key, members[b].key)) return true;
        return members[a].key == members[b].key && a < b;
    });
    const auto last_of_key = [&](std::size_t k) {
        return k + 1 == order.size() || members[order[k]].key != members[order[k + 1]].key;
    };
    std::size_t unique = 0;
    for (std::size_t k = 0; k < order.size(); ++k) unique += last_of_key(k) ? 1 : 0;
    AttributeMap out;
    out.reserve(unique);
    for (std::size_t k = 0; k < order.size(); ++k)
        if (last_of_key(k))
            out.append_sorted(std::move(members[order[k]].key),
                              std::move(members[order[k]].value));
    return out;
}

}  // namespace

AttributeMap paragraph_attributes(const JsonValue& paragraph, const StyleContext& styles,
                                  std::span<const SeedItem> pieces,
                                  std::span<const std::uint32_t> piece_counts,
                                  std::optional<std::vector<JsonValue>> run_boundaries,
                                  const ContentFlags* content_flags,
                                  std::span<const PlacedBookmark> bookmarks) {
    const ParagraphSources sources = locate_paragraph_sources(paragraph);
    platform::json::Members map;
    map.reserve(52);
    write_first_keys(map, paragraph, sources);
    write_paragraph_formatting_keys(map, sources, styles);
    if (is_filled_object(&paragraph)) {
        write_section_keys(map, paragraph);
        write_page_break_before_run(map, paragraph, content_flags);
        write_mark_revisions(map, paragraph);
    }
    write_bookmark_positions(map, paragraph, pieces, piece_counts, bookmarks);
    if (run_boundaries && !run_boundaries->empty()) {
        platform::json::Array list;
        list.reserve(run_boundaries->size());
        for (JsonValue& boundary : *run_boundaries) list.push_back(std::move(boundary));
        put_member(map, "_originalRunBoundaries", JsonValue(std::move(list)));
    }
    // Later writes of a key (the style's numbering) replace earlier ones;
    // the map is kept until the story is written, so it holds no spare room.
    return exact_sorted(std::move(map));
}

}  // namespace docx_edit::seed
