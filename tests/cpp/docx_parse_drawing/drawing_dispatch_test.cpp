// The dispatch order: VML, text boxes, chart references, SmartArt, shapes,
// pictures; what each case yields, and the errors that end a read.

#include "docx_parse/drawing/drawing_dispatch.hpp"

#include <gtest/gtest.h>

#include "docx_parse/model/horizontal_rule.hpp"
#include "docx_parse/model/image.hpp"
#include "docx_parse/model/shape.hpp"
#include "docx_parse/package_parts/media.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse_drawingml/drawing_fixture.hpp"

namespace {

using namespace docx_parse;
using drawing_test::markup;

// The transitional chart relationship type. rId8 below uses the Strict spelling instead.
constexpr std::string_view CHART_TYPE =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";

// A fresh DrawingReadContext is built for each read from state owned here. Relationships, media,
// charts and parts that a test sets up are seen by read_drawing, and warnings build up across
// reads of the same Reader.
struct Reader {
    RelationshipMap relationships;
    ParseLimits limits;
    // budget is built from limits, and members are initialised in declaration order, so limits
    // must stay declared first.
    ParseBudget budget{limits};
    MediaCollection media;
    ChartMap charts;
    PackageXmlParts parts;
    std::vector<std::string> warnings;
    // When false, the context gets a null relationship map, as for a part that has no
    // relationships.
    bool with_relationships = true;

