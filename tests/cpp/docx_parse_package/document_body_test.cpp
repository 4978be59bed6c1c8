// The main part's body read child by child as its XML is read gives what
// reading its tree built whole gives: the same body, or the same error.

#include "docx_parse/package/document_body.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"
#include "platform/json/record.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse {
namespace {

using BodyResult = std::expected<DocumentBody, DocxReadError>;

// The part name given to both the tree reader and the context. The error messages below end with "
// in word/document.xml".
constexpr std::string_view PART = "word/document.xml";

// A context of its own per read: fresh text IDs, budget and shared formatting.
struct Reading {
    // Members are built in declaration order, so limits is copied before budget is built from it.
    // The context then points at members, so a Reading must not be copied or moved once built.
    explicit Reading(const ParseLimits& chosen) : limits(chosen), budget(limits) {
        context.budget = &budget;
        context.seed = &seed;
        context.partName = PART;
        context.formatting_share = &share;
    }
    ParseLimits limits;
    ParseBudget budget;
    // A fixed seed, so the whole and streamed reads give the same text IDs.
    std::uint32_t seed = 0x12345678;
    RunFormattingShare share;
    BlockReadContext context;
};

// Builds the whole tree first, then reads the body from its root in one pass.
BodyResult read_whole(const std::string& xml, const ParseLimits& limits) {
    Reading reading(limits);
    auto tree = read_part_tree(xml, PART, reading.budget);
    if (!tree) return std::unexpected(std::move(tree).error());
    return read_document_body(*tree->root(), reading.context);
}

// The body reader is handed to the tree reader, so body children are read while the XML is parsed,
// with text copied. finish then completes the body from the root once the tree is built, so it
// must come after the tree read.
BodyResult read_streamed(const std::string& xml, const ParseLimits& limits) {
    Reading reading(limits);
    DocumentBodyReader body(reading.context);
    auto tree = read_part_tree(xml, PART, reading.budget, PartText::Copied, &body);
    if (!tree) return std::unexpected(std::move(tree).error());
    return body.finish(*tree->root());
}

// Either "error: " with the message, or the body as JSON text, so a mismatch shows both sides in
// the failure output.
std::string describe(const BodyResult& body) {
    if (!body) return "error: " + body.error().message();
    return platform::json::to_text(*body, PARSED_BODY);
}

// Each paragraph is centred and has a bold run with the numbered text, then an italic "more" run.
// Runs therefore share formatting across paragraphs.
std::string paragraphs(int count, const std::string& text) {
    std::string xml;
    for (int i = 0; i < count; ++i) {
        xml += R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>)" +
               text + std::to_string(i) + R"(</w:t></w:r><w:r><w:rPr><w:i/></w:rPr><w:t>)" +
               "more</w:t></w:r></w:p>";
    }
    return xml;
}

// One table child larger than the reader's first storage, so the elements
// move while runs read before it are remembered by their markup.
std::string large_table(int cells) {
    // One row with the given number of single-paragraph cells, each with a bold run.
    std::string xml = "<w:tbl><w:tr>";
    for (int i = 0; i < cells; ++i)
        xml += R"(<w:tc><w:p><w:r><w:rPr><w:b/></w:rPr><w:t>c</w:t></w:r></w:p></w:tc>)";
    return xml + "</w:tr></w:tbl>";
}

// The root declares the w, v, dgm and custom prefixes, plus an attribute in the custom namespace.
// The before and after markup sit around the body inside the root.
std::string document(const std::string& before, const std::string& body,
                     const std::string& after = "") {
    return R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
           R"(xmlns:v="urn:legacy" xmlns:dgm="urn:diagram" custom:x="1" xmlns:custom="urn:c">)" +
           before + "<w:body>" + body + "</w:body>" + after + "</w:document>";
}

