// VML rules and pictures: the rule test with its namespaces, the rule's
// fields, a picture's size (with the intrinsic size from the image header),
// floating placement, crop, stroke and effects, and what yields nothing.

#include "docx_parse/vml/vml_drawing.hpp"

#include <gtest/gtest.h>

#include "docx_parse/package_parts/media.hpp"
#include "docx_parse/vml/vml_values.hpp"
#include "docx_parse_drawingml/drawing_fixture.hpp"
#include "platform/hash/base64.hpp"

namespace {

using namespace docx_parse;
using docx_parse::vml::read_vml_drawing;
using drawing_test::markup;

// Wraps the fixture's markup parser so each case passes only the XML, with no media and no
// relationship map unless a test gives them.
vml::VmlDrawing read(const std::string& xml, const MediaCollection& media = {},
                     const RelationshipMap* relationships = nullptr) {
    return read_vml_drawing(markup(xml).element(), relationships, media);
}

TEST(VmlRule, Fields) {
    const auto standard = read(
        R"(<w:pict><v:rect style="width:0;height:1.5pt" o:hrstd="t" o:hr="t" fillcolor="#a0a0a0"/></w:pict>)");
    const auto& rule = std::get<HorizontalRule>(standard);
    // A height of 1.5pt is 2 px, and 2 × 9525 EMU per pixel gives 19050.
    EXPECT_EQ(rule.height, 19050);
    EXPECT_EQ(rule.alignment, "left");
    EXPECT_EQ(rule.width, std::nullopt);
    EXPECT_EQ(rule.widthPercent, std::nullopt);
    EXPECT_EQ(rule.color, "#a0a0a0");
    // The rule keeps the whole w:pict markup exactly as written.
    EXPECT_EQ(
        rule.xml,
        R"(<w:pict><v:rect style="width:0;height:1.5pt" o:hrstd="t" o:hr="t" fillcolor="#a0a0a0"/></w:pict>)");

    // Each case is one set of attributes on a lone rectangle, with the expected width percentage,
    // the expected alignment and whether it reads as a rule at all.
    struct Case {
        std::string attributes;
        std::optional<double> percent;
        std::string alignment;
        bool rule;
    };
    // Without o:hrstd, a width from o:hrpct or from style keeps the rectangle from being a rule.
    // With o:hrstd, an o:hrpct of 500 reads as 50 percent. An alignment of Right, not matching in
    // case, falls back to center.
    const Case cases[] = {
        {R"(o:hrpct="500")", std::nullopt, "", false},
        {R"(o:hrpct="500" o:hrstd="t")", 50, "left", true},
        {R"(o:hralign="Right")", std::nullopt, "center", true},
        {R"(o:hralign="right" style="height:2px")", std::nullopt, "right", true},
        {R"(style="width:100px")", std::nullopt, "", false},
        {R"(o:hr="f")", std::nullopt, "", false},
    };
    for (const Case& c : cases) {
        std::string attributes = c.attributes;
        // Every case gets o:hr="t" unless it sets o:hr itself, so the o:hr="f" case shows that a
        // false flag stops the rule.
        if (attributes.find("o:hr=") == std::string::npos) attributes += R"( o:hr="t")";
        const auto read_back = read("<w:pict><v:rect " + attributes + "/></w:pict>");
        ASSERT_EQ(std::holds_alternative<HorizontalRule>(read_back), c.rule) << c.attributes;
        if (!c.rule) continue;
        const auto& r = std::get<HorizontalRule>(read_back);
        EXPECT_EQ(r.widthPercent, c.percent) << c.attributes;
        EXPECT_EQ(r.alignment, c.alignment) << c.attributes;
    }
    // 2px and 1.5pt are the same 2 pixels, so both heights come out as 19050 EMU.
    EXPECT_EQ(
        std::get<HorizontalRule>(read(R"(<w:pict><v:rect o:hr="t" style="height:2px"/></w:pict>)"))
            .height,
        19050);
}

TEST(VmlRule, NamespacesDecideWhatIsVmlAndOffice) {
    struct Case {
        const char* xml;
        bool rule;
    };
    const Case cases[] = {
        // Declared prefixes count by their URI, undeclared v and o by name.
        {R"(<w:pict xmlns:x="urn:schemas-microsoft-com:vml" xmlns:p="urn:schemas-microsoft-com:office:office"><x:rect p:hr="true"/></w:pict>)",
         true},
        {R"(<w:pict xmlns:v="urn:other"><v:rect o:hr="t"/></w:pict>)", false},
        {R"(<w:pict xmlns:o="urn:other"><v:rect o:hr="t"/></w:pict>)", false},
        {R"(<w:pict><v:rect hr="1"/></w:pict>)", true},
        // Exactly one VML shape, a rectangle without image data.
        {R"(<w:pict><v:rect o:hr="t"/><v:oval/></w:pict>)", false},
        {R"(<w:pict><v:rect o:hr="t"><v:imagedata/></v:rect></w:pict>)", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::holds_alternative<HorizontalRule>(read(c.xml)), c.rule) << c.xml;
    }
}

// Builds a data URL for a minimal PNG: the signature, an IHDR chunk header, then width and height
// as four big-endian bytes each, then eight zero bytes filling out the header.
std::string png_data_url(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((v >> shift) & 0xFF));
    }
    bytes += std::string(8, '\0');
    return "data:image/png;base64," + platform::hash::base64_encode(bytes);
}

TEST(VmlPicture, SizePlacementCropStrokeAndEffects) {
    std::vector<PackageEntry> entries;
    MediaCollection media;
    RelationshipMap relationships;
    // The relationship target has no word/ folder while the media key does, so finding the image
    // shows the target is resolved against the part's folder.
    relationships.insert({"rId7", "image", "media/image1.png", std::nullopt});
    auto entry = std::make_shared<MediaEntry>();
    entry->path = "word/media/image1.png";
    entry->mimeType = "image/png";
    entry->dataUrl = png_data_url(200, 100);
    media.insert("word/media/image1.png", entry);

    // The style gives only a width, an unreadable margin-left, a left offset and position
    // settings. The stroke colour carries a doubled hash. The crops use a fixed-point value and
    // two out-of-range fractions.
    const auto read_back = read(
        R"(<w:object><v:shape id="pic" alt="a picture" stroked="False" strokecolor="##ff0000" strokeweight="1pt"
            style="width:100pt;position:absolute;margin-left:x;left:10pt;mso-position-horizontal-relative:text;z-index:-3;visibility:hidden;rotation:30;flip:Y">
            <v:imagedata r:id="rId7" o:title="t" cropleft="6554f" croptop="1.5" cropbottom="-0.2"/>
            <w10:wrap type="none"/></v:shape><o:OLEObject r:id="rId7"/></w:object>)",
        media, &relationships);
    const auto& image = std::get<Image>(read_back);
    EXPECT_EQ(image.rId, "rId7");
    EXPECT_EQ(image.src->view(), entry->dataUrl);
    // 100 pt is 133.3 px; the header's 2:1 gives the missing height.
    EXPECT_EQ(image.size.width, std::floor(100 * 96.0 / 72 * 9525 + 0.5));
    EXPECT_EQ(image.size.height, std::floor(100 * 96.0 / 72 / 2 * 9525 + 0.5));
    // A wrap of type none reads as in front of text.
    EXPECT_EQ(image.wrap.type, "inFront");
    ASSERT_TRUE(image.position);
    // mso-position-horizontal-relative:text maps to character. margin-left:x cannot be parsed, so
    // posOffset stays empty, and left:10pt gives 10 × 12700 = 127000 EMU.
    EXPECT_EQ(image.position->horizontal.relativeTo, "character");
    EXPECT_EQ(image.position->horizontal.posOffset, std::nullopt);
    EXPECT_EQ(image.position->horizontal.offset, 127000);
    EXPECT_EQ(image.position->vertical.relativeTo, "paragraph");
    // The negative z-index is kept as the relative height, and visibility:hidden sets hidden.
    EXPECT_EQ(image.position->relativeHeight, -3);
    EXPECT_EQ(image.position->hidden, true);
    // rotation:30 and flip:Y fill the transform's first and third fields, and the second stays
    // unset.
    EXPECT_EQ(image.transform, (Transform2D{30, std::nullopt, true}));
    // 6554f counts in 65536ths; 1.5 is clamped to 1 and -0.2 to 0.
    EXPECT_EQ(image.crop->left, 6554.0 / 65536);
    EXPECT_EQ(image.crop->top, 1);
    EXPECT_EQ(image.crop->bottom, 0);
    EXPECT_EQ(image.title, "t");
    EXPECT_EQ(image.alt, "a picture");
    ASSERT_TRUE(image.outline);  // "False" is not one of the off words
    // Leading hash marks are stripped from the stroke colour, and a 1pt stroke weight is 12700
    // EMU.
    EXPECT_EQ(image.outline->color->rgb, "ff0000");
    EXPECT_EQ(image.outline->width, 12700);
    EXPECT_FALSE(image.effects);
}

