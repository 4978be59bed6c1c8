// Display-list construction of generated build inputs, 100 and 1,000 pages
// of text: five paragraphs of eight lines a page, three runs a paragraph
// (one bold, one underlined and commented), every line carrying its run
// advances. Each stage is the best of several rounds in thread CPU time;
// the heap is counted by this program's own allocator hooks. One JSON line
// per size, then the comparison.
//
//   bench_display_build [rounds]
//   bench_display_build tall [rounds]
//
// Targets: time and peak heap per page at 1,000 pages within 1.2x of those
// at 100; the build within 2x the time of writing its display-list JSON.
//
// The tall row: one table of one row and one cell whose paragraph has 43
// lines of 20 px a page, 250 to 4,000 pages, paginated and assembled as the
// layout call does, against the same lines as one paragraph. Target: build
// time per page at 4,000 pages within 1.2x of 250. The ratio to the
// paragraph is shown for reference: the cell's first cut drawing draws every
// line once to learn where each reaches, so the build alone stays near 2x;
// the whole layout call's 2x target is bench_layout's (`bench_layout tall`).

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/timing.hpp"
#include "docx_layout/display_build/display_list_build.hpp"
#include "docx_layout/pagination/layout_document.hpp"
#include "docx_layout/wire/build_input.hpp"
#include "layout/tall_row_envelope.hpp"
#include "platform/json/text_reader.hpp"

namespace {

std::size_t g_live_bytes = 0;
std::size_t g_peak_bytes = 0;

}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    g_live_bytes += malloc_usable_size(p);
    g_peak_bytes = std::max(g_peak_bytes, g_live_bytes);
    return p;
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    if (!p) return;
    g_live_bytes -= malloc_usable_size(p);
    std::free(p);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

constexpr int PARAGRAPHS_PER_PAGE = 5;
constexpr int LINES_PER_PARAGRAPH = 8;
constexpr int UNITS_PER_LINE = 80;
constexpr int RUN_UNITS[] = {240, 200, 200};  // one paragraph's 640 characters
constexpr double ADVANCE_PER_UNIT = 7.5;
constexpr const char* WORDS[] = {"display ", "glyph ", "column ",   "primitive ", "baseline ",
                                 "run ",     "slice ", "metadata ", "advance ",   "justify "};

std::string run_text(std::size_t seed, int units) {
    std::string text;
    std::size_t state = seed * 2654435761u + 1;
    while (static_cast<int>(text.size()) < units) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        text += WORDS[(state >> 33) % 10];
    }
    text.resize(static_cast<std::size_t>(units));
    return text;
}

// Line j covers paragraph characters [80 j, 80 j + 80) across the runs.
std::string paragraph_lines() {
    std::string lines = "[";
    for (int j = 0; j < LINES_PER_PARAGRAPH; ++j) {
        const int from = j * UNITS_PER_LINE;
        const int to = from + UNITS_PER_LINE;
        std::string pieces;
        int run_start = 0;
        int head_run = -1, head_char = 0, tail_run = 0, tail_char = 0;
        for (int r = 0; r < 3; ++r) {
            const int run_end = run_start + RUN_UNITS[r];
            const int a = std::max(from, run_start);
            const int b = std::min(to, run_end);
            if (a < b) {
                if (head_run < 0) {
                    head_run = r;
                    head_char = a - run_start;
                }
                tail_run = r;
                tail_char = b - run_start;
                pieces +=
                    fmt::format(R"({}{{"runIndex":{},"startChar":{},"endChar":{},"advance":{}}})",
                                pieces.empty() ? "" : ",", r, a - run_start, b - run_start,
                                (b - a) * ADVANCE_PER_UNIT);
            }
            run_start = run_end;
        }
        lines += fmt::format(
            R"({}{{"headRun":{},"headChar":{},"tailRun":{},"tailChar":{},"width":{},"ascent":15,)"
            R"("descent":5,"lineHeight":20,"runAdvances":[{}]}})",
            j ? "," : "", head_run, head_char, tail_run, tail_char,
            UNITS_PER_LINE * ADVANCE_PER_UNIT, pieces);
    }
    return lines + "]";
}

