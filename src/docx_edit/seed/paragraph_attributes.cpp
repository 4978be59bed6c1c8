/*
 * Builds a paragraph mark's attribute map from either the paragraph's JSON form or its parsed
 * record. paragraph_keys runs the writers in a fixed order: identity and numbering, list marker
 * keys, formatting, section, page-break-before run, mark revisions, bookmarks, and original run
 * boundaries. It writes them into a ParagraphKeys, whose single slot per key makes a later write
 * replace an earlier one and returns keys in byte order. take returns every written key with nulls
 * kept. take_mark_record renames two keys, drops nulls and four keys that do not belong on the
 * mark, and converts the rest to attribute form.
 */
#include "docx_edit/seed/paragraph_attributes.hpp"

#include <algorithm>

#include "docx_edit/seed/content_tests.hpp"
#include "docx_edit/seed/paragraph_attribute_parts.hpp"
#include "docx_parse/model_json/paragraph_formatting_json.hpp"
#include "docx_parse/model_json/property_changes_json.hpp"
#include "docx_parse/model_json/section_json.hpp"

namespace docx_edit::seed {

namespace {

// The slots come out in order only if the keys are listed in it.
static_assert(std::ranges::is_sorted(PARAGRAPH_KEYS));

// The section start types written as "sectionBreakType"; any other value leaves that key
// unwritten.
constexpr std::string_view SECTION_STARTS[] = {"nextPage", "evenPage", "oddPage", "continuous",
                                               "nextColumn"};

// Identity, numbering, list marker and the whole formatting value, each in
// attribute form and left out when null: the pruning these keys alone go
// through, done as they are written.
void put_attribute(ParagraphKeys& map, std::uint8_t key, std::optional<JsonValue> value) {
    // A missing value and a JSON null both leave the slot untouched, so an earlier write to it is
    // not cleared.
    if (value && !value->is_null()) map.put(key, json_to_attribute_value(std::move(*value)));
}

void write_numbering_keys(ParagraphKeys& map, const ParagraphSources& sources) {
    // styleId is stored as plain text without the attribute conversion, and only when the sources
    // located a style.
    if (sources.style_id) map.put(paragraph_key("styleId"), JsonValue(*sources.style_id));
    put_attribute(map, paragraph_key("numPr"), sources.own(paragraph_key("numPr")));
    put_attribute(map, paragraph_key("numPrFromStyle"),
                  sources.own(paragraph_key("numPrFromStyle")));
}

void write_first_keys(ParagraphKeys& map, const JsonValue& paragraph,
                      const ParagraphSources& sources) {
    // paraId and textId are copied whatever their kind; only a missing or null member is skipped.
    put_attribute(map, paragraph_key("paraId"), copy_of(member(paragraph, "paraId")));
    put_attribute(map, paragraph_key("textId"), copy_of(member(paragraph, "textId")));
    write_numbering_keys(map, sources);
    write_list_marker_keys(map, member(paragraph, "listRendering"));
    // The whole "formatting" member is kept as it stands.
    put_attribute(map, paragraph_key("_originalFormatting"),
                  copy_of(member(paragraph, "formatting")));
}

void write_first_keys(ParagraphKeys& map, const docx_parse::Paragraph& paragraph,
                      const ParagraphSources& sources) {
    // An optional text becomes a JSON string, and an absent one gives none, which put_attribute
    // skips.
    const auto text = [](const std::optional<std::string>& value) {
        return value ? std::optional<JsonValue>(JsonValue(*value)) : std::nullopt;
    };
    put_attribute(map, paragraph_key("paraId"), text(paragraph.paraId));
    put_attribute(map, paragraph_key("textId"), text(paragraph.textId));
    write_numbering_keys(map, sources);
    // No _originalFormatting is written on the record path here. paragraph_keys writes it only
    // after the formatting keys have been read from the sources.
    write_list_marker_keys(map, paragraph.listRendering ? &*paragraph.listRendering : nullptr);
}

// "sectionBreakType" is written for the start types it knows.
void write_section_start(ParagraphKeys& map, std::optional<std::string_view> start) {
    // For example, "evenPage" writes "sectionBreakType", while an unknown start or a missing one
    // writes nothing. _sectionProperties is kept regardless.
    if (start && std::ranges::find(SECTION_STARTS, *start) != std::end(SECTION_STARTS))
        map.put(paragraph_key("sectionBreakType"), JsonValue(*start));
}

void write_section_keys(ParagraphKeys& map, const JsonValue& paragraph) {
    // A present member of any kind is kept whole as _sectionProperties. Its start is read only
    // when it is an object holding a string "sectionStart".
    if (const JsonValue* section = member(paragraph, "sectionProperties")) {
        map.put(paragraph_key("_sectionProperties"), *section);
        write_section_start(map, text_member(section, "sectionStart"));
    }
    // Only a truthy value writes true; a false or missing value leaves the key out rather than
    // writing false.
    if (truthy(member(paragraph, "renderedPageBreakBefore")))
        map.put(paragraph_key("renderedPageBreakBefore"), JsonValue(true));
}

void write_section_keys(ParagraphKeys& map, const docx_parse::Paragraph& paragraph) {
    if (paragraph.sectionProperties) {
        const docx_parse::SectionProperties& section = *paragraph.sectionProperties;
        // The record's section properties become their JSON value with spare room trimmed, because
        // the map is kept until the story is written.
        map.put(paragraph_key("_sectionProperties"),
                without_spare_room(docx_parse::SECTION_PROPERTIES.to_value(section)));
        if (section.sectionStart) write_section_start(map, section.sectionStart->text());
    }
    if (paragraph.renderedPageBreakBefore.value_or(false))
        map.put(paragraph_key("renderedPageBreakBefore"), JsonValue(true));
}

void write_page_break_before_run(ParagraphKeys& map, const ContentFlags& flags) {
    // Written only when the first flag is a page break and a visible item appears somewhere in the
    // flags. For example, [PageBreak, Visible] writes true, while [Visible, PageBreak] or a lone
    // [PageBreak] writes nothing.
    if (!flags.empty() && flags.front() == ContentFlag::PageBreak &&
        std::ranges::find(flags, ContentFlag::Visible) != flags.end())
        map.put(paragraph_key("pageBreakBeforeRun"), JsonValue(true));
}

void write_page_break_before_run(ParagraphKeys& map, const JsonValue& paragraph,
                                 const ContentFlags* given) {
    // Flags from the caller are used as given. Only without them is "content" scanned, and a
    // missing "content" leaves the flags empty, so nothing is written.
    ContentFlags read;
    if (!given)
        if (const JsonValue* content = member(paragraph, "content")) content_flags(*content, read);
    write_page_break_before_run(map, given ? *given : read);
}

// Each source key is paired with its slot. The record path depends on the same order: index 0 is
// the insertion and index 1 the deletion.
constexpr std::pair<std::string_view, std::uint8_t> MARK_STAMPS[] = {
    {"pPrIns", paragraph_key("pPrIns")}, {"pPrDel", paragraph_key("pPrDel")}};

// The three members are added in alphabetical key order.
JsonValue mark_stamp(JsonValue author, JsonValue date, JsonValue id) {
    JsonObject stamp;
    stamp.append_sorted("author", std::move(author));
    stamp.append_sorted("date", std::move(date));
    stamp.append_sorted("revisionId", std::move(id));
    return JsonValue(std::move(stamp));
}

void write_mark_revisions(ParagraphKeys& map, const JsonValue& paragraph) {
    for (const auto& [key, slot] : MARK_STAMPS) {
        // A present stamp of any kind is written. Its missing author, date or id become nulls, and
        // the source's "id" is stored as "revisionId".
        const JsonValue* source = member(paragraph, key);
        if (!source) continue;
        map.put(slot, mark_stamp(copy_or_null(member(source, "author")),
                                 copy_or_null(member(source, "date")),
                                 copy_or_null(member(source, "id"))));
    }
    // Only a non-empty array writes pPrChange, copied whole.
    if (const auto* changes = as_array(member(paragraph, "propertyChanges"));
        changes && !changes->empty())
        map.put(paragraph_key("pPrChange"), JsonValue(*changes));
}

void write_mark_revisions(ParagraphKeys& map, const docx_parse::Paragraph& paragraph) {
    namespace json = platform::json;
    const docx_parse::TrackedChangeInfo* stamps[] = {
        paragraph.pPrIns ? &*paragraph.pPrIns : nullptr,
        paragraph.pPrDel ? &*paragraph.pPrDel : nullptr};
    for (std::size_t k = 0; k < std::size(stamps); ++k) {
        const docx_parse::TrackedChangeInfo* stamp = stamps[k];
        if (!stamp) continue;
        // A missing date gives null, as on the JSON path, and the id is written as a number.
        map.put(MARK_STAMPS[k].second,
                mark_stamp(json::ARENA_STR.to_value(stamp->author),
                           stamp->date ? json::ARENA_STR.to_value(*stamp->date) : JsonValue(),
                           json::F64.to_value(stamp->id)));
    }
    if (paragraph.propertyChanges && !paragraph.propertyChanges->empty())
        map.put(paragraph_key("pPrChange"),
                without_spare_room(paragraph_property_changes_value(*paragraph.propertyChanges)));
}

// The bookmark list, written as a member of its own.
void write_bookmarks(ParagraphKeys& map, const JsonValue& paragraph,
                     std::span<const SeedItem> pieces, std::span<const std::uint32_t> piece_counts,
                     std::span<const PlacedBookmark> bookmarks) {
    // The positions go into a scratch member list and are moved into the bookmarks slot. When no
    // member is written, the slot stays empty.
    platform::json::Members written;
    write_bookmark_positions(written, paragraph, pieces, piece_counts, bookmarks);
    for (platform::json::Member& m : written)
        map.put(paragraph_key("bookmarks"), std::move(m.value));
}

void write_bookmarks(ParagraphKeys& map, std::span<const SeedItem> pieces,
                     std::span<const std::uint32_t> piece_counts,
                     std::span<const PlacedBookmark> bookmarks) {
    platform::json::Members written;
    write_bookmark_positions(written, pieces, piece_counts, bookmarks);
    for (platform::json::Member& m : written)
        map.put(paragraph_key("bookmarks"), std::move(m.value));
}

void write_run_boundaries(ParagraphKeys& map,
                          std::optional<std::vector<JsonValue>> run_boundaries) {
    // Boundaries that are absent (ended by an element) or empty write no key.
    if (!run_boundaries || run_boundaries->empty()) return;
    platform::json::Array list;
    list.reserve(run_boundaries->size());
    for (JsonValue& boundary : *run_boundaries) list.push_back(std::move(boundary));
    map.put(paragraph_key("_originalRunBoundaries"), JsonValue(std::move(list)));
}

// False for the four keys that take_mark_record clears from the mark's record.
bool stays_on_paragraph_mark(std::size_t key) {
    return key != paragraph_key("paraId") && key != paragraph_key("textId") &&
           key != paragraph_key("numPrFromStyle") &&
           key != paragraph_key("renderedPageBreakBefore");
}

}  // namespace

JsonValue paragraph_property_changes_value(
    std::span<const docx_parse::ParagraphPropertyChange> changes) {
    // Each change is converted by its record description, in order.
    platform::json::Array list;
    list.reserve(changes.size());
    for (const docx_parse::ParagraphPropertyChange& change : changes)
        list.push_back(docx_parse::PARAGRAPH_PROPERTY_CHANGE.to_value(change));
    return JsonValue(std::move(list));
}

AttributeMap ParagraphKeys::take() {
    // Counting first lets the map reserve exactly as many entries as there are written keys.
    std::size_t written = 0;
    for (const auto& slot : slots_) written += slot ? 1 : 0;
    // The map is kept until the story is written, so it holds no spare room.
    AttributeMap out;
    out.reserve(written);
    // Walking the slots in index order appends keys in byte order, because PARAGRAPH_KEYS is
    // sorted. Nulls are kept.
    for (std::size_t key = 0; key < slots_.size(); ++key)
        if (slots_[key])
            out.append_sorted(std::string(PARAGRAPH_KEYS[key]), std::move(*slots_[key]));
    return out;
}

AttributeMap ParagraphKeys::take_mark_record() {
    // The two renamed keys, put in their own places: "pStyle" replaces
    // "styleId", and "sectPr" is written only as "_sectionProperties".
    const auto rename = [&](std::uint8_t from, std::uint8_t to) {
        // A null source is not moved, and the source slot is cleared either way. For example,
        // styleId "Heading1" becomes pStyle "Heading1", while a missing or null styleId leaves any
        // pStyle slot as it was.
        if (slots_[from] && !slots_[from]->is_null()) slots_[to] = std::move(slots_[from]);
        slots_[from].reset();
    };
    rename(paragraph_key("styleId"), paragraph_key("pStyle"));
    rename(paragraph_key("_sectionProperties"), paragraph_key("sectPr"));
    std::size_t kept = 0;
    for (std::size_t key = 0; key < slots_.size(); ++key) {
        // Nulls and the non-mark keys are cleared in the same pass that counts what is kept.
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
    const ParagraphSources sources(paragraph);
    ParagraphKeys map;
    write_first_keys(map, paragraph, sources);
    write_paragraph_formatting_keys(map, sources, styles);
    // Section, page break and revision keys are read only from an object with members. An empty or
    // non-object paragraph skips them but still gets bookmarks and run boundaries.
    if (is_filled_object(&paragraph)) {
        write_section_keys(map, paragraph);
        write_page_break_before_run(map, paragraph, content_flags);
        write_mark_revisions(map, paragraph);
    }
    write_bookmarks(map, paragraph, pieces, piece_counts, bookmarks);
    write_run_boundaries(map, std::move(run_boundaries));
    return map;
}

ParagraphKeys paragraph_keys(const docx_parse::Paragraph& paragraph, const StyleContext& styles,
                             std::span<const SeedItem> pieces,
                             std::span<const std::uint32_t> piece_counts,
                             std::optional<std::vector<JsonValue>> run_boundaries,
                             const ContentFlags& content_flags,
                             std::span<const PlacedBookmark> bookmarks) {
    // Not const, because its formatting value is moved out below.
    ParagraphSources sources(paragraph);
    ParagraphKeys map;
    write_first_keys(map, paragraph, sources);
    write_paragraph_formatting_keys(map, sources, styles);
    // The formatting's own values are read: its whole value is taken.
    put_attribute(map, paragraph_key("_originalFormatting"), sources.take_formatting_value());
    write_section_keys(map, paragraph);
    // The record path always has flags from the caller, so the content is never scanned here.
    write_page_break_before_run(map, content_flags);
    write_mark_revisions(map, paragraph);
    write_bookmarks(map, pieces, piece_counts, bookmarks);
    write_run_boundaries(map, std::move(run_boundaries));
    return map;
}

AttributeMap paragraph_attributes(const JsonValue& paragraph, const StyleContext& styles,
                                  std::span<const SeedItem> pieces,
                                  std::span<const std::uint32_t> piece_counts,
                                  std::optional<std::vector<JsonValue>> run_boundaries,
                                  const ContentFlags* content_flags,
                                  std::span<const PlacedBookmark> bookmarks) {
    // take keeps every written key, nulls included, without the renaming and pruning that
    // take_mark_record does.
    return paragraph_keys(paragraph, styles, pieces, piece_counts, std::move(run_boundaries),
                          content_flags, bookmarks)
        .take();
}

}  // namespace docx_edit::seed
