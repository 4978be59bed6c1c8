// Pagination of generated envelopes, page count doubling from 500 to 8000:
// paragraphs of ten lines over four text runs, a table every fifth page, an
// anchored picture on every page, in one column and in two. Each stage is
// the best of several rounds in thread CPU time; one JSON line per size.
//
//   bench_layout [rounds] [font.ttf]
//
// Targets, one core: pagination >= 20,000 pages/s; read + paginate + write
// >= 2,000 pages/s; per-page time at 8000 pages within 1.3x of 500; the
// pagination within 0.1x and the whole road within 0.5x of shaping every
// run once.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/timing.hpp"
#include "docx_layout/pagination/layout_document.hpp"
#include "layout/tall_row_envelope.hpp"
#include "ooxml_text/fonts/font_store.hpp"

namespace {

// With these three values each run holds 10 * 60 / 4 = 150 characters.
constexpr int LINES_PER_PARAGRAPH = 10;
constexpr int RUNS_PER_PARAGRAPH = 4;
constexpr int UNITS_PER_LINE = 60;
constexpr const char* WORDS[] = {"layout ", "column ", "paragraph ", "measured ", "page ",
                                 "widow ",  "orphan ", "keep ",      "table ",    "anchor "};

// Run text of exactly `units` ASCII characters, different for every seed so
// that shaping finds nothing in its cache.
std::string run_text(std::size_t seed, int units) {
    // The decimal seed at the front makes each text distinct even where the word choices repeat.
    std::string text = std::to_string(seed) + " ";
    std::size_t state = seed * 2654435761u + 1;
    while (static_cast<int>(text.size()) < units) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        text += WORDS[(state >> 33) % 10];
    }
    // The text is cut to exactly `units` characters, possibly mid-word, so the line offsets in
    // add_paragraph stay exact.
    text.resize(static_cast<std::size_t>(units));
    return text;
}

// One page set's envelope text and a copy of each run's text, in generation order.
struct Generated {
    std::string envelope;
    std::vector<std::string> run_texts;  // every text run, for the shaping stage
};

// Appends one measured paragraph block of four 150-character runs and ten 60-character lines, each
// followed by a comma that generate removes from the last block.
void add_paragraph(Generated& out, std::string& blocks, std::size_t index, bool keep_next) {
    const int units_per_run = LINES_PER_PARAGRAPH * UNITS_PER_LINE / RUNS_PER_PARAGRAPH;
    std::string runs;
    for (int r = 0; r < RUNS_PER_PARAGRAPH; ++r) {
        // Seeds index * 7 + r with r below 4 do not overlap between paragraphs, so no two runs
        // share a seed.
        std::string text = run_text(index * 7 + static_cast<std::size_t>(r), units_per_run);
        runs += fmt::format(R"({}{{"kind":"text","text":"{}","pmStart":{},"fontSize":12}})",
                            r ? "," : "", text, index * 1000 + static_cast<std::size_t>(r) * 150);
        out.run_texts.push_back(std::move(text));
    }
    std::string lines;
    for (int l = 0; l < LINES_PER_PARAGRAPH; ++l) {
        // Line l spans characters [60l, 60l + 60) of the paragraph, mapped to run and offset. For
        // l = 2, head 120 is run 0 char 120, and tail - 1 = 179 is run 1 char 29, giving tailChar
        // 30 as an end past the last character.
        const int head = l * UNITS_PER_LINE, tail = (l + 1) * UNITS_PER_LINE;
        lines += fmt::format(
            R"({}{{"headRun":{},"headChar":{},"tailRun":{},"tailChar":{},"width":600,"ascent":14,"descent":4,"lineHeight":20}})",
            l ? "," : "", head / units_per_run, head % units_per_run, (tail - 1) / units_per_run,
            (tail - 1) % units_per_run + 1);
    }
    // keepNext is added only when keep_next is set; totalHeight 200 matches ten lines of 20 px.
    blocks += fmt::format(
        R"({{"block":{{"kind":"paragraph","id":{},"runs":[{}],"attrs":{{"spacing":{{"before":0,"after":10}}{}}}}},"measure":{{"kind":"paragraph","lines":[{}],"totalHeight":200}}}},)",
        index, runs, keep_next ? R"(,"keepNext":true)" : "", lines);
}

// Eight rows of three cells, the first row a header; each cell has two 20 px lines, so a row is 40
// high and the table 8 * 40 = 320.
void add_table(std::string& blocks, std::size_t index) {
    std::string rows, measures;
    const std::string cell_line =
        R"({"headRun":0,"headChar":0,"tailRun":0,"tailChar":4,"width":40,"ascent":14,"descent":4,"lineHeight":20})";
    for (int r = 0; r < 8; ++r) {
        std::string cells, cell_measures;
        for (int c = 0; c < 3; ++c) {
            cells += fmt::format(
                R"({}{{"id":"c{}","blocks":[{{"kind":"paragraph","id":"p","runs":[{{"kind":"text","text":"cell"}}]}}]}})",
                c ? "," : "", c);
            cell_measures += fmt::format(
                R"({}{{"blocks":[{{"kind":"paragraph","lines":[{},{}],"totalHeight":40}}],"width":200,"height":40}})",
                c ? "," : "", cell_line, cell_line);
        }
        rows += fmt::format(R"({}{{"id":"r{}","isHeader":{},"cells":[{}]}})", r ? "," : "", r,
                            r == 0 ? "true" : "false", cells);
        measures += fmt::format(R"({}{{"cells":[{}],"height":40}})", r ? "," : "", cell_measures);
    }
    blocks += fmt::format(
        R"({{"block":{{"kind":"table","id":{},"rows":[{}]}},"measure":{{"kind":"table","rows":[{}],"columnWidths":[200,200,200],"totalWidth":600,"totalHeight":320}}}},)",
        index, rows, measures);
}

