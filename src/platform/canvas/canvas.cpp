/*
 * Paints on a cairo image surface: fills, strokes and clips move their geometry into pixels, drop
 * it when it misses the pixmap, and then either hand it to cairo as it is or, when it reaches past
 * the safe range, flatten it and cut it to a box around the pixmap first. The Handles struct holds
 * the surface, the context and one point buffer that every call overwrites, and it gives
 * fill_path, clip_to_path and the picture drawing a shared path builder in append_device_area. A
 * gradient on geometry that is already in pixels gets the inverse transform as its pattern matrix,
 * so it still lies in the path's space. Each clip function saves the cairo state and its ClipScope
 * restores it, so scopes must end in the reverse order of their making.
 */
#include "platform/canvas/canvas.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/canvas/canvas_handles.hpp"
#include "platform/canvas/path_cut.hpp"

namespace platform::canvas {
namespace {

// Geometry reaching past the safe range is cut to the pixmap widened by this
// much; a cut this far out changes no pixel.
constexpr float CUT_MARGIN = 1024.0f;

// cairo_matrix_init takes xx, yx, xy, yy, x0, y0, so ky (the x term of the new y) goes before kx.
cairo_matrix_t to_cairo(const Transform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.sx, t.ky, t.kx, t.sy, t.tx, t.ty);
    return m;
}

cairo_matrix_t to_cairo(const InverseTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.sx, t.ky, t.kx, t.sy, t.tx, t.ty);
    return m;
}

// Starts from an inverted rectangle, so an empty span returns left=+inf and right=-inf, and
// misses_pixmap then reports it as missing, because -inf >= -1 is false.
RectF bounds_of(std::span<const PointF> points) {
    RectF r{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const PointF& p : points)
        r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x),
             std::max(r.bottom, p.y)};
    return r;
}