TEST(VmlPicture, WhatYieldsNothing) {
    RelationshipMap relationships;
    // Each markup fails for its own reason: a watermark id, an empty relationship id, a watermark
    // gain, a shape with no image data, an OLE object with no shape, and a shape outside the VML
    // namespace.
    for (
        const char* xml : {
            R"(<w:pict><v:shape id="WordPictureWatermark1"><v:imagedata r:id="rId1"/></v:shape></w:pict>)",
            R"(<w:pict><v:shape><v:imagedata r:id=""/></v:shape></w:pict>)",
            // Image data with a gain or black level marks a watermark.
            R"(<w:pict><v:shape><v:imagedata r:id="rId1" gain="19661f"/></v:shape></w:pict>)",
            R"(<w:pict><v:shape><v:textbox/></v:shape></w:pict>)",
            R"(<w:object><o:OLEObject r:id="rId1"/></w:object>)",
            R"(<w:pict><x:shape><v:imagedata r:id="rId1"/></x:shape></w:pict>)",
        }) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(read(xml, {}, &relationships))) << xml;
    }
    // The first shape that passes is the picture; an unresolved one keeps
    // its relationship and has no source.
    const auto second = read(
        R"(<w:pict><v:shape id="watermark"><v:imagedata r:id="rId1"/></v:shape><v:rect><v:imagedata r:embed="rId2"/></v:rect></w:pict>)",
        {}, &relationships);
    // The watermark-named shape is passed over, and r:embed serves where r:id is absent.
    EXPECT_EQ(std::get<Image>(second).rId, "rId2");
    EXPECT_FALSE(std::get<Image>(second).src);
    // With no style size and no resolved image, both dimensions stay at 0.
    EXPECT_EQ(std::get<Image>(second).size, (ImageSize{0, 0}));
}

