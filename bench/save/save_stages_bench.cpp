// Opens one package and saves it repeatedly, printing the best time of each
// stage of the save, with one compression thread and with the pool:
//
//   copy        the model copied into the save's input
//   main part   the main document part's XML written from the model, into
//               a buffer sized from the part it replaces, as the save does
//   rest        the save on one thread less the stages named here: the
//               passes over relationships and stories, the other parts
//   archive     the saved package's own entries deflated and assembled
//               again, one thread and the pool
//   save        the whole save, one thread and the pool
//   first save  the first save after the open, on the pool: what a service
//               that opens and saves each document once waits for
//   streamed    the main part written while the pool deflates it, and its
//               archive: how little the deflate adds to writing the XML
//
// Stages run on one thread are timed in that thread's CPU time, so a loaded
// machine's wait for a core is left out; the pool's stages are wall times
// (best of the rounds) beside the CPU time the whole process spent on them.
// Ends with one JSON line for scripts.
//
//   bench_save_stages file.docx [rounds]

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/process_memory.hpp"
#include "common/timing.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/para_id_renames.hpp"
#include "docx_parse/save/package_save.hpp"
#include "docx_parse/save/save_entry.hpp"
#include "docx_parse/serializer/main_document.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "platform/hash/sha256.hpp"
#include "platform/zip/archive_writer.hpp"

namespace {

constexpr const char* NOW = "2024-05-01T12:00:00.000Z";

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_save_stages: %s\n", what.c_str());
    std::exit(1);
}

double process_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Best wall time of the rounds, and the process CPU time of that round.
struct PoolTime {
    double wall = 1e30;
    double cpu = 0;
};

template <class F>
PoolTime best_pool(int rounds, F&& run) {
    PoolTime best;
    for (int i = 0; i < rounds; ++i) {
        const double cpu = process_seconds();
        const double wall = bench::best_seconds(1, run);
        if (wall < best.wall) best = {wall, process_seconds() - cpu};
    }
    return best;
}

