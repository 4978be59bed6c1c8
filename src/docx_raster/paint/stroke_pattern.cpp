/*
 * Builds and checks stroke records and estimates how much work a dash costs. dash_preset turns a
 * style name into width-scaled intervals with minimum lengths, and scale_dash_array scales custom
 * entries by the width. build_stroke validates a width and intervals into a canvas::Stroke.
 * path_outline_length and dash_segment_count estimate how many segments dashing will produce, and
 * charge_dash_segments charges them to the RenderBudget. Callers build the stroke, then count and
 * charge, and only then draw.
 */
#include "docx_raster/paint/stroke_pattern.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/saturating.hpp"

namespace docx_raster {

namespace canvas = platform::canvas;

namespace {

// One value for each pattern shape; the name table maps many names onto each one.
enum class DashStyle : std::uint8_t { None, Dot, Dash, LongDash, DashDot, DashDotDot };

struct DashStyleName {
    std::string_view name;
    DashStyle style;
};

// Searched linearly by exact name. The sys, small-gap and Heavy variants draw exactly like their
// base style.
constexpr std::array<DashStyleName, 19> DASH_STYLE_NAMES{{
    {"solid", DashStyle::None},
    {"dot", DashStyle::Dot},
    {"dotted", DashStyle::Dot},
    {"sysDot", DashStyle::Dot},
    {"dash", DashStyle::Dash},
    {"dashed", DashStyle::Dash},
    {"sysDash", DashStyle::Dash},
    {"dashSmallGap", DashStyle::Dash},
    {"lgDash", DashStyle::LongDash},
    {"dashLong", DashStyle::LongDash},
    {"dashLongHeavy", DashStyle::LongDash},
    {"dashDot", DashStyle::DashDot},
    {"lgDashDot", DashStyle::DashDot},
    {"sysDashDot", DashStyle::DashDot},
    {"dashDotHeavy", DashStyle::DashDot},
    {"dashDotDot", DashStyle::DashDotDot},
    {"lgDashDotDot", DashStyle::DashDotDot},
    {"sysDashDotDot", DashStyle::DashDotDot},
    {"dashDotDotHeavy", DashStyle::DashDotDot},
}};

// max(product, floor), or the product itself when the max is not a number.
float dash_length(float product, float floor) {
    const float longer = std::max(product, floor);
    return std::isnan(longer) ? product : longer;
}

float distance(canvas::PointF a, canvas::PointF b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

}  // namespace

std::expected<DashIntervals, RasterError> dash_preset(std::optional<std::string_view> name,
                                                      float w) {
    // No name and the empty name are both solid. They are handled before the lookup, so neither is
    // refused.
    if (!name || name->empty()) return std::nullopt;
    const auto found =
        std::find_if(DASH_STYLE_NAMES.begin(), DASH_STYLE_NAMES.end(),
                     [&](const DashStyleName& entry) { return entry.name == *name; });
    if (found == DASH_STYLE_NAMES.end())
        return std::unexpected(RasterError::refusal("unsupported shape dash style: {}", *name));
    // A gap is at least 2 long: width 0.5 gives 1, raised to 2; width 3 gives 6.
    const float gap = dash_length(2 * w, 2);
    switch (found->style) {
        case DashStyle::None:
            return std::nullopt;
        case DashStyle::Dot:
            // At width 3 this gives {3, 6}; at width 0.5 it gives {1, 2}.
            return std::vector<float>{dash_length(w, 1), gap};
        case DashStyle::Dash:
            return std::vector<float>{dash_length(3 * w, 2), gap};
        case DashStyle::LongDash:
            return std::vector<float>{dash_length(6 * w, 4), gap};
        case DashStyle::DashDot:
            // The dot has no floor: width 1 gives {3, 2, 1, 2}, while width 0.5 gives {2, 2, 0.5,
            // 2}.
            return std::vector<float>{dash_length(3 * w, 2), gap, w, gap};
        case DashStyle::DashDotDot:
            return std::vector<float>{dash_length(3 * w, 2), gap, w, gap, w, gap};
    }
    // Reached only if found->style holds a value outside the listed enumerators; it keeps every
    // path returning.
    return std::nullopt;
}

std::vector<float> scale_dash_array(std::span<const float> entries, float width) {
    std::vector<float> intervals;
    intervals.reserve(entries.size());
    for (float entry : entries)
        intervals.push_back(std::isnan(entry) ? 0.0f : std::max(0.0f, entry) * width);
    return intervals;
}

std::expected<canvas::Stroke, RasterError> build_stroke(float width, float miter_limit,
                                                        canvas::LineCap cap, canvas::LineJoin join,
                                                        DashIntervals intervals) {
    // Fails for NaN and for both infinities as well as for negatives.
    if (!std::isfinite(width) || width < 0.0f)
        return std::unexpected(
            RasterError::refusal("stroke width must be finite and non-negative"));
    // The miter limit, cap and join are passed through unchecked.
    canvas::Stroke stroke{width, miter_limit, cap, join, {}};
    if (!intervals) return stroke;
    float sum = 0.0f;
    for (float interval : *intervals) {
        // A negative interval turns the sum into NaN, so the single finiteness test below catches
        // it together with overflow.
        if (interval < 0.0f) sum = NAN;
        sum += interval;
    }
    // {3} and {3, 2, 1} fail on count; {0, 0} fails because its sum is not above zero.
    if (intervals->size() < 2 || intervals->size() % 2 != 0 || !std::isfinite(sum) || !(sum > 0.0f))
        return std::unexpected(RasterError::refusal("invalid stroke dash pattern"));
    stroke.dash = std::move(*intervals);
    return stroke;
}

float path_outline_length(const canvas::Path& path) {
    // Points are consumed in step with the verbs: Move and Line take one, Quad two, Cubic three,
    // Close none.
    const auto& points = path.points();
    float length = 0.0f;
    canvas::PointF current;
    canvas::PointF start;
    std::size_t i = 0;
    for (canvas::PathVerb verb : path.verbs()) {
        switch (verb) {
            case canvas::PathVerb::Move:
                start = current = points[i++];
                break;
            case canvas::PathVerb::Line:
                length += distance(current, points[i]);
                current = points[i++];
                break;
            case canvas::PathVerb::Quad:
                // A curve is measured along its control polygon. That is never shorter than the
                // Bézier curve itself, so the estimate errs high.
                length += distance(current, points[i]) + distance(points[i], points[i + 1]);
                current = points[i + 1];
                i += 2;
                break;
            case canvas::PathVerb::Cubic:
                length += distance(current, points[i]) + distance(points[i], points[i + 1]) +
                          distance(points[i + 1], points[i + 2]);
                current = points[i + 2];
                i += 3;
                break;
            case canvas::PathVerb::Close:
                // Close adds the way back to the subpath's start: three sides of a 10-unit square
                // plus the close give 40.
                length += distance(current, start);
                current = start;
                break;
        }
    }
    return length;
}

std::uint64_t dash_segment_count(std::span<const float> intervals, float length) {
    float sum = 0.0f;
    for (float interval : intervals) sum += interval;
    // Each on/off pair is one segment per period. {3, 2} over 50 gives ceil(50 × 1 / 5) = 10; {3,
    // 2, 1, 2} over 40 gives ceil(40 × 2 / 8) = 10.
    const double pairs = static_cast<double>(std::max<std::size_t>(intervals.size() / 2, 1));
    const double count = std::ceil(static_cast<double>(length) * pairs / sum);
    constexpr double MAX = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
    // A zero sum makes the quotient infinite, or NaN over a zero length; either way the count is
    // the largest value.
    if (!std::isfinite(count)) return std::numeric_limits<std::uint64_t>::max();
    // A zero or negative length needs no segments.
    if (count <= 0.0) return 0;
    if (count >= MAX) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(count);
}

std::expected<void, RasterError> charge_dash_segments(RenderBudget& budget, std::uint64_t count) {
    // The multiply saturates at the uint64 maximum instead of wrapping; 10 segments cost 400
    // bytes.
    return budget.charge_work(platform::saturating_mul(WORK_BYTES_PER_SEGMENT, count));
}

}  // namespace docx_raster
