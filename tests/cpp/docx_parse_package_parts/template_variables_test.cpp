/*
 * Tests the template placeholder helpers. paragraph_plain_text flattens a paragraph's runs and
 * inline containers into one string, and scan_template_placeholders finds {name} tokens in such a
 * string. collect_template_variables walks block content, tables included, and gathers the names
 * of a whole document once each, in first-seen order. Small builders assemble runs, paragraphs and
 * tables so each case shows only the content under test.
 */
#include "docx_parse/package_parts/template_variables.hpp"

#include "docx_parse/package_parts/paragraph_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/table.hpp"

namespace docx_parse {
namespace {

using Names = std::vector<std::string>;

Run run(RunContentList content) {
    Run r;
    r.content = std::move(content);
    return r;
}

Run text_run(std::string text) {
    return run({RunText{std::move(text), std::nullopt}});
}

BlockContent paragraph(ParagraphContentList content) {
    Paragraph p;
    p.content = std::move(content);
    return make_block(std::move(p));
}

TEST(ScanTemplatePlaceholders, Names) {
    struct Case {
        std::string text;
        Names expected;
    };
    // A name may hold letters, digits, '.', '-' and '_' but may not start with a digit, so {9x} is
    // skipped while {_x} is kept. Double braces still give the inner name, but a space ends it, so
    // {{ title }} and {a b} yield nothing. In {x{y} the later brace starts the name. Repeats keep
    // their first position, so {b}{a}{b} gives b then a. A name made of non-ASCII bytes is not
    // accepted.
    const Case cases[] = {
        {"Dear {name}, {name} and {{ title }}", {"name"}},
        {"{a.b-c_d} {9x} {_x}", {"a.b-c_d", "_x"}},
        {"{{total}}", {"total"}},
        {"{x{y}", {"y"}},
        {"{} {a b} {open", {}},
        {"{b}{a}{b}", {"b", "a"}},
        {"{\xC3\xA9t\xC3\xA9}", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(scan_template_placeholders(c.text), c.expected) << c.text;
}

TEST(ParagraphPlainText, RunItemsAndContainers) {
    Hyperlink link;
    link.children.push_back(InlineNode{run({RunText{"me}", std::nullopt}, RunTab{}})});
    ComplexField field;
    field.fieldCode.push_back(text_run("PAGE"));
    field.fieldResult.push_back(run({RunText{"7", std::nullopt}, RunTab{}}));
    SimpleField simple;
    simple.content.push_back(text_run("S"));
    TrackedInline inserted;
    inserted.type = docx_parse::TrackedInlineKind::Insertion;
    inserted.content.push_back(InlineNode{text_run("hidden")});

    // In the first run a tab gives \t, a page break gives \f, and a column break or a break with
    // no type gives \n. Instruction text and the soft hyphen add nothing. The field code PAGE is
    // dropped but its result 7 is kept, simple field content is kept, and the tracked insertion is
    // left out. The "{na" run and the link's "me}" join into "{name}".
    const ParagraphContentList content = {
        ParagraphContent{run({RunText{"a", std::nullopt}, RunTab{}, RunBreak{std::string("page"), std::nullopt},
                              RunBreak{std::nullopt, std::nullopt},
                              RunBreak{std::string("column"), std::nullopt}, InstrText{"x"}, SoftHyphen{}})},
        ParagraphContent{text_run("{na")},
        ParagraphContent{std::move(link)},
        ParagraphContent{std::move(field)},
        ParagraphContent{std::move(simple)},
        ParagraphContent{std::move(inserted)},
    };
    EXPECT_EQ(paragraph_plain_text(content), "a\t\f\n\n{name}7S");
}

// A paragraph holding only an inserted tracked run gives an empty string.
TEST(ParagraphPlainText, OnlyTrackedTextIsEmpty) {
    TrackedInline inserted;
    inserted.type = docx_parse::TrackedInlineKind::Insertion;
    inserted.content.push_back(InlineNode{text_run("text")});
    const ParagraphContentList content = {ParagraphContent{std::move(inserted)}};
    EXPECT_EQ(paragraph_plain_text(content), "");
}

// Builds a table whose rows hold cells, each cell taking its block list by move.
Table table_of(std::vector<std::vector<std::vector<BlockContent>>> rows) {
    Table table;
    for (auto& cells : rows) {
        TableRow row;
        for (auto& content : cells) {
            TableCell cell;
            cell.content = std::move(content);
            row.cells.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

BlockContent text_paragraph(std::string text) {
    return paragraph({ParagraphContent{text_run(std::move(text))}});
}

// The walk enters each cell in row order and each nested table at its place in the cell, so c
// comes between b and d. The second a, in the last row, is a repeat and is not added again.
TEST(CollectTemplateVariables, TablesInDocumentOrder) {
    std::vector<BlockContent> nested_cell;
    nested_cell.push_back(text_paragraph("{b}"));
    nested_cell.push_back(make_block(table_of({{{text_paragraph("{c}")}}})));
    nested_cell.push_back(text_paragraph("{d}"));
    std::vector<std::vector<std::vector<BlockContent>>> rows(2);
    rows[0].push_back({text_paragraph("{a}")});
    rows[0].push_back(std::move(nested_cell));
    rows[1].push_back({text_paragraph("{e} {a}")});
    const std::vector<BlockContent> blocks = {make_block(table_of(std::move(rows))),
                                              text_paragraph("{f}")};
    EXPECT_EQ(collect_template_variables(blocks), (Names{"a", "b", "c", "d", "e", "f"}));
}

// The {inside} name held in a block content control is not collected, while the names around it
// are, with a listed only once.
TEST(CollectTemplateVariables, ContentControlsAreNotEntered) {
    BlockSdt sdt;
    sdt.content.push_back(paragraph({ParagraphContent{text_run("{inside}")}}));
    const std::vector<BlockContent> blocks = {
        paragraph({ParagraphContent{text_run("{b} {a}")}}),
        make_block(std::move(sdt)),
        paragraph({ParagraphContent{text_run("{a} {c}")}}),
    };
    EXPECT_EQ(collect_template_variables(blocks), (Names{"b", "a", "c"}));
}

// The brace and the name may sit in different runs, links and field results.
TEST(CollectTemplateVariables, PlaceholderAcrossRuns) {
    // Text is joined within each paragraph before scanning, so "{na" and the link's "me}" give
    // name. A closing brace in the next paragraph pairs with nothing, and the run ending in a tab
    // does not spoil the {y} after it.
    Hyperlink link;
    link.children.push_back(InlineNode{text_run("me}")});
    const std::vector<BlockContent> blocks = {
        paragraph({ParagraphContent{text_run("{na")}, ParagraphContent{std::move(link)}}),
        paragraph({ParagraphContent{text_run("no brace}")}}),
        paragraph({ParagraphContent{run({RunText{"x", std::nullopt}, RunTab{}})},
                   ParagraphContent{text_run("{y}")}}),
    };
    EXPECT_EQ(collect_template_variables(blocks), (Names{"name", "y"}));
}

}  // namespace
}  // namespace docx_parse
