// The engine's side of one Markdown export of an opened document, stage by
// stage as the Python call runs it: the model copied, its seed envelope
// written, the source index built over the package's parts, the
// editing document seeded, the export walked (twice when truncated, as the
// read does), the Markdown rendered and its result written as JSON text.
// Prints one JSON line of best-of-N CPU seconds per stage, and the
// process's peak resident set (MB, Linux) after open and after each stage
// of the first run: which stage raises the export's peak over the open.
//
//   bench_export_stages file.docx [repeats]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "common/process_memory.hpp"
#include "common/timing.hpp"
#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/export_walk/export_snapshot.hpp"
#include "docx_edit/markdown/markdown_renderer.hpp"
#include "docx_edit/read_entries/read_options.hpp"
#include "docx_edit/read_entries/structured_read.hpp"
#include "docx_edit/source/source_index.hpp"
#include "docx_parse/package/package_reader.hpp"

namespace {

// The thread's CPU time: a loaded machine's wait for a core is left out.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_export_stages: %s\n", what.c_str());
    std::exit(1);
}

// The peak resident set so far in MB, 0 where /proc is missing.
double peak_mb() { return static_cast<double>(bench::peak_rss_kib()) / 1024.0; }

// Keeps the smallest time seen for one stage, and its first run's peak
// resident set, and restarts the clock.
struct Stage {
    double best = 1e30;
    double peak = 0.0;
    void take(double& start) {
        const double end = bench::thread_seconds();
        if (best == 1e30) peak = peak_mb();
        best = std::min(best, end - start);
        start = bench::thread_seconds();
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) fail("usage: bench_export_stages file.docx [repeats]");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) fail(fmt::format("cannot read {}", argv[1]));
    const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    double start = bench::thread_seconds();
    auto opened = docx_parse::read_package(std::string_view(input), docx_parse::ReadOptions{},
                                           docx_parse::ParseLimits{});
    if (!opened) fail(opened.error().message());
    const double open_s = bench::thread_seconds() - start;
    const double open_peak = peak_mb();
    const docx_parse::ParsedDocument& model = *opened;

    // The Python call's defaults.
    docx_edit::ExportOptions asked;
    asked.max_blocks = 10000;
    asked.max_bytes = 8388608;
    const auto options = docx_edit::check_export_options(asked);
    if (!options) fail(options.error().message());

    Stage copy, envelope, index, seed, walk, render, write;
    std::size_t blocks = 0, markdown_bytes = 0, json_bytes = 0;
    bool truncated = false;
    for (int r = 0; r < repeats; ++r) {
        start = bench::thread_seconds();
        docx_parse::ParsedDocument copied = model;
        copy.take(start);
        auto seed_envelope = docx_edit::seed_envelope_of(std::move(copied));
        envelope.take(start);
        auto source = std::make_unique<docx_edit::source::SourceIndex>(
            docx_edit::source::SourceIndex::build(model.packageEntries));
        index.take(start);
        docx_edit::WholeDocumentSources sources;
        sources.source_index = source.get();
        sources.package_entries = model.packageEntries;
        auto doc = docx_edit::EditingDoc::from_model(std::move(seed_envelope), sources);
        if (!doc) fail(doc.error());
        seed.take(start);
        auto content = docx_edit::walk::export_within_limits(**doc, *options);
        walk.take(start);
        auto rendered = docx_edit::markdown::render_markdown(content, options->max_bytes);
        if (!rendered) fail(rendered.error().message());
        render.take(start);
        const std::string text = rendered->to_json();
        write.take(start);
        truncated = content.truncated;
        blocks = 0;
        for (const auto& story : content.stories) blocks += story.blocks.size();
        markdown_bytes = rendered->markdown.size();
        json_bytes = text.size();
    }
    const double total =
        copy.best + envelope.best + index.best + seed.best + walk.best + render.best + write.best;
    std::printf(
        "%s\n",
        fmt::format("{{\"open\": {:.4f}, \"copy\": {:.4f}, \"envelope\": {:.4f}, "
                    "\"index\": {:.4f}, \"seed\": {:.4f}, \"walk\": {:.4f}, "
                    "\"render\": {:.4f}, \"write\": {:.4f}, \"export_total\": {:.4f}, "
                    "\"blocks\": {}, \"markdown_bytes\": {}, \"json_bytes\": {}, "
                    "\"truncated\": {}, \"peak_mb\": {{\"open\": {:.1f}, \"copy\": {:.1f}, "
                    "\"envelope\": {:.1f}, \"index\": {:.1f}, \"seed\": {:.1f}, "
                    "\"walk\": {:.1f}, \"render\": {:.1f}, \"write\": {:.1f}}}}}",
                    open_s, copy.best, envelope.best, index.best, seed.best, walk.best, render.best,
                    write.best, total, blocks, markdown_bytes, json_bytes, truncated, open_peak,
                    copy.peak, envelope.peak, index.peak, seed.peak, walk.peak, render.peak,
                    write.peak)
            .c_str());
    return 0;
}
