/*
 * Turns the primitives the chart geometry code draws into display-list primitives on a page.
 * draw_chart pushes each primitive into a DisplayListChartSink, and its accept hands the primitive
 * to append_primitive. append_primitive uses DisplayKindOf to pick the matching display kind,
 * emplaces a fresh primitive at the end of the page, fills it in place with fill_kind, and stamps
 * it with the shared metadata. Every coordinate and length goes through round3_number, while
 * strings, fills and strokes are moved out of the chart primitive. to_display_primitive runs the
 * same path for a single primitive through a one-element vector.
 */
#include "docx_layout/chart/chart_display_primitives.hpp"

#include <fmt/format.h>

#include <cmath>
#include <type_traits>
#include <utility>

#include "ooxml_drawingml/chart/geometry/chart_text.hpp"

namespace docx_layout {

namespace chart = ooxml_drawingml::chart;

namespace {

using chart::ChartPathCommand;
using chart::ChartPrimitive;

// Maps each chart path command to the display command with the same points, rounding each
// coordinate. Any alternative other than move, line, quad or cubic becomes a PathClose, which
// carries no points.
ShapePathCommand display_command(const ChartPathCommand& command) {
    const auto n = round3_number;
    return std::visit(
        [&](const auto& c) -> ShapePathCommand {
            using C = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<C, ChartPathCommand::Move>) {
                return {PathMove{n(c.x), n(c.y)}};
            } else if constexpr (std::is_same_v<C, ChartPathCommand::Line>) {
                return {PathLine{n(c.x), n(c.y)}};
            } else if constexpr (std::is_same_v<C, ChartPathCommand::Quad>) {
                return {PathQuad{n(c.cx), n(c.cy), n(c.x), n(c.y)}};
            } else if constexpr (std::is_same_v<C, ChartPathCommand::Cubic>) {
                return {PathCubic{n(c.c1x), n(c.c1y), n(c.c2x), n(c.c2y), n(c.x), n(c.y)}};
            } else {
                return {PathClose{}};
            }
        },
        command.command);
}

// Each kind is filled where it will stay: a display-list primitive is large,
// and a chart may append a hundred thousand of them.
void fill_kind(ChartPrimitive::Rect&& rect, RectPrimitive& out) {
    const auto n = round3_number;
    out.x = n(rect.x);
    out.y = n(rect.y);
    out.w = n(rect.width);
    out.h = n(rect.height);
    out.fill = std::move(rect.fill);
}

void fill_kind(ChartPrimitive::Line&& line, LinePrimitive& out) {
    const auto n = round3_number;
    out.x1 = n(line.x1);
    out.y1 = n(line.y1);
    out.x2 = n(line.x2);
    out.y2 = n(line.y2);
    out.stroke_width = n(line.width);
    out.color = std::move(line.stroke);
}

// The commands are converted one by one in their original order. The stroke is set only when the
// path has one, so an unstroked path leaves out.stroke untouched.
void fill_kind(ChartPrimitive::Path&& path, ShapePrimitive& out) {
    const auto n = round3_number;
    out.x = n(path.x);
    out.y = n(path.y);
    out.w = n(path.width);
    out.h = n(path.height);
    out.geometry_path.reserve(path.commands.size());
    for (const ChartPathCommand& command : path.commands) {
        out.geometry_path.push_back(display_command(command));
    }
    out.fill = std::move(path.fill);
    if (path.stroke) {
        out.stroke = ShapeStrokePrimitive{std::move(*path.stroke), n(path.stroke_width), {}};
    }
}

// A centered text moves right by half the room its estimated width leaves. For example, max_width
// 100 and an estimate of 60 give x + 20 and a width of 60. An estimate wider than max_width moves
// x left. Uncentered text keeps x and uses max_width as its width.
void fill_kind(ChartPrimitive::Text&& text, TextRunPrimitive& out) {
    const auto n = round3_number;
    double x = text.x;
    double width = text.max_width;
    if (text.centered) {
        const double estimate =
            chart::simple_text_width(text.text, text.font_size, text.letter_spacing);
        x += (text.max_width - estimate) / 2;
        width = estimate;
    }
    out.x = n(x);
    out.baseline_y = n(text.y);
    out.width = n(width);
    out.font = chart_css_font(text);
    // A spacing of zero leaves out.letter_spacing as it was, so only texts with spacing carry the
    // field.
    if (text.letter_spacing != 0) out.letter_spacing = n(text.letter_spacing);
    // The string is moved out only after simple_text_width above has read it for the centered
    // estimate.
    out.text = std::move(text.text);
    out.color = std::move(text.color);
}

// The display-list kind that takes a chart kind.
template <class ChartKind>
struct DisplayKindOf;
// Each chart kind handled in append_primitive needs one of these specializations; a kind without
// one fails to compile there rather than at run time.
template <>
struct DisplayKindOf<ChartPrimitive::Rect> {
    using type = RectPrimitive;
};
template <>
struct DisplayKindOf<ChartPrimitive::Line> {
    using type = LinePrimitive;
};
template <>
struct DisplayKindOf<ChartPrimitive::Path> {
    using type = ShapePrimitive;
};
template <>
struct DisplayKindOf<ChartPrimitive::Text> {
    using type = TextRunPrimitive;
};

// Appends the display-list primitive for a chart primitive to `page`.
void append_primitive(ChartPrimitive&& primitive, const PrimitiveMetadata& metadata,
                      std::vector<Primitive>& page) {
    std::visit(
        [&](auto&& kind) {
            using Kind = typename DisplayKindOf<std::decay_t<decltype(kind)>>::type;
            // The page entry is built first and its kind is chosen after, so fill_kind writes
            // straight into the page's storage. The reference is only used within this call,
            // before the page can grow again.
            Kind& display = page.emplace_back().kind.template emplace<Kind>();
            fill_kind(std::move(kind), display);
            display.metadata = metadata;
        },
        std::move(primitive.kind));
}

}  // namespace

// An italic text of size 12 gives "italic ", then the weight, then " 12px ", then the family.
// Without italic the string starts with the weight.
std::string chart_css_font(const ChartPrimitive::Text& text) {
    return fmt::format("{}{} {}px {}", text.italic ? "italic " : "", text.font_weight,
                       text.font_size, text.font_family);
}

// append_primitive only appends to a page, so a throwaway vector receives the one primitive, which
// is then moved out.
Primitive to_display_primitive(ChartPrimitive primitive, const PrimitiveMetadata& metadata) {
    std::vector<Primitive> one;
    append_primitive(std::move(primitive), metadata, one);
    return std::move(one.front());
}

// The sink keeps references to both the page and the metadata, so both must outlive it. In
// append_chart_primitives they are the caller's arguments and do.
DisplayListChartSink::DisplayListChartSink(std::vector<Primitive>& page,
                                           const PrimitiveMetadata& metadata)
    : page_(page), metadata_(metadata) {}

void DisplayListChartSink::accept(ChartPrimitive&& primitive) {
    append_primitive(std::move(primitive), metadata_, page_);
}

std::size_t append_chart_primitives(const chart::ChartGeometryInput& input,
                                    const chart::ChartRect& rect,
                                    const PrimitiveMetadata& metadata,
                                    std::vector<Primitive>& page) {
    // The count is the growth of the page, so primitives already on it are not counted, and the
    // ones counted are the page's last ones.
    const std::size_t before = page.size();
    DisplayListChartSink sink(page, metadata);
    chart::draw_chart(input, rect, sink);
    return page.size() - before;
}

}  // namespace docx_layout
