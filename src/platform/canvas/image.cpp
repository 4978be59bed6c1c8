#include "platform/canvas/image.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/canvas/canvas_handles.hpp"

namespace platform::canvas {

struct Image::Pixels {
    SurfaceHandle surface;
};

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
    if (width == 0 || height == 0 || width > 32767 || height > 32767 ||
        rgba.size() != std::size_t{width} * height * 4)
        return std::unexpected(cairo_status_to_string(CAIRO_STATUS_INVALID_SIZE));
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                     static_cast<int>(height)));
    if (const auto status = cairo_surface_status(surface.get()))
        return std::unexpected(cairo_status_to_string(status));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const std::uint8_t* from = rgba.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = data + std::size_t(y) * stride;
        for (std::uint32_t x = 0; x < width; ++x, from += 4) {
            const std::uint32_t pixel = std::uint32_t{from[3]} << 24 | std::uint32_t{from[0]} << 16 |
                                        std::uint32_t{from[1]} << 8 | from[2];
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

void Canvas::draw_image(const Image& image, const Transform& transform, float opacity,
                        Sampling sampling) {
    if (image.empty()) return;
    const float alpha = std::isnan(opacity) ? 0.0f : std::clamp(opacity, 0.0f, 1.0f);
    if (alpha == 0.0f) return;
    const auto inverse = invert(transform);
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
    cairo_save(cr);
    if (!area || !handles_->append_device_area(*area, transform)) {
        cairo_restore(cr);
        return;
    }
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.pixels_->surface.get());
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, inverse->sx, inverse->ky, inverse->kx, inverse->sy, inverse->tx,
                      inverse->ty);
    cairo_pattern_set_matrix(pattern, &matrix);
    // Padding keeps the edge pixels whole; the clip above cuts them.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // The library has no filter named bicubic: its best filter samples
    // with a Catmull-Rom cubic (a box once shrinking past sixteen times).
    cairo_pattern_set_filter(pattern, sampling == Sampling::Bicubic ? CAIRO_FILTER_BEST
                                                                    : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace platform::canvas
