/*
 * Tests reading a styles part into a StyleSheet. The tests cover which style entries are kept, how
 * scalar fields and flags are parsed, table overrides, latent styles and document defaults, and
 * the leaf-value and nesting limits. They also cover how basedOn chains are resolved into each
 * style's stored formatting. The read helper wraps the children in a styles root, reads them with
 * a fresh budget, and also returns how many leaf values the budget counted; sheet_of expects
 * success. StyleLookup is tested at the end on a hand-built vector.
 */
#include "docx_parse/styles/style_sheet.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

constexpr std::string_view PART = "word/styles.xml";

// The read result, paired with the budget's leaf-value counter as it stands after reading.
struct Read {
    std::expected<StyleSheet, DocxReadError> sheet;
    std::uint64_t leaf_values = 0;
};

Read read(const std::string& children, ParseLimits limits = {}) {
    ParseBudget budget(limits);
    auto tree = read_part_tree("<w:styles>" + children + "</w:styles>", PART, budget);
    EXPECT_TRUE(tree.has_value());
    auto sheet = read_styles_part(tree->top_level(), nullptr, PART, budget);
    return {std::move(sheet), budget.used(ParseBudget::Counter::LeafValues)};
}

// Returns an empty sheet after recording the failure, so the checks can continue.
StyleSheet sheet_of(const std::string& children) {
    Read r = read(children);
    EXPECT_TRUE(r.sheet.has_value());
    return r.sheet ? std::move(*r.sheet) : StyleSheet{};
}

// Linear search with an exact, case-sensitive id match. Returns null when the id is absent.
const StyleDefinition* style(const StyleSheet& sheet, std::string_view id) {
    for (const auto& s : sheet.styles)
        if (s.styleId == id) return &s;
    return nullptr;
}

TEST(StyleSheet, NoRootGivesAnEmptySheet) {
    const ParseLimits limits;
    ParseBudget budget(limits);
    // An empty top-level range stands for a part with no root.
    auto sheet = read_styles_part({}, nullptr, PART, budget);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(*sheet, StyleSheet{});
}

TEST(StyleSheet, RepeatedIdKeepsFirstPlaceWithSecondFields) {
    const Read r =
        read(R"(<w:style w:styleId="A"><w:name w:val="first"/><w:semiHidden/></w:style>)"
             R"(<w:style w:styleId="B"/><w:style w:styleId="a"/>)"
             R"(<w:style w:styleId="A" w:type="character"><w:name w:val="second"/></w:style>)"
             R"(<w:style/><w:style w:styleId=""/>)");
    ASSERT_TRUE(r.sheet.has_value());
    // Six style elements give three styles. The one with no id and the one with an empty id are
    // dropped. "a" is kept apart from "A" because ids match case-sensitively.
    ASSERT_EQ(r.sheet->styles.size(), 3u);
    const StyleDefinition& a = r.sheet->styles[0];
    EXPECT_EQ(a.styleId, "A");
    // The repeat keeps the first entry's place, but all its fields are taken from the second. So
    // semiHidden, which is set only on the first, is gone.
    EXPECT_EQ(a.name, "second");
    EXPECT_EQ(a.type, "character");
    EXPECT_EQ(a.semiHidden, std::nullopt);
    EXPECT_EQ(r.sheet->styles[2].styleId, "a");
    EXPECT_EQ(r.leaf_values, 6u);
}

TEST(StyleSheet, ScalarFields) {
    const StyleSheet sheet = sheet_of(
        R"(<w:style w:styleId="S" w:default="1"><w:name/><w:name w:val="N"/><w:basedOn w:val="P"/>)"
        R"(<w:next w:val="X"/><w:link w:val="L"/><w:uiPriority w:val="9x"/><w:hidden w:val="False"/>)"
        R"(<w:semiHidden w:val="off"/><w:qFormat/></w:style><w:style w:styleId="T" w:type=""/>)");
    const StyleDefinition& s = *style(sheet, "S");
    // With no w:type the type defaults to paragraph. An empty w:type stays empty, as T shows.
    EXPECT_EQ(s.type, "paragraph");
    EXPECT_EQ(s.default_, true);
    // The first w:name has no value, and the test expects name to stay unset, so the later w:name
    // is not used.
    EXPECT_EQ(s.name, std::nullopt);
    EXPECT_EQ(s.basedOn, "P");
    EXPECT_EQ(s.next, "X");
    EXPECT_EQ(s.link, "L");
    // The leading number is taken from "9x".
    EXPECT_EQ(s.uiPriority, 9);
    // "False" with a capital is not taken as off, so hidden comes out true, while "off" gives
    // false.
    EXPECT_EQ(s.hidden, true);
    EXPECT_EQ(s.semiHidden, false);
    EXPECT_EQ(s.qFormat, true);
    EXPECT_EQ(s.unhideWhenUsed, std::nullopt);
    EXPECT_EQ(style(sheet, "T")->type, "");
}

