/*
 * Tests the limited XML reader that document parts go through. read_part_tree parses a part under
 * a ParseBudget that can be shared across parts and returns either a tree or a DocxReadError whose
 * text names the part and, for malformed input, a byte offset. The cases cover refused and
 * malformed input, how text, CDATA and references become child nodes, bare-ampersand repair, each
 * limit at its boundary, budgets summed over parts, the fixed depth ceiling, paragraph ordinals,
 * renaming main-namespace prefixes to w:, declarations added to legacy drawings, non-UTF-8 input,
 * writing back and error texts.
 */
#include "docx_parse/xml/limited_xml_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace docx_parse {
namespace {

constexpr std::string_view PART = "word/document.xml";

// Each call gets a fresh budget, so limits apply to this part alone.
std::expected<XmlTree, DocxReadError> read(std::string_view xml, ParseLimits limits = {}) {
    ParseBudget budget(limits);
    return read_part_tree(xml, PART, budget);
}

// Reduces a read to ok or the error message, so cases can compare one string.
std::string error_text(std::string_view xml, ParseLimits limits = {}) {
    auto tree = read(xml, limits);
    return tree ? std::string("ok") : tree.error().message();
}

TEST(LimitedXmlReader, RefusalsAndFaults) {
    struct Case {
        std::string_view xml;
        std::string_view error;
    };
    // Non-predefined entities and references to disallowed characters such as &#1; are refused as
    // unsafe. &#0;, an uppercase X and an unknown name inside an attribute are reported as
    // malformed instead.
    const Case cases[] = {
        {"<a>&nbsp;</a>",
         "unsafe XML in word/document.xml: non-predefined or illegal entity reference"},
        {"<a>&#1;</a>",
         "unsafe XML in word/document.xml: non-predefined or illegal entity reference"},
        {"<!DOCTYPE a><a/>",
         "unsafe XML in word/document.xml: DTD/entity declarations are forbidden"},
        {"<a/><b/>", "malformed XML in word/document.xml at byte 0: multiple root elements"},
        {"<a/>x", "malformed XML in word/document.xml at byte 5: text outside the root element"},
        {"<a><b></a>", "malformed XML in word/document.xml at byte 10: expected </b>, found </a>"},
        {"</a>", "malformed XML in word/document.xml at byte 4: unexpected closing element"},
        {"<a><b>", "malformed XML in word/document.xml at byte 6: unclosed element"},
        {"<a x='1<2'/>",
         "malformed XML in word/document.xml at byte 12: unescaped '<' in attribute value"},
        {"<a x='1' x='2'/>",
         "malformed XML in word/document.xml at byte 16: duplicate attribute x"},
        {"<a>&#X41;</a>",
         "malformed XML in word/document.xml at byte 9: invalid character reference &#X41;"},
        {"<a>&#0;</a>",
         "malformed XML in word/document.xml at byte 7: invalid character reference &#0;"},
        {"<a>\xFF</a>",
         "malformed XML in word/document.xml at byte 4: cannot decode input using UTF-8"},
        {"<a x='&bogus;'/>",
         "malformed XML in word/document.xml at byte 16: unrecognised escape &bogus;"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_text(c.xml), c.error) << c.xml;
}

TEST(LimitedXmlReader, TextNodesReferencesAndCData) {
    auto tree = read(
        "<?xml version='1.0'?><!--c--><a>x &amp; y<!--k-->z<![CDATA[<&>]]>w&#x41;&#65;</a>\n ");
    ASSERT_TRUE(tree) << tree.error().message();
    auto kids = tree->root()->children();
    ASSERT_EQ(kids.size(), 3u);
    // The inner comment is dropped and the text on each side joins into one node. The CDATA stays
    // its own node, and character references decode into the text that follows it.
    EXPECT_EQ(kids[0].text(), "x & yz");
    EXPECT_TRUE(kids[1].is_cdata());
    EXPECT_EQ(kids[1].text(), "<&>");
    EXPECT_EQ(kids[2].text(), "wAA");

    // Whitespace-only text between elements is kept as nodes, giving three children.
    auto blank = read("<a> <b/> </a>");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->root()->children().size(), 3u);

    // An empty part, or one with only a prolog and comments, reads as an empty tree rather than an
    // error.
    for (std::string_view empty : {"", "<?xml version='1.0'?>\n<!-- only -->  "}) {
        auto nothing = read(empty);
        ASSERT_TRUE(nothing);
        EXPECT_TRUE(nothing->empty());
    }
}

TEST(AmpersandRepair, BareAmpersandsOutsideCDataOnly) {
    struct Case {
        std::string_view in;
        std::string_view out;  // empty: unchanged
    };
    // Well-formed references, including names with dots, hyphens, colons and underscores, are left
    // alone. Any other ampersand becomes &amp; in text and attributes alike. CDATA content is
    // skipped, but a CDATA opener inside a comment does not start a section, an unfinished opener
    // at the end is plain text, and an unclosed section runs to the end.
    const Case cases[] = {
        {"<a>R & D</a>", "<a>R &amp; D</a>"},
        {"<a b='x&amp;y'>&amp;&#1;&#x1F;&name.x-y:z_;</a>", ""},
        {"<a b='x&y'/>", "<a b='x&amp;y'/>"},
        {"<a>&#;&#x;&1;&</a>", "<a>&amp;#;&amp;#x;&amp;1;&amp;</a>"},
        {"<a><![CDATA[a & b]]> & </a>", "<a><![CDATA[a & b]]> &amp; </a>"},
        {"<a><!-- <![CDATA[ & --> & </a>", "<a><!-- <![CDATA[ &amp; --> &amp; </a>"},
        {"&a", "&amp;a"},
        {"", ""},
        {"<a><![CDATA[x]]></a>", ""},
        {"<a>&</a><![CDATA", "<a>&amp;</a><![CDATA"},
        {"<a><![CDATA[&]]></a><![CDATA[&", ""},
    };
    for (const Case& c : cases) {
        // The output is pre-filled to show it is written only when something changed.
        std::string out = "untouched";
        bool changed = repair_bare_ampersands(c.in, out);
        EXPECT_EQ(changed, !c.out.empty()) << c.in;
        EXPECT_EQ(out, c.out.empty() ? "untouched" : std::string(c.out)) << c.in;
    }
    // Through the reader: text reads with a plain "&", CDATA keeps its own.
    auto tree = read("<a>R & D<![CDATA[x & y]]></a>");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->root()->children()[0].text(), "R & D");
    EXPECT_EQ(tree->root()->children()[1].text(), "x & y");
    ParseLimits limits;
    ParseBudget budget(limits);
    // read_limited_xml does not repair, so the same bare ampersand fails there.
    EXPECT_FALSE(read_limited_xml("<a>R & D</a>", PART, budget));
}

