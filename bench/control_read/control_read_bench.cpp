// The engine's side of one content-control read of an opened document,
// stage by stage as the Python call runs it: the model copied, its seed
// envelope written, the editing document seeded (with the binding listing
// of its source controls), every control listed, the controls selected and
// the snapshot measured, and its JSON text written. A second line times the
// same read asked for one control by tag ("t7"). Prints best-of-N CPU
// seconds per stage; "select" is the snapshot call less its listing.
//
//   bench_control_read file.docx [repeats]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "common/timing.hpp"
#include "docx_edit/control_listing/control_listing.hpp"
#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/read_entries/control_read.hpp"
#include "docx_edit/read_entries/structured_read.hpp"
#include "docx_parse/package/package_reader.hpp"

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_control_read: %s\n", what.c_str());
    std::exit(1);
}

// Keeps the smallest time seen for one stage and restarts the clock.
struct Stage {
    double best = 1e30;
    double take(double& start) {
        const double end = bench::thread_seconds();
        best = std::min(best, end - start);
        const double spent = end - start;
        start = end;
        return spent;
    }
};

struct Figures {
    Stage copy, envelope, seed, listing, select, write;
    std::size_t listed = 0, returned = 0, json_bytes = 0;
};

void read_once(const docx_parse::ParsedDocument& model, const docx_edit::ValidatedControlReadOptions& options,
               const std::optional<docx_edit::ContentControlQuery>& query, Figures& f) {
    double start = bench::thread_seconds();
    docx_parse::ParsedDocument copied = model;
    f.copy.take(start);
    auto envelope = docx_edit::seed_envelope_of(std::move(copied));
    f.envelope.take(start);
    auto read = docx_edit::seed_read_document(std::move(envelope), model.packageEntries);
    if (!read) fail(read.error().message());
    f.seed.take(start);
    auto listing = docx_edit::content_controls::list_controls(*read->document);
    if (!listing) fail(listing.error().detail);
    f.listed = listing->controls.size();
    const double listing_s = f.listing.take(start);
    auto snapshot = docx_edit::content_control_snapshot(*read->document, options, query);
    if (!snapshot) fail(snapshot.error().detail);
    const double end = bench::thread_seconds();
    f.select.best = std::min(f.select.best, std::max(0.0, end - start - listing_s));
    start = end;
    const std::string text = snapshot->to_json();
    f.write.take(start);
    f.returned = snapshot->controls.size();
    f.json_bytes = text.size();
}

void print(const char* what, double open_s, const Figures& f) {
    std::printf("%s\n",
                fmt::format("{{\"read\": \"{}\", \"open\": {:.4f}, \"copy\": {:.4f}, "
                            "\"envelope\": {:.4f}, \"seed\": {:.4f}, \"listing\": {:.4f}, "
                            "\"select\": {:.4f}, \"write\": {:.4f}, \"controls\": {}, "
                            "\"returned\": {}, \"json_bytes\": {}, \"listing_us_per_control\": "
                            "{:.2f}}}",
                            what, open_s, f.copy.best, f.envelope.best, f.seed.best,
                            f.listing.best, f.select.best, f.write.best, f.listed, f.returned,
                            f.json_bytes, f.listed ? 1e6 * f.listing.best / f.listed : 0.0)
                    .c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) fail("usage: bench_control_read file.docx [repeats]");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) fail(fmt::format("cannot read {}", argv[1]));
    const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    double start = bench::thread_seconds();
    auto opened = docx_parse::read_package(std::string_view(input), docx_parse::ReadOptions{},
                                           docx_parse::ParseLimits{});
    if (!opened) fail(opened.error().message());
    const double open_s = bench::thread_seconds() - start;

    // Every control, so the listing is not refused past the default count.
    docx_edit::ControlReadOptions asked;
    asked.max_controls = docx_edit::MAX_CONTROLS_LIMIT;
    const auto options = docx_edit::check_control_read_options(asked);
    if (!options) fail(options.error().detail);

    Figures all, one;
    const docx_edit::ContentControlQuery by_tag{docx_edit::ControlTagQuery{"t7"}};
    for (int r = 0; r < repeats; ++r) {
        read_once(*opened, *options, std::nullopt, all);
        read_once(*opened, *options, by_tag, one);
    }
    print("list", open_s, all);
    print("find t7", open_s, one);
    return 0;
}
