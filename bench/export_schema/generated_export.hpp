/*
 * Builds a synthetic DocxStructuredContent holding one body story, appending blocks until their
 * summed JSON sizes reach the requested byte count. A fixed-seed mt19937_64 drives every choice,
 * so the same target always gives the same content. Each block rolls one of fifty: roll 0 makes a
 * 3x3 table whose cells each hold one paragraph, rolls 1 to 3 make headings, rolls 4 to 9 make
 * bullet list items, and the rest are plain paragraphs. Every paragraph has one to five text runs,
 * anchored as consecutive byte ranges of that paragraph's ID.
 */
#pragma once
// A structured export shaped like one of a long report: paragraphs of a few
// text runs with range anchors and some marks and links, headings, list
// items, and a small table now and then; texts with some escapes and
// non-ASCII letters. Deterministic for a given size.

#include <cstdio>
#include <random>
#include <string>

#include "docx_edit/structured/structured_content.hpp"

namespace bench_export {

inline docx_edit::DocxStructuredContent generated_export(std::size_t target_bytes) {
    using namespace docx_edit;
    std::mt19937_64 rng(7);
    // The words include a quote, a tab, an ampersand and multibyte UTF-8, so the written JSON
    // needs escapes. Lengths are byte counts, not character counts.
    static const char* words[] = {"lorem", "ipsum", "dolor",     "sit",  "amet", "café",
                                  "naïve", "\"q\"", "tab\tstop", "€uro", "a*b",  "AT&T"};
    auto sentence = [&] {
        std::string out;
        // Gives 4 to 17 words joined by single spaces.
        const int n = 4 + static_cast<int>(rng() % 14);
        for (int i = 0; i < n; ++i) {
            if (i) out += ' ';
            out += words[rng() % 12];
        }
        return out;
    };
    auto para_id = [&](std::size_t n) {
        char buffer[16];
        // The ID is n + 0x1000 as eight uppercase hex digits; for example, n = 5 gives "00001005".
        std::snprintf(buffer, sizeof buffer, "%08zX", n + 0x1000);
        return std::string(buffer);
    };
    auto paragraph = [&](const std::string& id, const std::string& story, std::size_t n) {
        // About one paragraph in three gets the BodyText style.
        ParagraphData data{rng() % 3 == 0 ? std::optional<std::string>("BodyText") : std::nullopt};
        const std::string pid = para_id(n);
        // offset advances by each run's byte length, so each run's range starts where the previous
        // one ended. For example, runs of 20 and 31 bytes anchor 0 to 20 and 20 to 51.
        std::uint32_t offset = 0;
        const int runs = 1 + static_cast<int>(rng() % 5);
        for (int r = 0; r < runs; ++r) {
            std::string text = sentence();
            const auto length = static_cast<std::uint32_t>(text.size());
            Inline item{id + ".i" + std::to_string(r),
                        Anchor{TextRange{
                            story, {pid, offset}, {pid, offset + length}, RangeView::Accepted}}};
            offset += length;
            if (rng() % 3 == 0) item.marks = std::vector<FormattingMark>{BoldMark{}};
            if (rng() % 20 == 0) item.link = Link{"https://example.com/" + std::to_string(n)};
            item.kind = TextInline{std::move(text)};
            data.inlines.push_back(std::move(item));
        }
        return data;
    };

    DocxStructuredContent doc;
    doc.revision_view = RevisionView::Accepted;
    doc.included_stories = {StoryCategory::Body};
    ExportStory body{"body", StoryKind::Body, "word/document.xml"};
    std::size_t bytes = 0;
    // The loop stops once bytes reaches the target, so the last block can overshoot it. Each block
    // adds its json_size() plus one byte.
    for (std::size_t n = 0; bytes < target_bytes; ++n) {
        const std::string id = "s0.b" + std::to_string(n);
        Block block{id, Anchor{ParagraphAnchor{"body", para_id(n)}}};
        const auto roll = rng() % 50;
        if (roll == 0) {
            TableData table{3};
            for (std::uint32_t r = 0; r < 3; ++r) {
                TableRow row{r == 0};
                for (std::uint32_t c = 0; c < 3; ++c) {
                    const std::string cell_story = "body:t" + std::to_string(n) + ":r" +
                                                   std::to_string(r) + "c" + std::to_string(c);
                    // All nine cells of table n share one TableAnchor. Each cell's paragraph
                    // reuses para_id(n) under its own cell story name.
                    TableCell cell{Anchor{TableAnchor{"body", static_cast<std::uint32_t>(n)}},
                                   cell_story, c};
                    const std::string cell_id =
                        id + ".r" + std::to_string(r) + ".c" + std::to_string(c) + ".b0";
                    cell.blocks.push_back(Block{cell_id,
                                                Anchor{ParagraphAnchor{cell_story, para_id(n)}},
                                                ParagraphBlock{paragraph(cell_id, cell_story, n)}});
                    row.cells.push_back(std::move(cell));
                }
                table.rows.push_back(std::move(row));
            }
            block.anchor = Anchor{TableAnchor{"body", static_cast<std::uint32_t>(n)}};
            block.kind = TableBlock{std::move(table)};
        } else if (roll < 4) {
            block.kind =
                HeadingBlock{paragraph(id, "body", n), HeadingInfo{1, StyleOutline{"Heading2"}}};
        } else if (roll < 10) {
            block.kind = ListItemBlock{
                paragraph(id, "body", n),
                ListInfo{"4", "1", 0, "bullet", "\xe2\x80\xa2", ListSuffix::Tab, false}};
        } else {
            block.kind = ParagraphBlock{paragraph(id, "body", n)};
        }
        bytes += block.json_size() + 1;
        body.blocks.push_back(std::move(block));
    }
    doc.stories.push_back(std::move(body));
    return doc;
}

}  // namespace bench_export