// Each limit passes at its value and fails one past it.
TEST(LimitedXmlReader, LimitsAtTheirBoundary) {
    struct Case {
        std::uint64_t ParseLimits::*field;
        std::uint64_t value;
        std::string_view passes;
        std::string_view fails;
        std::string_view limit;
    };
    // A depth of 0 passes only the empty part. attribute_bytes counts name plus value, so xy and
    // 12 make 4. xml_bytes counts raw input, so the space in <a /> is the fifth byte.
    const Case cases[] = {
        {&ParseLimits::xml_depth, 2, "<a><b/></a>", "<a><b><c/></b></a>", "xmlDepth"},
        {&ParseLimits::xml_depth, 0, "", "<a/>", "xmlDepth"},
        {&ParseLimits::attributes_per_element, 2, "<a x='1' y='2'/>", "<a x='1' y='2' z='3'/>",
         "attributesPerElement"},
        {&ParseLimits::attributes_per_element, 0, "<a/>", "<a x='1'/>", "attributesPerElement"},
        {&ParseLimits::attribute_bytes, 4, "<a xy='12'/>", "<a xy='123'/>", "attributeBytes"},
        {&ParseLimits::xml_bytes, 4, "<a/>", "<a />", "xmlBytes"},
        // start, end of input
        {&ParseLimits::xml_events, 2, "<a/>", "<a/> ", "xmlEvents"},
        // name "a" plus text "xy"
        {&ParseLimits::xml_text_bytes, 3, "<a>xy</a>", "<a>xyz</a>", "xmlTextBytes"},
    };
    for (const Case& c : cases) {
        // Only the field under test changes, and the others keep their defaults.
        ParseLimits limits;
        limits.*c.field = c.value;
        EXPECT_EQ(error_text(c.passes, limits), "ok") << c.limit;
        EXPECT_EQ(error_text(c.fails, limits),
                  fmt::format("resource limit {} exceeded in word/document.xml", c.limit))
            << c.limit;
    }
}

