// The builders that follow the published preset definitions, compared with
// those definitions evaluated here from the data file, guide by guide.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "ooxml_drawingml/guides/guide_scope.hpp"
#include "ooxml_drawingml/presets/preset_geometry.hpp"
#include "path_test_support.hpp"
#include "support/corpus.hpp"

namespace {

using namespace ooxml_drawingml;
using preset_test::paths_near;

// One scanned tag. closing marks </name> and empty marks <name/>; attributes maps each attribute
// name to its text between quotes.
struct Tag {
    std::string name;
    std::map<std::string, std::string> attributes;
    bool closing = false;
    bool empty = false;
};

// The definitions file holds plain start, end and empty tags with quoted
// attributes; that is all this scanner reads.
std::vector<Tag> scan_tags(const std::string& xml) {
    std::vector<Tag> tags;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        const std::size_t end = xml.find('>', at);
        // An unterminated '<' ends the scan and keeps the tags found so far.
        if (end == std::string::npos) break;
        std::string body = xml.substr(at + 1, end - at - 1);
        at = end + 1;
        if (body.empty() || body[0] == '?' || body[0] == '!') continue;
        Tag tag;
        if (body[0] == '/') {
            tag.closing = true;
            body.erase(0, 1);
        }
        if (!body.empty() && body.back() == '/') {
            tag.empty = true;
            body.pop_back();
        }
        // With no whitespace, pos is npos: the whole body is the name and the attribute loop never
        // runs.
        std::size_t pos = body.find_first_of(" \t\r\n");
        tag.name = body.substr(0, pos);
        while (pos != std::string::npos) {
            const std::size_t eq = body.find('=', pos);
            if (eq == std::string::npos) break;
            const std::size_t name_start = body.find_first_not_of(" \t\r\n", pos);
            const std::size_t open = body.find('"', eq);
            const std::size_t close = body.find('"', open + 1);
            tag.attributes[body.substr(name_start, eq - name_start)] =
                body.substr(open + 1, close - open - 1);
            pos = close + 1;
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

const std::vector<Tag>& definition_tags() {
    // The file is read and scanned once, on first use. The test treats an empty result as a
    // missing file.
    static const std::vector<Tag> tags = [] {
        return scan_tags(testing_support::data_file("presetShapeDefinitions.xml"));
    }();
    return tags;
}

// The tags inside one preset's element.
std::vector<Tag> preset_tags(const std::string& preset) {
    // Collects, flat and in order, the tags between the first tag named preset that is not
    // self-closing and the matching end tag.
    const auto& tags = definition_tags();
    std::vector<Tag> out;
    bool inside = false;
    for (const Tag& tag : tags) {
        if (tag.name == preset && !tag.empty) {
            if (tag.closing) break;
            inside = true;
            continue;
        }
        if (inside) out.push_back(tag);
    }
    return out;
}

// Scale between the unit box and guide units: adjust value 0.3 becomes 30000, and a side ratio of
// 1 becomes 100000.
constexpr double UNITS = 100000;

// The published guides, evaluated one by one in document order as the
// definitions file lists them; every guide and operand must have a value.
// Results are not range-checked: the builders follow the published
// arithmetic, whose intermediate guides can exceed what a file may define.
class GuideEvaluator {
  public:
    // The scope starts from new_guide_scope with the shape's width and height in guide units.
    GuideEvaluator(double w, double h) : scope_(new_guide_scope(w, h)) {}

    // Resolves a number or a named guide. An unknown name fails the test and counts as 0.
    double operand(const std::string& text) const {
        const auto value = resolve_guide_operand(text, scope_);
        EXPECT_TRUE(value) << "undefined guide " << text;
        return value.value_or(0);
    }

    // The first token is the operator, and the other tokens are operands resolved at once, so a
    // guide can use only guides defined before it. Operands are padded with zeros to three: "val
    // 30000" calls the operator with (30000, 0, 0).
    void define(const std::string& name, const std::string& formula) {
        std::istringstream tokens(formula);
        std::string op, token;
        tokens >> op;
        std::vector<double> args;
        while (tokens >> token) args.push_back(operand(token));
        args.resize(std::max<std::size_t>(args.size(), 3), 0);
        const auto value = apply_guide_operator(op, args[0], args[1], args[2]);
        EXPECT_TRUE(value) << "guide " << name << " = " << formula;
        // A failed formula still defines the name, as 0, so later guides can resolve against it.
        scope_.set(name, value.value_or(0));
    }

  private:
    GuideScope scope_;
};

// The preset's first `path_count` paths, evaluated as published.
GeometryPath published_outline(const std::string& preset, const AdjustValues& adjust, double aspect,
                               int path_count) {
    // Walks the preset's tags once, in order. Guides in avLst and gdLst are defined as they are
    // met. Each path start tag begins a new PathBuilder. The pt children of each command are
    // collected until its end tag draws it. Reading stops at the start of path number path_count +
    // 1.
    const SideRatios r = side_ratios(aspect);
    const double w = UNITS * r.sw, h = UNITS * r.sh;
    GuideEvaluator guides(w, h);
    GeometryPath out;
    PathBuilder pen(w, h);
    int paths = 0;
    std::vector<double> points;  // pending pt coordinates of the open path element
    std::string list;
    for (const Tag& tag : preset_tags(preset)) {
        // list names the guide list that is open, so gd tags outside avLst and gdLst are ignored.
        if (tag.name == "avLst" || tag.name == "gdLst") list = tag.closing ? "" : tag.name;
        if (tag.name == "gd" && !list.empty()) {
            const std::string& name = tag.attributes.at("name");
            const auto given = adjust_value(adjust, name);
            if (list == "avLst" && given) {
                // A given adjust value replaces the published formula as a "val" in guide units:
                // 0.3 becomes "val 30000.000000".
                guides.define(name, "val " + std::to_string(*given * UNITS));
            } else {
                guides.define(name, tag.attributes.at("fmla"));
            }
        }
        if (tag.name == "path" && !tag.closing) {
            if (++paths > path_count) break;
            const auto fw = tag.attributes.find("w");
            const auto fh = tag.attributes.find("h");
            // A path's own w and h, when present, set the space its points are given in; otherwise
            // the shape's sides are used.
            pen = PathBuilder(fw == tag.attributes.end() ? w : std::stod(fw->second),
                              fh == tag.attributes.end() ? h : std::stod(fh->second));
        }
        if (tag.name == "path" && tag.closing) {
            // Each finished path is appended to out, so several paths become one command list.
            out.insert(out.end(), pen.commands.begin(), pen.commands.end());
            pen.commands.clear();
        }
        if (tag.name == "pt") {
            points.push_back(guides.operand(tag.attributes.at("x")));
            points.push_back(guides.operand(tag.attributes.at("y")));
        }
        // Commands are drawn at their end tag, once all their pt children are read. quadBezTo
        // needs two points, four numbers.
        if (tag.closing && tag.name == "moveTo") pen.move_to(points[0], points[1]);
        if (tag.closing && tag.name == "lnTo") pen.line_to(points[0], points[1]);
        if (tag.closing && tag.name == "quadBezTo") {
            pen.quad_to(points[0], points[1], points[2], points[3]);
        }
        // Any end tag clears the pending points, so each command starts with an empty list.
        if (tag.closing) points.clear();
        if (tag.name == "close") pen.close();
        if (tag.name == "arcTo") {
            // The mapping takes 10800000 to π, so 5400000 becomes π/2.
            const auto rad = [](double a) { return a * std::numbers::pi / 10800000; };
            arc_to(pen, guides.operand(tag.attributes.at("wR")),
                   guides.operand(tag.attributes.at("hR")),
                   rad(guides.operand(tag.attributes.at("stAng"))),
                   rad(guides.operand(tag.attributes.at("swAng"))));
        }
    }
    return out;
}

// Separate quarter arcs can leave a sliver of an arc where a parametric
// angle lands a rounding error past a quarter boundary; one arc over the
// same sweep has no such sliver. Curves shorter than 1e-12 are dropped.
GeometryPath without_slivers(const GeometryPath& path) {
    // A cubic whose control and end points all lie within 1e-12 of the current point is dropped.
    // Every other command is kept and, if it has coordinates, moves the current point to its last
    // pair.
    GeometryPath out;
    double x = 0, y = 0;
    for (const auto& command : path) {
        const auto xy = preset_test::coordinates(command);
        if (std::holds_alternative<PathCubic>(command)) {
            bool sliver = true;
            for (std::size_t i = 0; i < xy.size(); i += 2) {
                sliver &= std::abs(xy[i] - x) < 1e-12 && std::abs(xy[i + 1] - y) < 1e-12;
            }
            // A dropped sliver leaves the current point where it was.
            if (sliver) continue;
        }
        if (xy.size() >= 2) {
            x = xy[xy.size() - 2];
            y = xy[xy.size() - 1];
        }
        out.push_back(command);
    }
    return out;
}

struct Preset {
    const char* name;
    int paths;  // how many of the published paths the builder produces
    // A second set of adjust values, tried besides the defaults.
    AdjustValues varied;
};

TEST(PublishedDefinitions, BuildersFollowThePublishedOutlines) {
    ASSERT_FALSE(definition_tags().empty()) << "definitions file not found";
    // cloudCallout compares four paths and foldedCorner two; the others compare only their first.
    const std::vector<Preset> presets{
        {"bentConnector3", 1, {{"adj1", 0.3}}},
        {"bentConnector4", 1, {{"adj1", 0.3}, {"adj2", 0.8}}},
        {"bentConnector5", 1, {{"adj1", 0.3}, {"adj2", 0.8}, {"adj3", 0.6}}},
        {"donut", 1, {{"adj", 0.1}}},
        {"noSmoking", 1, {{"adj", 0.3}}},
        {"corner", 1, {{"adj1", 0.8}, {"adj2", 0.3}}},
        {"foldedCorner", 2, {{"adj", 0.4}}},
        {"mathMultiply", 1, {{"adj1", 0.4}}},
        {"bentArrow", 1, {{"adj1", 0.3}, {"adj2", 0.2}, {"adj3", 0.1}, {"adj4", 0.2}}},
        {"ribbon", 1, {{"adj1", 0.3}, {"adj2", 0.6}}},
        {"ellipseRibbon", 1, {{"adj1", 0.5}, {"adj2", 0.3}, {"adj3", 0.3}}},
        {"wedgeEllipseCallout", 1, {{"adj1", 0.7}, {"adj2", -0.1}}},
        {"wedgeRoundRectCallout", 1, {{"adj1", 0.1}, {"adj2", -0.9}, {"adj3", 0.3}}},
        {"cloudCallout", 4, {{"adj1", 0.9}, {"adj2", 0.2}}},
        {"circularArrow",
         1,
         {{"adj1", 0.2}, {"adj2", 20.0}, {"adj3", 100.0}, {"adj4", 50.0}, {"adj5", 0.15}}},
        {"swooshArrow", 1, {{"adj1", 0.4}, {"adj2", 0.3}}},
        {"wedgeRectCallout", 1, {{"adj1", 0.8}, {"adj2", 0.3}}},
    };
    // Each preset is compared with default and varied adjust values on a square, a wide and a tall
    // box.
    for (const Preset& preset : presets) {
        for (const AdjustValues& adjust : {AdjustValues{}, preset.varied}) {
            for (double aspect : {1.0, 2.5, 0.4}) {
                const auto built = preset_geometry(preset.name, adjust, aspect);
                ASSERT_TRUE(built) << preset.name;
                const auto published = published_outline(preset.name, adjust, aspect, preset.paths);
                // Both outlines drop their slivers, then must agree in command kinds and in every
                // coordinate to 1e-9.
                EXPECT_TRUE(paths_near(without_slivers(*built), without_slivers(published), 1e-9))
                    << preset.name << " aspect " << aspect << " adjusted " << !adjust.empty();
            }
        }
    }
}

}  // namespace
