/*
 * Builds a watermark primitive from JSON for a watermark and a page, then compares its serialized
 * JSON, or the word "none" when nothing is built. Text cases check the font size fitted from the
 * text width, centring and clamping. Picture cases check sizes taken from the picture's own EMU
 * size or from the page, and how data URLs, washout and the decorative flag change the image.
 */
#include "docx_layout/display_build/watermark.hpp"

#include <gtest/gtest.h>

#include "furniture_support.hpp"

namespace docx_layout {
namespace {

using furniture_test::primitive_json;
using furniture_test::read_wire;

// Letter-size page with 96 px margins, so the content box is 624 px wide and the page centre is at
// x 408, y 528.
constexpr auto WATERMARK_PAGE =
    R"({"size":{"w":816,"h":1056},"margins":{"top":96,"right":96,"bottom":96,"left":96}})";

std::string watermark_json(std::string_view watermark, std::string_view page = WATERMARK_PAGE) {
    auto primitive = build_watermark(read_wire<WatermarkIn>(watermark, WATERMARK_IN),
                                     read_wire<PageIn>(page, PAGE_IN));
    // A missing primitive turns into "none", so the absent case can sit in the same table as the
    // JSON cases.
    return primitive ? primitive_json(*primitive) : "none";
}

TEST(Watermarks, TextFittedToThePage) {
    struct Case {
        const char* watermark;
        const char* expected;
    } cases[] = {
        // 624 px of text width over 12 glyphs of 0.62 em.
        {R"({"kind":"text","text":"CONFIDENTIAL"})",
         R"({"kind":"text","text":"CONFIDENTIAL","x":96,"baselineY":544.774,"width":624,"font":"700 83.871px Calibri, sans-serif","color":"#C0C0C0","opacity":0.85,"decorative":true})"},
        {R"({"kind":"text","text":"CONFIDENTIAL","layout":"diagonal","semitransparent":true,"font":"Arial","color":"red","decorative":false})",
         R"({"kind":"text","text":"CONFIDENTIAL","x":2.4,"baselineY":549.806,"width":811.2,"font":"700 109.032px Arial, sans-serif","color":"red","opacity":0.5,"rotationDeg":-45,"decorative":false})"},
        // An explicit size is not clamped; a fitted one stops at 180 and 24.
        {R"({"kind":"text","text":"DRAFT","fontSize":200})",
         R"({"kind":"text","text":"DRAFT","x":-5.333,"baselineY":581.333,"width":826.667,"font":"700 266.667px Calibri, sans-serif","color":"#C0C0C0","opacity":0.85,"decorative":true})"},
        {R"({"kind":"text","text":"X","fontSize":0})",
         R"({"kind":"text","text":"X","x":352.2,"baselineY":564,"width":111.6,"font":"700 180px Calibri, sans-serif","color":"#C0C0C0","opacity":0.85,"decorative":true})"},
        // Blanks count one glyph and stay the text.
        {R"({"kind":"text","text":"   "})",
         R"({"kind":"text","text":"   ","x":352.2,"baselineY":564,"width":111.6,"font":"700 180px Calibri, sans-serif","color":"#C0C0C0","opacity":0.85,"decorative":true})"},
        {R"({"kind":"text","text":""})", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(watermark_json(c.watermark), c.expected) << c.watermark;
}

TEST(Watermarks, LongTextIsCutAndSizedAtTheMinimum) {
    std::string text(3000, 'w');
    std::string json = watermark_json(R"({"kind":"text","text":")" + text + "\"}");
    // The text is cut to 2048 characters, and fitting so many glyphs into 624 px drives the size
    // down to the 24 px floor.
    EXPECT_NE(json.find("\"text\":\"" + std::string(2048, 'w') + "\""), std::string::npos);
    EXPECT_NE(json.find("\"font\":\"700 24px Calibri, sans-serif\""), std::string::npos)
        << json.substr(2060);
}

TEST(Watermarks, PictureSizedFromItsOwnSizeOrThePage) {
    struct Case {
        const char* watermark;
        const char* expected;
    } cases[] = {
        {R"({"kind":"picture","relId":"rId9"})",
         R"({"kind":"image","relId":"rId9","x":174,"y":294,"w":468,"h":468,"decorative":true})"},
        {R"({"kind":"picture","dataUrl":"data:image/png;base64,AA","relId":"rId9","widthEmu":914400,"heightEmu":457200,"scale":2,"washout":true,"decorative":false})",
         R"x({"kind":"image","relId":"data:image/png;base64,AA","x":312,"y":480,"w":192,"h":96,"opacity":0.5,"filter":"brightness(1.4) contrast(0.4)"})x"},
        {R"({"kind":"picture","relId":"rId9","scale":0,"widthEmu":-5})",
         R"({"kind":"image","relId":"rId9","x":174,"y":294,"w":468,"h":468,"decorative":true})"},
        // An empty data URL still hides the relationship.
        {R"({"kind":"picture","dataUrl":"","relId":"rId9"})", "none"},
        {R"({"kind":"picture"})", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(watermark_json(c.watermark), c.expected) << c.watermark;
}

}  // namespace
}  // namespace docx_layout
