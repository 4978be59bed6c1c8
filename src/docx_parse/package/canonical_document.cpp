/*
 * Converts a ParsedDocument into one canonical JSON value and derives its Base64 text and SHA-256
 * fingerprint. Each record goes through its JSON codec into a plain value tree, then into
 * canonical form. The first conversion failure becomes a canonical-encoding DocxReadError that
 * stops the whole build. Optional parts appear only when present, and the body nests each
 * section's slice of the converted block list. canonical_texts builds the envelope, renders it
 * once, and both encodes and hashes that same text.
 */
#include "docx_parse/package/canonical_document.hpp"

#include <algorithm>

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/chart_json.hpp"
#include "docx_parse/model_json/comment_json.hpp"
#include "docx_parse/model_json/numbering_json.hpp"
#include "docx_parse/model_json/package_records_json.hpp"
#include "docx_parse/model_json/section_json.hpp"
#include "docx_parse/model_json/story_json.hpp"
#include "docx_parse/model_json/styles_json.hpp"
#include "docx_parse/model_json/theme_json.hpp"
#include "platform/hash/base64.hpp"
#include "platform/hash/sha256.hpp"
#include "platform/json/text_writer.hpp"

namespace docx_parse {

namespace {

namespace json = platform::json;
using json::CanonicalValue;
using Members = json::CanonicalMembers;
using Built = std::expected<CanonicalValue, DocxReadError>;

// One codec for the body's whole block vector, producing a single array.
constexpr auto CANONICAL_BLOCKS = json::list_of(BLOCK_CONTENT);

DocxReadError encoding_error(const json::CanonicalJsonError& error) {
    return DocxReadError::canonical_encoding(error.message());
}

// A record as its codec writes it into the value tree, made canonical.
template <class T>
Built canonical(const T& record, const json::Codec<T>& codec) {
    // Two steps: the codec gives a generic JSON tree, which is then made canonical. A failure in
    // the second step maps to an encoding error.
    auto value = json::canonical_value_from_json(codec.to_value(record));
    if (!value) return std::unexpected(encoding_error(value.error()));
    return std::move(*value);
}

template <class T>
Built canonical_list(const std::vector<T>& records, const json::Codec<T>& codec) {
    CanonicalValue::Array array;
    array.reserve(records.size());
    // Stops at the first record that fails. The array keeps record order.
    for (const T& record : records) array.push_back(TDX_TRY(canonical(record, codec)));
    return CanonicalValue(std::move(array));
}

// Keyed entries as an ordered map, each record converted from its tree form.
template <class Items, class Convert>
Built canonical_map(const Items& items, Convert convert) {
    json::CanonicalMap map;
    map.members.reserve(items.size());
    // Keys keep the container's iteration order. convert receives the record alone and may fail.
    for (const auto& [key, record] : items) map.members.emplace_back(key, TDX_TRY(convert(record)));
    return CanonicalValue(std::move(map));
}

Built media_object(const MediaEntry& entry) {
    // Media is stored decoded, as binary. Base64 that fails to decode aborts the build with the
    // decoder's message.
    auto bytes = platform::hash::base64_decode(entry.base64);
    if (!bytes)
        return std::unexpected(
            DocxReadError::canonical_encoding(std::string(platform::hash::message(bytes.error()))));
    json::CanonicalObject object;
    object.members.emplace_back("path", entry.path);
    object.members.emplace_back("mimeType", entry.mimeType);
    object.members.emplace_back("data", json::CanonicalBinary{std::move(*bytes)});
    object.members.emplace_back("dataUrl", entry.dataUrl);
    // filename is written only when present; the other four members always are.
    if (entry.filename) object.members.emplace_back("filename", *entry.filename);
    return CanonicalValue(std::move(object));
}

// Sections carry their own blocks here: the body's blocks within their range.
Built body_object(const DocumentBody& body) {
    Members members;
    // Blocks are converted once, and the sections below copy slices of that array instead of
    // converting again.
    CanonicalValue content = TDX_TRY(canonical(body.content, CANONICAL_BLOCKS));
    if (body.sections) {
        // The block codec yields an array, and the slicing below relies on that.
        const auto& blocks = std::get<CanonicalValue::Array>(content.storage());
        // One converted block per block of the body.
        const auto clamp = [&](std::uint64_t index) {
            // Caps an index at the converted array's length so a slice never runs past its end.
            return static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(index, blocks.size()));
        };
        CanonicalValue::Array sections;
        sections.reserve(body.sections->size());
        for (const Section& section : *body.sections) {
            // A range is valid when start is at most end and end is within the body's block count.
            // For example, a section with range 2 to 5 in a body of 7 blocks gets blocks 2, 3 and
            // 4.
            if (section.contentStart > section.contentEnd ||
                section.contentEnd > body.content.size())
                return std::unexpected(
                    DocxReadError::canonical_encoding("S9 section content range is invalid"));
            json::CanonicalObject object;
            if (section.id) object.members.emplace_back("id", *section.id);
            object.members.emplace_back("properties",
                                        TDX_TRY(canonical(section.properties, SECTION_PROPERTIES)));
            object.members.emplace_back(
                "content", CanonicalValue::Array(blocks.begin() + clamp(section.contentStart),
                                                 blocks.begin() + clamp(section.contentEnd)));
            sections.push_back(std::move(object));
        }
        members.emplace_back("sections", std::move(sections));
    }
    // Content is inserted at the front only now, because blocks refers into it while sections are
    // sliced. The object then reads content, sections, finalSectionProperties, comments.
    members.emplace(members.begin(), "content", std::move(content));
    if (body.finalSectionProperties)
        members.emplace_back("finalSectionProperties",
                             TDX_TRY(canonical(*body.finalSectionProperties, SECTION_PROPERTIES)));
    if (body.comments)
        members.emplace_back("comments", TDX_TRY(canonical_list(*body.comments, COMMENT)));
    return CanonicalValue(json::CanonicalObject{std::move(members)});
}

CanonicalValue text_list(const std::vector<std::string>& texts) {
    return CanonicalValue::Array(texts.begin(), texts.end());
}

Built package_object(const ParsedDocument& document) {
    Members members;
    members.emplace_back("document", TDX_TRY(body_object(document.document)));
    members.emplace_back("theme", TDX_TRY(canonical(document.theme, THEME)));
    members.emplace_back("numbering",
                         TDX_TRY(canonical(document.numbering, NUMBERING_DEFINITIONS)));
    members.emplace_back("settings", TDX_TRY(canonical(document.settings, DOCUMENT_SETTINGS)));
    members.emplace_back("fontTable", TDX_TRY(canonical(document.fontTable, FONT_TABLE)));
    members.emplace_back("relationships",
                         TDX_TRY(canonical_map(document.relationships, [](const Relationship& r) {
                             return canonical(r, RELATIONSHIP);
                         })));
    // Media and chart entries are held through pointers and are dereferenced for conversion.
    members.emplace_back("media",
                         TDX_TRY(canonical_map(document.media, [](const auto& entry) -> Built {
                             return media_object(*entry);
                         })));
    members.emplace_back("charts",
                         TDX_TRY(canonical_map(document.charts, [](const auto& chart) -> Built {
                             return canonical(*chart, CHART);
                         })));
    members.emplace_back("styles", TDX_TRY(canonical(document.styles, STYLE_SHEET)));
    auto story = [](const HeaderFooter& story) { return canonical(story, HEADER_FOOTER); };
    // Headers and footers are keyed by relationship ID and appear only when their lists exist.
    if (document.headerEntries) {
        json::CanonicalMap map;
        for (const HeaderFooterEntry& entry : *document.headerEntries)
            map.members.emplace_back(entry.relId, TDX_TRY(story(entry.story)));
        members.emplace_back("headers", std::move(map));
    }
    if (document.footerEntries) {
        json::CanonicalMap map;
        for (const HeaderFooterEntry& entry : *document.footerEntries)
            map.members.emplace_back(entry.relId, TDX_TRY(story(entry.story)));
        members.emplace_back("footers", std::move(map));
    }
    // The four note lists share one path: each is written under its key only when present.
    const std::pair<const char*, const std::optional<std::vector<Note>>*> notes[] = {
        {"footnotes", &document.footnotes},
        {"endnotes", &document.endnotes},
        {"footnoteSeparators", &document.footnoteSeparators},
        {"endnoteSeparators", &document.endnoteSeparators},
    };
    for (const auto& [key, list] : notes)
        if (*list) members.emplace_back(key, TDX_TRY(canonical_list(**list, NOTE)));
    return CanonicalValue(json::CanonicalObject{std::move(members)});
}

}  // namespace

