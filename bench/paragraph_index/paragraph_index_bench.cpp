// Builds stories of doubling size (paragraphs of bold and plain text, each
// ended by its mark) and prints one JSON line per size: the time of the first
// index request, which builds, and of a repeated one, which should cost one
// map lookup. Building must stay linear: the build time per span should not
// grow with the story.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/editing_doc/paragraph_index.hpp"

namespace crdt = platform::crdt;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void run(std::size_t paragraphs) {
    docx_edit::EditingDoc doc;
    const std::vector<std::string> names = {"body"};
    if (!doc.create_stories(names)) return;
    const crdt::TextRef body = *doc.story_text("body");
    {
        // Each paragraph's parts copied from one made here: the same ops
        // made anew each time drew a false uninitialised-use warning.
        const crdt::TextRef::Insert bold{"Bold words ", {{"b", true}}};
        const crdt::TextRef::Insert plain{"and plain words.", {}};
        const crdt::TextRef::InsertEmbed mark{{}};
        std::vector<crdt::TextRef::DeltaOp> ops;
        ops.reserve(paragraphs * 3);
        for (std::size_t i = 0; i < paragraphs; ++i) {
            ops.emplace_back(bold);
            ops.emplace_back(plain);
            ops.emplace_back(mark);
        }
        auto txn = doc.transact(docx_edit::EditOrigin::Local);
        if (!body.apply_delta(txn, ops)) return;
    }
    auto start = std::chrono::steady_clock::now();
    const auto index = doc.paragraph_index("body", body);
    const double build = seconds_since(start);
    start = std::chrono::steady_clock::now();
    const auto again = doc.paragraph_index("body", body);
    const double cached = seconds_since(start);
    std::printf(
        "{\"paragraphs\":%zu,\"spans\":%zu,\"build_s\":%.6f,\"ns_per_span\":%.1f,"
        "\"cached_s\":%.9f,\"same\":%s}\n",
        paragraphs, index->spans.size(), build, build * 1e9 / double(index->spans.size()), cached,
        index == again ? "true" : "false");
}

}  // namespace

int main() {
    for (std::size_t paragraphs = 10'000; paragraphs <= 160'000; paragraphs *= 2) run(paragraphs);
}
