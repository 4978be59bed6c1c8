#pragma once
// What the chart geometry emits, and the sink that takes it. Every length
// is a CSS pixel of the page (x to the right, y downwards); colours are CSS
// colour texts. The sink holds the call's primitive budget: once it is
// spent, every emission is dropped, so a chart of any size stops quietly.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "ooxml_drawingml/chart/scale/chart_path.hpp"

namespace ooxml_drawingml::chart {

struct ChartPrimitive {
    // A filled rectangle without outline.
    struct Rect {
        std::string fill;
        double x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    // One line of text: `x` is the left edge of its box, `y` the baseline.
    struct Text {
        std::string text;  // at most 120 characters
        std::string font_family;
        double font_size = 10;
        double letter_spacing = 0;
        std::uint16_t font_weight = 400;
        bool italic = false;
        std::string color;
        double x = 0, y = 0;
        double max_width = 0;  // the width of the box
        bool centered = false;
        bool operator==(const Text&) const = default;
    };
    struct Line {
        std::string stroke;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double width = 1;
        bool operator==(const Line&) const = default;
    };
    // A filled, optionally stroked outline and its bounding box.
    struct Path {
        ChartPath commands;
        std::string fill;
        std::optional<std::string> stroke;
        double stroke_width = 0;
        double x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Path&) const = default;
    };

    std::variant<Rect, Text, Line, Path> kind;
    bool operator==(const ChartPrimitive&) const = default;
};

inline constexpr std::uint64_t CHART_PRIMITIVE_BUDGET = 100000;

// Receives a chart's primitives in z-order (later ones on top). A caller
// derives from it to put them where it wants them.
class ChartPrimitiveSink {
  public:
    explicit ChartPrimitiveSink(std::uint64_t budget = CHART_PRIMITIVE_BUDGET)
        : remaining_(budget) {}
    virtual ~ChartPrimitiveSink() = default;
    ChartPrimitiveSink(const ChartPrimitiveSink&) = delete;
    ChartPrimitiveSink& operator=(const ChartPrimitiveSink&) = delete;

    std::uint64_t remaining() const { return remaining_; }
    bool exhausted() const { return remaining_ == 0; }

    // Takes one from the budget and hands the primitive on; dropped once
    // the budget is spent.
    void emit(ChartPrimitive primitive) {
        if (remaining_ == 0) return;
        --remaining_;
        accept(std::move(primitive));
    }

  protected:
    virtual void accept(ChartPrimitive&& primitive) = 0;

  private:
    std::uint64_t remaining_;
};

}  // namespace ooxml_drawingml::chart
