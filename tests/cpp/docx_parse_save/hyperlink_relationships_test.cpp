// Every external hyperlink leaves the save with a relationship of its own
// part that carries its address; internal links and links nested in tracked
// changes keep what they have.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx_parse/save/attribute_scan.hpp"
#include "docx_parse/save/hyperlink_relationships.hpp"
#include "opened_package.hpp"
#include "support/zip_fixture.hpp"

namespace docx_parse::save {
namespace {

using testing::entry_data;
using testing::entry_names;
using testing::open_package;
using testing::save_bytes;

// HYPERLINK is the Transitional form of the hyperlink relationship type; every relationship these
// tests expect the pass to add or reuse carries this exact string.
constexpr std::string_view HYPERLINK = HYPERLINK_RELATIONSHIP_TYPE.transitional();

// Gives a Hyperlink with the given rId, href and anchor. The cases treat a link that has an anchor
// as internal, and its rId is left as it is.
Hyperlink link(std::optional<std::string> rId, std::optional<std::string> href,
               std::optional<std::string> anchor = std::nullopt) {
    Hyperlink h;
    h.rId = std::move(rId);
    h.href = std::move(href);
    h.anchor = std::move(anchor);
    return h;
}

// Renders one Relationship element with its attributes in the order Id, Type, Target, then
// TargetMode="External" only when external is set. The expected strings are compared byte for
// byte, so this order must match what the pass writes. The target goes in as given, so callers
// pass text that is already escaped, such as "?x&amp;y".
std::string link_relationship(std::string_view id, std::string_view type, std::string_view target,
                              bool external) {
    return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + std::string(type) +
           "\" Target=\"" + std::string(target) + "\"" +
           (external ? " TargetMode=\"External\"" : "") + "/>";
}

// The part below holds rId1 to rId4. A link whose href matches no hyperlink Target gets rId5, one
// past the highest Id in the part. rId3 has the same Target as the third case, but its type is not
// a hyperlink, so the pass does not reuse it. "same address stays" passes only because rId1's
// Target "?x&amp;y" is unescaped before it is compared with the href "?x&y".
TEST(HyperlinkRelationships, EachLinkIsSettledAgainstItsPart) {
    struct Case {
        std::string name;
        Hyperlink link;
        std::optional<std::string> rId;  // after the pass
    };
    const Case cases[] = {
        {"same address stays", link("rId1", "https://a.example/?x&y"), "rId1"},
        {"address kept elsewhere is reused", link("rId1", "https://b.example/"), "rId2"},
        // A relationship of another type is not a hyperlink to reuse.
        {"new address gets a new relationship", link("rId1", "https://c.example/"), "rId5"},
        {"a Strict relationship's address is reused", link("rId1", "https://d.example/"), "rId4"},
        {"an Id naming nothing gets one", link("rId77", "https://a.example/?x&y"), "rId1"},
        {"internal link untouched", link("rId1", "https://z.example/", "here"), "rId1"},
        {"no address, found relationship stays", link("rId3", std::nullopt), "rId3"},
        {"no address, nothing found: rId dropped", link("rId9", std::nullopt), std::nullopt},
    };
    const std::string text =
        "<Relationships>" +
        link_relationship("rId1", HYPERLINK, "https://a.example/?x&amp;y", true) +
        link_relationship("rId2", HYPERLINK, "https://b.example/", true) +
        link_relationship("rId3", "http://example.com/other", "https://c.example/", true) +
        link_relationship("rId4",
                          "http://purl.oclc.org/ooxml/officeDocument/relationships/hyperlink",
                          "https://d.example/", true) +
        "</Relationships>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is built anew for each case, so a relationship added in one case cannot be
        // found or renumbered in the next.
        RelsDocument document(text);
        Paragraph paragraph;
        // Each case makes one paragraph whose only inline is the link. That is why the settled
        // link is read back from content[0] of blocks[0].
        paragraph.content.push_back({c.link});
        std::vector<BlockContent> blocks = {make_block(std::move(paragraph))};
        assign_hyperlink_relationships(blocks, document);
        const auto& settled =
            platform::get_unboxed<Hyperlink>(as_paragraph(blocks[0])->content[0].value);
        EXPECT_EQ(settled.rId, c.rId);
    }
}

// Both links have the same href and no rId, yet they end with rId1 and rId2. A new relationship is
// therefore added for each link rather than shared by address, and numbering in an empty part
// starts at rId1.
TEST(HyperlinkRelationships, NewAddressesAreAddedOncePerLinkAndEscaped) {
    RelsDocument document(std::string("<Relationships></Relationships>"));
    Paragraph paragraph;
    paragraph.content.push_back({link(std::nullopt, "a&b")});
    paragraph.content.push_back({link(std::nullopt, "a&b")});
    // A link inside a tracked insertion is not visited.
    TrackedInline inserted;
    inserted.type = docx_parse::TrackedInlineKind::Insertion;
    inserted.content.push_back(InlineNode{link("rId5", "https://x.example/")});
    paragraph.content.push_back({std::move(inserted)});
    std::vector<BlockContent> blocks = {make_block(std::move(paragraph))};
    // The copy is taken before the pass runs. The last check reads the copy's first link and finds
    // it still without an rId, which shows that the pass writes into blocks and not into the
    // values it shares with the copy.
    const std::vector<BlockContent> shared = blocks;
    assign_hyperlink_relationships(blocks, document);

    const Paragraph& settled = *as_paragraph(blocks[0]);
    EXPECT_EQ(platform::get_unboxed<Hyperlink>(settled.content[0].value).rId, "rId1");
    EXPECT_EQ(platform::get_unboxed<Hyperlink>(settled.content[1].value).rId, "rId2");
    const auto& tracked = platform::get_unboxed<TrackedInline>(settled.content[2].value);
    EXPECT_EQ(platform::get_unboxed<Hyperlink>(tracked.content[0].value).rId, "rId5");
    // Only the two top-level links add relationships. The link inside the insertion keeps rId5 and
    // adds nothing.
    ASSERT_EQ(document.added_elements().size(), 2u);
    // The href "a&b" is escaped to "a&amp;b" when it is written as the Target attribute.
    EXPECT_EQ(document.added_elements()[0], link_relationship("rId1", HYPERLINK, "a&amp;b", true));
    // The blocks the Document holds are never changed.
    EXPECT_FALSE(platform::get_unboxed<Hyperlink>(as_paragraph(shared[0])->content[0].value).rId);
}

// The cases show that the five named entities decode, and so do decimal and lowercase-x hex
// references, including "&#+65;". Uppercase X, negative numbers, a surrogate, values above
// 0x10FFFF, unknown names and "&;" all stay as written. A code point above the BMP becomes four
// UTF-8 bytes, and a bare "&" is kept. Decoding is a single pass, so "&amp;amp;" yields "&amp;".
TEST(HyperlinkRelationships, UnescapeAttributeValue) {
    struct Case {
        std::string raw;
        std::string text;
    };
    const Case cases[] = {
        {"a&amp;b&lt;&gt;&quot;&apos;", "a&b<>\"'"},
        {"&#x26;", "&"},
        {"&#65;&#x41;&#+65;", "AAA"},
        {"&#xD800;", "&#xD800;"},
        {"&#X41;&#-65;&#x110000;", "&#X41;&#-65;&#x110000;"},
        {"&foo;&;", "&foo;&;"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"a & b", "a & b"},
        {"&amp;amp;", "&amp;"},
    };
    for (const Case& c : cases) EXPECT_EQ(unescape_attribute_value(c.raw), c.text) << c.raw;
}

using testing::W_NS;
// R_NS is bound to the r: prefix of the header part, so r:id in the header body resolves as a
// relationship reference.
constexpr std::string_view R_NS =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The main part's relationships name header1.xml as rId7 and hold the external hyperlink rId8. The
// package gives header1.xml no relationships part of its own.
std::string header_package(std::string_view header_body) {
    const std::string relationships =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
        link_relationship("rId7",
                          "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                          "header",
                          "header1.xml", false) +
        link_relationship("rId8", HYPERLINK, "https://main.example/", true) + "</Relationships>";
    return tdx_test::make_docx({
        {"word/document.xml",
         tdx_test::document_xml(
             "<w:p><w:r><w:t>body</w:t></w:r></w:p><w:sectPr>"
             "<w:headerReference w:type=\"default\" r:id=\"rId7\"/></w:sectPr>")},
        {"word/_rels/document.xml.rels", relationships},
        {"word/header1.xml", "<w:hdr xmlns:w=\"" + std::string(W_NS) + "\" xmlns:r=\"" +
                                 std::string(R_NS) + "\">" + std::string(header_body) + "</w:hdr>"},
    });
}

TEST(HyperlinkRelationships, HeaderWithoutItsOwnRelationshipsGetsThem) {
    // The header's link reads its address through the main part's
    // relationships; the saved header must carry its own.
    const std::string source = header_package(
        "<w:p><w:hyperlink r:id=\"rId8\"><w:r><w:t>site</w:t></w:r></w:hyperlink></w:p>");
    auto opened = open_package(source);
    const std::string saved = save_bytes(opened, {.now = "2024-05-01T12:00:00.000Z"});
    const std::vector<std::string> names = entry_names(saved);
    // The header's new relationships part is written as the last entry of the saved package.
    ASSERT_EQ(names.back(), "word/_rels/header1.xml.rels");
    const std::string rels = entry_data(saved, "word/_rels/header1.xml.rels");
    // The header's own part numbers from rId1 and does not take over the main part's rId8. The
    // address is still carried over.
    EXPECT_NE(rels.find(link_relationship("rId1", HYPERLINK, "https://main.example/", true)),
              std::string::npos)
        << rels;
    // The hyperlink in the header body is rewritten from r:id rId8 to rId1, so that it points into
    // the header's own relationships.
    EXPECT_NE(entry_data(saved, "word/header1.xml").find("<w:hyperlink r:id=\"rId1\">"),
              std::string::npos);

    // A second round trip finds the relationship and changes nothing.
    auto reopened = open_package(saved);
    // Both saves use the same fixed time, so any difference between them can only come from the
    // relationship handling.
    const std::string again = save_bytes(reopened, {.now = "2024-05-01T12:00:00.000Z"});
    EXPECT_EQ(entry_names(again), names);
    for (const std::string& name : names)
        EXPECT_EQ(entry_data(again, name), entry_data(saved, name)) << name;
}

}  // namespace
}  // namespace docx_parse::save
