// Paragraphs whose content is runs of text are seeded from the model's
// records, not from their JSON form: each fixture's paragraphs take that way,
// and the seeding (items, breaks, anchors, paragraph identity, fonts) is the
// one the JSON form gives.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "docx_edit/editing_doc/whole_document.hpp"
#include "docx_edit/seed/block_source.hpp"
#include "docx_edit/seed/crdt_values.hpp"
#include "docx_parse/package/package_reader.hpp"
#include "docx_parse/package/parsed_document_json.hpp"
#include "seed_comparison.hpp"
#include "support/zip_fixture.hpp"

namespace docx_edit {
namespace {

// Style part of every package built in this file. The doc defaults give a size, Normal is the
// default paragraph style, Heading1 has bold and an ascii font in its run properties, and
// Hyperlink is a character style with a color and a single underline. Rows that repeat one run
// formatting under Heading1 and under no style rely on Heading1 adding a style layer of its own.
constexpr std::string_view STYLES =
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
    R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>)"
    R"(<w:rPr><w:b/><w:rFonts w:ascii="Cambria"/></w:rPr></w:style>)"
    R"(<w:style w:type="character" w:styleId="Hyperlink"><w:name w:val="Hyperlink"/>)"
    R"(<w:rPr><w:color w:val="0563C1"/><w:u w:val="single"/></w:rPr></w:style>)"
    R"(</w:styles>)";

// Relationships for read_case: styles as rId1, an external hyperlink relationship rId7 for links
// written with r:id, and the comments part as rId8. Links written with w:anchor need no
// relationship.
constexpr std::string_view DOCUMENT_RELATIONSHIPS =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Target="styles.xml" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"/>)"
    R"(<Relationship Id="rId7" Target="https://example.com/" TargetMode="External" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink"/>)"
    R"(<Relationship Id="rId8" Target="comments.xml" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments"/>)"
    R"(</Relationships>)";

// Comments 5 and 6, one paragraph each. Comment ranges and references in the rows use these IDs;
// ID 7, which appears only as a lone range end, matches no comment.
constexpr std::string_view COMMENTS =
    R"(<w:comments xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:comment w:id="5" w:author="A"><w:p><w:r><w:t>five</w:t></w:r></w:p></w:comment>)"
    R"(<w:comment w:id="6" w:author="B"><w:p><w:r><w:t>six</w:t></w:r></w:p></w:comment>)"
    R"(</w:comments>)";

// A named row: the name labels every failure, with a block index where one applies, and body is
// the body markup passed to document_xml. The body is a std::string so rows can be built with the
// helpers below and copied into combined lists.
struct Case {
    const char* name;
    std::string body;
};

// Adds w:rPr only for non-empty properties, so run("", ...) gives a run with no properties element
// at all rather than an empty one.
std::string run(std::string_view properties, std::string_view content) {
    return "<w:r>" + (properties.empty() ? "" : "<w:rPr>" + std::string(properties) + "</w:rPr>") +
           std::string(content) + "</w:r>";
}

// Adds a pPr with a pStyle only for a non-empty style. runs is spliced in unchanged, so it may
// hold links, fields, bookmarks, changes or any other paragraph markup.
std::string paragraph(std::string_view style, std::string_view runs) {
    const std::string properties =
        style.empty() ? "" : R"(<w:pPr><w:pStyle w:val=")" + std::string(style) + R"("/></w:pPr>)";
    return "<w:p>" + properties + std::string(runs) + "</w:p>";
}

// Rows: text with a tab, both hyphen kinds, preserved spaces and an empty text; one run formatting
// under Heading1, under no style and under Heading1 again; page and column breaks at a run's
// start, middle and end, and paragraphs of breaks only; line breaks and a carriage return; runs in
// links by relationship and by anchor, after an empty link; simple and complex fields and an
// inline control; bookmarks; overlapping comment ranges and a lone range end; tracked changes and
// moves; a move range; permission markup; empty paragraphs and runs.
const Case CASES[] = {
    {"texts, tabs and hyphens",
     paragraph("", run("<w:i/>", "<w:t>one</w:t><w:tab/><w:softHyphen/><w:noBreakHyphen/>") +
                       run("", R"(<w:t xml:space="preserve"> two </w:t><w:t></w:t>)"))},
    {"one formatting under two styles",
     paragraph("Heading1", run("<w:i/><w:rFonts w:ascii=\"Arial\"/>", "<w:t>head</w:t>")) +
         paragraph("", run("<w:i/><w:rFonts w:ascii=\"Arial\"/>", "<w:t>body</w:t>")) +
         paragraph("Heading1", run("<w:i/><w:rFonts w:ascii=\"Arial\"/>", "<w:t>again</w:t>"))},
    {"breaks at the edges and inside",
     paragraph("", run("", R"(<w:br w:type="page"/><w:t>after page</w:t>)")) +
         paragraph("", run("", R"(<w:br w:type="column"/><w:t>a</w:t><w:br w:type="page"/>)")) +
         paragraph("", run("<w:b/>", R"(<w:t>b</w:t><w:br w:type="column"/><w:t>c</w:t>)")) +
         paragraph("", run("", R"(<w:br w:type="page"/>)") + run("", R"(<w:br w:type="column"/>)"))},
    {"line breaks end the run boundaries",
     paragraph("", run("", "<w:t>x</w:t><w:br/><w:t>y</w:t>") +
                       run("", R"(<w:br w:type="textWrapping"/><w:cr/>)"))},
    {"runs inside hyperlinks",
     paragraph("", run("", "<w:t>before </w:t>") +
                       R"(<w:hyperlink r:id="rId7" w:tooltip="tip">)" +
                       run(R"(<w:rStyle w:val="Hyperlink"/>)",
                           "<w:t>site</w:t><w:br/><w:t>on</w:t>") +
                       run("<w:b/>",
                           R"(<w:t xml:space="preserve"> bold</w:t><w:br w:type="page"/>)") +
                       "</w:hyperlink>" + run("", "<w:t>after</w:t>")) +
         paragraph("Heading1", R"(<w:hyperlink w:anchor="Top"/><w:hyperlink w:anchor="Top">)" +
                                   run("", R"(<w:br w:type="column"/><w:tab/>)") +
                                   "</w:hyperlink>")},
    {"fields and controls among runs",
     paragraph("", run("", "<w:t>page </w:t>") + R"(<w:fldSimple w:instr=" PAGE ">)" +
                       run(R"(<w:rFonts w:ascii="Courier"/>)", "<w:t>3</w:t>") +
                       "</w:fldSimple>" + run("<w:i/>", "<w:t> of</w:t>")) +
         paragraph("", R"(<w:fldSimple w:instr="SEQ x">)" +
                           run("", R"(<w:br w:type="page"/><w:t>1</w:t>)") + "</w:fldSimple>") +
         paragraph("", run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                           run("", "<w:instrText> DATE </w:instrText>") +
                           run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                           run("<w:b/>", "<w:t>today</w:t>") +
                           run("", R"(<w:fldChar w:fldCharType="end"/>)") +
                           run("", "<w:t>!</w:t>")) +
         paragraph("Heading1",
                   run("", "<w:t>a</w:t>") +
                       R"(<w:sdt><w:sdtPr><w:alias w:val="c"/></w:sdtPr><w:sdtContent>)" +
                       run(R"(<w:rFonts w:ascii="Optima"/>)",
                           R"(<w:t>in</w:t><w:br w:type="column"/>)") +
                       "</w:sdtContent></w:sdt>" + run("", "<w:t>b</w:t>"))},
    {"bookmarks around runs, links and fields",
     paragraph("", R"(<w:bookmarkStart w:id="1" w:name="top"/>)" + run("", "<w:t>one</w:t>") +
                       R"(<w:bookmarkStart w:id="2" w:name="mid" w:colFirst="0" w:colLast="2"/>)"
                       R"(<w:bookmarkEnd w:id="1"/>)" +
                       run("<w:b/>", "<w:t>two</w:t><w:tab/>") + R"(<w:bookmarkEnd w:id="2"/>)") +
         paragraph("", run("", "<w:t>x</w:t>") + R"(<w:hyperlink w:anchor="top">)" +
                           run("", "<w:t>link</w:t>") + "</w:hyperlink>" +
                           R"(<w:bookmarkStart w:id="3" w:name="f"/>)" +
                           R"(<w:fldSimple w:instr="PAGE">)" + run("", "<w:t>9</w:t>") +
                           R"(</w:fldSimple><w:bookmarkEnd w:id="3"/>)") +
         paragraph("", R"(<w:bookmarkStart w:id="4" w:name="empty"/><w:bookmarkEnd w:id="4"/>)")},
    {"overlapping comment ranges over runs and links",
     paragraph("", run("", "<w:t>a</w:t>") + R"(<w:commentRangeStart w:id="5"/>)" +
                       run("<w:i/>", "<w:t>b</w:t><w:br/>") +
                       R"(<w:commentRangeStart w:id="6"/><w:hyperlink w:anchor="t">)" +
                       run("", "<w:t>link</w:t>") +
                       R"(</w:hyperlink><w:commentRangeEnd w:id="5"/>)" +
                       run("", "<w:t>c</w:t>") + R"(<w:commentRangeEnd w:id="6"/>)" +
                       run("", "<w:t>d</w:t>")) +
         paragraph("", R"(<w:commentRangeEnd w:id="7"/>)" + run("", "<w:t>e</w:t>"))},
    {"tracked changes among runs, one in a comment range",
     paragraph("", run("", "<w:t>keep</w:t>") + R"(<w:commentRangeStart w:id="5"/>)" +
                       R"(<w:ins w:id="11" w:author="A" w:date="2026-01-01T00:00:00Z">)" +
                       run("<w:i/>", R"(<w:t>added</w:t><w:br w:type="page"/>)") + "</w:ins>" +
                       R"(<w:commentRangeEnd w:id="5"/><w:del w:id="12" w:author="B">)" +
                       run("", "<w:delText>gone</w:delText>") + "</w:del>" +
                       R"(<w:moveTo w:id="13" w:author="C">)" + run("", "<w:t>moved</w:t>") +
                       "</w:moveTo>" + run("", "<w:t>end</w:t>")) +
         paragraph("", R"(<w:ins w:id="15" w:author="D">)" +
                           run("<w:b/>" R"(<w:rPrChange w:id="14" w:author="D"><w:rPr/>)"
                               "</w:rPrChange>",
                               "<w:t>x</w:t>") +
                           "</w:ins>")},
    {"a move between its range edges",
     paragraph("", run("", "<w:t>a</w:t>") +
                       R"(<w:moveToRangeStart w:id="20" w:author="M" w:name="move1"/>)" +
                       R"(<w:moveTo w:id="21" w:author="M">)" + run("", "<w:t>moved</w:t>") +
                       R"(</w:moveTo><w:moveToRangeEnd w:id="20"/>)" + run("", "<w:t>b</w:t>")) +
         paragraph("", R"(<w:moveFromRangeStart w:id="22" w:author="M" w:name="move1"/>)"
                       R"(<w:moveFromRangeEnd w:id="22"/>)" +
                           run("", "<w:t>c</w:t>"))},
    {"kept markup between runs",
     paragraph("", run("", "<w:t>a</w:t>") + R"(<w:permStart w:id="1" w:edGrp="everyone"/>)" +
                       run("<w:b/>", "<w:t>b</w:t>") + R"(<w:permEnd w:id="1"/>)" +
                       run("", "<w:t>c</w:t>"))},
    {"empty paragraphs and runs",
     paragraph("", "") + paragraph("Heading1", run("<w:b/>", "")) + paragraph("", run("", ""))},
};

