// A table cell cut over several pages draws on each page only the blocks and
// lines that can show there, from what its first drawing kept: every page
// must come out as it does when that page is the first to draw the cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "display_build_fixture.hpp"
#include "docx_layout/pagination/layout_document.hpp"
#include "docx_layout/wire/build_input.hpp"

namespace docx_layout {
namespace {

using display_build_fixture::no_fonts;
using display_build_fixture::written;

std::string cut_line(int run, int head, int tail, double height, std::string_view extra = "") {
    return fmt::format(
        R"({{"headRun":{},"headChar":{},"tailRun":{},"tailChar":{},"width":200,"ascent":15,)"
        R"("descent":5,"lineHeight":{}{}}})",
        run, head, run, tail, height, extra);
}

// A paragraph block and its measure: `lines` lines of 20 px over runs of
// 40 characters, two lines a run, some of them underlined.
std::pair<std::string, std::string> cut_paragraph(std::string_view id, int lines,
                                                  std::string_view attrs,
                                                  std::string_view extra_runs = "") {
    std::string runs, measured;
    const int run_count = (lines + 1) / 2;
    for (int r = 0; r < run_count; ++r)
        runs += fmt::format(R"({}{{"kind":"text","text":"{:0>40}","pmStart":{}{}}})",
                            r ? "," : "", r, 1 + 40 * r, r % 3 ? "" : R"(,"underline":true)");
    runs += extra_runs;
    for (int j = 0; j < lines; ++j)
        measured += (j ? "," : "") + cut_line(j / 2, (j % 2) * 20, (j % 2) * 20 + 20,
                                              j % 7 == 3 ? 26 : 20,
                                              j % 11 == 5 ? R"(,"floatSkipBefore":4)" : "");
    return {fmt::format(R"({{"kind":"paragraph","id":"{}","attrs":{{{}}},"runs":[{}]}})", id,
                        attrs, runs),
            fmt::format(R"({{"kind":"paragraph","lines":[{}],"totalHeight":{}}})", measured,
                        20 * lines)};
}

// One row of `height` px and two cells, the first holding `blocks` with
// their `measures`.
DisplayBuildInput cut_cell_input(const std::string& blocks, const std::string& measures,
                                 double height) {
    const std::string envelope = fmt::format(
        R"({{"measured":[{{"block":{{"kind":"table","id":"t","rows":[{{"id":"r","cells":[)"
        R"({{"id":"c1","blocks":[{}],"padding":{{"top":4,"bottom":4,"left":7,"right":7}}}},)"
        R"({{"id":"c2","background":"#ddeeff","blocks":[{{"kind":"paragraph","id":"s",)"
        R"("runs":[{{"kind":"text","text":"short"}}]}}]}}]}}]}},)"
        R"("measure":{{"kind":"table","rows":[{{"cells":[{{"blocks":[{}],"width":300,)"
        R"("height":{}}},{{"blocks":[{{"kind":"paragraph","lines":[{}],"totalHeight":20}}],)"
        R"("width":300,)"
        R"("height":20}}],"height":{}}}],"columnWidths":[300,300],"totalWidth":600,)"
        R"("totalHeight":{}}}}}]}})",
        blocks, measures, height, cut_line(0, 0, 5, 20), height, height);
    auto input = Input::deserialize(envelope);
    EXPECT_TRUE(input) << (input ? "" : input.error().message());
    if (!input) return {};
    const Input kept = *input;
    auto layout = paginate(std::move(*input));
    EXPECT_TRUE(layout);
    if (!layout) return {};
    auto built = build_display_list_input(kept, *layout, NO_DISPLAY_EXTRAS);
    EXPECT_TRUE(built) << (built ? "" : built.error());
    return built ? std::move(*built) : DisplayBuildInput{};
}

// Paragraphs with borders, shading, a list marker, underlines and float
// skips, one holding a page field, and a picture between them.
DisplayBuildInput mixed_cell_input() {
    const auto [first, first_measure] = cut_paragraph(
        "a", 120,
        R"("listMarker":"1.","borders":{"left":{"style":"single","width":1}},)"
        R"("shading":"#eeeeee","spacing":{"before":6,"after":10})");
    const auto [field, field_measure] = cut_paragraph(
        "b", 6, R"("alignment":"center")",
        R"(,{"kind":"field","fieldType":"PAGE","text":"1","pmStart":900})");
    const auto [last, last_measure] = cut_paragraph("c", 80, R"("alignment":"justify")");
    const std::string picture =
        R"({"kind":"image","id":"i","src":"data:image/png;base64,AA==","width":50,"height":40})";
    const std::string picture_measure = R"({"kind":"image","width":50,"height":40})";
    return cut_cell_input(first + "," + field + "," + picture + "," + last,
                          first_measure + "," + field_measure + "," + picture_measure + "," +
                              last_measure,
                          4300);
}

// Many short paragraphs, one of them holding a page field.
DisplayBuildInput many_paragraphs_input() {
    std::string blocks, measures;
    for (int k = 0; k < 150; ++k) {
        const auto [block, measure] =
            cut_paragraph(fmt::format("p{}", k), 2, R"("spacing":{"after":4})",
                          k == 70 ? R"(,{"kind":"field","fieldType":"PAGE","pmStart":900})" : "");
        blocks += (k ? "," : "") + block;
        measures += (k ? "," : "") + measure;
    }
    return cut_cell_input(blocks, measures, 7500);
}

std::vector<std::string> written_page(const DisplayPage& page) {
    std::vector<std::string> out;
    for (const Primitive& primitive : page.primitives) out.push_back(written(primitive));
    return out;
}

void expect_every_page_draws_as_the_first(const DisplayBuildInput& input) {
    const std::size_t pages = input.layout.pages.size();
    ASSERT_GE(pages, 3u);
    const DisplayList list = build_display_list(input, no_fonts());
    for (std::size_t k = 0; k < pages; ++k) {
        DisplayBuildInput first = input;
        std::rotate(first.layout.pages.begin(),
                    first.layout.pages.begin() + static_cast<std::ptrdiff_t>(k),
                    first.layout.pages.end());
        const DisplayList alone = build_display_list(first, no_fonts());
        const auto expected = written_page(alone.pages.at(0));
        EXPECT_FALSE(expected.empty()) << k;
        EXPECT_EQ(written_page(list.pages.at(k)), expected) << "page " << k + 1;
    }
}

TEST(CutCell, EveryPageDrawsAsWhenItIsTheFirst) {
    expect_every_page_draws_as_the_first(mixed_cell_input());
    expect_every_page_draws_as_the_first(many_paragraphs_input());
}

}  // namespace
}  // namespace docx_layout
