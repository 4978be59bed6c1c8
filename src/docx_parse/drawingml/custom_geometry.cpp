/*
 * Turns the paths of an `a:custGeom` into one `GeometryPath`. For each path, the guide lists are
 * evaluated into a `GuideScope` cached per normalized frame size. A `CommandScope` lays the path's
 * own width and height over the frame names, and `PathReader` resolves the commands, turning arcs
 * into cubics. Each path's coordinates are then divided by its extent into unit-square values
 * clamped to ±10000. One command budget is shared across all paths, and the number of paths
 * examined is capped.
 */
#include "docx_parse/drawingml/custom_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace docx_parse::drawingml {

namespace {

using ooxml_drawingml::GeometryPath;
using ooxml_drawingml::GuideScope;
using ooxml_drawingml::PathClose;
using ooxml_drawingml::PathCubic;
using ooxml_drawingml::PathLine;
using ooxml_drawingml::PathMove;
using ooxml_drawingml::PathPoint;
using ooxml_drawingml::PathQuad;

// Bound on scaled coordinates, so tiny extents cannot produce huge values.
constexpr double MAX_SCALED = 10000;
// Angles are in 60000ths of a degree; for example, 5400000 is 90°, which gives π/2.
constexpr double ANGLE_TO_RADIANS = std::numbers::pi / (60000.0 * 180.0);

// The guides of one frame size, evaluated from the geometry's lists.
GuideScope evaluated_scope(const XmlElement& geometry, double width, double height) {
    GuideScope scope = ooxml_drawingml::new_guide_scope(width, height);
    // `avLst` is evaluated first, into the same scope that `gdLst` then reads.
    ooxml_drawingml::evaluate_guide_formula(geometry, "avLst", scope);
    ooxml_drawingml::evaluate_guide_formula(geometry, "gdLst", scope);
    return scope;
}

// The scope a path's commands read: the frame's guides, with the path's
// own extent standing in for the six names that describe the frame. The
// frame's scope is shared by every path of that size, never copied.
class CommandScope {
  public:
    // Keeps only a reference, so the `GuideScope` must outlive this object; `read_custom_geometry`
    // keeps its scopes in a `std::map`, whose values do not move when more entries are added.
    explicit CommandScope(const GuideScope& frame) : frame_(frame) {}

    // Slots 0 to 2 hold the width names and slots 3 to 5 the height names; slots never set keep
    // empty names.
    void set_width(double w) {
        overrides_[0] = {"w", w};
        overrides_[1] = {"r", w};
        overrides_[2] = {"hc", w / 2};
    }
    void set_height(double h) {
        overrides_[3] = {"h", h};
        overrides_[4] = {"b", h};
        overrides_[5] = {"vc", h / 2};
    }

    std::optional<double> resolve(std::string_view text) const {
        // No override name reads as a number, so looking names up first
        // gives what the combined scope would.
        for (const auto& [name, value] : overrides_) {
            // The empty-name check stops unset slots from matching an empty operand.
            if (!name.empty() && name == text) return value;
        }
        return ooxml_drawingml::resolve_guide_operand(text, frame_);
    }
    std::optional<double> resolve_attribute(const XmlElement& element,
                                            std::string_view name) const {
        const auto text = element.attribute_named(name);
        return text ? resolve(*text) : std::nullopt;
    }

  private:
    const GuideScope& frame_;
    std::pair<std::string_view, double> overrides_[6]{};
};

// The extent the path's `w` or `h` names, when it resolves above 0.
std::optional<double> path_extent(std::optional<std::string_view> text, const GuideScope& scope) {
    // `!(*value > 0)` rejects zero, negative and NaN extents alike.
    if (!text) return std::nullopt;
    const auto value = ooxml_drawingml::resolve_guide_operand(*text, scope);
    if (!value || !(*value > 0)) return std::nullopt;
    return value;
}

std::optional<PathPoint> first_point(const XmlElement& command, const CommandScope& scope) {
    // Only the first `pt` child is used; when either coordinate fails to resolve, the whole
    // command is skipped.
    const XmlElement* point = command.child_by_local_name("pt");
    if (point == nullptr) return std::nullopt;
    const auto x = scope.resolve_attribute(*point, "x");
    const auto y = scope.resolve_attribute(*point, "y");
    if (!x || !y) return std::nullopt;
    return PathPoint{*x, *y};
}

std::vector<PathPoint> command_points(const XmlElement& command, const CommandScope& scope) {
    std::vector<PathPoint> points;
    for (const XmlElement& point : command.elements_by_local_name("pt")) {
        const auto x = scope.resolve_attribute(point, "x");
        const auto y = scope.resolve_attribute(point, "y");
        if (x && y) points.push_back({*x, *y});
    }
    return points;
}

// One path's commands in the file's units, with its current point.
struct PathReader {
    const CommandScope& scope;
    // The number of commands still allowed for the whole shape; `current` is the pen position that
    // arcs start from.
    std::size_t budget;
    GeometryPath commands;
    std::optional<PathPoint> current;