// Zips the body with the shared styles, relationships and comments and reads it with the given
// options. Tests that read both with and without source ordinals pass record_source_ordinals here.
// The result is returned unchecked, so each caller asserts on it before dereferencing.
auto read_case(const Case& row, const docx_parse::ReadOptions& options = {}) {
    const std::string bytes = tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(row.body)},
        {"word/styles.xml", std::string(STYLES)},
        {"word/_rels/document.xml.rels", std::string(DOCUMENT_RELATIONSHIPS)},
        {"word/comments.xml", std::string(COMMENTS)},
    });
    // The third argument of read_package is left empty in every read in this file.
    return docx_parse::read_package(std::string_view(bytes), options, {});
}

// Each block of a read case is a paragraph read from its record; `visit` sees
// each record found. Gives the number of blocks.
template <class Document, class Visit>
std::size_t expect_paragraph_records(const Document& document, std::string_view name,
                                     Visit visit) {
    // A local font set handed to BlockSource; this helper never reads it.
    std::set<std::string> fonts;
    seed::BlockSource source(document.document.content, fonts);
    // Every index below source.size() must give a paragraph record. A null record fails with its
    // block index and is skipped, so visit only ever sees a real record.
    for (std::size_t i = 0; i < source.size(); ++i) {
        const docx_parse::Paragraph* paragraph = source.paragraph_record(i);
        EXPECT_NE(paragraph, nullptr) << name << " block " << i;
        if (paragraph) visit(*paragraph, i);
    }
    // The block count lets callers require a non-empty case, since a case with no blocks would
    // pass every check.
    return source.size();
}

// The same check with a visitor that does nothing, for tests that only need each block to be a
// paragraph record.
template <class Document>
std::size_t expect_paragraph_records(const Document& document, std::string_view name) {
    return expect_paragraph_records(document, name,
                                    [](const docx_parse::Paragraph&, std::size_t) {});
}

// For every row of CASES, each top-level block must come with a paragraph record, and the row then
// goes through expect_same_seeding.
TEST(RecordContent, RunsOfTextSeedAsTheirJsonForm) {
    for (const Case& row : CASES) {
        auto document = read_case(row);
        // ASSERT_TRUE and ASSERT_NE return from the whole test, so a failed read or an empty case
        // ends the loop rather than only its row.
        ASSERT_TRUE(document) << row.name;
        ASSERT_NE(expect_paragraph_records(*document, row.name), 0u) << row.name;
        // This still runs when some block lacked a record, because EXPECT_NE in the helper does
        // not return.
        seed_test::expect_same_seeding(*document, row.name);
    }
}

// Adds w:tcPr only for non-empty properties. blocks is the cell's content as given, so cells
// holding a nested table or a block control add an empty paragraph after it themselves.
std::string cell(std::string_view properties, std::string_view blocks) {
    const std::string own =
        properties.empty() ? "" : "<w:tcPr>" + std::string(properties) + "</w:tcPr>";
    return "<w:tc>" + own + std::string(blocks) + "</w:tc>";
}

// A table whose grid has two columns of 2000 each; rows are spliced in raw, with as many cells as
// each caller writes.
std::string table(std::string_view rows) {
    return R"(<w:tbl><w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>)" +
           std::string(rows) + "</w:tbl>";
}

// Single-paragraph blocks holding a link by anchor and a PAGE simple field, reused in cells and in
// the header.
constexpr std::string_view LINK =
    R"(<w:p><w:hyperlink w:anchor="x"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>)";
constexpr std::string_view FIELD =
    R"(<w:p><w:fldSimple w:instr="PAGE"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>)";

// A block-level control with an alias around blocks; control("") gives a control with no content,
// for the empty-control rows.
std::string control(std::string_view blocks) {
    return R"(<w:sdt><w:sdtPr><w:alias w:val="box"/></w:sdtPr><w:sdtContent>)" +
           std::string(blocks) + "</w:sdtContent></w:sdt>";
}

// Tables and block controls hand their blocks to the seeding as records:
// cells of text, of other content, of nothing visible, covered by a merge
// (whose fonts still count), tables nested in cells, controls in cells and
// cells in controls, an empty control, cells of kept markup.
const Case NESTED_CASES[] = {
    {"text cells and a merge",
     table("<w:tr>" +
           cell(R"(<w:vMerge w:val="restart"/>)", paragraph("", run("", "<w:t>a</w:t>"))) +
           cell("", paragraph("Heading1", run("<w:i/>", "<w:t>b</w:t>"))) + "</w:tr><w:tr>" +
           cell(R"(<w:vMerge/>)",
                paragraph("", run(R"(<w:rFonts w:ascii="Georgia"/>)", "<w:t>covered</w:t>"))) +
           cell("", paragraph("", run("", "<w:t>c</w:t><w:br/><w:t>d</w:t>"))) + "</w:tr>") +
         paragraph("", run("", "<w:t>after</w:t>"))},
    {"cells showing nothing",
     table("<w:tr>" + cell("", "<w:p/>") + cell("", paragraph("", run("", "<w:tab/>"))) +
           "</w:tr><w:tr>" + cell("", paragraph("", run("", R"(<w:br w:type="page"/>)"))) +
           cell("", paragraph("", "")) + "</w:tr>")},
    {"links, fields and nested tables in cells",
     table("<w:tr>" +
           cell("", LINK) +
           cell("", table("<w:tr>" + cell("", paragraph("", run("", "<w:t>inner</w:t>"))) +
                          cell("", "<w:p/>") + "</w:tr>") +
                        "<w:p/>") +
           "</w:tr><w:tr>" +
           cell("", FIELD) +
           cell("", table("<w:tr>" + cell("", "<w:p/>") + cell("", "<w:p/>") + "</w:tr>") +
                        "<w:p/>") +
           "</w:tr>") +
         paragraph("", "")},
    {"controls around and inside tables",
     control(paragraph("", run("", "<w:t>in control</w:t>")) +
             table("<w:tr>" + cell("", control(paragraph("", run("<w:b/>", "<w:t>x</w:t>")))) +
                   cell("", "<w:p/>") + "</w:tr>")) +
         table("<w:tr>" + cell("", control("") + "<w:p/>") + cell("", "<w:p/>") + "</w:tr>") +
         control("")},
    {"cells of kept markup and empty controls",
     table("<w:tr>" +
           cell("", R"(<w:bookmarkStart w:id="9" w:name="c"/><w:p/><w:bookmarkEnd w:id="9"/>)") +
           cell("", control("<w:p/>") + "<w:p/>") + "</w:tr>")},
};

// Unlike the first test, no top-level block needs to be a paragraph record, because tables and
// block controls stand at the top level here.
TEST(RecordContent, NestedBlocksSeedAsTheirJsonForm) {
    for (const Case& row : NESTED_CASES) {
        auto document = read_case(row);
        ASSERT_TRUE(document) << row.name;
        seed_test::expect_same_seeding(*document, row.name);
    }
}

