#pragma once
// A chart as the package holds it, and the map of chart parts that the
// drawing readers consult when a drawing references a chart.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docx_parse/model/drawing_frame.hpp"
#include "ooxml_drawingml/chart/model/chart_records.hpp"
#include "platform/core/boxed.hpp"

namespace docx_parse {

// A chart a drawing shows: the content its chart part gives, and the frame
// of the drawing. Copies share the series and plot groups.
struct Chart {
    std::string type = "chart";
    std::string chartType = "line";
    std::optional<std::string> rId;   // set by the drawing that shows the chart
    std::optional<std::string> path;  // the chart part's package path
    std::optional<std::string> title;
    platform::Boxed<ooxml_drawingml::chart::ChartLegend> legend;
    ooxml_drawingml::chart::SharedValue<std::vector<ooxml_drawingml::chart::ChartSeries>> series;
    platform::Boxed<ooxml_drawingml::chart::ChartAxes> axes;
    std::optional<ImageSize> size;
    platform::Boxed<ImageWrap> wrap;
    platform::Boxed<ImagePosition> position;
    ooxml_drawingml::chart::SharedValue<std::vector<ooxml_drawingml::chart::ChartPlotGroup>>
        plotGroups;
    std::optional<std::vector<ooxml_drawingml::chart::ChartAxis>> axisList;
    std::optional<std::string> description;
    std::optional<bool> decorative;
    std::optional<double> relativeHeight;
    std::optional<std::string> drawingXml;

    bool operator==(const Chart&) const = default;
};

// Keys in first-insertion order; inserting an existing key replaces its
// value in place. Keys of one part share its chart.
class ChartMap {
  public:
    using Item = std::pair<std::string, std::shared_ptr<const Chart>>;

    void insert(std::string key, std::shared_ptr<const Chart> chart) {
        auto [it, fresh] = index_.try_emplace(key, items_.size());
        if (!fresh) {
            items_[it->second].second = std::move(chart);
            return;
        }
        items_.emplace_back(std::move(key), std::move(chart));
    }

    const Chart* find(std::string_view key) const {
        auto it = index_.find(std::string(key));
        return it == index_.end() ? nullptr : items_[it->second].second.get();
    }

    const std::vector<Item>& entries() const { return items_; }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

  private:
    std::vector<Item> items_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace docx_parse