    std::expected<RunContentList, DocxReadError> read(const std::string& xml) {
        drawingml::DrawingReadContext context;
        context.relationships = with_relationships ? &relationships : nullptr;
        context.budget = &budget;
        context.media = &media;
        context.charts = &charts;
        context.parts = &parts;
        context.warnings = &warnings;
        return drawing::read_drawing(markup(xml).element(), context);
    }
    // Names what a read gave. A failure is the error message after "error: ", an empty list is
    // "nothing", and otherwise it is the first item's type string.
    std::string kind_of(const std::string& xml) {
        auto items = read(xml);
        if (!items) return "error: " + items.error().message();
        if (items->empty()) return "nothing";
        return std::visit([](const auto& item) { return std::string(item.type); }, items->front());
    }
};

// Wraps graphicData content in a w:drawing frame with an extent of 10 by 20. frame_name picks the
// frame element and defaults to wp:inline.
std::string frame(const std::string& graphic_data, const std::string& frame_name = "wp:inline") {
    return "<w:drawing><" + frame_name +
           "><wp:extent cx=\"10\" cy=\"20\"/><a:graphic><a:graphicData>" + graphic_data +
           "</a:graphicData></a:graphic></" + frame_name + "></w:drawing>";
}

constexpr const char* CHART_REF = R"(<c:chart r:id="rId5"/>)";

// Each case reaches one step of the dispatch, and an earlier step wins. So a chart reference
// beside a wps:wsp gives an opaque drawing, not a shape. A text-box shape, or a drawing inside
// w:object, gives nothing here.
TEST(DrawingDispatch, OrderOfKinds) {
    Reader reader;
    reader.relationships.insert(
        {"rId5", std::string(CHART_TYPE), "charts/chart1.xml", std::nullopt});
    struct Case {
        std::string xml;
        std::string kind;
    };
    const Case cases[] = {
        {R"(<w:pict><v:rect o:hr="t"/></w:pict>)", "horizontalRule"},
        {R"(<w:object><w:drawing>)" + frame("<wps:wsp/>") + "</w:drawing></w:object>", "nothing"},
        {frame("<wps:wsp><wps:txbx/></wps:wsp>"), "nothing"},
        {frame(std::string(CHART_REF) + "<wps:wsp/>"), "opaqueDrawing"},
        {frame("<wps:wsp/>"), "shape"},
        {frame("<a:sp/>"), "drawing"},  // not one of the shape step's names
        {frame("<pic:pic/>"), "drawing"},
        {frame("<x:wsp/>", "x:inline"), "nothing"},
        {"<w:drawing/>", "nothing"},
    };
    // The markup is streamed on failure so the failing case is named.
    for (const Case& c : cases) EXPECT_EQ(reader.kind_of(c.xml), c.kind) << c.xml;

    // A part without relationships never gives a chart or SmartArt.
    reader.with_relationships = false;
    // Without relationships the chart reference is not resolved, and the frame falls through to
    // the picture step as a drawing.
    EXPECT_EQ(reader.kind_of(frame(CHART_REF)), "drawing");
    // Even with a picture beside it, a SmartArt reference in a part without relationships gives
    // nothing.
    EXPECT_EQ(reader.kind_of(frame("<dgm:relIds/><pic:pic/>")), "nothing");
}

// The relationships cover four chart references: a parsed chart in the map, a target that climbs
// out of the package, an external target and the Strict relationship type.
TEST(DrawingDispatch, ChartReferences) {
    Reader reader;
    auto parsed = std::make_shared<Chart>();
    parsed->path = "word/charts/chart1.xml";
    // The map is keyed by the relationship target as written, while the chart itself carries the
    // full part path.
    reader.charts.insert("charts/chart1.xml", parsed);
    reader.relationships.insert(
        {"rId5", std::string(CHART_TYPE), "charts/chart1.xml", std::nullopt});
    reader.relationships.insert({"rId6", std::string(CHART_TYPE), "../../c.xml", std::nullopt});
    reader.relationships.insert(
        {"rId7", std::string(CHART_TYPE), "charts/chart1.xml", TargetMode::External});
    reader.relationships.insert({"rId8",
                                 "http://purl.oclc.org/ooxml/officeDocument/relationships/chart",
                                 "charts/chart1.xml", std::nullopt});

    const std::string xml = frame(CHART_REF);
    auto items = reader.read(xml);
    ASSERT_TRUE(items);
    // The returned chart takes this reference's rId, the frame's extent and wrap, and the frame
    // markup. Because the chart in the map keeps an empty rId, the result must be a separate Chart
    // object.
    const auto& chart = std::get<RunChart>(items->front()).chart;
    EXPECT_EQ(chart->rId, "rId5");
    EXPECT_EQ(chart->path, "word/charts/chart1.xml");
    EXPECT_EQ(chart->size, (ImageSize{10, 20}));
    EXPECT_EQ(chart->wrap->type, "inline");
    // drawingXml is the whole w:drawing element serialised again, so it is compared against the
    // same markup serialised.
    EXPECT_EQ(chart->drawingXml, markup(xml).element().to_xml_string());
    EXPECT_FALSE(parsed->rId);  // the parsed chart stays as it was

    // A target that climbs out of the package is an error that ends the read, not a skipped
    // drawing. The message names word/document.xml.
    EXPECT_EQ(reader.kind_of(frame(R"(<c:chart r:id="rId6"/>)")),
              "error: invalid relationship in word/document.xml: unsafe internal target path "
              "../../c.xml");
    // An external chart target is not followed, so the frame falls back to a plain drawing.
    EXPECT_EQ(reader.kind_of(frame(R"(<c:chart r:id="rId7"/>)")), "drawing");
    // A Strict package's chart relationship is followed as the transitional one.
    EXPECT_EQ(reader.kind_of(frame(R"(<c:chart r:id="rId8"/>)")), "chart");
}

// An anchored shape takes its title from wp:docPr and relativeHeight from the anchor. Its blip
// fill resolves through rId1 to media collected from the package entries.
TEST(DrawingDispatch, ShapesCarryIdentityAndPictureSources) {
    Reader reader;
    reader.relationships.insert({"rId1", "image", "media/a.png", std::nullopt});
    const std::vector<PackageEntry> entries = {{"word/media/a.png", "abc"}};
    // The media collection holds word/media/a.png, which the target media/a.png names from the
    // word folder.
    reader.media = collect_media(entries);
    auto items = reader.read(
        "<w:drawing><wp:anchor relativeHeight=\"3\"><wp:docPr "
        "title=\"T\"/><a:graphic><a:graphicData>"
        "<wps:wsp><wps:spPr><a:blipFill><a:blip "
        "r:embed=\"rId1\"/></a:blipFill></wps:spPr></wps:wsp>"
        "</a:graphicData></a:graphic></wp:anchor></w:drawing>");
    ASSERT_TRUE(items);
    const Shape& shape = *std::get<RunShape>(items->front()).shape;
    EXPECT_EQ(shape.title, "T");
    EXPECT_EQ(shape.relativeHeight, 3);
    ASSERT_TRUE(shape.scene);
    // The scene built for the shape carries the same title.
    EXPECT_EQ(shape.scene->title, "T");
    ASSERT_TRUE(shape.fillPaint->picture->src);
}

// Here the data relationship resolves but the package has no such part, so the diagram is skipped
// with a warning instead of ending the read.
TEST(DrawingDispatch, SmartArtWarnings) {
    Reader reader;
    reader.relationships.insert({"rId1", "diagramData", "diagrams/data1.xml", std::nullopt});
    EXPECT_EQ(reader.kind_of(frame(R"(<dgm:relIds r:dm="rId1"/>)")), "nothing");
    EXPECT_EQ(
        reader.warnings,
        std::vector<std::string>{"SmartArt diagram was skipped: no diagram data part was found."});
}

}  // namespace