std::string build_input_text(int pages) {
    const std::string lines = paragraph_lines();
    std::string measured;
    std::string page_list;
    std::size_t position = 1;
    for (int p = 0; p < pages; ++p) {
        std::string fragments;
        for (int k = 0; k < PARAGRAPHS_PER_PAGE; ++k) {
            const std::size_t id = static_cast<std::size_t>(p * PARAGRAPHS_PER_PAGE + k);
            std::string runs;
            std::size_t run_position = position;
            for (int r = 0; r < 3; ++r) {
                const char* attrs = r == 0   ? R"(,"bold":true)"
                                    : r == 1 ? R"(,"underline":true,"commentIds":[7])"
                                             : R"(,"fontSize":12)";
                runs +=
                    fmt::format(R"({}{{"kind":"text","text":"{}","pmStart":{}{}}})", r ? "," : "",
                                run_text(id * 3 + static_cast<std::size_t>(r), RUN_UNITS[r]),
                                run_position, attrs);
                run_position += static_cast<std::size_t>(RUN_UNITS[r]);
            }
            const char* attrs = k % 2 ? R"({"alignment":"justify"})" : R"({"indent":{"left":12}})";
            measured += fmt::format(
                R"({}{{"block":{{"kind":"paragraph","id":{},"paraId":"P{}","attrs":{},"runs":[{}]}},)"
                R"("measure":{{"kind":"paragraph","lines":{},"totalHeight":160}}}})",
                measured.empty() ? "" : ",", id, id, attrs, runs, lines);
            fragments += fmt::format(
                R"({}{{"kind":"paragraph","blockId":{},"x":96,"y":{},"width":624,"height":160,)"
                R"("fromLine":0,"toLine":8,"pmStart":{},"pmEnd":{}}})",
                k ? "," : "", id, 96 + 165 * k, position, run_position);
            position = run_position + 1;
        }
        page_list += fmt::format(
            R"({}{{"number":{},"size":{{"w":816,"h":1056}},)"
            R"("margins":{{"top":96,"right":96,"bottom":96,"left":96}},"fragments":[{}]}})",
            p ? "," : "", p + 1, fragments);
    }
    return fmt::format(R"({{"contractVersion":1,"measured":[{}],"layout":{{"pages":[{}]}}}})",
                       measured, page_list);
}

struct SizeResult {
    int pages = 0;
    double build_ms = 0;
    double write_ms = 0;
    double peak_bytes = 0;
};

SizeResult measure(int pages, int rounds, const ooxml_text::FontStore& fonts) {
    docx_layout::DisplayBuildInput input;
    {
        auto tree = platform::json::parse_value(build_input_text(pages));
        auto read = docx_layout::read_build_input(std::move(*tree));
        if (!read) {
            std::fprintf(stderr, "input: %s\n", read.error().message().c_str());
            std::exit(1);
        }
        input = std::move(*read);
    }
    SizeResult out{.pages = pages};
    // Freeing the list is left out: a caller keeps it to write it.
    out.build_ms = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const double start = bench::thread_ms();
        docx_layout::DisplayList list = docx_layout::build_display_list(input, fonts);
        out.build_ms = std::min(out.build_ms, bench::thread_ms() - start);
        if (list.pages.size() != static_cast<std::size_t>(pages)) std::exit(2);
    }
    const docx_layout::DisplayList list = docx_layout::build_display_list(input, fonts);
    std::size_t written = 0;
    out.write_ms = bench::best_cpu_ms(rounds, [&] { written = list.write_json().size(); });
    // The peak the build reaches above what the input holds, and what
    // writing its JSON adds on top.
    double peak = 0;
    double write_peak = 0;
    {
        const std::size_t base = g_live_bytes;
        g_peak_bytes = base;
        docx_layout::DisplayList built = docx_layout::build_display_list(input, fonts);
        peak = static_cast<double>(g_peak_bytes - base);
        const std::size_t held = g_live_bytes;
        g_peak_bytes = held;
        written = built.write_json().size();
        write_peak = static_cast<double>(g_peak_bytes - held);
    }
    out.peak_bytes = peak;
    std::printf(
        R"({"pages":%d,"build_ms":%.2f,"write_ms":%.2f,"build_us_per_page":%.2f,)"
        R"("write_us_per_page":%.2f,"build_peak_kib_per_page":%.1f,"write_peak_kib_per_page":%.1f,)"
        R"("json_kib_per_page":%.1f,"build_over_write":%.2f})"
        "\n",
        pages, out.build_ms, out.write_ms, 1e3 * out.build_ms / pages, 1e3 * out.write_ms / pages,
        peak / 1024 / pages, write_peak / 1024 / pages, static_cast<double>(written) / 1024 / pages,
        out.build_ms / out.write_ms);
    return out;
}

