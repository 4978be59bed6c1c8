/*
 * Builds the JSON codecs for the parsed document from field tables. The body record nests section
 * ranges and block content, the document record nests the body and each part's record codec, and
 * the keyed collections go through pair-list codecs. The document can be rendered as a value tree
 * or as streamed text, and the seed envelope wraps either under "package" with the optional
 * template variables and warnings. The value and text envelope paths add the same keys under the
 * same conditions, so a change to one needs the same change in the other.
 */
#include "docx_parse/package/parsed_document_json.hpp"

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/change_stamps_json.hpp"
#include "docx_parse/model_json/chart_json.hpp"
#include "docx_parse/model_json/comment_json.hpp"
#include "docx_parse/model_json/numbering_json.hpp"
#include "docx_parse/model_json/package_records_json.hpp"
#include "docx_parse/model_json/section_json.hpp"
#include "docx_parse/model_json/story_json.hpp"
#include "docx_parse/model_json/styles_json.hpp"
#include "docx_parse/model_json/table_json.hpp"
#include "docx_parse/model_json/theme_json.hpp"
#include "platform/json/keyed_entries.hpp"

// Header and footer entries are keyed by their relationship ID.
template <>
struct platform::json::KeyedTraits<std::vector<docx_parse::HeaderFooterEntry>> {
    using Coll = std::vector<docx_parse::HeaderFooterEntry>;
    using Held = docx_parse::HeaderFooter;
    // The vector already is the entry list, so it is handed back as it stands.
    static const Coll& entries(const Coll& c) { return c; }
    // A relationship ID seen before replaces that entry's story in place, keeping its first
    // position; a new ID is appended. Each add scans the entries so far.
    static void add(Coll& c, std::string key, Held value) {
        for (auto& entry : c)
            if (entry.relId == key) {
                entry.story = std::move(value);
                return;
            }
        c.push_back({std::move(key), std::move(value)});
    }
};

namespace docx_parse {

namespace json = platform::json;

namespace {

// Header and footer lists take their keys through the KeyedTraits specialisation above; the other
// three hold key and record items directly.
constinit const json::PairListCodec<std::vector<HeaderFooterEntry>, HeaderFooter> STORY_ENTRIES{
    HEADER_FOOTER};
constinit const json::PairListCodec<std::vector<RelationshipEntry>, Relationship>
    RELATIONSHIP_ENTRIES{RELATIONSHIP};
constinit const json::PairListCodec<std::vector<MediaItem>, MediaEntry> MEDIA_ENTRIES{MEDIA_ENTRY};
constinit const json::PairListCodec<std::vector<ChartItem>, Chart> CHART_ENTRIES{CHART};

}  // namespace

// A section's blocks are those of the body from contentStart up to, not
// including, contentEnd; the two bounds are the envelope's only 64-bit
// integers.
constinit const json::RecordCodec<Section, 4> SECTION_RANGE =
    json::record<Section>("SectionRange", json::field<&Section::id>("id", json::STR),
                          json::field<&Section::properties>("properties", SECTION_PROPERTIES),
                          json::field<&Section::contentStart>("contentStart", json::U64),
                          json::field<&Section::contentEnd>("contentEnd", json::U64));

using Body = DocumentBody;
// customRootBindings is defaulted and omitted when empty, so a body without bindings neither
// writes nor needs the key.
constinit const json::RecordCodec<Body, 6> PARSED_BODY = json::record<Body>(
    "ParsedBody", json::field<&Body::content>("content", BLOCK_CONTENT),
    json::field<&Body::sections>("sections", SECTION_RANGE),
    json::field<&Body::finalSectionProperties>("finalSectionProperties", SECTION_PROPERTIES),
    json::field<&Body::customRootBindings>("customRootBindings", RAW_ATTRIBUTE)
        .defaulted()
        .omit_empty(),
    json::field<&Body::comments>("comments", COMMENT),
    json::field<&Body::rootElements>("rootElements", PLACED_RAW_XML).extension());

using Doc = ParsedDocument;
// The 15 in the type is the number of fields listed. The template variables, warnings, fonts,
// text, fingerprint and package entries stay out, and relationships, media and charts are named
// with an Entries suffix.
constinit const json::RecordCodec<Doc, 15> PARSED_DOCUMENT = json::record<Doc>(
    "ParsedDocument", json::field<&Doc::document>("document", PARSED_BODY),
    json::field<&Doc::styles>("styles", STYLE_SHEET), json::field<&Doc::theme>("theme", THEME),
    json::field<&Doc::numbering>("numbering", NUMBERING_DEFINITIONS),
    json::field<&Doc::settings>("settings", DOCUMENT_SETTINGS),
    json::field<&Doc::fontTable>("fontTable", FONT_TABLE),
    json::field<&Doc::headerEntries>("headerEntries", STORY_ENTRIES),
    json::field<&Doc::footerEntries>("footerEntries", STORY_ENTRIES),
    json::field<&Doc::footnotes>("footnotes", NOTE),
    json::field<&Doc::endnotes>("endnotes", NOTE),
    json::field<&Doc::footnoteSeparators>("footnoteSeparators", NOTE),
    json::field<&Doc::endnoteSeparators>("endnoteSeparators", NOTE),
    json::field<&Doc::relationships>("relationshipEntries", RELATIONSHIP_ENTRIES),
    json::field<&Doc::media>("mediaEntries", MEDIA_ENTRIES),
    json::field<&Doc::charts>("chartEntries", CHART_ENTRIES));

json::Value parsed_document_to_value(const ParsedDocument& document) {
    return PARSED_DOCUMENT.to_value(document);
}

void write_parsed_document_json(const ParsedDocument& document, json::TextWriter& writer) {
    PARSED_DOCUMENT.write(writer, document);
}

namespace {

// Serves both envelope paths for the two optional string lists.
constexpr auto TEXT_LIST = json::list_of(json::STR);

}  // namespace

// An absent list leaves its key out of the envelope; a present one is written even when empty.
json::Value seed_envelope_value(const ParsedDocument& document) {
    json::Object envelope;
    envelope.insert_or_assign("package", parsed_document_to_value(document));
    if (document.templateVariables)
        envelope.insert_or_assign("templateVariables",
                                  TEXT_LIST.to_value(*document.templateVariables));
    if (document.warnings)
        envelope.insert_or_assign("warnings", TEXT_LIST.to_value(*document.warnings));
    return json::Value(std::move(envelope));
}

// Streams the same envelope as seed_envelope_value, with keys in the order written here, then
// moves the finished text out of the writer.
std::string seed_envelope_text(const ParsedDocument& document) {
    json::TextWriter writer;
    writer.begin_object();
    writer.key("package");
    write_parsed_document_json(document, writer);
    if (document.templateVariables) {
        writer.key("templateVariables");
        TEXT_LIST.write(writer, *document.templateVariables);
    }
    if (document.warnings) {
        writer.key("warnings");
        TEXT_LIST.write(writer, *document.warnings);
    }
    writer.end_object();
    return std::move(writer).take();
}

}  // namespace docx_parse
