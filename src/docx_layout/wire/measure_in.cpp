/*
 * Defines the codecs for the measure records: PARAGRAPH_EXTENT_IN reads each line through LINE_IN,
 * and TEXT_BOX_EXTENT_IN reads each inner paragraph through PARAGRAPH_EXTENT_IN, so a text box
 * measure holds lines two levels down.
 */
#include "docx_layout/wire/measure_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Lines come first, so the array form is [lines, totalHeight]; for example, [[], 0] is a paragraph
// with no lines and no height.
constinit const json::RecordCodec<ParagraphExtentIn, 2> PARAGRAPH_EXTENT_IN =
    json::record<ParagraphExtentIn>(
        "ParagraphExtentIn", json::field<&ParagraphExtentIn::lines>("lines", LINE_IN).defaulted(),
        json::field<&ParagraphExtentIn::total_height>("totalHeight", json::F64).defaulted());

// BOX_EXTENT_IN and IMAGE_EXTENT_IN read the same two keys, in the same order, into separate
// types.
constinit const json::RecordCodec<BoxExtentIn, 2> BOX_EXTENT_IN = json::record<BoxExtentIn>(
    "BoxExtentIn", json::field<&BoxExtentIn::width>("width", json::F64).defaulted(),
    json::field<&BoxExtentIn::height>("height", json::F64).defaulted());

constinit const json::RecordCodec<ImageExtentIn, 2> IMAGE_EXTENT_IN = json::record<ImageExtentIn>(
    "ImageExtentIn", json::field<&ImageExtentIn::width>("width", json::F64).defaulted(),
    json::field<&ImageExtentIn::height>("height", json::F64).defaulted());

constinit const json::RecordCodec<TextBoxExtentIn, 3> TEXT_BOX_EXTENT_IN =
    json::record<TextBoxExtentIn>(
        "TextBoxExtentIn", json::field<&TextBoxExtentIn::width>("width", json::F64).defaulted(),
        json::field<&TextBoxExtentIn::height>("height", json::F64).defaulted(),
        json::field<&TextBoxExtentIn::inner_measures>("innerMeasures", PARAGRAPH_EXTENT_IN)
            .defaulted());

}  // namespace docx_layout
