// A laid-out page with what paragraphs and pages carry besides text: a
// shaded paragraph in a border box, a numbered list whose right tab is led
// by dots, and a filled, stroked shape, built into a display list and
// rendered with DejaVu Sans registered as "Calibri", against
// tests/data/render/layout_furniture.png.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_layout/pagination/layout_document.hpp"
#include "docx_raster/paint/page_render.hpp"
#include "ooxml_text/fonts/face_key.hpp"
#include "platform/core/utf8.hpp"
#include "layout_pixel_test.hpp"
#include "support/render_reference.hpp"
#include "support/test_fonts.hpp"

namespace {

using namespace docx_layout;

constexpr double FURNITURE_SIZE_PX = 14.666666666666666;  // 11 pt
constexpr double FURNITURE_LINE_HEIGHT = 20;
constexpr double FURNITURE_TAB_STOP_PX = 240;  // 3600 twips from the fragment's left edge
constexpr double FURNITURE_INDENT = 24;        // the list's left and hanging indent

class LayoutFurniture : public display_build_testing::LayoutPixelTest {
  protected:

    // Each character's advance in the registered face at 11 pt.
    std::vector<double> advances_of(std::string_view text) {
        std::vector<double> out;
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t from = pos;
            platform::next_scalar(text, pos);
            auto shaped = store_.shape_text(face_, text.substr(from, pos - from),
                                            static_cast<float>(FURNITURE_SIZE_PX), {},
                                            ooxml_text::TextDirection::LeftToRight, std::nullopt);
            double sum = 0;
            for (const auto& glyph : *shaped) sum += glyph.x_advance;
            out.push_back(sum);
        }
        return out;
    }

    // One run's characters as typeset pieces from x; returns the pieces and
    // moves x past them.
    std::string pieces_of(int run, std::string_view text, double& x) {
        std::string out;
        const std::vector<double> advances = advances_of(text);
        for (std::size_t i = 0; i < advances.size(); ++i) {
            out += fmt::format(
                R"({}{{"runIndex":{},"startChar":{},"endChar":{},"advance":{},"xOffset":{}}})",
                out.empty() ? "" : ",", run, i, i + 1, advances[i], x);
            x += advances[i];
        }
        return out;
    }

    std::string one_line(std::string_view pieces, int tail_run, std::size_t tail_char,
                         double width) {
        return fmt::format(
            R"([{{"headRun":0,"headChar":0,"tailRun":{},"tailChar":{},"width":{},"ascent":15,)"
            R"("descent":5,"lineHeight":{},"clusterAdvances":[{}]}}])",
            tail_run, tail_char, width, FURNITURE_LINE_HEIGHT, pieces);
    }

    std::string bordered(int pm_start) {
        const std::string text = "A shaded paragraph in a box.";
        double x = 0;
        const std::string pieces = pieces_of(0, text, x);
        return fmt::format(
            R"({{"block":{{"kind":"paragraph","id":"boxed","attrs":{{"shading":"#eef3f8",)"
            R"("indent":{{"left":8,"right":8}},"borders":{{)"
            R"("top":{{"style":"single","width":1,"color":"#1f4e79","space":4}},)"
            R"("bottom":{{"style":"double","width":3,"color":"#1f4e79","space":4}},)"
            R"("left":{{"style":"single","width":1,"color":"#1f4e79","space":4}},)"
            R"("right":{{"style":"single","width":1,"color":"#1f4e79","space":4}}}}}},)"
            R"("runs":[{{"kind":"text","text":"{}","pmStart":{}}}]}},)"
            R"("measure":{{"kind":"paragraph","lines":{},"totalHeight":{}}}}})",
            text, pm_start, one_line(pieces, 0, text.size(), x), FURNITURE_LINE_HEIGHT);
    }

