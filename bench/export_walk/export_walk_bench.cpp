// The structured-export walk over a seeded whole-document editing document,
// against the seeding it reads, at 1x, 2x and 4x a document shaped like the
// open benchmark's large one (mixed run formatting, headings, bulleted and
// numbered lists, 4x3 tables, four sections with a header and a footer
// each). Prints per size (best of three runs) the seeding and the walk per
// paragraph, the walk against the seeding, and the largest ratio of walk
// time per paragraph across the sizes (flat, that is linear, when near 1).
//
//     build-bench/bench/export_walk/bench_export_walk [base paragraph count]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/export_walk/export_snapshot.hpp"
#include "platform/json/text_reader.hpp"

namespace json = platform::json;
using json::Value;

namespace {

// Elapsed wall-clock seconds on the steady clock.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const char* const WORDS[] = {"lorem ",
                             "ipsum dolor ",
                             "sit amet ",
                             "consectetur adipiscing ",
                             "elit sed do ",
                             "eiusmod tempor ",
                             "incididunt ut labore "};

// (i*3 + k) % 7 picks the formatting: 1 bold, 2 italic at size 28, 3 a colour, 4 single underline,
// and 0, 5 or 6 none. For example, i = 1, k = 0 gives 3, a coloured run. The text is four WORDS
// starting at (i + 3k) % 7. None of the words contains a character JSON must escape, so the text
// is placed in the string as is.
std::string text_run(std::size_t i, std::size_t k) {
    std::string formatting;
    switch ((i * 3 + k) % 7) {
        case 1:
            formatting = R"("formatting":{"bold":true},)";
            break;
        case 2:
            formatting = R"("formatting":{"italic":true,"fontSize":28},)";
            break;
        case 3:
            formatting = R"("formatting":{"color":{"rgb":"C02020"}},)";
            break;
        case 4:
            formatting = R"("formatting":{"underline":{"style":"single"}},)";
            break;
        default:
            break;
    }
    std::string text;
    for (std::size_t w = 0; w < 4; ++w) text += WORDS[(i + k * 3 + w) % 7];
    return fmt::format(R"({{"type":"run",{}"content":[{{"type":"text","text":"{}"}}]}})",
                       formatting, text);
}

std::string paragraph(std::size_t i, const std::string& extra, std::size_t runs) {
    std::string content;
    for (std::size_t k = 0; k < runs; ++k) {
        if (k > 0) content += ',';
        content += text_run(i, k);
    }
    // paraId is i + 1 as eight uppercase hex digits. extra is inserted raw, so it must be empty or
    // begin with a comma, as every caller's does.
    return fmt::format(R"({{"type":"paragraph","paraId":"{:08X}"{},"content":[{}]}})", i + 1, extra,
                       content);
}

std::string list_extra(bool bullet) {
    // Bullets use numId 1 over abstract list 0, and numbers use numId 2 over abstract list 1, both
    // at level 0.
    return bullet
               ? R"(,"formatting":{"styleId":"ListBullet","numPr":{"numId":1,"ilvl":0}},"listRendering":{"numFmt":"bullet","isBullet":true,"marker":"\u2022","levelNumFmts":["bullet"],"abstractNumId":0})"
               : R"(,"formatting":{"styleId":"ListNumber","numPr":{"numId":2,"ilvl":0}},"listRendering":{"numFmt":"decimal","marker":"%1.","levelNumFmts":["decimal"],"abstractNumId":1})";
}

