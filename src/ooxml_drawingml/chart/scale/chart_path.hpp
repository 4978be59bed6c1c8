#pragma once
// An outline of the chart geometry: commands with absolute coordinates in
// pixels of the page, y growing downwards.

#include <variant>
#include <vector>

namespace ooxml_drawingml::chart {

struct ChartPathCommand {
    struct Move {
        double x, y;
        bool operator==(const Move&) const = default;
    };
    struct Line {
        double x, y;
        bool operator==(const Line&) const = default;
    };
    struct Quad {
        double cx, cy, x, y;
        bool operator==(const Quad&) const = default;
    };
    struct Cubic {
        double c1x, c1y, c2x, c2y, x, y;
        bool operator==(const Cubic&) const = default;
    };
    struct Close {
        bool operator==(const Close&) const = default;
    };

    std::variant<Move, Line, Quad, Cubic, Close> command;
    bool operator==(const ChartPathCommand&) const = default;
};

using ChartPath = std::vector<ChartPathCommand>;

}  // namespace ooxml_drawingml::chart
