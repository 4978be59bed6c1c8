/*
 * Reads each ser element of a plot group into a ChartSeries, drawing every list on the chart's
 * shared ChartBudget. read_chart_series walks the ser children and hands each one to
 * read_one_series. That function reads the marker and dPt overrides first, then categories, x
 * values, values and bubble sizes, and finally labels and line. Each list goes through read_cache,
 * which makes a cache's pt children dense by index. Palette numbers run across all groups through
 * the context's first_position, and chart_series_summary later flattens every group's series into
 * a small record.
 */
#include "ooxml_drawingml/chart/parse/chart_series_reader.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "ooxml_drawingml/chart/parse/chart_formatting_reader.hpp"
#include "ooxml_drawingml/chart/parse/chart_labels_reader.hpp"
#include "ooxml_drawingml/chart/scale/chart_colors.hpp"

namespace ooxml_drawingml::chart {

namespace {

// Marks a slot with no number: gaps in a dense list, and points whose text is not a number.
constexpr double MISSING = std::numeric_limits<double>::quiet_NaN();
// Implicit indices stop here instead of wrapping past the largest index.
constexpr std::uint64_t LAST_INDEX = std::numeric_limits<std::uint64_t>::max();
constexpr double LARGEST_PALETTE_INDEX = 2147483648.0;

// Text keeps only texts. Number keeps only numbers and drops points whose text does not parse.
// TextAndNumber keeps both, with MISSING for numbers that do not parse.
enum class PointKind { Text, Number, TextAndNumber };

struct CachePoint {
    std::uint64_t index = 0;
    std::string text;
    double number = MISSING;
};

struct DenseCache {
    std::vector<std::string> texts;
    std::vector<double> numbers;
};

// A cache's `pt` children made dense by index; see the point kinds.
DenseCache read_cache(const XmlElement* cache, PointKind kind, ChartBudget& budget) {
    // Nothing is read when the cache is missing, the value budget is spent, or the cache has no
    // children at all.
    DenseCache out;
    if (cache == nullptr || budget.values == 0 || cache->children().empty()) return out;
    const std::uint64_t allowed = budget.list_allowance();
    std::vector<CachePoint> points;
    std::uint64_t read = 0;
    // A pt without an idx takes the index after the previous point: a pt with idx 3 followed by
    // one with none gives 3 and 4.
    std::uint64_t implicit = 0;
    for (const XmlElement& pt : cache->elements_by_local_name("pt")) {
        if (read == allowed) break;
        ++read;
        CachePoint point;
        const XmlElement* v = first_child(&pt, "v");
        point.text = v ? std::string(chart_trimmed_text(chart_element_text(*v)).value_or("")) : "";
        point.index = parse_point_index(plain_attribute(&pt, "idx")).value_or(implicit);
        if (kind != PointKind::Text) {
            const auto number = v ? parse_chart_number(point.text) : std::nullopt;
            if (!number && kind == PointKind::Number) continue;
            point.number = number.value_or(MISSING);
        }
        implicit = point.index == LAST_INDEX ? LAST_INDEX : point.index + 1;
        points.push_back(std::move(point));
    }
    // Every pt read is charged, including ones dropped for a bad number.
    budget.take_values(read);
    const std::uint64_t kept = points.size();
    // A ptCount drops points at or beyond it; without one, indices are not bounded here.
    if (const auto count = parse_chart_unsigned(val_of(first_child(cache, "ptCount")))) {
        std::erase_if(points, [&](const CachePoint& p) { return double(p.index) >= *count; });
    }
    if (points.empty()) return out;
    // The dense length is the largest index plus one, cut to what the budget still allows beyond
    // the points kept and to MAX_VALUES_PER_LIST. Gap slots beyond the kept points are charged
    // too. Example: pts at idx 0 and 5 give length 6, with slots 1 to 4 holding empty text or
    // MISSING.
    std::uint64_t largest = 0;
    for (const CachePoint& p : points) largest = std::max(largest, p.index);
    const std::uint64_t by_index = largest == LAST_INDEX ? LAST_INDEX : largest + 1;
    const std::uint64_t n =
        std::min({by_index, kept + budget.list_allowance(), MAX_VALUES_PER_LIST});
    if (n > kept) budget.take_values(n - kept);
    if (kind != PointKind::Number) out.texts.assign(n, "");
    if (kind != PointKind::Text) out.numbers.assign(n, MISSING);
    for (CachePoint& p : points) {
        // Points beyond a length cut short by the budget are dropped.
        if (p.index >= n) continue;
        if (kind != PointKind::Number) out.texts[p.index] = std::move(p.text);
        if (kind != PointKind::Text) out.numbers[p.index] = p.number;
    }
    return out;
}

// numCache wins over numLit, and either may sit at any depth below the element.
const XmlElement* numeric_cache_of(const XmlElement* element) {
    if (const XmlElement* cache = find_descendant(element, "numCache")) return cache;
    return find_descendant(element, "numLit");
}

// Returns the first f anywhere below the element, trimmed, or nothing when there is no f.
std::optional<std::string> formula_of(const XmlElement* element) {
    const XmlElement* f = find_descendant(element, "f");
    return f ? chart_trimmed_text(chart_element_text(*f)) : std::nullopt;
}

std::optional<ChartMarker> read_marker(const XmlElement& series) {
    const XmlElement* marker = first_child(&series, "marker");
    if (marker == nullptr) return std::nullopt;
    ChartMarker out;
    if (const auto symbol = val_of(first_child(marker, "symbol")))
        out.symbol = std::string(*symbol);
    out.size = parse_chart_number(val_of(first_child(marker, "size")));
    if (const XmlElement* fill = find_descendant(first_child(marker, "spPr"), "solidFill")) {
        out.color = read_fill_color(fill->children());
    }
    // A marker element with no symbol, size or fill colour yields no marker.
    if (!out.symbol && !out.size && !out.color) return std::nullopt;
    return out;
}

// The palette entry a series without a colour of its own takes: that of
// its c:idx, which the chart part numbers across all its plot groups, else
// that of its position across them, so that two groups' first series do
// not come out alike.
std::uint64_t palette_number(const XmlElement& series, std::uint64_t position) {
    const auto index = parse_chart_unsigned(val_of(first_child(&series, "idx")));
    // An idx above LARGEST_PALETTE_INDEX, or a missing one, falls back to the position.
    if (index && *index <= LARGEST_PALETTE_INDEX) return static_cast<std::uint64_t>(*index);
    return position;
}

std::optional<std::vector<ChartPoint>> read_data_points(
    const XmlElement& series, const std::optional<std::string>& series_color, std::uint64_t palette,
    const SeriesGroupContext& context, ChartBudget& budget) {
    // No dPt overrides are read once the value budget is spent.
    if (budget.values == 0) return std::nullopt;
    const std::uint64_t allowed = budget.list_allowance();
    std::vector<ChartPoint> points;
    std::uint64_t read = 0;
    for (const XmlElement& dpt : series.elements_by_local_name("dPt")) {
        // Each dPt counts against the allowance and the budget, even one that is dropped because
        // its idx does not parse.
        if (read == allowed) break;
        ++read;
        ChartPoint point;
        // A dPt without an idx keeps no index, while one whose idx does not parse is skipped.
        if (const XmlElement* idx = first_child(&dpt, "idx")) {
            const auto index = parse_chart_unsigned(val_of(idx));
            if (!index) continue;
            point.index = *index;
        }
        point.explosion = parse_chart_number(val_of(first_child(&dpt, "explosion")));
        // The colour comes from the point's own fill, then the series' own fill. Failing both, a
        // point with an index in a group that varies by point takes that index's palette entry;
        // otherwise it takes the series' palette entry.
        if (auto own = read_shape_fill_color(dpt)) {
            point.color = std::move(*own);
        } else if (series_color) {
            point.color = *series_color;
        } else if (context.varies_colors_by_point && point.index) {
            point.color = default_series_color(static_cast<std::uint64_t>(*point.index));
        } else {
            point.color = default_series_color(palette);
        }
        points.push_back(std::move(point));
    }
    budget.take_values(read);
    if (points.empty()) return std::nullopt;
    return points;
}

ChartSeries read_one_series(const XmlElement& ser, std::uint64_t ordinal,
                            const SeriesGroupContext& context, ChartBudget& budget) {
    ChartSeries series;
    const XmlElement* x_values = first_child(&ser, "xVal");
    const XmlElement* categories = first_child(&ser, "cat");
    const XmlElement* value = first_child(&ser, "val");
    // A series without val falls back to yVal.
    if (value == nullptr) value = first_child(&ser, "yVal");

    series.marker = read_marker(ser);
    const std::optional<std::string> explicit_color = read_shape_fill_color(ser);
    const std::uint64_t palette = palette_number(ser, context.first_position + ordinal);
    // Point overrides are read before any cache, so they draw on the value budget first.
    series.points = read_data_points(ser, explicit_color, palette, context, budget);

    std::vector<double> xs;
    bool x_read = false;
    // An xVal without cat is read once, as text and number together: its texts become the
    // categories and its numbers the x values. If xVal has no numeric cache, neither is set, and
    // x_read keeps it from being read again below.
    if (x_values != nullptr && categories == nullptr) {
        x_read = true;
        if (const XmlElement* cache = numeric_cache_of(x_values)) {
            DenseCache dense = read_cache(cache, PointKind::TextAndNumber, budget);
            series.categories = std::move(dense.texts);
            xs = std::move(dense.numbers);
        }
    } else if (categories != nullptr) {
        // The first cache kind found in this order wins, and even a numeric one is read as text.
        for (std::string_view name :
             {"strCache", "multiLvlStrCache", "numCache", "strLit", "numLit"}) {
            if (const XmlElement* cache = find_descendant(categories, name)) {
                series.categories = read_cache(cache, PointKind::Text, budget).texts;
                break;
            }
        }
    }
    series.values = read_number_cache(value, budget);
    // When both cat and xVal are present, xVal is still read here, as numbers only.
    if (!x_read) xs = read_number_cache(x_values, budget);

    series.name = read_chart_text(first_child(&ser, "tx"));
    // A series without its own fill takes its palette entry; the same number colours its dPt
    // overrides.
    series.color = explicit_color ? *explicit_color : default_series_color(palette);
    series.index = parse_chart_unsigned(val_of(first_child(&ser, "idx")));
    series.order = parse_chart_unsigned(val_of(first_child(&ser, "order")));
    // The category formula comes from cat, else from xVal.
    series.categoryFormula = formula_of(categories != nullptr ? categories : x_values);
    series.valueFormula = formula_of(value);
    if (value != nullptr) {
        if (const XmlElement* format = first_child(numeric_cache_of(value), "formatCode")) {
            std::string text = chart_element_text(*format);
            if (!text.empty()) series.valueFormat = std::move(text);
        }
    }
    // Empty axis ids, a smooth other than "1", empty x values and empty bubble sizes leave those
    // fields unset rather than empty or false.
    if (!context.axis_ids.empty()) series.axisIds = context.axis_ids;
    series.grouping = context.grouping;
    if (val_of(first_child(&ser, "smooth")) == "1") series.smooth = true;
    if (!xs.empty()) series.xValues = std::move(xs);
    if (const XmlElement* bubbles = first_child(&ser, "bubbleSize")) {
        auto sizes = read_number_cache(bubbles, budget);
        if (!sizes.empty()) series.bubbleSizes = std::move(sizes);
    }
    series.dataLabels = read_data_labels(first_child(&ser, "dLbls"), budget);
    series.line = read_chart_line(first_child(&ser, "spPr"));
    return series;
}

}  // namespace

// Returns an empty list when the element has no numeric cache. Points whose text is not a number
// are dropped, and their slots stay MISSING.
std::vector<double> read_number_cache(const XmlElement* element, ChartBudget& budget) {
    const XmlElement* cache = numeric_cache_of(element);
    if (cache == nullptr) return {};
    return read_cache(cache, PointKind::Number, budget).numbers;
}

std::vector<ChartSeries> read_chart_series(const XmlElement& group,
                                           const SeriesGroupContext& context, ChartBudget& budget) {
    std::vector<ChartSeries> series;
    // The series budget is read once and counted down locally; the caller lowers the real budget
    // by the number returned. The ordinal passed is the position within this group, which
    // palette_number adds to first_position.
    std::uint64_t allowed = budget.series;
    for (const XmlElement& ser : group.elements_by_local_name("ser")) {
        if (allowed == 0) break;
        --allowed;
        series.push_back(read_one_series(ser, series.size(), context, budget));
    }
    return series;
}

// Groups and series keep their order, so the summary's first entry is the first group's first
// series.
std::vector<ChartSeries> chart_series_summary(const std::vector<ChartPlotGroup>& groups) {
    std::vector<ChartSeries> summary;
    for (const ChartPlotGroup& group : groups) {
        for (const ChartSeries& series : group.series) {
            ChartSeries reduced;
            reduced.name = series.name;
            reduced.categories = series.categories;
            reduced.values = series.values;
            reduced.color = series.color;
            summary.push_back(std::move(reduced));
        }
    }
    return summary;
}

}  // namespace ooxml_drawingml::chart