TEST(LimitedXmlReader, BudgetSumsOverParts) {
    ParseLimits limits;
    limits.xml_bytes = 10;
    ParseBudget budget(limits);
    // Nine bytes fit the limit of 10. The next part's four would bring the total to 13, so the
    // second read fails and names its own part.
    ASSERT_TRUE(read_part_tree("<a>12</a>", "one.xml", budget));
    auto second = read_part_tree("<b/>", "two.xml", budget);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), DocxReadError::resource_limit("two.xml", "xmlBytes"));
}

// A caller may raise the depth limit, but not past the fixed ceiling that
// keeps recursive tree walks on the stack.
TEST(LimitedXmlReader, DepthCeilingHoldsWhateverTheLimit) {
    ParseLimits limits;
    // The ceiling applies even when the limit is at its maximum.
    limits.xml_depth = UINT64_MAX;
    auto nested = [](std::uint64_t depth) {
        std::string xml;
        for (std::uint64_t i = 0; i < depth; ++i) xml += "<d>";
        for (std::uint64_t i = 0; i < depth; ++i) xml += "</d>";
        return xml;
    };
    EXPECT_EQ(error_text(nested(XML_DEPTH_CEILING), limits), "ok");
    EXPECT_EQ(error_text(nested(XML_DEPTH_CEILING + 1), limits),
              "resource limit xmlDepth exceeded in word/document.xml");
}

TEST(LimitedXmlReader, ParagraphOrdinalsAndParaIdAttribute) {
    constexpr std::string_view W14 = "http://schemas.microsoft.com/office/word/2010/wordml";
    std::string xml = fmt::format(
        "<w:body xmlns:w14='{0}' xmlns:x='urn:other'>"
        "<w:p w14:paraId='1'><w:r><w:txbxContent><w:p x:paraId='9'/></w:txbxContent></w:r></w:p>"
        "<w:p xmlns:x='{0}' w14:paraId='2' x:paraId='3'/>"
        "<p w14:paraId='4'/>"
        "</w:body>",
        W14);
    auto tree = read(xml);
    ASSERT_TRUE(tree) << tree.error().message();
    // Walks the tree depth-first with an explicit stack, pushing children in reverse so paragraphs
    // come out in document order.
    std::vector<const XmlElement*> ps;
    std::vector<const XmlElement*> stack{tree->root()};
    while (!stack.empty()) {
        const XmlElement* e = stack.back();
        stack.pop_back();
        if (e->local_name() == "p") ps.push_back(e);
        auto kids = e->children();
        for (std::size_t i = kids.size(); i-- > 0;) {
            if (kids[i].is_element()) stack.push_back(kids[i].element());
        }
    }
    // Ordinals number w:p elements in document order, counting the paragraph inside the text box,
    // while p without the w prefix has none. paraId is found under a prefix bound to the w14
    // namespace, and when both w14 and x are bound to it, the w14 name is reported.
    ASSERT_EQ(ps.size(), 4u);
    EXPECT_EQ(ps[0]->source_ordinal(), 0u);
    EXPECT_EQ(ps[0]->para_id_attribute(), "w14:paraId");
    EXPECT_EQ(ps[1]->source_ordinal(), 1u);
    EXPECT_EQ(ps[1]->para_id_attribute(), std::nullopt);  // x is bound elsewhere
    EXPECT_EQ(ps[2]->source_ordinal(), 2u);
    EXPECT_EQ(ps[2]->para_id_attribute(), "w14:paraId");
    EXPECT_EQ(ps[3]->source_ordinal(), std::nullopt);
    EXPECT_EQ(ps[3]->para_id_attribute(), std::nullopt);

    // Undeclared w14 still counts as a fallback.
    auto bare = read("<w:p w14:paraId='1'/>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->root()->para_id_attribute(), "w14:paraId");
    // So does w14 bound elsewhere: a save binds it to its own namespace.
    auto foreign = read("<w:p xmlns:w14='urn:other' w:rsidR='1' w14:paraId='1'/>");
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->root()->para_id_attribute(), "w14:paraId");
}

