/*
 * Gives axis labels their text and style, so the margin code and the drawing code agree on them.
 * Text styles layer an axis's own text properties over the chart-wide ones. Tick values are
 * formatted from the axis's number code when there is one. Multi-line labels are split into
 * trimmed lines.
 */
#include "ooxml_drawingml/chart/geometry/axis_labels.hpp"

#include "ooxml_drawingml/chart/scale/number_format.hpp"
#include "platform/unicode/white_space.hpp"

namespace ooxml_drawingml::chart {

namespace {

// A null axis, or an axis with no text properties, gives null, so only the chart-wide style
// applies.
const ChartTextProperties* axis_text(const ChartAxis* axis) {
    return axis != nullptr && axis->text ? &*axis->text : nullptr;
}

}  // namespace

ChartTextStyle category_axis_text_style(const PlotGroupView& view) {
    return element_text_style(axis_text(view.category_axis), view.text);
}

ChartTextStyle value_axis_text_style(const PlotGroupView& view) {
    return element_text_style(axis_text(view.value_axis), view.text);
}

std::string tick_label_text(double value, const ChartAxis* axis, const ValueScale& scale) {
    if (axis != nullptr && axis->numberFormat) {
        // A format code that cannot format the value yields nothing, and the value falls back to
        // the default text below.
        auto text = format_number_with_code(*axis->numberFormat, value);
        if (text) return *std::move(text);
    }
    return scale.percent ? default_percent_text(value) : default_number_text(value);
}

std::vector<std::string_view> label_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Empty text still yields one empty line, and a trailing feed adds an empty last line:
    // "a\nb\n" gives "a", "b", "".
    while (true) {
        const std::size_t feed = text.find('\n');
        lines.push_back(platform::unicode::trim_unicode_space(text.substr(0, feed)));
        if (feed == std::string_view::npos) return lines;
        text.remove_prefix(feed + 1);
    }
}

bool is_blank(const std::optional<std::string_view>& text) { return !text || text->empty(); }

}  // namespace ooxml_drawingml::chart
