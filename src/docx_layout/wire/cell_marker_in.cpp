#include "docx_layout/wire/cell_marker_in.hpp"

namespace docx_layout {

namespace json = platform::json;

// The kind is the display list's word for a structural change (ins, del,
// merge), read the same way: a word, or a map whose single key is the word.
constinit const json::RecordCodec<CellMarkerIn, 2> CELL_MARKER_IN = json::record<CellMarkerIn>(
    "CellMarkerIn", json::field<&CellMarkerIn::kind>("kind", STRUCTURAL_REVISION_KIND),
    json::field<&CellMarkerIn::info>("info", REVISION_INFO_IN));

}  // namespace docx_layout