// Names under a prefix bound to the main namespace are read as w:, within
// the declaration's scope, unless w is bound elsewhere there.
TEST(LimitedXmlReader, MainNamespaceUnderAnyPrefixIsNamedAsW) {
    constexpr std::string_view MAIN = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    constexpr std::string_view STRICT = "http://purl.oclc.org/ooxml/wordprocessingml/main";
    struct Case {
        std::string xml;
        std::string written;  // the root as written back
    };
    const Case cases[] = {
        {fmt::format("<ns0:p xmlns:ns0='{}' ns0:rsidR='1'><ns0:jc ns0:val='center'/></ns0:p>", MAIN),
         fmt::format("<w:p xmlns:ns0=\"{}\" w:rsidR=\"1\"><w:jc w:val=\"center\"/></w:p>", MAIN)},
        // Declared after its use on the same element; the strict namespace.
        {fmt::format("<s:jc s:val='left' xmlns:s='{}'/>", STRICT),
         fmt::format("<w:jc w:val=\"left\" xmlns:s=\"{}\"/>", STRICT)},
        // Only inside the declaring element; two prefixes for one namespace.
        {fmt::format("<r><x:a x:v='1'/><x:b xmlns:x='{0}' xmlns:y='{0}' x:v='2' y:u='3'/>"
                     "<x:c x:v='4'/></r>",
                     MAIN),
         fmt::format("<r><x:a x:v=\"1\"/><w:b xmlns:x=\"{0}\" xmlns:y=\"{0}\" w:v=\"2\" "
                     "w:u=\"3\"/><x:c x:v=\"4\"/></r>",
                     MAIN)},
        // An attribute w: already names keeps its own prefix.
        {fmt::format("<ns0:sz xmlns:ns0='{}' w:val='1' ns0:val='2'/>", MAIN),
         fmt::format("<w:sz xmlns:ns0=\"{}\" w:val=\"1\" ns0:val=\"2\"/>", MAIN)},
        {fmt::format("<a:sz xmlns:a='{0}' xmlns:b='{0}' a:val='1' b:val='2'/>", MAIN),
         fmt::format("<w:sz xmlns:a=\"{0}\" xmlns:b=\"{0}\" w:val=\"1\" b:val=\"2\"/>", MAIN)},
        // w bound elsewhere, a prefix bound elsewhere, an undeclared prefix.
        {fmt::format("<ns0:jc xmlns:ns0='{}' xmlns:w='urn:w' ns0:val='c'/>", MAIN),
         fmt::format("<ns0:jc xmlns:ns0=\"{}\" xmlns:w=\"urn:w\" ns0:val=\"c\"/>", MAIN)},
        {"<ns0:jc xmlns:ns0='urn:other' ns0:val='c'/>",
         "<ns0:jc xmlns:ns0=\"urn:other\" ns0:val=\"c\"/>"},
        {"<ns0:jc ns0:val='c'/>", "<ns0:jc ns0:val=\"c\"/>"},
    };
    for (const Case& c : cases) {
        auto tree = read(c.xml);
        ASSERT_TRUE(tree) << c.xml << ": " << tree.error().message();
        EXPECT_EQ(tree->root()->to_xml_string(), c.written) << c.xml;
    }

    // Read as w: a paragraph counts among the part's paragraphs, and its
    // attributes are found where a reader asks for w:.
    auto tree = read(fmt::format(
        "<ns0:body xmlns:ns0='{}'><ns0:p/><ns0:p><ns0:jc ns0:val='right'/></ns0:p></ns0:body>",
        MAIN));
    ASSERT_TRUE(tree);
    const auto paragraphs = tree->root()->children_matching("w", "p");
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[1]->source_ordinal(), 1u);
    EXPECT_EQ(paragraphs[1]->child("w", "jc")->attribute("w", "val"), "right");
}

