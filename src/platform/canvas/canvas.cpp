#include "platform/canvas/canvas.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::canvas {
namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const noexcept { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const noexcept { cairo_destroy(context); }
};

// The rasterizer keeps coordinates in 24.8 fixed point; past about 8 million
// they wrap. Geometry reaching beyond this bound is cut to a box around the
// pixmap first, where the wrap cannot happen and the cut changes no pixel.
constexpr float SAFE_COORDINATE = 4'194'304.0f;
constexpr float CUT_MARGIN = 1024.0f;
// Curves are flattened only on the rare cut path; this bounds the work.
constexpr int MAX_CURVE_PIECES = 64;

bool is_safe(const RectF& r) {
    return r.left >= -SAFE_COORDINATE && r.top >= -SAFE_COORDINATE && r.right <= SAFE_COORDINATE &&
           r.bottom <= SAFE_COORDINATE;
}

// Points already in pixel space, one list per subpath, closed implicitly by
// the fill.
using Polygon = std::vector<PointF>;

PointF lerp(PointF a, PointF b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// One side of the cut box: keeps the points with inside(p), adding the
// crossing points of edges that leave or enter.
template <class Inside, class Cross>
Polygon cut_side(const Polygon& in, Inside inside, Cross cross) {
    Polygon out;
    if (in.empty()) return out;
    out.reserve(in.size() + 4);
    PointF prev = in.back();
    bool prev_in = inside(prev);
    for (const PointF& p : in) {
        const bool now_in = inside(p);
        if (now_in != prev_in) out.push_back(cross(prev, p));
        if (now_in) out.push_back(p);
        prev = p;
        prev_in = now_in;
    }
    return out;
}

// Clipping a closed polygon to a convex box keeps the winding number of
// every point inside the box, so a non-zero fill is unchanged there.
Polygon cut_to_box(Polygon polygon, const RectF& box) {
    auto at_x = [](float x) {
        return [x](PointF a, PointF b) { return lerp(a, b, (x - a.x) / (b.x - a.x)); };
    };
    auto at_y = [](float y) {
        return [y](PointF a, PointF b) { return lerp(a, b, (y - a.y) / (b.y - a.y)); };
    };
    polygon = cut_side(
        polygon, [&](PointF p) { return p.x >= box.left; }, at_x(box.left));
    polygon = cut_side(
        polygon, [&](PointF p) { return p.x <= box.right; }, at_x(box.right));
    polygon = cut_side(
        polygon, [&](PointF p) { return p.y >= box.top; }, at_y(box.top));
    polygon = cut_side(
        polygon, [&](PointF p) { return p.y <= box.bottom; }, at_y(box.bottom));
    return polygon;
}

}  // namespace

struct Canvas::Handles {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface;
    std::unique_ptr<cairo_t, ContextDeleter> context;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<PointF> scratch;  // transformed points, reused between fills

    RectF cut_box() const {
        return {-CUT_MARGIN, -CUT_MARGIN, static_cast<float>(width) + CUT_MARGIN,
                static_cast<float>(height) + CUT_MARGIN};
    }
    bool misses_pixmap(const RectF& r) const {
        return !(r.right >= -1.0f && r.bottom >= -1.0f && r.left <= width + 1.0f &&
                 r.top <= height + 1.0f);
    }
    void fill_with(const Rgba& color) {
        cairo_t* cr = context.get();
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_fill(cr);
    }
    void append_polygon(const Polygon& polygon) {
        if (polygon.size() < 2) return;
        cairo_t* cr = context.get();
        cairo_move_to(cr, polygon.front().x, polygon.front().y);
        for (std::size_t i = 1; i < polygon.size(); ++i)
            cairo_line_to(cr, polygon[i].x, polygon[i].y);
        cairo_close_path(cr);
    }
    void append_path(const Path& path, const std::vector<PointF>& points);
    void append_cut_path(const Path& path, const std::vector<PointF>& points);
};