TEST(DocumentBodyReader, ChildByChildReadsAsTheWholeTree) {
    const std::string field =
        R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
        R"(<w:r><w:instrText>REF a</w:instrText></w:r></w:p>)"
        R"(<w:p><w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>r</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)";
    const std::string wrapped =
        R"(<w:customXml w:element="a"><w:customXmlPr/><w:p><w:r><w:t>in</w:t></w:r></w:p>)"
        R"(<w:smartTag w:element="b"><w:p/></w:smartTag></w:customXml>)";
    const std::string diagram =
        R"(<w:p><w:r><w:drawing><dgm:relIds r:dm="rId1"/></w:drawing></w:r></w:p>)";
    const std::string section = R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr>)";
    const std::string legacy = R"(<w:p><w:r><w:pict><v:shape/></w:pict></w:r></w:p>)";
    struct Case {
        const char* name;
        std::string xml;
    };
    const std::vector<Case> cases = {
        {"children dropped in batches", document("", paragraphs(1500, "p") + section)},
        {"a child larger than the storage between remembered runs",
         document("", paragraphs(300, "a") + large_table(3000) + paragraphs(300, "b"))},
        {"wrappers and a field across children", document("", field + wrapped + field)},
        {"root children around the body, text and escapes between its children",
         document(R"(<w:background w:color="FF0000"/>)",
                  " \n" + paragraphs(2, "x &amp; &lt;y&gt;") + " \n" + section,
                  "<w:body>" + paragraphs(1, "second") + "</w:body>")},
        {"legacy drawings with the document's own prefixes",
         document("", paragraphs(1200, "p") + legacy + legacy + paragraphs(10, "q"))},
        {"a diagram holds back itself and every child after it",
         document("", section + paragraphs(1200, "p") + diagram + paragraphs(5, "q") + section)},
        {"a root that is not a document",
         "<w:other><w:body>" + paragraphs(2, "p") + "</w:body></w:other>"},
        {"no body", document(R"(<w:background/>)", "", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole-tree read must succeed. The streamed one must match it both as JSON text and
        // by equality.
        const BodyResult whole = read_whole(c.xml, ParseLimits{});
        const BodyResult streamed = read_streamed(c.xml, ParseLimits{});
        ASSERT_TRUE(whole) << describe(whole);
        EXPECT_EQ(describe(streamed), describe(whole));
        EXPECT_TRUE(streamed && *streamed == *whole);
    }
}

TEST(DocumentBodyReader, ErrorsAreThoseOfTheWholeTree) {
    struct Case {
        const char* name;
        std::string xml;
        std::uint64_t blocks;
        std::string expected;
    };
    // The second case has 3000 paragraphs against a block limit of 2999, so only the limit can
    // fail.
    const std::vector<Case> cases = {
        // The limit is met in the first children, the broken markup after
        // them: the markup is what the whole tree refuses first.
        {"broken markup after a child over a limit",
         document("", paragraphs(20, "p") + "<w:p></w:r></w:p>"), 1,
         "malformed XML in word/document.xml"},
        {"a limit alone", document("", paragraphs(3000, "p")), 2999,
         "resource limit blocks exceeded in word/document.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseLimits limits;
        limits.blocks = c.blocks;
        const BodyResult whole = read_whole(c.xml, limits);
        const BodyResult streamed = read_streamed(c.xml, limits);
        // The whole read's error must start with the expected text, and the streamed read's must
        // be identical.
        EXPECT_TRUE(describe(whole).starts_with("error: " + c.expected)) << describe(whole);
        EXPECT_EQ(describe(streamed), describe(whole));
    }
}

// A diagram's data part is read under the package's XML event limit. The
// whole main part is charged before it, so with one event too few it is the
// diagram's part that is refused, never the main part.
TEST(DocumentBodyReader, DiagramPartsAreChargedAfterTheWholeMainPart) {
    // 2400 paragraphs around one drawing whose diagram refers to a data part and a layout part
    // through rId1 and rId2.
    const std::string body =
        paragraphs(1200, "p") +
        R"(<w:p><w:r><w:drawing><wp:inline><wp:extent cx="100" cy="100"/><a:graphic>)"
        R"(<a:graphicData><dgm:relIds r:dm="rId1" r:lo="rId2"/></a:graphicData></a:graphic>)"
        R"(</wp:inline></w:drawing></w:r></w:p>)" +
        paragraphs(1200, "q");
    const std::string bytes = tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(body)},
        {"word/_rels/document.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Target="diagrams/data1.xml" )"
         R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)"
         R"(diagramData"/>)"
         R"(<Relationship Id="rId2" Target="diagrams/layout1.xml" )"
         R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)"
         R"(diagramLayout"/>)"
         "</Relationships>"},
        {"word/diagrams/data1.xml",
         "<dgm:dataModel><dgm:ptLst><dgm:pt><dgm:t>a</dgm:t></dgm:pt></dgm:ptLst></dgm:dataModel>"},
        {"word/diagrams/layout1.xml", R"(<dgm:layoutDef uniqueId="urn:hierarchy1"/>)"},
    });
    // Reads the whole package with only the XML event limit changed.
    auto read = [&](std::uint64_t events) {
        ParseLimits limits;
        limits.xml_events = events;
        return read_package(std::string_view(bytes), ReadOptions{}, limits);
    };
    // The fewest events the package reads in.
    std::uint64_t low = 0;
    // The loop keeps high as a limit that reads and low as one not shown to read, halving the gap:
    // 0 and 1000000 give 500000 first. It ends at low + 1 == high, so high is the fewest events
    // that read.
    std::uint64_t high = 1000000;
    ASSERT_TRUE(read(high));
    while (low + 1 < high) {
        const std::uint64_t middle = (low + high) / 2;
        (read(middle) ? high : low) = middle;
    }
    // Below that, each limit refuses the last part it cannot read in: the
    // parts read after the body, then the diagram's, then the main part.
    std::string before_main;
    // Walks down from high - 1 for at most 999 steps, and every limit must refuse. The walk stops
    // at the first message naming the main part, so before_main holds the refusal at the limit
    // just above it.
    for (std::uint64_t events = high - 1; events > 0 && high - events < 1000; --events) {
        const auto refused = read(events);
        ASSERT_FALSE(refused);
        const std::string message = refused.error().message();
        if (message.ends_with(" in word/document.xml")) break;
        before_main = message;
    }
    EXPECT_EQ(before_main, "resource limit xmlEvents exceeded in SmartArt data");
}

}  // namespace
}  // namespace docx_parse
