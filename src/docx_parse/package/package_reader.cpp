#include "docx_parse/package/package_reader.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "docx_parse/chart_parts/chart_parts.hpp"
#include "docx_parse/content/package_services.hpp"
#include "docx_parse/drawing/drawing_dispatch.hpp"
#include "docx_parse/drawing/text_box_service.hpp"
#include "docx_parse/numbering/numbering_part.hpp"
#include "docx_parse/package/canonical_document.hpp"
#include "docx_parse/package/document_body.hpp"
#include "docx_parse/package_parts/font_table_reader.hpp"
#include "docx_parse/package_parts/media.hpp"
#include "docx_parse/package_parts/settings_reader.hpp"
#include "docx_parse/package_parts/template_variables.hpp"
#include "docx_parse/package_parts/theme_reader.hpp"
#include "docx_parse/post_read/comment_ranges.hpp"
#include "docx_parse/post_read/repeated_note_ids.hpp"
#include "docx_parse/post_read/repeated_para_ids.hpp"
#include "docx_parse/post_read/section_ranges.hpp"
#include "docx_parse/stories/comments_reader.hpp"
#include "docx_parse/stories/header_footer_reader.hpp"
#include "docx_parse/stories/note_reader.hpp"
#include "docx_parse/stories/reading_context.hpp"
#include "docx_parse/styles/style_sheet.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "platform/core/ascii_case.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/record_arena.hpp"
#include "platform/hash/determinism_seed.hpp"
#include "platform/hash/sha256.hpp"
#include "platform/unicode/utf16_units.hpp"
#include "platform/xml/pull_reader.hpp"
#include "platform/xml/queries.hpp"
#include "platform/zip/entry_path.hpp"

