// Markdown from structured-export JSON: layout of stories and blocks,
// anchors, the byte limit, lists, headings, notes, inlines, links and
// tables.

#include <gtest/gtest.h>

#include "docx_edit/markdown/markdown_renderer.hpp"
#include "docx_edit_markdown/export_json.hpp"

using namespace markdown_test;
using docx_edit::DocxStructuredContent;
using docx_edit::markdown::MarkdownResult;
using docx_edit::markdown::render_markdown;

namespace {

// The default limit is 8388608 bytes. If deserializing or rendering fails, an expectation fails
// and an empty MarkdownResult comes back, so the test goes on and also fails its own checks. The
// streamed error() is evaluated only when the expectation fails, that is, when there is no value.
MarkdownResult render(const std::string& json, std::uint64_t max_bytes = 8388608) {
    auto content = DocxStructuredContent::deserialize(json);
    EXPECT_TRUE(content.has_value()) << content.error().message() << "\n" << json;
    if (!content) return {};
    auto result = render_markdown(*content, max_bytes);
    EXPECT_TRUE(result.has_value()) << json;
    return result ? *result : MarkdownResult{};
}

// The text after the story header, with every marker comment left out.
std::string body_text(const MarkdownResult& result) {
    // Only the header of a story named "body" of kind "body" is stripped. Each marker comment is
    // removed together with one newline after it, so "<!-- docx-export:0 -->\nHello\n" becomes
    // "Hello\n". A marker inside a table cell, which has no newline after it, is removed alone.
    std::string text = result.markdown;
    const std::string header = "<!-- docx-story: body body -->\n\n";
    if (text.starts_with(header)) text.erase(0, header.size());
    for (std::size_t at; (at = text.find("<!-- docx-export:")) != std::string::npos;) {
        std::size_t end = text.find("-->", at) + 3;
        if (end < text.size() && text[end] == '\n') ++end;
        text.erase(at, end - at);
    }
    return text;
}

// Keeps only the MarkdownLossy messages, in the order of the diagnostics, so tests can compare
// them as a list.
std::vector<std::string> lossy_messages(const MarkdownResult& result) {
    std::vector<std::string> out;
    for (const auto& d : result.diagnostics)
        if (d.code == docx_edit::DiagnosticCode::MarkdownLossy) out.push_back(d.message);
    return out;
}

}  // namespace

// Deserialize errors name the field or value and the line and column. 300 fails as too large for
// u8, before any version check, while 2 reaches the version check.
TEST(MarkdownRender, RefusesTheSchemaItCannotRead) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"{}", "missing field `schemaVersion` at line 1 column 2"},
        {R"({"schemaVersion":1})", "missing field `revisionView` at line 1 column 19"},
        {R"({"schemaVersion":2})",
         "structured content schema version 2 is not supported; expected 1 at line 1 column 18"},
        {R"({"schemaVersion":300})",
         "invalid value: integer `300`, expected u8 at line 1 column 20"},
    };
    for (const auto& c : cases) {
        auto content = DocxStructuredContent::deserialize(c.json);
        ASSERT_FALSE(content.has_value()) << c.json;
        EXPECT_EQ(content.error().message(), c.message);
    }
}

TEST(MarkdownRender, MaxBytesBounds) {
    const DocxStructuredContent empty;
    struct Case {
        std::uint64_t max_bytes;
        const char* refusal;
    };
    // Both bounds are inclusive: 1024 and 67108864 are accepted, and one past either side is
    // refused with the message shown.
    const Case cases[] = {
        {1023, "invalid-options: maxBytes must be at least 1024"},
        {67108865, "limit-exceeded: maxBytes may be at most 67108864"},
        {1024, nullptr},
        {67108864, nullptr},
    };
    for (const auto& c : cases) {
        auto result = render_markdown(empty, c.max_bytes);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(result.has_value()) << c.max_bytes;
            continue;
        }
        ASSERT_FALSE(result.has_value()) << c.max_bytes;
        EXPECT_EQ(result.error().message(), c.refusal);
        // A refusal about options carries no target.
        EXPECT_FALSE(result.error().target.has_value());
    }
    // Passing no limit at all is also accepted.
    EXPECT_TRUE(render_markdown(empty, std::nullopt).has_value());
}

