// SmartArt graphics: the drawing part found beside the data part and its
// shapes completed with text, the fallback layouts with their geometry, the
// refusals with their warnings, and the parts that fail the read.

#include "docx_parse/smart_art/smart_art_reader.hpp"

#include <gtest/gtest.h>

#include "docx_parse/model_json/block_json.hpp"
#include "docx_parse/xml/parse_limits.hpp"
#include "docx_parse_drawingml/drawing_fixture.hpp"
#include "platform/json/text_writer.hpp"

namespace {

using namespace docx_parse;
using namespace docx_parse::smart_art;
using drawing_test::markup;

// English Metric Units per inch, the DrawingML length unit, so the extents and offsets below read
// as multiples of an inch.
constexpr double INCH = 914400;

// A box's block as the model's JSON writes it: members in key order.
std::string block_text(const BlockContent& block) {
    // Goes through the model's JSON value and the text writer, so each expected string must match
    // key order and number format exactly, such as 36.0 for a font size.
    return platform::json::to_text(platform::json::to_value(block, BLOCK_CONTENT));
}

// One SmartArt frame to read. rId1 names the data part and rId2 names the layout part. read()
// builds an inline drawing whose dgm:relIds points at both, then hands read_smart_art a context
// made of pointers into these members.
struct Diagram {
    std::vector<std::pair<std::string, std::string>> parts;  // path, bytes
    RelationshipMap relationships;
    ParseLimits limits;
    // Built from limits, which is declared just above it. Members are set up in declaration order,
    // so moving limits below this line would hand the budget an object that is not yet built.
    ParseBudget budget{limits};
    std::vector<std::string> warnings;
    PackageXmlParts xml_parts;

    Diagram(std::string data_target, std::string layout_target) {
        relationships.insert({"rId1", "diagramData", std::move(data_target), std::nullopt});
        relationships.insert({"rId2", "diagramLayout", std::move(layout_target), std::nullopt});
    }
    void add(std::string path, std::string bytes) {
        parts.emplace_back(std::move(path), std::move(bytes));
    }

