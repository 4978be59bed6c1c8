// The build input's round trip against the envelope's read: an envelope of
// n paragraphs, each with runs and typeset lines, is read as the layout call
// reads it; a layout of those paragraphs, twenty fragments a page, is then
// written with them into the build input, normalised and read back. The
// round trip should cost at most 1.5 times the read and stay linear: time per
// paragraph stays flat as n doubles. Thread CPU time, best of the rounds;
// one JSON line per size.
//
//   bench_layout_round_trip [paragraphs] [rounds]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/timing.hpp"
#include "docx_layout/input/envelope.hpp"
#include "docx_layout/result/layout.hpp"
#include "docx_layout/wire/build_input.hpp"

namespace docx_layout {
namespace {

std::string envelope_text(int paragraphs) {
    std::string text = R"({"measured":[)";
    for (int i = 0; i < paragraphs; ++i) {
        if (i > 0) text += ',';
        const std::string id = std::to_string(i);
        text += R"({"block":{"kind":"paragraph","id":)" + id + R"(,"pmStart":)" + id +
                R"(,"runs":[{"kind":"text","text":"The quick brown fox jumps over the lazy dog","fontFamily":"Serif","fontSize":12,"bold":true},{"kind":"text","text":" and runs on.","fontFamily":"Serif","fontSize":12}],"attrs":{"spacing":{"before":4,"after":8}}},)";
        text += R"("measure":{"kind":"paragraph","lines":[)";
        text += R"({"headRun":0,"headChar":0,"tailRun":0,"tailChar":30,"width":300,"ascent":10,"descent":3,"lineHeight":15},)";
        text += R"({"headRun":0,"headChar":30,"tailRun":1,"tailChar":13,"width":200,"ascent":10,"descent":3,"lineHeight":15}],"totalHeight":30}})";
    }
    text += R"(],"options":{"pageSize":{"w":816,"h":1056},"margins":{"top":96,"right":96,"bottom":96,"left":96}}})";
    return text;
}

Layout layout_of(int paragraphs) {
    Layout layout;
    layout.page_size = {816, 1056};
    for (int i = 0; i < paragraphs; ++i) {
        if (i % 20 == 0) {
            Page page;
            page.number = static_cast<std::uint32_t>(layout.pages.size() + 1);
            page.size = {816, 1056};
            page.margins = {96, 96, 96, 96, std::nullopt, std::nullopt};
            layout.pages.push_back(std::move(page));
        }
        ParagraphFragment fragment;
        fragment.head = {BlockId{static_cast<double>(i)}, 96, 96.0 + 40 * (i % 20), 624,
                         static_cast<double>(i), static_cast<double>(i + 1)};
        fragment.to_line = 2;
        fragment.height = 30;
        layout.pages.back().fragments.push_back(Fragment{fragment});
    }
    return layout;
}

}  // namespace
}  // namespace docx_layout

int main(int argc, char** argv) {
    namespace layout_bench = docx_layout;
    const int largest = argc > 1 ? std::atoi(argv[1]) : 32000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    for (int n = largest / 8; n <= largest; n *= 2) {
        const std::string text = layout_bench::envelope_text(n);
        layout_bench::Input input;
        const double read_ms = bench::best_cpu_ms(rounds, [&] {
            auto read = layout_bench::Input::deserialize(text);
            if (!read) std::abort();
            input = std::move(*read);
        });
        const layout_bench::Layout layout = layout_bench::layout_of(n);
        const double trip_ms = bench::best_cpu_ms(rounds, [&] {
            auto built = layout_bench::build_display_list_input(input, layout,
                                                                 layout_bench::NO_DISPLAY_EXTRAS);
            if (!built) {
                std::fprintf(stderr, "%s\n", built.error().c_str());
                std::abort();
            }
        });
        // The stages apart, to show which one holds the round trip back.
        const double write_ms = bench::best_cpu_ms(rounds, [&] {
            if (!layout_bench::write_build_input(input, layout, layout_bench::NO_DISPLAY_EXTRAS))
                std::abort();
        });
        auto tree = layout_bench::write_build_input(input, layout, layout_bench::NO_DISPLAY_EXTRAS);
        const double normalize_ms =
            bench::best_cpu_ms(rounds, [&] { layout_bench::normalize_integral_numbers(*tree); });
        std::printf(
            "{\"paragraphs\":%d,\"envelopeReadMs\":%.2f,\"roundTripMs\":%.2f,\"ratio\":%.2f,"
            "\"roundTripUsPerParagraph\":%.3f,\"writeMs\":%.2f,\"normalizeMs\":%.2f}\n",
            n, read_ms, trip_ms, trip_ms / read_ms, 1e3 * trip_ms / n, write_ms, normalize_ms);
    }
    return 0;
}
