// The engine's side of opening one package, stage by stage: inflating the
// entries, building the element trees of the parts the reader parses, the
// whole read, and releasing the model. The readers' share is the whole read
// less the first two. The main part's tree is built whole here, where the
// read builds it a few hundred paragraphs at a time and drops each batch
// once read: the parse costs about the same, the memory does not. Beside them the floor of an open: inflating every
// entry and one pass over the inflated XML counting its '<' bytes, which
// any reader of the package pays. Prints one JSON line of best-of-N seconds.
//
//   bench_open_stages file.docx [repeats] [threads]
//
// With a thread count, it then opens and drops the document `repeats` times
// on one thread and on that many threads at once, and prints how many times
// one thread's rate of opens the threads reach together (wall time: on a
// busy machine the figure says more about the machine than the engine).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <malloc.h>
#include <sys/resource.h>

#include "common/timing.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/styles/style_sheet.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "platform/core/ascii_case.hpp"

namespace {

// The thread's CPU time: a loaded machine's wait for a core is left out.
struct Clock {
    using time_point = double;
    static double now() { return bench::thread_seconds(); }
};

double seconds_since(Clock::time_point start) {
    return Clock::now() - start;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_open_stages: %s\n", what.c_str());
    std::exit(1);
}

bool is_xml_part(std::string_view name) {
    return platform::ends_with_ignoring_ascii_case(name, ".xml") ||
           platform::ends_with_ignoring_ascii_case(name, ".rels");
}

// The parts a read builds trees for: the XML and relationship parts, less
// the package properties, custom XML and the parts of settings no read
// looks at (a template's second style sheet, web settings).
bool is_read_part(std::string_view name) {
    if (name.starts_with("docProps/") || name.starts_with("customXml/") ||
        name == "[Content_Types].xml" || name == "word/stylesWithEffects.xml" ||
        name == "word/webSettings.xml")
        return false;
    return is_xml_part(name);
}

// One byte at a time, as the simplest scanner of the text would go.
std::uint64_t count_less_than(std::string_view text) {
    std::uint64_t n = 0;
    for (char c : text) n += c == '<' ? 1 : 0;
    return n;
}

// Pages the calling thread has faulted in, first touches of fresh memory
// included.
std::uint64_t page_faults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<std::uint64_t>(usage.ru_minflt + usage.ru_majflt);
}

// Bytes the allocator has handed out and not taken back.
std::uint64_t heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct ThreadedOpens {
    double wall = 0;          // seconds until the slowest thread ended
    double cpu_per_open = 0;  // the threads' CPU seconds per open, on average
};