    // A list item: its title, a right tab to the page number, the number.
    std::string list_item(std::string_view id, std::string_view marker, std::string_view title,
                          std::string_view page, int pm_start) {
        double x = FURNITURE_INDENT;
        std::string pieces = pieces_of(0, title, x);
        const double tab = FURNITURE_TAB_STOP_PX - x - advances_of(page).front();
        pieces += fmt::format(
            R"(,{{"runIndex":1,"startChar":0,"endChar":1,"advance":{},"xOffset":{}}})", tab, x);
        x += tab;
        pieces += "," + pieces_of(2, page, x);
        return fmt::format(
            R"({{"block":{{"kind":"paragraph","id":"{}","attrs":{{"listMarker":"{}",)"
            R"("indent":{{"left":{},"hanging":{}}},)"
            R"("tabs":[{{"val":"right","pos":3600,"leader":"dot"}}]}},)"
            R"("runs":[{{"kind":"text","text":"{}","pmStart":{}}},{{"kind":"tab","width":{}}},)"
            R"({{"kind":"text","text":"{}"}}]}},)"
            R"("measure":{{"kind":"paragraph","lines":{},"totalHeight":{}}}}})",
            id, marker, FURNITURE_INDENT, FURNITURE_INDENT, title, pm_start, tab, page,
            one_line(pieces, 2, 1, x - FURNITURE_INDENT), FURNITURE_LINE_HEIGHT);
    }

};

// A rounded-off diamond: lines and one curve, filled and stroked.
constexpr auto FURNITURE_SHAPE =
    R"({"block":{"kind":"shape","id":"badge","shapeType":"custom","width":160,"height":60,)"
    R"("geometryPath":[{"type":"move","x":0.5,"y":0},{"type":"line","x":1,"y":0.5},)"
    R"({"type":"cubic","cp1x":0.8,"cp1y":0.9,"cp2x":0.6,"cp2y":1,"x":0.5,"y":1},)"
    R"({"type":"line","x":0,"y":0.5},{"type":"close"}],)"
    R"("fill":{"type":"solid","color":"#f4b183"},"stroke":{"width":3,"color":"#c55a11"},)"
    R"("children":[]},"measure":{"kind":"shape","width":160,"height":60}})";

TEST_F(LayoutFurniture, BorderedParagraphListLeadersAndShapeMatchTheReference) {
    const std::string blocks = bordered(1) + "," + list_item("i1", "1.", "Introduction", "3", 100) +
                               "," + list_item("i2", "2.", "Methods", "17", 200) + "," +
                               FURNITURE_SHAPE;
    const std::string envelope =
        fmt::format(R"({{"measured":[{}],"options":{{"pageSize":{{"w":320,"h":260}},)"
                    R"("margins":{{"top":24,"right":24,"bottom":24,"left":24}}}}}})",
                    blocks);
    auto input = Input::deserialize(envelope);
    ASSERT_TRUE(input) << input.error().message();
    auto laid = layout_document(std::move(*input));
    ASSERT_TRUE(laid) << laid.error().message();
    const DisplayList& list = laid->display_list;
    ASSERT_EQ(list.pages.size(), 1u);

    // What the picture must show: the box's edges, both markers, a dotted
    // leader per item and the shape with its fill and stroke.
    int edges = 0, markers = 0, leaders = 0, shapes = 0;
    for (const Primitive& p : list.pages[0].primitives) {
        if (const auto* line = std::get_if<LinePrimitive>(&p.kind))
            edges += line->border_owner == BorderOwner::Paragraph;
        if (std::holds_alternative<TextRunPrimitive>(p.kind))
            markers += p.metadata().list_marker == true;
        if (const auto* deco = std::get_if<DecorationPrimitive>(&p.kind)) leaders += deco->dotted;
        if (const auto* shape = std::get_if<ShapePrimitive>(&p.kind))
            shapes += shape->fill == "#f4b183" && shape->stroke.has_value();
    }
    EXPECT_EQ(edges, 4);
    EXPECT_EQ(markers, 2);
    EXPECT_EQ(leaders, 2);
    EXPECT_EQ(shapes, 1);

    auto rendered = render(list, 0);
    ASSERT_TRUE(rendered) << rendered.error().message();
    EXPECT_TRUE(testing_support::matches_render_reference(rendered->png, "layout_furniture"));
}

}  // namespace