namespace docx_parse {
namespace {

// Inflated bytes, stored-block overhead, per-entry headers (local 30 and
// central 46 fixed bytes, a 24-byte descriptor, five 16-bit-sized fields),
// end records with the longest comment.
constexpr std::uint64_t WORST_CASE_PACKAGE_BYTES =
    platform::zip::MAX_INFLATED_BYTES + (platform::zip::MAX_INFLATED_BYTES / 65535 + 1) * 5 +
    platform::zip::MAX_ZIP_ENTRIES * (30 + 46 + 24 + 5 * 65535 + 16) + 56 + 20 + 22 + 65535;
static_assert(MAX_PACKAGE_BYTES >= WORST_CASE_PACKAGE_BYTES);

using platform::xml::XmlNode;

constexpr std::string_view SETTINGS_PART = "word/settings.xml";
constexpr std::string_view THEME_PART = "word/theme/theme1.xml";
constexpr std::string_view STYLES_PART = "word/styles.xml";
constexpr std::string_view FONT_TABLE_PART = "word/fontTable.xml";
constexpr std::string_view FONT_TABLE_RELATIONSHIPS_PART = "word/_rels/fontTable.xml.rels";

template <class T>
using ReadResult = std::expected<T, DocxReadError>;

// Only the four XML blanks: a font table of nothing else has no fonts.
bool is_xml_blank(std::string_view bytes) {
    for (char c : bytes) {
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ') return false;
    }
    return true;
}

// What an optional part of no bytes reads as.
enum class EmptyPart : std::uint8_t { Absent, Read };

// An optional part that is missing or not text reads as absent; so does an
// empty one where `empty` says so.
const PackageEntry* optional_text_part(std::span<const PackageEntry> entries, std::string_view name,
                                       EmptyPart empty) {
    const PackageEntry* entry = find_part_entry_ci(entries, name);
    if (entry == nullptr) return nullptr;
    if (empty == EmptyPart::Absent && entry->data.empty()) return nullptr;
    if (!is_text_part(entry->data)) return nullptr;
    return entry;
}

// The parsed part's top-level nodes, or none for an absent part. The tree
// must outlive the span, so the caller owns it.
ReadResult<std::span<const XmlNode>> part_nodes(const PackageEntry* entry, std::string_view name,
                                                ParseBudget& budget, platform::xml::XmlTree& tree) {
    if (entry == nullptr) return std::span<const XmlNode>();
    tree = TDX_TRY(read_part_tree(entry->data, name, budget, PartText::Kept));
    return tree.top_level();
}

ReadResult<DocumentSettings> read_settings(std::span<const PackageEntry> entries,
                                           ParseBudget& budget) {
    platform::xml::XmlTree tree;
    auto nodes = TDX_TRY(part_nodes(optional_text_part(entries, SETTINGS_PART, EmptyPart::Absent),
                                    SETTINGS_PART, budget, tree));
    return read_settings_part(nodes);
}

ReadResult<Theme> read_theme(std::span<const PackageEntry> entries, ParseBudget& budget) {
    const PackageEntry* entry = optional_text_part(entries, THEME_PART, EmptyPart::Read);
    if (entry != nullptr && platform::xml::is_white_space_only(entry->data)) entry = nullptr;
    platform::xml::XmlTree tree;
    auto nodes = TDX_TRY(part_nodes(entry, THEME_PART, budget, tree));
    return read_theme_part(nodes);
}

ReadResult<StyleSheet> read_styles(std::span<const PackageEntry> entries, const Theme& theme,
                                   ParseBudget& budget) {
    const PackageEntry* entry = optional_text_part(entries, STYLES_PART, EmptyPart::Absent);
    if (entry == nullptr) return StyleSheet{};
    // Errors name the part as stored, so a user finds the entry they name.
    platform::xml::XmlTree tree;
    auto nodes = TDX_TRY(part_nodes(entry, entry->name, budget, tree));
    return read_styles_part(nodes, &theme, entry->name, budget);
}

ReadResult<NumberingDefinitions> read_numbering(std::span<const PackageEntry> entries,
                                                ParseBudget& budget) {
    platform::xml::XmlTree tree;
    auto nodes =
        TDX_TRY(part_nodes(optional_text_part(entries, NUMBERING_PART_NAME, EmptyPart::Read),
                           NUMBERING_PART_NAME, budget, tree));
    return read_numbering_part(nodes, budget);
}

ReadResult<FontTable> read_font_table_part(std::span<const PackageEntry> entries,
                                           ParseBudget& budget) {
    const PackageEntry* entry = optional_text_part(entries, FONT_TABLE_PART, EmptyPart::Absent);
    if (entry == nullptr || is_xml_blank(entry->data)) return FontTable{};
    platform::xml::XmlTree tree =
        TDX_TRY(read_part_tree(entry->data, FONT_TABLE_PART, budget, PartText::Kept));
    return FontTable{read_font_table(tree.root())};
}

ReadResult<RelationshipMap> read_main_relationships(std::span<const PackageEntry> entries,
                                                    std::string_view path, ParseBudget& budget) {
    const PackageEntry* entry = find_part_entry_ci(entries, path);
    if (entry == nullptr) return RelationshipMap{};
    return read_relationships(entry->data, entry->name, budget);
}

// Every ".xml" and ".rels" entry in archive order, for the chart and diagram
// lookups.
std::vector<NamedPart> xml_part_map(std::span<const PackageEntry> entries) {
    std::vector<NamedPart> parts;
    for (const PackageEntry& entry : entries) {
        if (platform::ends_with_ignoring_ascii_case(entry.name, ".xml") ||
            platform::ends_with_ignoring_ascii_case(entry.name, ".rels")) {
            parts.push_back({entry.name, entry.data});
        }
    }
    return parts;
}

ReadResult<std::uint32_t> determinism_seed(std::string_view input, const ReadOptions& options) {
    std::string seed_text =
        options.determinism_seed ? *options.determinism_seed : platform::hash::sha256_hex(input);
    auto seed = platform::hash::fold_sha256_hex_seed(seed_text);
    if (!seed) return std::unexpected(DocxReadError::canonical_encoding(seed.error().message));
    return *seed;
}

std::vector<RelationshipEntry> relationship_entries(const RelationshipMap& map) {
    std::vector<RelationshipEntry> entries;
    entries.reserve(map.size());
    for (const Relationship& relationship : map)
        entries.emplace_back(relationship.id, relationship);
    return entries;
}

// Everything the story readers share, owned for the length of one read.
struct ReadState {
    explicit ReadState(const ParseLimits& limits, bool record_source_ordinals)
        : budget(limits, record_source_ordinals) {}