// An image anchored to the right margin and offset 10 below its paragraph, 120 by 90.
void add_anchored_image(std::string& blocks, std::size_t index) {
    blocks += fmt::format(
        R"({{"block":{{"kind":"image","id":{},"src":"","width":120,"height":90,"anchor":{{"isAnchored":true,"position":{{"horizontal":{{"relativeTo":"margin","align":"right"}},"vertical":{{"relativeTo":"paragraph","posOffset":10}}}},"relativeHeight":251658240}}}},"measure":{{"kind":"image","width":120,"height":90}}}},)",
        index);
}

// About four paragraphs fill a page of one column.
Generated generate(int pages, int columns) {
    Generated out;
    std::string blocks;
    std::size_t index = 0;
    // Each page gets five blocks: an anchored image, then four slots. Slot 3 is a table on every
    // fifth page (page % 5 == 4), and slot 0 keeps with the next block on every third page.
    for (int page = 0; page < pages; ++page) {
        add_anchored_image(blocks, index++);
        for (int p = 0; p < 4; ++p) {
            if (p == 3 && page % 5 == 4)
                add_table(blocks, index++);
            else
                add_paragraph(out, blocks, index++, p == 0 && page % 3 == 0);
        }
    }
    // Drops the trailing comma of the last block; with zero pages there is nothing to drop.
    if (!blocks.empty()) blocks.pop_back();
    const std::string options =
        columns > 1 ? fmt::format(R"("columns":{{"count":{},"gap":24}})", columns) : "";
    out.envelope = "{\"measured\":[" + blocks + "],\"options\":{" + options + "}}";
    return out;
}

// Minimum over rounds of the thread's CPU time, so time spent by other threads or processes is
// left out.
template <class F>
double best_cpu_ms(int rounds, F&& run) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const double start = bench::thread_ms();
        run();
        best = std::min(best, bench::thread_ms() - start);
    }
    return best;
}

std::string read_file(const char* path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, which main reports as no font.
    return {std::istreambuf_iterator<char>(file), {}};
}

// Best paginate and full layout times in ms, and the page count that pagination produced.
struct TallTimes {
    double paginate_ms = 0;
    double layout_ms = 0;
    std::size_t pages = 0;
};

// Each round lays out its own copy of the input; making the copy is not timed.
TallTimes time_tall(int pages, bench::TallContent content, int rounds) {
    // The envelope is built and read once, outside any timing; a read failure aborts.
    auto read = docx_layout::Input::deserialize(bench::tall_row_envelope(pages, content));
    if (!read) std::abort();
    const docx_layout::Input input = std::move(*read);
    TallTimes out{1e300, 1e300, 0};
    for (int round = 0; round < rounds; ++round) {
        // Each round pays for its own copy of the input before the clock starts, since the call
        // consumes its argument.
        docx_layout::Input copy = input;
        const double start = bench::thread_ms();
        auto laid = docx_layout::paginate(std::move(copy));
        out.paginate_ms = std::min(out.paginate_ms, bench::thread_ms() - start);
        if (!laid) std::abort();
        // The page count is taken from the latest round and compared by the layout loop below.
        out.pages = laid->pages.size();
    }
    for (int round = 0; round < rounds; ++round) {
        docx_layout::Input copy = input;
        const double start = bench::thread_ms();
        auto laid = docx_layout::layout_document(std::move(copy));
        out.layout_ms = std::min(out.layout_ms, bench::thread_ms() - start);
        // Full layout must give as many display-list pages as pagination did, otherwise the run
        // aborts.
        if (!laid || laid->display_list.pages.size() != out.pages) std::abort();
    }
    return out;
}

