/*
 * Estimates text widths, wraps legend labels, lays out the legend box and draws it. lay_out_legend
 * picks a side from the legend record and builds either wrapped rows across the chart width for
 * top and bottom, or a single column up to a third of the chart width for other sides, then drops
 * trailing rows or items that pass the allowed height. The caller uses the returned box first to
 * size the plot, then hands it to draw_legend, which emits a square swatch and the text lines of
 * each kept item from the same stored measurements.
 */
#include "ooxml_drawingml/chart/geometry/chart_legend.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "ooxml_drawingml/chart/geometry/chart_text.hpp"
#include "ooxml_drawingml/chart/scale/value_scale.hpp"
#include "platform/core/utf8.hpp"
#include "platform/unicode/white_space.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Advances of U+0020 to U+007E in thousandths of an em.
constexpr std::array<std::uint16_t, 95> ASCII_ADVANCES = {
    226, 326, 401, 498, 507, 715, 682, 220, 303, 303, 498, 498, 250, 306, 252, 386,  // 0x20
    507, 507, 507, 507, 507, 507, 507, 507, 507, 507, 268, 268, 498, 498, 498, 464,  // 0x30
    894, 578, 544, 533, 615, 488, 460, 631, 623, 252, 319, 520, 420, 855, 646, 662,  // 0x40
    516, 673, 543, 460, 488, 642, 568, 890, 519, 488, 468, 306, 386, 306, 498, 498,  // 0x50
    291, 479, 526, 423, 526, 498, 305, 470, 526, 230, 240, 454, 230, 799, 526, 528,  // 0x60
    526, 526, 348, 391, 335, 526, 452, 715, 433, 452, 395, 314, 460, 314, 498,       // 0x70
};

struct WideRange {
    char32_t first, last;
};
constexpr std::array<WideRange, 8> WIDE_RANGES = {{{0x1100, 0x115F},
                                                    {0x2E80, 0xA4CF},
                                                    {0xAC00, 0xD7A3},
                                                    {0xF900, 0xFAFF},
                                                    {0xFE30, 0xFE4F},
                                                    {0xFF00, 0xFF60},
                                                    {0xFFE0, 0xFFE6},
                                                    {0x20000, 0x3FFFD}}};

// ASCII characters take their tabled advance raised to at least half an em, characters in the wide
// ranges a full em, and any other character half an em.
double em_of(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return std::max(ASCII_ADVANCES[c - 0x20] / 1000.0, 0.5);
    for (const WideRange& range : WIDE_RANGES) {
        if (c >= range.first && c <= range.last) return 1.0;
    }
    return 0.5;
}

constexpr double SWATCH_GAP = 0.85;  // ems from a swatch to its text
constexpr double ENTRY_GAP = 0.65;   // ems between entries of a row
constexpr double LINE_STEP = 1.22;   // ems from one line to the next

// A missing legend or position, or any name not listed, places the legend on the right.
LegendSide side_of(const ChartLegend* legend) {
    const std::string_view position =
        legend != nullptr && legend->position ? std::string_view(*legend->position) : "right";
    if (position == "top") return LegendSide::Top;
    if (position == "bottom") return LegendSide::Bottom;
    if (position == "left") return LegendSide::Left;
    if (position == "topRight") return LegendSide::TopRight;
    return LegendSide::Right;
}

double widest_line(const std::vector<std::string>& lines, const ChartTextStyle& style) {
    double width = 0;
    for (const std::string& line : lines) {
        width = std::max(width, legend_text_width(line, style.sizePx, style.spacingPx));
    }
    return width;
}

// Only area and column groups count; the grouping comes from the group, or from its first series
// when the group gives none, and anything but clustered counts as stacked.
bool stacks_upward(const ChartView& chart, const ChartPlotGroup& group) {
    const std::string_view type = group_chart_type(chart, group);
    if (type != "area" && type != "column") return false;
    const auto& grouping =
        group.grouping || group.series.empty() ? group.grouping : group.series.front().grouping;
    return grouping_of(grouping) != Grouping::Clustered;
}