// A model made from JSON may name any kind in a table's measures and
// changes, where a read keeps only the words it knows: a nested table whose
// cells show nothing still shows when such a word is a visible kind, unless
// it stands below a property change named "text", as its JSON form reads.
TEST(RecordContent, NestedTablePartsNamingVisibleKinds) {
    using docx_parse::Table;
    // An outer one-cell table whose cell holds a nested one-cell table followed by an empty
    // paragraph. The nested cell's tcW gives it a tcPr, which the cell width and cell margin rows
    // dereference through formatting->. Its only content is an empty paragraph, so before any
    // change it shows nothing.
    const std::string body =
        table("<w:tr>" +
              cell("", table("<w:tr>" + cell(R"(<w:tcW w:w="0" w:type="dxa"/>)", "<w:p/>") +
                             "</w:tr>") +
                           "<w:p/>") +
              "</w:tr>");
    // A measurement of 0 whose kind word is shape. Each row plants it, or its own kind word in two
    // rows, into one part of the nested table.
    const docx_parse::TableMeasurement shape{0, "shape", {}};
    // Each row pairs a label with a plain function that rewrites the nested table in place; the
    // capture-free lambdas convert to that pointer type.
    const struct {
        const char* name;
        void (*change)(Table&, const docx_parse::TableMeasurement&);
    } cases[] = {
        {"cell width", [](Table& t, const auto& m) { t.rows[0].cells[0].formatting->width = m; }},
        {"table indent",
         [](Table& t, const auto& m) { t.formatting.emplace().indent = m; }},
        {"cell margin",
         [](Table& t, const auto& m) {
             // Only the end margin is set; assigning a fresh CellMargins also clears any other
             // margin the read gave.
             t.rows[0].cells[0].formatting->margins = docx_parse::CellMargins{.end = m};
         }},
        {"row structural change",
         [](Table& t, const auto&) {
             // A structural change naming chart as its type; the measurement is not used here.
             t.rows[0].structuralChange = docx_parse::TableStructuralChangeInfo{.type = "chart"};
         }},
        {"cell property change and its formatting",
         [](Table& t, const auto& m) {
             // The first change names drawing as its type. The second names none, but its previous
             // formatting carries the shape-typed width, so both places are covered in one list.
             docx_parse::TableCellPropertyChange change;
             change.type = "drawing";
             docx_parse::TableCellPropertyChange other;
             other.previousFormatting = docx_parse::TableCellFormatting{.width = m};
             t.rows[0].cells[0].propertyChanges =
                 std::vector<docx_parse::TableCellPropertyChange>{change, other};
         }},
        {"row property change named text",
         [](Table& t, const auto& m) {
             // The one change whose type is text; its current formatting holds the shape-typed
             // height.
             docx_parse::TableRowPropertyChange change;
             change.type = "text";
             change.currentFormatting = docx_parse::TableRowFormatting{.height = m};
             t.rows[0].propertyChanges = std::vector<docx_parse::TableRowPropertyChange>{change};
         }},
    };
    // Each row starts from a fresh read, so changes never pile up across rows.
    for (const auto& row : cases) {
        auto document = read_case(Case{row.name, body});
        ASSERT_TRUE(document) << row.name;
        // The outer table and its nested table are copied out of the read blocks. The nested copy
        // must be changed and put back into the outer copy before the outer copy replaces the
        // document's block, or the change would be lost.
        Table outer = *docx_parse::as_table(document->document.content[0]);
        Table nested = *docx_parse::as_table(outer.rows[0].cells[0].content[0]);
        row.change(nested, shape);
        outer.rows[0].cells[0].content[0] = docx_parse::make_block(std::move(nested));
        document->document.content[0] = docx_parse::make_block(std::move(outer));
        // The changed model is compared directly, with no markup written back.
        seed_test::expect_same_seeding(*document, row.name);
    }
}

// Runs holding more than text, and links of other children (written as JSON
// one element at a time), among runs read from their records: symbols,
// drawings, note references, field characters left unfolded, run property
// changes; links holding fields, bookmarks or controls; the run boundaries
// kept across them in either form.
const Case OTHER_CONTENT_CASES[] = {
    {"symbols and note references between runs of text",
     paragraph("", run("", "<w:t>a</w:t>") +
                       run("<w:b/>", R"(<w:sym w:font="Wingdings" w:char="F04A"/>)") +
                       run("", "<w:t>b</w:t>") +
                       run(R"(<w:vertAlign w:val="superscript"/>)",
                           R"(<w:footnoteReference w:id="1"/>)") +
                       run("", R"(<w:t>c</w:t><w:br w:type="column"/>)")) +
         paragraph("Heading1", run("", R"(<w:endnoteReference w:id="2"/>)") +
                                   run("<w:i/>", "<w:t>d</w:t>"))},
    {"drawings among texts and breaks",
     paragraph("", run("", R"(<w:br w:type="page"/><w:t>x</w:t>)") +
                       run("", R"(<w:t>y</w:t><w:pict/><w:t>z</w:t>)") +
                       run("", R"(<w:object/>)") + run("", "<w:t>after</w:t>"))},
    {"field characters left unfolded and run property changes",
     paragraph("", run("", "<w:t>a</w:t>") + run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                       run("", "<w:instrText> PAGE </w:instrText>") + run("", "<w:t>b</w:t>")) +
         paragraph("", run("", "<w:t>plain</w:t>") +
                           run("<w:b/>" R"(<w:rPrChange w:id="9" w:author="A"><w:rPr/>)"
                               "</w:rPrChange>",
                               "<w:t>changed</w:t>") +
                           run("", "<w:t>plain</w:t>"))},
    {"links holding more than runs",
     paragraph("", run("", "<w:t>a</w:t>") + R"(<w:hyperlink w:anchor="x">)" +
                       run("", "<w:t>in</w:t>") + R"(<w:fldSimple w:instr="PAGE">)" +
                       run("", "<w:t>2</w:t>") + "</w:fldSimple></w:hyperlink>" +
                       run("", "<w:t>b</w:t>")) +
         paragraph("", R"(<w:hyperlink r:id="rId7"><w:bookmarkStart w:id="1" w:name="m"/>)" +
                           run("", "<w:t>marked</w:t>") +
                           R"(<w:bookmarkEnd w:id="1"/></w:hyperlink>)" +
                           R"(<w:hyperlink w:anchor="y"><w:sdt><w:sdtContent>)" +
                           run("", "<w:t>c</w:t>") + "</w:sdtContent></w:sdt></w:hyperlink>" +
                           run("", R"(<w:sym w:font="Symbol" w:char="F020"/>)"))},
    {"controls holding links of more than runs",
     paragraph("", R"(<w:sdt><w:sdtContent><w:hyperlink w:anchor="x">)" +
                       run("", R"(<w:t>in</w:t><w:br w:type="page"/>)") +
                       R"(<w:fldSimple w:instr="PAGE">)" + run("", "<w:t>2</w:t>") +
                       "</w:fldSimple></w:hyperlink></w:sdtContent></w:sdt>")},
};

// Unlike the later tests, element_values is not checked here, because these rows may fill it.
TEST(RecordContent, OtherRunsAndLinksSeedAsTheirJsonForm) {
    for (const Case& row : OTHER_CONTENT_CASES) {
        auto document = read_case(row);
        ASSERT_TRUE(document) << row.name;
        expect_paragraph_records(*document, row.name);
        seed_test::expect_same_seeding(*document, row.name);
    }
}

// Runs of every content but drawings are seeded from their records, none
// written as JSON: symbols and note references marked otherwise than their
// run (alone, their marks key is the boundary's; beside text, the boundaries
// end), note reference marks, comment references inside and outside their
// range (which do not take its ID), separators, field characters, property
// changes.
const Case MARKED_RUN_CASES[] = {
    {"symbols alone and beside text",
     paragraph("", run("<w:b/>", R"(<w:sym w:font="Wingdings" w:char="F04A"/>)") +
                       run("", R"(<w:sym w:font="Symbol" w:char="F020"/><w:sym w:char="41"/>)") +
                       run("", "<w:t>t</w:t>")) +
         paragraph("", run("", R"(<w:t>a</w:t><w:sym w:font="Symbol" w:char="F020"/>)") +
                           run("", "<w:t>b</w:t>")) +
         paragraph("", run("<w:i/>", R"(<w:sym w:font="Symbol" w:char="D800"/>)") +
                           run("", R"(<w:sym w:font="" w:char="+1F600"/><w:sym w:char="zz"/>)") +
                           run("", "<w:t>c</w:t>"))},
    {"note references and their marks",
     paragraph("", run(R"(<w:vertAlign w:val="superscript"/>)",
                       R"(<w:footnoteReference w:id="1"/>)") +
                       run("", R"(<w:endnoteReference w:customMarkFollows="1" w:id="12"/>)") +
                       run("", "<w:t>x</w:t>")) +
         paragraph("", run("<w:b/>", "<w:footnoteRef/>") +
                           run("", R"(<w:endnoteRef/><w:t xml:space="preserve"> note</w:t>)")) +
         paragraph("", run("", R"(<w:footnoteReference w:id="13"/><w:br w:type="column"/>)"))},
    {"comment references inside and outside their range",
     paragraph("", R"(<w:commentRangeStart w:id="5"/>)" + run("", "<w:t>in</w:t>") +
                       run("", R"(<w:commentReference w:id="6"/>)") +
                       R"(<w:commentRangeEnd w:id="5"/>)" +
                       run("", R"(<w:commentReference w:id="5"/><w:t>z</w:t>)") +
                       run("", "<w:commentReference/>"))},
    {"separators, field characters and property changes",
     paragraph("", run("", "<w:separator/>") + run("", "<w:continuationSeparator/>") +
                       run("", "<w:t>s</w:t>")) +
         paragraph("", run("", R"(<w:fldChar w:fldCharType="separate" w:dirty="1"/>)") +
                           run("", "<w:instrText> PAGE </w:instrText>") +
                           run("", R"(<w:fldChar w:fldCharType="end"/><w:t>after</w:t>)")) +
         paragraph("", run("<w:b/>" R"(<w:rPrChange w:id="9" w:author="A"><w:rPr><w:i/>)"
                           R"(<w:rFonts w:ascii="Old Font"/></w:rPr>)"
                           "</w:rPrChange>",
                           R"(<w:t>ch</w:t><w:br w:type="page"/>)") +
                           run(R"(<w:rPrChange w:id="10" w:author="B"><w:rPr/></w:rPrChange>)",
                               R"(<w:sym w:font="Symbol" w:char="F020"/>)") +
                           run("", "<w:t>plain</w:t>"))},
};

