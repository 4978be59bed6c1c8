/*
 * Writes the thirteen "list..." keys of a paragraph mark from its list rendering, read either from
 * the JSON form or from the parsed record. Both paths use one table that pairs each mark key with
 * its source name and a rule for which values are kept, so both paths judge values the same way.
 * The record path finds each source field once in the rendering's record shape and turns its value
 * into JSON before the rule is applied. A value that the rule turns to null is not written.
 */
#include <array>
#include <cmath>
#include <string_view>

#include "docx_edit/seed/paragraph_attribute_parts.hpp"
#include "docx_parse/model_json/numbering_json.hpp"
#include "platform/json/record.hpp"

namespace docx_edit::seed {

namespace {

// How a source value is kept: Copy keeps any present value, CopyTruthy only a truthy one,
// CopyNonEmptyText only a non-empty string, and FloatNonZero only a finite non-zero number,
// rewritten as a double.
enum class ListRule { Copy, CopyTruthy, CopyNonEmptyText, FloatNonZero };

struct ListKey {
    std::uint8_t attribute;
    std::string_view source;
    ListRule rule;
};

// The order of this table is the order of list_fields' array, so index k names the same key in
// both. Each attribute is a compile-time slot, so a misspelt mark key fails to build.
constexpr ListKey LIST_KEYS[] = {
    {paragraph_key("listNumFmt"), "numFmt", ListRule::Copy},
    {paragraph_key("listIsBullet"), "isBullet", ListRule::Copy},
    {paragraph_key("listMarker"), "marker", ListRule::Copy},
    {paragraph_key("listMarkerHidden"), "markerHidden", ListRule::CopyTruthy},
    {paragraph_key("listMarkerFontFamily"), "markerFontFamily", ListRule::CopyNonEmptyText},
    {paragraph_key("listMarkerFontSize"), "markerFontSize", ListRule::FloatNonZero},
    {paragraph_key("listMarkerBold"), "markerBold", ListRule::Copy},
    {paragraph_key("listMarkerItalic"), "markerItalic", ListRule::Copy},
    {paragraph_key("listMarkerColor"), "markerColor", ListRule::Copy},
    {paragraph_key("listMarkerSuffix"), "markerSuffix", ListRule::CopyNonEmptyText},
    {paragraph_key("listLevelNumFmts"), "levelNumFmts", ListRule::CopyTruthy},
    {paragraph_key("listAbstractNumId"), "abstractNumId", ListRule::Copy},
    {paragraph_key("listStartOverride"), "startOverride", ListRule::Copy},
};

// The list rendering's field under each source key, found once.
const auto& list_fields() {
    // Built once on first use and kept afterwards; a function-local static is initialised only
    // once, even under threads.
    static const auto fields = [] {
        std::array<const platform::json::FieldDesc*, std::size(LIST_KEYS)> found{};
        const platform::json::RecordShape shape = docx_parse::LIST_RENDERING.shape();
        for (std::size_t k = 0; k < found.size(); ++k)
            found[k] = platform::json::field_of(shape, LIST_KEYS[k].source);
        return found;
    }();
    return fields;
}

// A missing source gives null, which callers take as "leave the key out". For example, a
// markerFontSize of 0 or NaN gives null and no listMarkerFontSize key, while 10.5 is written as
// 10.5.
JsonValue list_value(const JsonValue* source, ListRule rule) {
    if (!source) return {};
    switch (rule) {
        case ListRule::Copy:
            return *source;
        case ListRule::CopyTruthy:
            return truthy(source) ? *source : JsonValue();
        case ListRule::CopyNonEmptyText:
            return source->is_string() && !source->as_string().empty() ? *source : JsonValue();
        case ListRule::FloatNonZero: {
            if (!source->is_number()) return {};
            const double size = source->to_double();
            return size != 0.0 && std::isfinite(size) ? JsonValue(size) : JsonValue();
        }
    }
    // Reached only when the rule holds a value outside the enumeration.
    return {};
}

}  // namespace

void write_list_marker_keys(ParagraphKeys& out, const JsonValue* list_rendering) {
    const JsonValue* list =
        list_rendering && list_rendering->is_object() ? list_rendering : nullptr;
    // A null value is left out: most paragraphs are no list items, and
    // their keys are not made only to be dropped.
    if (!list) return;
    // Each entry is looked up by its source name, and a member of any kind goes to its rule. A
    // numeric "marker" under Copy is therefore still written.
    for (const ListKey& key : LIST_KEYS)
        if (JsonValue value = list_value(member(list, key.source), key.rule); !value.is_null())
            out.put(key.attribute, json_to_attribute_value(std::move(value)));
}

// The record form does the same as the JSON form: a missing rendering writes nothing.
void write_list_marker_keys(ParagraphKeys& out, const docx_parse::ListRendering* list_rendering) {
    if (!list_rendering) return;
    const auto& fields = list_fields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // When the record holds nothing for a field, ptr gives null and list_value returns null,
        // so no key is written.
        const std::optional<JsonValue> source =
            platform::json::field_to_value(*fields[k], list_rendering);
        if (JsonValue value = list_value(ptr(source), LIST_KEYS[k].rule); !value.is_null())
            out.put(LIST_KEYS[k].attribute, json_to_attribute_value(std::move(value)));
    }
}

}  // namespace docx_edit::seed
