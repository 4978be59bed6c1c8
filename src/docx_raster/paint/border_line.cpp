/*
 * Draws one BorderLine by sending its style to one of four painters. Plain and dashed styles
 * become one paint_straight_line call with intervals worked out from the width. Compound styles
 * become several undashed straight lines, each shifted along the segment's normal. 3D styles
 * stroke two half-width lines in a light and a dark colour straight onto the canvas. Waves charge
 * the budget for every curve and then stroke chains of quadratic curves. The 3D and wave painters
 * parse the CSS colour here; the others pass the colour text on to paint_straight_line.
 */
#include "docx_raster/paint/border_line.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "docx_raster/colors/css_color.hpp"
#include "docx_raster/paint/straight_line.hpp"
#include "platform/core/expected.hpp"
#include "platform/core/saturating.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;
using docx_layout::BorderLineStyle;

namespace {

// The segment's frame: its length, unit direction and unit normal (the
// direction turned a quarter clockwise on the page).
struct SegmentFrame {
    float length = 0.0f;
    canvas::PointF along;
    canvas::PointF normal;
};

// The normal divides by the length floored at float epsilon, so a zero-length segment gets a zero
// normal instead of NaN. `along` divides by the raw length and is read only by paint_wave, which
// returns before using it when the length is 0.
SegmentFrame frame_of(const BorderLine& line) {
    const float dx = line.to.x - line.from.x;
    const float dy = line.to.y - line.from.y;
    const float length = std::hypot(dx, dy);
    const float safe = std::max(length, 1.1920929e-7f);
    return {length, {dx / length, dy / length}, {-dy / safe, dx / safe}};
}

canvas::PointF shifted(canvas::PointF p, canvas::PointF by, float amount) {
    return {p.x + amount * by.x, p.y + amount * by.y};
}

// A custom dash always replaces the presets. Solid keeps the intervals empty, the same empty value
// paint_compound passes for undashed strokes. Example: Dotted at w = 0.5 gives {1, 1.5} from its
// floors, and Dashed at w = 2 gives {8, 4}. DashDot and DashDotDot have no floors, so they scale
// straight with w.
std::expected<void, RasterError> paint_dashed_family(canvas::Canvas& target, RenderBudget& budget,
                                                     const BorderLine& line) {
    const float w = line.width;
    DashIntervals intervals;
    if (line.custom_dash) {
        intervals.emplace(line.custom_dash->begin(), line.custom_dash->end());
    } else {
        switch (line.style) {
            case BorderLineStyle::Dotted:
                intervals = {std::max(w, 1.0f), std::max(1.5f * w, 1.5f)};
                break;
            case BorderLineStyle::Dashed:
                intervals = {std::max(4 * w, 2.0f), std::max(2 * w, 2.0f)};
                break;
            case BorderLineStyle::DashDot:
                intervals = {4 * w, 1.5f * w, w, 1.5f * w};
                break;
            case BorderLineStyle::DashDotDot:
                intervals = {4 * w, 1.5f * w, w, 1.5f * w, w, 1.5f * w};
                break;
            default:
                break;
        }
    }
    return paint_straight_line(
        target, budget,
        {line.from, line.to, line.color, std::move(intervals), w, line.alpha, line.transform});
}

// One parallel stroke: `offset` is its distance along the normal from the centre line, `width` its
// own line width.
struct CompoundStroke {
    float offset;
    float width;
};

// Example, w = 3: Double puts strokes of width 1 at −1.5 and +1.5, and Triple puts strokes at −3,
// 0 and 3. ThinThick puts a 0.25w stroke on the negative side and a 0.55w stroke on the positive
// side; the default branch mirrors this, and the dispatcher sends only ThickThin there. Each
// stroke is its own paint_straight_line call, so each is charged separately, and the first failure
// ends the loop.
std::expected<void, RasterError> paint_compound(canvas::Canvas& target, RenderBudget& budget,
                                                const BorderLine& line) {
    const float w = line.width;
    const float third = std::max(w / 3, 0.5f);
    std::vector<CompoundStroke> strokes;
    switch (line.style) {
        case BorderLineStyle::Double:
            strokes = {{-w / 2, third}, {w / 2, third}};
            break;
        case BorderLineStyle::Triple:
            strokes = {{-w, third}, {0.0f, third}, {w, third}};
            break;
        case BorderLineStyle::ThinThick:
            strokes = {{-0.45f * w, std::max(0.25f * w, 0.5f)},
                       {0.3f * w, std::max(0.55f * w, 0.75f)}};
            break;
        default:  // thickThin
            strokes = {{-0.3f * w, std::max(0.55f * w, 0.75f)},
                       {0.45f * w, std::max(0.25f * w, 0.5f)}};
            break;
    }
    const canvas::PointF n = frame_of(line).normal;
    for (const CompoundStroke& stroke : strokes)
        TDX_TRY_VOID(paint_straight_line(
            target, budget,
            {shifted(line.from, n, stroke.offset), shifted(line.to, n, stroke.offset), line.color,
             std::nullopt, stroke.width, line.alpha, line.transform}));
    return {};
}

// The colour moved toward white (or black) by `amount`, every component,
// alpha included, toward 1 for white; the colour itself when that leaves a
// component outside 0..1.
Color toward(const Color& c, float amount, bool white) {
    // Example: (0.2, 0.4, 0.6, 0.5) moved toward white by 0.55 gives red 0.64 and alpha 0.775. The
    // dark branch also raises alpha toward 1.
    Color moved = white ? Color{c.red + (1 - c.red) * amount, c.green + (1 - c.green) * amount,
                                c.blue + (1 - c.blue) * amount, c.alpha + (1 - c.alpha) * amount}
                        : Color{c.red - c.red * amount, c.green - c.green * amount,
                                c.blue - c.blue * amount, c.alpha + (1 - c.alpha) * amount};
    // A NaN component fails this test too, because every comparison with NaN is false.
    for (float v : {moved.red, moved.green, moved.blue, moved.alpha})
        if (!(std::isfinite(v) && v >= 0.0f && v <= 1.0f)) return c;
    return moved;
}

// The line alpha is clamped before it scales the colour's own alpha: 0.5 × 0.8 gives 0.4. A
// product that is not finite becomes 0, so nothing shows.
canvas::Rgba with_line_alpha(const Color& c, float alpha) {
    float a = std::clamp(alpha, 0.0f, 1.0f) * c.alpha;
    a = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f;
    return {c.red, c.green, c.blue, a};
}

// The two halves are each max(w/2, 0.5) wide and centred at ±w/4, so together they cover the full
// width: w = 2 gives strokes of width 1 at −0.5 and +0.5. Ridge and Outset put the light colour on
// the negative-normal side; Groove and Inset put the dark colour there. Nothing is charged to the
// budget here.
std::expected<void, RasterError> paint_three_d(canvas::Canvas& target, const BorderLine& line) {
    const Color base = TDX_TRY(parse_css_color(line.color));
    const Color light = line.secondary_color ? TDX_TRY(parse_css_color(*line.secondary_color))
                                             : toward(base, 0.55f, true);
    const Color dark = toward(base, 0.45f, false);
    const bool light_first =
        line.style == BorderLineStyle::Ridge || line.style == BorderLineStyle::Outset;
    const float w = line.width;
    const canvas::PointF n = frame_of(line).normal;
    const canvas::Stroke stroke{
        std::max(w / 2, 0.5f), 4.0f, canvas::LineCap::Butt, canvas::LineJoin::Miter, {}};
    for (int half = 0; half < 2; ++half) {
        const float by = half == 0 ? -w / 4 : w / 4;
        const Color& color = (half == 0) == light_first ? light : dark;
        canvas::PathBuilder builder;
        const canvas::PointF a = shifted(line.from, n, by);
        const canvas::PointF b = shifted(line.to, n, by);
        builder.move_to(a.x, a.y);
        builder.line_to(b.x, b.y);
        const auto path = std::move(builder).finish();
        if (!path) return std::unexpected(RasterError::refusal("line has no drawable segment"));
        target.stroke_path(*path, with_line_alpha(color, line.alpha), stroke, line.transform);
    }
    return {};
}

// Each curve spans `half_wave` along the line, with its control point `amplitude` off the base
// line and the side flipping each time. Example: length 100 and w = 1 give 50 curves, each 2 long,
// bending 1 to either side. DoubleWave strokes two such chains at ±amplitude, each half the width.
// The final curve is cut short at `length`.
std::expected<void, RasterError> paint_wave(canvas::Canvas& target, RenderBudget& budget,
                                            const BorderLine& line) {
    const SegmentFrame frame = frame_of(line);
    const float length = frame.length;
    if (length == 0.0f) return {};
    const float w = line.width;
    const float half_wave = std::max(2 * w, 2.0f);
    const float amplitude = std::max(w, 1.0f);
    const bool doubled = line.style == BorderLineStyle::DoubleWave;
    const float stroke_width = doubled ? std::max(w / 2, 0.5f) : std::max(w, 0.5f);
    const std::vector<float> offsets = doubled ? std::vector<float>{-1, 1} : std::vector<float>{0};
    // A count too large for uint64, infinite or NaN saturates to UINT64_MAX instead of going
    // through an out-of-range cast. The whole charge is made before the colour is parsed or any
    // path is built.
    const double curves = std::ceil(static_cast<double>(length) / half_wave);
    const std::uint64_t count =
        std::isfinite(curves) && curves < 1.8e19 ? static_cast<std::uint64_t>(curves) : UINT64_MAX;
    TDX_TRY_VOID(budget.charge_work(platform::saturating_mul(
        platform::saturating_mul(count, offsets.size()), WORK_BYTES_PER_SEGMENT)));

    const Color color = TDX_TRY(parse_css_color(line.color));
    const canvas::Rgba paint = with_line_alpha(color, line.alpha);
    const canvas::Stroke stroke{
        stroke_width, 4.0f, canvas::LineCap::Butt, canvas::LineJoin::Miter, {}};
    const canvas::PointF u = frame.along;
    const canvas::PointF n = frame.normal;
    auto at = [&](float t, float across) {
        return canvas::PointF{line.from.x + t * u.x + across * n.x,
                              line.from.y + t * u.y + across * n.y};
    };
    for (float o : offsets) {
        const float b = o * amplitude;
        canvas::PathBuilder builder;
        const canvas::PointF start = at(0.0f, b);
        builder.move_to(start.x, start.y);
        float t = 0.0f;
        float s = 1.0f;
        while (t < length) {
            const float next = std::min(t + half_wave, length);
            if (!(next > t)) break;  // t no longer grows as a float
            const float middle = (t + next) / 2;
            const canvas::PointF control = at(middle, s * amplitude + b);
            const canvas::PointF end = at(next, b);
            builder.quad_to(control.x, control.y, end.x, end.y);
            t = next;
            s = -s;
        }
        const auto path = std::move(builder).finish();
        if (!path) return std::unexpected(RasterError::refusal("wave border has no drawable path"));
        target.stroke_path(*path, paint, stroke, line.transform);
    }
    return {};
}

}  // namespace

// A style value outside these named cases paints nothing and reports success.
std::expected<void, RasterError> paint_border_line(canvas::Canvas& target, RenderBudget& budget,
                                                   const BorderLine& line) {
    switch (line.style) {
        case BorderLineStyle::Solid:
        case BorderLineStyle::Dotted:
        case BorderLineStyle::Dashed:
        case BorderLineStyle::DashDot:
        case BorderLineStyle::DashDotDot:
            return paint_dashed_family(target, budget, line);
        case BorderLineStyle::Double:
        case BorderLineStyle::Triple:
        case BorderLineStyle::ThinThick:
        case BorderLineStyle::ThickThin:
            return paint_compound(target, budget, line);
        case BorderLineStyle::Groove:
        case BorderLineStyle::Ridge:
        case BorderLineStyle::Inset:
        case BorderLineStyle::Outset:
            return paint_three_d(target, line);
        case BorderLineStyle::Wave:
        case BorderLineStyle::DoubleWave:
            return paint_wave(target, budget, line);
    }
    return {};
}

}  // namespace docx_raster
