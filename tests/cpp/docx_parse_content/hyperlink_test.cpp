/*
 * Tests hyperlink reading. It covers the scheme filter on relationship targets and how link
 * attributes and anchors become fields of the model. It also checks which children go into the
 * flat run list and which go only into the structured item list. Further tests cover the depth and
 * child-count limits and how a link inside a paragraph affects positions and open fields. Links
 * are read from a w:p fragment through a fixture whose context resolves three external
 * relationships.
 */
#include <gtest/gtest.h>

#include "docx_parse/content/hyperlink_reader.hpp"
#include "docx_parse/content/inline_reader.hpp"
#include "docx_parse_content/content_fixture.hpp"

namespace docx_parse {
namespace {

using tdx_test::ContentFixture;
using tdx_test::parse_fragment;

// Its context points at its own relationships member, so the fixture must stay in place while a
// read uses it.
struct LinkFixture : ContentFixture {
    RelationshipMap relationships;
    LinkFixture() {
        relationships.insert({"rId1", "hyperlink", "https://example.com/a", TargetMode::External});
        // rId2 points at a script target and rId3 at an empty one, and the filter refuses both.
        relationships.insert({"rId2", "hyperlink", "JavaScript:alert(1)", TargetMode::External});
        relationships.insert({"rId3", "hyperlink", "", TargetMode::External});
        context.relationships = &relationships;
    }
};

std::expected<Hyperlink, DocxReadError> try_read(std::string_view xml, LinkFixture& fixture) {
    auto tree = parse_fragment("w:p", xml);
    // Reads the first w:hyperlink child at depth 1, so the fragment must contain one.
    return read_hyperlink(*tree.root().child("w", "hyperlink"), fixture.context, 1);
}

Hyperlink hyperlink_of(std::string_view xml) {
    LinkFixture fixture;
    auto link = try_read(xml, fixture);
    EXPECT_TRUE(link) << (link ? "" : link.error().message());
    // On failure it records the error and returns an empty Hyperlink, so later checks fail instead
    // of crashing.
    return link ? std::move(*link) : Hyperlink{};
}

TEST(HyperlinkTargets, SchemeFilter) {
    struct Case {
        std::string_view target;
        bool kept;
    };
    // Web, mail, phone and ftp schemes pass in any case. Script schemes are refused even with
    // whitespace or a newline before or inside them, as are drive paths, file and data URLs, and
    // empty or blank targets. Relative names and fragments pass, as does text such as :x or a b:c,
    // with nothing or a space before the colon.
    const Case cases[] = {
        {"https://a", true},
        {"HTTPS://a", true},
        {"mailto:x@y", true},
        {"tel:+1", true},
        {"Ftp://f", true},
        {"JavaScript:x", false},
        {"  java\tscript:x", false},
        {"ja\nvascript:x", false},
        {"C:\\dir\\file.docx", false},
        {"file:///x", false},
        {"data:text/html,x", false},
        {"other.docx#part", true},
        {"#top", true},
        {":x", true},
        {"a b:c", true},
        {"", false},
        {" \t ", false},
    };
    for (const Case& c : cases) {
        auto href = resolve_hyperlink_href(c.target);
        EXPECT_EQ(href.has_value(), c.kept) << c.target;
        if (href) {
            EXPECT_EQ(*href, c.target);  // as stored, never the cleaned copy
        }
    }
}

TEST(HyperlinkAttributes, LinkAnchorAndTexts) {
    // A kept external target becomes the href unchanged.
    EXPECT_EQ(hyperlink_of(R"(<w:hyperlink r:id="rId1"/>)").href, "https://example.com/a");
    // A refused target that has an anchor falls back to the anchor as a fragment href and keeps
    // its rId.
    auto refused = hyperlink_of(R"(<w:hyperlink r:id="rId2" w:anchor="here"/>)");
    EXPECT_EQ(refused.rId, "rId2");
    EXPECT_EQ(refused.href, "#here");
    EXPECT_EQ(hyperlink_of(R"(<w:hyperlink r:id="rId2"/>)").href, std::nullopt);
    EXPECT_EQ(hyperlink_of(R"(<w:hyperlink r:id="rId3"/>)").href, std::nullopt);
    // An rId missing from the map gives no href, just like a refused target.
    EXPECT_EQ(hyperlink_of(R"(<w:hyperlink r:id="nope"/>)").href, std::nullopt);
    // An empty r:id is still kept as the rId.
    EXPECT_EQ(hyperlink_of(R"(<w:hyperlink r:id=""/>)").rId, "");

    auto texts = hyperlink_of(R"(<w:hyperlink w:anchor="" w:tooltip="tip" w:tgtFrame="_blank"
                           w:history="on" w:docLocation="loc"/>)");
    // An empty anchor counts as no anchor, so no href is built from it.
    EXPECT_EQ(texts.anchor, std::nullopt);
    EXPECT_EQ(texts.href, std::nullopt);
    EXPECT_EQ(texts.tooltip, "tip");
    // The tgtFrame attribute is stored as the link's target.
    EXPECT_EQ(texts.target, "_blank");
    EXPECT_EQ(texts.history, std::nullopt);
    EXPECT_EQ(texts.docLocation, "loc");
    // The history attribute accepts 0 as false.
    EXPECT_EQ(hyperlink_of(R"(<w:hyperlink w:history="0"/>)").history, false);

    auto long_anchor = hyperlink_of("<w:hyperlink w:anchor=\"" + std::string(1500, 'a') + "\"/>");
    // Anchors longer than 1024 characters are cut to 1024, and the href is built from the cut
    // anchor.
    EXPECT_EQ(long_anchor.anchor->size(), 1024u);
    EXPECT_EQ(long_anchor.href, "#" + std::string(1024, 'a'));
}

TEST(HyperlinkChildren, FlatAndStructuredLists) {
    auto runs = hyperlink_of(
        R"(<w:hyperlink><w:r><w:t>a</w:t></w:r><w:r><w:t>b</w:t></w:r></w:hyperlink>)");
    EXPECT_EQ(runs.children.size(), 2u);
    // Plain runs need no structured list, so it is left unset, as it is for an empty link.
    EXPECT_EQ(runs.structuredChildren, std::nullopt);
    EXPECT_EQ(hyperlink_of("<w:hyperlink/>").structuredChildren, std::nullopt);

    auto mixed = hyperlink_of(R"(<w:hyperlink><w:bookmarkStart w:id="1" w:name="b"/>
        <w:r><w:fldChar w:fldCharType="begin"/></w:r>
        <w:fldSimple w:instr="PAGE"><w:r><w:t>2</w:t></w:r></w:fldSimple>
        <w:sdt><w:sdtContent><w:r><w:t>c</w:t></w:r></w:sdtContent></w:sdt><w:sdt/>
        <w:hyperlink><w:r><w:t>nested</w:t></w:r></w:hyperlink><w:proofErr/>
        <m:oMath><m:r><m:t>x</m:t></m:r></m:oMath></w:hyperlink>)");
    ASSERT_EQ(mixed.children.size(), 2u);  // the bookmark and the run
    ASSERT_TRUE(mixed.structuredChildren);
    const auto& items = *mixed.structuredChildren;
    // The empty content control and the proofing mark leave no item, so eight children give six
    // items.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_TRUE(platform::holds_unboxed<BookmarkStart>(items[0].value));
    // Field characters inside a link are never assembled.
    EXPECT_TRUE(
        std::holds_alternative<FieldChar>(std::get<docx_parse::Run>(items[1].value).content.at(0)));
    EXPECT_TRUE(platform::holds_unboxed<SimpleField>(items[2].value));
    EXPECT_TRUE(platform::holds_unboxed<InlineSdt>(items[3].value));
    EXPECT_EQ(platform::get_unboxed<Hyperlink>(items[4].value).children.size(),
              1u);  // one level down
    EXPECT_TRUE(platform::holds_unboxed<MathEquation>(items[5].value));
}

// A link inside a link (a contents line's page number, say) is read with
// its own target and attributes, in its place among the outer link's items;
// its runs are its own, not the outer link's plain children.
TEST(HyperlinkChildren, NestedLinkKeepsItsTargetAndPlace) {
    auto outer = hyperlink_of(R"(<w:hyperlink w:anchor="a1"><w:r><w:t>Outer text </w:t></w:r>
        <w:hyperlink r:id="rId1" w:tooltip="tip" w:history="1" w:extra="kept">
        <w:r><w:t>INNER</w:t></w:r></w:hyperlink><w:r><w:t> tail</w:t></w:r></w:hyperlink>)");
    ASSERT_TRUE(outer.structuredChildren);
    // The inner link sits between the two outer runs; only those two runs are the outer link's
    // children.
    ASSERT_EQ(outer.structuredChildren->size(), 3u);
    EXPECT_EQ(outer.children.size(), 2u);
    const auto& inner = platform::get_unboxed<Hyperlink>(outer.structuredChildren->at(1).value);
    EXPECT_EQ(inner.rId, "rId1");
    EXPECT_EQ(inner.href, "https://example.com/a");
    EXPECT_EQ(inner.anchor, std::nullopt);
    EXPECT_EQ(inner.tooltip, "tip");
    EXPECT_EQ(inner.history, true);
    ASSERT_TRUE(inner.keptAttributes);
    // An attribute the reader does not model is kept by its name on the link.
    EXPECT_EQ(inner.keptAttributes->at(0).name, "w:extra");
    ASSERT_EQ(inner.children.size(), 1u);
    EXPECT_EQ(
        std::get<RunText>(std::get<docx_parse::Run>(inner.children[0].value).content.at(0)).text,
        "INNER");
}

// A save writes the story from the model, so what a link wraps besides its
// own kinds must stay in it: wrappers looked through, changes as written.
TEST(HyperlinkChildren, TrackedChangesAndWrappersAreKept) {
    auto link =
        hyperlink_of(R"(<w:hyperlink><w:customXml><w:r><w:t>wrapped</w:t></w:r></w:customXml>
        <w:smartTag><w:r><w:t>tagged</w:t></w:r></w:smartTag>
        <w:ins w:id="1" w:author="A"><w:r><w:t>added</w:t></w:r></w:ins>
        <w:del w:id="2"><w:r><w:delText>gone</w:delText></w:r></w:del>
        <x:mark xmlns:x="urn:x">kept</x:mark><w14:thing/><w:proofErr/>
        <w:commentRangeStart w:id="3"/></w:hyperlink>)");
    // The runs looked through in the custom XML and smart tag wrappers become the two children.
    EXPECT_EQ(link.children.size(), 2u);
    ASSERT_TRUE(link.structuredChildren);
    ASSERT_EQ(link.structuredChildren->size(), 7u);  // the proofing mark left out
    EXPECT_EQ(std::get<RawInlineXml>(link.structuredChildren->at(4).value).xml,
              R"(<x:mark xmlns:x="urn:x">kept</x:mark>)");
    EXPECT_EQ(std::get<RawInlineXml>(link.structuredChildren->at(5).value).xml, "<w14:thing/>");
    EXPECT_EQ(std::get<RawInlineXml>(link.structuredChildren->at(6).value).xml,
              R"(<w:commentRangeStart w:id="3"/>)");
    // The insertion and the deletion are kept as raw XML with their runs inside.
    const auto& added = std::get<RawInlineXml>(link.structuredChildren->at(2).value);
    EXPECT_NE(added.xml.find("<w:t>added</w:t>"), std::string::npos);
    const auto& gone = std::get<RawInlineXml>(link.structuredChildren->at(3).value);
    EXPECT_NE(gone.xml.find("<w:delText>gone</w:delText>"), std::string::npos);
}

TEST(HyperlinkLimits, NestedSimpleFieldsAndChildCount) {
    auto chain = [](int count) {
        std::string xml = "<w:hyperlink>";
        for (int i = 0; i < count; ++i) xml += R"(<w:fldSimple w:instr="PAGE">)";
        for (int i = 0; i < count; ++i) xml += "</w:fldSimple>";
        return xml + "</w:hyperlink>";
    };
    LinkFixture fixture;
    // Thirty-three nested simple fields inside a link stay within the field depth; thirty-four are
    // refused.
    EXPECT_TRUE(try_read(chain(33), fixture));
    auto failed = try_read(chain(34), fixture);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "resource limit fieldDepth exceeded in word/document.xml");

