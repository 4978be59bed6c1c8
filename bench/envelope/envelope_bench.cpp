// The seed envelope of one package: the value tree (to_value) and the text
// (write_json), best of several rounds, next to nlohmann::json dumping the
// same envelope; and the heap the value tree holds, which on a media-heavy
// document is every media part twice (Base64 and data URL) under two keys.
//
//   bench_envelope file.docx [rounds]

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/timing.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "platform/json/text_writer.hpp"

#ifdef TDX_BENCH_WITH_NLOHMANN
#include <nlohmann/json.hpp>
#endif

namespace {

namespace json = platform::json;

// Reads glibc's mallinfo2 count of bytes handed out from its arenas and not yet freed. Taking two
// readings around a construction gives the heap that the construction still holds.
std::size_t heap_in_use() {
    return mallinfo2().uordblks;
}

#ifdef TDX_BENCH_WITH_NLOHMANN
// Converts the value tree into nlohmann::json kind by kind, recursing into arrays and objects, so
// both writers dump the same data.
nlohmann::json to_nlohmann(const json::Value& value) {
    switch (value.kind()) {
        case json::Kind::Null:
            return nullptr;
        case json::Kind::Bool:
            return value.as_bool();
        // The tree keeps non-negative and negative integers as separate kinds, and each is passed
        // on with the type its own accessor returns.
        case json::Kind::Unsigned:
            return value.as_unsigned();
        case json::Kind::Negative:
            return value.as_negative();
        case json::Kind::Float:
            return value.as_float();
        case json::Kind::String:
            return std::string(value.as_string());
        case json::Kind::Array: {
            nlohmann::json array = nlohmann::json::array();
            for (const json::Value& element : value.as_array())
                array.push_back(to_nlohmann(element));
            return array;
        }
        case json::Kind::Object: {
            nlohmann::json object = nlohmann::json::object();
            for (const auto& member : value.as_object())
                object[member.key] = to_nlohmann(member.value);
            return object;
        }
    }
    // Reached only when kind() returns a value outside the listed cases; it yields null.
    return nullptr;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_envelope file.docx [rounds]\n");
        return 2;
    }
    // Five rounds unless a second argument gives a count.
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::ifstream file(argv[1], std::ios::binary);
    // The stream is not checked, so an unreadable file leaves bytes empty and the outcome is
    // whatever read_package returns for empty input.
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
    if (!document) {
        std::fprintf(stderr, "bench_envelope: %s\n", document.error().message().c_str());
        return 1;
    }

    std::size_t text_bytes = 0;
    // The tree is built and dropped inside each round, so its destruction is timed as well. The
    // is_object check keeps the result in use.
    const double value_ms = bench::best_ms(rounds, [&] {
        json::Value tree = docx_parse::seed_envelope_value(*document);
        if (!tree.is_object()) std::abort();
    });
    const double text_ms = bench::best_ms(
        rounds, [&] { text_bytes = docx_parse::seed_envelope_text(*document).size(); });

    // This runs outside the timed rounds and keeps one tree alive, so the difference counts only
    // what that tree holds.
    const std::size_t before = heap_in_use();
    json::Value tree = docx_parse::seed_envelope_value(*document);
    const std::size_t tree_heap = heap_in_use() - before;
    // Several media keys can point at one MediaEntry. Collecting the pointers in a set counts each
    // part's Base64 once: two keys on the same entry add its size a single time.
    std::set<const docx_parse::MediaEntry*> parts;
    std::size_t media_bytes = 0;
    for (const auto& [key, entry] : document->media)
        if (parts.insert(entry.get()).second) media_bytes += entry->base64.size();

    std::printf("envelope of %s: %zu media keys, %.1f MiB of Base64 held once\n", argv[1],
                document->media.size(), media_bytes / 1048576.0);
    std::printf("to_value   %8.2f ms  heap held by the tree %8.1f MiB\n", value_ms,
                tree_heap / 1048576.0);
    std::printf("write_json %8.2f ms  (%zu bytes)\n", text_ms, text_bytes);
#ifdef TDX_BENCH_WITH_NLOHMANN
    // The conversion happens once, before timing, so only dump() is measured.
    const nlohmann::json other = to_nlohmann(tree);
    std::size_t their_bytes = 0;
    const double their_ms = bench::best_ms(rounds, [&] { their_bytes = other.dump().size(); });
    std::printf("nlohmann::json dump of the same envelope %8.2f ms  (%zu bytes)\n", their_ms,
                their_bytes);
#else
    std::printf("nlohmann::json not available: comparison skipped\n");
#endif
    return 0;
}
