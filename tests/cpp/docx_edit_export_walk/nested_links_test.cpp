// Links nested in links, exported: the nested text stays inside the
// enclosing link's text (an inline carries one link), and each nested target
// the export cannot carry is reported once, where the nested text begins.

#include <gtest/gtest.h>

#include "docx_edit/markdown/markdown_renderer.hpp"
#include "platform/core/default_max_bytes.hpp"
#include "walk_fixture.hpp"

using namespace docx_edit;
using walk_test::body;
using walk_test::read_export;
using walk_test::seeded_doc;

namespace nested_links_test {

std::string text_run(const std::string& text) {
    return R"({"type":"run","content":[{"type":"text","text":")" + text + R"("}]})";
}

// A link to `#anchor` (none when empty) around the items.
std::string link_to(const std::string& anchor, const std::string& items) {
    // With an empty anchor the link gets neither "anchor" nor "href", so it has no target. For
    // "a2" it gains ,"anchor":"a2","href":"#a2", and its href is the target the exported inlines
    // carry.
    const std::string target =
        anchor.empty() ? "" : R"(,"anchor":")" + anchor + R"(","href":"#)" + anchor + "\"";
    return R"({"type":"hyperlink")" + target + R"(,"structuredChildren":[)" + items + "]}";
}

// The paragraph id "P" is what the anchors of the nested-link reports point into.
std::string one_paragraph(const std::string& items) {
    return R"({"type":"paragraph","paraId":"P","content":[)" + items + "]}";
}

// One paragraph's export, flattened into the pieces the cases compare.
struct Exported {
    std::vector<std::pair<std::string, std::string>> inlines;  // text, link target
    std::vector<std::string> reports;                          // nested-link messages
    std::vector<Anchor> anchors;                               // of the reports
    std::string markdown;
};

// Text inlines are recorded with their link's href, or "-" when they carry no link. Content
// controls are walked into in place, so their text keeps its order among the paragraph's inlines.
// Any other inline kind is skipped.
void collect(const std::vector<Inline>& inlines, Exported& out) {
    for (const Inline& item : inlines) {
        if (const auto* text = std::get_if<TextInline>(&item.kind))
            out.inlines.emplace_back(text->text, item.link ? item.link->href : "-");
        else if (const auto* control =
                     std::get_if<platform::Boxed<ContentControlInline>>(&item.kind))
            collect((*control)->inlines, out);
    }
}

// Only the body story is exported, and its first block is read as a paragraph. If seeding fails
// the result stays empty, so the case comparisons fail instead of reading a missing block.
Exported exported(const std::string& paragraph_json) {
    Exported out;
    auto doc = seeded_doc(body(paragraph_json));
    if (!doc) return out;
    ValidatedExportOptions options;
    options.stories = {StoryCategory::Body};
    const DocxStructuredContent result = read_export(*doc, options);
    const Block& block = result.stories.at(0).blocks.at(0);
    collect(std::get<ParagraphBlock>(block.kind).paragraph.inlines, out);
    // Every diagnostic must be an Info-level UnsupportedContent report. Anchors are kept only when
    // present, so `anchors` can be shorter than `reports`.
    for (const Diagnostic& d : result.diagnostics) {
        EXPECT_EQ(d.code, DiagnosticCode::UnsupportedContent) << d.message;
        EXPECT_EQ(d.severity, DiagnosticSeverity::Info) << d.message;
        out.reports.push_back(d.message);
        if (d.anchor) out.anchors.push_back(*d.anchor);
    }
    auto rendered = markdown::render_markdown(result, platform::DEFAULT_MAX_BYTES);
    EXPECT_TRUE(rendered.has_value());
    // Only the text after the last "-->\n" is kept; the +4 steps over those four characters.
    if (rendered) out.markdown = rendered->markdown.substr(rendered->markdown.rfind("-->\n") + 4);
    return out;
}

// The exact message expected for a nested link to `target`.
std::string report(const std::string& target) {
    return "A hyperlink to " + target +
           " inside another hyperlink is exported as part of that link's text; its own target "
           "stays in the package.";
}

}  // namespace nested_links_test

using namespace nested_links_test;

TEST(NestedLinks, TextStaysInTheEnclosingLinkAndTargetsAreReported) {
    struct Case {
        const char* name;
        std::string paragraph;
        std::vector<std::pair<std::string, std::string>> inlines;
        std::vector<std::string> reports;
        std::string markdown;
    };
    // In "two in a row" the x and y links adjoin, so they give one report. The z run separates w,
    // which gives the second. In "nothing to report" the inner links either repeat the outer
    // target or have none, so no target is lost.
    const Case cases[] = {
        {"a contents line",
         one_paragraph(link_to("a1", text_run("Outer text ") + "," +
                                         link_to("a2", text_run("INNER")) + "," +
                                         text_run(" tail"))),
         {{"Outer text INNER tail", "#a1"}},
         {report("#a2")},
         "[Outer text INNER tail](#a1)\n"},
        // Each level's target once, outermost first, however many chunks
        // its text makes.
        {"three deep",
         one_paragraph(
             link_to("a1", link_to("a2", text_run("m") + "," + text_run("n") + "," +
                                             link_to("a3", text_run("i")) + "," + text_run("o")))),
         {{"mnio", "#a1"}},
         {report("#a2"), report("#a3")},
         "[mnio](#a1)\n"},
        // Two nested links one after the other: two reports.
        {"two in a row",
         one_paragraph(link_to("a1", link_to("a2", text_run("x")) + "," +
                                         link_to("a2", text_run("y")) + "," + text_run("z") + "," +
                                         link_to("a2", text_run("w")))),
         {{"xyzw", "#a1"}},
         {report("#a2"), report("#a2")},
         "[xyzw](#a1)\n"},
        {"nothing to report",
         one_paragraph(
             link_to("a1", link_to("a1", text_run("same")) + "," + link_to("", text_run(" none")))),
         {{"same none", "#a1"}},
         {},
         "[same none](#a1)\n"},
        // The enclosing link has no target: the nested one is carried.
        {"carried",
         one_paragraph(link_to("", text_run("o ") + "," + link_to("a3", text_run("i")))),
         {{"o ", "-"}, {"i", "#a3"}},
         {},
         "o [i](#a3)\n"},
        {"inside a content control",
         one_paragraph(R"({"type":"inlineSdt","properties":{},"content":[)" +
                       link_to("a1", text_run("c") + "," + link_to("a2", text_run("d"))) + "]}"),
         {{"cd", "#a1"}},
         {report("#a2")},
         "[cd](#a1)\n"},
    };
    for (const Case& c : cases) {
        const Exported got = exported(c.paragraph);
        EXPECT_EQ(got.inlines, c.inlines) << c.name;
        EXPECT_EQ(got.reports, c.reports) << c.name;
        EXPECT_EQ(got.markdown, c.markdown) << c.name;
    }
}

TEST(NestedLinks, ReportIsAnchoredWhereTheNestedTextBegins) {
    // "Outer text " is 11 UTF-16 units, so INNER covers offsets 11 to 16 of the paragraph text.
    const Exported got = exported(one_paragraph(link_to("a1", text_run("Outer text ") + "," +
                                                                  link_to("a2", text_run("INNER")) +
                                                                  "," + text_run(" tail"))));
    ASSERT_EQ(got.anchors.size(), 1u);
    const auto* range = std::get_if<TextRange>(&got.anchors[0].kind);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->start.offset, 11u);
    EXPECT_EQ(range->end.offset, 16u);
}
