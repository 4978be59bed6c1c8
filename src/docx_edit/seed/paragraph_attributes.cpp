#include "docx_edit/seed/paragraph_attributes.hpp"

#include <algorithm>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/paragraph_attribute_parts.hpp"

namespace docx_edit::seed {

namespace {

constexpr std::string_view SECTION_STARTS[] = {"nextPage", "evenPage", "oddPage", "continuous",
                                               "nextColumn"};

// Built before the pruning: identity, numbering, list marker and the whole
// formatting value.
JsonObject first_map(const JsonValue& paragraph, const ParagraphSources& sources) {
    JsonObject map;
    map.insert_or_assign("paraId", copy_or_null(member(paragraph, "paraId")));
    map.insert_or_assign("textId", copy_or_null(member(paragraph, "textId")));
    map.insert_or_assign("styleId", sources.style_id ? JsonValue(*sources.style_id) : JsonValue());
    map.insert_or_assign("numPr", copy_or_null(member(sources.formatting, "numPr")));
    map.insert_or_assign("numPrFromStyle",
                         copy_or_null(member(sources.formatting, "numPrFromStyle")));
    write_list_marker_keys(map, member(paragraph, "listRendering"));
    map.insert_or_assign("_originalFormatting", copy_or_null(member(paragraph, "formatting")));
    return map;
}

void write_section_keys(JsonObject& map, const JsonValue& paragraph) {
    if (const JsonValue* section = member(paragraph, "sectionProperties")) {
        map.insert_or_assign("_sectionProperties", *section);
        if (const auto start = text_member(section, "sectionStart");
            start && std::ranges::find(SECTION_STARTS, *start) != std::end(SECTION_STARTS))
            map.insert_or_assign("sectionBreakType", JsonValue(*start));
    }
    if (truthy(member(paragraph, "renderedPageBreakBefore")))
        map.insert_or_assign("renderedPageBreakBefore", JsonValue(true));
}

void write_page_break_before_run(JsonObject& map, const JsonValue& paragraph) {
    ContentFlags flags;
    if (const JsonValue* content = member(paragraph, "content")) content_flags(*content, flags);
    if (!flags.empty() && flags.front() == ContentFlag::PageBreak &&
        std::ranges::find(flags, ContentFlag::Visible) != flags.end())
        map.insert_or_assign("pageBreakBeforeRun", JsonValue(true));
}

void write_mark_revisions(JsonObject& map, const JsonValue& paragraph) {
    for (std::string_view key : {"pPrIns", "pPrDel"}) {
        const JsonValue* source = member(paragraph, key);
        if (!source) continue;
        JsonObject stamp;
        stamp.append_sorted("author", copy_or_null(member(source, "author")));
        stamp.append_sorted("date", copy_or_null(member(source, "date")));
        stamp.append_sorted("revisionId", copy_or_null(member(source, "id")));
        map.insert_or_assign(std::string(key), JsonValue(std::move(stamp)));
    }
    if (const auto* changes = as_array(member(paragraph, "propertyChanges"));
        changes && !changes->empty())
        map.insert_or_assign("pPrChange", JsonValue(*changes));
}

}  // namespace

AttributeMap paragraph_attributes(const JsonValue& paragraph, const StyleContext& styles,
                                  std::span<const SeedItem> pieces,
                                  std::span<const std::uint32_t> piece_counts,
                                  std::optional<std::vector<JsonValue>> run_boundaries) {
    const ParagraphSources sources = locate_paragraph_sources(paragraph);
    AttributeMap map = attribute_value_of(JsonValue(first_map(paragraph, sources)));
    write_paragraph_formatting_keys(map, sources, styles);
    if (is_filled_object(&paragraph)) {
        write_section_keys(map, paragraph);
        write_page_break_before_run(map, paragraph);
        write_mark_revisions(map, paragraph);
    }
    write_bookmark_positions(map, paragraph, pieces, piece_counts);
    if (run_boundaries && !run_boundaries->empty()) {
        platform::json::Array list;
        list.reserve(run_boundaries->size());
        for (JsonValue& boundary : *run_boundaries) list.push_back(std::move(boundary));
        map.insert_or_assign("_originalRunBoundaries", JsonValue(std::move(list)));
    }
    return map;
}

}  // namespace docx_edit::seed