// Tracked changes of such runs too: their mark after the runs' own, breaks
// stamped with the change, move keys, a comment range around them, and no
// run boundaries past them.
const Case TRACKED_RUN_CASES[] = {
    {"insertions and deletions",
     paragraph("", run("", "<w:t>a</w:t>") +
                       R"(<w:ins w:id="1" w:author="A" w:date="2024-01-02T03:04:05Z">)" +
                       run("<w:b/>", R"(<w:t>in</w:t><w:br w:type="page"/><w:t>s</w:t>)") +
                       run(R"(<w:rFonts w:ascii="Inserted Font"/>)",
                           R"(<w:sym w:font="Symbol" w:char="F020"/>)"
                           R"(<w:footnoteReference w:id="4"/>)") +
                       "</w:ins>" + R"(<w:del w:id="2" w:author="">)" +
                       run("", R"(<w:delText>gone</w:delText><w:br w:type="column"/>)") +
                       "</w:del>" + run("", "<w:t>b</w:t>")) +
         paragraph("Heading1", R"(<w:commentRangeStart w:id="5"/><w:ins w:id="3" w:author="B">)" +
                                   run("", R"(<w:t>c</w:t><w:commentReference w:id="5"/>)") +
                                   R"(</w:ins><w:commentRangeEnd w:id="5"/>)")},
    {"links of such runs, property changes in links and tracked changes",
     paragraph("", R"(<w:commentRangeStart w:id="5"/><w:hyperlink w:anchor="x">)" +
                       run("<w:b/>", R"(<w:sym w:font="Wingdings" w:char="F04A"/><w:t>l</w:t>)") +
                       run("", R"(<w:commentReference w:id="5"/><w:footnoteReference w:id="2"/>)"
                               R"(<w:br w:type="page"/>)") +
                       R"(</w:hyperlink><w:commentRangeEnd w:id="5"/>)" +
                       R"(<w:hyperlink r:id="rId7">)" + run("", "<w:separator/><w:t>m</w:t>") +
                       "</w:hyperlink>") +
         paragraph("", R"(<w:hyperlink w:anchor="z">)" +
                           run(R"(<w:rPrChange w:id="11" w:author="D"><w:rPr>)"
                               R"(<w:rFonts w:ascii="Linked Font"/></w:rPr></w:rPrChange>)",
                               "<w:t>changed link</w:t>") +
                           "</w:hyperlink>" + run("", "<w:t>after</w:t>") +
                           run(R"(<w:rPrChange w:id="12" w:author="D"><w:rPr/></w:rPrChange>)",
                               "<w:t>own</w:t>")) +
         paragraph("", R"(<w:ins w:id="13" w:author="E">)" +
                           run(R"(<w:rPrChange w:id="14" w:author="E"><w:rPr>)"
                               R"(<w:rFonts w:ascii="Tracked Font"/></w:rPr></w:rPrChange>)",
                               "<w:t>changed insertion</w:t>") +
                           "</w:ins>")},
    {"links in tracked changes",
     paragraph("", R"(<w:commentRangeStart w:id="5"/><w:ins w:id="40" w:author="L">)" +
                       run("", "<w:t>a</w:t>") + R"(<w:hyperlink w:anchor="t" w:tooltip="tip">)" +
                       run("<w:i/>", R"(<w:t>in link</w:t><w:br w:type="page"/><w:t>b</w:t>)") +
                       run(R"(<w:rPrChange w:id="41" w:author="L"><w:rPr>)"
                           R"(<w:rFonts w:ascii="Link Change Font"/></w:rPr></w:rPrChange>)",
                           R"(<w:commentReference w:id="5"/>)") +
                       "</w:hyperlink>" +
                       run("", R"(<w:br w:type="column"/><w:t>c</w:t>)") +
                       R"(</w:ins><w:commentRangeEnd w:id="5"/>)") +
         paragraph("", R"(<w:del w:id="42" w:author="L"><w:hyperlink r:id="rId7">)" +
                           run(R"(<w:rFonts w:ascii="Deleted Link Font"/>)",
                               R"(<w:delText>gone</w:delText><w:br w:type="page"/>)") +
                           "</w:hyperlink></w:del>" + run("", "<w:t>kept</w:t>"))},
    {"moves",
     paragraph("", R"(<w:moveFromRangeStart w:id="7" w:author="C" w:name="m1"/>)"
                   R"(<w:moveFrom w:id="8" w:author="C" w:date="2024-05-06T00:00:00Z">)" +
                       run("", "<w:t>moved</w:t>") +
                       R"(</w:moveFrom><w:moveFromRangeEnd w:id="7"/>)") +
         paragraph("", R"(<w:moveToRangeStart w:id="9" w:author="C" w:name="m1"/>)"
                       R"(<w:moveTo w:id="10" w:author="C" w:date="2024-05-06T00:00:00Z">)" +
                           run("<w:i/>", R"(<w:t>moved</w:t><w:br w:type="page"/>)") +
                           R"(</w:moveTo><w:moveToRangeEnd w:id="9"/>)")},
};

// Equations: display and inline, with and without a plain text, in a
// comment range, between runs whose boundaries they end, before a page
// break (which is then not the paragraph's leading one).
constexpr std::string_view MATH =
    R"(xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math")";
// Each equation element carries the m namespace declaration from MATH itself, including the empty
// self-closing oMath in the second paragraph.
const Case EQUATION_CASES[] = {
    {"equations",
     paragraph("", run("", "<w:t>a</w:t>") + "<m:oMath " + std::string(MATH) +
                       "><m:r><m:t>x+1</m:t></m:r></m:oMath>" + run("", "<w:t>b</w:t>")) +
         paragraph("", R"(<w:commentRangeStart w:id="5"/><m:oMathPara )" + std::string(MATH) +
                           "><m:oMath><m:r><m:t>y</m:t></m:r></m:oMath></m:oMathPara>" +
                           R"(<m:oMath )" + std::string(MATH) + "/>" +
                           R"(<w:commentRangeEnd w:id="5"/>)") +
         paragraph("", "<m:oMath " + std::string(MATH) + "><m:r><m:t>z</m:t></m:r></m:oMath>" +
                           run("", R"(<w:br w:type="page"/><w:t>c</w:t>)"))},
};

TEST(RecordContent, RunsMarkedOtherwiseSeedFromTheirRecords) {
    // The three lists are copied into one vector so a single loop covers them; each copy owns its
    // std::string body.
    std::vector<Case> cases(std::begin(MARKED_RUN_CASES), std::end(MARKED_RUN_CASES));
    cases.insert(cases.end(), std::begin(TRACKED_RUN_CASES), std::end(TRACKED_RUN_CASES));
    cases.insert(cases.end(), std::begin(EQUATION_CASES), std::end(EQUATION_CASES));
    for (const Case& row : cases) {
        auto document = read_case(row);
        ASSERT_TRUE(document) << row.name;
        // record_content_flags runs on every paragraph record. An empty element_values means no
        // element of the paragraph was handed over as a JSON value.
        expect_paragraph_records(
            *document, row.name, [&](const docx_parse::Paragraph& paragraph, std::size_t i) {
                seed::ContentFlags flags;
                // Fresh flags and vectors for each paragraph, so one block's results never count
                // for the next; run_changes and fields are filled but not checked here.
                std::vector<seed::JsonValue> element_values, run_changes;
                std::vector<seed::KeptField> fields;
                seed::record_content_flags(paragraph, flags, element_values, run_changes, fields);
                EXPECT_TRUE(element_values.empty()) << row.name << " block " << i;
            });
        seed_test::expect_same_seeding(*document, row.name);

        // The boundaries kept short reach the editing document as their
        // JSON form would.
        auto seeded = seed::seed_envelope(seed_envelope_of(*document), nullptr);
        ASSERT_TRUE(seeded) << row.name;
        // Only embedded items with non-empty run boundaries are compared; all other items are
        // skipped.
        for (seed::SeedStory& story : seeded->session.stories)
            for (seed::SeedItem& item : story.items) {
                seed::EmbeddedRecord* embed = item.embed();
                if (!embed || embed->run_boundaries.empty()) continue;
                // Two routes to one CRDT value: the boundaries written as JSON and then converted,
                // and the boundaries converted directly.
                auto from_json =
                    seed::json_to_crdt_value(seed::run_boundaries_json(embed->run_boundaries));
                auto value = seed::run_boundaries_value(embed->run_boundaries);
                // A failed conversion ends the test before either result is dereferenced;
                // otherwise both must be equal.
                ASSERT_TRUE(from_json && value) << row.name;
                EXPECT_TRUE(*value == *from_json) << row.name;
            }
    }
}

// Fields of such runs are seeded from their records too: their own text
// written by their codec (numbers in form data, a field running on past its
// paragraph), fonts and property changes of their runs and of their
// characters' runs, breaks in their code and result, a comment range around
// them.
const Case FIELD_CASES[] = {
    {"simple fields",
     paragraph("", run("", "<w:t>p</w:t>") + R"(<w:fldSimple w:instr=" PAGE " w:dirty="1">)" +
                       run(R"(<w:rFonts w:ascii="Field Font"/>)",
                           R"(<w:t>3</w:t><w:br w:type="column"/><w:t>4</w:t>)") +
                       "</w:fldSimple>" + R"(<w:fldSimple w:instr="NUMPAGES" w:fldLock="1"/>)" +
                       run("", "<w:t>q</w:t>")) +
         paragraph("", R"(<w:commentRangeStart w:id="5"/><w:fldSimple w:instr="SEQ x">)" +
                           run(R"(<w:rPrChange w:id="3" w:author="A"><w:rPr>)"
                               R"(<w:rFonts w:ascii="Old Field Font"/></w:rPr></w:rPrChange>)",
                               R"(<w:t>1</w:t><w:sym w:font="Symbol" w:char="F020"/>)") +
                           R"(</w:fldSimple><w:commentRangeEnd w:id="5"/>)")},
    {"complex fields",
     paragraph("", run(R"(<w:rFonts w:ascii="Begin Font"/>)",
                       R"(<w:fldChar w:fldCharType="begin" w:dirty="1"/>)") +
                       run("", R"(<w:instrText> REF a </w:instrText><w:br w:type="page"/>)") +
                       run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                       run("<w:i/>", R"(<w:t>x</w:t><w:tab/><w:br w:type="page"/><w:t>y</w:t>)") +
                       run("", R"(<w:fldChar w:fldCharType="end"/>)")) +
         paragraph("", run("<w:b/>", R"(<w:fldChar w:fldCharType="begin" w:fldLock="1"/>)") +
                           run("", "<w:instrText>DATE</w:instrText>") +
                           run("", R"(<w:fldChar w:fldCharType="end"/>)") +
                           run("", "<w:t>z</w:t>")) +
         paragraph("", run("", R"(<w:fldChar w:fldCharType="begin"><w:ffData>)"
                               R"(<w:name w:val="Check1"/><w:enabled/><w:checkBox>)"
                               R"(<w:size w:val="21"/><w:default w:val="1"/></w:checkBox>)"
                               R"(</w:ffData></w:fldChar>)") +
                           run("", "<w:instrText> FORMCHECKBOX </w:instrText>") +
                           run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                           run("", R"(<w:fldChar w:fldCharType="end"/>)"))},
    {"a field running on past its paragraph",
     paragraph("", run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                       run("", "<w:instrText> TOC </w:instrText>") +
                       run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                       run("", "<w:t>first</w:t>")) +
         paragraph("", run("", "<w:t>second</w:t>") +
                           run("", R"(<w:fldChar w:fldCharType="end"/>)"))},
    {"fields showing links and fields apart",
     paragraph("", run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                       run("", R"(<w:instrText> TOC \o "1-3" </w:instrText>)") +
                       run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                       R"(<w:hyperlink w:anchor="_Toc1">)" +
                       run(R"(<w:rFonts w:ascii="Entry Font"/>)", "<w:t>Entry</w:t><w:tab/>") +
                       R"(<w:fldSimple w:instr=" PAGEREF _Toc1 ">)" + run("", "<w:t>3</w:t>") +
                       "</w:fldSimple></w:hyperlink>" + run("<w:i/>", "<w:t>shown</w:t>") +
                       R"(<w:fldSimple w:instr=" SEQ x ">)" +
                       run("", R"(<w:t>1</w:t><w:br w:type="page"/>)") + "</w:fldSimple>" +
                       R"(<w:hyperlink r:id="rId7">)" + run("", "<w:t>site</w:t>") +
                       "</w:hyperlink>" + run("", R"(<w:fldChar w:fldCharType="end"/>)") +
                       run("", "<w:t>after</w:t>")) +
         paragraph("", run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                           run("", "<w:instrText> 12 </w:instrText>") +
                           run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                           R"(<w:hyperlink w:anchor="x">)" + run("", "<w:t>n</w:t>") +
                           "</w:hyperlink>" + run("", R"(<w:fldChar w:fldCharType="end"/>)"))},
    {"kept markup in a field's result",
     paragraph("", run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                       run("", "<w:instrText> PAGE </w:instrText>") +
                       run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                       R"(<w:permStart w:id="1" w:edGrp="everyone"/>)" + run("", "<w:t>7</w:t>") +
                       R"(<w:permEnd w:id="1"/>)" +
                       run("", R"(<w:fldChar w:fldCharType="end"/>)"))},
};

