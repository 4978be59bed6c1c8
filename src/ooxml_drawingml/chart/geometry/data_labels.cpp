/*
 * Works out one point's data label. It picks the settings that apply: the point's own when its
 * custom label sets anything, else the series'. The text comes from custom runs, else custom text,
 * else the settings' flags. It then emits an optional legend-key square and one Text per line,
 * with the lines stacked around the anchor.
 */
#include "ooxml_drawingml/chart/geometry/data_labels.hpp"

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "ooxml_drawingml/chart/geometry/axis_labels.hpp"
#include "ooxml_drawingml/chart/geometry/chart_text.hpp"
#include "ooxml_drawingml/chart/scale/number_format.hpp"

namespace ooxml_drawingml::chart {

namespace {

// A custom label that only has text or runs does not count here, so it still takes its flags and
// style from the series' settings.
bool carries_settings(const ChartDataLabels& labels) {
    return labels.delete_ || labels.showValue || labels.showCategoryName ||
           labels.showSeriesName || labels.showPercent || labels.showLegendKey ||
           labels.showBubbleSize || labels.separator || labels.position || labels.numberFormat ||
           labels.text;
}

std::string value_text(const SeriesPointIndex& series, std::uint64_t point,
                       const ChartDataLabels& settings) {
    // A missing value shows as 0. When the formatter cannot apply the number format, the default
    // number text is used instead.
    const double v = series.finite_value(point).value_or(0);
    if (settings.numberFormat) {
        if (auto text = format_number_with_code(*settings.numberFormat, v)) return *std::move(text);
    }
    return default_number_text(v);
}

// The text composed from the settings' flags; nothing when no part results.
std::optional<std::string> composed_text(const PlotGroupView& view, const SeriesPointIndex& series,
                                         std::uint64_t point, const ChartDataLabels& settings,
                                         double total) {
    // Parts always join in this order: series name, category name, value, percent, bubble size.
    std::vector<std::string> parts;
    if (settings.showSeriesName.value_or(false) && series.series().name) {
        parts.push_back(*series.series().name);
    }
    if (settings.showCategoryName.value_or(false)) parts.push_back(view.labels.label(point));
    if (settings.showValue.value_or(false)) parts.push_back(value_text(series, point, settings));
    if (settings.showPercent.value_or(false)) {
        const double v = series.finite_value(point).value_or(0);
        // A total of 0 or less shows 0 instead of dividing; value 3 of total 12 gives 0.25.
        parts.push_back(default_percent_text(total > 0 ? v / total : 0));
    }
    if (settings.showBubbleSize.value_or(false)) {
        const std::span<const double> sizes = series.bubble_sizes();
        // A point past the end of the bubble sizes, or a non-finite or non-positive size, shows as
        // 0.
        const double size = point < sizes.size() ? sizes[point] : 0;
        parts.push_back(default_number_text(std::isfinite(size) && size > 0 ? size : 0));
    }
    if (parts.empty()) return std::nullopt;
    const std::string_view separator =
        settings.separator ? std::string_view(*settings.separator) : std::string_view(", ");
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        text += separator;
        text += parts[i];
    }
    return text;
}

std::string runs_text(const PlotGroupView& view, const SeriesPointIndex& series,
                      std::uint64_t point, const std::vector<ChartLabelRun>& runs,
                      const ChartDataLabels* settings, double total) {
    // Without settings, fields format with no number code; the static empty optional gives the
    // reference something lasting to bind to.
    static const std::optional<std::string> NO_FORMAT;
    const std::optional<std::string>& format = settings ? settings->numberFormat : NO_FORMAT;
    std::string text;
    for (const ChartLabelRun& run : runs) {
        if (const auto* plain = std::get_if<ChartTextRun>(&run)) {
            text += plain->text;
        } else {
            text += label_field_text(std::get<ChartFieldRun>(run).text, series, view.labels, point,
                                     total, format);
        }
    }
    return text;
}

}  // namespace

const ChartDataLabels* applying_label_settings(const PlotGroupView& view, std::size_t series,
                                               std::uint64_t point) {
    if (const ChartPointLabel* own = view.point_labels[series].find(point);
        own != nullptr && carries_settings(own->labels)) {
        return &own->labels;
    }
    const auto& labels = view.series_list()[series].series().dataLabels;
    return labels ? &*labels : nullptr;
}

ChartTextStyle label_text_style(const PlotGroupView& view, const ChartDataLabels* settings) {
    const ChartTextProperties* own = settings != nullptr && settings->text ? &*settings->text
                                                                           : nullptr;
    return element_text_style(own, view.text);
}

void draw_data_label(ChartPrimitiveSink& sink, const PlotGroupView& view, std::size_t series,
                     std::uint64_t point, std::uint64_t palette_index, const LabelPlace& place,
                     double total) {
    const SeriesPointIndex& index = view.series_list()[series];
    const ChartDataLabels* settings = applying_label_settings(view, series, point);
    const ChartPointLabel* custom = view.point_labels[series].find(point);
    std::optional<std::string> text;
    // Without a custom label or applying settings, `text` stays empty and nothing is drawn, legend
    // key included.
    if (custom != nullptr && custom->runs) {
        text = runs_text(view, index, point, *custom->runs, settings, total);
    } else if (custom != nullptr && custom->text) {
        text = *custom->text;
    } else if (settings != nullptr) {
        text = composed_text(view, index, point, *settings, total);
    }
    if (!text) return;
    // A 7 px square whose right edge is 3 px left of the anchor and whose bottom is at anchor_y.
    if (settings != nullptr && settings->showLegendKey.value_or(false) && !sink.exhausted()) {
        sink.emit({ChartPrimitive::Rect{series_color_for(index, point, palette_index),
                                        place.anchor_x - 10, place.anchor_y - 7, 7, 7}});
    }
    const ChartTextStyle style = label_text_style(view, settings);
    const double line_height = 1.2 * style.sizePx;
    const std::vector<std::string_view> lines = label_lines(*text);
    // Lines sit 1.2 em apart, centred on anchor_y: 3 lines at 10 px get baselines at anchor_y -
    // 12, anchor_y and anchor_y + 12.
    const double first =
        place.anchor_y - static_cast<double>(lines.size() - 1) * line_height / 2;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        emit_text(sink, lines[k], style, place.centered, place.anchor_x,
                  first + static_cast<double>(k) * line_height, place.box_width);
    }
}

}  // namespace ooxml_drawingml::chart