// The model's JSON form of `paragraphs` paragraphs, cells counted.
std::string model(std::size_t paragraphs) {
    std::string blocks;
    std::size_t written = 0, id = 0, section = 0;
    // A section break is added only where written lands exactly on a multiple of this quarter, and
    // at most three times.
    const std::size_t section_every = paragraphs / 4;
    auto add = [&](const std::string& block) { blocks += (blocks.empty() ? "" : ",") + block; };
    while (written < paragraphs) {
        // The block kind follows written % 40: 0 a heading, 10 to 12 bullets, 20 and 21 numbered
        // items, 30 a table, and anything else a body paragraph of 2 to 6 runs.
        const std::size_t kind = written % 40;
        std::string extra;
        if (written && written % section_every == 0 && section < 3) {
            extra = fmt::format(
                R"(,"sectionProperties":{{"sectionStart":"nextPage","headerReferences":[{{"type":"default","rId":"rIdH{0}"}}],"footerReferences":[{{"type":"default","rId":"rIdF{0}"}}]}})",
                section++);
        }
        if (kind == 0) {
            add(paragraph(
                id++,
                fmt::format(R"(,"formatting":{{"styleId":"Heading{}"}})", 1 + written % 3) + extra,
                1));
            written += 1;
        } else if (kind >= 10 && kind <= 12) {
            add(paragraph(id++, list_extra(true) + extra, 1));
            written += 1;
        } else if (kind == 20 || kind == 21) {
            add(paragraph(id++, list_extra(false) + extra, 1));
            written += 1;
        } else if (kind == 30) {
            std::string rows;
            for (int r = 0; r < 4; ++r) {
                std::string cells;
                for (int c = 0; c < 3; ++c)
                    cells += fmt::format(R"({}{{"type":"tableCell","content":[{}]}})", c ? "," : "",
                                         paragraph(id++, "", 1));
                rows += fmt::format(R"({}{{"cells":[{}]}})", r ? "," : "", cells);
            }
            add(fmt::format(R"({{"type":"table","columnWidths":[3000,3000,3000],"rows":[{}]}})",
                            rows));
            // A section break that falls on a table goes on a one-run paragraph added after it,
            // and that paragraph is not counted in written.
            if (!extra.empty()) add(paragraph(id++, extra, 1));
            // A table counts as twelve paragraphs, one per cell, as the "cells counted" rule of
            // model() requires.
            written += 12;
        } else {
            add(paragraph(id++, extra, 2 + written % 5));
            written += 1;
        }
    }
    // Four headers and four footers, rIdH0 to rIdH3 and rIdF0 to rIdF3. Their paragraph IDs start
    // at 1000000 and 2000000, so they stay clear of body IDs while the body has fewer IDs than
    // that.
    std::string headers, footers, relationships;
    for (std::size_t s = 0; s < 4; ++s) {
        headers += fmt::format(R"({}["rIdH{}",{{"content":[{}]}}])", s ? "," : "", s,
                               paragraph(1000000 + s, "", 1));
        footers += fmt::format(R"({}["rIdF{}",{{"content":[{}]}}])", s ? "," : "", s,
                               paragraph(2000000 + s, "", 1));
        relationships += fmt::format(
            R"({0}["h{1}",{{"id":"rIdH{1}","type":"t","target":"header{1}.xml"}}],["f{1}",{{"id":"rIdF{1}","type":"t","target":"footer{1}.xml"}}])",
            s ? "," : "", s);
    }
    // The final section refers to rIdH3 and rIdF3. The styles give Heading1 to Heading3 outline
    // levels 0 to 2, and the headings above use those style IDs.
    return fmt::format(
        R"({{"package":{{"document":{{"content":[{}],"finalSectionProperties":{{"headerReferences":[{{"type":"default","rId":"rIdH3"}}],"footerReferences":[{{"type":"default","rId":"rIdF3"}}]}}}},"headerEntries":[{}],"footerEntries":[{}],"relationshipEntries":[{}],"styles":{{"styles":[{{"styleId":"Normal","type":"paragraph","default":true}},{{"styleId":"Heading1","type":"paragraph","pPr":{{"outlineLevel":0}}}},{{"styleId":"Heading2","type":"paragraph","pPr":{{"outlineLevel":1}}}},{{"styleId":"Heading3","type":"paragraph","pPr":{{"outlineLevel":2}}}},{{"styleId":"ListBullet","type":"paragraph"}},{{"styleId":"ListNumber","type":"paragraph"}}]}}}}}})",
        blocks, headers, footers, relationships);
}