TEST(StyleSheet, DefaultAttribute) {
    struct Case {
        std::string attribute;
        std::optional<bool> expected;
    };
    // Only "1" and "true" read as true. Other non-empty values, including "True" and "on", read as
    // false. An empty or missing attribute leaves the field unset.
    const Case cases[] = {
        {R"(w:default="1")", true},
        {R"(w:default="true")", true},
        {R"(w:default="True")", false},
        {R"(w:default="0")", false},
        {R"(w:default="on")", false},
        {R"(w:default="")", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const StyleSheet sheet = sheet_of(R"(<w:style w:styleId="S" )" + c.attribute + "/>");
        EXPECT_EQ(style(sheet, "S")->default_, c.expected) << c.attribute;
    }
}

TEST(StyleSheet, TableStyleOverrides) {
    const Read r = read(
        R"(<w:style w:type="table" w:styleId="T"><w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr>)"
        R"(<w:tblStylePr/><w:tblStylePr w:type="band1Horz"/></w:style>)"
        R"(<w:style w:type="table" w:styleId="U"><w:tblStylePr w:type=""/></w:style>)"
        R"(<w:style w:type="table" w:styleId="V"/>)");
    ASSERT_TRUE(r.sheet.has_value());
    const auto& t = *style(*r.sheet, "T");
    ASSERT_TRUE(t.tblStylePr.has_value());
    // The override with no type and the one with an empty type are dropped. U is left with an
    // empty list, which differs from V's unset one.
    ASSERT_EQ(t.tblStylePr->size(), 2u);
    EXPECT_EQ((*t.tblStylePr)[0].type, "firstRow");
    EXPECT_EQ((*t.tblStylePr)[0].rPr->bold, true);
    EXPECT_EQ((*t.tblStylePr)[1].type, "band1Horz");
    EXPECT_EQ(style(*r.sheet, "U")->tblStylePr, std::vector<TableStyleOverride>{});
    EXPECT_EQ(style(*r.sheet, "V")->tblStylePr, std::nullopt);
    EXPECT_EQ(r.leaf_values, 7u);
}

TEST(StyleSheet, LatentStylesAndDocDefaults) {
    const StyleSheet sheet = sheet_of(
        R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="22"/></w:rPr></w:rPrDefault></w:docDefaults>)"
        R"(<w:latentStyles w:defQFormat="true" w:defSemiHidden="1" w:count="376"><w:lsdException/></w:latentStyles>)");
    ASSERT_TRUE(sheet.latentStyles.has_value());
    // defQFormat="true" doesn't come out true, while defSemiHidden="1" does, and count keeps its
    // number.
    EXPECT_FALSE(sheet.latentStyles->defQFormat);
    EXPECT_TRUE(sheet.latentStyles->defSemiHidden);
    EXPECT_FALSE(sheet.latentStyles->defLockedState);
    EXPECT_EQ(sheet.latentStyles->count, 376);
    EXPECT_EQ(sheet.latentStyles->defUIPriority, std::nullopt);
    ASSERT_TRUE(sheet.docDefaults && sheet.docDefaults->rPr);
    // The w:sz value is stored as written, with no unit conversion.
    EXPECT_EQ(sheet.docDefaults->rPr->fontSize, 22);
    EXPECT_EQ(sheet.docDefaults->pPr, std::nullopt);

    // An rPrDefault with no rPr gives no docDefaults at all. A part without latentStyles leaves
    // them unset.
    EXPECT_EQ(sheet_of("<w:docDefaults><w:rPrDefault/></w:docDefaults>").docDefaults, std::nullopt);
    EXPECT_EQ(sheet_of("").latentStyles, std::nullopt);
}

