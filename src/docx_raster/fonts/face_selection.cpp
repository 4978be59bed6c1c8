#include "docx_raster/fonts/face_selection.hpp"

#include "platform/core/utf8.hpp"

namespace docx_raster {

std::expected<std::span<const ooxml_text::FontId>, RasterError> font_chain(const FaceMap& faces,
                                                                           std::string_view key) {
    const auto entry = faces.find(std::string(key));
    if (entry == faces.end())
        return std::unexpected(RasterError::refusal("missing font chain for `{}`", key));
    if (entry->second.empty())
        return std::unexpected(RasterError::refusal("font chain `{}` is empty", key));
    return std::span<const ooxml_text::FontId>(entry->second);
}

std::vector<FaceSegment> split_by_face(const ooxml_text::FontStore& store,
                                       std::span<const ooxml_text::FontId> chain,
                                       std::string_view text) {
    std::vector<FaceSegment> segments;
    if (chain.empty()) return segments;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = platform::next_scalar(text, pos);
        const ooxml_text::FontId font =
            store.glyph_for_char_in_chain(chain, c).value_or(chain.back());
        if (!segments.empty() && segments.back().font == font) {
            segments.back().end = pos;
            continue;
        }
        segments.push_back({start, pos, font});
    }
    return segments;
}

}  // namespace docx_raster
