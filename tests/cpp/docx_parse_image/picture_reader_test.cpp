// DrawingML pictures: source, frame, crop, opacity, effects, rotation
// bounds, anchored placement and the link schemes that are kept.

#include "docx_parse/image/picture_reader.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "docx_parse/model_json/image_json.hpp"
#include "docx_parse/package_parts/media.hpp"
#include "docx_parse_drawingml/drawing_fixture.hpp"

namespace {

using namespace docx_parse;
using docx_parse::image::read_picture_frame;
using drawing_test::markup;

// Checks read_picture_frame, which reads a w:drawing's inline or anchor frame into an Image using
// a relationship map and the collected media. It covers source and file data, size, identity,
// wrap, crop, opacity, effects, rotation bounds, anchored position and hyperlinks. Package holds
// one media part and two relationships: rId1 to that part and rId2 to an external file. picture
// builds the drawing around a pic:pic from frame attributes, frame children, blip and spPr
// children, and read hands all of it to the reader.
struct Package {
    std::vector<PackageEntry> entries{{"word/media/image1.png", "abc"}};
    MediaCollection media = collect_media(entries);
    RelationshipMap relationships;
    Package() {
        relationships.insert({"rId1", "image", "media/image1.png", std::nullopt});
        relationships.insert(
            {"rId2", "image", "file:///pictures/monty-truth.png", TargetMode::External});
    }
};

std::string picture(const std::string& frame_attributes, const std::string& frame_children,
                    const std::string& blip, const std::string& properties,
                    const std::string& frame = "wp:inline") {
    return "<w:drawing><" + frame + " " + frame_attributes + ">" + frame_children +
           "<a:graphic><a:graphicData><pic:pic><pic:blipFill>" + blip +
           "</pic:blipFill><pic:spPr>" + properties +
           "</pic:spPr></pic:pic></a:graphicData></a:graphic></" + frame + "></w:drawing>";
}

std::optional<Image> read(const std::string& xml, const Package& package) {
    return read_picture_frame(markup(xml).element(), &package.relationships, package.media);
}

TEST(PictureFrame, SourceSizeAndIdentity) {
    const Package package;
    const auto image = read(
        picture(
            R"(distT="1" distL="x")",
            R"(<wp:extent cx="200" cy="100"/><wp:docPr id="4" name="" descr="alt" title="t"><adec:decorative/></wp:docPr>)",
            R"(<a:blip r:embed="rId1" r:link="rId2"/>)", ""),
        package);
    ASSERT_TRUE(image);
    // With both embed and link present, the embedded rId1 wins, and its media part supplies a data
    // URL, MIME type and file name.
    EXPECT_EQ(image->rId, "rId1");
    ASSERT_TRUE(image->src);
    EXPECT_EQ(image->src->view(), "data:image/png;base64,YWJj");
    EXPECT_EQ(image->mimeType, "image/png");
    EXPECT_EQ(image->filename, "image1.png");
    EXPECT_EQ(image->size, (ImageSize{200, 100}));
    EXPECT_EQ(image->id, "4");
    // An empty name becomes no name, and adec:decorative inside docPr marks the picture
    // decorative.
    EXPECT_EQ(image->name, std::nullopt);
    EXPECT_EQ(image->alt, "alt");
    EXPECT_EQ(image->decorative, true);
    EXPECT_EQ(image->wrap.type, "inline");
    EXPECT_EQ(image->wrap.distT, 1);
    // distT 1 is kept, while distL x does not parse and is left unset.
    EXPECT_EQ(image->wrap.distL, std::nullopt);
    EXPECT_FALSE(image->outline);

    // A link alone keeps its rId and takes the file name from the target's last path segment, but
    // gives no source.
    const auto linked = read(picture("", "", R"(<a:blip r:link="rId2"/>)", ""), package);
    EXPECT_EQ(linked->rId, "rId2");
    EXPECT_FALSE(linked->src);
    EXPECT_EQ(linked->filename, "monty-truth.png");
    // No picture element: still a picture, without a relationship.
    const auto bare = read_picture_frame(
        markup("<w:drawing><wp:inline><wp:extent cx=\"1\" cy=\"2\"/></wp:inline></w:drawing>")
            .element(),
        nullptr, package.media);
    // A frame with no pic:pic is still a picture, with an empty rId. An x:inline is not a frame at
    // all.
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->rId, "");
    EXPECT_FALSE(read(R"(<w:drawing><x:inline/></w:drawing>)", package));
}