TEST(StyleSheet, LeafValueLimitNamesTheStylesPart) {
    ParseLimits limits;
    limits.leaf_values = 2;
    const std::string styles = R"(<w:style w:styleId="A"/><w:style w:styleId="B"/>)";
    EXPECT_TRUE(read(styles, limits).sheet.has_value());
    // Two id-only styles fit within a leaf-value limit of 2. Adding a style with no id at all
    // still exceeds the limit, and the error names the part.
    const Read r = read(styles + R"(<w:style/>)", limits);
    ASSERT_FALSE(r.sheet.has_value());
    EXPECT_EQ(r.sheet.error().message(), "resource limit leafValues exceeded in word/styles.xml");
}

TEST(StyleInheritance, HeadingOverNormal) {
    const StyleSheet sheet = sheet_of(
        R"(<w:style w:styleId="Normal"><w:rPr><w:rFonts w:ascii="F"/><w:sz w:val="22"/></w:rPr></w:style>)"
        R"(<w:style w:styleId="Heading1"><w:basedOn w:val="Normal"/><w:rPr><w:b/><w:sz w:val="32"/></w:rPr></w:style>)");
    const StyleDefinition& heading = *style(sheet, "Heading1");
    // Inheritance is resolved into the stored rPr: Heading1's own size 32 and bold sit over
    // Normal's font name. Normal itself is unchanged.
    ASSERT_TRUE(heading.rPr.has_value());
    EXPECT_EQ(heading.rPr->fontSize, 32);
    EXPECT_EQ(heading.rPr->bold, true);
    ASSERT_TRUE(heading.rPr->fontFamily.has_value());
    EXPECT_EQ(heading.rPr->fontFamily->ascii, "F");
    EXPECT_EQ(heading.basedOn, "Normal");
    const StyleDefinition& normal = *style(sheet, "Normal");
    EXPECT_EQ(normal.rPr->fontSize, 22);
    EXPECT_EQ(normal.rPr->bold, std::nullopt);
}

TEST(StyleInheritance, ChainsCyclesAndMissingParents) {
    const StyleSheet sheet = sheet_of(
        R"(<w:style w:styleId="C"><w:basedOn w:val="B"/><w:rPr><w:i w:val="0"/></w:rPr></w:style>)"
        R"(<w:style w:styleId="B"><w:basedOn w:val="A"/><w:rPr><w:b/></w:rPr></w:style>)"
        R"(<w:style w:styleId="A"><w:rPr><w:i/><w:caps/></w:rPr></w:style>)"
        R"(<w:style w:styleId="Self"><w:basedOn w:val="Self"/><w:rPr><w:strike/></w:rPr></w:style>)"
        R"(<w:style w:styleId="X"><w:basedOn w:val="Y"/><w:rPr><w:sz w:val="10"/></w:rPr></w:style>)"
        R"(<w:style w:styleId="Y"><w:basedOn w:val="X"/><w:rPr><w:sz w:val="20"/><w:b/></w:rPr></w:style>)"
        R"(<w:style w:styleId="Orphan"><w:basedOn w:val="Nowhere"/><w:rPr><w:b/></w:rPr></w:style>)");
    const auto& c = *style(sheet, "C")->rPr;
    // C's explicit italic-off wins over A's italic two levels up, while bold and caps come down
    // the chain.
    EXPECT_EQ(c.italic, false);
    EXPECT_EQ(c.bold, true);
    EXPECT_EQ(c.allCaps, true);
    EXPECT_EQ(style(sheet, "B")->rPr->italic, true);
    // A style based on itself keeps its own fields. In the X-Y cycle, X keeps its own size 10 and
    // gains Y's bold. A missing parent leaves Orphan with only its own fields.
    EXPECT_EQ(style(sheet, "Self")->rPr->strike, true);
    EXPECT_EQ(style(sheet, "X")->rPr->fontSize, 10);
    EXPECT_EQ(style(sheet, "X")->rPr->bold, true);
    EXPECT_EQ(style(sheet, "Orphan")->rPr->bold, true);
    EXPECT_EQ(style(sheet, "Orphan")->rPr->fontSize, std::nullopt);
}

// S0 is bold and each S_i is based on S_{i-1}, so S_n sits n basedOn steps below S0.
std::string chain_of(int ancestors) {
    std::string styles = R"(<w:style w:styleId="S0"><w:rPr><w:b/></w:rPr></w:style>)";
    for (int i = 1; i <= ancestors; ++i)
        styles += "<w:style w:styleId=\"S" + std::to_string(i) + "\"><w:basedOn w:val=\"S" +
                  std::to_string(i - 1) + "\"/></w:style>";
    return styles;
}

