/*
 * Tests watermark detection on VML shapes placed inside a header paragraph. The tests cover which
 * shape gets picked, how a text mark gets its text, font, colour, transparency and layout, and how
 * a picture mark gets its media path, size and washout. Every test passes shape markup through
 * detect, which parses it with a fresh default budget. text_mark also requires a text result, and
 * returns an empty one on failure so that later checks still run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "docx_parse/stories/watermark_reader.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse {
namespace {

// Relationships and media default to null. Only the picture tests pass both.
std::optional<Watermark> detect(const std::string& shapes, const RelationshipMap* rels = nullptr,
                                const MediaCollection* media = nullptr) {
    const ParseLimits limits;
    ParseBudget budget(limits);
    auto tree =
        read_part_tree("<w:hdr><w:p><w:r><w:pict>" + shapes + "</w:pict></w:r></w:p></w:hdr>",
                       "word/header1.xml", budget);
    EXPECT_TRUE(tree.has_value());
    return detect_watermark(*tree->root(), rels, media);
}

TextWatermark text_mark(const std::string& shapes) {
    auto mark = detect(shapes);
    EXPECT_TRUE(mark.has_value());
    EXPECT_TRUE(mark && std::holds_alternative<TextWatermark>(mark->value));
    return mark ? std::get<TextWatermark>(mark->value) : TextWatermark{};
}

TEST(WatermarkReader, TextWatermarkFromTheUsualShape) {
    const TextWatermark mark = text_mark(
        R"(<v:shape id="PowerPlusWaterMarkObject1" style="position:absolute;rotation:315" )"
        R"(fillcolor="silver"><v:fill opacity=".5"/>)"
        R"(<v:textpath style="font-family:&quot;Calibri&quot;;font-size:1pt" string="SAMPLE"/>)"
        R"(</v:shape>)");
    EXPECT_EQ(mark, (TextWatermark{.text = "SAMPLE",
                                   .font = "Calibri",
                                   .color = "silver",
                                   .semitransparent = true,
                                   .layout = "diagonal",
                                   .fontSize = std::nullopt}));
}

TEST(WatermarkReader, LayoutFollowsTheRotationMagnitude) {
    struct Case {
        std::string style;
        std::string layout;
    };
    // The cases trace a threshold on the absolute angle: 5 and -5 stay horizontal, while 5.5 and
    // -90 turn diagonal. An unparsable or missing rotation counts as horizontal.
    const Case cases[] = {{"rotation:5", "horizontal"},   {"rotation:-5", "horizontal"},
                          {"rotation:5.5", "diagonal"},   {"rotation:-90", "diagonal"},
                          {"rotation:abc", "horizontal"}, {"", "horizontal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(
            text_mark(R"(<v:shape style=")" + c.style + R"("><v:textpath string="x"/></v:shape>)")
                .layout,
            c.layout);
    }
}

TEST(WatermarkReader, FontFamilyIsCleaned) {
    struct Case {
        std::string style;  // as written in the XML attribute
        std::string font;
    };
    // Quotes and surrounding whitespace are stripped, and the tab arrives as a character
    // reference. A name that ends up empty, or is absent, falls back to the default family. A
    // 300-character name is cut to 255.
    const Case cases[] = {
        {"font-family:'Times New Roman'", "Times New Roman"},
        {"font-family:&quot; &quot;", "Calibri"},
        {"font-family: Cambria&#9;", "Cambria"},
        {"font-size:20pt", "Calibri"},
        {"font-family:" + std::string(300, 'F'), std::string(255, 'F')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(
            text_mark(R"(<v:shape><v:textpath style=")" + c.style + R"(" string="x"/></v:shape>)")
                .font,
            c.font);
    }
}

TEST(WatermarkReader, TextAndFillDefaults) {
    const TextWatermark bare =
        text_mark(R"(<v:shape><v:fill opacity="1"/><v:textpath/></v:shape>)");
    EXPECT_EQ(bare.text, "");
    EXPECT_EQ(bare.color, "#C0C0C0");
    EXPECT_FALSE(bare.semitransparent);

    const TextWatermark long_text = text_mark(R"(<v:shape><v:textpath string=")" +
                                              std::string(40000, 'a') + R"("/></v:shape>)");
    // The 40000 characters are cut to 32767.
    EXPECT_EQ(long_text.text.size(), 32767u);
}

TEST(WatermarkReader, ScanSkipsShapesThatShowNothing) {
    // The first shape qualifies by its id but has neither a text path nor
    // an image; the second plain shape has no reason to qualify; the third
    // does through its text path.
    const TextWatermark mark =
        text_mark(R"(<v:shape id="MyWatermark"/><v:shape><v:imagedata r:id="rId1"/></v:shape>)"
                  R"(<v:shape><v:textpath string="third"/></v:shape>)");
    EXPECT_EQ(mark.text, "third");
    // Neither a shape that has only an id nor a text path inside v:rect rather than v:shape yields
    // a watermark.
    EXPECT_FALSE(detect(R"(<v:shape id="a"/><v:rect><v:textpath string="x"/></v:rect>)"));
}

TEST(WatermarkReader, PictureWatermarkMatchesMediaThroughCandidatePaths) {
    MediaCollection media;
    auto entry = std::make_shared<MediaEntry>(
        MediaEntry{"word/media/image1.png", "image1.png", "image/png", "QUJD", ""});
    media.insert("word/media/image1.png", entry);
    struct Case {
        std::string target;
        std::optional<std::string> path;
    };
    // The leading-slash target matches as an absolute part name, and the upper-case one matches
    // under word/ with case ignored. ../elsewhere matches only by its file name. A name with no
    // media entry leaves mediaPath empty, but the mark still keeps its relId.
    const Case cases[] = {
        {"/word/media/image1.png", "word/media/image1.png"},
        {"media/IMAGE1.PNG", "word/media/image1.png"},
        {"../elsewhere/image1.png", "word/media/image1.png"},
        {"media/other.png", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        RelationshipMap rels;
        rels.insert({"rId5", "image", c.target, std::nullopt});
        auto mark = detect(R"(<v:shape style="width:2pc;height:72"><v:imagedata r:embed="rId5" )"
                           R"(blacklevel="0"/></v:shape>)",
                           &rels, &media);
        ASSERT_TRUE(mark);
        const auto& picture = std::get<PictureWatermark>(mark->value);
        EXPECT_EQ(picture.relId, "rId5");
        EXPECT_EQ(picture.mediaPath, c.path);
        if (c.path) {
            EXPECT_EQ(picture.dataUrl, "QUJD");  // no data URL: the Base64 text
        }
        EXPECT_TRUE(picture.washout);
        EXPECT_EQ(picture.widthEmu, std::nullopt);  // pc with bare numbers as points
        // 72 bare units are read as points. 72 pt is 96 px at 96 per inch, and 96 × 9525 EMU per
        // pixel gives 914400, which is one inch.
        EXPECT_EQ(picture.heightEmu, 96.0 * 9525);  // a bare 72 is points
        EXPECT_EQ(picture.scale, 1.0);
    }
}

TEST(WatermarkReader, PictureWithoutRelationship) {
    // With no relationship id and no maps, detection still returns a picture mark, but every field
    // keeps its default.
    auto mark = detect(R"(<v:shape type="#_x0000_t75 _t136"><v:imagedata/></v:shape>)");
    ASSERT_TRUE(mark);
    EXPECT_EQ(std::get<PictureWatermark>(mark->value), PictureWatermark{});
}

}  // namespace
}  // namespace docx_parse