// Entries of stacked columns and areas read in stacking order: top first.
void reverse_stacked_runs(const ChartView& chart, std::vector<LegendItem>& items) {
    // Items are taken to follow the plot groups' series in order, each group owning as many items
    // as it has series; the walk stops once items run out, so a shorter list reverses only the
    // runs it reaches.
    std::size_t start = 0;
    for (const ChartPlotGroup& group : chart.plotGroups) {
        if (start >= items.size()) return;
        const std::size_t end = std::min(items.size(), start + group.series.size());
        if (stacks_upward(chart, group)) {
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(start),
                         items.begin() + static_cast<std::ptrdiff_t>(end));
        }
        start = end;
    }
}

// Keeps the leading items whose summed height stays within the limit;
// returns that height.
template <class Item>
double keep_within(std::vector<Item>& items, double limit) {
    // Stops at the first item that does not fit, even if a later shorter one would: heights 10,
    // 10, 10 with limit 25 keep two items and return 20.
    double height = 0;
    std::size_t kept = 0;
    while (kept < items.size() && height + items[kept].height <= limit) {
        height += items[kept++].height;
    }
    items.resize(kept);
    return height;
}

// Items go left to right and a new row starts when the next one, with its gap, would pass the box
// width, so an item wider than the box still gets a row of its own. A box no wider than the swatch
// gap gets no rows, which leaves the legend without entries and taking no room.
LegendBox lay_out_rows(const std::vector<LegendEntry>& entries, const ChartTextStyle& style,
                       const ChartRect& rect, double limit, LegendSide side, double title_band) {
    const double s = style.sizePx;
    LegendBox box;
    box.side = side;
    box.rows_form = true;
    box.x = rect.x + 9.5;
    box.width = std::max(rect.width - 19, 0.0);
    if (box.width > SWATCH_GAP * s) {
        LegendRow row;
        for (const LegendEntry& entry : entries) {
            LegendItem item;
            // Each item is the swatch gap, plus its widest line and 13 when it has lines, and is
            // 1.4 em tall plus 1.22 em per extra line: at 10 px a three-line label is (2 * 1.22 +
            // 1.4) * 10 = 38.4 px tall.
            item.lines =
                wrap_legend_text(entry.label, box.width - SWATCH_GAP * s, s, style.spacingPx);
            item.color = entry.color;
            item.width = SWATCH_GAP * s;
            if (!item.lines.empty()) item.width += widest_line(item.lines, style) + 13;
            const double extra_lines =
                std::max(static_cast<double>(item.lines.size()) - 1, 0.0);
            item.height = (extra_lines * LINE_STEP + 1.4) * s;
            if (!row.items.empty() && row.width + ENTRY_GAP * s + item.width > box.width) {
                box.rows.push_back(std::move(row));
                row = {};
            }
            row.width += (row.items.empty() ? 0 : ENTRY_GAP * s) + item.width;
            row.height = std::max(row.height, item.height);
            row.items.push_back(std::move(item));
        }
        if (!row.items.empty()) box.rows.push_back(std::move(row));
    }
    const double height = keep_within(box.rows, limit);
    box.height = height;
    // A bottom legend sits 9.5 above the chart's bottom edge; a top legend starts right under the
    // title band.
    box.y = side == LegendSide::Bottom ? rect.y + rect.height - 9.5 - height
                                       : rect.y + title_band;
    return box;
}

