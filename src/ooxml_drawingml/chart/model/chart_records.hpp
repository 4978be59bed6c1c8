#pragma once
// The chart model: a chart's plot groups with their series, its axes, legend,
// title, data labels and text properties, as read from a chart part. Colours
// are "#" and six hexadecimal digits; every number is a 64-bit float, NaN
// standing for a missing data value.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/boxed.hpp"
#include "platform/core/open_name.hpp"

namespace ooxml_drawingml::chart {

// A chart holds at most this many plot groups: the reader stops there and
// the geometry never draws more.
inline constexpr std::size_t MAX_PLOT_GROUPS = 64;

// A value its owner's copies share; reading or building one makes a fresh
// value. Charts are copied for every drawing that shows them, their data
// only once.
template <class T>
class SharedValue {
  public:
    SharedValue() : value_(std::make_shared<const T>()) {}
    SharedValue(T value)  // NOLINT(google-explicit-constructor)
        : value_(std::make_shared<const T>(std::move(value))) {}

    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }
    const T& get() const { return *value_; }
    bool shares_storage_with(const SharedValue& other) const { return value_ == other.value_; }

    bool operator==(const SharedValue& other) const {
        return value_ == other.value_ || *value_ == *other.value_;
    }

  private:
    std::shared_ptr<const T> value_;
};

struct ChartTextProperties {
    std::optional<std::string> font;
    std::optional<double> sizePt;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<std::string> color;
    std::optional<double> spacingPt;
    bool operator==(const ChartTextProperties&) const = default;
};

struct ChartLine {
    bool none = false;
    std::optional<std::string> color;
    std::optional<double> widthEmu;
    bool operator==(const ChartLine&) const = default;
};

struct ChartLegend {
    std::optional<std::string> position;
    bool visible = true;
    bool overlay = false;
    platform::Boxed<ChartTextProperties> text;
    bool operator==(const ChartLegend&) const = default;
};

struct ChartMarker {
    std::optional<std::string> symbol;
    std::optional<double> size;  // points
    std::optional<std::string> color;
    bool operator==(const ChartMarker&) const = default;
};

// One run of a custom point label: literal text, or a text field by its type.
struct ChartTextRun {
    std::string text;
    bool operator==(const ChartTextRun&) const = default;
};
struct ChartFieldRun {
    std::string text;  // the field's `type` as written
    bool operator==(const ChartFieldRun&) const = default;
};
using ChartLabelRun = std::variant<ChartTextRun, ChartFieldRun>;

struct ChartPointLabel;

struct ChartDataLabels {
    std::optional<bool> delete_;  // "delete" in the JSON form
    std::optional<bool> showValue;
    std::optional<bool> showCategoryName;
    std::optional<bool> showSeriesName;
    std::optional<bool> showPercent;
    std::optional<bool> showLegendKey;
    std::optional<bool> showBubbleSize;
    std::optional<std::string> separator;
    std::optional<std::string> position;
    std::optional<std::string> numberFormat;
    platform::Boxed<ChartTextProperties> text;
    std::optional<std::vector<ChartPointLabel>> points;
    bool operator==(const ChartDataLabels&) const;
};

struct ChartPointLabel {
    std::optional<double> index;
    std::optional<std::string> text;
    std::optional<std::vector<ChartLabelRun>> runs;
    ChartDataLabels labels;
    bool operator==(const ChartPointLabel&) const = default;
};

inline bool ChartDataLabels::operator==(const ChartDataLabels&) const = default;

