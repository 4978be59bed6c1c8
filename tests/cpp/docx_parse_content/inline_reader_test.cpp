/*
 * Tests read_inline_content, which turns the children of a paragraph element into a
 * ParagraphContentList, by wrapping XML in a w:p fragment with parse_fragment and checking the
 * items that come back. The read_p helpers read through a ContentFixture whose context carries the
 * parse limits and any services. Drawing tests put a DrawingServices with a stub
 * read_drawing_element into fixture.context.drawings before reading, so the stub decides what each
 * drawing element yields. item and node unwrap the alternative at an index, either from top-level
 * content or from nested inline nodes. The cases cover marker positions and attributes, and which
 * markup is dropped, looked through or kept raw. They also cover tracked changes, nested content,
 * math, depth limits and how drawing placeholders are resolved.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/inline_reader.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse_content/content_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::ContentFixture;
using tdx_test::parse_fragment;

// Reads at the given nesting depth in normal run text mode. A failed read is recorded as a
// non-fatal failure carrying the error message and yields an empty list, so a caller's later size
// assertion stops the test instead of dereferencing an error.
ParagraphContentList read_p(std::string_view inner, ContentFixture& fixture,
                            std::uint64_t depth = 0) {
    auto xml = parse_fragment("w:p", inner);
    auto content = read_inline_content(xml.root(), fixture.context, depth, RunTextMode::Normal);
    EXPECT_TRUE(content) << (content ? "" : content.error().message());
    return content ? std::move(*content) : ParagraphContentList{};
}

// Uses a fresh default fixture, so it suits only tests that need no services, custom limits or
// shared state between reads.
ParagraphContentList read_p(std::string_view inner) {
    ContentFixture fixture;
    return read_p(inner, fixture);
}

// content.at throws on an index past the end, so a missing item fails the test instead of reading
// out of range; get_unboxed then extracts alternative T from the item's value.
template <class T>
const T& item(const ParagraphContentList& content, std::size_t i) {
    return platform::get_unboxed<T>(content.at(i).value);
}

// Same as item, but over the InlineNode list that a tracked change or content control holds.
template <class T>
const T& node(const std::vector<InlineNode>& nodes, std::size_t i) {
    return platform::get_unboxed<T>(nodes.at(i).value);
}

// Positions count UTF-16 units of text before each marker. "ab", the tab and the break give 2+1+1
// = 4 at the bookmarkEnd. The astral character and the symbol add 3, giving 7. The inserted "xy"
// adds 2, giving 9, so text inside a tracked insertion counts too.
TEST(InlinePositions, CountUtf16UnitsOfTheTextBefore) {
    auto content = read_p(R"(<w:bookmarkStart w:id="1" w:name="b"/>
        <w:r><w:t>ab</w:t><w:tab/><w:br/><w:t>c</w:t></w:r>
        <w:bookmarkEnd w:id="1"/>
        <w:commentRangeStart w:id="2"/>
        <w:r><w:t>&#x1F600;</w:t><w:sym w:char="F020"/></w:r>
        <w:commentRangeEnd w:id="2"/>
        <w:ins w:id="3"><w:r><w:t>xy</w:t></w:r></w:ins>
        <w:bookmarkStart w:id="4" w:name="after"/>)");
    // Each marker, run and tracked change is one item, so the eight children give eight entries;
    // comment ranges carry an offset where bookmarks carry a position.
    ASSERT_EQ(content.size(), 8u);
    EXPECT_EQ(item<BookmarkStart>(content, 0).position, ContentPosition{0});
    EXPECT_EQ(item<BookmarkEnd>(content, 2).position, ContentPosition{4});
    EXPECT_EQ(item<CommentRange>(content, 3).offset, 4);
    EXPECT_EQ(item<CommentRange>(content, 5).offset, 7);  // astral char 2, symbol 1
    EXPECT_EQ(item<BookmarkStart>(content, 7).position, ContentPosition{9});
}

// Loose attributes are tolerated: id "12ab" reads as 12 and a non-numeric colFirst becomes absent.
// A missing name reads as "" and a bookmarkEnd with no id gets id 0. Move range markers become
// RangeStart and RangeEnd tagged with their kind.
TEST(InlineMarkers, IdsNamesAndColumns) {
    auto content = read_p(R"(<w:bookmarkStart w:id="12ab" w:colFirst="x" w:colLast="3"/>
        <w:bookmarkEnd/><w:moveFromRangeStart w:id="5" w:name="m"/><w:moveToRangeEnd w:id="6"/>)");
    const auto& start = item<BookmarkStart>(content, 0);
    EXPECT_EQ(start.id, 12);
    EXPECT_EQ(start.name, "");
    EXPECT_EQ(start.colFirst, std::nullopt);
    EXPECT_EQ(start.colLast, 3);
    EXPECT_EQ(item<BookmarkEnd>(content, 1).id, 0);
    EXPECT_EQ(item<RangeStart>(content, 2),
              (RangeStart{docx_parse::MoveRangeKind::MoveFrom, 5, "m"}));
    EXPECT_EQ(item<RangeEnd>(content, 3), (RangeEnd{docx_parse::MoveRangeKind::MoveTo, 6}));
}

TEST(InlineChildren, IgnoredDroppedAndKeptMarkup) {
    auto content = read_p(R"(<w:pPr/><w:proofErr/><w:permStart/><w:permEnd/>
        <w:dir w:val="rtl"><w:bdo w:val="ltr"><w:r><w:t>directed</w:t></w:r></w:bdo></w:dir>
        <x:custom xmlns:x="urn:x">kept</x:custom>
        <w:customXml><w:r><w:t>in</w:t></w:r></w:customXml>
        <w:sdt><w:sdtPr/></w:sdt><w14:dropped/>)");
    // Five items: the permission markers, the run inside dir and bdo, the unknown-namespace
    // element and the run inside customXml. pPr, proofErr, the sdt that has only properties and
    // w14:dropped add nothing.
    ASSERT_EQ(content.size(), 5u);
    // Permission ranges stay as written; direction wrappers are looked
    // through like the other wrappers.
    EXPECT_EQ(item<RawInlineXml>(content, 0).xml, "<w:permStart/>");
    EXPECT_EQ(item<RawInlineXml>(content, 1).xml, "<w:permEnd/>");
    EXPECT_EQ(std::get<RunText>(item<docx_parse::Run>(content, 2).content.at(0)).text, "directed");
    EXPECT_NE(item<RawInlineXml>(content, 3).xml.find("<x:custom"), std::string::npos);
    EXPECT_TRUE(std::holds_alternative<docx_parse::Run>(content[4].value));
}

// A delText inside a deletion or a moveFrom is read as text. A delText in a bare run or inside a
// moveTo gets empty text, and its markup is kept in keptMarkup. The deletion's info holds its id
// and author and no date.
TEST(TrackedChanges, DeletedTextAndTypes) {
    auto content =
        read_p(R"(<w:del w:id="7" w:author="A"><w:r><w:delText>abc</w:delText></w:r></w:del>
        <w:r><w:delText>abc</w:delText></w:r>
        <w:moveFrom><w:r><w:delText>m</w:delText></w:r></w:moveFrom>
        <w:moveTo><w:r><w:delText>n</w:delText></w:r></w:moveTo>)");
    const auto& deletion = item<TrackedInline>(content, 0);
    EXPECT_EQ(deletion.type, docx_parse::TrackedInlineKind::Deletion);
    EXPECT_EQ(deletion.info, (TrackedChangeInfo{7, "A", std::nullopt}));
    EXPECT_EQ(std::get<RunText>(node<docx_parse::Run>(deletion.content, 0).content.at(0)).text,
              "abc");
    // Deleted text outside a deletion is no text, but stays as written.
    auto kept = [](const docx_parse::Run& run) {
        const auto& text = std::get<RunText>(run.content.at(0));
        return text.text.str() + "|" + text.keptMarkup.value_or("");
    };
    EXPECT_EQ(kept(item<docx_parse::Run>(content, 1)), "|<w:delText>abc</w:delText>");
    EXPECT_EQ(item<TrackedInline>(content, 2).type, docx_parse::TrackedInlineKind::MoveFrom);
    EXPECT_EQ(kept(node<docx_parse::Run>(item<TrackedInline>(content, 2).content, 0)), "m|");
    EXPECT_EQ(kept(node<docx_parse::Run>(item<TrackedInline>(content, 3).content, 0)),
              "|<w:delText>n</w:delText>");
}

// A save writes the story from the model, so whatever a tracked change or a
// content control holds has to stay in the model, nested or as written.
TEST(NestedContentIsKept, FieldsControlsAndMathInsideTrackedChanges) {
    // Inside an insertion, the content control, the math, the simple field and the bookmark become
    // model nodes. A nested deletion and a comment range marker are kept as RawInlineXml, so all
    // six children stay in order.
    auto content = read_p(R"(<w:ins w:id="1">
        <w:sdt><w:sdtContent><w:r><w:t>control</w:t></w:r></w:sdtContent></w:sdt>
        <m:oMath><m:r><m:t>x</m:t></m:r></m:oMath>
        <w:fldSimple w:instr="PAGE"><w:r><w:t>1</w:t></w:r></w:fldSimple>
        <w:bookmarkStart w:id="9" w:name="b"/>
        <w:del w:id="2"><w:r><w:delText>gone</w:delText></w:r></w:del>
        <w:commentRangeStart w:id="3"/>
      </w:ins>)");
    // The whole insertion is a single top-level item; everything else lives in its content.
    ASSERT_EQ(content.size(), 1u);
    const auto& nested = item<TrackedInline>(content, 0).content;
    ASSERT_EQ(nested.size(), 6u);
    EXPECT_EQ(node<InlineSdt>(nested, 0).content.size(), 1u);
    EXPECT_EQ(node<MathEquation>(nested, 1).plainText, "x");
    EXPECT_EQ(node<SimpleField>(nested, 2).fieldType, "PAGE");
    EXPECT_EQ(node<BookmarkStart>(nested, 3).name, "b");
    EXPECT_NE(node<RawInlineXml>(nested, 4).xml.find("<w:delText>gone</w:delText>"),
              std::string::npos);
    EXPECT_NE(node<RawInlineXml>(nested, 5).xml.find("commentRangeStart"), std::string::npos);
}

// Inside an inline content control the plain run becomes a node, but a tracked insertion and a
// move range marker are kept as raw XML, the insertion byte for byte as written. w:text in sdtPr
// gives the sdtType "plainText".
TEST(NestedContentIsKept, TrackedChangesInsideAnInlineContentControl) {
    auto content = read_p(R"(<w:sdt><w:sdtPr><w:text/></w:sdtPr><w:sdtContent>
        <w:r><w:t>a</w:t></w:r>
        <w:ins w:id="1" w:author="A"><w:r><w:t>b</w:t></w:r></w:ins>
        <w:moveToRangeStart w:id="2" w:name="m"/>
      </w:sdtContent></w:sdt>)");
    ASSERT_EQ(content.size(), 1u);
    const auto& control = item<InlineSdt>(content, 0);
    EXPECT_EQ(control.properties->sdtType, "plainText");
    ASSERT_EQ(control.content.size(), 3u);
    EXPECT_EQ(node<RawInlineXml>(control.content, 1).xml,
              R"(<w:ins w:id="1" w:author="A"><w:r><w:t>b</w:t></w:r></w:ins>)");
    EXPECT_NE(node<RawInlineXml>(control.content, 2).xml.find("moveToRangeStart"),
              std::string::npos);
}

// oMathPara gives display "block", and its plain text joins the m:t values in order, "a" then
// "+b", to "a+b". The kept OMML starts with the oMathPara tag. An empty oMath has no plain text at
// all, not an empty one.
TEST(InlineMath, EquationWithPlainText) {
    auto content = read_p(
        R"(<m:oMathPara><m:oMath><m:r><m:t>a</m:t></m:r><m:r><m:t>+b</m:t></m:r></m:oMath></m:oMathPara>
                             <m:oMath/>)");
    const auto& block = item<MathEquation>(content, 0);
    EXPECT_EQ(block.display, "block");
    EXPECT_EQ(block.plainText, "a+b");
    EXPECT_EQ(block.ommlXml.rfind("<m:oMathPara>", 0), 0u);
    EXPECT_EQ(item<MathEquation>(content, 1).plainText, std::nullopt);
}

// With a limit of 64, reading at depth 64 succeeds and 65 fails with an error naming the limit and
// the document part.
TEST(InlineNesting, LimitAppliesToNestedReads) {
    ContentFixture fixture;  // nestingDepth 64
    auto xml = parse_fragment("w:p", R"(<w:r><w:t>a</w:t></w:r>)");
    EXPECT_TRUE(read_inline_content(xml.root(), fixture.context, 64, RunTextMode::Normal));
    auto too_deep = read_inline_content(xml.root(), fixture.context, 65, RunTextMode::Normal);
    ASSERT_FALSE(too_deep);
    EXPECT_EQ(too_deep.error().message(),
              "resource limit nestingDepth exceeded in word/document.xml");

    // A content control's content is read one level deeper, so the sdt fails at 64 and passes at
    // 63.
    auto sdt = parse_fragment("w:p", R"(<w:sdt><w:sdtContent><w:r/></w:sdtContent></w:sdt>)");
    EXPECT_FALSE(read_inline_content(sdt.root(), fixture.context, 64, RunTextMode::Normal));
    EXPECT_TRUE(read_inline_content(sdt.root(), fixture.context, 63, RunTextMode::Normal));
}

// Both limits are raised to the maximum and the fragment is parsed with the same limits. The only
// check is that 1000 nested insertions read successfully into one top-level item.
TEST(InlineNesting, RaisedLimitsStayOffTheStack) {
    // Hostile depth under a raised limit: the XML ceiling still bounds it.
    ParseLimits limits;
    limits.nesting_depth = UINT64_MAX;
    limits.xml_depth = UINT64_MAX;
    ContentFixture fixture(limits);
    std::string inner;
    for (int i = 0; i < 1000; ++i) inner += R"(<w:ins w:id="1">)";
    inner += "<w:r><w:t>deep</w:t></w:r>";
    for (int i = 0; i < 1000; ++i) inner += "</w:ins>";
    auto xml = parse_fragment("w:p", inner, limits);
    auto content = read_inline_content(xml.root(), fixture.context, 0, RunTextMode::Normal);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->size(), 1u);
}

// The stub returns nothing for w:object and a RunText named after the element for anything else.
// So the run reads "a", an OpaqueDrawing placeholder, "pict", and for the AlternateContent the
// second choice's "drawing". The first choice gives nothing and the fallback is never used.
TEST(RunDrawingsResolved, PlaceholdersReplacedInOrder) {
    ContentFixture fixture;
    DrawingServices drawings;
    drawings.read_drawing_element =
        [](const platform::xml::XmlElement& element,
           const BlockReadContext&) -> std::expected<RunContentList, DocxReadError> {
        if (element.local_name() == "object") return RunContentList{};
        return RunContentList{RunText{std::string(element.local_name()), {}}};
    };
    fixture.context.drawings = &drawings;
    auto content = read_p(R"(<w:r><w:t>a</w:t><w:object/><w:pict/>
        <mc:AlternateContent><mc:Choice><w:object/></mc:Choice><mc:Choice><w:drawing/></mc:Choice>
          <mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent></w:r>)",
                          fixture);
    const docx_parse::Run& run = item<docx_parse::Run>(content, 0);
    // Four entries, because the whole AlternateContent resolves to one item.
    ASSERT_EQ(run.content.size(), 4u);
    // Nothing read from the object: its placeholder stays for the save.
    EXPECT_EQ(std::get<OpaqueDrawing>(run.content[1]).kind, "object");
    EXPECT_EQ(std::get<RunText>(run.content[2]).text, "pict");
    EXPECT_EQ(std::get<RunText>(run.content[3]).text, "drawing");
}

// The stub returns two items for every drawing element. Both items from one element share one
// source that holds that element's XML, so the w:pict gives entries 0 and 1 and the w:drawing
// gives 2 and 3.
TEST(RunDrawingsResolved, ItemsKeepTheirPlaceholderAsSource) {
    ContentFixture fixture;
    DrawingServices drawings;
    drawings.read_drawing_element =
        [](const platform::xml::XmlElement&,
           const BlockReadContext&) -> std::expected<RunContentList, DocxReadError> {
        return RunContentList{RunHorizontalRule{}, RunChart{}};
    };
    fixture.context.drawings = &drawings;
    auto content = read_p(R"(<w:r><w:pict><v:rect/></w:pict><w:drawing/></w:r>)", fixture);
    const docx_parse::Run& run = item<docx_parse::Run>(content, 0);
    ASSERT_EQ(run.content.size(), 4u);
    const auto& rule = std::get<RunHorizontalRule>(run.content[0]);
    const auto& chart = std::get<RunChart>(run.content[1]);
    ASSERT_TRUE(rule.source && chart.source);
    EXPECT_TRUE(rule.source->shares_storage_with(*chart.source));
    EXPECT_EQ(rule.source->view(), "<w:pict><v:rect/></w:pict>");
    EXPECT_EQ(std::get<RunChart>(run.content[3]).source->view(), "<w:drawing/>");
}

// A branch of alternatives whose drawing gives nothing the engine shows (a
// graphic of a kind the reader does not read gives a picture without data)
// yields to a later branch that gives a picture, shape or chart.
TEST(RunDrawingsResolved, UnreadableAlternativesYieldToReadableOnes) {
    // The stub maps elements to results. A w:drawing becomes a picture whose rId is its r
    // attribute, or empty when there is none. A w:object becomes a shape, and a w:pict fails with
    // a resource limit error.
    ContentFixture fixture;
    DrawingServices drawings;
    // <w:drawing r="ID"/> is a picture of that relationship, <w:drawing/> one
    // without, <w:object/> a shape, <w:pict/> a failure of the reader.
    drawings.read_drawing_element =
        [](const platform::xml::XmlElement& element,
           const BlockReadContext&) -> std::expected<RunContentList, DocxReadError> {
        const std::string_view local = element.local_name();
        if (local == "object") return RunContentList{RunShape{}};
        if (local == "pict")
            return std::unexpected(DocxReadError::resource_limit("word/document.xml", "images"));
        const auto id = element.attribute_named("r");
        return RunContentList{RunDrawing{
            std::make_shared<const Image>(new_picture_image(id.value_or(""))), {}}};
    };
    fixture.context.drawings = &drawings;
    struct Case {
        const char* branches;
        const char* expected;  // the picture's relationship, "shape", or "error"
    };
    // First case: the choice's picture has no rId, so the fallback with rId6 wins. Second: the
    // choice already gives rId5 and stands. Third: the second choice's shape beats the empty
    // picture before the fallback is reached. Fourth and fifth: nothing better follows, so the
    // first empty picture stands even though the fallback fails. Sixth: no earlier branch gave
    // anything, so the failing fallback fails the whole read.
    const Case cases[] = {
        {R"(<mc:Choice Requires="cx1"><w:drawing/></mc:Choice>
            <mc:Fallback><w:drawing r="rId6"/></mc:Fallback>)", "rId6"},
        {R"(<mc:Choice><w:drawing r="rId5"/></mc:Choice>
            <mc:Fallback><w:drawing r="rId6"/></mc:Fallback>)", "rId5"},
        {R"(<mc:Choice><w:drawing/></mc:Choice><mc:Choice><w:object/></mc:Choice>
            <mc:Fallback><w:drawing r="rId6"/></mc:Fallback>)", "shape"},
        // Nothing better: the first branch that gave anything stands.
        {R"(<mc:Choice><w:drawing/></mc:Choice><mc:Fallback><w:drawing/></mc:Fallback>)", ""},
        {R"(<mc:Choice><w:drawing/></mc:Choice><mc:Fallback><w:pict/></mc:Fallback>)", ""},
        {R"(<mc:Choice><w:t/></mc:Choice><mc:Fallback><w:pict/></mc:Fallback>)", "error"},
    };
    // Each case goes inside one run of its own paragraph and is read at depth 0 with the shared
    // stub.
    for (const Case& c : cases) {
        const std::string alternate =
            std::string("<mc:AlternateContent>") + c.branches + "</mc:AlternateContent>";
        auto xml = parse_fragment("w:p", "<w:r>" + alternate + "</w:r>");
        auto content = read_inline_content(xml.root(), fixture.context, 0, RunTextMode::Normal);
        // An expected "error" only checks that the read failed; there is no run to inspect.
        if (std::string_view(c.expected) == "error") {
            EXPECT_FALSE(content) << c.branches;
            continue;
        }
        ASSERT_TRUE(content) << c.branches;
        const auto& run = item<docx_parse::Run>(*content, 0);
        ASSERT_EQ(run.content.size(), 1u) << c.branches;
        std::string got;
        std::optional<SharedText> source;
        // The drawn item is either a shape or a picture; its source is kept to check it spans the
        // whole AlternateContent.
        if (const auto* shape = std::get_if<RunShape>(&run.content[0])) {
            got = "shape";
            source = shape->source;
        } else {
            const auto& drawing = std::get<RunDrawing>(run.content[0]);
            got = drawing.image->rId;
            source = drawing.source;
        }
        EXPECT_EQ(got, c.expected) << c.branches;
        // Whichever branch is drawn, the save writes the alternatives whole.
        ASSERT_TRUE(source) << c.branches;
        EXPECT_TRUE(source->view().starts_with("<mc:AlternateContent>")) << c.branches;
        EXPECT_TRUE(source->view().ends_with("</mc:AlternateContent>")) << c.branches;
    }
}

}  // namespace
}  // namespace docx_parse