// The build input of a generated envelope, made as the layout call makes it.
docx_layout::DisplayBuildInput laid_out_build_input(int pages, bench::TallContent content) {
    auto input = docx_layout::Input::deserialize(bench::tall_row_envelope(pages, content));
    if (!input) std::exit(1);
    const docx_layout::Input kept = *input;
    auto layout = docx_layout::paginate(std::move(*input));
    if (!layout) std::exit(1);
    auto built = docx_layout::build_display_list_input(kept, *layout,
                                                       docx_layout::NO_DISPLAY_EXTRAS);
    if (!built) {
        std::fprintf(stderr, "build input: %s\n", built.error().c_str());
        std::exit(1);
    }
    return std::move(*built);
}

double best_build_ms(const docx_layout::DisplayBuildInput& input, int rounds,
                     const ooxml_text::FontStore& fonts) {
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const double start = bench::thread_ms();
        const docx_layout::DisplayList list = docx_layout::build_display_list(input, fonts);
        best = std::min(best, bench::thread_ms() - start);
        if (list.pages.size() != input.layout.pages.size()) std::exit(2);
    }
    return best;
}

int tall_rows(int rounds, const ooxml_text::FontStore& fonts) {
    double first_per_page = 0;
    for (const int pages : {250, 500, 1000, 2000, 4000}) {
        const auto row = laid_out_build_input(pages, bench::TallContent::TableCell);
        const auto paragraph = laid_out_build_input(pages, bench::TallContent::Paragraph);
        const double row_ms = best_build_ms(row, rounds, fonts);
        const double paragraph_ms = best_build_ms(paragraph, rounds, fonts);
        const double laid = static_cast<double>(row.layout.pages.size());
        const double per_page_us = 1e3 * row_ms / laid;
        if (pages == 250) first_per_page = per_page_us;
        std::printf(
            R"({"case":"tallRow","pages":%zu,"rowBuildMs":%.2f,"paragraphBuildMs":%.2f,)"
            R"("rowBuildUsPerPage":%.2f,"rowPerPageVs250":%.2f,"rowOverParagraph":%.2f})"
            "\n",
            row.layout.pages.size(), row_ms, paragraph_ms, per_page_us,
            per_page_us / first_per_page, row_ms / paragraph_ms);
        std::fflush(stdout);
    }
    std::printf(R"({"targets":{"perPageVs250":1.2}})"
                "\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "tall") {
        const ooxml_text::FontStore fonts;
        return tall_rows(argc > 2 ? std::max(1, std::atoi(argv[2])) : 3, fonts);
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const ooxml_text::FontStore fonts;
    const SizeResult small = measure(100, rounds, fonts);
    const SizeResult large = measure(1000, rounds, fonts);
    const double time_ratio = (large.build_ms / large.pages) / (small.build_ms / small.pages);
    const double memory_ratio = (large.peak_bytes / large.pages) / (small.peak_bytes / small.pages);
    std::printf(R"({"time_per_page_1000_over_100":%.2f,"build_peak_per_page_1000_over_100":%.2f,)"
                R"("build_over_write_1000":%.2f,"targets":{"per_page":1.2,"build_over_write":2.0}})"
                "\n",
                time_ratio, memory_ratio, large.build_ms / large.write_ms);
    return 0;
}