    ParseBudget budget;
    RelationshipMap main_relationships;
    StyleLookup styles;  // views into the parsed document's style sheet
    MediaCollection media;
    ChartMap charts;
    PackageXmlParts xml_parts;
    std::vector<std::string> drawing_warnings;
    DrawingServices drawings;
    std::string main_part;
    std::uint32_t seed = 0;
    ListServices lists;
    RunFormattingShare formatting_share;
    ParaIdTally para_ids;
    ReadingContext context;
};

void wire_context(ReadState& state, const ParsedDocument& document) {
    ReadingContext& context = state.context;
    context.main_relationships = &state.main_relationships;
    context.theme = &document.theme;
    context.styles = &state.styles;
    context.doc_defaults = document.styles.docDefaults ? &*document.styles.docDefaults : nullptr;
    context.numbering = &document.numbering;
    context.media = &state.media;
    context.charts = &state.charts;
    context.budget = &state.budget;
    context.seed = &state.seed;
    state.drawings.read_drawing_element = [&state](const platform::xml::XmlElement& element,
                                                   const BlockReadContext& blocks) {
        // A drawing resolves its Ids in the part that holds it; a story part
        // without relationships of its own reads against none, never the
        // main part's.
        const RelationshipMap* relationships = blocks.relationships;
        if (relationships == &state.main_relationships && blocks.partName != state.main_part) {
            relationships = nullptr;
        }
        drawingml::DrawingReadContext drawing_context;
        drawing_context.relationships = relationships;
        drawing_context.budget = blocks.budget;
        drawing_context.media = &state.media;
        drawing_context.charts = &state.charts;
        drawing_context.parts = &state.xml_parts;
        drawing_context.warnings = &state.drawing_warnings;
        return drawing::read_drawing(element, drawing_context);
    };
    state.drawings.read_text_box_body = drawing::text_box_body_reader();
    context.drawings = &state.drawings;
    context.lists = &state.lists;
    context.formatting_share = &state.formatting_share;
    context.para_ids = &state.para_ids;
    context.read_section_properties = section_properties_reader();
}

ReadResult<DocumentBody> read_body(std::span<const PackageEntry> entries,
                                   std::string_view main_part, ReadState& state,
                                   std::vector<std::string>& warnings) {
    const PackageEntry* entry = find_part_entry_ci(entries, main_part);
    if (entry == nullptr || entry->data.empty()) {
        warnings.emplace_back(MISSING_DOCUMENT_WARNING);
        return DocumentBody{};
    }
    // The body is read as the XML reader reaches it, so its readers see the
    // main part's name already.
    state.main_part = entry->name;
    StoryContext story = story_context(state.context, entry->name, &state.main_relationships);
    DocumentBodyReader body(story.blocks);
    // No text test here: the XML reader decodes whatever encoding the part
    // declares, or refuses it.
    platform::xml::XmlTree tree =
        TDX_TRY(read_part_tree(entry->data, entry->name, state.budget, PartText::Kept, &body));
    if (tree.root() == nullptr) {
        state.main_part.clear();
        return DocumentBody{};
    }
    // A package whose main part is something else (a theme manager, say)
    // would read as an empty document, and its save would write a document
    // over that part: it is refused instead.
    if (tree.root()->local_name() != "document") {
        return std::unexpected(DocxReadError::invalid_relationship(
            "_rels/.rels",
            fmt::format("officeDocument target is not a document: {}", entry->name)));
    }
    return body.finish(*tree.root());
}

// The footnote and endnote parts, their separator notes set apart and a
// repeated note Id dropped with a warning.
std::expected<void, DocxReadError> read_notes(std::span<const PackageEntry> entries,
                                              const ReadState& state, ParsedDocument& document,
                                              std::vector<std::string>& note_warnings) {
    std::vector<Note> footnotes = TDX_TRY(read_note_part(
        entries, FOOTNOTES_PART, NoteKind::Footnote, state.main_relationships, state.context));
    std::vector<Note> endnotes = TDX_TRY(read_note_part(entries, ENDNOTES_PART, NoteKind::Endnote,
                                                        state.main_relationships, state.context));
    SplitNotes split_footnotes = split_separator_notes(std::move(footnotes));
    SplitNotes split_endnotes = split_separator_notes(std::move(endnotes));
    // A repeated note Id would name two stories alike in every later
    // view of the document; the first note keeps it.
    drop_repeated_note_ids(split_footnotes.notes, note_warnings);
    drop_repeated_note_ids(split_endnotes.notes, note_warnings);
    document.footnotes = std::move(split_footnotes.notes);
    document.footnoteSeparators = std::move(split_footnotes.separators);
    document.endnotes = std::move(split_endnotes.notes);
    document.endnoteSeparators = std::move(split_endnotes.separators);
    return {};
}

// The model holds what the read took from the parts; their text is kept
// for the save and the few reads that look at it again. A large part that
// deflated well keeps its archive stream instead, inflated again when first
// read: for a long document, most of what the open holds beside its model.
void keep_large_entries_deflated(std::vector<PackageEntry>& entries,
                                 std::span<const std::span<const std::byte>> streams) {
    constexpr std::size_t LARGE_ENTRY_BYTES = 64 * 1024;
    for (std::size_t i = 0; i < entries.size() && i < streams.size(); ++i) {
        EntryBytes& bytes = entries[i].data;
        if (bytes.size() < LARGE_ENTRY_BYTES || streams[i].empty()) continue;
        if (streams[i].size() > bytes.size() / 2) continue;
        bytes.keep_deflated(streams[i]);
    }
}

// The passes over every story once all are read: comment ranges without
// a comment pruned, comments attached, repeated paragraph IDs marked.
// `body_ranges` is false when the main part cannot hold a comment range, so
// the body and its sections, read from it, are not walked for them;
// `ids_may_repeat` is false when no paragraph ID the read took repeats, so
// no story is walked for repeats.
void post_read(ParsedDocument& document, std::vector<Comment> comments, bool body_ranges,
               bool ids_may_repeat) {
    PostReadStories stories;
    stories.body = &document.document.content;
    if (document.document.sections) {
        for (Section& section : *document.document.sections)
            stories.sections.push_back(&section.content);
    }
    if (document.headerEntries) stories.headers = &*document.headerEntries;
    if (document.footerEntries) stories.footers = &*document.footerEntries;
    if (document.footnotes) stories.footnotes = &*document.footnotes;
    if (document.endnotes) stories.endnotes = &*document.endnotes;
    if (document.footnoteSeparators) stories.footnote_separators = &*document.footnoteSeparators;
    if (document.endnoteSeparators) stories.endnote_separators = &*document.endnoteSeparators;
    PostReadStories ranged = stories;
    if (!body_ranges) {
        ranged.body = nullptr;
        ranged.sections.clear();
    }
    prune_comment_ranges_in_stories(ranged, collect_comment_ids(comments));
    if (!comments.empty()) document.document.comments = std::move(comments);
    if (ids_may_repeat) mark_repeated_para_ids(stories);
}

}  // namespace

DocxReadError package_size_error(std::uint64_t size) {
    return DocxReadError::container(
        fmt::format("package of {} bytes exceeds {} bytes", size, MAX_PACKAGE_BYTES));
}

bool is_text_part(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) return false;
    return platform::unicode::is_valid_utf8(bytes);
}

