// Parses a generated 20 MB JSON text into the value tree and writes it back,
// best of several rounds, next to nlohmann::json on the same text.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "common/timing.hpp"
#include "platform/json/text_reader.hpp"
#include "platform/json/text_writer.hpp"

#if TDX_BENCH_WITH_NLOHMANN
#include <nlohmann/json.hpp>
#endif

namespace json = platform::json;

namespace {

// Shaped like the model's JSON form: runs of text with formatting records,
// floats with fractions, integers, nested lists, some escapes and non-ASCII.
std::string make_input(std::size_t target_bytes) {
    // The fixed seed makes every run build the same bytes, so the rounds and both parsers always
    // see identical input.
    std::mt19937_64 rng(42);
    // Some entries already hold JSON escapes (\" and \t once in the output text) or multi-byte
    // UTF-8, and they are appended without further escaping, so the escapes reach the parser as
    // written.
    static const char* words[] = {"lorem", "ipsum", "dolor",          "sit",        "amet",
                                  "café",  "naïve", "\\\"quoted\\\"", "tab\\there", "€uro"};
    std::string out = "{\"type\":\"document\",\"blocks\":[";
    bool first = true;
    std::size_t id = 0;
    // The size is checked only between paragraphs, so the result passes target_bytes by up to one
    // paragraph plus the closing brackets.
    while (out.size() < target_bytes) {
        // A comma goes before every paragraph except the first.
        if (!first) out += ',';
        first = false;
        // spacingBefore appends ".5" to an integer, e.g. "17.5"; indentLeft divides by 7.0, so
        // to_string prints six decimals, e.g. 10/7.0 gives "1.428571".
        out += "{\"type\":\"paragraph\",\"sourceOrdinal\":" + std::to_string(id++) +
               ",\"pPr\":{\"alignment\":\"left\",\"spacingBefore\":" + std::to_string(rng() % 480) +
               ".5,\"indentLeft\":" + std::to_string((rng() % 10000) / 7.0) + "},\"content\":[";
        // Between 1 and 4 runs per paragraph.
        const int runs = 1 + static_cast<int>(rng() % 4);
        for (int r = 0; r < runs; ++r) {
            if (r) out += ',';
            out += "{\"type\":\"run\",\"formatting\":{\"bold\":";
            out += (rng() % 2) ? "true" : "false";
            // fontSize runs from 8 to 27 and is written with ".0" so that it reads as a float.
            out += ",\"fontSize\":" + std::to_string(8 + rng() % 20) +
                   ".0,\"color\":{\"rgb\":\"1F3864\"}},\"text\":\"";
            // Between 3 and 14 words of run text.
            const int n = 3 + static_cast<int>(rng() % 12);
            for (int w = 0; w < n; ++w) {
                if (w) out += ' ';
                out += words[rng() % 10];
            }
            out += "\",\"widths\":[";
            for (int k = 0; k < 4; ++k) {
                if (k) out += ',';
                // Values from 0 to 99.999 printed with six decimals, e.g. 12345 gives "12.345000".
                out += std::to_string(static_cast<double>(rng() % 100000) / 1000.0);
            }
            // rng() % 1000 can be 0, which yields "-0".
            out += "],\"offset\":-" + std::to_string(rng() % 1000) + "}";
        }
        out += "]}";
    }
    out += "]}";
    return out;
}

// Times building a tree only: the previous round's tree is released before
// the clock starts.
template <class Tree, class F>
double best_parse_ms(int rounds, Tree& tree, F&& parse) {
    // Starting at 1e300 lets the first round's time replace it.
    double best = 1e300;
    for (int i = 0; i < rounds; ++i) {
        // The previous tree is destroyed before the clock starts, so its release is never charged
        // to parsing.
        tree = Tree();
        const auto start = std::chrono::steady_clock::now();
        Tree fresh = parse();
        // The clock stops before the move into tree, so only the parse is timed; the last round's
        // tree stays for the write stage.
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
        tree = std::move(fresh);
    }
    return best;
}

}  // namespace

int main() {
    // 20u << 20 is 20,971,520 bytes.
    const std::string input = make_input(20u << 20);
    std::printf("input: %.1f MB\n", static_cast<double>(input.size()) / (1 << 20));
    constexpr int ROUNDS = 5;

    json::Value tree;
    const double our_parse = best_parse_ms(ROUNDS, tree, [&] {
        auto parsed = json::parse_value(input);
        // A failed parse ends the process, so no timing can count an error path.
        if (!parsed) {
            std::printf("parse failed: %s\n", parsed.error().message().c_str());
            std::exit(1);
        }
        return std::move(*parsed);
    });
    std::size_t our_size = 0;
    // This times serialising the tree kept from the last parse round; our_size holds the last
    // round's output length.
    const double our_write = bench::best_ms(ROUNDS, [&] { our_size = json::to_text(tree).size(); });
    std::printf("platform::json  parse %8.1f ms  write %8.1f ms  (%zu bytes out)\n", our_parse,
                our_write, our_size);

#if TDX_BENCH_WITH_NLOHMANN
    nlohmann::json other;
    const double their_parse =
        best_parse_ms(ROUNDS, other, [&] { return nlohmann::json::parse(input); });
    std::size_t their_size = 0;
    // dump() writes the nlohmann tree kept from its own last parse round.
    const double their_write = bench::best_ms(ROUNDS, [&] { their_size = other.dump().size(); });
    std::printf("nlohmann::json  parse %8.1f ms  write %8.1f ms  (%zu bytes out)\n", their_parse,
                their_write, their_size);
    // Each ratio is their time over ours, so 300 ms against 150 ms prints 2.00x, which meets the
    // target.
    std::printf("speed-up        parse %8.2fx    write %8.2fx   (target: 2x each)\n",
                their_parse / our_parse, their_write / our_write);
#else
    std::printf("nlohmann::json not available: comparison skipped\n");
#endif
    return 0;
}
