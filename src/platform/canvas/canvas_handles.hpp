#pragma once
// The library's handles behind a Canvas and the helpers its painting
// functions share. Inside the canvas only.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/canvas/canvas.hpp"
#include "platform/canvas/path_cut.hpp"

namespace platform::canvas {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const noexcept { cairo_destroy(context); }
};
using SurfaceHandle = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct Canvas::Handles {
    SurfaceHandle surface;
    std::unique_ptr<cairo_t, ContextDeleter> context;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<PointF> transformed;  // points in pixels, reused between calls

    RectF cut_box(float margin) const {
        return {-margin, -margin, static_cast<float>(width) + margin,
                static_cast<float>(height) + margin};
    }
    bool misses_pixmap(const RectF& r) const {
        return !(r.right >= -1.0f && r.bottom >= -1.0f && r.left <= width + 1.0f &&
                 r.top <= height + 1.0f);
    }

    // `pattern_matrix` maps the current user space to the gradient's.
    void set_source(const Paint& paint, const cairo_matrix_t* pattern_matrix);
    // For geometry handed over in pixels: a gradient is placed by the
    // transform its path was drawn with; false when that cannot be undone.
    bool set_device_source(const Paint& paint, const Transform& transform);

    void append_path(const Path& path, std::span<const PointF> points);
    void append_polyline(const cut::Polyline& line);
    void append_cut_area(const Path& path, std::span<const PointF> points);
    // The path in pixels as the current path, cut when it reaches too far;
    // false (and no path) when it misses the pixmap or is not finite.
    bool append_device_area(const Path& path, const Transform& transform);
};

// Premultiplied RGBA out of an image surface of the library.
std::vector<std::uint8_t> read_premultiplied_rgba(cairo_surface_t* surface, std::uint32_t width,
                                                  std::uint32_t height);

}  // namespace platform::canvas