void Canvas::Handles::append_path(const Path& path, const std::vector<PointF>& points) {
    cairo_t* cr = context.get();
    std::size_t i = 0;
    for (PathVerb verb : path.verbs()) {
        switch (verb) {
            case PathVerb::Move:
                cairo_move_to(cr, points[i].x, points[i].y);
                i += 1;
                break;
            case PathVerb::Line:
                cairo_line_to(cr, points[i].x, points[i].y);
                i += 1;
                break;
            case PathVerb::Quad: {
                // Raised to a cubic: the library draws no quadratics.
                double x0 = 0, y0 = 0;
                cairo_get_current_point(cr, &x0, &y0);
                const PointF c = points[i];
                const PointF e = points[i + 1];
                cairo_curve_to(cr, x0 + 2.0 / 3.0 * (c.x - x0), y0 + 2.0 / 3.0 * (c.y - y0),
                               e.x + 2.0 / 3.0 * (c.x - e.x), e.y + 2.0 / 3.0 * (c.y - e.y), e.x,
                               e.y);
                i += 2;
                break;
            }
            case PathVerb::Cubic:
                cairo_curve_to(cr, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                               points[i + 2].x, points[i + 2].y);
                i += 3;
                break;
            case PathVerb::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

void Canvas::Handles::append_cut_path(const Path& path, const std::vector<PointF>& points) {
    const RectF box = cut_box();
    Polygon polygon;
    PointF start;
    PointF current;
    auto flush = [&] {
        append_polygon(cut_to_box(std::move(polygon), box));
        polygon.clear();
    };
    std::size_t i = 0;
    for (PathVerb verb : path.verbs()) {
        switch (verb) {
            case PathVerb::Move:
                flush();
                start = current = points[i++];
                polygon.push_back(current);
                break;
            case PathVerb::Line:
                current = points[i++];
                polygon.push_back(current);
                break;
            case PathVerb::Quad: {
                const PointF p0 = current, c = points[i], e = points[i + 1];
                for (int k = 1; k <= MAX_CURVE_PIECES; ++k) {
                    const float t = static_cast<float>(k) / MAX_CURVE_PIECES;
                    polygon.push_back(lerp(lerp(p0, c, t), lerp(c, e, t), t));
                }
                current = e;
                i += 2;
                break;
            }
            case PathVerb::Cubic: {
                const PointF p0 = current, c1 = points[i], c2 = points[i + 1], e = points[i + 2];
                for (int k = 1; k <= MAX_CURVE_PIECES; ++k) {
                    const float t = static_cast<float>(k) / MAX_CURVE_PIECES;
                    const PointF a = lerp(p0, c1, t), b = lerp(c1, c2, t), d = lerp(c2, e, t);
                    polygon.push_back(lerp(lerp(a, b, t), lerp(b, d, t), t));
                }
                current = e;
                i += 3;
                break;
            }
            case PathVerb::Close:
                flush();
                current = start;
                polygon.push_back(current);
                break;
        }
    }
    flush();
}

Canvas::Canvas(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

std::expected<Canvas, std::string> Canvas::create(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || width > 32767 || height > 32767)
        return std::unexpected(cairo_status_to_string(CAIRO_STATUS_INVALID_SIZE));
    auto handles = std::make_unique<Handles>();
    handles->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                      static_cast<int>(height)));
    if (const auto status = cairo_surface_status(handles->surface.get()))
        return std::unexpected(cairo_status_to_string(status));
    handles->context.reset(cairo_create(handles->surface.get()));
    if (const auto status = cairo_status(handles->context.get()))
        return std::unexpected(cairo_status_to_string(status));
    handles->width = width;
    handles->height = height;
    return Canvas(std::move(handles));
}

std::uint32_t Canvas::width() const {
    return handles_->width;
}
std::uint32_t Canvas::height() const {
    return handles_->height;
}

void Canvas::clear(const Rgba& color) {
    cairo_t* cr = handles_->context.get();
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Canvas::fill_rect(const RectF& rect, const Rgba& color, const Transform& transform) {
    if (!transform.is_axis_aligned()) {
        PathBuilder builder;
        builder.move_to(rect.left, rect.top);
        builder.line_to(rect.right, rect.top);
        builder.line_to(rect.right, rect.bottom);
        builder.line_to(rect.left, rect.bottom);
        builder.close();
        if (auto path = std::move(builder).finish()) fill_path(*path, color, transform);
        return;
    }
    const PointF a = transform.apply({rect.left, rect.top});
    const PointF b = transform.apply({rect.right, rect.bottom});
    RectF device{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    if (!std::isfinite(device.width()) || !std::isfinite(device.height())) return;
    if (handles_->misses_pixmap(device)) return;
    // A rectangle is cut exactly by clamping it.
    const RectF box = handles_->cut_box();
    device = {std::max(device.left, box.left), std::max(device.top, box.top),
              std::min(device.right, box.right), std::min(device.bottom, box.bottom)};
    cairo_t* cr = handles_->context.get();
    cairo_new_path(cr);
    cairo_rectangle(cr, device.left, device.top, device.width(), device.height());
    handles_->fill_with(color);
}

void Canvas::fill_path(const Path& path, const Rgba& color, const Transform& transform) {
    std::vector<PointF>& points = handles_->scratch;
    points.clear();
    points.reserve(path.points().size());
    RectF device{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const PointF& p : path.points()) {
        const PointF q = transform.apply(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
        device = {std::min(device.left, q.x), std::min(device.top, q.y),
                  std::max(device.right, q.x), std::max(device.bottom, q.y)};
        points.push_back(q);
    }
    if (handles_->misses_pixmap(device)) return;
    cairo_new_path(handles_->context.get());
    if (is_safe(device))
        handles_->append_path(path, points);
    else
        handles_->append_cut_path(path, points);
    handles_->fill_with(color);
}

Canvas::ClipScope Canvas::clip_to(const RectF& rect) {
    cairo_t* cr = handles_->context.get();
    cairo_save(cr);
    const RectF box = handles_->cut_box();
    if (!std::isfinite(rect.width()) || !std::isfinite(rect.height())) {
        // Nothing can be painted inside a rectangle that has no extent.
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
        return ClipScope(*this);
    }
    const RectF r{
        std::clamp(rect.left, box.left, box.right), std::clamp(rect.top, box.top, box.bottom),
        std::clamp(rect.right, box.left, box.right), std::clamp(rect.bottom, box.top, box.bottom)};
    cairo_new_path(cr);
    cairo_rectangle(cr, r.left, r.top, std::max(r.width(), 0.0f), std::max(r.height(), 0.0f));
    cairo_clip(cr);
    return ClipScope(*this);
}

Canvas::ClipScope::~ClipScope() {
    if (canvas_) cairo_restore(canvas_->handles_->context.get());
}

std::vector<std::uint8_t> Canvas::premultiplied_rgba() const {
    cairo_surface_t* surface = handles_->surface.get();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> out(std::size_t{handles_->width} * handles_->height * 4);
    std::uint8_t* to = out.data();
    for (std::uint32_t y = 0; y < handles_->height; ++y) {
        const unsigned char* row = data + std::size_t(y) * stride;
        for (std::uint32_t x = 0; x < handles_->width; ++x) {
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

}  // namespace platform::canvas