    // A nesting depth of 3 refuses five nested simple fields. The tree is parsed with default
    // limits, so only the read is limited.
    ParseLimits shallow;
    shallow.nesting_depth = 3;
    tdx_test::ContentFixture limited(shallow);
    auto tree = parse_fragment("w:p", chain(5));
    auto too_deep = read_hyperlink(*tree.root().child("w", "hyperlink"), limited.context, 1);
    ASSERT_FALSE(too_deep);
    EXPECT_EQ(too_deep.error(), budget_limit_error("word/document.xml", "nestingDepth"));

    std::string many = "<w:hyperlink>";
    // Writes 10001 empty runs, one more than the child cap.
    for (int i = 0; i < 10001; ++i) many += "<w:r/>";
    many += "</w:hyperlink>";
    // Runs past ten thousand are dropped without failing the read.
    EXPECT_EQ(hyperlink_of(many).children.size(), 10000u);
}

TEST(HyperlinkInParagraph, TextCountsTowardPositionsAndOpenFieldsTakeIt) {
    ContentFixture fixture;
    auto xml =
        parse_fragment("w:p", R"(<w:hyperlink w:anchor="a"><w:r><w:t>abc</w:t></w:r></w:hyperlink>
        <w:bookmarkStart w:id="1" w:name="after"/>
        <w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText>HYPERLINK x</w:instrText></w:r>
        <w:r><w:fldChar w:fldCharType="separate"/></w:r>
        <w:hyperlink><w:r><w:t>in</w:t></w:r></w:hyperlink>
        <w:r><w:fldChar w:fldCharType="end"/></w:r>)");
    auto content = read_inline_content(xml.root(), fixture.context, 0, RunTextMode::Normal);
    ASSERT_TRUE(content) << content.error().message();
    ASSERT_EQ(content->size(), 3u);
    // The link's text abc counts as three characters, so the bookmark after it stands at position
    // 3.
    EXPECT_EQ(platform::get_unboxed<BookmarkStart>(content->at(1).value).position,
              ContentPosition{3});
    const auto& field = platform::get_unboxed<ComplexField>(content->at(2).value);
    EXPECT_EQ(field.fieldResult.size(), 1u);
    // The field left open after its separate takes the following link as its first result item.
    // The end then closes it, giving three items: the link, the bookmark and the field.
    EXPECT_TRUE(platform::holds_unboxed<Hyperlink>(field.structuredResult->inline_->at(0).value));
}

}  // namespace
}  // namespace docx_parse