Built build_canonical_document(const ParsedDocument& document, std::span<const std::byte> input) {
    Members members;
    members.emplace_back("package", TDX_TRY(package_object(document)));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    // The input bytes are copied whole into the envelope, next to the package.
    members.emplace_back("originalBuffer", json::CanonicalBinary{std::vector<std::uint8_t>(
                                               bytes, bytes + input.size())});
    // Template variables and warnings are optional plain string arrays.
    if (document.templateVariables)
        members.emplace_back("templateVariables", text_list(*document.templateVariables));
    if (document.warnings) members.emplace_back("warnings", text_list(*document.warnings));
    return CanonicalValue(json::CanonicalObject{std::move(members)});
}

std::expected<CanonicalTexts, DocxReadError> canonical_texts(const ParsedDocument& document,
                                                             std::span<const std::byte> input) {
    // The envelope is rendered to text once. The Base64 form and the hash both come from that one
    // text, so they always describe the same bytes.
    const CanonicalValue envelope = TDX_TRY(build_canonical_document(document, input));
    auto text = json::canonical_document_text(envelope);
    if (!text) return std::unexpected(encoding_error(text.error()));
    return CanonicalTexts{platform::hash::base64_encode(std::string_view(*text)),
                          platform::hash::sha256_hex(std::string_view(*text))};
}

}  // namespace docx_parse
