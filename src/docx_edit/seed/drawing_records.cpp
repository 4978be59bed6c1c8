#include "docx_edit/seed/drawing_records.hpp"

namespace docx_edit::seed {

// Placeholders until pictures and charts are seeded with their sizes: the
// item is still made, so nothing is dropped and offsets stay right.
AttributeMap image_record(const JsonValue& image) {
    (void)image;
    return {};
}

AttributeMap chart_record(const JsonValue& chart, const JsonTextMap& text_map) {
    (void)chart;
    (void)text_map;
    return {};
}

}  // namespace docx_edit::seed
