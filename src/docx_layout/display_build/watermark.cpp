// Watermarks. A text's size is fitted to the page's text width when none
// is given, from an average glyph width, since the build measures no text;
// a picture keeps its own size, or takes three quarters of the text width.

#include "docx_layout/display_build/watermark.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/units.hpp"
#include "platform/core/utf8.hpp"
#include "platform/json/text_writer.hpp"
#include "platform/unicode/white_space.hpp"

namespace docx_layout {

namespace {

// Longer text is cut to its first 2048 scalars before it is sized and shown.
constexpr std::size_t WATERMARK_MAX_CHARS = 2048;
// The text's width is estimated as size × scalar count × 0.62.
constexpr double WATERMARK_GLYPH_WIDTH = 0.62;  // of the size, an average bold glyph
constexpr double WATERMARK_MIN_SIZE = 24;
constexpr double WATERMARK_MAX_SIZE = 180;

// Writes the size through the DISPLAY_NUMBER codec, so the CSS font string spells the number the
// way the display list does.
std::string watermark_number_text(const DisplayNumber& number) {
    platform::json::TextWriter writer;
    DISPLAY_NUMBER.write(writer, number);
    return std::move(writer).take();
}

// A whole pixel count from EMU, when it is a usable size.
std::optional<double> watermark_pixels(const std::optional<double>& emu) {
    if (!emu) return std::nullopt;
    // Divides by EMU per pixel and rounds; a zero, negative or non-finite result gives none, and
    // callers fall back to a default.
    double px = std::round(*emu / platform::EMU_PER_PIXEL);
    if (!std::isfinite(px) || px <= 0) return std::nullopt;
    return px;
}

double watermark_text_width_room(const PageIn& page) {
    return page.size.w - page.margins.left - page.margins.right;
}

}  // namespace

std::optional<TextRunPrimitive> text_watermark(const TextWatermarkIn& watermark,
                                               const PageIn& page) {
    if (watermark.text.empty()) return std::nullopt;
    // Scalars are counted after trimming Unicode space, with at least one, so text made only of
    // space still divides safely.
    std::string_view shown = platform::first_scalars(watermark.text, WATERMARK_MAX_CHARS);
    double chars = static_cast<double>(std::max<std::size_t>(
        platform::scalar_count(platform::unicode::trim_unicode_space(shown)), 1));
    bool diagonal = watermark.layout == "diagonal";

    double size = 0;
    // Points become pixels by ×96/72, so 36pt gives 48px; a non-finite or non-positive result
    // falls through to fitting.
    if (watermark.font_size && std::isfinite(*watermark.font_size * 96.0 / 72.0) &&
        *watermark.font_size * 96.0 / 72.0 > 0) {
        size = *watermark.font_size * 96.0 / 72.0;
    } else {
        // With 624px of room, "DRAFT" gives 624 / (5 × 0.62) ≈ 201, which is clamped to 180; a
        // diagonal layout gets 1.3 times the room.
        double room = watermark_text_width_room(page) * (diagonal ? 1.3 : 1.0);
        size = std::clamp(room / (chars * WATERMARK_GLYPH_WIDTH), WATERMARK_MIN_SIZE,
                          WATERMARK_MAX_SIZE);
    }
    double width = size * chars * WATERMARK_GLYPH_WIDTH;

    TextRunPrimitive text;
    text.text = std::string(shown);
    text.x = round3_number((page.size.w - width) / 2);
    // The baseline is placed 0.2 × size below the page's vertical middle, and the text is centred
    // across the page by the estimated width.
    text.baseline_y = round3_number(page.size.h * 0.5 + size * 0.2);
    text.width = round3_number(width);
    text.font = "700 " + watermark_number_text(round3_number(size)) + "px " +
                watermark.font.value_or("Calibri") + ", sans-serif";
    text.color = watermark.color.value_or("#C0C0C0");
    // Opacity is 0.5 when semitransparent and 0.85 otherwise.
    text.opacity = round3_number(watermark.semitransparent.value_or(false) ? 0.5 : 0.85);
    if (diagonal) text.rotation_deg = round3_number(-45);
    text.metadata.decorative = watermark.decorative.value_or(true);
    return text;
}

std::optional<ImagePrimitive> picture_watermark(const PictureWatermarkIn& watermark,
                                                const PageIn& page) {
    // A data URL given empty still wins over a relationship: it hides it.
    const std::optional<std::string>& source =
        watermark.data_url ? watermark.data_url : watermark.rel_id;
    if (!source || source->empty()) return std::nullopt;
    // The width defaults to three quarters of the text width and the height to the width, so a
    // picture with neither size comes out square before scaling.
    double base_width =
        watermark_pixels(watermark.width_emu).value_or(0.75 * watermark_text_width_room(page));
    double base_height = watermark_pixels(watermark.height_emu).value_or(base_width);
    // A missing, non-finite or non-positive scale counts as 1.
    double scale = watermark.scale && std::isfinite(*watermark.scale) && *watermark.scale > 0
                       ? *watermark.scale
                       : 1.0;
    double width = base_width * scale;
    double height = base_height * scale;

    ImagePrimitive image;
    image.rel_id = *source;
    image.x = round3_number((page.size.w - width) / 2);
    image.y = round3_number((page.size.h - height) / 2);
    image.w = round3_number(width);
    image.h = round3_number(height);
    // Washout adds a brightness and contrast filter and halves the opacity.
    if (watermark.washout.value_or(false)) {
        image.filter = "brightness(1.4) contrast(0.4)";
        image.opacity = round3_number(0.5);
    }
    image.decorative = watermark.decorative.value_or(true);
    return image;
}

std::optional<Primitive> build_watermark(const WatermarkIn& watermark, const PageIn& page) {
    // A text watermark or a picture watermark gives at most one primitive.
    if (const auto* text = std::get_if<TextWatermarkIn>(&watermark)) {
        if (auto primitive = text_watermark(*text, page)) return Primitive{std::move(*primitive)};
        return std::nullopt;
    }
    if (auto primitive = picture_watermark(std::get<PictureWatermarkIn>(watermark), page))
        return Primitive{std::move(*primitive)};
    return std::nullopt;
}

}  // namespace docx_layout
