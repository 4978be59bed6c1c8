// Effect lists, the effect graph and the style's effect reference; body
// properties and the compact text body with its paragraph stubs.

#include <gtest/gtest.h>

#include "docx_parse/drawingml/effects_reader.hpp"
#include "docx_parse/drawingml/text_body_reader.hpp"
#include "drawing_fixture.hpp"

namespace {

using namespace docx_parse;
using namespace docx_parse::drawingml;
using drawing_test::markup;

// Reads effects from shape properties and an optional style. An empty style string passes null, so
// only the properties count.
std::optional<std::vector<ShapeEffect>> effects_of(const std::string& properties,
                                                   const std::string& style) {
    const auto sp_pr = markup("<wps:spPr>" + properties + "</wps:spPr>");
    const auto st = markup("<wps:style>" + style + "</wps:style>");
    return read_shape_effects(&sp_pr.element(), style.empty() ? nullptr : &st.element());
}

TEST(ShapeEffects, ListGraphAndReference) {
    // The q: prefix on the list and its shadow is still read, so these elements are recognised
    // whatever their prefix.
    const auto effects = effects_of(
        R"(<q:effectLst><q:outerShdw blurRad="50800" dist="38100" dir="2700000" sx="100000">
             <a:srgbClr val="000000"/></q:outerShdw>
           <a:glow rad="63500"><a:schemeClr val="accent1"/></a:glow>
           <a:reflection blurRad="1" dist="2" dir="x" sy="-100000"><a:srgbClr val="1"/></a:reflection>
           <a:prstShdw prst="shdw1"/></q:effectLst><a:effectDag/>)",
        R"(<a:effectRef idx="2"><a:schemeClr val="accent2"/></a:effectRef>)");
    ASSERT_TRUE(effects);
    // The four list entries come first, then effectDag and then the style reference, giving six
    // effects.
    ASSERT_EQ(effects->size(), 6u);
    const ShapeEffect& shadow = (*effects)[0];
    EXPECT_EQ(shadow.kind, "shadow");
    EXPECT_EQ(shadow.blurRadius, 50800);
    EXPECT_EQ(shadow.distance, 38100);
    // dir is in 60000ths of a degree: 2700000 / 60000 = 45.
    EXPECT_EQ(shadow.direction, 45);
    EXPECT_EQ(shadow.size, 100000);
    EXPECT_EQ(shadow.rawName, "outerShdw");
    EXPECT_EQ(shadow.color->rgb, "000000");
    EXPECT_EQ((*effects)[1].color->themeColor, "accent1");
    EXPECT_EQ((*effects)[1].blurRadius, 63500);
    const ShapeEffect& reflection = (*effects)[2];
    // An srgbClr value of "1" gives no colour and a dir of "x" gives no direction, while the other
    // attributes are still read.
    EXPECT_FALSE(reflection.color);
    EXPECT_EQ(reflection.direction, std::nullopt);
    // A negative size is kept as written.
    EXPECT_EQ(reflection.size, -100000);
    EXPECT_EQ(reflection.distance, 2);
    // An entry that is not recognised stays as "unknown", with its element name kept raw.
    EXPECT_EQ((*effects)[3].kind, "unknown");
    EXPECT_EQ((*effects)[3].rawName, "prstShdw");
    EXPECT_EQ((*effects)[4].rawName, "effectDag");
    // The style reference's rawName is "effectRef:" followed by its idx, and its colour is read
    // too.
    EXPECT_EQ((*effects)[5].rawName, "effectRef:2");
    EXPECT_EQ((*effects)[5].color->themeColor, "accent2");
}

TEST(ShapeEffects, BoundsAndAbsence) {
    std::string many = "<a:effectLst>";
    for (int i = 0; i < 70; ++i) many += R"(<a:blur rad="5"/>)";
    many += "</a:effectLst>";
    // Seventy blurs are cut to the cap of 64 effects.
    EXPECT_EQ(effects_of(many, "")->size(), 64u);
    // Having no list, or an empty list, gives nullopt rather than an empty vector.
    EXPECT_EQ(effects_of("", ""), std::nullopt);
    EXPECT_EQ(effects_of("<a:effectLst/>", ""), std::nullopt);
    // A bare effectRef still counts as an effect, with nothing after the colon.
    const auto reference = effects_of("", R"(<a:effectRef/>)");
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->front().rawName, "effectRef:");
}

// Builds a wps:bodyPr from raw attribute text and children, then reads it.
std::optional<ShapeTextBodyProperties> body_of(const std::string& attributes,
                                               const std::string& children = "") {
    const auto body = markup("<wps:bodyPr " + attributes + ">" + children + "</wps:bodyPr>");
    return read_body_properties(&body.element());
}

