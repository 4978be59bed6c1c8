/*
 * Maps a preset name to its unit-square outline. preset_geometry first looks the name up in
 * PRESETS, whose entries pair names with adapters of type PresetBuilder. A miss on a name
 * beginning with "star" is parsed as a point count, and anything else goes to
 * preset_geometry_extra. The adapters read adjust values, turn shorter-side measures into
 * fractions through side ratios, and forward to the shared builders or, through in_capped_frame,
 * to the builders that draw in their own frame. Aliases point at the same adapter, so their
 * outlines are identical.
 */
#include "ooxml_drawingml/presets/preset_geometry.hpp"

#include <array>
#include <charconv>
#include <initializer_list>

#include "ooxml_drawingml/presets/preset_builders.hpp"

namespace ooxml_drawingml {

namespace {

// "star" followed by an unsigned decimal count, one optional '+' allowed.
std::optional<GeometryPath> star_by_name(std::string_view name, const AdjustValues& adjust) {
    // This is reached only after name.starts_with("star"), so skipping four bytes stays in range.
    std::string_view count_text = name.substr(4);
    if (!count_text.empty() && count_text.front() == '+') count_text.remove_prefix(1);
    // The digit test rejects an empty count, a second '+', a '-' and leading spaces before
    // from_chars sees the text.
    if (count_text.empty() || count_text.front() < '0' || count_text.front() > '9') {
        return std::nullopt;
    }
    unsigned long long count = 0;
    const char* end = count_text.data() + count_text.size();
    // from_chars reports overflow as an error and stops at the first non-digit, so both
    // "star99999999999999999999" and "star5x" yield nothing.
    const auto [stop, error] = std::from_chars(count_text.data(), end, count);
    if (error != std::errc{} || stop != end) return std::nullopt;
    // A well-formed count with no star entry, such as "star3", also yields nothing; "star+12"
    // succeeds with count 12.
    const auto star = star_parameters(count);
    if (!star) return std::nullopt;
    return star_path(*star, adjust_value(adjust, "adj"));
}

GeometryPath polygon(std::initializer_list<PathPoint> points) {
    // Wraps a brace list of points as a span, so the builders below can write their corners
    // inline.
    return closed_polygon(std::span<const PathPoint>(points.begin(), points.size()));
}

GeometryPath rect(const AdjustValues&, double) {
    return closed_polygon(std::array<PathPoint, 4>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
}

GeometryPath line(const AdjustValues&, double) {
    // An open segment from corner to corner, with no close command.
    return {PathMove{0, 0}, PathLine{1, 1}};
}

GeometryPath ellipse(const AdjustValues&, double) {
    // The four cubics start at the right middle and pass through the bottom, left and top middles
    // in turn. p and q are mirror positions about 0.5 (p + q = 1).
    constexpr double p = 0.7761423749153968;
    constexpr double q = 0.22385762508460322;
    return {PathMove{1, 0.5},
            PathCubic{1, p, p, 1, 0.5, 1},
            PathCubic{q, 1, 0, p, 0, 0.5},
            PathCubic{0, q, q, 0, 0.5, 0},
            PathCubic{p, 0, 1, q, 1, 0.5},
            PathClose{}};
}

GeometryPath diamond(const AdjustValues&, double) {
    return polygon({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
}

GeometryPath right_triangle(const AdjustValues&, double) {
    return polygon({{0, 0}, {1, 1}, {0, 1}});
}

GeometryPath triangle(const AdjustValues& adjust, double) {
    // The apex's x is the adjust itself, a fraction of the width. 0 and 1 make a right triangle
    // with its upright side on the left or right.
    const double a = read_adjust(adjust, "adj", 0.5, 0, 1);
    return polygon({{a, 0}, {1, 1}, {0, 1}});
}

GeometryPath parallelogram(const AdjustValues& adjust, double aspect) {
    const SideRatios r = side_ratios(aspect);
    // The slant is in shorter-side units, bounded by sw (the full width), then divided by sw into
    // a fraction of the width. With sw = 2 the default 0.25 gives x = 0.125.
    const double x = read_adjust(adjust, "adj", 0.25, 0, r.sw) / r.sw;
    return polygon({{x, 0}, {1, 0}, {1 - x, 1}, {0, 1}});
}

GeometryPath trapezoid(const AdjustValues& adjust, double aspect) {
    const SideRatios r = side_ratios(aspect);
    // Measured like the parallelogram's slant but bounded by half the width, so at most the top
    // edge shrinks to a point.
    const double x = read_adjust(adjust, "adj", 0.25, 0, 0.5 * r.sw) / r.sw;
    return polygon({{x, 0}, {1 - x, 0}, {1, 1}, {0, 1}});
}

GeometryPath hexagon(const AdjustValues& adjust, double aspect) {
    const SideRatios r = side_ratios(aspect);
    const double x = read_adjust(adjust, "adj", 0.25, 0, 0.5 * r.sw) / r.sw;
    const double v = read_adjust(adjust, "vf", 1.1547, 0, 1.1547);
    // vf scales the height: the top and bottom edges sit d above and below the centre. The default
    // and maximum, 1.1547, gives d of about 0.5, which puts them on the square's top and bottom.
    const double d = 0.5 * v * 0.8660254037844387;
    return polygon(
        {{x, 0.5 - d}, {1 - x, 0.5 - d}, {1, 0.5}, {1 - x, 0.5 + d}, {x, 0.5 + d}, {0, 0.5}});
}

GeometryPath octagon(const AdjustValues& adjust, double aspect) {
    const SideRatios r = side_ratios(aspect);
    const double a = read_adjust(adjust, "adj", 0.29289, 0, 0.5);
    // One cut length in shorter-side units becomes separate x and y fractions, so the cut corners
    // stay at 45 degrees on a non-square shape.
    const double x = a / r.sw;
    const double y = a / r.sh;
    return polygon(
        {{x, 0}, {1 - x, 0}, {1, y}, {1, 1 - y}, {1 - x, 1}, {x, 1}, {0, 1 - y}, {0, y}});
}

GeometryPath chevron(const AdjustValues& adjust, double aspect) {
    const SideRatios r = side_ratios(aspect);
    // The rear notch at (x, 0.5) is as deep as the point, so the front and back edges stay
    // parallel.
    const double x = read_adjust(adjust, "adj", 0.5, 0, r.sw) / r.sw;
    return polygon({{0, 0}, {1 - x, 0}, {1, 0.5}, {1 - x, 1}, {0, 1}, {x, 0.5}});
}

GeometryPath home_plate(const AdjustValues& adjust, double aspect) {
    const SideRatios r = side_ratios(aspect);
    const double x = read_adjust(adjust, "adj", 0.5, 0, r.sw) / r.sw;
    // Like chevron, but with a flat rear edge.
    return polygon({{0, 0}, {1 - x, 0}, {1, 0.5}, {1 - x, 1}, {0, 1}});
}

// Fixed proportions: head length and shaft width are quarters of the box, and no adjust value is
// read.
GeometryPath up_down_arrow(const AdjustValues&, double) {
    return polygon({{0.5, 0},
                    {1, 0.25},
                    {0.75, 0.25},
                    {0.75, 0.75},
                    {1, 0.75},
                    {0.5, 1},
                    {0, 0.75},
                    {0.25, 0.75},
                    {0.25, 0.25},
                    {0, 0.25}});
}

GeometryPath left_right_arrow(const AdjustValues&, double) {
    return polygon({{0, 0.5},
                    {0.25, 0},
                    {0.25, 0.25},
                    {0.75, 0.25},
                    {0.75, 0},
                    {1, 0.5},
                    {0.75, 1},
                    {0.75, 0.75},
                    {0.25, 0.75},
                    {0.25, 1}});
}

// A template, so that each corner count becomes a plain function matching the PresetBuilder
// pointer type in the table.
template <int CORNERS>
GeometryPath regular_polygon(const AdjustValues&, double) {
    return regular_polygon_path(CORNERS);
}

GeometryPath plus(const AdjustValues& adjust, double aspect) {
    return plus_path(adjust_value(adjust, "adj"), aspect);
}

GeometryPath round_rect(const AdjustValues& adjust, double aspect) {
    // read_adjust gets default 0.16667 and bounds 0 and 0.5, and round_rect_path takes the radius
    // as already bounded.
    return round_rect_path(aspect, read_adjust(adjust, "adj", 0.16667, 0, 0.5));
}

GeometryPath terminator(const AdjustValues&, double aspect) {
    // A radius of half the shorter side rounds both short ends into full semicircles.
    return round_rect_path(aspect, 0.5);
}

GeometryPath input_output(const AdjustValues&, double) {
    return input_output_path();
}

template <ArrowDirection DIRECTION>
GeometryPath block_arrow(const AdjustValues& adjust, double aspect) {
    // The raw optional values are passed on, and block_arrow_path applies the defaults and bounds
    // itself.
    return block_arrow_path(DIRECTION, adjust_value(adjust, "adj1"), adjust_value(adjust, "adj2"),
                            aspect);
}

template <int N>
GeometryPath bent_connector(const AdjustValues& adjust, double) {
    // All three adjusts are read for every n; bent_connector_path ignores the ones its route does
    // not use.
    return bent_connector_path(N, adjust_value(adjust, "adj1"), adjust_value(adjust, "adj2"),
                               adjust_value(adjust, "adj3"));
}

template <int N>
GeometryPath curved_connector(const AdjustValues&, double) {
    return curved_connector_path(N);
}

// Builders that draw in their own frame get the side ratios capped.
template <GeometryPath (*BUILD)(const AdjustValues&, double, double)>
GeometryPath in_capped_frame(const AdjustValues& adjust, double aspect) {
    // These builders take width and height in shorter-side units, so the aspect is converted here
    // once, and their path is returned unchanged.
    const SideRatios c = capped_side_ratios(aspect);
    return BUILD(adjust, c.sw, c.sh);
}

// Every name the dispatch builds itself; aliases share a builder.
constexpr NamedPreset PRESETS[] = {
    {"rect", rect},
    {"textBox", rect},
    {"flowChartProcess", rect},
    {"flowChartDisplay", rect},
    {"flowChartPreparation", rect},
    {"flowChartMagneticTape", rect},
    {"flowChartMagneticDisk", rect},
    {"flowChartMagneticDrum", rect},
    {"flowChartInternalStorage", rect},
    {"flowChartManualOperation", rect},
    {"flowChartAlternateProcess", rect},
    {"flowChartPredefinedProcess", rect},
    {"line", line},
    {"straightConnector1", line},
    {"ellipse", ellipse},
    {"flowChartConnector", ellipse},
    {"diamond", diamond},
    {"flowChartDecision", diamond},
    {"rtTriangle", right_triangle},
    {"triangle", triangle},
    {"isosTriangle", triangle},
    {"parallelogram", parallelogram},
    {"trapezoid", trapezoid},
    {"hexagon", hexagon},
    {"octagon", octagon},
    {"chevron", chevron},
    {"homePlate", home_plate},
    {"upDownArrow", up_down_arrow},
    {"leftRightArrow", left_right_arrow},
    {"pentagon", regular_polygon<5>},
    {"flowChartOffpageConnector", regular_polygon<5>},
    {"heptagon", regular_polygon<7>},
    {"decagon", regular_polygon<10>},
    {"dodecagon", regular_polygon<12>},
    {"plus", plus},
    {"roundRect", round_rect},
    {"flowChartTerminator", terminator},
    {"flowChartInputOutput", input_output},
    {"flowChartManualInput", input_output},
    {"rightArrow", block_arrow<ArrowDirection::Right>},
    {"leftArrow", block_arrow<ArrowDirection::Left>},
    {"upArrow", block_arrow<ArrowDirection::Up>},
    {"downArrow", block_arrow<ArrowDirection::Down>},
    {"bentConnector2", bent_connector<2>},
    {"bentConnector3", bent_connector<3>},
    {"bentConnector4", bent_connector<4>},
    {"bentConnector5", bent_connector<5>},
    {"curvedConnector2", curved_connector<2>},
    {"curvedConnector3", curved_connector<3>},
    {"curvedConnector4", curved_connector<4>},
    {"curvedConnector5", curved_connector<5>},
    {"donut", in_capped_frame<donut_path>},
    {"noSmoking", in_capped_frame<no_smoking_path>},
    {"corner", in_capped_frame<corner_path>},
    {"foldedCorner", in_capped_frame<folded_corner_path>},
    {"mathMultiply", in_capped_frame<math_multiply_path>},
    {"bentArrow", in_capped_frame<bent_arrow_path>},
    {"ribbon", in_capped_frame<ribbon_path>},
    {"ellipseRibbon", in_capped_frame<ellipse_ribbon_path>},
    {"wedgeEllipseCallout", in_capped_frame<wedge_ellipse_callout_path>},
    {"wedgeRoundRectCallout", in_capped_frame<wedge_round_rect_callout_path>},
    {"cloudCallout", in_capped_frame<cloud_callout_path>},
};

}  // namespace

std::optional<GeometryPath> preset_geometry(std::string_view name, const AdjustValues& adjust,
                                            double aspect) {
    // The table is searched first, so a listed name never reaches the star parser or
    // preset_geometry_extra.
    if (const PresetBuilder build = find_preset(PRESETS, name)) return build(adjust, aspect);
    // No other preset name begins with "star", so every such name is a count.
    if (name.starts_with("star")) return star_by_name(name, adjust);
    // Everything else is left to the second builder, which returns nothing for names it does not
    // know either.
    return preset_geometry_extra(name, adjust, aspect);
}

}  // namespace ooxml_drawingml
