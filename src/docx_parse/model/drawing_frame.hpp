#pragma once
// What every drawing frame carries whatever it shows: its size, the room it
// keeps for effects, its rotation and flips, and, for a floating drawing,
// where it sits and how text wraps round it. Lengths are EMU as written.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace docx_parse {

struct ImageSize {
    double width = 0;
    double height = 0;
    bool operator==(const ImageSize&) const = default;
};

// A frame's effect extent (`wp:effectExtent`).
struct ImagePadding {
    std::optional<double> top;
    std::optional<double> bottom;
    std::optional<double> left;
    std::optional<double> right;
    bool operator==(const ImagePadding&) const = default;
};

// Rotation in degrees; flips are only ever true. May be present with all
// three absent (a group without a transform).
struct Transform2D {
    std::optional<double> rotation;
    std::optional<bool> flipH;
    std::optional<bool> flipV;
    bool operator==(const Transform2D&) const = default;
};

struct PositionAxis {
    std::string relativeTo;  // `relativeFrom` as written
    std::optional<std::string> alignment;
    std::optional<double> posOffset;
    std::optional<double> offset;  // no reader sets it

    // The axis relative to `relative_to` with nothing else known.
    static PositionAxis named(std::string relative_to) {
        PositionAxis axis;
        axis.relativeTo = std::move(relative_to);
        return axis;
    }
    bool operator==(const PositionAxis&) const = default;
};

struct OptionalPoint {
    std::optional<double> x;
    std::optional<double> y;
    bool operator==(const OptionalPoint&) const = default;
};

// Flags are true or absent, never false.
struct ImagePosition {
    std::optional<bool> useSimplePos;
    std::optional<double> relativeHeight;
    std::optional<bool> behindDoc;
    std::optional<bool> hidden;
    std::optional<bool> locked;
    PositionAxis horizontal = PositionAxis::named("column");
    PositionAxis vertical = PositionAxis::named("paragraph");
    std::optional<OptionalPoint> simplePos;
    bool operator==(const ImagePosition&) const = default;
};

struct ImageWrapPoint {
    std::optional<double> x;
    std::optional<double> y;
    bool operator==(const ImageWrapPoint&) const = default;
};

struct ImageWrap {
    // "inline", "square", "tight", "through", "topAndBottom", "behind", "inFront"
    std::string type = "inline";
    std::optional<std::string> wrapText;
    std::optional<double> distT;
    std::optional<double> distB;
    std::optional<double> distL;
    std::optional<double> distR;
    std::optional<std::vector<ImageWrapPoint>> polygon;  // two points or more
    bool operator==(const ImageWrap&) const = default;
};

}  // namespace docx_parse