template <class F>
double best_cpu(int rounds, F&& run) {
    return bench::best_cpu_ms(rounds, run) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) fail("usage: bench_save_stages file.docx [rounds]");
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) fail(fmt::format("cannot read {}", argv[1]));
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    using namespace docx_parse;
    auto parsed = read_package(bytes, ReadOptions{}, ParseLimits{});
    if (!parsed) fail("open failed: " + parsed.error().message());
    ParaIdRenameMap renames;
    assign_fresh_para_ids(parsed->document.content, parsed->packageEntries, renames);
    const std::string seed = platform::hash::sha256_hex(bytes);
    std::uint64_t inflated = 0;
    for (const PackageEntry& entry : parsed->packageEntries) inflated += entry.data.size();
    const std::size_t blocks = parsed->document.content.size();

    auto options = [&](unsigned threads) {
        save::SaveOptions options{.now = NOW};
        options.compression_threads = threads;
        return options;
    };
    const double copy = best_cpu(rounds, [&] {
        save::SaveInput input = save::build_save_input(*parsed, renames, seed, options(1));
    });

    const DocumentBody& body = parsed->document;
    std::size_t source_main_bytes = 0;
    for (const PackageEntry& entry : parsed->packageEntries)
        if (entry.name == "word/document.xml") source_main_bytes = entry.data.size();
    const serializer::MainDocumentContent content{
        .content = body.content,
        .final_section = body.finalSectionProperties ? &*body.finalSectionProperties : nullptr,
        .root_bindings = body.customRootBindings,
        .wrappers = body.wrappers,
        .root_elements = body.rootElements,
        .size_hint = source_main_bytes};
    // The main part into `part`, shown to `progress` as it grows.
    auto write_main = [&](std::string& part, serializer::TextProgress* progress) {
        auto context = serializer::new_serializer_context(seed, NOW);
        if (!context) fail(context.error().message());
        auto written = serializer::write_main_document_part(content, *context, part, progress);
        if (!written) fail(written.error().message());
    };
    std::size_t main_bytes = 0;
    const double main_part = best_cpu(rounds, [&] {
        std::string part;
        write_main(part, nullptr);
        main_bytes = part.size();
    });
    struct ToStream final : serializer::TextProgress {
        platform::zip::ArchiveWriter::Stream* stream = nullptr;
        void grew(std::string_view text) override { stream->grew(text); }
    };
    const PoolTime streamed = best_pool(rounds, [&] {
        platform::zip::ArchiveWriter archive;
        platform::zip::ArchiveWriter::Stream stream = archive.stream();
        ToStream progress;
        progress.stream = &stream;
        std::string part;
        write_main(part, &progress);
        stream.finish(part);
        const platform::zip::ArchiveEntry entry{"word/document.xml", part};
        if (!archive.write({&entry, 1})) fail("archive failed");
    });

    const long rss_before = bench::peak_rss_kib();
    std::string saved;
    auto save = [&](unsigned threads) {
        auto result = save::prepare_save(*parsed, renames, seed, options(threads));
        if (!result) fail("save failed: " + result.error().message());
        saved = std::move(*result);
    };
    // The first save after the open, as a service that opens and saves each
    // document once runs it: a part the open keeps deflated is cold.
    const PoolTime first_save = best_pool(1, [&] { save(0); });
    const double save_one = best_cpu(rounds, [&] { save(1); });
    const long rss_after = bench::peak_rss_kib();
    const PoolTime save_pool = best_pool(rounds, [&] { save(0); });

    auto written = read_zip_container(saved);
    if (!written) fail("the saved package does not read back");
    std::vector<platform::zip::ArchiveEntry> entries;
    for (const PackageEntry& entry : *written) entries.push_back({entry.name, entry.data});
    auto archive = [&](unsigned threads) {
        if (!platform::zip::write_archive(entries, {.threads = threads})) fail("archive failed");
    };
    const double archive_one = best_cpu(rounds, [&] { archive(1); });
    const PoolTime archive_pool = best_pool(rounds, [&] { archive(0); });
    const double rest = save_one - copy - main_part - archive_one;

    fmt::print("package {} bytes, {} entries, {} bytes inflated, {} body blocks\n",
               bytes.size(), parsed->packageEntries.size(), inflated, blocks);
    fmt::print("saved {} bytes, main part {} bytes\n", saved.size(), main_bytes);
    fmt::print("stage, one thread (CPU ms)\n");
    fmt::print("  copy                {:8.2f}\n", copy * 1e3);
    fmt::print("  main part XML       {:8.2f}\n", main_part * 1e3);
    fmt::print("  rest                {:8.2f}  (passes, other parts)\n", rest * 1e3);
    fmt::print("  archive             {:8.2f}  (deflate + assembly)\n", archive_one * 1e3);
    fmt::print("  save                {:8.2f}\n", save_one * 1e3);
    fmt::print("pool (wall ms, process CPU ms)\n");
    fmt::print("  archive             {:8.2f} {:8.2f}\n", archive_pool.wall * 1e3,
               archive_pool.cpu * 1e3);
    fmt::print("  save                {:8.2f} {:8.2f}\n", save_pool.wall * 1e3,
               save_pool.cpu * 1e3);
    fmt::print("  first save          {:8.2f} {:8.2f}\n", first_save.wall * 1e3,
               first_save.cpu * 1e3);
    fmt::print("  main part streamed  {:8.2f} {:8.2f}  (written while deflated, archived)\n",
               streamed.wall * 1e3, streamed.cpu * 1e3);
    fmt::print("peak RSS added by the save {:.1f} MiB, {:.2f} x the inflated parts\n",
               (rss_after - rss_before) / 1024.0,
               (rss_after - rss_before) * 1024.0 / static_cast<double>(inflated));
    fmt::print(
        "{{\"blocks\": {}, \"saved_bytes\": {}, \"copy_ms\": {:.3f}, \"main_part_ms\": {:.3f}, "
        "\"rest_ms\": {:.3f}, \"archive_one_ms\": {:.3f}, \"save_one_ms\": {:.3f}, "
        "\"archive_pool_ms\": {:.3f}, \"save_pool_ms\": {:.3f}, \"save_pool_cpu_ms\": {:.3f}, "
        "\"first_save_ms\": {:.3f}, \"streamed_main_ms\": {:.3f}}}\n",
        blocks, saved.size(), copy * 1e3, main_part * 1e3, rest * 1e3, archive_one * 1e3,
        save_one * 1e3, archive_pool.wall * 1e3, save_pool.wall * 1e3, save_pool.cpu * 1e3,
        first_save.wall * 1e3, streamed.wall * 1e3);
    return 0;
}