TEST(VmlPicture, HeaderSizes) {
    // Feeds raw bytes to the header reader as an unsigned byte span.
    const auto size = [](std::string bytes) {
        return vml::image_header_size(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    };
    std::string gif = "GIF89a";
    gif += std::string("\x0a\x00\x14\x00", 4) + std::string(20, '\0');
    // GIF gives width and height as little-endian 16-bit values after the six-byte signature.
    EXPECT_EQ(size(gif), (std::pair<double, double>(10, 20)));
    std::string bmp = "BM" + std::string(16, '\0');
    bmp += std::string("\x03\x00\x00\x00\xfe\xff\xff\xff", 8) + std::string(4, '\0');
    // BMP gives them as little-endian 32-bit values further into the header.
    EXPECT_EQ(size(bmp), (std::pair<double, double>(3, 2)));
    std::string jpeg = std::string("\xff\xd8\xff\xe0\x00\x04\x00\x00", 8);
    jpeg += std::string("\xff\xc0\x00\x11\x08\x00\x30\x00\x40", 9) + std::string(10, '\0');
    // The reader steps over the first segment by its length and reaches the frame header, which
    // stores height before width. The pair therefore comes out as width 64 and height 48.
    EXPECT_EQ(size(jpeg), (std::pair<double, double>(64, 48)));
    std::string broken = std::string("\xff\xd8\xff\xe0\x00\x01", 6) + std::string(30, '\0');
    // A segment whose length cannot be followed, or input too short for any header, yields no
    // size.
    EXPECT_EQ(size(broken), std::nullopt);
    EXPECT_EQ(size("short"), std::nullopt);
}

TEST(VmlValues, CropFractionsAndTrimmedNumbers) {
    // The f suffix counts in 65536ths, and plain values are clamped into 0 to 1. Empty text or a
    // bare f has no number.
    EXPECT_EQ(vml::vml_crop_fraction("6554f"), 6554.0 / 65536);
    EXPECT_EQ(vml::vml_crop_fraction("1.5"), 1);
    EXPECT_EQ(vml::vml_crop_fraction("-0.2"), 0);
    EXPECT_EQ(vml::vml_crop_fraction(""), std::nullopt);
    EXPECT_EQ(vml::vml_crop_fraction("f"), std::nullopt);
    // Blank text reads as 0, but unlike a leading-number parse, trailing units such as px are
    // rejected.
    EXPECT_EQ(vml::parse_trimmed_float("  "), 0);
    EXPECT_EQ(vml::parse_trimmed_float(" 2.5e1 "), 25);
    EXPECT_EQ(vml::parse_trimmed_float("12px"), std::nullopt);
}

}  // namespace