TEST(RecordContent, FieldsSeedFromTheirRecords) {
    // Read with source ordinals too: a field whose parts hold some keeps the
    // text its JSON form gives without them.
    for (const bool ordinals : {false, true}) {
        // Each FIELD_CASES row is read twice, first without and then with source ordinals, and the
        // label marks the second read.
        for (const Case& row : FIELD_CASES) {
            const std::string label = std::string(row.name) + (ordinals ? " (ordinals)" : "");
            auto document =
                read_case(row, docx_parse::ReadOptions{.record_source_ordinals = ordinals});
            ASSERT_TRUE(document) << label;
            // kept sums the KeptField entries over all of a row's paragraphs.
            std::size_t kept = 0;
            expect_paragraph_records(
                *document, label, [&](const docx_parse::Paragraph& paragraph, std::size_t i) {
                    seed::ContentFlags flags;
                    std::vector<seed::JsonValue> element_values, run_changes;
                    std::vector<seed::KeptField> fields;
                    seed::record_content_flags(paragraph, flags, element_values, run_changes,
                                               fields);
                    // As in the earlier tests, no element may be handed over as a JSON value.
                    EXPECT_TRUE(element_values.empty()) << label << " block " << i;
                    kept += fields.size();
                });
            // A row whose paragraphs kept no field at all would not exercise field records, so it
            // fails here.
            EXPECT_NE(kept, 0u) << label;
            seed_test::expect_same_seeding(*document, label);
        }
    }
}

// A w:sdt with the given sdtPr contents around content. The same wrapper serves as a block control
// around paragraphs and as an inline control inside a paragraph.
std::string inline_control(std::string_view properties, std::string_view content) {
    return "<w:sdt><w:sdtPr>" + std::string(properties) + "</w:sdtPr><w:sdtContent>" +
           std::string(content) + "</w:sdtContent></w:sdt>";
}

// Inline controls are seeded from their records: their runs (breaks among
// the items, property changes, fonts in them and in the control's own run
// properties), links of runs, fields of either kind with breaks in code and
// result, equations, bookmarks, kept markup and drawing markup, controls
// nested in them, a control in a comment range.
const Case CONTROL_CASES[] = {
    {"runs with breaks and property changes",
     paragraph("", run("", "<w:t>a</w:t>") +
                       inline_control(R"(<w:alias w:val="c"/><w:tag w:val="t"/><w:id w:val="7"/>)"
                                      R"(<w:rPr><w:rFonts w:ascii="Control Font"/></w:rPr>)",
                                      run("<w:i/>", R"(<w:t>in</w:t><w:br w:type="column"/>)"
                                                    R"(<w:tab/><w:t>x</w:t>)") +
                                          run("<w:b/>" R"(<w:rPrChange w:id="4" w:author="A">)"
                                              R"(<w:rPr><w:rFonts w:ascii="Old Font"/></w:rPr>)"
                                              "</w:rPrChange>",
                                              R"(<w:t>y</w:t><w:br w:type="page"/>)")) +
                       run("", "<w:t>b</w:t>"))},
    {"links, fields and equations",
     paragraph("Heading1",
               inline_control(
                   R"(<w:showingPlcHdr/>)",
                   R"(<w:hyperlink w:anchor="top" w:tooltip="tip">)" +
                       run(R"(<w:rStyle w:val="Hyperlink"/>)", "<w:t>go</w:t>") +
                       run("", R"(<w:br w:type="page"/><w:t>on</w:t>)") + "</w:hyperlink>" +
                       R"(<w:fldSimple w:instr=" PAGE ">)" +
                       run(R"(<w:rFonts w:ascii="Field Font"/>)",
                           R"(<w:t>3</w:t><w:br w:type="column"/>)") +
                       "</w:fldSimple>" + run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                       run("", R"(<w:instrText> DATE </w:instrText><w:br w:type="page"/>)") +
                       run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                       run("<w:i/>", "<w:t>today</w:t>") +
                       run("", R"(<w:fldChar w:fldCharType="end"/>)") + "<m:oMath " +
                       std::string(MATH) + "><m:r><m:t>x</m:t></m:r></m:oMath>" +
                       run("", "<w:t>after</w:t>")))},
    {"nested controls, bookmarks and kept markup",
     paragraph("", R"(<w:commentRangeStart w:id="5"/>)" +
                       inline_control(
                           R"(<w:alias w:val="outer"/>)",
                           R"(<w:bookmarkStart w:id="1" w:name="m"/>)" + run("", "<w:t>o</w:t>") +
                               R"(<w:permStart w:id="1" w:edGrp="everyone"/>)" +
                               inline_control(R"(<w:alias w:val="inner"/>)",
                                              run("", R"(<w:t>i</w:t><w:br w:type="page"/>)") +
                                                  run("", "<w:pict/>")) +
                               R"(<w:permEnd w:id="1"/><w:bookmarkEnd w:id="1"/>)" +
                               run("", R"(<w:br w:type="column"/><w:t>p</w:t>)")) +
                       R"(<w:commentRangeEnd w:id="5"/>)" + run("", "<w:t>z</w:t>")) +
         paragraph("", inline_control("", "") + inline_control("", run("", "")))},
};

// Links holding fields beside their runs (as a table of contents' entries
// do) are seeded from their records too: runs with breaks and property
// changes, fields of either kind, equations, bookmarks and kept markup in
// their structured list, in a comment range.
const Case STRUCTURED_LINK_CASES[] = {
    {"a contents entry",
     paragraph("Heading1",
               R"(<w:hyperlink w:anchor="_Toc1" w:history="1">)" +
                   run(R"(<w:rStyle w:val="Hyperlink"/>)", "<w:t>Chapter</w:t><w:tab/>") +
                   run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                   run("", "<w:instrText> PAGEREF _Toc1 \\h </w:instrText>") +
                   run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                   run(R"(<w:rFonts w:ascii="Page Font"/>)", "<w:t>4</w:t>") +
                   run("", R"(<w:fldChar w:fldCharType="end"/>)") + "</w:hyperlink>" +
                   run("", "<w:t>after</w:t>"))},
    {"fields, equations and markup among broken runs",
     paragraph("", run("", "<w:t>a</w:t>") + R"(<w:commentRangeStart w:id="5"/>)" +
                       R"(<w:hyperlink r:id="rId7" w:tooltip="tip">)" +
                       run("<w:b/>" R"(<w:rPrChange w:id="4" w:author="A"><w:rPr>)"
                           R"(<w:rFonts w:ascii="Old Link Font"/></w:rPr></w:rPrChange>)",
                           R"(<w:t>x</w:t><w:br w:type="page"/><w:t>y</w:t>)") +
                       R"(<w:bookmarkStart w:id="1" w:name="m"/>)" +
                       R"(<w:fldSimple w:instr=" PAGE ">)" +
                       run("", R"(<w:t>2</w:t><w:br w:type="column"/>)") +
                       R"(</w:fldSimple><w:bookmarkEnd w:id="1"/>)" +
                       R"(<w:permStart w:id="2" w:edGrp="everyone"/>)" + "<m:oMath " +
                       std::string(MATH) + "><m:r><m:t>z</m:t></m:r></m:oMath>" +
                       R"(<w:permEnd w:id="2"/>)" +
                       run("", R"(<w:br w:type="column"/><w:t>w</w:t>)") + "</w:hyperlink>" +
                       R"(<w:commentRangeEnd w:id="5"/>)" + run("", "<w:t>b</w:t>"))},
};