struct ChartAxis {
    std::optional<std::string> id;
    std::optional<std::string> title;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<std::vector<std::string>> labels;
    std::string axisType = "value";  // "category", "value", "date" or "series"
    std::optional<std::string> position;
    std::optional<std::string> crossAxisId;
    std::optional<std::string> crosses;
    std::optional<double> crossesAt;
    std::optional<std::string> crossBetween;
    std::optional<double> majorUnit;
    std::optional<double> minorUnit;
    std::optional<double> logarithmicBase;
    bool reversed = false;
    std::optional<std::string> numberFormat;
    std::optional<std::string> majorTickMark;
    std::optional<std::string> minorTickMark;
    std::optional<std::string> tickLabelPosition;
    bool hidden = false;
    bool majorGridlines = false;
    bool minorGridlines = false;
    platform::Boxed<ChartLine> majorGridlineLine;
    platform::Boxed<ChartLine> minorGridlineLine;
    platform::Boxed<ChartTextProperties> text;
    platform::Boxed<ChartLine> line;
    bool operator==(const ChartAxis&) const = default;
};

// The override of one data point. `value` and `marker` come only from the
// display-list build input; a chart part gives neither, and the model's
// JSON form carries only the first three fields, `color` always.
struct ChartPoint {
    std::optional<double> index;
    std::optional<double> explosion;
    std::optional<std::string> color;
    std::optional<double> value;
    std::optional<ChartMarker> marker;
    bool operator==(const ChartPoint&) const = default;
};

// How a plot group's series share a category (c:grouping). A word read
// from JSON outside these is kept as written.
enum class ChartGrouping : std::uint8_t { Standard, Clustered, Stacked, PercentStacked };
inline constexpr std::array<std::string_view, 4> CHART_GROUPING_NAMES{"standard", "clustered",
                                                                      "stacked", "percentStacked"};
using ChartGroupingName = platform::OpenName<ChartGrouping, CHART_GROUPING_NAMES>;

struct ChartSeries {
    std::optional<std::string> name;
    std::vector<std::string> categories;
    std::vector<double> values;  // NaN where a position has no value
    std::string color;
    std::optional<double> index;
    std::optional<double> order;
    std::optional<std::string> categoryFormula;
    std::optional<std::string> valueFormula;
    std::optional<std::string> valueFormat;
    std::optional<std::vector<std::string>> axisIds;
    std::optional<std::vector<ChartPoint>> points;
    std::optional<ChartGroupingName> grouping;
    std::optional<ChartMarker> marker;
    std::optional<bool> smooth;
    std::optional<std::vector<double>> xValues;
    std::optional<std::vector<double>> bubbleSizes;
    platform::Boxed<ChartDataLabels> dataLabels;
    std::optional<ChartLine> line;
    // Equal when every value is equal or both are missing (NaN).
    bool operator==(const ChartSeries& other) const;
};

struct ChartPlotGroup {
    std::optional<std::string> chartType;
    std::optional<ChartGroupingName> grouping;
    std::optional<double> overlap;
    std::optional<double> gapWidth;
    std::vector<std::string> axisIds;
    std::vector<ChartSeries> series;
    bool varyColors = false;
    std::optional<double> firstSliceAngle;
    std::optional<double> holeSize;
    bool showDataLabels = false;
    std::optional<std::string> scatterStyle;
    std::optional<std::string> radarStyle;
    std::optional<double> bubbleScale;
    std::optional<std::string> sizeRepresents;
    std::optional<bool> wireframe;
    bool hiLowLines = false;
    bool upDownBars = false;
    std::optional<bool> marker;
    platform::Boxed<ChartDataLabels> dataLabels;
    bool operator==(const ChartPlotGroup&) const = default;
};

struct ChartAxes {
    platform::Boxed<ChartAxis> category;
    platform::Boxed<ChartAxis> value;
    bool operator==(const ChartAxes&) const = default;
};

// What a chart part says of its chart: everything but the drawing that
// shows it.
struct ChartContent {
    std::string chartType;
    std::optional<std::string> title;
    std::optional<ChartLegend> legend;
    std::vector<ChartSeries> series;
    std::optional<ChartAxes> axes;
    std::vector<ChartPlotGroup> plotGroups;
    std::optional<std::vector<ChartAxis>> axisList;
    bool operator==(const ChartContent&) const = default;
};

}  // namespace ooxml_drawingml::chart
