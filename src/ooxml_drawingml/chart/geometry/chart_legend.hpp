#pragma once
// The legend: laid out before the plot area (it takes room from it) and
// drawn after every plot area (it lies on top). Entries are a colour swatch
// and a text wrapped to the room there is; top and bottom legends lay them
// out in rows, all others in one column.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ooxml_drawingml/chart/geometry/chart_geometry_input.hpp"
#include "ooxml_drawingml/chart/geometry/chart_primitive.hpp"
#include "ooxml_drawingml/chart/scale/chart_colors.hpp"
#include "ooxml_drawingml/chart/scale/plot_axes.hpp"

namespace ooxml_drawingml::chart {

enum class LegendSide : std::uint8_t { Top, Bottom, Left, Right, TopRight };

struct LegendItem {
    std::vector<std::string> lines;
    std::string color;
    double width = 0;
    double height = 0;
};

struct LegendRow {
    std::vector<LegendItem> items;
    double width = 0;
    double height = 0;
};

struct LegendBox {
    LegendSide side = LegendSide::Right;
    double x = 0, y = 0, width = 0, height = 0;
    bool rows_form = false;
    std::vector<LegendRow> rows;     // top and bottom legends
    std::vector<LegendItem> column;  // every other side
    bool has_entries() const { return rows_form ? !rows.empty() : !column.empty(); }
};

struct LegendPlacement {
    std::optional<LegendBox> box;
    bool takes_room = false;
};

// The legend's width estimate of one line: ASCII letters by their advance,
// wide East Asian characters a full em, every other character half an em.
double legend_text_width(std::string_view line, double font_size, double letter_spacing);

// Lines of at most `width` by the simple estimate, broken after the last
// white space that fits, or inside a word that is too long.
std::vector<std::string> wrap_legend_text(std::string_view text, double width, double font_size,
                                          double letter_spacing);

LegendPlacement lay_out_legend(const ChartGeometryInput& chart,
                               const std::vector<LegendEntry>& entries,
                               const ChartTextStyle& style, const ChartRect& rect,
                               double title_band, double min_plot_height);

void draw_legend(ChartPrimitiveSink& sink, const LegendBox& box, const ChartTextStyle& style);

}  // namespace ooxml_drawingml::chart