TEST(MarkdownRender, OneParagraph) {
    const MarkdownResult result = render(body(paragraph_text("Hello")));
    // A story header comment and a blank line come first, then one marker comment per block,
    // numbered from 0 across the whole output, above the block's text.
    EXPECT_EQ(result.markdown, "<!-- docx-story: body body -->\n\n<!-- docx-export:0 -->\nHello\n");
    ASSERT_EQ(result.anchors.size(), 1u);
    EXPECT_EQ(result.anchors[0].marker, "docx-export:0");
    // Each anchor pairs the marker text, without the comment delimiters, with the block's anchor
    // written as JSON.
    EXPECT_EQ(result.anchors[0].anchor.to_json(),
              R"({"kind":"paragraph","story":"body","paraId":"P"})");
    EXPECT_FALSE(result.truncated);
    EXPECT_TRUE(result.diagnostics.empty());
    EXPECT_EQ(result.to_json(),
              R"({"markdown":"<!-- docx-story: body body -->\n\n<!-- docx-export:0 -->\nHello\n",)"
              R"("anchors":[{"marker":"docx-export:0","anchor":{"kind":"paragraph","story":"body",)"
              R"("paraId":"P"}}],"diagnostics":[],"truncated":false})");
}

TEST(MarkdownRender, StoriesNotesAndEmptyContent) {
    // With no stories the Markdown is empty, with not even a header, while the truncated flag and
    // the input's diagnostics are passed through. A diagnostic is given as an array of code,
    // severity, target and message.
    const MarkdownResult none =
        render(document("", true, R"(["parse-warning","warning",null,"w"])"));
    EXPECT_EQ(none.markdown, "");
    EXPECT_TRUE(none.truncated);
    ASSERT_EQ(none.diagnostics.size(), 1u);
    EXPECT_EQ(none.diagnostics[0].message, "w");

    // Only the first block of a note story gets the "[^label]: " prefix, and a block that is a
    // table gets no prefix. The note id is turned into a label ("a b" becomes "en-a-b"), the story
    // name in its header is escaped as comment text ("x-->y" becomes "x- -&gt;y"), and a story
    // with no blocks is just its header line.
    const MarkdownResult notes = render(document(joined({
        story("fn:2", "footnote", joined({paragraph_text("See."), paragraph_text("More.")}), "2"),
        story("en:a b", "endnote", paragraph_text("E"), "a b"),
        story("fn:9", "footnote", block_of("table", R"("table":[0,[]])"), "9"),
        story("x-->y", "comment", ""),
    })));
    EXPECT_EQ(notes.markdown,
              "<!-- docx-story: fn:2 footnote -->\n\n"
              "<!-- docx-export:0 -->\n[^fn-2]: See.\n\n<!-- docx-export:1 -->\nMore.\n\n"
              "<!-- docx-story: en:a b endnote -->\n\n<!-- docx-export:2 -->\n[^en-a-b]: E\n\n"
              "<!-- docx-story: fn:9 footnote -->\n\n<!-- docx-export:3 -->\n<table>\n</table>\n\n"
              "<!-- docx-story: x- -&gt;y comment -->\n");
}