std::expected<ParsedDocument, DocxReadError> read_package(std::span<const std::byte> input,
                                                          const ReadOptions& options,
                                                          const ParseLimits& limits) {
    return read_package(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()),
                        options, limits);
}

std::expected<ParsedDocument, DocxReadError> read_package(std::string_view input,
                                                          const ReadOptions& options,
                                                          const ParseLimits& limits) {
    ReadFindings findings;
    return read_package(input, options, limits, findings);
}

std::expected<ParsedDocument, DocxReadError> read_package(std::string_view input,
                                                          const ReadOptions& options,
                                                          const ParseLimits& limits,
                                                          ReadFindings& findings) {
    if (input.size() > MAX_PACKAGE_BYTES) return std::unexpected(package_size_error(input.size()));
    // The model's paragraphs and runs come from one arena, which goes with
    // the last of them.
    platform::ArenaRead arena;
    std::vector<std::span<const std::byte>> streams;
    std::vector<PackageEntry> entries = TDX_TRY(read_zip_container(input, &streams));
    ReadState state(limits, options.record_source_ordinals);
    ParsedDocument document;

    const std::string main_part = TDX_TRY(find_main_document_part(entries, state.budget));
    const std::string main_relationships_path = relationships_part_path(main_part);

    document.settings = TDX_TRY(read_settings(entries, state.budget));
    document.theme = TDX_TRY(read_theme(entries, state.budget));
    resolve_theme_font_scripts(document.theme, document.settings.themeFontLang);
    document.styles = TDX_TRY(read_styles(entries, document.theme, state.budget));
    state.styles = StyleLookup(document.styles.styles);
    state.lists = make_list_services(state.styles);
    document.numbering = TDX_TRY(read_numbering(entries, state.budget));
    document.fontTable = TDX_TRY(read_font_table_part(entries, state.budget));
    state.main_relationships =
        TDX_TRY(read_main_relationships(entries, main_relationships_path, state.budget));
    state.media = collect_media(entries);
    const std::vector<NamedPart> part_map = xml_part_map(entries);
    state.charts = collect_chart_parts(part_map, limits);
    state.xml_parts = collect_xml_parts(part_map);
    state.seed = TDX_TRY(determinism_seed(input, options));
    wire_context(state, document);

    std::vector<std::string> warnings;
    document.document = TDX_TRY(read_body(entries, main_part, state, warnings));

    if (options.with_headers_footers) {
        HeaderFooterParts parts =
            TDX_TRY(read_header_footer_parts(entries, state.main_relationships, state.context));
        document.headerEntries = std::move(parts.headers);
        document.footerEntries = std::move(parts.footers);
    }
    std::vector<std::string> note_warnings;
    if (options.with_notes) TDX_TRY_VOID(read_notes(entries, state, document, note_warnings));
    std::vector<Comment> comments =
        TDX_TRY(read_comments_part(entries, state.main_relationships, state.context));

    // The body's items come from the main part alone.
    const PackageEntry* body = find_part_entry_ci(entries, main_part);
    post_read(document, std::move(comments),
              body == nullptr || part_may_hold_comment_ranges(body->data),
              state.para_ids.any_repeated());

    if (options.with_template_variables) {
        document.templateVariables = body != nullptr && !part_may_show_placeholder(body->data)
                                         ? std::vector<std::string>()
                                         : collect_template_variables(document.document.content);
    }

    for (std::string& w : state.media.warnings) warnings.push_back(std::move(w));
    for (std::string& w : state.drawing_warnings) warnings.push_back(std::move(w));
    for (std::string& w : note_warnings) warnings.push_back(std::move(w));
    if (!warnings.empty()) document.warnings = std::move(warnings);

    document.document = assign_section_ranges(std::move(document.document));

    document.relationships = relationship_entries(state.main_relationships);
    document.media = state.media.entries();
    document.charts = state.charts.entries();

    if (options.with_canonical) {
        auto texts = TDX_TRY(canonical_texts(document, std::as_bytes(std::span(input))));
        document.canonicalText = std::move(texts.text_base64);
        document.fingerprint = std::move(texts.fingerprint);
    }

    document.embeddedFonts = collect_embedded_fonts(entries);
    if (const PackageEntry* rels = find_part_entry_ci(entries, FONT_TABLE_RELATIONSHIPS_PART);
        rels != nullptr && is_text_part(rels->data)) {
        document.fontTableRelationships = rels->data;
    }
    keep_large_entries_deflated(entries, streams);
    document.packageEntries = std::move(entries);
    findings.paraIdsRepeat = state.para_ids.any_repeated();
    return document;
}

}  // namespace docx_parse