// The column is at most a third of the chart width but never under 1.85 em, leaving at least one
// em for text after the swatch gap. Each item is 1.53 em tall plus 1.22 em per extra line.
LegendBox lay_out_column(const ChartView& chart, const std::vector<LegendEntry>& entries,
                         const ChartTextStyle& style, const ChartRect& rect, LegendSide side,
                         double title_band) {
    const double s = style.sizePx;
    const double max_width = std::max(rect.width / 3, 1.85 * s);
    LegendBox box;
    box.side = side;
    double widest = 0;
    for (const LegendEntry& entry : entries) {
        LegendItem item;
        item.lines = wrap_legend_text(entry.label, max_width - SWATCH_GAP * s, s, style.spacingPx);
        item.color = entry.color;
        item.width = widest_line(item.lines, style) + SWATCH_GAP * s;
        const double extra_lines = std::max(static_cast<double>(item.lines.size()) - 1, 0.0);
        item.height = 1.53 * s + extra_lines * LINE_STEP * s;
        widest = std::max(widest, item.width);
        box.column.push_back(std::move(item));
    }
    // Reversing before trimming means trimming drops what reads last; rows-form legends are never
    // reversed.
    reverse_stacked_runs(chart, box.column);
    box.width = box.column.empty() ? 0 : std::min(widest, max_width);
    const double title_bottom = rect.y + title_band;
    // A top-right legend starts 13 below the title band; the height limit runs from there to the
    // chart's bottom edge and ignores the minimum plot height.
    const double top = title_bottom + (side == LegendSide::TopRight ? 13 : 0);
    const double limit = std::max(rect.y + rect.height - top, 0.0);
    const double height = keep_within(box.column, limit);
    box.height = height;
    // The box sits 13 inside the left edge for a left legend and 13 inside the right edge
    // otherwise; apart from top-right it is centred vertically between the title band and the
    // bottom edge, never above the title band.
    box.x = side == LegendSide::Left ? rect.x + 13 : rect.x + rect.width - 13 - box.width;
    box.y = side == LegendSide::TopRight
                ? top
                : std::max((title_bottom + rect.y + rect.height) / 2 - height / 2, title_bottom);
    return box;
}

void emit_swatch(ChartPrimitiveSink& sink, const std::string& color, double x, double y,
                 double size) {
    // Each swatch checks the budget, so drawing stops quietly partway through the legend.
    if (sink.exhausted()) return;
    sink.emit({ChartPrimitive::Rect{color, x, y, size, size}});
}

}  // namespace

// Counts scalars as it advances and adds letter spacing between neighbours, clamped at zero: two
// wide characters at 10 px with 1 px spacing give 2 * 10 + 1 = 21.
double legend_text_width(std::string_view line, double font_size, double letter_spacing) {
    double ems = 0;
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < line.size(); ++characters) {
        ems += em_of(platform::next_scalar(line, pos));
    }
    const double n = static_cast<double>(characters);
    return std::max(ems * font_size + letter_spacing * std::max(n - 1, 0.0), 0.0);
}

std::vector<std::string> wrap_legend_text(std::string_view text, double width, double font_size,
                                          double letter_spacing) {
    // Text is cut to MAX_CHART_TEXT_CHARS scalars before wrapping; starts gets one extra entry for
    // the end so starts[end] is valid for every line.
    text = platform::first_scalars(text, MAX_CHART_TEXT_CHARS);
    // Byte offset of every character, and of the end.
    std::vector<std::size_t> starts;
    std::vector<bool> spaces;
    for (std::size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        spaces.push_back(platform::unicode::is_unicode_space(platform::next_scalar(text, pos)));
    }
    starts.push_back(text.size());
    const std::size_t count = spaces.size();
    // Fitting is judged on a character count through simple_text_width, not on per-character
    // advances.
    const auto fits = [&](std::size_t n) {
        return simple_text_width(n, font_size, letter_spacing) <= width;
    };
    std::vector<std::string> lines;
    std::size_t first = 0;
    // Each pass takes the longest prefix shorter than the remainder that fits, or one character
    // when none does, so every line holds at least one character and the loop ends. It then breaks
    // after the last space inside that prefix, keeping the space; without one the word is split.
    // Example: remainder "ab cdef" where five characters fit gives "ab " and leaves "cdef".
    while (first < count && !fits(count - first)) {
        std::size_t prefix = 1;
        for (std::size_t n = 2; n < count - first; ++n) {
            if (fits(n)) prefix = n;
        }
        std::size_t end = first + prefix;
        for (std::size_t i = first + prefix; i-- > first;) {
            if (spaces[i]) {
                end = i + 1;
                break;
            }
        }
        lines.emplace_back(text.substr(starts[first], starts[end] - starts[first]));
        first = end;
    }
    // Empty text yields no lines.
    if (first < count) lines.emplace_back(text.substr(starts[first]));
    return lines;
}