RectF widened(const RectF& r, float by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// Every comparison is written as a negated test, so NaN fails it. Examples: dash {4, 0} passes
// with a sum of 4, {0, 0} fails on the zero sum, and {3} fails on the odd count.
bool usable(const Stroke& stroke) {
    if (!(std::isfinite(stroke.width) && stroke.width >= 0.0f)) return false;
    if (!(std::isfinite(stroke.miter_limit) && stroke.miter_limit >= 1.0f)) return false;
    if (stroke.dash.empty()) return true;
    if (stroke.dash.size() % 2 != 0) return false;
    double sum = 0.0;
    for (float interval : stroke.dash) {
        if (!(std::isfinite(interval) && interval >= 0.0f)) return false;
        sum += interval;
    }
    return sum > 0.0 && std::isfinite(sum);
}

// How far a stroke's ink reaches beyond its path, in the path's units:
// half the width, stretched by a miter or a square cap's corner.
float stroke_reach(const Stroke& stroke) {
    // Example: width 4 with a miter join and a limit of 10 reaches 0.5*4*10 = 20; with a round
    // join it reaches 0.5*4*1.5 = 3. A miter limit below 1.5 still uses 1.5.
    const float spread = stroke.join == LineJoin::Miter ? std::max(stroke.miter_limit, 1.5f) : 1.5f;
    return 0.5f * stroke.width * spread;
}

void set_stroke_style(cairo_t* cr, float width, const Stroke& stroke) {
    cairo_set_line_width(cr, width);
    cairo_set_miter_limit(cr, stroke.miter_limit);
    // Indexed by the enums' underlying values, so these arrays must list their entries in the same
    // order as LineCap and LineJoin.
    static constexpr cairo_line_cap_t CAPS[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                                CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t JOINS[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                  CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_cap(cr, CAPS[static_cast<int>(stroke.cap)]);
    cairo_set_line_join(cr, JOINS[static_cast<int>(stroke.join)]);
}

}  // namespace

// A solid colour needs no pattern and ignores pattern_matrix. A gradient becomes a cairo pattern
// whose stops are added in the given order, and padding repeats the end colours beyond the
// gradient's ends.
void Canvas::Handles::set_source(const Paint& paint, const cairo_matrix_t* pattern_matrix) {
    cairo_t* cr = context.get();
    if (const auto* color = std::get_if<Rgba>(&paint)) {
        cairo_set_source_rgba(cr, color->red, color->green, color->blue, color->alpha);
        return;
    }
    cairo_pattern_t* pattern = nullptr;
    const std::vector<GradientStop>* stops = nullptr;
    if (const auto* linear = std::get_if<LinearGradient>(&paint)) {
        pattern = cairo_pattern_create_linear(linear->start.x, linear->start.y, linear->end.x,
                                              linear->end.y);
        stops = &linear->stops;
    } else {
        // Any paint that is neither a colour nor a linear gradient is read as radial: a circle of
        // radius 0 at the centre grows out to the given radius.
        const auto& radial = std::get<RadialGradient>(paint);
        pattern = cairo_pattern_create_radial(radial.center.x, radial.center.y, 0.0,
                                              radial.center.x, radial.center.y, radial.radius);
        stops = &radial.stops;
    }
    for (const GradientStop& stop : *stops)
        cairo_pattern_add_color_stop_rgba(pattern, stop.position, stop.color.red, stop.color.green,
                                          stop.color.blue, stop.color.alpha);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    if (pattern_matrix) cairo_pattern_set_matrix(pattern, pattern_matrix);
    // cairo_set_source takes its own reference, so dropping ours on the next line leaves the
    // pattern alive in the context.
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

// The pattern matrix maps user space (here pixels) to gradient space, so the inverse of the path's
// transform puts the gradient back where the path was drawn. Example: under a scale of 2, pixel
// (100, 0) maps to (50, 0) in gradient space.
bool Canvas::Handles::set_device_source(const Paint& paint, const Transform& transform) {
    if (std::holds_alternative<Rgba>(paint)) {
        set_source(paint, nullptr);
        return true;
    }
    // The gradient lies in the path's space; the path reaches the library
    // already transformed.
    const auto inverse = invert(transform);
    if (!inverse) return false;
    const cairo_matrix_t m = to_cairo(*inverse);
    set_source(paint, &m);
    return true;
}

// Needs at least one point, because front() on an empty list is undefined. The cut callers skip
// pieces shorter than two points.
void Canvas::Handles::append_polyline(const cut::Polyline& line) {
    cairo_t* cr = context.get();
    cairo_move_to(cr, line.points.front().x, line.points.front().y);
    for (std::size_t i = 1; i < line.points.size(); ++i)
        cairo_line_to(cr, line.points[i].x, line.points[i].y);
    if (line.closed) cairo_close_path(cr);
}

// points must run parallel to path.points(), with the same count and order: Move and Line use one
// point each, Quad two, Cubic three and Close none. That lets the same walk take either the path's
// own points or their transformed copies.
void Canvas::Handles::append_path(const Path& path, std::span<const PointF> points) {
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
            // Degree elevation: the two cubic controls lie two thirds of the way from each end to
            // the quad's control. Example: start (0,0), control (3,3) and end (6,0) give controls
            // (2,2) and (4,2). The start comes from the context's current point, that is, the end
            // of the previous verb.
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

// Fills want closed polygons: each subpath cut to the box on its own.
void Canvas::Handles::append_cut_area(const Path& path, std::span<const PointF> points) {
    // The box is the pixmap widened by CUT_MARGIN on each side. A piece left with fewer than two
    // points after cutting would enclose no area, so it is dropped.
    const RectF box = cut_box(CUT_MARGIN);
    cut::flatten(path, points, [&](const cut::Polyline& line) {
        const auto polygon = cut::cut_polygon(line.points, box);
        if (polygon.size() < 2) return;
        append_polyline({polygon, true});
    });
}

// Returns before touching the context's path when any point is not finite or the bounds miss the
// pixmap. A caller that gets false must therefore discard or replace any path still in the context
// itself.
bool Canvas::Handles::append_device_area(const Path& path, const Transform& transform) {
    transformed.clear();
    transformed.reserve(path.points().size());
    for (const PointF& p : path.points()) {
        const PointF q = transform.apply(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
        transformed.push_back(q);
    }
    const RectF device = bounds_of(transformed);
    if (misses_pixmap(device)) return false;
    // Clears whatever path an earlier call left, so the new geometry is not added to it.
    cairo_new_path(context.get());
    if (cut::is_safe(device))
        append_path(path, transformed);
    else
        append_cut_area(path, transformed);
    return true;
}

Canvas::Canvas(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
Canvas::Canvas(Canvas&&) noexcept = default;
Canvas& Canvas::operator=(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

// Zero sizes and sizes above 32767 are refused with cairo's invalid-size message before anything
// is allocated. If the surface or context reports an error, returning frees through the unique_ptr
// whatever was made. A new ARGB32 image surface starts fully transparent.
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

// Resetting the clip lets the clear reach every pixel even inside a clip scope, and SOURCE
// replaces pixels instead of blending with them. cairo_restore then brings back both the clip and
// the operator.
void Canvas::clear(const Rgba& color) {
    cairo_t* cr = handles_->context.get();
    cairo_save(cr);
    cairo_reset_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Only a solid colour under an axis-aligned transform takes the fast path. A rotation, skew or
// gradient becomes a closed four-point path through fill_path, and if the builder fails nothing is
// painted.
void Canvas::fill_rect(const RectF& rect, const Paint& paint, const Transform& transform) {
    if (!transform.is_axis_aligned() || !std::holds_alternative<Rgba>(paint)) {
        PathBuilder builder;
        builder.move_to(rect.left, rect.top);
        builder.line_to(rect.right, rect.top);
        builder.line_to(rect.right, rect.bottom);
        builder.line_to(rect.left, rect.bottom);
        builder.close();
        if (auto path = std::move(builder).finish()) fill_path(*path, paint, transform);
        return;
    }
    const PointF a = transform.apply({rect.left, rect.top});
    const PointF b = transform.apply({rect.right, rect.bottom});
    RectF device{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // A non-finite corner makes the width or height infinite or NaN, so the rectangle is dropped.
    if (!std::isfinite(device.width()) || !std::isfinite(device.height())) return;
    if (handles_->misses_pixmap(device)) return;
    // A rectangle is cut exactly by clamping it.
    const RectF box = handles_->cut_box(CUT_MARGIN);
    // Example: on a 100x100 pixmap the box runs from -1024 to 1124, so a rectangle from 0 to 1e9
    // becomes 0 to 1124. After misses_pixmap, left stays at or below width+1, so clamping cannot
    // turn the rectangle inside out.
    device = {std::max(device.left, box.left), std::max(device.top, box.top),
              std::min(device.right, box.right), std::min(device.bottom, box.bottom)};
    cairo_t* cr = handles_->context.get();
    cairo_new_path(cr);
    cairo_rectangle(cr, device.left, device.top, device.width(), device.height());
    handles_->set_source(paint, nullptr);
    cairo_fill(cr);
}

void Canvas::fill_path(const Path& path, const Paint& paint, const Transform& transform) {
    if (!handles_->append_device_area(path, transform)) return;
    cairo_t* cr = handles_->context.get();
    // cairo_fill would have consumed the path; without it, the path is cleared here so it cannot
    // leak into the next drawing call.
    if (!handles_->set_device_source(paint, transform)) {
        cairo_new_path(cr);
        return;
    }
    cairo_fill(cr);
}

void Canvas::stroke_path(const Path& path, const Paint& paint, const Stroke& stroke,
                         const Transform& transform) {
    // A zero width passes usable() but is still refused here.
    if (!usable(stroke) || stroke.width == 0.0f) return;
    cairo_t* cr = handles_->context.get();
    cairo_matrix_t matrix = to_cairo(transform);
    cairo_matrix_t check = matrix;
    // The library refuses a collapsing matrix for good; what it would
    // stroke has no area anyway.
    if (cairo_matrix_invert(&check) != CAIRO_STATUS_SUCCESS) return;

    // Shares the buffer with append_device_area, so its earlier contents are lost.
    std::vector<PointF>& device_points = handles_->transformed;
    device_points.clear();
    for (const PointF& p : path.points()) {
        const PointF q = transform.apply(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
        device_points.push_back(q);
    }
    // The reach in pixels is stroke_reach scaled by max_stretch of the transform, plus 2 pixels of
    // room. Example: a round-joined width 4 (reach 3) under a stretch of 2 gives 3*2+2 = 8.
    const float reach = static_cast<float>(stroke_reach(stroke) * max_stretch(transform)) + 2.0f;
    const RectF device = widened(bounds_of(device_points), std::min(reach, cut::SAFE_COORDINATE));
    if (handles_->misses_pixmap(device)) return;

    // In range, cairo strokes in the path's space with the transform as its matrix, so it scales
    // the width and dashes itself. The source is also set under that matrix, so a gradient needs
    // no pattern matrix. cairo_restore drops the matrix and dash again.
    if (cut::is_safe(device)) {
        cairo_save(cr);
        cairo_set_matrix(cr, &matrix);
        cairo_new_path(cr);
        handles_->append_path(path, path.points());
        set_stroke_style(cr, stroke.width, stroke);
        if (!stroke.dash.empty()) {
            const std::vector<double> dash(stroke.dash.begin(), stroke.dash.end());
            cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), 0.0);
        }
        handles_->set_source(paint, nullptr);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }

    // Too far out for the library: flattened, dashed and cut here, in
    // pixels, and stroked in pixels. Every painter strokes under turns,
    // mirrors and uniform scales, so widths and dashes scale by the square
    // root of the determinant.
    const float scale =
        std::sqrt(std::fabs(transform.sx * transform.sy - transform.kx * transform.ky));
    std::vector<float> dash = stroke.dash;
    for (float& interval : dash) interval *= scale;
    // The box is widened by the reach as well, so the cut ends fall where their caps and joins
    // cannot reach the pixmap.
    const RectF box = handles_->cut_box(CUT_MARGIN + std::min(reach, cut::SAFE_COORDINATE / 4));
    cairo_new_path(cr);
    const auto append = [&](const cut::Polyline& piece) { handles_->append_polyline(piece); };
    // Each flattened subpath is cut to the box as an open polyline, or dashed with the scaled
    // intervals and cut at the same time. The pieces then go out as cairo polylines with no cairo
    // dash.
    cut::flatten(path, device_points, [&](const cut::Polyline& line) {
        if (dash.empty())
            cut::cut_polyline(line, box, append);
        else
            cut::dash_in_box(line, dash, box, append);
    });
    if (!handles_->set_device_source(paint, transform)) {
        cairo_new_path(cr);
        return;
    }
    // This branch never set a matrix on the context, so the width is given in pixels, scaled here.
    set_stroke_style(cr, stroke.width * scale, stroke);
    cairo_stroke(cr);
}

// The save is undone by the returned scope's destructor. Coordinates are clamped to the cut box to
// keep them within range for cairo.
Canvas::ClipScope Canvas::clip_to(const RectF& rect) {
    cairo_t* cr = handles_->context.get();
    cairo_save(cr);
    const RectF box = handles_->cut_box(CUT_MARGIN);
    cairo_new_path(cr);
    // NaN or infinite edges clip to an empty rectangle, so nothing inside the scope paints.
    if (!std::isfinite(rect.width()) || !std::isfinite(rect.height())) {
        // Nothing can be painted inside a rectangle that has no extent.
        cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
        return ClipScope(*this);
    }
    const RectF r{
        std::clamp(rect.left, box.left, box.right), std::clamp(rect.top, box.top, box.bottom),
        std::clamp(rect.right, box.left, box.right), std::clamp(rect.bottom, box.top, box.bottom)};
    // An inverted rectangle clamps to zero size. Example: left 10 and right 5 give a width of -5,
    // clamped to 0, so nothing passes.
    cairo_rectangle(cr, r.left, r.top, std::max(r.width(), 0.0f), std::max(r.height(), 0.0f));
    cairo_clip(cr);
    return ClipScope(*this);
}

Canvas::ClipScope Canvas::clip_to_path(const Path& path, const Transform& transform) {
    cairo_t* cr = handles_->context.get();
    cairo_save(cr);
    // A failed append leaves the old path in place, so it is cleared before the empty rectangle
    // replaces it.
    if (!handles_->append_device_area(path, transform)) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, 0, 0);
    }
    cairo_clip(cr);
    return ClipScope(*this);
}

Canvas::ClipScope::~ClipScope() {
    // A moved-from scope holds null, so each save is restored exactly once.
    if (canvas_) cairo_restore(canvas_->handles_->context.get());
}

std::vector<std::uint8_t> Canvas::premultiplied_rgba() const {
    cairo_surface_t* surface = handles_->surface.get();
    // Flushing writes any pending drawing into the surface memory before it is read.
    cairo_surface_flush(surface);
    return read_premultiplied_rgba(surface, handles_->width, handles_->height);
}

}  // namespace platform::canvas