// Opens and drops the document `repeats` times on each of `threads`
// threads at once.
ThreadedOpens open_on_threads(std::string_view input, int repeats, unsigned threads) {
    std::atomic<unsigned> ready{0};
    std::vector<double> cpu(threads, 0.0);
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    const auto start_all = [&] {
        while (ready.load() < threads) std::this_thread::yield();
        const auto start = std::chrono::steady_clock::now();
        go.store(true);
        return start;
    };
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            ++ready;
            while (!go.load()) std::this_thread::yield();
            const double start = bench::thread_seconds();
            for (int r = 0; r < repeats; ++r) {
                auto result = docx_parse::read_package(input, docx_parse::ReadOptions{},
                                                       docx_parse::ParseLimits{});
                if (!result) fail(result.error().message());
            }
            cpu[t] = bench::thread_seconds() - start;
        });
    }
    const auto start = start_all();
    for (std::thread& worker : workers) worker.join();
    ThreadedOpens opens;
    opens.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (double seconds : cpu) opens.cpu_per_open += seconds;
    opens.cpu_per_open /= static_cast<double>(threads) * repeats;
    return opens;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) fail("usage: bench_open_stages file.docx [repeats]");
    std::ifstream in(argv[1], std::ios::binary);
    const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    double inflate = 1e30, scan = 1e30, tree = 1e30, read = 1e30, release = 1e30;
    std::uint64_t inflated_xml_bytes = 0;
    std::uint64_t markup = 0;
    std::uint64_t xml_bytes = 0;
    std::uint64_t main_bytes = 0;
    double main_tree = 1e30;
    double styles = 1e30;
    // Of the last read: the allocator gives memory back when a model is
    // dropped, so each read faults its model's pages in again.
    std::uint64_t read_faults = 0;
    std::uint64_t main_tree_bytes = 0;
    std::uint64_t document_bytes = 0;
    for (int r = 0; r < repeats; ++r) {
        auto start = Clock::now();
        auto entries = docx_parse::read_zip_container(std::string_view(input));
        inflate = std::min(inflate, seconds_since(start));
        if (!entries) fail(entries.error().message());

        start = Clock::now();
        markup = 0;
        inflated_xml_bytes = 0;
        for (const docx_parse::PackageEntry& entry : *entries) {
            if (!is_xml_part(entry.name)) continue;
            markup += count_less_than(entry.data);
            inflated_xml_bytes += entry.data.size();
        }
        scan = std::min(scan, seconds_since(start));

        docx_parse::ParseLimits limits;
        docx_parse::ParseBudget budget(limits);
        double parts_total = 0;
        xml_bytes = 0;
        for (const docx_parse::PackageEntry& entry : *entries) {
            if (!is_read_part(entry.name)) continue;
            const std::uint64_t heap_before = heap_in_use();
            start = Clock::now();
            auto parsed = docx_parse::read_part_tree(entry.data, entry.name, budget,
                                                     docx_parse::PartText::Kept);
            double took = seconds_since(start);
            if (!parsed) fail(parsed.error().message());
            parts_total += took;
            xml_bytes += entry.data.size();
            if (entry.name == "word/styles.xml") {
                // The style sheet read from its tree, without a theme.
                start = Clock::now();
                auto sheet =
                    docx_parse::read_styles_part(parsed->top_level(), nullptr, entry.name, budget);
                styles = std::min(styles, seconds_since(start));
                if (!sheet) fail(sheet.error().message());
            }
            if (entry.name == "word/document.xml") {
                main_tree = std::min(main_tree, took);
                main_bytes = entry.data.size();
                main_tree_bytes = heap_in_use() - heap_before;
            }
        }
        tree = std::min(tree, parts_total);

        const std::uint64_t heap_before = heap_in_use();
        const std::uint64_t faults_before = page_faults();
        start = Clock::now();
        std::optional<docx_parse::ParsedDocument> document;
        {
            auto result = docx_parse::read_package(std::string_view(input),
                                                   docx_parse::ReadOptions{}, limits);
            if (!result) fail(result.error().message());
            document.emplace(std::move(*result));
        }
        read = std::min(read, seconds_since(start));
        document_bytes = heap_in_use() - heap_before;
        read_faults = page_faults() - faults_before;
        start = Clock::now();
        document.reset();
        release = std::min(release, seconds_since(start));
    }
    if (argc > 3) {
        const unsigned threads = static_cast<unsigned>(std::max(1, std::atoi(argv[3])));
        // The CPU time per open on many threads against one shows what the
        // threads cost each other (locks, the allocator, memory), whatever
        // else the machine runs; the wall-time rate needs an idle machine.
        const ThreadedOpens one = open_on_threads(input, repeats, 1);
        const ThreadedOpens many = open_on_threads(input, repeats, threads);
        std::printf(
            "%u threads open %.2f times as many documents a second as one "
            "(%d opens each: one thread %.3f s, %u threads %.3f s); CPU per open "
            "%.2f ms on one thread, %.2f ms on each of %u (%.2f times)\n",
            threads, threads * one.wall / many.wall, repeats, one.wall, threads, many.wall,
            1e3 * one.cpu_per_open, 1e3 * many.cpu_per_open, threads,
            many.cpu_per_open / one.cpu_per_open);
    }
    std::printf(
        "%s\n",
        fmt::format("{{\"inflate\": {}, \"scan\": {}, \"floor\": {}, \"tree\": {}, "
                    "\"readers\": {}, \"read\": {}, \"release\": {}, "
                    "\"xml_bytes\": {}, \"inflated_xml_bytes\": {}, \"markup\": {}, "
                    "\"main_bytes\": {}, \"main_tree\": {}, \"main_tree_bytes\": {}, "
                    "\"document_bytes\": {}, \"styles\": {}, \"read_page_faults\": {}}}",
                    inflate, scan, inflate + scan, tree, std::max(0.0, read - inflate - tree), read,
                    release, xml_bytes, inflated_xml_bytes, markup, main_bytes, main_tree,
                    main_tree_bytes, document_bytes, styles < 1e30 ? styles : 0.0, read_faults)
            .c_str());
    return 0;
}