    std::expected<std::optional<Shape>, DocxReadError> read(double cx = 6 * INCH,
                                                            double cy = 3.5 * INCH) {
        // Rebuilt on each call, so a second read sees only the parts added so far and none left
        // over from the last read.
        xml_parts = PackageXmlParts{};
        for (const auto& [path, bytes] : parts) xml_parts.insert(path, bytes);
        drawingml::DrawingReadContext context;
        context.relationships = &relationships;
        context.budget = &budget;
        context.parts = &xml_parts;
        context.warnings = &warnings;
        // std::to_string writes the double extent with six decimals, such as 5486400.000000 for
        // six inches.
        const auto drawing = markup("<w:drawing><wp:inline><wp:extent cx=\"" + std::to_string(cx) +
                                    "\" cy=\"" + std::to_string(cy) +
                                    "\"/><a:graphic><a:graphicData><dgm:relIds r:dm=\"rId1\" "
                                    "r:lo=\"rId2\"/></a:graphicData>"
                                    "</a:graphic></wp:inline></w:drawing>");
        return read_smart_art(drawing.element(), context);
    }
};

// The leading point has type "doc", which collect_diagram_points skips, so only the given texts
// become boxes.
std::string points(std::initializer_list<const char*> texts) {
    std::string xml =
        "<dgm:dataModel><dgm:ptLst><dgm:pt modelId=\"doc\" "
        "type=\"doc\"><dgm:t>document</dgm:t></dgm:pt>";
    for (const char* text : texts) {
        xml += std::string("<dgm:pt><dgm:t><a:p><a:r><a:t>") + text +
               "</a:t></a:r></a:p></dgm:t></dgm:pt>";
    }
    return xml + "</dgm:ptLst></dgm:dataModel>";
}

TEST(SmartArtFallback, HierarchyGeometry) {
    Diagram diagram("diagrams/data1.xml", "diagrams/layout1.xml");
    diagram.add("word/diagrams/data1.xml", points({"Top", "Left", "Right"}));
    diagram.add("word/diagrams/layout1.xml", R"(<dgm:layoutDef uniqueId="urn:hierarchy1"/>)");
    const auto shape = diagram.read();
    ASSERT_TRUE(shape && *shape);
    const Shape& group = **shape;
    EXPECT_EQ(group.size, (ImageSize{6 * INCH, 3.5 * INCH}));
    EXPECT_EQ(group.fill->type, "none");
    EXPECT_EQ(group.outline->width, 0);
    EXPECT_FALSE(group.scene);
    ASSERT_EQ(group.children->size(), 3u);
    const auto& boxes = *group.children;
    EXPECT_EQ(boxes[0].shapeType, "roundRect");
    EXPECT_NEAR(boxes[0].size.width, 0.38 * 6 * INCH, 1e-6);
    EXPECT_NEAR(boxes[1].size.width, 2.7 * INCH, 1e-6);
    EXPECT_NEAR(boxes[1].offset->x, 0.2 * INCH, 1e-6);
    EXPECT_NEAR(boxes[2].offset->x, 3.1 * INCH, 1e-6);
    EXPECT_NEAR(boxes[2].offset->y, 0.58 * 3.5 * INCH, 1e-6);
    EXPECT_EQ(boxes[0].fill->color->themeColor, "accent1");
    EXPECT_EQ(boxes[0].outline->color->themeColor, "dk1");
    ASSERT_EQ(boxes[1].textBody->content.size(), 1u);
    // Each box's text becomes one centered paragraph holding a single run.
    EXPECT_EQ(block_text(boxes[1].textBody->content[0]),
              R"({"content":[{"content":[{"text":"Left","type":"text"}],"type":"run"}],)"
              R"("formatting":{"alignment":"center"},"type":"paragraph"})");
}

// The layout bytes here are plain wording, not XML, and they pick the fallback by name. The
// chevron and list layouts are drawn, while "process and cycle", "venn" and a missing layout part
// are refused.
TEST(SmartArtFallback, RowsAndRefusals) {
    struct Case {
        const char* layout;
        std::optional<std::string> preset;
    };
    const Case cases[] = {
        {"Basic Chevron Process", "chevron"},
        {"basic list", "roundRect"},
        {"process and cycle", std::nullopt},
        {"venn", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        Diagram diagram("diagrams/data.xml", "diagrams/layout1.xml");
        diagram.add("word/diagrams/data.xml", points({"a", "b"}));
        // The empty case adds no layout part at all.
        if (*c.layout) diagram.add("word/diagrams/layout1.xml", c.layout);
        const auto shape = diagram.read();
        // A refusal is still a successful read: the expected value holds an empty optional, and
        // exactly one REFUSED_LAYOUT_WARNING is recorded.
        ASSERT_TRUE(shape) << c.layout;
        ASSERT_EQ(shape->has_value(), c.preset.has_value()) << c.layout;
        if (!c.preset) {
            EXPECT_EQ(diagram.warnings,
                      std::vector<std::string>{std::string(REFUSED_LAYOUT_WARNING)});
            continue;
        }
        EXPECT_EQ((*shape)->children->front().shapeType, *c.preset);
        EXPECT_TRUE(diagram.warnings.empty());
    }
    // A thousand points in a 1000 by 1000 EMU frame leave less than one unit per box, yet the last
    // box still comes out 1 EMU wide. The data uses bare element names, which
    // collect_diagram_points also accepts.
    Diagram narrow("diagrams/data.xml", "diagrams/layout1.xml");
    std::string many = "<d>";
    for (int i = 0; i < 1000; ++i) many += "<pt><t>x</t></pt>";
    narrow.add("word/diagrams/data.xml", many + "</d>");
    narrow.add("word/diagrams/layout1.xml", "list");
    EXPECT_EQ((**narrow.read(1000, 1000)).children->back().size.width, 1);

    // With neither part present, the read succeeds with no shape and only NO_DATA_WARNING.
    Diagram missing("diagrams/data1.xml", "diagrams/layout1.xml");
    EXPECT_FALSE(*missing.read());
    EXPECT_EQ(missing.warnings, std::vector<std::string>{std::string(NO_DATA_WARNING)});
}

// The drawing part sits in a different folder, with different letter case, from the data part, yet
// it is found. Its shapes are used even though the data part is malformed. Compare SmartArtParts,
// where a broken data part with no drawing fails the read.
TEST(SmartArtDrawingPart, ShapesWithTheirText) {
    Diagram diagram("diagrams/Data7.XML", "diagrams/layout7.xml");
    diagram.add("word/diagrams/Data7.XML", "<broken");
    diagram.add("other/DRAWING7.xml", R"(<dsp:drawing><dsp:spTree>
        <dsp:sp modelId="m1"><dsp:nvSpPr><dsp:cNvPr id="5" name=""/></dsp:nvSpPr>
          <dsp:spPr><a:xfrm><a:off x="1" y="2"/><a:ext cx="30" cy="40"/></a:xfrm></dsp:spPr>
          <dsp:txBody><a:bodyPr/><a:p><a:pPr algn="ctr"/><a:r><a:rPr b="1" sz="1800" lang="en-US"><a:latin typeface="Calibri"/><a:solidFill><a:schemeClr val="tx1"/></a:solidFill></a:rPr><a:t>A</a:t></a:r><a:br/></a:p><a:p/></dsp:txBody></dsp:sp>
        <dsp:cxnSp><dsp:nvCxnSpPr><dsp:cNvPr id="6"/></dsp:nvCxnSpPr></dsp:cxnSp>
        </dsp:spTree></dsp:drawing>)");
    const auto shape = diagram.read();
    ASSERT_TRUE(shape && *shape);
    const Shape& group = **shape;
    ASSERT_TRUE(group.scene);
    ASSERT_EQ(group.children->size(), 2u);
    const Shape& box = group.children->front();
    EXPECT_EQ(box.offset, (ShapeOffset{1, 2}));
    ASSERT_TRUE(box.textBody);
    ASSERT_EQ(box.textBody->content.size(), 1u);
    // sz 1800 becomes fontSize 36.0, and scheme color tx1 becomes theme color text1. The latin
    // typeface fills both ascii and hAnsi, a:br becomes a run holding "\n", and the trailing empty
    // a:p adds no block.
    EXPECT_EQ(
        block_text(box.textBody->content[0]),
        R"({"content":[{"content":[{"text":"A","type":"text"}],"formatting":{"bold":true,"color":{"themeColor":"text1"},)"
        R"("fontFamily":{"ascii":"Calibri","hAnsi":"Calibri"},"fontSize":36.0,)"
        R"("language":{"latin":"en-US"}},"type":"run"},{"content":[{"text":"\n","type":"text"}],"type":"run"}],)"
        R"("formatting":{"alignment":"center"},"type":"paragraph"})");
    // A connector with no geometry of its own comes out as straightConnector1 with a geometry
    // path.
    const Shape& connector = group.children->back();
    EXPECT_EQ(connector.shapeType, "straightConnector1");
    EXPECT_TRUE(connector.geometryPath);
}

// Each failure names the part that broke. A malformed drawing part fails even with no data part
// present, and a malformed data part fails when no drawing stands in for it.
TEST(SmartArtParts, ParseFailuresNameThePart) {
    Diagram drawing_part("diagrams/data1.xml", "diagrams/layout1.xml");
    drawing_part.add("word/diagrams/drawing1.xml", "<broken");
    const auto drawing_error = drawing_part.read();
    ASSERT_FALSE(drawing_error);
    EXPECT_NE(drawing_error.error().message().find("SmartArt drawing"), std::string::npos);

    Diagram data_part("diagrams/data1.xml", "diagrams/layout1.xml");
    data_part.add("word/diagrams/data1.xml", "<broken");
    data_part.add("word/diagrams/layout1.xml", "list");
    const auto data_error = data_part.read();
    ASSERT_FALSE(data_error);
    EXPECT_NE(data_error.error().message().find("SmartArt data"), std::string::npos);
}

TEST(SmartArtParts, TargetsAndPoints) {
    // Relative targets resolve under word/, a leading slash is dropped, and a target with a URL
    // scheme resolves to nothing.
    EXPECT_EQ(resolve_diagram_target("diagrams/data1.xml"), "word/diagrams/data1.xml");
    EXPECT_EQ(resolve_diagram_target("../x/y.xml"), "word/x/y.xml");
    EXPECT_EQ(resolve_diagram_target("/word/diagrams/d.xml"), "word/diagrams/d.xml");
    EXPECT_EQ(resolve_diagram_target("http://x/y.xml"), std::nullopt);
    // In the expected points, the doc point and the whitespace-only point are skipped. A parent's
    // text gathers the text of its nested point ("onetwo"), while the nested point is also listed
    // on its own. Points without a modelId get "1" and "2" in document order.
    const auto tree = markup(R"(<d><pt type="doc"><t>skip</t></pt><pt><t> </t></pt>
        <pt modelId="{A}"><t>one</t><pt><t>two</t></pt></pt><pt><t>three</t></pt></d>)");
    EXPECT_EQ(collect_diagram_points(tree.element()),
              (std::vector<DiagramPoint>{{"{A}", "onetwo"}, {"1", "two"}, {"2", "three"}}));
}

}  // namespace
