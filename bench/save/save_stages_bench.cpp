// Opens one package and saves it repeatedly, printing the best times of the
// save on one thread and on the compression pool, of the archive step alone
// (its own output's entries compressed and assembled again, one thread and
// the pool), the serializing rest, and the peak resident memory the save
// added against the package's inflated size.
//
//   bench_save_stages file.docx [rounds]

#include <chrono>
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
#include "docx_parse/save/save_entry.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "platform/hash/sha256.hpp"
#include "platform/zip/archive_writer.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_save_stages file.docx [rounds]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    using namespace docx_parse;
    auto parsed = read_package(bytes, ReadOptions{}, ParseLimits{});
    if (!parsed) {
        std::fprintf(stderr, "open failed: %s\n", parsed.error().message().c_str());
        return 1;
    }
    ParaIdRenameMap renames;
    assign_fresh_para_ids(parsed->document.content, parsed->packageEntries, renames);
    const std::string seed = platform::hash::sha256_hex(bytes);
    std::uint64_t inflated = 0;
    for (const PackageEntry& entry : parsed->packageEntries) inflated += entry.data.size();

    const long rss_before = bench::peak_rss_kib();
    std::string saved;
    auto save = [&](unsigned threads) {
        save::SaveOptions options{.now = "2024-05-01T12:00:00.000Z"};
        options.compression_threads = threads;
        auto result = save::prepare_save(*parsed, renames, seed, options);
        if (!result) {
            std::fprintf(stderr, "save failed: %s\n", result.error().message().c_str());
            std::exit(1);
        }
        saved = std::move(*result);
    };
    const double save_one = bench::best_seconds(rounds, [&] { save(1); });
    const long rss_after = bench::peak_rss_kib();
    const double save_pool = bench::best_seconds(rounds, [&] { save(0); });

    auto written = read_zip_container(saved);
    if (!written) return 1;
    std::vector<platform::zip::ArchiveEntry> entries;
    for (const PackageEntry& entry : *written) entries.push_back({entry.name, entry.data});
    auto archive = [&](unsigned threads) {
        auto result = platform::zip::write_archive(entries, {.threads = threads});
        if (!result) std::exit(1);
    };
    const double archive_one = bench::best_seconds(rounds, [&] { archive(1); });
    const double archive_pool = bench::best_seconds(rounds, [&] { archive(0); });

    fmt::print("package {} bytes, {} entries, {} bytes inflated\n", bytes.size(),
               parsed->packageEntries.size(), inflated);
    fmt::print("save, one thread      {:8.4f} s\n", save_one);
    fmt::print("save, pool            {:8.4f} s\n", save_pool);
    fmt::print("archive, one thread   {:8.4f} s  (compress + assemble of the output)\n",
               archive_one);
    fmt::print("archive, pool         {:8.4f} s\n", archive_pool);
    fmt::print("serialize and passes  {:8.4f} s  (save minus archive, one thread)\n",
               save_one - archive_one);
    fmt::print("save / archive, one thread: {:.2f}\n", save_one / archive_one);
    fmt::print("peak RSS added by the save {:.1f} MiB, {:.2f} x the inflated parts\n",
               (rss_after - rss_before) / 1024.0,
               (rss_after - rss_before) * 1024.0 / static_cast<double>(inflated));
    return 0;
}
