// Replays an operation script (see make_script.py) on our shared document
// and prints one JSON line: the time of each phase and the memory the text
// holds at the end.

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/crdt/doc.hpp"

namespace crdt = platform::crdt;

namespace {

// One scripted operation: 'I' inserts text, 'D' removes a range and 'F' formats a range. The attrs
// field is an index into the attribute sets read from 'A' lines.
struct Op {
    char tag;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::size_t attrs = 0;
    std::string text;
};

// Reads the resident page count, the second field of statm, and counts each page as 4096 bytes.
std::size_t rss_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// Heap in use according to glibc: bytes in allocated chunks plus bytes in mmapped blocks.
std::size_t heap_bytes() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Base-131 polynomial hash over unsigned bytes, wrapping modulo 2^64; for example, "ab" gives 97 *
// 131 + 98 = 12805. Runs with the same final text print the same checksum.
std::uint64_t checksum(const std::string& s) {
    std::uint64_t h = 0;
    for (unsigned char c : s) h = h * 131 + c;
    return h;
}

struct SeedFigures {
    double seconds;
    std::size_t heap;
};

// Seeds a story the way a whole document is filled: one delta of paragraph
// texts and marks, the marks' fields, then one formatting pass per
// attribute over every run that carries it.
SeedFigures seed_paragraphs(std::size_t paragraphs) {
    const std::size_t heap_before = heap_bytes();
    const auto start = std::chrono::steady_clock::now();
    crdt::Doc doc({1, "seed"});
    auto root = doc.root_map("stories");
    auto txn = doc.transact();
    auto text = root.set_text(txn, "body");
    std::vector<crdt::TextRef::DeltaOp> delta;
    // Each paragraph takes two delta ops: its text and one embed after it.
    delta.reserve(paragraphs * 2);
    std::vector<std::uint32_t> run_starts;
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < paragraphs; ++i) {
        std::string words =
            "Paragraph " + std::to_string(i) + " holds a sentence of ordinary text.";
        run_starts.push_back(offset);
        // The +1 counts the embed after each paragraph as one position. Paragraph 0's text is 46
        // characters long, so paragraph 1 starts at 47.
        offset += static_cast<std::uint32_t>(words.size()) + 1;
        delta.emplace_back(crdt::TextRef::Insert{std::move(words), {}});
        delta.emplace_back(crdt::TextRef::InsertEmbed{});
    }
    // On failure the seed reports zero time and heap. On success the returned marks are numbered
    // in order, and each one's index becomes its paraId.
    auto marks = text.apply_delta(txn, delta);
    if (!marks) return {0, 0};
    for (std::size_t i = 0; i < marks->size(); ++i) {
        const auto& mark = (*marks)[i];
        mark.set(txn, "_kind", "pilcrow");
        mark.set(txn, "paraId", std::to_string(i));
        mark.set(txn, "pStyle", "Normal");
        mark.set(txn, "alignment", "left");
    }
    // Bolds the first 9 characters, the word "Paragraph", of paragraphs 0, 3, 6 and so on. The
    // results are ignored.
    for (std::size_t i = 0; i < run_starts.size(); i += 3)
        (void)text.format(txn, run_starts[i], 9, {{"bold", true}});
    txn.commit();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The heap is read while doc is still alive, so the figure includes the whole document.
    return {seconds, heap_bytes() - heap_before};
}

}  // namespace

int main(int argc, char** argv) {
    // Seeds 10,000 and then 100,000 paragraphs. A time_ratio near 10 means the seed time grows
    // linearly with the paragraph count.
    if (argc == 2 && std::string(argv[1]) == "--seed") {
        const SeedFigures small = seed_paragraphs(10'000);
        const SeedFigures large = seed_paragraphs(100'000);
        std::printf(
            "{\"runner\": \"seed\", \"small_s\": %.6f, \"large_s\": %.6f, "
            "\"small_heap\": %zu, \"large_heap\": %zu, \"time_ratio\": %.2f}\n",
            small.seconds, large.seconds, small.heap, large.heap, large.seconds / small.seconds);
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: bench_crdt <script> | bench_crdt --seed\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::vector<crdt::Attrs> attr_sets;
    // Starts with one phase so that operations before the first 'P' still have a phase to land in.
    // Lines with any other tag are skipped.
    std::vector<std::vector<Op>> phases(1);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        char tag = 0;
        fields >> tag;
        Op op{tag, 0, 0, 0, {}};
        if (tag == 'A') {
            std::size_t k = 0, n = 0;
            fields >> k >> n;
            crdt::Attrs attrs;
            for (std::size_t i = 0; i < n; ++i) {
                std::string key, kind, value;
                fields >> key >> kind >> value;
                if (kind == "b")
                    attrs.emplace_back(key, true);
                else if (kind == "n")
                    attrs.emplace_back(key, std::stod(value));
                else
                    attrs.emplace_back(key, nullptr);
            }
            // Grows the table to reach index k, so sets may be defined in any order. A repeated k
            // replaces the earlier set.
            attr_sets.resize(std::max(attr_sets.size(), k + 1));
            attr_sets[k] = attrs;
        } else if (tag == 'P') {
            phases.emplace_back();
        } else if (tag == 'I') {
            // The >> operator stops at whitespace, so inserted text is a single token.
            fields >> op.offset >> op.attrs >> op.text;
            phases.back().push_back(std::move(op));
        } else if (tag == 'D') {
            fields >> op.offset >> op.length;
            phases.back().push_back(std::move(op));
        } else if (tag == 'F') {
            fields >> op.offset >> op.length >> op.attrs;
            phases.back().push_back(std::move(op));
        }
    }

    const std::size_t rss_before = rss_bytes();
    const std::size_t heap_before = heap_bytes();
    crdt::Doc doc({1, "bench"});
    auto root = doc.root_map("stories");
    // The text is created in its own transaction before any timing starts.
    crdt::TextRef text = [&] {
        auto txn = doc.transact();
        return root.set_text(txn, "body");
    }();
    std::vector<double> seconds;
    for (const auto& ops : phases) {
        // Skips empty phases, such as phase 0 when the script begins with 'P', so seconds[0] is
        // the first phase that has operations.
        if (ops.empty()) continue;
        const auto start = std::chrono::steady_clock::now();
        for (const Op& op : ops) {
            // One transaction per operation, so every timing includes the cost of opening and
            // closing a transaction.
            auto txn = doc.transact();
            bool ok = true;
            if (op.tag == 'I')
                ok = text.insert(txn, op.offset, op.text, attr_sets[op.attrs]).has_value();
            if (op.tag == 'D') ok = text.remove_range(txn, op.offset, op.length).has_value();
            if (op.tag == 'F')
                ok = text.format(txn, op.offset, op.length, attr_sets[op.attrs]).has_value();
            if (!ok) {
                std::cerr << "operation refused at offset " << op.offset << "\n";
                return 1;
            }
        }
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Memory is taken before to_string, so the content copy is not counted.
    const std::size_t heap = heap_bytes() - heap_before;
    const std::size_t rss = rss_bytes() - rss_before;
    const std::string content = text.to_string();
    std::printf(
        "{\"runner\": \"ours\", \"build_s\": %.6f, \"edit_s\": %.6f, \"length\": %zu, "
        "\"rss_bytes\": %zu, \"heap_bytes\": %zu, \"items\": %zu, \"checksum\": %llu}\n",
        seconds.size() > 0 ? seconds[0] : 0.0, seconds.size() > 1 ? seconds[1] : 0.0,
        content.size(), rss, heap, text.items().size(),
        static_cast<unsigned long long>(checksum(content)));
    return 0;
}