TEST(MarkdownRender, ListsAndHeadings) {
    const std::string numbered =
        R"({"numId":"1","level":2,"format":"decimal","marker":"3.","suffix":"tab","markerHidden":false})";
    const std::string lettered =
        R"j({"numId":"1","level":0,"format":"lowerLetter","marker":"a)","suffix":"tab","markerHidden":false})j";
    const std::string hidden =
        R"({"numId":"1","level":0,"format":"bullet","marker":"x","suffix":"tab","markerHidden":true})";
    const std::string dashed =
        R"({"numId":"1","level":0,"format":"numberInDash","marker":"- 3 -.","suffix":"tab","markerHidden":false})";
    const std::string hashed =
        R"({"numId":"1","level":0,"format":"decimal","marker":"#3","suffix":"tab","markerHidden":false})";
    // Level 2 indents both the marker comment and the item by eight spaces. "a)" cannot be a
    // Markdown number, so it becomes a bullet that keeps "a)" as literal text, and the
    // nested-looking text gets its dash escaped. Items sit on consecutive lines, with a blank line
    // before the paragraph that follows. A level-7 heading becomes "######", its leading spaces
    // are dropped and a line break is written as <br>. The hidden marker becomes a bare bullet,
    // and the literal markers "- 3 -." and "#3" are escaped at the start of the text.
    const MarkdownResult result = render(body(joined({
        list_item(text("three"), numbered),
        list_item(text("  - nested?"), lettered),
        list_item(text("b"), lettered),
        paragraph_text("after"),
        block_of("heading", R"("paragraph":[null,[)" +
                                joined({text("  Deep"), inline_of("break", R"("breakType":"line")"),
                                        text("er")}) +
                                R"(]],"heading":[7,["direct"]])"),
        list_item(text("last"), hidden),
        list_item(text("dashed"), dashed),
        list_item(text("hashed"), hashed),
    })));
    EXPECT_EQ(result.markdown,
              "<!-- docx-story: body body -->\n\n"
              "        <!-- docx-export:0 -->\n        3. three\n"
              "<!-- docx-export:1 -->\n- a) \\- nested?\n"
              "<!-- docx-export:2 -->\n- a) b\n"
              "\n<!-- docx-export:3 -->\nafter\n\n"
              "<!-- docx-export:4 -->\n###### Deep<br>er\n\n"
              "<!-- docx-export:5 -->\n- last\n"
              "<!-- docx-export:6 -->\n- \\- 3 -. dashed\n"
              "<!-- docx-export:7 -->\n- \\#3 hashed\n");
    // Each lossy message appears once, even though the literal-marker case is raised by three
    // items.
    EXPECT_EQ(lossy_messages(result),
              (std::vector<std::string>{
                  "Heading levels deeper than 6 are rendered as level 6.",
                  "Hidden list markers are rendered as bullets.",
                  "List markers Markdown cannot number are kept as literal text."}));
}

