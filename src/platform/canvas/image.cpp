/*
 * Moves pixels between packed premultiplied RGBA bytes and cairo ARGB32 image surfaces, and draws
 * an Image onto a Canvas. An Image keeps its surface in a shared Pixels block, so copies refer to
 * the same pixels. draw_image clips to the picture's rectangle under the transform. For nearest
 * sampling it then lets cairo sample through the inverse matrix; otherwise it resamples with
 * BicubicSampler into a temporary strip surface, which it paints with the opacity one strip at a
 * time.
 */
#include "platform/canvas/image.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/canvas/canvas_handles.hpp"
#include "platform/canvas/image_sampler.hpp"

namespace platform::canvas {

struct Image::Pixels {
    SurfaceHandle surface;
};

// ARGB32 keeps each pixel as a native-endian 32-bit word with alpha in the top byte, then red,
// green and blue. Copying into a uint32 with memcpy keeps this independent of byte order. Example:
// 0x80402010 comes out as R 0x40, G 0x20, B 0x10, A 0x80. Rows lie stride bytes apart, which can
// be more than width*4.
std::vector<std::uint8_t> read_premultiplied_rgba(cairo_surface_t* surface, std::uint32_t width,
                                                  std::uint32_t height) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> out(std::size_t{width} * height * 4);
    std::uint8_t* to = out.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = data + std::size_t(y) * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, row + x * 4, 4);
            *to++ = static_cast<std::uint8_t>(pixel >> 16);
            *to++ = static_cast<std::uint8_t>(pixel >> 8);
            *to++ = static_cast<std::uint8_t>(pixel);
            *to++ = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
    return out;
}

std::expected<Image, std::string> Image::from_premultiplied_rgba(
    std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba) {
    // Example: width 2 and height 3 need exactly 24 bytes; any other length is refused with the
    // invalid-size message.
    if (width == 0 || height == 0 || width > 32767 || height > 32767 ||
        rgba.size() != std::size_t{width} * height * 4)
        return std::unexpected(cairo_status_to_string(CAIRO_STATUS_INVALID_SIZE));
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                     static_cast<int>(height)));
    if (const auto status = cairo_surface_status(surface.get()))
        return std::unexpected(cairo_status_to_string(status));
    // Flushing before writing into the surface memory directly, and calling mark_dirty afterwards,
    // keep cairo's view of the pixels current.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::uint8_t* from = rgba.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = data + std::size_t(y) * stride;
        for (std::uint32_t x = 0; x < width; ++x, from += 4) {
            // The same word layout as the reader's, built in reverse, so converting in and then
            // back out gives the same bytes.
            const std::uint32_t pixel = std::uint32_t{from[3]} << 24 |
                                        std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 |
                                        from[2];
            std::memcpy(row + x * 4, &pixel, 4);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    Image image;
    image.pixels_ = std::make_shared<Pixels>(Pixels{std::move(surface)});
    image.width_ = width;
    image.height_ = height;
    return image;
}

std::vector<std::uint8_t> Image::premultiplied_rgba() const {
    if (!pixels_) return {};
    return read_premultiplied_rgba(pixels_->surface.get(), width_, height_);
}

namespace {

// Rows resampled at a time: the strip is all the extra memory a draw needs.
constexpr int SAMPLED_ROWS = 64;

}  // namespace

void Canvas::draw_image(const Image& image, const Transform& transform, float opacity,
                        Sampling sampling) {
    if (image.empty()) return;
    // A NaN opacity counts as 0, and a zero opacity returns before any work.
    const float alpha = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
    if (alpha == 0.0f) return;
    const auto inverse = invert(transform);
    // The inverse serves both as the nearest-sampling pattern matrix and as the sampler's map from
    // page to picture, so a transform that cannot be inverted paints nothing.
    if (!inverse) return;
    // The picture's own rectangle, in its pixels, is the area painted.
    PathBuilder builder;
    const auto w = static_cast<float>(image.width());
    const auto h = static_cast<float>(image.height());
    builder.move_to(0, 0);
    builder.line_to(w, 0);
    builder.line_to(w, h);
    builder.line_to(0, h);
    builder.close();
    const auto area = std::move(builder).finish();
    cairo_t* cr = handles_->context.get();
    // Every exit path after this must call cairo_restore to drop the clip set below.
    cairo_save(cr);
    if (!area || !handles_->append_device_area(*area, transform)) {
        cairo_restore(cr);
        return;
    }
    cairo_clip(cr);
    cairo_surface_t* pixels = image.pixels_->surface.get();
    if (sampling == Sampling::Nearest) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, inverse->sx, inverse->ky, inverse->kx, inverse->sy, inverse->tx,
                          inverse->ty);
        // The inverse maps page pixels to picture pixels. Padding repeats the edge pixels, so the
        // anti-aliased border samples the picture and not transparency.
        cairo_pattern_set_matrix(pattern, &matrix);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        cairo_set_source(cr, pattern);
        cairo_pattern_destroy(pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
        return;
    }

    // Only the pixels the clip leaves are resampled, a strip at a time.
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    // Example: clip extents of (-3.2, 10.5) to (50.7, 20) on a 40x40 pixmap give columns 0..40 and
    // rows 10..20.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    const int left = std::max(0, static_cast<int>(std::floor(cx0)));
    const int top = std::max(0, static_cast<int>(std::floor(cy0)));
    const int right =
        std::min<int>(static_cast<int>(handles_->width), static_cast<int>(std::ceil(cx1)));
    const int bottom =
        std::min<int>(static_cast<int>(handles_->height), static_cast<int>(std::ceil(cy1)));
    if (left >= right || top >= bottom) {
        cairo_restore(cr);
        return;
    }
    cairo_surface_flush(pixels);
    const sampling::PixelView view{
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(pixels)),
        static_cast<int>(image.width()), static_cast<int>(image.height()),
        static_cast<std::size_t>(cairo_image_surface_get_stride(pixels)) / 4};
    // Picture pixels one page pixel spans along each picture axis.
    const double span_x = std::hypot(inverse->sx, inverse->ky);
    const double span_y = std::hypot(inverse->kx, inverse->sy);
    const sampling::BicubicSampler sampler(view, {*inverse, span_x, span_y}, left, top, right,
                                           bottom);
    // One strip of at most 64 rows serves every pass. The last pass may fill fewer rows, and its
    // clip rectangle keeps the unused rows from painting.
    SurfaceHandle strip(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left,
                                                   std::min(SAMPLED_ROWS, bottom - top)));
    if (cairo_surface_status(strip.get()) != CAIRO_STATUS_SUCCESS) {
        cairo_restore(cr);
        return;
    }
    const auto strip_stride =
        static_cast<std::size_t>(cairo_image_surface_get_stride(strip.get())) / 4;
    for (int row = top; row < bottom; row += SAMPLED_ROWS) {
        const int rows = std::min(SAMPLED_ROWS, bottom - row);
        // Flushed before the sampler writes its memory and marked dirty afterwards, so cairo reads
        // the new rows.
        cairo_surface_flush(strip.get());
        sampler.fill_rows(
            row, rows, reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(strip.get())),
            strip_stride);
        cairo_surface_mark_dirty(strip.get());
        cairo_save(cr);
        cairo_rectangle(cr, left, row, right - left, rows);
        cairo_clip(cr);
        cairo_set_source_surface(cr, strip.get(), left, row);
        // Strip pixels line up one to one with page pixels, so nearest sampling copies them
        // unchanged.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

}  // namespace platform::canvas