    void read(const XmlElement& path) {
        for (const XmlElement& command : path.elements()) {
            // Checked before each command. Arcs check again per segment, so the budget is never
            // exceeded.
            if (commands.size() >= budget) return;
            read_command(command);
        }
    }

    void read_command(const XmlElement& command) {
        const std::string_view name = command.local_name();
        if (name == "moveTo" || name == "lnTo") {
            const auto point = first_point(command, scope);
            // An unresolvable `moveTo` or `lnTo` is dropped and leaves `current` unchanged.
            if (!point) return;
            if (name == "moveTo") {
                commands.push_back(PathMove{point->x, point->y});
            } else {
                commands.push_back(PathLine{point->x, point->y});
            }
            current = point;
        } else if (name == "quadBezTo") {
            const auto points = command_points(command, scope);
            // Points beyond the needed count are ignored; fewer drop the command.
            if (points.size() < 2) return;
            commands.push_back(PathQuad{points[0].x, points[0].y, points[1].x, points[1].y});
            current = points[1];
        } else if (name == "cubicBezTo") {
            const auto points = command_points(command, scope);
            if (points.size() < 3) return;
            commands.push_back(PathCubic{points[0].x, points[0].y, points[1].x, points[1].y,
                                         points[2].x, points[2].y});
            current = points[2];
        } else if (name == "arcTo") {
            read_arc(command);
        } else if (name == "close") {
            // `close` does not move `current`.
            commands.push_back(PathClose{});
        }
    }

    // Angles are the ellipse's parametric angles, as the file gives them.
    void read_arc(const XmlElement& arc) {
        // An arc with no prior point, or with a zero radius or zero sweep, is dropped.
        if (!current) return;
        const auto w_r = scope.resolve_attribute(arc, "wR");
        const auto h_r = scope.resolve_attribute(arc, "hR");
        const auto st_ang = scope.resolve_attribute(arc, "stAng");
        const auto sw_ang = scope.resolve_attribute(arc, "swAng");
        if (!w_r || !h_r || !st_ang || !sw_ang) return;
        if (*w_r == 0 || *h_r == 0 || *sw_ang == 0) return;
        const double rx = std::abs(*w_r);
        const double ry = std::abs(*h_r);
        const double st = *st_ang * ANGLE_TO_RADIANS;
        const double sw = *sw_ang * ANGLE_TO_RADIANS;
        // The centre is found by stepping back from the current point along the start angle; for
        // example, current (100, 50) with rx = ry = 50 and st = 0 gives centre (50, 50).
        const double cx = current->x - rx * std::cos(st);
        const double cy = current->y - ry * std::sin(st);
        // Splits the sweep into segments of at most 90°; for example, a 270° sweep gives n = 3 and
        // d = π/2.
        const auto n = std::max(1.0, std::ceil(std::abs(sw) / (std::numbers::pi / 2)));
        const double d = sw / n;
        // Control-point distance of the cubic arc approximation; for d = π/2, k is about 0.5523.
        const double k = 4.0 / 3.0 * std::tan(d / 4);
        PathPoint start = *current;
        // May stop mid-arc when the budget runs out; `current` then holds the last end emitted.
        for (double i = 0; i < n && commands.size() < budget; ++i) {
            const double a0 = st + i * d;
            const double a1 = a0 + d;
            const PathPoint end{cx + rx * std::cos(a1), cy + ry * std::sin(a1)};
            // Control points lie along the ellipse's tangents at each segment's two ends, scaled
            // by k.
            commands.push_back(PathCubic{
                start.x - k * rx * std::sin(a0), start.y + k * ry * std::cos(a0),
                end.x + k * rx * std::sin(a1), end.y - k * ry * std::cos(a1), end.x, end.y});
            start = end;
            current = end;
        }
    }
};

// The largest coordinate over every point of the commands, NaN ignored;
// 1 when it is not above 0.
PathPoint measured_extent(const GeometryPath& commands) {
    // Starting from 0 means negative coordinates never raise the extent, and NaN fails both
    // comparisons.
    double max_x = 0;
    double max_y = 0;
    for (const auto& command : commands) {
        const auto points = ooxml_drawingml::path_command_points(command);
        for (const PathPoint& p : points.view()) {
            if (p.x > max_x) max_x = p.x;
            if (p.y > max_y) max_y = p.y;
        }
    }
    return {max_x > 0 ? max_x : 1, max_y > 0 ? max_y : 1};
}

double scaled(double value, double extent) {
    const double v = value / extent;
    // Infinite or NaN ratios become 0 rather than entering the path.
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -MAX_SCALED, MAX_SCALED);
}