TEST(BodyProperties, MappedValues) {
    struct Case {
        std::string attributes;
        std::optional<std::string> vertical;
        std::optional<std::string> anchor;
        std::optional<double> rotation;
    };
    // Values map to the model's names: "ctr" becomes middle, and rot -5400000 / 60000 = -90.
    // Unknown or miscased values such as "middle", "Vert" and an empty rot give nullopt.
    const Case cases[] = {
        {R"(vert="wordArtVertRtl" anchor="ctr")", "wordArtVertical", "middle", std::nullopt},
        {R"(vert="vert270" anchor="middle" rot="-5400000")", "vertical270", std::nullopt, -90},
        {R"(vert="horz" anchor="dist" rot="")", "horizontal", "distributed", std::nullopt},
        {R"(vert="Vert" anchor="just")", std::nullopt, "justified", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto body = body_of(c.attributes);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->vertical, c.vertical) << c.attributes;
        EXPECT_EQ(body->anchor, c.anchor) << c.attributes;
        EXPECT_EQ(body->rotation, c.rotation) << c.attributes;
    }
    // Here numCol "2.5" gives 2 columns and the huge spacing gives none. "Square" gives no wrap,
    // and upright="on" reads as true.
    const auto body = body_of(
        R"(numCol="2.5" spcCol="10000000000000" wrap="Square" upright="on" horzOverflow="clip" vertOverflow="ellipsis" lIns="91440")");
    EXPECT_EQ(body->columns, 2);
    EXPECT_EQ(body->columnSpacing, std::nullopt);
    EXPECT_EQ(body->wrap, std::nullopt);
    EXPECT_EQ(body->upright, true);
    EXPECT_EQ(body->horizontalOverflow, "clip");
    EXPECT_EQ(body->verticalOverflow, "ellipsis");
    // lIns fills only the left side of the margins.
    EXPECT_EQ(body->margins, (RelativeRect{91440, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_FALSE(read_body_properties(nullptr));
}

// With two autofit children, spAutoFit then normAutofit gives "normal" and normAutofit then
// noAutofit gives "none". The fontScale from normAutofit is kept in both.
TEST(BodyProperties, AutoFitPrecedence) {
    const auto normal =
        body_of("", R"(<a:spAutoFit/><a:normAutofit fontScale="62500" lnSpcReduction="20000"/>)");
    EXPECT_EQ(normal->autoFit, "normal");
    EXPECT_EQ(normal->fontScale, 62500);
    EXPECT_EQ(normal->lineSpacingReduction, 20000);
    const auto none = body_of("", R"(<a:normAutofit fontScale="62500"/><a:noAutofit/>)");
    EXPECT_EQ(none->autoFit, "none");
    EXPECT_EQ(none->fontScale, 62500);
    EXPECT_EQ(body_of("", "<a:spAutoFit/>")->autoFit, "shape");
    EXPECT_EQ(body_of("", R"(<a:prstTxWarp prst="textPlain"/>)")->presetTextWarp, "textPlain");
}

// The compact text body keeps only the three top-level paragraphs, each as a stub. The table and
// the sdt, with the paragraphs inside them, are left out.
TEST(TextBody, CompactViewAndStubs) {
    const auto content = markup(
        "<w:txbxContent><w:p/><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>"
        "<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt><w:p/></w:txbxContent>");
    const auto body = read_text_body(body_of(R"(vert="vert" lIns="91440")"), &content.element());
    ASSERT_TRUE(body);
    // vert="vert" becomes true here, while vert="horz" below leaves it unset.
    EXPECT_EQ(body->vertical, true);
    EXPECT_EQ(body->margins, (RelativeRect{91440, std::nullopt, std::nullopt, std::nullopt}));
    ASSERT_EQ(body->content.size(), 3u);
    EXPECT_EQ(body->content[0], paragraph_stub());

    // Properties without content give a body with no blocks. Horizontal text with no insets leaves
    // both fields unset.
    const auto horizontal = read_text_body(body_of(R"(vert="horz")"), nullptr);
    EXPECT_EQ(horizontal->vertical, std::nullopt);
    EXPECT_EQ(horizontal->margins, std::nullopt);
    EXPECT_TRUE(horizontal->content.empty());
    // Without properties or content there is no body at all. Content alone still gives a body,
    // with the property fields unset.
    EXPECT_FALSE(read_text_body(std::nullopt, nullptr));
    const auto only_content = read_text_body(std::nullopt, &content.element());
    EXPECT_EQ(only_content->content.size(), 3u);
    EXPECT_EQ(only_content->anchor, std::nullopt);
}

}  // namespace
