#include "ooxml_drawingml/presets/preset_geometry.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <utility>

#include "ooxml_drawingml/presets/preset_builders.hpp"

namespace ooxml_drawingml {

namespace {

enum class Preset {
    Rect,
    Line,
    Ellipse,
    Diamond,
    RtTriangle,
    Triangle,
    Parallelogram,
    Trapezoid,
    Hexagon,
    Octagon,
    Chevron,
    HomePlate,
    UpDownArrow,
    LeftRightArrow,
    Pentagon,
    Heptagon,
    Decagon,
    Dodecagon,
    Plus,
    RoundRect,
    Terminator,
    InputOutput,
    RightArrow,
    LeftArrow,
    UpArrow,
    DownArrow,
    BentConnector2,
    BentConnector3,
    BentConnector4,
    BentConnector5,
    CurvedConnector2,
    CurvedConnector3,
    CurvedConnector4,
    CurvedConnector5,
    Donut,
    NoSmoking,
    Corner,
    FoldedCorner,
    MathMultiply,
    BentArrow,
    Ribbon,
    EllipseRibbon,
    WedgeEllipseCallout,
    WedgeRoundRectCallout,
    CloudCallout,
};

constexpr std::pair<std::string_view, Preset> PRESET_NAMES[] = {
    {"rect", Preset::Rect},
    {"textBox", Preset::Rect},
    {"flowChartProcess", Preset::Rect},
    {"flowChartDisplay", Preset::Rect},
    {"flowChartPreparation", Preset::Rect},
    {"flowChartMagneticTape", Preset::Rect},
    {"flowChartMagneticDisk", Preset::Rect},
    {"flowChartMagneticDrum", Preset::Rect},
    {"flowChartInternalStorage", Preset::Rect},
    {"flowChartManualOperation", Preset::Rect},
    {"flowChartAlternateProcess", Preset::Rect},
    {"flowChartPredefinedProcess", Preset::Rect},
    {"line", Preset::Line},
    {"straightConnector1", Preset::Line},
    {"ellipse", Preset::Ellipse},
    {"flowChartConnector", Preset::Ellipse},
    {"diamond", Preset::Diamond},
    {"flowChartDecision", Preset::Diamond},
    {"rtTriangle", Preset::RtTriangle},
    {"triangle", Preset::Triangle},
    {"isosTriangle", Preset::Triangle},
    {"parallelogram", Preset::Parallelogram},
    {"trapezoid", Preset::Trapezoid},
    {"hexagon", Preset::Hexagon},
    {"octagon", Preset::Octagon},
    {"chevron", Preset::Chevron},
    {"homePlate", Preset::HomePlate},
    {"upDownArrow", Preset::UpDownArrow},
    {"leftRightArrow", Preset::LeftRightArrow},
    {"pentagon", Preset::Pentagon},
    {"flowChartOffpageConnector", Preset::Pentagon},
    {"heptagon", Preset::Heptagon},
    {"decagon", Preset::Decagon},
    {"dodecagon", Preset::Dodecagon},
    {"plus", Preset::Plus},
    {"roundRect", Preset::RoundRect},
    {"flowChartTerminator", Preset::Terminator},
    {"flowChartInputOutput", Preset::InputOutput},
    {"flowChartManualInput", Preset::InputOutput},
    {"rightArrow", Preset::RightArrow},
    {"leftArrow", Preset::LeftArrow},
    {"upArrow", Preset::UpArrow},
    {"downArrow", Preset::DownArrow},
    {"bentConnector2", Preset::BentConnector2},
    {"bentConnector3", Preset::BentConnector3},
    {"bentConnector4", Preset::BentConnector4},
    {"bentConnector5", Preset::BentConnector5},
    {"curvedConnector2", Preset::CurvedConnector2},
    {"curvedConnector3", Preset::CurvedConnector3},
    {"curvedConnector4", Preset::CurvedConnector4},
    {"curvedConnector5", Preset::CurvedConnector5},
    {"donut", Preset::Donut},
    {"noSmoking", Preset::NoSmoking},
    {"corner", Preset::Corner},
    {"foldedCorner", Preset::FoldedCorner},
    {"mathMultiply", Preset::MathMultiply},
    {"bentArrow", Preset::BentArrow},
    {"ribbon", Preset::Ribbon},
    {"ellipseRibbon", Preset::EllipseRibbon},
    {"wedgeEllipseCallout", Preset::WedgeEllipseCallout},
    {"wedgeRoundRectCallout", Preset::WedgeRoundRectCallout},
    {"cloudCallout", Preset::CloudCallout},
};

std::optional<Preset> find_preset(std::string_view name) {
    for (const auto& [known, preset] : PRESET_NAMES) {
        if (known == name) return preset;
    }
    return std::nullopt;
}

// "star" followed by an unsigned decimal count, one optional '+' allowed.
std::optional<GeometryPath> star_by_name(std::string_view name, const AdjustValues& adjust) {
    std::string_view count_text = name.substr(4);
    if (!count_text.empty() && count_text.front() == '+') count_text.remove_prefix(1);
    if (count_text.empty() || count_text.front() < '0' || count_text.front() > '9') {
        return std::nullopt;
    }
    unsigned long long count = 0;
    const char* end = count_text.data() + count_text.size();
    const auto [stop, error] = std::from_chars(count_text.data(), end, count);
    if (error != std::errc{} || stop != end) return std::nullopt;
    const auto star = star_parameters(count);
    if (!star) return std::nullopt;
    return star_path(*star, adjust_value(adjust, "adj"));
}

GeometryPath rect_path() {
    return closed_polygon(std::array<PathPoint, 4>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
}

GeometryPath ellipse_path() {
    constexpr double p = 0.7761423749153968;
    constexpr double q = 0.22385762508460322;
    return {PathMove{1, 0.5},
            PathCubic{1, p, p, 1, 0.5, 1},
            PathCubic{q, 1, 0, p, 0, 0.5},
            PathCubic{0, q, q, 0, 0.5, 0},
            PathCubic{p, 0, 1, q, 1, 0.5},
            PathClose{}};
}

GeometryPath polygon(std::initializer_list<PathPoint> points) {
    return closed_polygon(std::span<const PathPoint>(points.begin(), points.size()));
}

GeometryPath inline_preset(Preset preset, const AdjustValues& adjust, double aspect) {
    const SideRatios r = side_ratios(aspect);
    switch (preset) {
        case Preset::Rect:
            return rect_path();
        case Preset::Line:
            return {PathMove{0, 0}, PathLine{1, 1}};
        case Preset::Ellipse:
            return ellipse_path();
        case Preset::Diamond:
            return polygon({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
        case Preset::RtTriangle:
            return polygon({{0, 0}, {1, 1}, {0, 1}});
        case Preset::Triangle: {
            const double a = read_adjust(adjust, "adj", 0.5, 0, 1);
            return polygon({{a, 0}, {1, 1}, {0, 1}});
        }
        case Preset::Parallelogram: {
            const double x = read_adjust(adjust, "adj", 0.25, 0, r.sw) / r.sw;
            return polygon({{x, 0}, {1, 0}, {1 - x, 1}, {0, 1}});
        }
        case Preset::Trapezoid: {
            const double x = read_adjust(adjust, "adj", 0.25, 0, 0.5 * r.sw) / r.sw;
            return polygon({{x, 0}, {1 - x, 0}, {1, 1}, {0, 1}});
        }
        case Preset::Hexagon: {
            const double x = read_adjust(adjust, "adj", 0.25, 0, 0.5 * r.sw) / r.sw;
            const double v = read_adjust(adjust, "vf", 1.1547, 0, 1.1547);
            const double d = 0.5 * v * 0.8660254037844387;
            return polygon({{x, 0.5 - d},
                            {1 - x, 0.5 - d},
                            {1, 0.5},
                            {1 - x, 0.5 + d},
                            {x, 0.5 + d},
                            {0, 0.5}});
        }
        case Preset::Octagon: {
            const double a = read_adjust(adjust, "adj", 0.29289, 0, 0.5);
            const double x = a / r.sw;
            const double y = a / r.sh;
            return polygon(
                {{x, 0}, {1 - x, 0}, {1, y}, {1, 1 - y}, {1 - x, 1}, {x, 1}, {0, 1 - y}, {0, y}});
        }
        case Preset::Chevron: {
            const double x = read_adjust(adjust, "adj", 0.5, 0, r.sw) / r.sw;
            return polygon({{0, 0}, {1 - x, 0}, {1, 0.5}, {1 - x, 1}, {0, 1}, {x, 0.5}});
        }
        case Preset::HomePlate: {
            const double x = read_adjust(adjust, "adj", 0.5, 0, r.sw) / r.sw;
            return polygon({{0, 0}, {1 - x, 0}, {1, 0.5}, {1 - x, 1}, {0, 1}});
        }
        case Preset::UpDownArrow:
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
        case Preset::LeftRightArrow:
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
        default:
            return {};
    }
}

GeometryPath built_preset(Preset preset, const AdjustValues& adjust, double aspect) {
    const SideRatios c = capped_side_ratios(aspect);
    switch (preset) {
        case Preset::Pentagon:
            return regular_polygon_path(5);
        case Preset::Heptagon:
            return regular_polygon_path(7);
        case Preset::Decagon:
            return regular_polygon_path(10);
        case Preset::Dodecagon:
            return regular_polygon_path(12);
        case Preset::Plus:
            return plus_path(adjust_value(adjust, "adj"), aspect);
        case Preset::RoundRect:
            return round_rect_path(aspect, read_adjust(adjust, "adj", 0.16667, 0, 0.5));
        case Preset::Terminator:
            return round_rect_path(aspect, 0.5);
        case Preset::InputOutput:
            return input_output_path();
        case Preset::RightArrow:
        case Preset::LeftArrow:
        case Preset::UpArrow:
        case Preset::DownArrow: {
            const ArrowDirection direction = preset == Preset::RightArrow  ? ArrowDirection::Right
                                             : preset == Preset::LeftArrow ? ArrowDirection::Left
                                             : preset == Preset::UpArrow   ? ArrowDirection::Up
                                                                           : ArrowDirection::Down;
            return block_arrow_path(direction, adjust_value(adjust, "adj1"),
                                    adjust_value(adjust, "adj2"), aspect);
        }
        case Preset::BentConnector2:
            return bent_connector_path(2, adjust_value(adjust, "adj1"),
                                       adjust_value(adjust, "adj2"), adjust_value(adjust, "adj3"));
        case Preset::BentConnector3:
            return bent_connector_path(3, adjust_value(adjust, "adj1"),
                                       adjust_value(adjust, "adj2"), adjust_value(adjust, "adj3"));
        case Preset::BentConnector4:
            return bent_connector_path(4, adjust_value(adjust, "adj1"),
                                       adjust_value(adjust, "adj2"), adjust_value(adjust, "adj3"));
        case Preset::BentConnector5:
            return bent_connector_path(5, adjust_value(adjust, "adj1"),
                                       adjust_value(adjust, "adj2"), adjust_value(adjust, "adj3"));
        case Preset::CurvedConnector2:
            return curved_connector_path(2);
        case Preset::CurvedConnector3:
            return curved_connector_path(3);
        case Preset::CurvedConnector4:
            return curved_connector_path(4);
        case Preset::CurvedConnector5:
            return curved_connector_path(5);
        case Preset::Donut:
            return donut_path(adjust, c.sw, c.sh);
        case Preset::NoSmoking:
            return no_smoking_path(adjust, c.sw, c.sh);
        case Preset::Corner:
            return corner_path(adjust, c.sw, c.sh);
        case Preset::FoldedCorner:
            return folded_corner_path(adjust, c.sw, c.sh);
        case Preset::MathMultiply:
            return math_multiply_path(adjust, c.sw, c.sh);
        case Preset::BentArrow:
            return bent_arrow_path(adjust, c.sw, c.sh);
        case Preset::Ribbon:
            return ribbon_path(adjust, c.sw, c.sh);
        case Preset::EllipseRibbon:
            return ellipse_ribbon_path(adjust, c.sw, c.sh);
        case Preset::WedgeEllipseCallout:
            return wedge_ellipse_callout_path(adjust, c.sw, c.sh);
        case Preset::WedgeRoundRectCallout:
            return wedge_round_rect_callout_path(adjust, c.sw, c.sh);
        case Preset::CloudCallout:
            return cloud_callout_path(adjust, c.sw, c.sh);
        default:
            return inline_preset(preset, adjust, aspect);
    }
}

}  // namespace

std::optional<GeometryPath> preset_geometry(std::string_view name, const AdjustValues& adjust,
                                            double aspect) {
    if (const auto preset = find_preset(name)) return built_preset(*preset, adjust, aspect);
    // No other preset name begins with "star", so every such name is a count.
    if (name.starts_with("star")) return star_by_name(name, adjust);
    return preset_geometry_extra(name, adjust, aspect);
}

}  // namespace ooxml_drawingml
