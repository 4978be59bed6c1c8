// Reading the model's JSON form back. First, inline content controls and
// fields nested to depths 5, 10, 20 and 40, each read from text, from
// buffered content and from the value tree: the time per node at depth 40
// stays within twice that at depth 5 when nested unions cost linear time.
// Second, a body of 20,000 paragraphs with runs, formatting and tables:
// written to the value tree, its text read back into the model, next to a
// plain parse of the same text into the value tree (the floor); the aim is
// at most three times the floor.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "common/timing.hpp"
#include "docx_parse/model/table.hpp"
#include "docx_parse/model_json/inline_json.hpp"
#include "docx_parse/model_json/model_nesting.hpp"
#include "docx_parse/model_json/story_json.hpp"
#include "platform/json/record.hpp"
#include "platform/json/text_reader.hpp"

namespace json = platform::json;
using namespace docx_parse;

namespace {

// A run with one RunText of `text`; its two optional fields are left empty.
Run text_run(const std::string& text) {
    Run run;
    run.content.push_back(RunText{text, std::nullopt, std::nullopt});
    return run;
}

// Controls and fields by turns, a run at the bottom.
InlineNode nested(int depth) {
    // Even levels wrap the node in a content control and odd levels in a PAGE field whose
    // structured result holds it; depth 5 gives control, field, control, field, control around the
    // run.
    InlineNode node{text_run("leaf")};
    for (int level = 0; level < depth; ++level) {
        if (level % 2 == 0) {
            InlineSdt control;
            control.content.push_back(std::move(node));
            node = InlineNode{std::move(control)};
        } else {
            SimpleField field;
            field.instruction = " PAGE ";
            field.fieldType = "PAGE";
            StructuredFieldContent result;
            result.inline_ = std::vector<InlineNode>{std::move(node)};
            field.structuredResult = std::move(result);
            node = InlineNode{std::move(field)};
        }
    }
    return node;
}

void nested_inline() {
    std::printf("nested inline controls and fields: ns per node read back\n");
    std::printf("%6s %10s %10s %10s\n", "depth", "text", "content", "tree");
    // One nesting limit, derived from default ParseLimits, is used for every read.
    const std::size_t limit = model_json_nesting_limit(ParseLimits{});
    double first[3] = {0, 0, 0};
    for (const int depth : {5, 10, 20, 40}) {
        const InlineNode node = nested(depth);
        // The same node in three forms: JSON text, parsed content and value tree.
        const std::string text = json::to_text(node, INLINE_NODE);
        const json::Value tree = json::to_value(node, INLINE_NODE);
        const json::Content content = *json::parse_content(text, limit);
        // Reads shrink as depth grows so each timing covers about 400,000 levels; depth 5 gives
        // 80,000 reads.
        const int reads = 400000 / depth;
        double per_node[3];
        per_node[0] = bench::best_seconds(5, [&] {
            for (int i = 0; i < reads; ++i) (void)json::read_text(text, INLINE_NODE, limit);
        });
        per_node[1] = bench::best_seconds(5, [&] {
            for (int i = 0; i < reads; ++i) (void)json::read_content(content, INLINE_NODE, limit);
        });
        per_node[2] = bench::best_seconds(5, [&] {
            for (int i = 0; i < reads; ++i) (void)json::read_value(tree, INLINE_NODE, limit);
        });
        // Seconds to nanoseconds per level, e.g. 0.04 s over 80,000 reads at depth 5 gives 100 ns.
        for (double& s : per_node) s = s * 1e9 / (static_cast<double>(reads) * depth);
        // Depth 5 comes first, so the baseline is in place before the depth 40 ratio.
        if (depth == 5) std::copy(per_node, per_node + 3, first);
        std::printf("%6d %10.1f %10.1f %10.1f\n", depth, per_node[0], per_node[1], per_node[2]);
        if (depth == 40)
            std::printf("depth 40 / depth 5: %.2fx %.2fx %.2fx (aim: within 2x)\n",
                        per_node[0] / first[0], per_node[1] / first[1], per_node[2] / first[2]);
    }
}

// Each paragraph has three identical runs of 11-point text, only the middle one bold; a two-cell
// table follows every 50th paragraph, 400 tables for 20,000 paragraphs.
DocumentBody large_body(int paragraphs) {
    DocumentBody body;
    for (int p = 0; p < paragraphs; ++p) {
        Paragraph paragraph;
        paragraph.paraId = "1A2B3C4D";
        for (int r = 0; r < 3; ++r) {
            Run run = text_run("The quick brown fox jumps over the lazy dog, again and again.");
            run.formatting = TextFormatting{};
            run.formatting->bold = r == 1;
            run.formatting->fontSize = 11;
            paragraph.content.push_back(ParagraphContent{std::move(run)});
        }
        body.content.push_back(make_block(std::move(paragraph)));
        if (p % 50 == 49) {
            Table table;
            table.columnWidths = std::vector<double>{2880, 2880};
            TableRow row;
            for (int c = 0; c < 2; ++c) {
                TableCell cell;
                Paragraph inner;
                inner.content.push_back(ParagraphContent{text_run("cell")});
                cell.content.push_back(make_block(std::move(inner)));
                row.cells.push_back(std::move(cell));
            }
            table.rows.push_back(std::move(row));
            body.content.push_back(make_block(std::move(table)));
        }
    }
    return body;
}

void large_story() {
    const DocumentBody body = large_body(20000);
    const std::size_t limit = model_json_nesting_limit(ParseLimits{});
    std::string text;
    // Times building the value tree and its text together; the text kept is the one the reads
    // below use.
    const double write_s = bench::best_seconds(3, [&] {
        json::Value tree = json::to_value(body, DOCUMENT_BODY);
        text = json::to_text(tree);
    });
    // A plain parse into the value tree, the floor that the reads are measured against.
    const double parse_s = bench::best_seconds(3, [&] { (void)json::parse_value(text, limit); });
    const double read_text_s =
        bench::best_seconds(3, [&] { (void)json::read_text(text, DOCUMENT_BODY, limit); });
    // The tree is parsed once outside timing so that read_value is timed alone.
    const json::Value tree = *json::parse_value(text, limit);
    const double read_tree_s =
        bench::best_seconds(3, [&] { (void)json::read_value(tree, DOCUMENT_BODY, limit); });
    std::printf("\nbody of 20,000 paragraphs (%.1f MB of JSON)\n", text.size() / 1e6);
    std::printf("write to the tree and its text: %.1f ms\n", write_s * 1e3);
    std::printf("parse_value (floor):            %.1f ms\n", parse_s * 1e3);
    std::printf("read back from text:            %.1f ms (%.2fx the floor, aim 3x)\n",
                read_text_s * 1e3, read_text_s / parse_s);
    std::printf("read back from the tree:        %.1f ms (%.2fx the floor)\n", read_tree_s * 1e3,
                read_tree_s / parse_s);
}

}  // namespace

int main() {
    nested_inline();
    large_story();
}