struct Figures {
    std::size_t paragraphs = 0;
    double seed_s = 0;
    double walk_s = 0;
    std::size_t bytes = 0;
    std::size_t blocks = 0;
    bool truncated = false;
};

Figures measure(std::size_t paragraphs, const std::string& text) {
    Figures f;
    f.paragraphs = paragraphs;
    docx_edit::seed::SeedEnvelope envelope;
    auto start = std::chrono::steady_clock::now();
    auto value = json::parse_value(text);
    if (!value) {
        std::fprintf(stderr, "model does not parse: %s\n", value.error().message().c_str());
        std::exit(1);
    }
    envelope.value = std::move(*value);
    // The clock is restarted after parsing, so seed_s covers only from_model, not the JSON parse.
    start = std::chrono::steady_clock::now();
    // Empty sources: no source index and no package entries are passed in.
    auto doc = docx_edit::EditingDoc::from_model(std::move(envelope), {});
    f.seed_s = seconds_since(start);
    if (!doc) {
        std::fprintf(stderr, "seeding failed: %s\n", doc.error().c_str());
        std::exit(1);
    }
    // The options are filled in directly rather than checked. The limits are set high so that
    // these sizes are not expected to truncate, and truncated is still reported.
    docx_edit::ValidatedExportOptions options;
    options.stories = {docx_edit::StoryCategory::Body, docx_edit::StoryCategory::Headers,
                       docx_edit::StoryCategory::Footers};
    options.max_blocks = 1000000;
    options.max_bytes = 67108864;
    start = std::chrono::steady_clock::now();
    const auto result =
        docx_edit::walk::export_snapshot(**doc, options, docx_edit::walk::ClosingReserve::None);
    f.walk_s = seconds_since(start);
    f.truncated = result.truncated;
    for (const auto& story : result.stories) f.blocks += story.blocks.size();
    // The size comes from json_size(), which counts the bytes instead of writing the text.
    f.bytes = result.json_size();
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t base = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 4000;
    std::vector<Figures> all;
    // Measures sizes base, 2×base and 4×base; doubling once more passes 4×base and ends the loop.
    for (std::size_t n = base; n <= base * 4; n *= 2) {
        const std::string text = model(n);
        Figures best = measure(n, text);
        // Three runs in all. The best seed and walk times are kept separately and can come from
        // different runs, while blocks, bytes and truncated come from the first run.
        for (int again = 0; again < 2; ++again) {
            Figures next = measure(n, text);
            if (next.walk_s < best.walk_s) best.walk_s = next.walk_s;
            if (next.seed_s < best.seed_s) best.seed_s = next.seed_s;
        }
        all.push_back(best);
    }
    std::printf("%10s %12s %12s %12s %10s %10s %s\n", "paragraphs", "seed us/p", "walk us/p",
                "walk/seed", "blocks", "MB", "truncated");
    double lowest = 1e30, highest = 0;
    for (const Figures& f : all) {
        const double per = f.walk_s * 1e6 / static_cast<double>(f.paragraphs);
        lowest = std::min(lowest, per);
        highest = std::max(highest, per);
        // walk/seed compares the walk with the seeding of the same size.
        std::printf("%10zu %12.2f %12.2f %12.2f %10zu %10.1f %s\n", f.paragraphs,
                    f.seed_s * 1e6 / static_cast<double>(f.paragraphs), per, f.walk_s / f.seed_s,
                    f.blocks, static_cast<double>(f.bytes) / 1e6, f.truncated ? "yes" : "no");
    }
    // This is the highest per-paragraph walk time over the lowest; for example, 2.0 and 2.3 µs
    // give 1.15. A value near 1 means the walk grows linearly.
    std::printf("walk time per paragraph, largest over smallest across sizes: %.2f\n",
                highest / lowest);
    return 0;
}