LegendPlacement lay_out_legend(const ChartGeometryInput& chart,
                               const std::vector<LegendEntry>& entries,
                               const ChartTextStyle& style, const ChartRect& rect,
                               double title_band, double min_plot_height) {
    const ChartLegend* legend = chart.legend;
    // An invisible legend gives an empty placement: no box and no room taken. Only an overlay
    // stops taking room; a chart with no legend record gets a right-hand legend that takes room.
    if (legend != nullptr && !legend->visible) return {};
    LegendPlacement placement;
    placement.takes_room = legend == nullptr || !legend->overlay;
    const LegendSide side = side_of(legend);
    if (side == LegendSide::Top || side == LegendSide::Bottom) {
        // Rows may use the height left after the title band, 12 of spacing and the plot's minimum
        // height, or after only 9.5 of padding for an overlay; never below zero.
        const double limit =
            std::max(placement.takes_room ? rect.height - title_band - 12 - min_plot_height
                                          : rect.height - title_band - 9.5,
                     0.0);
        placement.box = lay_out_rows(entries, style, rect, limit, side, title_band);
    } else {
        placement.box = lay_out_column(chart, entries, style, rect, side, title_band);
    }
    return placement;
}

void draw_legend(ChartPrimitiveSink& sink, const LegendBox& box, const ChartTextStyle& style) {
    // The negated test also skips a NaN width; an empty column has width 0 and draws nothing.
    if (!(box.width > 0)) return;
    const double s = style.sizePx;
    // The swatch is 0.53 em square and is drawn 0.265 em, half its size, above the centre line so
    // it is centred on it.
    const double swatch = 0.53 * s;
    if (box.rows_form) {
        double top = box.y;
        for (const LegendRow& row : box.rows) {
            const double centre = top + row.height / 2;
            // Rows are centred in the box, and each item's lines are centred as a block on the
            // row's centre, with 0.24 em added to set the first baseline.
            double x = box.x + std::max((box.width - row.width) / 2, 0.0);
            for (const LegendItem& item : row.items) {
                emit_swatch(sink, item.color, x, centre - 0.265 * s, swatch);
                const double first_baseline =
                    centre - (static_cast<double>(item.lines.size()) - 1) * LINE_STEP * s / 2 +
                    0.24 * s;
                for (std::size_t k = 0; k < item.lines.size(); ++k) {
                    // Each line may run to the item's width less the swatch gap, plus 13, at least
                    // 1.
                    emit_text(sink, item.lines[k], style, false, x + SWATCH_GAP * s,
                              first_baseline + static_cast<double>(k) * LINE_STEP * s,
                              std::max(item.width - SWATCH_GAP * s + 13, 1.0));
                }
                x += item.width + ENTRY_GAP * s;
            }
            top += row.height;
        }
        return;
    }
    double top = box.y;
    for (const LegendItem& item : box.column) {
        // 0.765 em is half the single-line item height of 1.53 em, so the swatch sits mid-slot of
        // the first line and later lines step down 1.22 em each.
        const double centre = top + 0.765 * s;
        emit_swatch(sink, item.color, box.x, centre - 0.265 * s, swatch);
        for (std::size_t k = 0; k < item.lines.size(); ++k) {
            emit_text(sink, item.lines[k], style, false, box.x + SWATCH_GAP * s,
                      centre + (0.24 + LINE_STEP * static_cast<double>(k)) * s,
                      std::max(box.width - SWATCH_GAP * s + 13, 1.0));
        }
        top += item.height;
    }
}

}  // namespace ooxml_drawingml::chart
