// The theme and the style sheet in their JSON form.

#include <gtest/gtest.h>

#include <string>

#include "docx_parse/model_json/styles_json.hpp"
#include "docx_parse/model_json/theme_json.hpp"
#include "docx_parse_model_json/model_json_support.hpp"

namespace docx_parse {
namespace {

namespace json = platform::json;
using model_json_test::expect_reads;

// The Jpan font is set before Arab, so insertion order differs from byte order and the two writing
// paths can be told apart.
ooxml_drawingml::Theme sample_theme() {
    ooxml_drawingml::Theme theme;
    theme.name = "Office";
    theme.colorScheme.dk1 = "000000";
    theme.colorScheme.accent1 = "4472C4";
    theme.fontScheme.majorFont.latin = "Calibri Light";
    theme.fontScheme.majorFont.set_script_font("Jpan", "Yu Gothic Light");
    theme.fontScheme.majorFont.set_script_font("Arab", "Times New Roman");
    return theme;
}

TEST(ThemeStylesJson, ThemeWritesEveryColourAndLeavesAnEmptyMapOut) {
    ooxml_drawingml::Theme theme = sample_theme();
    const std::string text = json::to_text(theme, THEME);
    // Direct text writes all twelve colour slots even when empty, and keeps the script fonts in
    // insertion order. No colorMap key appears because the map is empty.
    EXPECT_EQ(
        text,
        R"({"name":"Office","colorScheme":{"dk1":"000000","lt1":"","dk2":"","lt2":"",)"
        R"("accent1":"4472C4","accent2":"","accent3":"","accent4":"","accent5":"",)"
        R"("accent6":"","hlink":"","folHlink":""},"fontScheme":{"majorFont":)"
        R"({"latin":"Calibri Light","ea":"","cs":"","fonts":{"Jpan":"Yu Gothic Light",)"
        R"("Arab":"Times New Roman"}},"minorFont":{"latin":"","ea":"","cs":"","fonts":{}}}})");
    // The tree holds the script fonts in byte order.
    const std::string tree = json::to_text(json::to_value(theme, THEME));
    // Going through a value tree sorts the fonts, so Arab comes before Jpan.
    EXPECT_NE(tree.find(R"("fonts":{"Arab":"Times New Roman","Jpan":"Yu Gothic Light"})"),
              std::string::npos)
        << tree;

    // Once colorMap has entries, it is written.
    theme.colorMap = {{"bg1", "lt1"}, {"tx1", "dk1"}};
    EXPECT_NE(json::to_text(theme, THEME).find(R"("colorMap":{"bg1":"lt1","tx1":"dk1"})"),
              std::string::npos);
    for (const json_test::Via via : json_test::ALL_VIAS) {
        ooxml_drawingml::Theme back;
        ASSERT_EQ(json_test::read_via(via, json::to_text(theme, THEME), THEME, &back), "ok");
        // The tree holds the script fonts in byte order; text keeps their stored order.
        EXPECT_EQ(back.colorMap, theme.colorMap);
        // The Jpan font must survive every form, whatever order the fonts come back in.
        ASSERT_NE(back.fontScheme.majorFont.script_font("Jpan"), nullptr);
        EXPECT_EQ(*back.fontScheme.majorFont.script_font("Jpan"), "Yu Gothic Light");
        // Full equality is checked only for the text form, since the tree form reorders the fonts.
        if (via == json_test::Via::Text) {
            EXPECT_EQ(back, theme);
        }
    }
    // An empty colour scheme is refused, and dk1 is the missing field reported.
    expect_reads(THEME, R"({"name":"x","colorScheme":{},"fontScheme":{}})", {"missing field `dk1`"},
                 "scheme");
}

TEST(ThemeStylesJson, StyleSheetsRoundTrip) {
    expect_reads(STYLE_SHEET, R"({"styles":[{"type":"paragraph"}]})", {"missing field `styleId`"},
                 "style id");
    // Each table style override needs its own type.
    expect_reads(STYLE_DEFINITION, R"({"styleId":"a","type":"table","tblStylePr":[{}]})",
                 {"missing field `type`"}, "override type");
    StyleDefinition style;
    style.styleId = "Heading1";
    style.default_ = true;
    // type is written from its default "paragraph", and the member default_ is written under the
    // key "default".
    EXPECT_EQ(json::to_text(style, STYLE_DEFINITION),
              R"({"styleId":"Heading1","type":"paragraph","default":true})");

    // Sixty filled sheets must each round trip, and a failing index is printed.
    model_json_test::RecordFiller filler(2026);
    for (int i = 0; i < 60; ++i) {
        StyleSheet sheet;
        filler.fill(sheet);
        ASSERT_EQ(model_json_test::round_trip(sheet, STYLE_SHEET), "ok") << i;
    }
}

}  // namespace
}  // namespace docx_parse