void scale_into_unit_square(GeometryPath& commands, double w, double h) {
    // `PathClose` has no coordinates and is left untouched by the visitor.
    const auto sx = [&](double& x) { x = scaled(x, w); };
    const auto sy = [&](double& y) { y = scaled(y, h); };
    for (auto& command : commands) {
        std::visit(
            [&](auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, PathMove> || std::is_same_v<C, PathLine>) {
                    sx(c.x), sy(c.y);
                } else if constexpr (std::is_same_v<C, PathQuad>) {
                    sx(c.cpx), sy(c.cpy), sx(c.x), sy(c.y);
                } else if constexpr (std::is_same_v<C, PathCubic>) {
                    sx(c.cp1x), sy(c.cp1y), sx(c.cp2x), sy(c.cp2y), sx(c.x), sy(c.y);
                }
            },
            command);
    }
}

}  // namespace

std::vector<PathPoint> read_command_points(const XmlElement& command, const GuideScope& scope) {
    // A scope with no overrides, so every operand resolves straight from `scope`.
    return command_points(command, CommandScope(scope));
}

std::optional<GeometryPath> read_custom_geometry(const XmlElement* properties) {
    const XmlElement* geometry = child_named(properties, "a:custGeom");
    const XmlElement* list = child_local(geometry, "pathLst");
    if (list == nullptr) return std::nullopt;
    // Guide lists are evaluated once per frame size; a size that new scopes
    // replace by 1 shares the entry of 1.
    std::map<std::pair<double, double>, GuideScope> scopes;
    // Non-positive and NaN sizes normalize to 1.
    const auto normal = [](double size) { return size > 0 ? size : 1.0; };
    GeometryPath shape;
    std::size_t examined = 0;
    for (const XmlElement& path : list->elements_by_local_name("path")) {
        // Checked before each path; `examined` counts paths even when they yield no command.
        if (shape.size() >= MAX_CUSTOM_COMMANDS || examined == MAX_CUSTOM_PATHS) break;
        ++examined;
        const auto w_text = path.attribute_named("w");
        const auto h_text = path.attribute_named("h");
        // A path whose frame size normalizes to 1 shares the cached scope of size 1.
        const std::pair key{normal(ooxml_drawingml::path_frame_size(w_text)),
                            normal(ooxml_drawingml::path_frame_size(h_text))};
        auto found = scopes.find(key);
        if (found == scopes.end()) {
            found = scopes.emplace(key, evaluated_scope(*geometry, key.first, key.second)).first;
        }
        const GuideScope& frame = found->second;
        // Extents resolve against the frame's guides, so `w` and `h` may name guides.
        const auto width = path_extent(w_text, frame);
        const auto height = path_extent(h_text, frame);
        CommandScope scope(frame);
        if (width) scope.set_width(*width);
        if (height) scope.set_height(*height);

        PathReader reader{scope, MAX_CUSTOM_COMMANDS - shape.size(), {}, std::nullopt};
        reader.read(path);
        const PathPoint measured = measured_extent(reader.commands);
        // When a path states no positive extent, its largest coordinates stand in; for example,
        // with no `w` and a maximum x of 200, x = 100 becomes 0.5.
        scale_into_unit_square(reader.commands, width.value_or(measured.x),
                               height.value_or(measured.y));
        shape.insert(shape.end(), reader.commands.begin(), reader.commands.end());
    }
    // Nothing when no path yields a command.
    if (shape.empty()) return std::nullopt;
    return shape;
}

}  // namespace docx_parse::drawingml