TEST(PictureFrame, CropOpacityEffectsAndBounds) {
    const Package package;
    std::string effects = R"(<a:alphaModFix amt="50000"/><a:lum bright="20000"/><a:grayscl/>
        <a:clrChange/><a:alphaInv amt="3"/><a:artisticBlur/>)";
    const auto image = read(
        picture("", "",
                "<a:blip r:embed=\"rId1\">" + effects + "</a:blip><a:srcRect l=\"25000\" r=\"0\"/>",
                R"(<a:xfrm rot="5400000"/><a:prstGeom prst="ellipse"/>)"),
        package);
    ASSERT_TRUE(image);
    // srcRect l 25000 / 100000 gives 0.25, and r 0 is left unset.
    EXPECT_EQ(*image->crop, (ImageCrop{0.25, std::nullopt, std::nullopt, std::nullopt}));
    // alphaModFix 50000 / 100000 gives 0.5 and becomes opacity rather than an ordered effect, so
    // six blip children leave five effects.
    EXPECT_EQ(image->opacity, 0.5);
    EXPECT_EQ(image->shapeType, "ellipse");
    ASSERT_TRUE(image->effects);
    const auto& ordered = *image->effects->ordered;
    ASSERT_EQ(ordered.size(), 5u);
    // lum becomes brightnessContrast with its bright amount, and alphaInv becomes alpha with its
    // amount. Unknown children keep only their raw name.
    EXPECT_EQ(ordered[0].kind, "brightnessContrast");
    EXPECT_EQ(ordered[0].amount, 20000);
    EXPECT_EQ(ordered[1].kind, "grayscale");
    EXPECT_EQ(ordered[2].rawName, "clrChange");
    EXPECT_EQ(ordered[3].kind, "alpha");
    EXPECT_EQ(ordered[3].amount, 3);
    EXPECT_EQ(ordered[4].rawName, "artisticBlur");
    EXPECT_EQ(image->transform->rotation, 90);

    const auto turned = read(picture("", R"(<wp:extent cx="200" cy="100"/>)",
                                     R"(<a:blip><a:alphaModFix amt="100000"/></a:blip>)",
                                     R"(<a:xfrm rot="5400000"/><a:prstGeom prst="rect"/>)"),
                             package);
    // A full amount of 100000 records no opacity, and a rect preset records no shape type.
    EXPECT_EQ(turned->opacity, std::nullopt);
    EXPECT_EQ(turned->shapeType, std::nullopt);
    // A 200 by 100 extent turned 90 degrees has bounds of 100 by 200, shifted by (200 - 100) / 2 =
    // 50 across and (100 - 200) / 2 = -50 down.
    const ImageRotationBounds& bounds = *turned->rotationBounds;
    EXPECT_NEAR(*bounds.width, 100, 1e-9);
    EXPECT_NEAR(*bounds.height, 200, 1e-9);
    EXPECT_NEAR(*bounds.offsetX, 50, 1e-9);
    EXPECT_NEAR(*bounds.offsetY, -50, 1e-9);
    // A flipV of true on its own gives no transform here.
    EXPECT_FALSE(
        read(picture("", "", "<a:blip/>", R"(<a:xfrm flipV="true"/>)"), package)->transform);

    std::string many = "<a:blip>";
    for (int i = 0; i < 300; ++i) many += "<a:grayscl/>";
    // 300 grayscale children are cut to 256 ordered effects.
    EXPECT_EQ(read(picture("", "", many + "</a:blip>", ""), package)->effects->ordered->size(),
              256u);
    // A negative amount is clamped to opacity 0.
    EXPECT_EQ(read(picture("", "", R"(<a:blip><a:alphaModFix amt="-5"/></a:blip>)", ""), package)
                  ->opacity,
              0);
}