// Tracked changes holding fields beside their runs and links are seeded
// from their records too: each field makes one item carrying the change's
// mark (its fonts, property changes and moves count as well), equations
// make no items, links of fields do; a change in a comment range, kept
// markup and bookmarks among them.
const Case TRACKED_FIELD_CASES[] = {
    {"insertions and deletions of fields",
     paragraph("", run("", "<w:t>a</w:t>") + R"(<w:commentRangeStart w:id="5"/>)" +
                       R"(<w:ins w:id="11" w:author="A" w:date="2026-01-01T00:00:00Z">)" +
                       run("<w:i/>", R"(<w:t>x</w:t><w:br w:type="page"/>)") +
                       R"(<w:fldSimple w:instr=" PAGE ">)" +
                       run(R"(<w:rFonts w:ascii="Inserted Field Font"/>)"
                           R"(<w:rPrChange w:id="3" w:author="A"><w:rPr/></w:rPrChange>)",
                           R"(<w:t>1</w:t><w:br w:type="column"/>)") +
                       R"(</w:fldSimple><w:bookmarkStart w:id="1" w:name="m"/>)" +
                       R"(<w:hyperlink w:anchor="m">)" + run("", "<w:t>go</w:t>") +
                       R"(<w:fldSimple w:instr=" PAGEREF m ">)" + run("", "<w:t>2</w:t>") +
                       "</w:fldSimple></w:hyperlink>" + R"(<w:hyperlink w:anchor="n">)" +
                       run("", R"(<w:t>plain</w:t><w:br w:type="page"/>)") + "</w:hyperlink>" +
                       run("", R"(<w:br w:type="column"/><w:t>y</w:t>)") +
                       R"(<w:bookmarkEnd w:id="1"/></w:ins><w:commentRangeEnd w:id="5"/>)" +
                       R"(<w:del w:id="12" w:author="B">)"
                       R"(<w:permStart w:id="2" w:edGrp="everyone"/>)" +
                       R"(<w:fldSimple w:instr="NUMPAGES">)" + run("", "<w:delText>9</w:delText>") +
                       R"(</w:fldSimple><m:oMath )" + std::string(MATH) +
                       "><m:r><m:t>q</m:t></m:r></m:oMath>" + run("", "<w:pict/>") +
                       R"(<w:permEnd w:id="2"/></w:del>)" + run("", "<w:t>b</w:t>"))},
    {"a field begun in one insertion and ended in another, with and without a result",
     paragraph("", R"(<w:ins w:id="15" w:author="E">)" +
                       run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                       run("", "<w:instrText>PAGE</w:instrText>") +
                       run("", R"(<w:fldChar w:fldCharType="separate"/>)") + "</w:ins>" +
                       run("", "<w:t>1</w:t>") + R"(<w:ins w:id="16" w:author="E">)" +
                       run("", R"(<w:fldChar w:fldCharType="end"/>)") + "</w:ins>" +
                       R"(<w:ins w:id="17" w:author="E">)" +
                       run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                       run("", "<w:instrText>PAGE</w:instrText>") +
                       run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                       run("", R"(<w:t>4</w:t><w:br w:type="page"/>)") + "</w:ins>" +
                       R"(<w:ins w:id="18" w:author="E">)" +
                       run("", R"(<w:fldChar w:fldCharType="end"/>)") + "</w:ins>")},
    {"a control in an insertion",
     paragraph("", R"(<w:ins w:id="13" w:author="C">)" + run("", "<w:t>i</w:t>") +
                       inline_control(
                           R"(<w:rPr><w:rFonts w:ascii="Tracked Control Font"/></w:rPr>)",
                           run(R"(<w:rPrChange w:id="6" w:author="C"><w:rPr>)"
                               R"(<w:rFonts w:ascii="Old Control Font"/></w:rPr></w:rPrChange>)",
                               R"(<w:t>c</w:t><w:br w:type="page"/><w:pict/>)") +
                               R"(<w:fldSimple w:instr=" PAGE ">)" +
                               run(R"(<w:rFonts w:ascii="Control Field Font"/>)", "<w:t>5</w:t>") +
                               "</w:fldSimple>") +
                       R"(<w:fldSimple w:instr=" SEQ y ">)" + run("", "<w:t>6</w:t>") +
                       "</w:fldSimple>" + R"(<w:hyperlink w:anchor="m">)" +
                       run("", "<w:t>go</w:t>") + R"(<w:fldSimple w:instr=" PAGEREF m ">)" +
                       run("", "<w:t>7</w:t>") + "</w:fldSimple></w:hyperlink></w:ins>")},
    {"controls in a deletion, naming fonts in their runs",
     paragraph("", R"(<w:del w:id="14" w:author="D">)" +
                       inline_control(
                           "",
                           run(R"(<w:rFonts w:ascii="Deleted Run Font"/>)",
                               "<w:delText>r</w:delText>") +
                               R"(<w:hyperlink w:anchor="m">)" +
                               run(R"(<w:rFonts w:ascii="Deleted Link Font"/>)",
                                   "<w:delText>l</w:delText>") +
                               "</w:hyperlink>" +
                               inline_control(R"(<w:rPr><w:rFonts w:ascii="Inner Font"/></w:rPr>)",
                                              run(R"(<w:rFonts w:ascii="Inner Run Font"/>)",
                                                  "<w:delText>i</w:delText>"))) +
                       R"(<w:fldSimple w:instr=" PAGE ">)" + run("", "<w:t>8</w:t>") +
                       "</w:fldSimple></w:del>")},
};

TEST(RecordContent, ControlsLinksAndChangesOfFieldsSeedFromTheirRecords) {
    // The control, structured link and tracked field rows share one loop; each row is read without
    // and with source ordinals.
    std::vector<Case> cases(std::begin(CONTROL_CASES), std::end(CONTROL_CASES));
    cases.insert(cases.end(), std::begin(STRUCTURED_LINK_CASES), std::end(STRUCTURED_LINK_CASES));
    cases.insert(cases.end(), std::begin(TRACKED_FIELD_CASES), std::end(TRACKED_FIELD_CASES));
    for (const bool ordinals : {false, true}) {
        for (const Case& row : cases) {
            const std::string label = std::string(row.name) + (ordinals ? " (ordinals)" : "");
            auto document =
                read_case(row, docx_parse::ReadOptions{.record_source_ordinals = ordinals});
            ASSERT_TRUE(document) << label;
            expect_paragraph_records(
                *document, label, [&](const docx_parse::Paragraph& paragraph, std::size_t i) {
                    seed::ContentFlags flags;
                    std::vector<seed::JsonValue> element_values, run_changes;
                    std::vector<seed::KeptField> fields;
                    seed::record_content_flags(paragraph, flags, element_values, run_changes,
                                               fields);
                    // Every paragraph record of these rows must leave element_values empty,
                    // ordinals or not.
                    EXPECT_TRUE(element_values.empty()) << label << " block " << i;
                });
            seed_test::expect_same_seeding(*document, label);
        }
    }
}

// Content controls' properties are seeded from their records, for block
// and inline controls alike: the copied keys, a shown placeholder, list
// items and a data binding kept as text (an empty list too), the font of
// their run properties, markup they do not read.
const Case CONTROL_PROPERTY_CASES[] = {
    {"plain text, locked, placeholder shown",
     R"(<w:id w:val="-7"/><w:alias w:val="A"/><w:tag w:val="t"/>)"
     R"(<w:lock w:val="sdtContentLocked"/><w:placeholder><w:docPart w:val="Default"/>)"
     R"(</w:placeholder><w:showingPlcHdr/><w:text w:multiLine="1"/>)"},
    {"drop-down with list items and a font",
     R"(<w:rPr><w:rFonts w:ascii="List Font" w:eastAsia="East Font"/><w:b/></w:rPr>)"
     R"(<w:dropDownList w:lastValue="2"><w:listItem w:displayText="One" w:value="1"/>)"
     R"(<w:listItem w:value="2"/></w:dropDownList>)"},
    {"a date bound to data",
     R"(<w:dataBinding w:prefixMappings="xmlns:ns0='urn:x'" w:xpath="/ns0:r[1]/ns0:d[1]")"
     R"( w:storeItemID="{1}"/><w:date w:fullDate="2024-01-02T00:00:00Z">)"
     R"(<w:dateFormat w:val="d/M/yyyy"/><w:lid w:val="en-GB"/>)"
     R"(<w:storeMappedDataAs w:val="dateTime"/><w:calendar w:val="gregorian"/></w:date>)"},
    {"a checkbox, an empty list and unread markup",
     R"(<w14:checkbox><w14:checked w14:val="1"/>)"
     R"(<w14:checkedState w14:val="2612" w14:font="MS Gothic"/></w14:checkbox>)"
     R"(<w:comboBox/><w:temporary/><w:unread w:val="x"/>)"},
};

TEST(RecordContent, ControlPropertiesSeedFromTheirRecords) {
    for (const Case& row : CONTROL_PROPERTY_CASES) {
        // Each property set is used three times: as a block control holding a paragraph, as an
        // inline control inside a paragraph, and as a block control with no content.
        const Case body{row.name,
                        inline_control(row.body, paragraph("", run("", "<w:t>block</w:t>"))) +
                            paragraph("", inline_control(row.body, run("", "<w:t>in</w:t>"))) +
                            inline_control(row.body, "")};
        auto document = read_case(body);
        ASSERT_TRUE(document) << row.name;
        std::set<std::string> fonts;
        seed::BlockSource source(document->document.content, fonts);
        // The three blocks stand at the top level in that order, so BlockSource must report
        // exactly three.
        ASSERT_EQ(source.size(), 3u) << row.name;
        // Both block controls, at 0 and 2, must give a control record, the empty one included; the
        // paragraph at 1 is not asked for one.
        EXPECT_NE(source.control_record(0), nullptr) << row.name;
        EXPECT_NE(source.control_record(2), nullptr) << row.name;
        seed_test::expect_same_seeding(*document, row.name);
    }
}

// The w and r namespace declarations, each with a leading space, for the root element of each
// header, footer and notes part.
constexpr std::string_view W_NAMESPACES =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// One relationship of the given kind from the officeDocument relationship namespace. No TargetMode
// is written, so each target is a part inside the package.
std::string relationship(std::string_view id, std::string_view kind, std::string_view target) {
    return R"(<Relationship Id=")" + std::string(id) + R"(" Target=")" + std::string(target) +
           R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/)" +
           std::string(kind) + R"("/>)";
}

