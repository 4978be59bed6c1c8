/*
 * Finds the font chain filed under a face key and returns it as a span over the map's own vector.
 * The span is valid only while that map entry stays unchanged.
 */
#include "docx_raster/fonts/face_selection.hpp"

#include "platform/core/utf8.hpp"

namespace docx_raster {

std::expected<std::span<const ooxml_text::FontId>, RasterError> font_chain(const FaceMap& faces,
                                                                           std::string_view key) {
    // The map is keyed by std::string, so the view is copied into a string for the lookup.
    const auto entry = faces.find(std::string(key));
    if (entry == faces.end())
        return std::unexpected(RasterError::refusal("missing font chain for `{}`", key));
    if (entry->second.empty())
        return std::unexpected(RasterError::refusal("font chain `{}` is empty", key));
    return std::span<const ooxml_text::FontId>(entry->second);
}


}  // namespace docx_raster
