/*
 * Defines the JSON codecs for small records used across the model: a revision stamp, a table row's
 * or cell's structural change, a single kept attribute, attributes kept per element, and wrapper
 * spans. The structural change nests the stamp codec, while both the kept-attribute list and the
 * wrapper span nest the single-attribute codec. The last two are marked objects only. A wrapper
 * span may omit level, attributes and properties, and an empty attribute list is left out on
 * write.
 */
#include "docx_parse/model_json/change_stamps_json.hpp"

namespace docx_parse {

namespace json = platform::json;

using Stamp = TrackedChangeInfo;
// Author and date use the arena text codec, matching the stamp's arena-held texts. The id is a
// floating-point number.
constinit const json::RecordCodec<Stamp, 3> TRACKED_CHANGE_INFO = json::record<Stamp>(
    "TrackedChangeInfo", json::field<&Stamp::id>("id", json::F64),
    json::field<&Stamp::author>("author", json::ARENA_STR),
    json::field<&Stamp::date>("date", json::ARENA_STR));

using Structural = TableStructuralChangeInfo;
// The type, vMerge and vMergeOrig fields stay plain text, and info nests the stamp codec above.
constinit const json::RecordCodec<Structural, 4> TABLE_STRUCTURAL_CHANGE_INFO =
    json::record<Structural>("TableStructuralChangeInfo",
                             json::field<&Structural::type>("type", json::STR),
                             json::field<&Structural::info>("info", TRACKED_CHANGE_INFO),
                             json::field<&Structural::vMerge>("vMerge", json::STR),
                             json::field<&Structural::vMergeOrig>("vMergeOrig", json::STR));

// Name, then value, both as text.
constinit const json::RecordCodec<RawAttribute, 2> RAW_ATTRIBUTE =
    json::record<RawAttribute>("RawAttribute", json::field<&RawAttribute::name>("name", json::STR),
                               json::field<&RawAttribute::value>("value", json::STR));

// This system's own record: objects only.
constinit const json::RecordCodec<KeptAttributes, 2> KEPT_ATTRIBUTES =
    json::record<KeptAttributes>(
        "KeptAttributes", json::field<&KeptAttributes::element>("element", json::STR),
        json::field<&KeptAttributes::attributes>("attributes", RAW_ATTRIBUTE))
        .objects_only();

// This system's own record: objects only.
constinit const json::RecordCodec<WrapperSpan, 7> WRAPPER_SPAN =
    json::record<WrapperSpan>(
        "WrapperSpan", json::field<&WrapperSpan::first>("first", json::U32),
        json::field<&WrapperSpan::count>("count", json::U32),
        json::field<&WrapperSpan::level>("level", json::U32).defaulted(),
        json::field<&WrapperSpan::name>("name", json::STR),
        json::field<&WrapperSpan::attributes>("attributes", RAW_ATTRIBUTE).defaulted().omit_empty(),
        json::field<&WrapperSpan::properties>("properties", json::STR).defaulted(),
        json::field<&WrapperSpan::content>("content", json::STR))
        .objects_only();

}  // namespace docx_parse