// The root of a notes part, with the namespaces and entries inside: kind footnote gives
// w:footnotes.
std::string notes(std::string_view kind, std::string_view entries) {
    return "<w:" + std::string(kind) + "s" + std::string(W_NAMESPACES) + ">" +
           std::string(entries) + "</w:" + std::string(kind) + "s>";
}

// One note element of the given kind and w:id around its blocks.
std::string note(std::string_view kind, std::string_view id, std::string_view blocks) {
    return "<w:" + std::string(kind) + R"( w:id=")" + std::string(id) + R"(">)" +
           std::string(blocks) + "</w:" + std::string(kind) + ">";
}

// Headers, footers and notes hand their blocks over as records too: text,
// links, fields, tables and controls in them; an empty header; a note whose
// repeated ID leaves it unseeded, whose fonts still count.
TEST(RecordContent, StoriesBesideTheBodySeedAsTheirJsonForm) {
    // Styles, two headers, one footer, and the footnotes and endnotes parts as rId1 to rId6; the
    // header and footer IDs become the hf: story names checked below.
    const std::string relationships =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
        relationship("rId1", "styles", "styles.xml") +
        relationship("rId2", "header", "header1.xml") +
        relationship("rId3", "header", "header2.xml") +
        relationship("rId4", "footer", "footer1.xml") +
        relationship("rId5", "footnotes", "footnotes.xml") +
        relationship("rId6", "endnotes", "endnotes.xml") + "</Relationships>";
    // The body's final section: rId2 as the default header, rId3 as the first-page header and rId4
    // as the default footer.
    const std::string section =
        R"(<w:sectPr><w:headerReference w:type="default" r:id="rId2"/>)"
        R"(<w:headerReference w:type="first" r:id="rId3"/>)"
        R"(<w:footerReference w:type="default" r:id="rId4"/></w:sectPr>)";
    // A text run, then references to footnote 1 and endnote 1, then the section.
    const std::string body =
        paragraph("", run("", "<w:t>body</w:t>") +
                          run("", R"(<w:footnoteReference w:id="1"/>)") +
                          run("", R"(<w:endnoteReference w:id="1"/>)")) +
        section;
    // A Heading1 paragraph with a font, a tab and a link, then the FIELD block, then a two-cell
    // table whose second cell holds a block control, then a closing empty paragraph.
    const std::string header =
        "<w:hdr" + std::string(W_NAMESPACES) + ">" +
        paragraph("Heading1", run(R"(<w:rFonts w:ascii="Verdana"/>)", "<w:t>head</w:t><w:tab/>") +
                                  R"(<w:hyperlink w:anchor="x">)" +
                                  run("", "<w:t>link</w:t>") + "</w:hyperlink>") +
        std::string(FIELD) +
        table("<w:tr>" + cell("", paragraph("", run("<w:i/>", "<w:t>cell</w:t>"))) +
              cell("", control(paragraph("", run("", "<w:t>in</w:t>")))) + "</w:tr>") +
        "<w:p/></w:hdr>";
    // Footnote 1 has a line break, footnote 2 has a table and then an empty paragraph, and
    // footnote 3 has a run naming a font that no other story names.
    const std::string footnotes = notes(
        "footnote",
        note("footnote", "1", paragraph("", run("", "<w:t>first</w:t><w:br/><w:t>note</w:t>"))) +
            note("footnote", "2",
                 table("<w:tr>" + cell("", paragraph("", run("", "<w:t>x</w:t>"))) +
                       cell("", "<w:p/>") + "</w:tr>") +
                     "<w:p/>") +
            note("footnote", "3",
                 paragraph("", run(R"(<w:rFonts w:ascii="Garamond"/>)", "<w:t>again</w:t>"))));
    // header2.xml is an empty header root, footer1.xml holds one bold paragraph, and the endnote
    // holds a block control.
    const std::string bytes = tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(body)},
        {"word/styles.xml", std::string(STYLES)},
        {"word/_rels/document.xml.rels", relationships},
        {"word/header1.xml", header},
        {"word/header2.xml", "<w:hdr" + std::string(W_NAMESPACES) + "/>"},
        {"word/footer1.xml", "<w:ftr" + std::string(W_NAMESPACES) + ">" +
                                 paragraph("", run("<w:b/>", "<w:t>foot</w:t>")) + "</w:ftr>"},
        {"word/footnotes.xml", footnotes},
        {"word/endnotes.xml",
         notes("endnote", note("endnote", "1", control(paragraph("", run("", "<w:t>e</w:t>")))))},
    });
    auto document = docx_parse::read_package(std::string_view(bytes), {}, {});
    ASSERT_TRUE(document);
    // Both headers and all three footnotes must be read before the third footnote's ID is changed.
    ASSERT_TRUE(document->headerEntries && document->headerEntries->size() == 2);
    ASSERT_TRUE(document->footnotes && document->footnotes->size() == 3);
    // The reader keeps one note of an ID; a model may still repeat one.
    (*document->footnotes)[2].id = 1;

    auto seeded = seed::seed_envelope(seed_envelope_of(*document), nullptr);
    ASSERT_TRUE(seeded);
    // Collects every seeded story's name.
    std::set<std::string> names;
    for (const seed::SeedStory& story : seeded->session.stories) names.insert(story.name);
    // Headers and footers are named hf: plus their relationship ID, and notes fn: or en: plus
    // their note ID.
    for (const char* name : {"hf:rId2", "hf:rId3", "hf:rId4", "fn:1", "fn:2", "en:1"})
        EXPECT_TRUE(names.contains(name)) << name;
    // With its ID now 1, the third footnote yields no fn:3 story.
    EXPECT_FALSE(names.contains("fn:3"));
    // The font named only in the third footnote's run still reaches known_fonts.
    EXPECT_TRUE(seeded->known_fonts.contains("Garamond"));
    // The whole document, header, footer and note stories included, then goes through
    // expect_same_seeding.
    seed_test::expect_same_seeding(*document, "stories beside the body");
}

// Runs holding drawings are seeded from their records too: pictures inline
// and floating (sizes, wraps, positions, outlines, crops, transforms), shapes
// and text boxes (their text written by the shape's codec; the fonts, property
// changes and moves of the box's runs count for the paragraph), charts,
// horizontal rules and drawing markup kept whole (its marks placed after the
// items before it), in and out of a comment range, among breaks and text.
constexpr std::string_view DRAWING_NAMESPACES =
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")"
    R"( xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape")"
    R"( xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart")";

// A w:drawing declaring DRAWING_NAMESPACES, with frame_open and frame_close around an a:graphic
// whose graphicData carries uri. frame_open opens a wp:inline or wp:anchor with its extent and
// docPr, and the uri names the kind of graphic the data holds.
std::string drawing(std::string_view frame_open, std::string_view frame_close,
                    std::string_view uri, std::string_view graphic) {
    return "<w:drawing" + std::string(DRAWING_NAMESPACES) + ">" + std::string(frame_open) +
           R"(<a:graphic><a:graphicData uri=")" + std::string(uri) + R"(">)" +
           std::string(graphic) + "</a:graphicData></a:graphic>" + std::string(frame_close) +
           "</w:drawing>";
}

// graphicData URIs for pictures, word-processing shapes and charts, one for each kind of drawing
// built below.
constexpr std::string_view PICTURE_URI = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr std::string_view SHAPE_URI =
    "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
constexpr std::string_view CHART_URI = "http://schemas.openxmlformats.org/drawingml/2006/chart";

// A picture with an embedded image relationship rId20 and a source crop from the top and the left.
// shape_properties fills spPr, so each picture sets its own transform, geometry and outline.
std::string picture(std::string_view shape_properties) {
    return R"(<pic:pic><pic:nvPicPr><pic:cNvPr id="1" name="p"/><pic:cNvPicPr/></pic:nvPicPr>)"
           R"(<pic:blipFill><a:blip r:embed="rId20"/><a:srcRect t="1000" l="2500"/></pic:blipFill>)"
           "<pic:spPr>" +
           std::string(shape_properties) + "</pic:spPr></pic:pic>";
}

// An inline picture of 914400 by 457200 EMUs, one inch by half an inch. It has a left effect
// extent, a description and title, a rotation of 5400000 sixty-thousandths of a degree (90
// degrees), a horizontal flip, an ellipse and a dotted outline 12700 EMUs wide.
const std::string INLINE_PICTURE = drawing(
    R"(<wp:inline><wp:extent cx="914400" cy="457200"/>)"
    R"(<wp:effectExtent l="9525" t="0" r="0" b="0"/>)"
    R"(<wp:docPr id="1" name="Pic" descr="a picture" title="T"/>)",
    "</wp:inline>", PICTURE_URI,
    picture(R"(<a:xfrm rot="5400000" flipH="1"/><a:prstGeom prst="ellipse"/>)"
            R"(<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"
            R"(<a:prstDash val="sysDot"/></a:ln>)"));

// A floating picture right-aligned within the column, 12700 EMUs down from the paragraph, with
// square wrapping on both sides, a 1828800 by 914400 extent and only a rotation in its transform.
const std::string FLOATING_PICTURE = drawing(
    R"(<wp:anchor distT="0" distB="0" distL="114300" distR="114300" simplePos="0")"
    R"( relativeHeight="5" behindDoc="0" locked="0" layoutInCell="1" allowOverlap="1">)"
    R"(<wp:simplePos x="0" y="0"/><wp:positionH relativeFrom="column"><wp:align>right</wp:align>)"
    R"(</wp:positionH><wp:positionV relativeFrom="paragraph"><wp:posOffset>12700</wp:posOffset>)"
    R"(</wp:positionV><wp:extent cx="1828800" cy="914400"/><wp:wrapSquare wrapText="bothSides"/>)"
    R"(<wp:docPr id="2" name="Float"/>)",
    "</wp:anchor>", PICTURE_URI, picture(R"(<a:xfrm rot="1234567"/>)"));

