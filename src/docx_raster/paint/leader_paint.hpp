#pragma once
// Tab leaders: a text primitive whose metadata carries a leader row is
// painted as that row instead of its text, the leader glyph shaped once and
// painted as copies at a fixed step.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "docx_layout/display_list/leader_glyphs.hpp"
#include "docx_layout/display_list/text_primitives.hpp"
#include "docx_raster/errors/raster_error.hpp"
#include "docx_raster/fonts/css_font.hpp"
#include "docx_raster/paint/text_paint.hpp"

namespace docx_raster {

// The leader text shaped once: runs of glyphs, each with the face that
// shaped it, in painting order.
struct LeaderShape {
    struct Run {
        ooxml_text::FontId font = 0;
        std::vector<ooxml_text::ShapedGlyph> glyphs;
    };
    std::vector<Run> runs;
    float size = 0.0f;
};

// The row of `leader` for `run`, whose font, colour (with the alpha) and
// transform the row starts from. A missing or non-positive advance paints
// nothing.
std::expected<void, RasterError> paint_leader_glyphs(TextPaintContext& context,
                                                     const docx_layout::TextRunPrimitive& run,
                                                     const docx_layout::LeaderGlyphMetadata& leader,
                                                     const CssFont& font,
                                                     const platform::canvas::Rgba& color,
                                                     const platform::canvas::Transform& transform);

struct LeaderShapeRequest {
    std::string_view glyph;
    std::string_view face_key;
    bool rtl = false;
    std::uint64_t count = 0;
    std::optional<ooxml_text::FontId> font_id;
    float size = 0.0f;
};

// With a face id the whole text is shaped with it; otherwise face by face
// along the key's chain. The glyphs beyond the text's characters are
// counted once a copy.
std::expected<LeaderShape, RasterError> shape_leader_glyph(const PaintResources& resources,
                                                           RenderBudget& budget,
                                                           const LeaderShapeRequest& request);

}  // namespace docx_raster
