/*
 * Test helpers that take apart a GeometryPath, a sequence of command variants, for the preset
 * geometry tests. letters maps each command to one letter, coordinates flattens a command's
 * numbers in field order, and vertices keeps only move and line end points. paths_near builds on
 * the first two: it compares the command letters first, then every coordinate within a tolerance,
 * so its coordinate loop can rely on both paths having the same kinds of command.
 */
#pragma once
// Helpers shared by the preset geometry tests: points of a path, rounded
// comparison and a readable form of a command list for failure messages.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ooxml_drawingml/presets/geometry_path.hpp"

namespace preset_test {

using namespace ooxml_drawingml;

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double INF = std::numeric_limits<double>::infinity();

inline char command_letter(const GeometryPathCommand& c) {
    // The letter is picked by the variant's alternative index, so this array has to follow the
    // order of GeometryPathCommand's alternatives.
    static constexpr char LETTERS[] = {'M', 'L', 'Q', 'C', 'Z'};
    return LETTERS[c.index()];
}

inline std::string letters(const GeometryPath& path) {
    std::string out;
    for (const auto& c : path) out += command_letter(c);
    return out;
}

// Every coordinate of a command, in field order.
inline std::vector<double> coordinates(const GeometryPathCommand& c) {
    struct Visitor {
        std::vector<double> operator()(const PathMove& m) const { return {m.x, m.y}; }
        std::vector<double> operator()(const PathLine& l) const { return {l.x, l.y}; }
        std::vector<double> operator()(const PathQuad& q) const { return {q.cpx, q.cpy, q.x, q.y}; }
        std::vector<double> operator()(const PathCubic& b) const {
            return {b.cp1x, b.cp1y, b.cp2x, b.cp2y, b.x, b.y};
        }
        std::vector<double> operator()(const PathClose&) const { return {}; }
    };
    return std::visit(Visitor{}, c);
}

// The end point of a move or line (the vertices of a polygon).
inline std::vector<PathPoint> vertices(const GeometryPath& path) {
    std::vector<PathPoint> out;
    for (const auto& c : path) {
        // Quads, cubics and closes are skipped, so curve end points are not listed as vertices.
        if (const auto* m = std::get_if<PathMove>(&c)) out.push_back({m->x, m->y});
        if (const auto* l = std::get_if<PathLine>(&c)) out.push_back({l->x, l->y});
    }
    return out;
}

inline ::testing::AssertionResult paths_near(const GeometryPath& actual,
                                             const GeometryPath& expected, double tolerance) {
    // Equal letter strings mean equal lengths and equal kinds at each index, so a and e below
    // always have the same size.
    if (letters(actual) != letters(expected)) {
        return ::testing::AssertionFailure()
               << "commands " << letters(actual) << " != " << letters(expected);
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const auto a = coordinates(actual[i]);
        const auto e = coordinates(expected[i]);
        for (std::size_t k = 0; k < a.size(); ++k) {
            // Written as a negated <= so that a NaN on either side fails the comparison instead of
            // passing it.
            if (!(std::abs(a[k] - e[k]) <= tolerance)) {
                return ::testing::AssertionFailure()
                       << "command " << i << " coordinate " << k << ": " << a[k] << " != " << e[k];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace preset_test