// An inline shape with a text box whose paragraph is built with the same helpers as body text. It
// holds a run with a font and a run property change naming another font, then a moveTo run; bodyPr
// sets an inset and a centered anchor.
const std::string TEXT_BOX = drawing(
    R"(<wp:inline><wp:extent cx="1828800" cy="457200"/><wp:docPr id="3" name="Box"/>)",
    "</wp:inline>", SHAPE_URI,
    R"(<wps:wsp><wps:spPr><a:prstGeom prst="roundRect"/></wps:spPr><wps:txbx><w:txbxContent>)" +
        paragraph("", run(R"(<w:rFonts w:ascii="Box Font"/><w:rPrChange w:id="30" w:author="X">)"
                          R"(<w:rPr><w:rFonts w:ascii="Old Box Font"/></w:rPr></w:rPrChange>)",
                          "<w:t>boxed</w:t>") +
                          R"(<w:moveTo w:id="31" w:author="X">)" + run("", "<w:t>moved</w:t>") +
                          "</w:moveTo>") +
        R"(</w:txbxContent></wps:txbx><wps:bodyPr lIns="91440" anchor="ctr"/></wps:wsp>)");

// A shape with no text box: a rotation, an ellipse, a solid fill with an alpha, and an empty
// bodyPr.
const std::string PLAIN_SHAPE = drawing(
    R"(<wp:inline><wp:extent cx="300000" cy="150000"/><wp:docPr id="4" name="Oval"/>)",
    "</wp:inline>", SHAPE_URI,
    R"(<wps:wsp><wps:spPr><a:xfrm rot="60000"/><a:prstGeom prst="ellipse"/>)"
    R"(<a:solidFill><a:srgbClr val="00FF00"><a:alpha val="50000"/></a:srgbClr></a:solidFill>)"
    R"(</wps:spPr><wps:bodyPr/></wps:wsp>)");

// An inline chart that refers through rId9 to the chart part that read_drawing_case adds.
const std::string CHART = drawing(
    R"(<wp:inline><wp:extent cx="4572000" cy="2743200"/><wp:docPr id="5" name="Chart"/>)",
    "</wp:inline>", CHART_URI, R"(<c:chart r:id="rId9"/>)");

// The chart part behind rId9: one bar series whose value cache holds two points, 1.5 and 3.
constexpr std::string_view CHART_PART =
    R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart">)"
    R"(<c:chart><c:plotArea><c:barChart><c:ser><c:idx val="0"/><c:val><c:numRef><c:numCache>)"
    R"(<c:ptCount val="2"/><c:pt idx="0"><c:v>1.5</c:v></c:pt><c:pt idx="1"><c:v>3</c:v></c:pt>)"
    R"(</c:numCache></c:numRef></c:val></c:ser></c:barChart></c:plotArea></c:chart>)"
    R"(</c:chartSpace>)";

// A VML pict holding a rect marked as a horizontal rule by its o:hr and o:hrstd attributes,
// centered, filled and unstroked; it declares its own v and o namespaces.
constexpr std::string_view HORIZONTAL_RULE =
    R"(<w:pict xmlns:v="urn:schemas-microsoft-com:vml")"
    R"( xmlns:o="urn:schemas-microsoft-com:office:office">)"
    R"(<v:rect style="width:0;height:1.5pt" o:hralign="center" o:hrstd="t" o:hr="t")"
    R"( fillcolor="#a0a0a0" stroked="f"/></w:pict>)";

// Rows: inline and floating pictures beside text and a page break, one inside comment range 5;
// text boxes and plain shapes, both orders inside range 6; a chart after text and a chart alone; a
// rule between texts, and bare pict and object elements around a column break inside a range;
// drawings in a link, in an insertion with a chart and a linked shape, and a text box in a
// deletion; drawings in a simple field's content and in a complex field's code and result.
const Case DRAWING_CASES[] = {
    {"pictures",
     paragraph("", run("", "<w:t>a</w:t>") + run("<w:b/>", INLINE_PICTURE) +
                       run("", "<w:t>b</w:t>" + FLOATING_PICTURE + R"(<w:br w:type="page"/>)")) +
         paragraph("", R"(<w:commentRangeStart w:id="5"/>)" +
                           run("<w:i/>", "<w:t>in</w:t>" + INLINE_PICTURE + "<w:t>range</w:t>") +
                           R"(<w:commentRangeEnd w:id="5"/>)")},
    {"shapes and text boxes",
     paragraph("", run("", TEXT_BOX) + run("", "<w:t>x</w:t>" + PLAIN_SHAPE)) +
         paragraph("", R"(<w:commentRangeStart w:id="6"/>)" + run("", PLAIN_SHAPE + TEXT_BOX) +
                           R"(<w:commentRangeEnd w:id="6"/>)")},
    {"charts", paragraph("", run("", "<w:t>c</w:t>" + CHART) + run("", CHART))},
    {"rules and drawing markup kept whole",
     paragraph("", run("", "<w:t>r</w:t>" + std::string(HORIZONTAL_RULE) + "<w:t>s</w:t>") +
                       run("", "<w:t>t</w:t>")) +
         paragraph("", R"(<w:commentRangeStart w:id="5"/>)" +
                           run("", R"(<w:t>y</w:t><w:br w:type="column"/><w:pict/><w:t>z</w:t>)"
                                   "<w:object/>") +
                           run("<w:b/>", "<w:t>after</w:t>") + R"(<w:commentRangeEnd w:id="5"/>)")},
    {"drawings in links and tracked changes",
     paragraph("", R"(<w:commentRangeStart w:id="5"/><w:hyperlink w:anchor="x">)" +
                       run("<w:i/>", INLINE_PICTURE + "<w:t>l</w:t><w:pict/>") +
                       run("", TEXT_BOX) + R"(</w:hyperlink><w:commentRangeEnd w:id="5"/>)" +
                       run("", "<w:t>after</w:t>" + PLAIN_SHAPE)) +
         paragraph("", R"(<w:commentRangeStart w:id="6"/><w:ins w:id="50" w:author="I">)" +
                           run("<w:b/>", FLOATING_PICTURE + R"(<w:br w:type="page"/>)" + CHART) +
                           R"(<w:hyperlink r:id="rId7">)" + run("", PLAIN_SHAPE + "<w:object/>") +
                           R"(</w:hyperlink></w:ins><w:commentRangeEnd w:id="6"/>)" +
                           R"(<w:del w:id="51" w:author="D">)" +
                           run("", TEXT_BOX + "<w:delText>x</w:delText>") + "</w:del>")},
    {"fields showing drawings",
     paragraph("", R"(<w:fldSimple w:instr=" INCLUDEPICTURE x ">)" +
                       run("", "<w:t>p</w:t>" + INLINE_PICTURE +
                                   R"(<w:br w:type="page"/><w:pict/>)") +
                       "</w:fldSimple>" + run("", "<w:t>q</w:t>")) +
         paragraph("", run("", R"(<w:fldChar w:fldCharType="begin"/>)") +
                           run("", "<w:instrText> QUOTE </w:instrText>" + PLAIN_SHAPE) +
                           run("", R"(<w:fldChar w:fldCharType="separate"/>)") +
                           run("", TEXT_BOX + "<w:object/>") +
                           run("", R"(<w:fldChar w:fldCharType="end"/>)"))},
};

// Like read_case, with the chart relationship rId9 and its chart part added, but without the
// numbering or ordinals options; the options are left at their defaults.
auto read_drawing_case(const Case& row) {
    const std::string relationships =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)" +
        relationship("rId1", "styles", "styles.xml") +
        relationship("rId8", "comments", "comments.xml") +
        relationship("rId9", "chart", "charts/chart1.xml") +
        R"(<Relationship Id="rId7" Target="https://example.com/" TargetMode="External" )"
        R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink"/>)"
        "</Relationships>";
    const std::string bytes = tdx_test::make_docx({
        {"word/document.xml", tdx_test::document_xml(row.body)},
        {"word/styles.xml", std::string(STYLES)},
        {"word/_rels/document.xml.rels", relationships},
        {"word/comments.xml", std::string(COMMENTS)},
        {"word/charts/chart1.xml", std::string(CHART_PART)},
    });
    return docx_parse::read_package(std::string_view(bytes), {}, {});
}

TEST(RecordContent, RunsHoldingDrawingsSeedFromTheirRecords) {
    for (const Case& row : DRAWING_CASES) {
        auto document = read_drawing_case(row);
        ASSERT_TRUE(document) << row.name;
        // drawings counts, across all of a row's paragraphs, the run contents that are none of the
        // four kinds excluded below.
        std::size_t drawings = 0;
        expect_paragraph_records(
            *document, row.name, [&](const docx_parse::Paragraph& paragraph, std::size_t i) {
                seed::ContentFlags flags;
                std::vector<seed::JsonValue> element_values, run_changes;
                std::vector<seed::KeptField> fields;
                seed::record_content_flags(paragraph, flags, element_values, run_changes, fields);
                EXPECT_TRUE(element_values.empty()) << row.name << " block " << i;
                // Each run content adds one unless it is text, a break, a field character or
                // instruction text, so pictures, shapes, charts, kept drawing markup and any other
                // content kind all count.
                auto count = [&](const docx_parse::Run& run) {
                    for (const auto& content : run.content)
                        drawings += !std::holds_alternative<docx_parse::RunText>(content) &&
                                    !std::holds_alternative<docx_parse::RunBreak>(content) &&
                                    !std::holds_alternative<docx_parse::FieldChar>(content) &&
                                    !std::holds_alternative<docx_parse::InstrText>(content);
                };
                // Only top-level runs, the content of simple fields and the results of complex
                // fields are counted; runs inside links, changes or a complex field's code add
                // nothing.
                for (const auto& element : paragraph.content) {
                    if (const auto* run = std::get_if<docx_parse::Run>(&element.value)) count(*run);
                    if (const auto* field =
                            platform::get_if_unboxed<docx_parse::SimpleField>(&element.value))
                        std::ranges::for_each(field->content, count);
                    if (const auto* field =
                            platform::get_if_unboxed<docx_parse::ComplexField>(&element.value))
                        std::ranges::for_each(field->fieldResult, count);
                }
            });
        // Each row must show at least one counted content among its records before the seeding
        // comparison.
        EXPECT_NE(drawings, 0u) << row.name;
        seed_test::expect_same_seeding(*document, row.name);
    }
}

}  // namespace
}  // namespace docx_edit
