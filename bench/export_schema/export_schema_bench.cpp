// Writes a generated 20 MB structured export, counts it with the counting
// writer, and reads it back into records, beside parsing the same text into
// the value tree. Targets: counting at least twice as fast as writing;
// reading into records within twice the value-tree parse.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "common/timing.hpp"
#include "docx_edit/structured/byte_counters.hpp"
#include "export_schema/generated_export.hpp"
#include "platform/json/text_reader.hpp"

namespace {

// The thread's CPU time: the machine is shared, and wall time would count
// the waits for a core.
template <class F>
double best_ms(int rounds, F&& f) {
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        const double start = bench::thread_ms();
        f();
        best = std::min(best, bench::thread_ms() - start);
    }
    return best;
}

}  // namespace

int main() {
    const docx_edit::DocxStructuredContent doc = bench_export::generated_export(20u << 20);
    constexpr int ROUNDS = 7;

    std::string text;
    const double write = best_ms(ROUNDS, [&] { text = doc.to_json(); });
    std::size_t counted = 0;
    const double count = best_ms(ROUNDS, [&] { counted = doc.json_size(); });
    if (counted != text.size()) {
        std::printf("count %zu differs from the written %zu bytes\n", counted, text.size());
        return 1;
    }
    std::printf("export: %.1f MB, %zu blocks\n", static_cast<double>(text.size()) / (1 << 20),
                doc.stories[0].blocks.size());

    // Each result is released after the clock stops.
    double read = 1e300;
    for (int i = 0; i < ROUNDS; ++i) {
        const double start = bench::thread_ms();
        auto back = docx_edit::DocxStructuredContent::deserialize(text);
        read = std::min(read, bench::thread_ms() - start);
        if (!back || *back != doc) {
            std::printf("read back failed\n");
            return 1;
        }
    }
    double parse = 1e300;
    for (int i = 0; i < ROUNDS; ++i) {
        const double start = bench::thread_ms();
        auto tree = platform::json::parse_value(text);
        parse = std::min(parse, bench::thread_ms() - start);
        if (!tree) return 1;
    }

    std::printf("write   %8.1f ms\ncount   %8.1f ms   write/count %.2fx (target >= 2x)\n", write,
                count, write / count);
    std::printf("read    %8.1f ms\nparse   %8.1f ms   read/parse  %.2fx (target <= 2x)\n", read,
                parse, read / parse);
    return 0;
}