TEST(StyleInheritance, NestingDepthLimit) {
    // 64 steps still resolve, carrying S0's bold down to S64. 65 steps fail with the nesting-depth
    // limit, and the error names the part.
    const Read ok = read(chain_of(64));
    ASSERT_TRUE(ok.sheet.has_value());
    EXPECT_EQ(style(*ok.sheet, "S64")->rPr->bold, true);

    const Read deep = read(chain_of(65));
    ASSERT_FALSE(deep.sheet.has_value());
    EXPECT_EQ(deep.sheet.error().message(),
              "resource limit nestingDepth exceeded in word/styles.xml");
}

TEST(StyleInheritance, OnlyTableStylesInheritTableFormatting) {
    const StyleSheet sheet = sheet_of(
        R"(<w:style w:type="table" w:styleId="Grid"><w:rPr><w:b/></w:rPr>)"
        R"(<w:tblPr><w:jc w:val="center"/><w:tblCellMar><w:left w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr>)"
        R"(<w:trPr><w:cantSplit/></w:trPr>)"
        R"(<w:tblStylePr w:type="firstRow"><w:rPr><w:i/></w:rPr></w:tblStylePr>)"
        R"(<w:tblStylePr w:type="band1Horz"/></w:style>)"
        R"(<w:style w:type="table" w:styleId="Light"><w:basedOn w:val="Grid"/>)"
        R"(<w:tblPr><w:tblCellMar><w:right w:w="72" w:type="dxa"/></w:tblCellMar></w:tblPr>)"
        R"(<w:tblStylePr w:type="lastRow"/><w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr></w:style>)"
        R"(<w:style w:styleId="Para"><w:basedOn w:val="Grid"/><w:tblPr><w:jc w:val="right"/></w:tblPr></w:style>)"
        R"(<w:style w:type="table" w:styleId="Over"><w:basedOn w:val="Para"/>)"
        R"(<w:trPr><w:tblHeader/></w:trPr></w:style>)");
    const auto& light = *style(sheet, "Light");
    ASSERT_TRUE(light.tblPr.has_value());
    EXPECT_EQ(light.tblPr->justification, "center");
    ASSERT_TRUE(light.tblPr->cellMargins.has_value());
    // Cell margins merge per side: left 108 comes from Grid and right 72 from Light.
    EXPECT_EQ(light.tblPr->cellMargins->left, (TableMeasurement{108, "dxa"}));
    EXPECT_EQ(light.tblPr->cellMargins->right, (TableMeasurement{72, "dxa"}));
    ASSERT_TRUE(light.trPr.has_value());
    EXPECT_EQ(light.trPr->cantSplit, true);
    ASSERT_TRUE(light.tblStylePr.has_value());
    // The overrides keep Grid's order, firstRow then band1Horz, with Light's new lastRow appended.
    // firstRow merges Grid's italic with Light's bold.
    ASSERT_EQ(light.tblStylePr->size(), 3u);
    EXPECT_EQ((*light.tblStylePr)[0].type, "firstRow");
    EXPECT_EQ((*light.tblStylePr)[0].rPr->italic, true);
    EXPECT_EQ((*light.tblStylePr)[0].rPr->bold, true);
    EXPECT_EQ((*light.tblStylePr)[1].type, "band1Horz");
    EXPECT_EQ((*light.tblStylePr)[2].type, "lastRow");

    // A paragraph style takes run and paragraph formatting from a table
    // style, and keeps its own table fields as written.
    const auto& para = *style(sheet, "Para");
    EXPECT_EQ(para.rPr->bold, true);
    ASSERT_TRUE(para.tblPr.has_value());
    EXPECT_EQ(para.tblPr->justification, "right");
    EXPECT_EQ(para.tblPr->cellMargins, std::nullopt);
    EXPECT_EQ(para.trPr, std::nullopt);
    EXPECT_EQ(para.tblStylePr, std::nullopt);

    // A table style over that paragraph style starts from the paragraph
    // style's own table fields, not from the table style above it.
    const auto& over = *style(sheet, "Over");
    EXPECT_EQ(over.rPr->bold, true);
    ASSERT_TRUE(over.tblPr.has_value());
    EXPECT_EQ(over.tblPr->justification, "right");
    EXPECT_EQ(over.tblPr->cellMargins, std::nullopt);
    ASSERT_TRUE(over.trPr.has_value());
    EXPECT_EQ(over.trPr->header, true);
    EXPECT_EQ(over.trPr->cantSplit, std::nullopt);
    EXPECT_EQ(over.tblStylePr, std::nullopt);
}

