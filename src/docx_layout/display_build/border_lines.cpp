// Border edges become line primitives here: a cell's edge clipped to the
// part of the cell a fragment shows, the cut lines where a table breaks, a
// text box's outline side and a paragraph's edge. Each decides only whether
// its edge draws and what the line says; the painters place the edges.

#include "docx_layout/display_build/border_lines.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace docx_layout {

namespace {

// A clip bound that is not a number leaves the edge's own end in place.
double border_lines_clip(double value, double bound, bool upper) {
    // A lower clip raises the value to the bound (10 against 20 gives 20), and an upper clip
    // lowers it (50 against 40 gives 40). fmin and fmax return whichever operand is a number, so a
    // NaN value takes the bound.
    double clipped = upper ? std::fmin(value, bound) : std::fmax(value, bound);
    return std::isnan(clipped) ? value : clipped;
}

// A compound edge paints two or three strokes across its width; below 3 px
// they run together and the edge reads as one plain line, so it strokes at
// least that wide, as a double page border does. Its place stays where the
// edge's own width put it. A text box's outline is inset by its own width,
// so it keeps that width.
double border_lines_stroke(BorderLineStyle style, double width) {
    // A 1 px double border strokes at 3 px, while a 4 px one stays at 4.
    switch (style) {
        case BorderLineStyle::Double:
        case BorderLineStyle::Triple:
        case BorderLineStyle::ThinThick:
        case BorderLineStyle::ThickThin:
            return std::fmax(width, 3.0);
        default:
            return width;
    }
}

LinePrimitive border_lines_line(double x1, double y1, double x2, double y2, double width,
                                std::string color, BorderLineStyle style, LineRole role,
                                BorderOwner owner) {
    // Text-box outlines skip the widening; cell, cut and paragraph edges get it.
    if (owner != BorderOwner::TextBox) width = border_lines_stroke(style, width);
    LinePrimitive line;
    line.x1 = round3_number(x1);
    line.y1 = round3_number(y1);
    line.x2 = round3_number(x2);
    line.y2 = round3_number(y2);
    line.stroke_width = round3_number(width);
    line.color = std::move(color);
    // The dash pattern is sized from the widened width, because width was reassigned above.
    line.dash = dash_pattern_for(style, width);
    line.role = role;
    line.border_style = style;
    line.border_owner = owner;
    return line;
}

std::string border_lines_color(const BorderEdgeIn& edge) {
    // An edge with no color draws black.
    return edge.color ? *edge.color : std::string("#000000");
}

}  // namespace

// An absent width does not hide an edge. Only an explicit width of 0, or a style of "none" or
// "nil", does.
bool border_edge_hidden(const BorderEdgeIn& edge) {
    if (edge.style && (*edge.style == "none" || *edge.style == "nil")) return true;
    return edge.width && *edge.width == 0;
}

BorderLineStyle border_style_from_name(std::optional<std::string_view> name) {
    using S = BorderLineStyle;
    // No style name counts as "single", which, like any name not listed below, gives Solid.
    std::string_view style = name.value_or("single");
    if (style == "double") return S::Double;
    if (style == "dotted") return S::Dotted;
    if (style == "dash" || style == "dashed" || style == "dashLong" || style == "dashSmallGap" ||
        style == "dashLargeGap")
        return S::Dashed;
    if (style == "dotDash" || style == "dashDot") return S::DashDot;
    if (style == "dotDotDash" || style == "dashDotDot") return S::DashDotDot;
    if (style == "triple") return S::Triple;
    if (style == "thinThick" || style == "thinThickSmallGap" || style == "thinThickMediumGap" ||
        style == "thinThickLargeGap")
        return S::ThinThick;
    if (style == "thickThin" || style == "thickThinSmallGap" || style == "thickThinMediumGap" ||
        style == "thickThinLargeGap")
        return S::ThickThin;
    if (style == "wave") return S::Wave;
    if (style == "doubleWave") return S::DoubleWave;
    if (style == "groove" || style == "threeDEngrave") return S::Groove;
    if (style == "ridge" || style == "threeDEmboss") return S::Ridge;
    if (style == "inset") return S::Inset;
    if (style == "outset") return S::Outset;
    return S::Solid;
}

std::optional<std::vector<DisplayNumber>> dash_pattern_for(BorderLineStyle style, double width) {
    // Thin lines keep a readable pattern: the pattern never shrinks below a
    // one-pixel line's, whatever the stroke.
    double w = std::isnan(width) ? 1.0 : std::max(width, 1.0);
    std::vector<double> pattern;
    switch (style) {
        case BorderLineStyle::Dotted:
            pattern = {w, 1.5 * w};
            break;
        case BorderLineStyle::Dashed:
            pattern = {4 * w, 2 * w};
            break;
        case BorderLineStyle::DashDot:
            pattern = {4 * w, 1.5 * w, w, 1.5 * w};
            break;
        case BorderLineStyle::DashDotDot:
            pattern = {4 * w, 1.5 * w, w, 1.5 * w, w, 1.5 * w};
            break;
        // Solid, double, wave, groove and the other styles get no dash array.
        default:
            return std::nullopt;
    }
    std::vector<DisplayNumber> dash;
    dash.reserve(pattern.size());
    for (double length : pattern) dash.push_back(round3_number(length));
    return dash;
}

