/*
 * Tests the VML shape walk and the watermark check on trees read through the limited XML reader.
 * collect_vml_shapes returns elements named exactly v:shape in document order, an outer shape
 * before the ones nested in it, and stops at a fixed depth and count. is_vml_watermark decides
 * from the lowercased id passed in, the shape type, and the gain or black level of the first image
 * data.
 */
#include <gtest/gtest.h>

#include <string>

#include "docx_parse/vml/vml_shapes.hpp"
#include "docx_parse/xml/limited_xml_reader.hpp"

namespace docx_parse::vml {
namespace {

// Reads through read_part_tree with a fresh budget per call, so limits never carry between cases.
XmlTree parse(const std::string& xml, const ParseLimits& limits = {}) {
    ParseBudget budget(limits);
    auto tree = read_part_tree(xml, "word/header1.xml", budget);
    EXPECT_TRUE(tree.has_value());
    return std::move(*tree);
}

TEST(VmlShapes, CollectsOnlyExactShapeNamesInDocumentOrder) {
    const XmlTree tree =
        parse(R"(<v:shape id="outer"><x:shape id="other"/><v:shape id="inner"/><shape/>)"
              R"(<v:shapetype/></v:shape>)");
    const auto shapes = collect_vml_shapes(*tree.root());
    // A shape under another prefix, an unprefixed shape and v:shapetype are all skipped.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->attribute_named("id"), "outer");
    EXPECT_EQ(shapes[1]->attribute_named("id"), "inner");
}

TEST(VmlShapes, WalkStopsAtDepthAndCount) {
    ParseLimits deep;
    deep.xml_depth = 1000;
    auto nested = [](int levels) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += "<a>";
            close += "</a>";
        }
        return "<root>" + open + "<v:shape/>" + close + "</root>";
    };
    // The shape sits `levels + 1` levels below the root.
    EXPECT_EQ(collect_vml_shapes(*parse(nested(255), deep).root()).size(), 1u);
    // The walk therefore reaches shapes 256 levels below the root but not 257. The raised
    // xml_depth keeps the reader from refusing the input first.
    EXPECT_EQ(collect_vml_shapes(*parse(nested(256), deep).root()).size(), 0u);

    std::string many = "<root>";
    for (int i = 0; i < 10001; ++i) many += "<v:shape/>";
    many += "</root>";
    // Of 10001 shapes, only the first 10000 are collected.
    EXPECT_EQ(collect_vml_shapes(*parse(many).root()).size(), 10000u);
}

TEST(VmlShapes, WatermarkTest) {
    struct Case {
        std::string xml;
        std::string lower_id;
        bool watermark;
    };
    // Gain and black level count without a prefix or under o:, but not under another prefix.
    const Case cases[] = {
        {"<v:shape/>", "powerpluswatermarkobject1", true},
        {R"(<v:shape type="#_x0000_t136"/>)", "", true},
        {R"(<v:shape><v:imagedata gain="19661f"/></v:shape>)", "", true},
        {R"(<v:shape><v:imagedata o:gain="1"/></v:shape>)", "", true},
        {R"(<v:shape><v:imagedata blacklevel="1"/></v:shape>)", "", true},
        {R"(<v:shape><v:imagedata x:blacklevel="1"/></v:shape>)", "", false},
        // Only the first image counts.
        {R"(<v:shape><v:imagedata/><v:imagedata gain="1"/></v:shape>)", "", false},
        {R"(<v:shape><v:textpath string="x"/></v:shape>)", "shape1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(is_vml_watermark(*parse(c.xml).root(), c.lower_id), c.watermark);
    }
}

}  // namespace
}  // namespace docx_parse::vml
