// Seeding a whole-document editing document from a generated model of
// paragraphs with tables and runs of mixed formatting, at doubling sizes; the
// body goes to the seed as the model's records, as an export hands it over.
// Prints, per size (best of three runs), the thread CPU time per paragraph of
// each step
// and the heap held per paragraph by the seed output and by the written
// document with its package facts, then the largest ratio of time per
// paragraph across the sizes (flat, that is linear, when near 1).
//
//     build-bench/bench/seed/bench_seed [largest paragraph count]

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/timing.hpp"
#include "docx_edit/editing_doc/editing_doc.hpp"
#include "docx_edit/seed/seed_document.hpp"
#include "docx_edit/seed/story_positions.hpp"
#include "docx_edit/seed/story_writes.hpp"
#include "docx_parse/content/run_formatting_share.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/model_json/model_nesting.hpp"

namespace seed = docx_edit::seed;
namespace json = platform::json;
using json::Value;

namespace {

std::size_t heap_bytes() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The thread's CPU time: a loaded machine's wait for a core is left out.
double seconds_since(double start) {
    return bench::thread_seconds() - start;
}

Value object(std::initializer_list<std::pair<const char*, Value>> members) {
    json::Members list;
    for (const auto& [key, value] : members) list.push_back({key, value});
    return Value(json::Object::from_unsorted(std::move(list)));
}

Value array(std::vector<Value> values) {
    json::Array a;
    for (Value& v : values) a.push_back(std::move(v));
    return Value(std::move(a));
}

Value run(std::size_t i, std::size_t k) {
    static const char* const WORDS[] = {"ordinary ", "formatted ", "text ", "of the body ",
                                        "with several words "};
    std::vector<std::pair<const char*, Value>> formatting;
    switch ((i + k) % 5) {
        case 0:
            break;
        case 1:
            formatting = {{"bold", Value(true)}};
            break;
        case 2:
            formatting = {{"italic", Value(true)}, {"fontSize", Value(24.0)}};
            break;
        case 3:
            formatting = {{"color", object({{"rgb", Value("C00000")}})}};
            break;
        default:
            formatting = {
                {"fontFamily", object({{"ascii", Value("Arial")}, {"hAnsi", Value("Arial")}})}};
    }
    json::Members members;
    for (auto& [key, value] : formatting) members.push_back({key, std::move(value)});
    return object(
        {{"type", Value("run")},
         {"formatting", Value(json::Object::from_unsorted(std::move(members)))},
         {"content",
          array({object({{"type", Value("text")}, {"text", Value(WORDS[(i * 7 + k) % 5])}})})}});
}

Value paragraph(std::size_t i) {
    std::vector<Value> runs;
    for (std::size_t k = 0; k < 4; ++k) runs.push_back(run(i, k));
    char id[16];
    std::snprintf(id, sizeof id, "%08zX", i & 0x7FFFFFFF);
    return object({{"type", Value("paragraph")},
                   {"paraId", Value(id)},
                   {"formatting", object({{"styleId", Value(i % 3 == 0 ? "Heading1" : "Normal")},
                                          {"spaceAfter", Value(std::uint64_t{120})}})},
                   {"content", array(std::move(runs))}});
}

Value table(std::size_t i) {
    std::vector<Value> rows;
    for (std::size_t r = 0; r < 2; ++r) {
        std::vector<Value> cells;
        for (std::size_t c = 0; c < 3; ++c)
            cells.push_back(object({{"type", Value("tableCell")},
                                    {"content", array({paragraph(i * 10 + r * 3 + c)})}}));
        rows.push_back(object({{"type", Value("tableRow")}, {"cells", array(std::move(cells))}}));
    }
    return object({{"type", Value("table")},
                   {"columnWidths", array({Value(std::uint64_t{3000}), Value(std::uint64_t{3000}),
                                           Value(std::uint64_t{3000})})},
                   {"rows", array(std::move(rows))}});
}

// The body as the model's records, read from their JSON form: paragraphs,
// a table after every 50 of them. As in a document read, runs of equal
// formatting share one formatting record.
std::vector<docx_parse::BlockContent> body(std::size_t paragraphs) {
    std::vector<docx_parse::BlockContent> blocks;
    blocks.reserve(paragraphs + paragraphs / 50);
    docx_parse::RunFormattingShare share;
    auto add = [&](const Value& block) {
        auto record = platform::json::read_value(
            block, docx_parse::BLOCK_CONTENT,
            docx_parse::model_json_nesting_limit(docx_parse::ParseLimits{}));
        if (!record) {
            std::fprintf(stderr, "generated block does not read: %s\n",
                         record.error().message().c_str());
            std::exit(1);
        }
        if (docx_parse::Paragraph* p = docx_parse::paragraph_make_mut(*record))
            for (docx_parse::ParagraphContent& item : p->content)
                if (auto* r = std::get_if<docx_parse::Run>(&item.value); r && r->formatting)
                    r->formatting = share.hold(docx_parse::TextFormatting(*r->formatting));
        blocks.push_back(std::move(*record));
    };
    for (std::size_t i = 0; i < paragraphs; ++i) {
        add(paragraph(i));
        if (i % 50 == 49) add(table(i));
    }
    return blocks;
}

// The rest of the model's JSON form: an empty body and a small style sheet.
Value envelope() {
    Value styles = object(
        {{"docDefaults", object({{"rPr", object({{"fontSize", Value(22.0)}})}})},
         {"styles",
          array({object({{"styleId", Value("Normal")},
                         {"type", Value("paragraph")},
                         {"default", Value(true)},
                         {"pPr", object({{"spaceAfter", Value(std::uint64_t{160})}})}}),
                 object({{"styleId", Value("Heading1")},
                         {"type", Value("paragraph")},
                         {"pPr", object({{"keepNext", Value(true)}})},
                         {"rPr", object({{"bold", Value(true)}, {"fontSize", Value(32.0)}})}})})}});
    return object(
        {{"package", object({{"document", object({{"content", array({})}})},
                             {"styles", std::move(styles)}})}});
}

struct Figures {
    std::size_t paragraphs = 0;
    double seed_s = 0, writes_s = 0, write_s = 0, positions_s = 0;
    std::size_t seed_heap = 0, doc_heap = 0;
    double total_s() const { return seed_s + writes_s + write_s + positions_s; }
};

Figures measure(std::size_t paragraphs) {
    Figures f;
    f.paragraphs = paragraphs;
    seed::SeedEnvelope input;
    input.value = envelope();
    const std::size_t heap_before_body = heap_bytes();
    input.body_blocks = body(paragraphs);
    // The seed lets go of the body's records as it returns: they are counted
    // out of its heap.
    const std::size_t heap_start = heap_before_body;
    double start = bench::thread_seconds();
    auto output = seed::seed_envelope(std::move(input), nullptr);
    f.seed_s = seconds_since(start);
    if (!output) {
        std::fprintf(stderr, "seed failed: %s\n", output.error().c_str());
        std::exit(1);
    }
    f.seed_heap = heap_bytes() - heap_start;

    docx_edit::EditingDoc doc;
    std::vector<std::string> names;
    for (const auto& story : output->session.stories) names.push_back(story.name);
    start = bench::thread_seconds();
    std::vector<seed::StoryWrites> writes;
    writes.reserve(names.size());
    for (auto& story : output->session.stories)
        writes.push_back(*seed::build_story_writes(std::move(story)));
    f.writes_s = seconds_since(start);

    start = bench::thread_seconds();
    if (!doc.create_stories(names) ||
        !doc.write_seeded_records(std::move(writes), docx_edit::EditOrigin::Local)) {
        std::fprintf(stderr, "write failed\n");
        std::exit(1);
    }
    f.write_s = seconds_since(start);
    writes.clear();
    writes.shrink_to_fit();

    start = bench::thread_seconds();
    seed::resolve_story_positions(output->package.seeded_context, doc.stories());
    f.positions_s = seconds_since(start);
    // The seeded stories are consumed by now: what remains is the written
    // document and the package facts.
    output->session.stories.clear();
    output->session.stories.shrink_to_fit();
    f.doc_heap = heap_bytes() - heap_start;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t largest = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000;
    std::vector<Figures> all;
    // The best of three runs per size: the machine is shared.
    for (std::size_t n = largest / 8; n <= largest; n *= 2) {
        Figures best = measure(n);
        for (int again = 0; again < 2; ++again) {
            Figures next = measure(n);
            if (next.total_s() < best.total_s()) best = next;
        }
        all.push_back(best);
    }
    std::printf("%10s %10s %10s %10s %10s %10s %12s %12s\n", "paragraphs", "seed us/p",
                "writes us/p", "write us/p", "pos us/p", "total us/p", "seed B/p", "doc B/p");
    double lo = 1e300, hi = 0;
    for (const Figures& f : all) {
        const double p = static_cast<double>(f.paragraphs);
        const double total = f.total_s() / p * 1e6;
        lo = std::min(lo, total);
        hi = std::max(hi, total);
        std::printf("%10zu %10.2f %10.2f %10.2f %10.2f %10.2f %12.0f %12.0f\n", f.paragraphs,
                    f.seed_s / p * 1e6, f.writes_s / p * 1e6, f.write_s / p * 1e6,
                    f.positions_s / p * 1e6, total, f.seed_heap / p, f.doc_heap / p);
    }
    std::printf("largest ratio of time per paragraph across sizes: %.2f\n", hi / lo);
    return 0;
}