void push_cell_border_edge(const BorderEdgeIn& edge, double x1, double y1, double x2, double y2,
                           double band_top, double band_bottom, const TableCellRef& cell,
                           std::vector<Primitive>& primitives) {
    if (border_edge_hidden(edge)) return;
    // A vertical edge is clipped to the band the fragment shows. From 0 to 100 with a band of 30
    // to 80 it draws from 30 to 80, and with a band of 120 to 200 it is dropped because its length
    // comes out negative. A horizontal edge is kept only if it lies inside the band, ends
    // included.
    if (y1 != y2) {
        y1 = border_lines_clip(y1, band_top, false);
        y2 = border_lines_clip(y2, band_bottom, true);
        if (y2 - y1 <= 0) return;
    } else if (band_top > y1 || y1 > band_bottom) {
        return;
    }
    BorderLineStyle style = border_style_from_name(edge.style);
    LinePrimitive line =
        border_lines_line(x1, y1, x2, y2, edge.width.value_or(1.0), border_lines_color(edge), style,
                          LineRole::TableBorder, BorderOwner::Cell);
    line.metadata.cell = cell;
    primitives.push_back(Primitive{std::move(line)});
}

void push_table_cut_lines(std::span<const CellGeometry> cells, std::span<const TableRowIn> rows,
                          double origin_x, double origin_y, std::string_view table_id,
                          std::size_t row, bool at_bottom, bool only_spanning, double y,
                          std::vector<Primitive>& primitives) {
    for (const CellGeometry& geometry : cells) {
        std::size_t first = geometry.row;
        // A row_span of 0 counts as 1, so `last` is the final row the cell covers.
        std::size_t last = first + std::max<std::size_t>(geometry.row_span, 1) - 1;
        if (row < first || row > last) continue;
        // With only_spanning set, a bottom cut draws only for cells that continue below this row,
        // and a top cut only for cells that began above it, since those are the cells the break
        // cuts through.
        if (only_spanning && (at_bottom ? !(row < last) : !(first < row))) continue;
        // The cell is looked up in the row where it starts, so geometry pointing past the table's
        // rows or cells is an error, not a skipped edge.
        if (first >= rows.size() || geometry.cell_index >= rows[first].cells.size())
            throw std::logic_error("table cut line names a cell the table does not hold");
        const auto& borders = rows[first].cells[geometry.cell_index].borders;
        if (!borders) continue;
        const auto& edge = at_bottom ? borders->bottom : borders->top;
        if (!edge || border_edge_hidden(*edge)) continue;

        double width = edge->width.value_or(1.0);
        // A bottom cut is raised by its width so the stroke lies above the cut. With y 500, width
        // 2 and origin_y 100 it lands at 598.
        double line_y = y - (at_bottom ? width : 0.0) + origin_y;
        double left = origin_x + geometry.x;
        BorderLineStyle style = border_style_from_name(edge->style);
        LinePrimitive line = border_lines_line(left, line_y, left + geometry.width, line_y, width,
                                               border_lines_color(*edge), style, LineRole::TableCut,
                                               BorderOwner::Fragment);
        TableCellRef ref;
        // The table "t1" with a cell starting in row 2, column 3 gives "t1-r2-c3".
        ref.cell_id = std::string(table_id) + "-r" + std::to_string(first) + "-c" +
                      std::to_string(geometry.column);
        ref.row = first;
        ref.col = geometry.column;
        ref.row_span = geometry.row_span;
        ref.col_span = geometry.col_span;
        line.metadata.cell = std::move(ref);
        primitives.push_back(Primitive{std::move(line)});
    }
}

// The dash name is read as a border style name, so no name gives Solid, and an outline's width is
// never widened.
void push_box_border_line(std::optional<std::string_view> dash, double width,
                          std::string_view color, double x1, double y1, double x2, double y2,
                          std::vector<Primitive>& primitives) {
    primitives.push_back(Primitive{border_lines_line(x1, y1, x2, y2, width, std::string(color),
                                                     border_style_from_name(dash), LineRole::Border,
                                                     BorderOwner::TextBox)});
}

void paragraph_border_line(std::vector<Primitive>& primitives, const BorderEdgeIn& edge, double x1,
                           double y1, double x2, double y2) {
    // A hidden edge pushes nothing, so the caller's primitive count grows only for drawn edges.
    if (border_edge_hidden(edge)) return;
    primitives.push_back(Primitive{border_lines_line(
        x1, y1, x2, y2, edge.width.value_or(1.0), border_lines_color(edge),
        border_style_from_name(edge.style), LineRole::Border, BorderOwner::Paragraph)});
}

}  // namespace docx_layout