int tall_rows(int rounds) {
    double first_paginate = 0, first_layout = 0;
    for (const int pages : {250, 500, 1000, 2000, 4000}) {
        const TallTimes row = time_tall(pages, bench::TallContent::TableCell, rounds);
        const TallTimes paragraph = time_tall(pages, bench::TallContent::Paragraph, rounds);
        const double laid = static_cast<double>(row.pages);
        // Microseconds per laid page, e.g. 86 ms over 250 pages gives 344 us.
        const double paginate_us = 1e3 * row.paginate_ms / laid;
        const double layout_us = 1e3 * row.layout_ms / laid;
        // 250 is the first size, so the baseline is set before any ratio uses it.
        if (pages == 250) {
            first_paginate = paginate_us;
            first_layout = layout_us;
        }
        std::printf(
            "{\"case\":\"tallRow\",\"pages\":%zu,\"paragraphPages\":%zu,"
            "\"rowPaginateMs\":%.2f,\"rowLayoutMs\":%.2f,\"paragraphPaginateMs\":%.2f,"
            "\"paragraphLayoutMs\":%.2f,\"rowPaginatePagesPerS\":%.0f,"
            "\"rowLayoutPagesPerS\":%.0f,\"paragraphLayoutPagesPerS\":%.0f,"
            "\"rowPaginatePerPageVs250\":%.2f,\"rowLayoutPerPageVs250\":%.2f,"
            "\"rowLayoutOverParagraph\":%.2f}\n",
            row.pages, paragraph.pages, row.paginate_ms, row.layout_ms, paragraph.paginate_ms,
            paragraph.layout_ms, 1e3 * laid / row.paginate_ms, 1e3 * laid / row.layout_ms,
            1e3 * static_cast<double>(paragraph.pages) / paragraph.layout_ms,
            paginate_us / first_paginate, layout_us / first_layout,
            row.layout_ms / paragraph.layout_ms);
        // Flushes so that each JSON line appears as soon as its size is measured.
        std::fflush(stdout);
    }
    std::printf("{\"targets\":{\"perPageVs250\":1.2,\"rowLayoutOverParagraph\":2.0}}\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // "tall" switches to the tall-row cases; their round count is at least 1, defaulting to 3.
    if (argc > 1 && std::string_view(argv[1]) == "tall")
        return tall_rows(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3);
    // Otherwise argv[1] is the round count and argv[2] a font path, with TDX_BENCH_FONT as the
    // default.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string font = read_file(argc > 2 ? argv[2] : TDX_BENCH_FONT);
    if (font.empty()) {
        std::fprintf(stderr, "bench_layout: no font to shape with\n");
        return 2;
    }
    // The font bytes are viewed in place as std::byte for register_face.
    const auto font_bytes = std::as_bytes(std::span(font.data(), font.size()));
    for (const int columns : {1, 2}) {
        double first_per_page = 0;
        for (const int pages : {500, 1000, 2000, 4000, 8000}) {
            // Two columns get twice the content, so that both column counts fill about the same
            // number of pages.
            const Generated generated = generate(pages * columns, columns);
            docx_layout::Input input;
            // The input from the last read round is kept for pagination.
            const double read_ms = best_cpu_ms(rounds, [&] {
                auto read = docx_layout::Input::deserialize(generated.envelope);
                if (!read) std::abort();
                input = std::move(*read);
            });
            // Pagination takes its input; the copy each round needs is not timed.
            docx_layout::Layout layout;
            double paginate_ms = 1e300;
            for (int round = 0; round < rounds; ++round) {
                docx_layout::Input copy = input;
                const double start = bench::thread_ms();
                auto laid = docx_layout::paginate(std::move(copy));
                paginate_ms = std::min(paginate_ms, bench::thread_ms() - start);
                if (!laid) std::abort();
                // The last round's layout is kept for the write stage and the page count.
                layout = std::move(*laid);
            }
            std::size_t json_bytes = 0;
            const double write_ms =
                best_cpu_ms(rounds, [&] { json_bytes = layout.write_json().size(); });
            // A new FontStore each round, together with distinct run texts, keeps shaping from
            // reusing earlier results; any shaping failure aborts.
            const double shape_ms = best_cpu_ms(rounds, [&] {
                ooxml_text::FontStore store;
                const auto face = store.register_face(font_bytes);
                if (!face) std::abort();
                for (const auto& text : generated.run_texts)
                    if (!store.shape_text(*face, text, 12, {},
                                          ooxml_text::TextDirection::LeftToRight, std::nullopt))
                        std::abort();
            });
            // Rates divide by the pages actually laid, not by the pages requested.
            const double laid_pages = static_cast<double>(layout.pages.size());
            // The road is read, paginate and write; shaping is timed only as the yardstick.
            const double road_ms = read_ms + paginate_ms + write_ms;
            const double per_page_us = 1e3 * road_ms / laid_pages;
            // 500 is the first size in each column set, so the baseline is reset for two columns.
            if (pages == 500) first_per_page = per_page_us;
            std::printf(
                "{\"columns\":%d,\"pages\":%zu,\"readMs\":%.2f,\"paginateMs\":%.2f,"
                "\"writeMs\":%.2f,\"shapeMs\":%.2f,\"jsonBytes\":%zu,"
                "\"paginatePagesPerS\":%.0f,\"roadPagesPerS\":%.0f,\"roadUsPerPage\":%.2f,"
                "\"perPageVs500\":%.2f,\"paginateVsShape\":%.3f,\"roadVsShape\":%.3f}\n",
                columns, layout.pages.size(), read_ms, paginate_ms, write_ms, shape_ms,
                json_bytes, 1e3 * laid_pages / paginate_ms, 1e3 * laid_pages / road_ms,
                per_page_us, per_page_us / first_per_page, paginate_ms / shape_ms,
                road_ms / shape_ms);
            std::fflush(stdout);
        }
    }
    return 0;
}