// An extent near the largest number is kept; turning it overflows its
// bounds, which are then absent, so the picture's JSON form holds no null
// and reads back equal.
TEST(PictureFrame, ExtentNearTheLargestNumberWritesAndReadsBack) {
    const Package package;
    // Written out in decimal, this parses to the largest finite double, as the size check below
    // expects.
    const std::string largest = "17976931348623157" + std::string(292, '0');
    const auto image =
        read(picture("", "<wp:extent cx=\"" + largest + "\" cy=\"" + largest + "\"/>", "<a:blip/>",
                     R"(<a:xfrm rot="2700000"/>)"),
             package);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size.width, std::numeric_limits<double>::max());
    ASSERT_TRUE(image->rotationBounds);
    EXPECT_FALSE(image->rotationBounds->width);
    // Since unset fields are left out rather than written as null, the JSON text reads back into
    // an equal Image.
    const std::string text = platform::json::to_text(*image, IMAGE);
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
    const auto back = platform::json::read_text(text, IMAGE);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, *image);
}

TEST(PictureFrame, AnchoredPlacement) {
    const Package package;
    // Without positioning children an anchor has no position. behindDoc 1 gives wrap behind,
    // layoutInCell true reads as false, and allowOverlap 1 reads as true.
    const auto behind = read(picture(R"(behindDoc="1" layoutInCell="true" allowOverlap="1")", "",
                                     "<a:blip/>", "", "wp:anchor"),
                             package);
    EXPECT_FALSE(behind->position);
    EXPECT_EQ(behind->wrap.type, "behind");
    EXPECT_EQ(behind->layoutInCell, false);
    EXPECT_EQ(behind->allowOverlap, true);

    // relativeHeight 2.5 is kept as a number, simplePos supplies the point, and graphicFrameLocks
    // sets locked.
    const auto placed =
        read(picture(R"(relativeHeight="2.5" simplePos="0" distL="4")",
                     R"(<wp:simplePos x="1" y="2"/><wp:wrapTight/><a:graphicFrameLocks/>)",
                     "<a:blip/>", "", "wp:anchor"),
             package);
    ASSERT_TRUE(placed->position);
    EXPECT_EQ(placed->position->relativeHeight, 2.5);
    EXPECT_EQ(placed->position->simplePos, (OptionalPoint{1, 2}));
    EXPECT_EQ(placed->position->locked, true);
    EXPECT_EQ(placed->wrap.distL, 4);
    // A blank relativeHeight reads as 0.
    const auto blank =
        read(picture(R"(relativeHeight=" ")", "", "<a:blip/>", "", "wp:anchor"), package);
    EXPECT_EQ(blank->position->relativeHeight, 0);
    const auto hidden =
        read(picture("", R"(<wp:docPr hidden="1"/>)", "<a:blip/>", "", "wp:anchor"), package);
    EXPECT_EQ(hidden->position->hidden, true);
}

TEST(PictureFrame, LinkSchemes) {
    struct Case {
        const char* target;
        bool kept;
    };
    // A target is kept if it uses http or https in any case, mailto, a relative path or a
    // fragment, or has a space before its colon. javascript, file, whitespace alone, and
    // javascript split by control characters are all dropped.
    const Case cases[] = {
        {"http://example.com", true},  {"HTTPS://example.com", true},
        {"mailto:a@b.c", true},        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false}, {"docs/page.html", true},
        {"#bookmark", true},           {"   ", false},
        {"\tjava\nscript:x", false},   {"a b:c", true},
    };
    for (const Case& c : cases) {
        Package package;
        package.relationships.insert({"rId9", "hyperlink", c.target, TargetMode::External});
        const auto image = read(
            picture(
                "",
                R"(<wp:docPr><a:hlinkClick r:id="rId9" history="false" tooltip=""/></wp:docPr>)",
                "<a:blip/>", ""),
            package);
        EXPECT_EQ(image->hyperlink.has_value(), c.kept) << c.target;
        if (!c.kept) continue;
        EXPECT_EQ(image->hlinkHref, c.target);
        EXPECT_EQ(image->hyperlink->history, true);
        // An empty tooltip is kept as an empty string rather than dropped.
        EXPECT_EQ(image->hyperlink->tooltip, "");
    }
}

}  // namespace
