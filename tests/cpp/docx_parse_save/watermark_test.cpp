// A watermark is written back as the first paragraph of its header: a
// sized, centred VML shape.

#include <string>

#include <gtest/gtest.h>

#include "docx_parse/save/watermark.hpp"

namespace docx_parse::save {
namespace {

// Builds a text watermark with the font fixed to Calibri and the colour to silver, so the tests
// vary only text, layout, size and transparency.
std::string text_watermark(std::string text, std::string layout = "horizontal",
                           std::optional<double> font_size = std::nullopt,
                           bool semitransparent = false) {
    TextWatermark watermark;
    watermark.text = std::move(text);
    watermark.font = "Calibri";
    watermark.color = "silver";
    watermark.layout = std::move(layout);
    watermark.fontSize = font_size;
    watermark.semitransparent = semitransparent;
    return write_watermark_paragraph(Watermark{watermark});
}

// The picture counterpart: relId names the image, scale and widthEmu set the size, and washout
// changes the imagedata element.
std::string picture_watermark(std::optional<std::string> rel_id, double scale,
                              std::optional<double> width, bool washout = false) {
    PictureWatermark watermark;
    watermark.relId = std::move(rel_id);
    watermark.scale = scale;
    watermark.widthEmu = width;
    watermark.washout = washout;
    return write_watermark_paragraph(Watermark{watermark});
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Width is 26pt per counted character and height is half the width: 5 characters give 130pt by
// 65pt and 18 give 468pt by 234pt. Four characters, or text that is only blanks, come out at 120pt
// by 60pt.
TEST(Watermark, TextSizeFollowsTheTrimmedLength) {
    struct Case {
        std::string text;
        std::string size;
    };
    const Case cases[] = {
        {"DRAFT", "width:130pt;height:65pt;"},
        {"COPY", "width:120pt;height:60pt;"},
        {" \xE2\x80\x83\t", "width:120pt;height:60pt;"},  // blanks count as one
        {"\xC2\xA0"
         "ABCDE\xE3\x80\x80",
         "width:130pt;height:65pt;"},  // trimmed at both ends
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "width:156pt;height:78pt;"},
        {std::string(18, 'x'), "width:468pt;height:234pt;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The size must sit right after margin-top:0; and right before z-index, which fixes its
        // place in the style string.
        EXPECT_TRUE(contains(text_watermark(c.text), "margin-top:0;" + c.size + "z-index"));
    }
}

TEST(Watermark, TextShape) {
    // The string attribute keeps the surrounding spaces and escapes the ampersand, even though the
    // size is worked out from the trimmed text.
    const std::string plain = text_watermark(" A&B ");
    EXPECT_TRUE(
        plain.starts_with("<w:p><w:r><w:rPr><w:noProof/></w:rPr><w:pict><v:shapetype "
                          "id=\"_x0000_t136\" coordsize=\"21600,21600\" o:spt=\"136\""));
    EXPECT_TRUE(plain.ends_with(
        "fillcolor=\"silver\" stroked=\"f\"><v:textpath style=\"font-family:&quot;Calibri&quot;;"
        "font-size:1pt\" string=\" A&amp;B \"/></v:shape></w:pict></w:r></w:p>"))
        << plain;
    // A horizontal layout writes no rotation, and an opaque one writes no fill element; with no
    // font size the textpath says 1pt.
    EXPECT_FALSE(contains(plain, "rotation"));
    EXPECT_FALSE(contains(plain, "v:fill "));

    // Diagonal adds rotation:315 after the size, a given font size is written in points, and
    // semitransparency puts a fill at half opacity just before the textpath.
    const std::string styled = text_watermark("SAMPLE", "diagonal", 54, true);
    EXPECT_TRUE(contains(styled, "height:78pt;rotation:315;z-index:-251658240"));
    EXPECT_TRUE(contains(styled, "font-size:54pt"));
    EXPECT_TRUE(contains(styled, "<v:fill opacity=\".5\"/><v:textpath"));
}

TEST(Watermark, PictureShape) {
    // A relationship ID that is absent or empty makes the writer return an empty string.
    EXPECT_EQ(picture_watermark(std::nullopt, 1, 2540000), "");
    EXPECT_EQ(picture_watermark("", 1, 2540000), "");
    struct Case {
        double scale;
        std::optional<double> width;
        std::string size;
    };
    // 2540000 EMU at 12700 EMU per point is 200pt. Scale 0.5 halves that to 100pt, while scale 0
    // keeps the full 200pt. With no width the shape still gets a fixed square size.
    const Case cases[] = {
        {0, 2540000, "width:200pt;height:200pt;"},
        {0.5, 2540000, "width:100pt;height:100pt;"},
        {1, std::nullopt, "width:311.4pt;height:311.4pt;"},
    };
    for (const Case& c : cases) {
        const std::string text = picture_watermark("rId5", c.scale, c.width);
        EXPECT_TRUE(contains(text, "margin-top:0;" + c.size + "z-index:-251657216")) << text;
        EXPECT_TRUE(
            text.ends_with("<v:imagedata r:id=\"rId5\" o:title=\"watermark\"/></v:shape>"
                           "</w:pict></w:r></w:p>"))
            << text;
    }
    // Washout only adds gain and blacklevel to the imagedata element.
    EXPECT_TRUE(contains(picture_watermark("rId5", 1, 2540000, true),
                         "o:title=\"watermark\" gain=\"19661f\" blacklevel=\"22938f\"/>"));
}

}  // namespace
}  // namespace docx_parse::save