TEST(LimitedXmlReader, LegacyDrawingGainsUsedNonStandardDeclarations) {
    // Builds a document declaring the VML namespace, one non-standard prefix that is used and one
    // that is not.
    auto body = [](std::string_view pict_content) {
        return fmt::format(
            "<w:document xmlns:v='urn:schemas-microsoft-com:vml' xmlns:cx='urn:cx' "
            "xmlns:unused='urn:u'><w:body><w:pict>{}</w:pict></w:body></w:document>",
            pict_content);
    };
    auto find_pict = [](const XmlTree& tree) {
        return tree.root()->child("w", "body")->child("w", "pict");
    };
    auto uses = read(body("<v:shape><cx:thing/></v:shape>"));
    ASSERT_TRUE(uses) << uses.error().message();
    // Only the used non-standard prefix is declared again on w:pict; the standard VML prefix is
    // not.
    EXPECT_EQ(find_pict(*uses)->to_xml_string(),
              "<w:pict xmlns:cx=\"urn:cx\"><v:shape><cx:thing/></v:shape></w:pict>");

    auto ignorable = read(body("<v:shape mc:Ignorable='cx unused'/>"));
    ASSERT_TRUE(ignorable);
    // Prefixes named in mc:Ignorable count as used, so both cx and unused are declared.
    EXPECT_EQ(find_pict(*ignorable)->attributes().size(), 2u);

    auto none = read(body("<v:shape/>"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(find_pict(*none)->attributes().empty());

    // A standard declaration further in removes an earlier non-standard one
    // of the same prefix; the default namespace counts for unprefixed names.
    auto rebound = read(
        "<r xmlns='urn:d' xmlns:v='urn:weird'><w:body xmlns:v='urn:schemas-microsoft-com:vml'>"
        "<w:pict><v:shape/><shape/></w:pict></w:body></r>");
    ASSERT_TRUE(rebound);
    EXPECT_EQ(rebound->root()->child("w", "body")->child("w", "pict")->to_xml_string(),
              "<w:pict xmlns=\"urn:d\"><v:shape/><shape/></w:pict>");

    ParseLimits limits;
    limits.attributes_per_element = 1;
    // This case fails on w:document's own three declarations against the limit of one.
    EXPECT_EQ(error_text(body("<cx:a/>"), limits).substr(0, 40),
              "resource limit attributesPerElement exce");
    // Here r's single attribute fits, but w:pict's b plus the added cx declaration pass the limit,
    // and the error names the alias count instead.
    EXPECT_EQ(error_text("<r xmlns:cx='u'><w:pict b='1'><cx:a/></w:pict></r>", limits),
              "resource limit drawingNamespaceAliases exceeded in word/document.xml");
}

TEST(LimitedXmlReader, NonUtf8PartsAreDecoded) {
    // The declared windows-1252 encoding is decoded, so the byte in both text and attribute comes
    // back as UTF-8. A UTF-16 part with a byte order mark also reads.
    auto latin = read("<?xml version='1.0' encoding='windows-1252'?><a t='\xE9'>caf\xE9</a>");
    ASSERT_TRUE(latin) << latin.error().message();
    EXPECT_EQ(latin->root()->text_content(), "caf\xC3\xA9");
    EXPECT_EQ(latin->root()->attribute(std::nullopt, "t"), "\xC3\xA9");
    std::string utf16("\xFF\xFE<\0a\0/\0>\0", 10);
    EXPECT_TRUE(read(utf16));
}

TEST(LimitedXmlReader, WriteRawXmlRoundTripsWhiteSpaceInAttributes) {
    auto tree = read("<x:a v='tab&#9;lf&#10;cr&#13;' q='&quot;&apos;'><![CDATA[k]]>t&amp;</x:a>");
    ASSERT_TRUE(tree);
    // Tab, line feed and carriage return in attribute values must be written as references, since
    // an XML reader normalises literal whitespace there. The round trip checks both tree equality
    // and the decoded value.
    std::string written = tree->root()->to_xml_string();
    auto again = read(written);
    ASSERT_TRUE(again) << written;
    EXPECT_TRUE(*again->root() == *tree->root()) << written;
    EXPECT_EQ(again->root()->attribute(std::nullopt, "v"), "tab\tlf\ncr\r");
}

TEST(ReadError, DisplayTexts) {
    struct Case {
        DocxReadError error;
        std::string_view text;
    };
    const Case cases[] = {
        {DocxReadError::container("bad zip: x"), "container error: bad zip: x"},
        {DocxReadError::unsafe_xml("p", "r"), "unsafe XML in p: r"},
        {budget_limit_error("word/document.xml", "attributeBytes"),
         "resource limit attributeBytes exceeded in word/document.xml"},
        {DocxReadError::malformed_xml("p", "m", 7), "malformed XML in p at byte 7: m"},
        {DocxReadError::invalid_relationship("p", "m"), "invalid relationship in p: m"},
        {DocxReadError::canonical_encoding("m"), "canonical encoding failed: m"},
    };
    // The cases follow the kind enumeration's order, so each index is also its kind's value, and
    // fmt formatting gives the same text as message().
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].error.message(), cases[i].text);
        EXPECT_EQ(static_cast<std::size_t>(cases[i].error.kind()), i);
        EXPECT_EQ(fmt::format("{}", cases[i].error), cases[i].text);
    }
}