// A style's resolution may start from an ancestor already resolved; over
// a chain without cycles the result is the same whatever order the part
// lists the styles in.
TEST(StyleInheritance, ChainsResolveAlikeInEveryOrder) {
    std::vector<std::string> styles = {
        R"(<w:style w:type="table" w:styleId="A"><w:rPr><w:u w:val="single" w:color="FF0000"/><w:sz w:val="20"/></w:rPr>)"
        R"(<w:tblPr><w:tblBorders><w:top w:val="single" w:sz="4"/></w:tblBorders></w:tblPr>)"
        R"(<w:tblStylePr w:type="firstRow"><w:rPr><w:i/></w:rPr></w:tblStylePr></w:style>)",
        R"(<w:style w:type="table" w:styleId="B"><w:basedOn w:val="A"/><w:rPr><w:u w:val="double"/><w:color w:val="auto"/></w:rPr>)"
        R"(<w:tblPr><w:tblBorders><w:left w:val="dotted"/></w:tblBorders></w:tblPr>)"
        R"(<w:tblStylePr w:type="lastRow"/><w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr></w:style>)",
        R"(<w:style w:styleId="C"><w:basedOn w:val="B"/><w:pPr><w:jc w:val="center"/></w:pPr><w:tblPr><w:jc w:val="right"/></w:tblPr></w:style>)",
        R"(<w:style w:type="table" w:styleId="D"><w:basedOn w:val="C"/><w:rPr><w:sz w:val="30"/></w:rPr>)"
        R"(<w:tblStylePr w:type="firstRow"><w:rPr><w:strike/></w:rPr></w:tblStylePr></w:style>)",
    };
    // Starting from sorted order, next_permutation walks all 24 orders. The first order checks the
    // values, and each later order must match it style by style.
    std::vector<std::size_t> order = {0, 1, 2, 3};
    std::optional<StyleSheet> first;
    do {
        std::string children;
        for (std::size_t i : order) children += styles[i];
        const StyleSheet sheet = sheet_of(children);
        if (!first) {
            first = sheet;
            const auto& d = *style(sheet, "D");
            EXPECT_EQ(d.rPr->fontSize, 30);
            // B's double underline has no colour, so A's red comes through. D's own size 30
            // replaces A's 20.
            EXPECT_EQ(d.rPr->underline->color->rgb, "FF0000");
            EXPECT_EQ(d.tblPr->justification, "right");
            ASSERT_TRUE(d.tblStylePr.has_value());
            // D keeps only its own firstRow override. C, a paragraph style, has none, so the table
            // overrides of A and B don't reach D.
            ASSERT_EQ(d.tblStylePr->size(), 1u);
            EXPECT_EQ((*d.tblStylePr)[0].rPr->strike, true);
            EXPECT_EQ((*d.tblStylePr)[0].rPr->bold, std::nullopt);
            continue;
        }
        for (std::string_view id : {"A", "B", "C", "D"})
            EXPECT_EQ(*style(sheet, id), *style(*first, id))
                << id << " in order " << order[0] << order[1] << order[2] << order[3];
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(StyleLookup, FindsByViewAndTheLastOfARepeatedId) {
    std::vector<StyleDefinition> styles(3);
    styles[0].styleId = "Normal";
    styles[1].styleId = "Heading1";
    styles[2].styleId = "Normal";
    styles[2].name = "second";
    const StyleLookup lookup(styles);
    const std::string id = "Heading1";
    EXPECT_EQ(lookup.find(std::string_view(id)), &styles[1]);
    // A repeated id maps to its last entry. Lookups are case-sensitive, and size counts distinct
    // ids.
    EXPECT_EQ(lookup.find("Normal"), &styles[2]);
    EXPECT_EQ(lookup.find("normal"), nullptr);
    EXPECT_EQ(lookup.size(), 2u);
}

}  // namespace
}  // namespace docx_parse
