/*
 * Codecs for field metadata and note references, plus ChartA11yCodec, which wraps a one-field
 * record codec for chart labels and rewrites one read error.
 */
#include "docx_layout/display_list/content_origin_metadata.hpp"

namespace docx_layout {

namespace json = platform::json;
using Field = FieldMetadata;
using NoteRef = NoteRefMetadata;

constinit const json::RecordCodec<Field, 3> FIELD_METADATA = json::record<Field>(
    "FieldMetadata", json::field<&Field::category>("category", json::STR).left_off(),
    json::field<&Field::type>("type", json::STR).left_off(),
    json::field<&Field::instruction>("instruction", json::STR).left_off());

// The note id is read and written as a signed 64-bit integer.
constinit const json::RecordCodec<NoteRef, 2> NOTE_REF_METADATA = json::record<NoteRef>(
    "NoteRefMetadata", json::field<&NoteRef::kind>("kind", json::STR).left_off(),
    json::field<&NoteRef::id>("id", json::I64).left_off());

namespace {

// Unlike the other records here, label is not declared left_off.
constinit const json::RecordCodec<ChartA11yAttrs, 1> CHART_A11Y_RECORD =
    json::record<ChartA11yAttrs>("ChartA11yAttrs",
                                 json::field<&ChartA11yAttrs::label>("label", json::STR));

}  // namespace

constinit const ChartA11yCodec CHART_A11Y;

std::expected<void, json::Error> ChartA11yCodec::read(json::Source& source,
                                                      ChartA11yAttrs& out) const {
    auto read = CHART_A11Y_RECORD.read(source, out);
    if (read) return read;
    // Only an empty array misses the one field in array form.
    json::Error error = std::move(read).error();
    const std::string singular = CHART_A11Y_RECORD.shape().expecting_elements();
    if (error.detail == json::invalid_length(0, singular).detail)
        error.detail = json::invalid_length(0, singular + "s").detail;
    return std::unexpected(std::move(error));
}

json::Value ChartA11yCodec::to_value(const ChartA11yAttrs& value) const {
    // Values and writes go straight to the inner record codec; only reading adds the error
    // rewrite.
    return CHART_A11Y_RECORD.to_value(value);
}

void ChartA11yCodec::write(json::TextWriter& writer, const ChartA11yAttrs& value) const {
    CHART_A11Y_RECORD.write(writer, value);
}

}  // namespace docx_layout