TEST(ParseBudget, CountingRule) {
    ParseLimits limits;
    limits.blocks = 2;
    ParseBudget budget(limits);
    EXPECT_TRUE(budget.count_block("p"));
    EXPECT_TRUE(budget.count_block("p"));
    auto third = budget.count_block("p");
    ASSERT_FALSE(third);
    // A refused count is not recorded, so used stays at the limit of 2.
    EXPECT_EQ(third.error(), DocxReadError::resource_limit("p", "blocks"));
    EXPECT_EQ(budget.used(ParseBudget::Counter::Blocks), 2u);

    limits.xml_text_bytes = UINT64_MAX;
    ParseBudget overflow(limits);
    EXPECT_TRUE(overflow.charge_xml_text_bytes(UINT64_MAX - 1, "p"));
    // A charge that would overflow the counter is refused and leaves it unchanged.
    EXPECT_FALSE(overflow.charge_xml_text_bytes(2, "p"));
    EXPECT_EQ(overflow.used(ParseBudget::Counter::XmlTextBytes), UINT64_MAX - 1);

    ParseLimits zero;
    zero.comments = 0;
    ParseBudget none(zero);
    // A limit of zero refuses the very first item.
    EXPECT_FALSE(none.count_comment("word/comments.xml"));
}

TEST(ParseLimits, DefaultsAndNames) {
    ParseLimits d = ParseLimits::defaults();
    EXPECT_EQ(d.xml_bytes, 134217728u);
    EXPECT_EQ(d.xml_events, 4000000u);
    EXPECT_EQ(d.table_cells, 2000000u);
    EXPECT_EQ(d.nesting_depth, 64u);
    // PARSE_LIMIT_FIELDS ties each limit's error name and dictionary key to its field. Entry 15's
    // field defaults to 64.
    EXPECT_EQ(PARSE_LIMIT_FIELDS[5].limit_name, "attributeBytes");
    EXPECT_EQ(PARSE_LIMIT_FIELDS[5].dict_key, "max_attribute_bytes");
    EXPECT_EQ(d.*PARSE_LIMIT_FIELDS[15].field, 64u);
}

}  // namespace
}  // namespace docx_parse
