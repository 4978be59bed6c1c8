#pragma once
// A layout envelope whose content is one paragraph of 43 lines of 20 px a
// page for `pages` pages: either the only block, or the only content of one
// table of one row and one cell. The tall row is cut inside its one cell on
// every page; the paragraph is the same lines laid out in the flow.

#include <cstddef>
#include <string>

#include <fmt/format.h>

namespace bench {

inline constexpr int TALL_ROW_LINES_PER_PAGE = 43;
inline constexpr int TALL_ROW_LINE_UNITS = 60;
inline constexpr int TALL_ROW_LINES_PER_RUN = 4;

enum class TallContent { Paragraph, TableCell };

inline std::string tall_row_envelope(int pages, TallContent content) {
    constexpr const char* WORDS[] = {"tall ", "row ", "cell ", "line ", "page ",
                                     "cut ",  "clip ", "fragment ", "table ", "flow "};
    const std::size_t lines = static_cast<std::size_t>(pages) * TALL_ROW_LINES_PER_PAGE;
    const std::size_t runs = (lines + TALL_ROW_LINES_PER_RUN - 1) / TALL_ROW_LINES_PER_RUN;
    constexpr int run_units = TALL_ROW_LINE_UNITS * TALL_ROW_LINES_PER_RUN;
    std::string run_list;
    std::size_t state = 1;
    for (std::size_t r = 0; r < runs; ++r) {
        std::string text;
        while (static_cast<int>(text.size()) < run_units) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            text += WORDS[(state >> 33) % 10];
        }
        text.resize(run_units);
        run_list += fmt::format(R"({}{{"kind":"text","text":"{}","pmStart":{}}})", r ? "," : "",
                                text, 1 + r * run_units);
    }
    std::string line_list;
    for (std::size_t j = 0; j < lines; ++j) {
        const std::size_t run = j / TALL_ROW_LINES_PER_RUN;
        const std::size_t head = (j % TALL_ROW_LINES_PER_RUN) * TALL_ROW_LINE_UNITS;
        line_list += fmt::format(
            R"({}{{"headRun":{},"headChar":{},"tailRun":{},"tailChar":{},"width":600,)"
            R"("ascent":15,"descent":5,"lineHeight":20}})",
            j ? "," : "", run, head, run, head + TALL_ROW_LINE_UNITS);
    }
    const double height = 20.0 * static_cast<double>(lines);
    const std::string block =
        fmt::format(R"({{"kind":"paragraph","id":"p","runs":[{}]}})", run_list);
    const std::string measure =
        fmt::format(R"({{"kind":"paragraph","lines":[{}],"totalHeight":{}}})", line_list, height);
    if (content == TallContent::Paragraph)
        return fmt::format(R"({{"measured":[{{"block":{},"measure":{}}}],"options":{{}}}})", block,
                           measure);
    return fmt::format(
        R"({{"measured":[{{"block":{{"kind":"table","id":"t","rows":[{{"id":"r","cells":[)"
        R"({{"id":"c","blocks":[{}]}}]}}]}},"measure":{{"kind":"table","rows":[{{"cells":[)"
        R"({{"blocks":[{}],"width":624,"height":{}}}],"height":{}}}],"columnWidths":[624],)"
        R"("totalWidth":624,"totalHeight":{}}}}}],"options":{{}}}})",
        block, measure, height, height, height);
}

}  // namespace bench
