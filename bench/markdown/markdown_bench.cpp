// Renders the generated 20 MB structured export as Markdown under the
// largest byte limit, beside reading the export's JSON text into records.
// Target: rendering takes no longer than reading.

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "common/timing.hpp"
#include "docx_edit/markdown/markdown_renderer.hpp"
#include "export_schema/generated_export.hpp"

namespace {

// The thread's CPU time: the machine is shared.
}  // namespace

int main() {
    const docx_edit::DocxStructuredContent doc = bench_export::generated_export(20u << 20);
    const std::string text = doc.to_json();
    constexpr int ROUNDS = 7;
    double read = 1e300;
    double render = 1e300;
    std::size_t markdown_bytes = 0;
    bool truncated = false;
    for (int i = 0; i < ROUNDS; ++i) {
        double start = bench::thread_ms();
        auto back = docx_edit::DocxStructuredContent::deserialize(text);
        read = std::min(read, bench::thread_ms() - start);
        if (!back) return 1;
        start = bench::thread_ms();
        auto result = docx_edit::markdown::render_markdown(doc, docx_edit::markdown::MAX_MAX_BYTES);
        render = std::min(render, bench::thread_ms() - start);
        if (!result) return 1;
        markdown_bytes = result->markdown.size();
        truncated = result->truncated;
    }
    std::printf("export: %.1f MB JSON, Markdown %.1f MB%s\n",
                static_cast<double>(text.size()) / (1 << 20),
                static_cast<double>(markdown_bytes) / (1 << 20), truncated ? " (truncated)" : "");
    std::printf("read    %8.1f ms\nrender  %8.1f ms   render/read %.2fx (target <= 1x)\n", read,
                render, render / read);
    return 0;
}
