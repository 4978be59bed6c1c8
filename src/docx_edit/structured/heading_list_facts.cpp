/*
 * Defines the JSON codecs for a heading's outline level and its source, and for a list item's
 * numbering facts. The four outline-source records are private to this file. Other code reaches
 * them only as the alternatives of OUTLINE_SOURCE, which HEADING_INFO nests under its "source"
 * field.
 */
#include "docx_edit/structured/heading_list_facts.hpp"

#include "docx_edit/structured/record_codecs.hpp"

namespace docx_edit::records {
namespace {

// Sources that hold no data carry only their name and the shared "struct variant" prefix. The two
// style-based sources add a "styleId" string.
constexpr auto DIRECT =
    json::record<DirectOutline>("OutlineSource::Direct").with_prefix("struct variant");
constexpr auto STYLE =
    json::record<StyleOutline>("OutlineSource::Style",
                               json::field<&StyleOutline::style_id>("styleId", json::STR))
        .with_prefix("struct variant");
constexpr auto DOCUMENT_DEFAULT =
    json::record<DocumentDefaultOutline>("OutlineSource::DocumentDefault")
        .with_prefix("struct variant");
constexpr auto BUILTIN_STYLE_ID =
    json::record<BuiltinStyleIdOutline>(
        "OutlineSource::BuiltinStyleId",
        json::field<&BuiltinStyleIdOutline::style_id>("styleId", json::STR))
        .with_prefix("struct variant");

}  // namespace

// The tag key is "kind", and the four alts follow the order of OutlineSource's alternatives. The 4
// in the type is their count.
constexpr json::UnionCodec<OutlineSource, 4> OUTLINE_SOURCE = json::tagged<OutlineSource>(
    "OutlineSource", "kind", json::alt("direct", DIRECT), json::alt("style", STYLE),
    json::alt("documentDefault", DOCUMENT_DEFAULT), json::alt("builtinStyleId", BUILTIN_STYLE_ID));

constexpr json::RecordCodec<HeadingInfo, 2> HEADING_INFO = json::record<HeadingInfo>(
    "HeadingInfo", json::field<&HeadingInfo::outline_level>("outlineLevel", json::U8),
    json::field<&HeadingInfo::source>("source", OUTLINE_SOURCE));

// Only the two optional members, abstractNumId and marker, use null_when_absent. The suffix goes
// through the LIST_SUFFIX name codec.
constexpr json::RecordCodec<ListInfo, 7> LIST_INFO = json::record<ListInfo>(
    "ListInfo", json::field<&ListInfo::num_id>("numId", json::STR),
    json::field<&ListInfo::abstract_num_id>("abstractNumId", json::STR).null_when_absent(),
    json::field<&ListInfo::level>("level", json::U8),
    json::field<&ListInfo::format>("format", json::STR),
    json::field<&ListInfo::marker>("marker", json::STR).null_when_absent(),
    json::field<&ListInfo::suffix>("suffix", LIST_SUFFIX),
    json::field<&ListInfo::marker_hidden>("markerHidden", json::BOOL));

}  // namespace docx_edit::records
