/*
 * Builds the kind-tagged codecs for blocks and measures, wraps each so a BlockIn or MeasureIn is
 * read and written through its kind member, and pairs the two in MEASURED_BLOCK_IN.
 */
#include "docx_layout/wire/block_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// Alternatives follow the variant's order, which wire_tags.hpp's order matches, with
// unsupported_alt last to match Unsupported at the variant's end.
constinit const BlockInKindCodec BLOCK_IN_KINDS =
    json::tagged<BlockInKind>("BlockIn", KIND_KEY,  //
                              json::alt(PARAGRAPH_KIND, PARAGRAPH_BLOCK_IN),  //
                              json::alt(TABLE_KIND, TABLE_BLOCK_IN),          //
                              json::alt(IMAGE_KIND, IMAGE_BLOCK_IN),          //
                              json::alt(TEXT_BOX_KIND, TEXT_BOX_BLOCK_IN),    //
                              json::alt(SHAPE_KIND, SHAPE_BLOCK_IN),          //
                              json::alt(CHART_KIND, CHART_BLOCK_IN),          //
                              unsupported_alt());

constinit const BlockInCodec BLOCK_IN = json::through_member<&BlockIn::kind>(BLOCK_IN_KINDS);

// Shapes and charts both map to BOX_EXTENT_IN, at variant positions 4 and 5; since those two hold
// the same type, the alternative's index, not its type, keeps a shape measure apart from a chart
// measure.
constinit const MeasureInKindCodec MEASURE_IN_KINDS =
    json::tagged<MeasureInKind>("MeasureIn", KIND_KEY,  //
                                json::alt(PARAGRAPH_KIND, PARAGRAPH_EXTENT_IN),
                                json::alt(TABLE_KIND, TABLE_EXTENT_IN),
                                json::alt(IMAGE_KIND, IMAGE_EXTENT_IN),
                                json::alt(TEXT_BOX_KIND, TEXT_BOX_EXTENT_IN),
                                json::alt(SHAPE_KIND, BOX_EXTENT_IN),
                                json::alt(CHART_KIND, BOX_EXTENT_IN), unsupported_alt());

constinit const MeasureInCodec MEASURE_IN =
    json::through_member<&MeasureIn::kind>(MEASURE_IN_KINDS);

constinit const json::RecordCodec<MeasuredBlockIn, 2> MEASURED_BLOCK_IN =
    json::record<MeasuredBlockIn>("MeasuredBlockIn",
                                  json::field<&MeasuredBlockIn::block>("block", BLOCK_IN),
                                  json::field<&MeasuredBlockIn::measure>("measure", MEASURE_IN));

}  // namespace docx_layout
