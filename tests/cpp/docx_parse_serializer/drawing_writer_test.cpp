/*
 * These tests cover the drawing writer, which turns Image and Shape records into w:drawing markup.
 * Each test builds a record, serializes it through the picture, shape or run writer with a fresh
 * SerializerContext, and checks the whole text or pieces of it. A record without a wrap type comes
 * out as wp:inline. A wrap type makes it a wp:anchor, with position, wrap element and distances
 * filled in from defaults where unset. Fractional EMU values and ratios are scaled and rounded to
 * integers before they are written.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "docx_parse/model/image.hpp"
#include "docx_parse/model/paragraph.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/serializer/drawing.hpp"
#include "docx_parse/serializer/run.hpp"
#include "docx_parse_serializer/writer_results.hpp"

namespace docx_parse::serializer {
namespace {

using writer_test::text_of;

// Each call makes its own context, so the first drawing id allocated is the same in every test;
// text_of yields the markup or an "error: " line with the failure message.
std::string picture(const Image& image) {
    SerializerContext context;
    return text_of(write_picture_drawing(image, context));
}

// Uses a fresh context for the same reason as picture, which is why shape names and ids repeat
// across tests.
std::string shape_text(const Shape& shape) {
    SerializerContext context;
    return text_of(write_shape_drawing(shape, context));
}

// The picture has the smallest record that serializes: a relationship id and a size. Without rId
// the writer fails, as PictureWithoutRelationshipFailsNamingIt shows.
Image related_picture() {
    Image image;
    image.rId = "rId7";
    image.size = {914400, 457200};
    return image;
}

// Substring test used by the partial-match checks, so each one pins only the fragment it names and
// not the rest of the drawing.
bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// With no wrap and no id, the allocated id fills both docPr and cNvPr. It also builds the default
// names "Picture <id>" and "image<id>". The blip, offset and rect geometry are fixed.
TEST(DrawingWriter, InlinePictureWithAllocatedIdentity) {
    // From allocator state 1 the first drawing id is 270369.
    EXPECT_EQ(
        picture(related_picture()),
        "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
        "<wp:extent cx=\"914400\" cy=\"457200\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
        "<wp:docPr id=\"270369\" name=\"Picture 270369\"/><wp:cNvGraphicFramePr>"
        "<a:graphicFrameLocks xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
        "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
        "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:nvPicPr><pic:cNvPr id=\"270369\" name=\"image270369\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"rId7\"/><a:stretch><a:fillRect/></a:stretch>"
        "</pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
        "<a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
        "</a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>");
}

// Every optional picture field is set here, so each expectation below checks how one field is
// mapped.
TEST(DrawingWriter, AnchoredPictureFromItsRecord) {
    Image image = related_picture();
    // An explicit id replaces the allocated one in both docPr and cNvPr.
    image.id = "5";
    // The title becomes the docPr name, and the filename becomes the cNvPr name.
    image.title = "Logo";
    image.filename = "logo.png";
    image.alt = "A <logo>";
    // decorative is written as hidden="1" on docPr, and the alt text is escaped into descr.
    image.decorative = true;
    image.layoutInCell = true;
    // Opacity is scaled by 100000, so 0.25 becomes alphaModFix amt="25000".
    image.opacity = 0.25;
    // Crop ratios are scaled the same way (0.1 becomes l="10000" and 0.2 becomes b="20000"). Zero
    // and unset sides are not written.
    image.crop = ImageCrop{0.1, 0, std::nullopt, 0.2};
    // Rotation in degrees is multiplied by 60000, so 90 becomes rot="5400000". The true flag
    // becomes flipH="1".
    image.transform = Transform2D{90, true, std::nullopt};
    image.wrap.type = "square";
    image.wrap.wrapText = "left";
    // Distances are rounded to whole EMUs, so 114300.4 is written as distL="114300".
    image.wrap.distL = 114300.4;
    // The four padding values come out as effectExtent t=1, b=2, l=3, r=5, so 4.5 rounds up to 5.
    image.padding = ImagePadding{1, 2, 3, 4.5};
    ImagePosition position;
    position.relativeHeight = 7;
    position.horizontal.relativeTo = "margin";
    position.horizontal.alignment = "center";
    position.vertical.relativeTo = "page";
    // The offset is rounded, so 12700.5 is written as posOffset 12701.
    position.vertical.posOffset = 12700.5;
    image.position = position;
    ShapeOutline outline;
    outline.width = 9525;
    outline.color = ColorValue{};
    // When the colour has an rgb value, it is written as srgbClr without the leading '#', and
    // themeColor is not used.
    outline.color->rgb = "#1F2F3F";
    outline.color->themeColor = "accent1";
    image.outline = outline;
    const std::string text = picture(image);
    // The anchor takes relativeHeight and layoutInCell from the record. allowOverlap stays "0" for
    // a picture.
    EXPECT_TRUE(
        contains(text,
                 "<wp:anchor distT=\"0\" distB=\"0\" distL=\"114300\" distR=\"0\" "
                 "simplePos=\"0\" relativeHeight=\"7\" behindDoc=\"0\" locked=\"0\" "
                 "layoutInCell=\"1\" allowOverlap=\"0\"><wp:simplePos x=\"0\" y=\"0\"/>"
                 "<wp:positionH relativeFrom=\"margin\"><wp:align>center</wp:align>"
                 "</wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>12701"
                 "</wp:posOffset></wp:positionV><wp:extent cx=\"914400\" cy=\"457200\"/>"
                 "<wp:effectExtent l=\"3\" t=\"1\" r=\"5\" b=\"2\"/>"
                 "<wp:wrapSquare wrapText=\"left\"/>"
                 "<wp:docPr id=\"5\" name=\"Logo\" descr=\"A &lt;logo&gt;\" hidden=\"1\"/>"))
        << text;
    EXPECT_TRUE(contains(text, "<pic:cNvPr id=\"5\" name=\"logo.png\"/>")) << text;
    EXPECT_TRUE(contains(text,
                         "<a:blip r:embed=\"rId7\"><a:alphaModFix amt=\"25000\"/></a:blip>"
                         "<a:srcRect l=\"10000\" b=\"20000\"/>"))
        << text;
    EXPECT_TRUE(contains(text,
                         "<a:xfrm rot=\"5400000\" flipH=\"1\"><a:off x=\"0\" y=\"0\"/>"
                         "<a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>"))
        << text;
    EXPECT_TRUE(contains(text,
                         "<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"1F2F3F\"/></a:solidFill>"
                         "</a:ln></pic:spPr>"))
        << text;
}

// A picture built in the model may carry its offset under either name; an
// anchored picture must not move to the origin.
TEST(DrawingWriter, PositionOffsetUnderEitherName) {
    // The horizontal value uses the offset field and the vertical one uses posOffset. Both must
    // reach posOffset, with the default frames column and paragraph.
    Image image = related_picture();
    image.wrap.type = "square";
    ImagePosition position;
    position.horizontal.offset = 635000;
    position.vertical.posOffset = 127000;
    image.position = position;
    const std::string text = picture(image);
    EXPECT_TRUE(contains(text,
                         "<wp:positionH relativeFrom=\"column\"><wp:posOffset>635000"
                         "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\">"
                         "<wp:posOffset>127000</wp:posOffset></wp:positionV>"))
        << text;
}

TEST(DrawingWriter, WrapKinds) {
    // Tight and through wraps always carry this fixed square polygon on the 0 to 21600 grid.
    const std::string polygon =
        "<wp:wrapPolygon edited=\"0\"><wp:start x=\"0\" y=\"0\"/><wp:lineTo x=\"0\" y=\"21600\"/>"
        "<wp:lineTo x=\"21600\" y=\"21600\"/><wp:lineTo x=\"21600\" y=\"0\"/>"
        "<wp:lineTo x=\"0\" y=\"0\"/></wp:wrapPolygon>";
    // Each case gives a wrap type, the expected behindDoc flag and the wrap element expected right
    // before docPr.
    struct Case {
        std::string type;
        std::string behind;
        std::string wrap;
    };
    // Only "behind" sets behindDoc="1". behind, inFront and none all map to wrapNone, and square,
    // tight and through default wrapText to bothSides.
    const Case cases[] = {
        {"behind", "1", "<wp:wrapNone/>"},
        {"inFront", "0", "<wp:wrapNone/>"},
        {"none", "0", "<wp:wrapNone/>"},
        {"topAndBottom", "0", "<wp:wrapTopAndBottom/>"},
        {"square", "0", "<wp:wrapSquare wrapText=\"bothSides\"/>"},
        {"tight", "0", "<wp:wrapTight wrapText=\"bothSides\">" + polygon + "</wp:wrapTight>"},
        {"through", "0", "<wp:wrapThrough wrapText=\"bothSides\">" + polygon + "</wp:wrapThrough>"},
    };
    for (const Case& c : cases) {
        Image image = related_picture();
        image.wrap.type = c.type;
        // The model's own polygon is not written.
        image.wrap.polygon = std::vector<ImageWrapPoint>{{1, 2}, {3, 4}};
        const std::string text = picture(image);
        EXPECT_TRUE(contains(text, "behindDoc=\"" + c.behind + "\"")) << c.type;
        // With no position given, each anchored case falls back to a column-relative offset of 0.
        EXPECT_TRUE(contains(text, "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0"))
            << c.type;
        EXPECT_TRUE(contains(text, c.wrap + "<wp:docPr ")) << c.type << ": " << text;
    }
}

// The error names the picture that has no relationship, so the failing item can be found in a
// large document.
TEST(DrawingWriter, PictureWithoutRelationshipFailsNamingIt) {
    Image image;
    image.name = "Chart 2";
    EXPECT_EQ(picture(image),
              "error: canonical encoding failed: S13 package save: picture \"Chart 2\" has no "
              "image relationship");
    // With no name, the message uses a generic phrase instead of an empty quoted name.
    EXPECT_EQ(picture(Image{}),
              "error: canonical encoding failed: S13 package save: a picture without a name has "
              "no image relationship");
}

// Each value here is one that has no visible effect, so none of them may produce markup.
TEST(DrawingWriter, PictureBlipOmissions) {
    Image image = related_picture();
    // Full opacity writes no alphaModFix.
    image.opacity = 1;
    // An all-zero crop writes no srcRect.
    image.crop = ImageCrop{0, 0, 0, 0};
    // An outline with only a style, and no width or colour, writes no a:ln at all.
    image.outline = ShapeOutline{};
    image.outline->style = "solid";
    const std::string text = picture(image);
    EXPECT_FALSE(contains(text, "alphaModFix")) << text;
    EXPECT_FALSE(contains(text, "srcRect")) << text;
    EXPECT_FALSE(contains(text, "<a:ln")) << text;
}

TEST(DrawingWriter, OutlineParts) {
    Image image = related_picture();
    ShapeOutline outline;
    outline.style = "dash";
    outline.cap = "rnd";
    outline.color = ColorValue{};
    outline.color->themeColor = "accent2";
    outline.color->themeShade = "80000";
    // An empty len string is treated as absent, so headEnd gets only type and w.
    outline.headEnd = LineEnd{"arrow", std::string("sm"), std::string("")};
    // An unset width leaves w off tailEnd, and only len is written.
    outline.tailEnd = LineEnd{"oval", std::nullopt, std::string("lg")};
    image.outline = outline;
    // Inside a:ln, the order is fill, then dash, then the head and tail ends. The theme shade is
    // written as a child of schemeClr.
    EXPECT_TRUE(contains(picture(image),
                         "<a:ln cap=\"rnd\"><a:solidFill><a:schemeClr val=\"accent2\">"
                         "<a:shade val=\"80000\"/></a:schemeClr></a:solidFill>"
                         "<a:prstDash val=\"dash\"/><a:headEnd type=\"arrow\" w=\"sm\"/>"
                         "<a:tailEnd type=\"oval\" len=\"lg\"/></a:ln>"));
}

// Each fill kind is checked against the full inline shape markup, with only the fill part varying.
TEST(DrawingWriter, InlineShapeWithFillKinds) {
    struct Case {
        std::optional<ShapeFill> fill;
        std::string written;
    };
    ShapeFill solid;
    solid.type = "solid";
    solid.color = ColorValue{};
    solid.color->themeColor = "accent1";
    solid.color->themeTint = "50000";
    ShapeFill colourless;
    colourless.type = "solid";
    ShapeFill gradient;
    gradient.type = "gradient";
    // The gradient angle is multiplied by 60000, so 45 degrees becomes ang="2700000". Stop
    // positions are written as given.
    gradient.gradient = GradientFill{"linear", 45, {{0, ColorValue{}}, {100000, ColorValue{}}}};
    gradient.gradient->stops[0].color.rgb = "FF0000";
    gradient.gradient->stops[1].color.rgb = "0000FF";
    // A radial copy keeps the same stops, but its expected markup has no a:lin element.
    ShapeFill radial = gradient;
    radial.gradient->type = "radial";
    ShapeFill pattern;
    pattern.type = "pattern";
    // A missing fill and a default ShapeFill both write noFill. A colourless solid fill and a
    // pattern fill write nothing between prstGeom and the end of spPr.
    const Case cases[] = {
        {std::nullopt, "<a:noFill/>"},
        {ShapeFill{}, "<a:noFill/>"},
        {solid,
         "<a:solidFill><a:schemeClr val=\"accent1\"><a:tint val=\"50000\"/></a:schemeClr>"
         "</a:solidFill>"},
        {colourless, ""},
        {gradient,
         "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
         "<a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst>"
         "<a:lin ang=\"2700000\" scaled=\"1\"/></a:gradFill>"},
        {radial,
         "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs>"
         "<a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst></a:gradFill>"},
        {pattern, ""},
    };
    for (const Case& c : cases) {
        Shape shape;
        shape.shapeType = "ellipse";
        shape.size = {100, 200};
        shape.fill = c.fill;
        EXPECT_EQ(shape_text(shape),
                  "<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
                  "<wp:extent cx=\"100\" cy=\"200\"/>"
                  "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
                  "<wp:docPr id=\"270369\" name=\"Shape 270369\"/><wp:cNvGraphicFramePr/>"
                  "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
                  "<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
                  "wordprocessingShape\"><wps:wsp><wps:cNvSpPr/><wps:spPr><a:xfrm>"
                  "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"100\" cy=\"200\"/></a:xfrm>"
                  "<a:prstGeom prst=\"ellipse\"><a:avLst/></a:prstGeom>" +
                      c.written +
                      "</wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>"
                      "</wp:inline></w:drawing>");
    }
}

TEST(DrawingWriter, TextBoxByShapeType) {
    Shape shape;
    // The "textBox" shape type alone is enough to make a text box, and it is drawn with rect
    // geometry.
    shape.shapeType = "textBox";
    shape.textBody = ShapeTextBody{};
    const std::string text = shape_text(shape);
    EXPECT_TRUE(contains(text, "<wps:cNvSpPr txBox=\"1\"/>")) << text;
    EXPECT_TRUE(contains(text, "<a:prstGeom prst=\"rect\">")) << text;
    // An empty body still writes one empty paragraph, since a txbxContent cannot be empty. The
    // default bodyPr carries rot="0" vert="horz".
    EXPECT_TRUE(contains(text,
                         "<wps:txbx><w:txbxContent><w:p/></w:txbxContent></wps:txbx>"
                         "<wps:bodyPr rot=\"0\" vert=\"horz\"/>"))
        << text;
    EXPECT_TRUE(contains(text, "name=\"TextBox 270369\"")) << text;

    // The flag decides when it is there.
    shape.textBox = false;
    // With textBox set to false, the same record loses txBox and txbx even though its shape type
    // is "textBox".
    const std::string plain = shape_text(shape);
    EXPECT_TRUE(contains(plain, "<wps:cNvSpPr/>")) << plain;
    EXPECT_FALSE(contains(plain, "wps:txbx")) << plain;
}

TEST(DrawingWriter, FloatingShapeWithBodyProperties) {
    Shape shape;
    shape.textBox = true;
    shape.id = "12";
    shape.name = "Box";
    shape.relativeHeight = 9;
    // Setting a wrap makes the shape anchored. Unlike pictures, shapes are written with
    // allowOverlap="1".
    shape.wrap = ImageWrap{};
    shape.wrap->type = "topAndBottom";
    shape.wrap->distT = 10;
    ShapeTextBody body;
    // Body rotation is multiplied by 60000, so 1.5 becomes rot="90000".
    body.rotation = 1.5;
    body.vertical = true;
    body.anchor = "middle";
    body.anchorCenter = true;
    // The margins map to lIns, tIns, rIns and bIns. The unset right inset is left out, and the
    // zero bottom inset is still written.
    body.margins = RelativeRect{91440, 45720, std::nullopt, 0};
    body.autoFit = "normal";
    shape.textBody = body;
    ShapeTextBodyProperties properties;
    // The vertical value from the properties record wins over the body's boolean, and
    // eastAsianVertical is written as eaVert.
    properties.vertical = "eastAsianVertical";
    properties.wrap = "square";
    // The fontScale only appears as an attribute of normAutofit, which is chosen by the body's
    // autoFit "normal".
    properties.fontScale = 62500;
    shape.textBodyProperties = properties;
    const std::string text = shape_text(shape);
    EXPECT_TRUE(contains(text,
                         "<wp:anchor distT=\"10\" distB=\"0\" distL=\"0\" distR=\"0\" "
                         "simplePos=\"0\" relativeHeight=\"9\" behindDoc=\"0\" locked=\"0\" "
                         "layoutInCell=\"1\" allowOverlap=\"1\">"))
        << text;
    EXPECT_TRUE(contains(text,
                         "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapTopAndBottom/>"
                         "<wp:docPr id=\"12\" name=\"Box\"/><wp:cNvGraphicFramePr/>"))
        << text;
    EXPECT_TRUE(contains(text,
                         "<wps:bodyPr rot=\"90000\" vert=\"eaVert\" wrap=\"square\" anchor=\"ctr\" "
                         "anchorCtr=\"1\" lIns=\"91440\" tIns=\"45720\" bIns=\"0\">"
                         "<a:normAutofit fontScale=\"62500\"/></wps:bodyPr>"))
        << text;
}

// A box's blocks are written as in the body, in order, with the wrappers
// kept around them.
TEST(DrawingWriter, TextBoxContentIsWrittenAsInTheBody) {
    docx_parse::Run run;
    run.content.push_back(RunText{"Inside", std::nullopt});
    Paragraph paragraph;
    paragraph.content.push_back(ParagraphContent{std::move(run)});
    std::vector<BlockContent> blocks;
    blocks.push_back(BlockContent{Shared<Paragraph>::make(std::move(paragraph))});
    blocks.push_back(BlockContent{Shared<Paragraph>::make(Paragraph{})});
    Shape shape;
    shape.textBox = true;
    shape.textBody = ShapeTextBody{};
    shape.textBody->content = std::move(blocks);
    // This wrapper encloses only the first block in w:customXml with its attribute, and the second
    // paragraph follows outside it.
    shape.textBody->wrappers = {{0, 1, 0, "w:customXml", {{"w:element", "box"}}, "", {}}};
    const std::string text = shape_text(shape);
    EXPECT_TRUE(contains(text,
                         "<wps:txbx><w:txbxContent><w:customXml w:element=\"box\"><w:p><w:r>"
                         "<w:t>Inside</w:t></w:r></w:p></w:customXml>"
                         "<w:p></w:p></w:txbxContent></wps:txbx>"))
        << text;
}

// The run writer hands items without a source to the drawing writer.
TEST(DrawingWriter, ReachedFromTheRunWriter) {
    // One context is shared by the run, so the second drawing in the run gets a different
    // allocation from the first.
    SerializerContext context;
    docx_parse::Run run;
    // The run holds an image and a default shape. Each is written as its own w:drawing inside one
    // w:r, in content order.
    run.content.push_back(RunDrawing{std::make_shared<Image>(related_picture()), std::nullopt});
    run.content.push_back(RunShape{std::make_shared<Shape>(), std::nullopt});
    auto text = write_run(run, context);
    ASSERT_TRUE(text) << text.error().message();
    EXPECT_TRUE(text->starts_with("<w:r><w:drawing><wp:inline ")) << *text;
    EXPECT_TRUE(contains(*text, "name=\"Picture 270369\"")) << *text;
    EXPECT_TRUE(contains(*text, "</w:drawing><w:drawing><wp:inline ")) << *text;
    EXPECT_TRUE(text->ends_with("</w:drawing></w:r>")) << *text;
}

}  // namespace
}  // namespace docx_parse::serializer