TEST(MarkdownRender, Inlines) {
    struct Case {
        std::string inlines;
        std::string text;
    };
    // Bold markers go inside the surrounding spaces, and whitespace-only bold gets no markers.
    // Adjacent bold runs are not merged. Underline is innermost and superscript outermost. An
    // image with no alt text gets "image" and an empty destination. A comment reference and a
    // field whose result is missing write nothing. A leading tab is escaped. A link given as an
    // object works like the array form. In a link destination '&' is written as "&amp;". Revisions
    // become <ins>/<del> with data- attributes escaped as HTML attributes, the move-to insertion
    // wrapping the move-from deletion.
    const Case cases[] = {
        {joined({text(" word ", R"("marks":[["bold"]])"), text("x")}), " **word** x"},
        {joined({text("   ", R"("marks":[["bold"]])"), text("x")}), "   x"},
        {text("x", R"("marks":[["bold"],["italic"]])"), "***x***"},
        {joined({text("a", R"("marks":[["bold"]])"), text("b", R"("marks":[["bold"]])")}),
         "**a****b**"},
        {text("u", R"("marks":[["underline","double"],["strike"],["subscript"],["superscript"]])"),
         "<sup><sub>~~<u>u</u>~~</sub></sup>"},
        {text("line\nfeed"), "line feed"},
        {inline_of("image"), "![image]()"},
        {inline_of("image", R"("altText":"A [b]")"), "![A \\[b\\]]()"},
        {inline_of("image", "", R"("link":["#top",null])"), "[![image]()](#top)"},
        {inline_of("noteReference", R"("noteKind":"footnote","noteId":"3")"), "[^fn-3]"},
        {inline_of("noteReference", R"("noteKind":"endnote","noteId":"x.1")"), "[^en-x-1]"},
        {inline_of("commentReference", R"("commentId":"1")",
                   R"("link":["#a",null],"revisions":[["insertion",null,null,null]])"),
         ""},
        {inline_of(
             "field",
             R"("fieldType":"REF","instruction":"","cachedResult":["missing"],"dirty":false,"locked":false)",
             R"("link":["#a",null])"),
         ""},
        {inline_of("field", R"("fieldType":"PAGE","instruction":"","cachedResult":["inline",[)" +
                                text("7") + R"(]],"dirty":false,"locked":false)"),
         "7"},
        {inline_of("tab") + "," + inline_of("break", R"("breakType":"page")"),
         "\\\t<!-- docx-break: page -->"},
        {inline_of("unsupported", R"("element":"m:oMath","altText":"x*y")"),
         "<!-- docx-unsupported: m:oMath -->x\\*y"},
        {text("go", R"("link":{"href":"#x?a=1&b=2"})"), "[go](#x?a=1&amp;b=2)"},
        {text("go", R"j("link":["https:x(y)","say \"hi\""])j"),
         "[go](https:x%28y%29 \"say \\\"hi\\\"\")"},
        {text("a", R"("revisions":[["insertion",null,"Ann",null]])"),
         "<ins data-author=\"Ann\">a</ins>"},
        {text("a", R"("revisions":[["moveFrom","1",null,"2024-01-01"],["moveTo",null,"B<",null]])"),
         "<ins data-move=\"to\" data-author=\"B&lt;\"><del data-move=\"from\" "
         "data-date=\"2024-01-01\">a</del></ins>"},
        {text("\ttabbed"), "\\\ttabbed"},
    };
    for (const auto& c : cases) {
        const MarkdownResult result = render(body(paragraph(c.inlines)));
        // An empty expectation means no body text at all, not even a newline.
        const std::string expected = c.text.empty() ? "" : c.text + "\n";
        EXPECT_EQ(body_text(result), expected) << c.inlines;
    }
}

TEST(MarkdownRender, LossyMessagesAreReportedOnce) {
    // Three unsafe links across two paragraphs, plus hidden text, must give one message each: the
    // unsafe links become plain text and the hidden text is shown.
    const MarkdownResult result = render(body(joined({
        paragraph(
            joined({text("a", R"("link":["jav&#x41;script:x",null])"),
                    text("b", R"("link":["jav%61script:x",null])"),
                    text("c", R"("link":["ftp:x",null])"), text("h", R"("marks":[["hidden"]])")})),
        paragraph(text("d", R"("link":["ftp:y",null])")),
    })));
    EXPECT_EQ(body_text(result), "abch\n\nd\n");
    EXPECT_EQ(
        lossy_messages(result),
        (std::vector<std::string>{
            "Hidden text is rendered as visible text.",
            "Link targets other than http, https, mailto and internal anchors are not linked."}));
    // Lossy messages have Info severity; only the first diagnostic is checked here.
    EXPECT_EQ(result.diagnostics.front().severity, docx_edit::DiagnosticSeverity::Info);
}

// A linked field result or content control whose own inlines carry links:
// Markdown cannot nest links, so only the outer one is written; a nested
// target other than the outer one is lost, and said so once.
TEST(MarkdownRender, NoLinkInsideALink) {
    // A PAGE field whose cached result is the given inlines, with `own` carrying the field's own
    // link.
    auto field = [](const std::string& inlines, std::string_view own) {
        return inline_of("field",
                         R"("fieldType":"PAGE","instruction":"","cachedResult":["inline",[)" +
                             inlines + R"(]],"dirty":false,"locked":false)",
                         own);
    };
    // A rich-text content control holding the given inlines, with `own` carrying its own link.
    auto control = [](const std::string& inlines, std::string_view own) {
        return inline_of(
            "contentControl",
            R"("control":["c",null,"richText",null,null,null,false,false],"inlines":[)" + inlines +
                "]",
            own);
    };
    const std::string a = R"("link":["#a",null])";
    const std::string b = R"("link":["#b",null])";
    const std::string unsafe = R"("link":["ftp:x",null])";
    struct Case {
        std::string inlines;
        std::string text;
        bool lossy;
    };
    const Case cases[] = {
        {field(text("7", a), a), "[7](#a)", false},
        {field(joined({text("7", b), text("8")}), a), "[78](#a)", true},
        {control(joined({text("x", b), field(text("9", b), b)}), a), "[x9](#a)", true},
        {control(text("x", a), ""), "[x](#a)", false},
        // An outer target Markdown does not link leaves the inner links.
        {field(text("7", a), unsafe), "[7](#a)", false},
    };
    for (const Case& c : cases) {
        const MarkdownResult result = render(body(paragraph(c.inlines)));
        EXPECT_EQ(body_text(result), c.text + "\n") << c.inlines;
        const auto lossy = lossy_messages(result);
        EXPECT_EQ(
            std::ranges::count(lossy, std::string("Links inside links are rendered as text of the "
                                                  "enclosing link.")),
            c.lossy ? 1 : 0)
            << c.inlines;
    }
}

TEST(MarkdownRender, FieldResultBlocksFollowTheirParagraph) {
    // A TOC field whose cached result is a whole paragraph, not inlines.
    const std::string field =
        inline_of("field", R"("fieldType":"TOC","instruction":"","cachedResult":["blocks",[)" +
                               paragraph_text("entry") + R"(]],"dirty":false,"locked":false)");
    const MarkdownResult result = render(body(paragraph(joined({text("toc"), field}))));
    // The field's paragraph is written as a block of its own, with the next marker, after the
    // paragraph that holds the field.
    EXPECT_EQ(result.markdown,
              "<!-- docx-story: body body -->\n\n<!-- docx-export:0 -->\ntoc\n\n"
              "<!-- docx-export:1 -->\nentry\n");
    EXPECT_EQ(lossy_messages(result),
              std::vector<std::string>{
                  "Field results that span blocks are rendered after their paragraph."});
}

TEST(MarkdownRender, ByteLimitKeepsWholeBlocks) {
    // Three blocks of about 400 bytes; the second raises a lossy message
    // and does not fit under 1024 bytes with the first.
    const std::string filler(380, 'x');
    const MarkdownResult result = render(
        body(joined({
            paragraph_text(filler),
            paragraph(joined({text(filler), text("h", R"("marks":[["hidden"]])"), text(filler)})),
            paragraph_text("third"),
        })),
        1024);
    // Only whole blocks are kept: the first fits, and the second and everything after it is left
    // out.
    EXPECT_EQ(result.markdown,
              "<!-- docx-story: body body -->\n\n<!-- docx-export:0 -->\n" + filler + "\n");
    ASSERT_EQ(result.anchors.size(), 1u);
    EXPECT_TRUE(result.truncated);
    // The lossy message raised while rendering the dropped block is not reported; only the
    // truncation warning remains.
    ASSERT_EQ(result.diagnostics.size(), 1u);
    EXPECT_EQ(result.diagnostics.back().message,
              "The Markdown stopped at its byte limit; content after this point is not included.");
    EXPECT_EQ(result.diagnostics.back().severity, docx_edit::DiagnosticSeverity::Warning);
}

TEST(MarkdownRender, HugeTableStopsEarly) {
    // 100,000 rows under a 1024-byte limit: the row loop ends at the limit
    // instead of rendering every row and dropping them.
    docx_edit::DocxStructuredContent content;
    // The content is built from the C++ types directly, not from JSON, so that 100,000 rows cost
    // no parsing.
    docx_edit::ExportStory story{"body", docx_edit::StoryKind::Body};
    docx_edit::TableData table{1};
    for (int r = 0; r < 100000; ++r) {
        docx_edit::TableRow row;
        docx_edit::TableCell cell{docx_edit::Anchor{docx_edit::TableAnchor{"body", 0}}};
        cell.blocks.push_back(docx_edit::Block{
            "c", docx_edit::Anchor{docx_edit::ParagraphAnchor{"body", "P"}},
            docx_edit::ParagraphBlock{{std::nullopt,
                                       {docx_edit::Inline{"i",
                                                          docx_edit::Anchor{},
                                                          std::nullopt,
                                                          std::nullopt,
                                                          {},
                                                          docx_edit::TextInline{"row text"}}}}}});
        row.cells.push_back(std::move(cell));
        table.rows.push_back(std::move(row));
    }
    story.blocks.push_back(
        docx_edit::Block{"t", docx_edit::Anchor{}, docx_edit::TableBlock{table}});
    content.stories.push_back(std::move(story));
    const auto result = render_markdown(content, 1024);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->truncated);
    // The table block's own marker is not written either: the output is only the story header
    // line, with no anchors.
    EXPECT_EQ(result->markdown, "<!-- docx-story: body body -->\n");
    EXPECT_TRUE(result->anchors.empty());
    EXPECT_EQ(result->diagnostics.back().code, docx_edit::DiagnosticCode::Truncated);
}

TEST(MarkdownRender, PipeAndHtmlTables) {
    // The span fields are inserted raw; in the merged cases below, a "restart" cell turns into
    // rowspan="2" and a cell with a larger middle value turns into colspan="3".
    auto cell = [](const std::string& blocks, std::string_view spans = R"(0,1,1,"none",null)") {
        return R"([["table","body",0],null,)" + std::string(spans) + ",[" + blocks + "]]";
    };
    // A row is its header flag, its grid_before count, 0, then its cells.
    auto row = [](std::string_view cells, bool header = false, int grid_before = 0) {
        return std::string("[") + (header ? "true" : "false") + "," + std::to_string(grid_before) +
               ",0,[" + std::string(cells) + "]]";
    };
    auto table = [](std::string_view rows) {
        return block_of("table", R"("table":[2,[)" + std::string(rows) + "]]");
    };
    const MarkdownResult pipe = render(body(table(joined({
        row(joined({cell(paragraph_text("a")), cell(paragraph_text("b|c"))})),
        row(joined({cell(paragraph(joined(
                        {text("c"), inline_of("break", R"("breakType":"line")"), text("d")}))),
                    cell(paragraph(text("e", R"("link":["#x","t|u"])")))})),
    }))));
    // Each cell's marker sits inline at the cell start. A literal '|' in text and in a link title
    // is escaped, and a line break becomes <br>. The first row is followed by the separator line.
    // Five anchors are written: the table and its four cells.
    EXPECT_EQ(pipe.markdown,
              "<!-- docx-story: body body -->\n\n<!-- docx-export:0 -->\n"
              "| <!-- docx-export:1 -->a | <!-- docx-export:2 -->b\\|c |\n"
              "| --- | --- |\n"
              "| <!-- docx-export:3 -->c<br>d | <!-- docx-export:4 -->[e](#x \"t\\|u\") |\n");
    EXPECT_EQ(pipe.anchors.size(), 5u);

    // The merges, the header row, the list items and the rows with a skipped grid column force an
    // HTML table. The header row's cells become <th>. The "continue" cell is left out. The
    // numbered marker "1." is kept as text, and the hidden bullet is dropped.
    const std::string merged = joined({
        row(joined(
                {cell(paragraph_text("a"), R"(0,1,2,"restart",null)"),
                 cell(
                     list_item(
                         text("x"),
                         R"({"numId":"1","level":0,"format":"decimal","marker":"1.","suffix":"tab","markerHidden":false})"),
                     R"(1,3,1,"none",null)")}),
            true),
        row(joined(
            {cell("", R"(0,1,0,"continue",[0,0])"),
             cell(
                 list_item(
                     text(" a "),
                     R"({"numId":"1","level":0,"format":"bullet","marker":"x","suffix":"tab","markerHidden":true})"),
                 R"(1,1,1,"none",null)")})),
        row(cell(paragraph_text("g")), false, 1),
        row(cell(paragraph_text("h")), false, 1),
    });
    // The same table is rendered twice, to show that each lossy message is still reported once.
    const MarkdownResult html = render(body(joined({table(merged), table(merged)})));
    // Adding 9 keeps "</table>" and its newline, so only the first table is compared.
    EXPECT_EQ(body_text(html).substr(0, body_text(html).find("</table>") + 9),
              "<table>\n"
              "<tr><th rowspan=\"2\"><p>a</p></th><th colspan=\"3\"><p>1. x</p></th></tr>\n"
              "<tr><td><p> a </p></td></tr>\n"
              "<tr><td><p>g</p></td></tr>\n"
              "<tr><td><p>h</p></td></tr>\n"
              "</table>\n");
    EXPECT_EQ(lossy_messages(html),
              (std::vector<std::string>{
                  "List markers without a rendered value are left out of HTML tables.",
                  "Skipped grid columns are not rendered in HTML tables."}));
}
