// What each painter refuses, and what it lets through, on a whole page:
// every row is one primitive (or page border) and the message the page
// fails with, or "" when it renders.

#include <gtest/gtest.h>

#include "docx_raster/paint/page_render.hpp"
#include "page_fixture.hpp"
#include "platform/hash/base64.hpp"

namespace docx_raster {
namespace {

// A closed shape primitive with a 40 by 20 box at (10, 10) and a path from (10, 10) to (50, 10) to
// (50, 30) that stays inside that box. The extra text goes after the path and before the closing
// brace, so it must start with a comma: R"(,"effects":[1])" ends the object as ...,"effects":[1]}.
std::string shape(std::string_view extra) {
    return std::string(R"({"kind":"shape","x":10,"y":10,"w":40,"h":20,"geometryPath":[)"
                       R"({"type":"move","x":10,"y":10},{"type":"line","x":50,"y":10},)"
                       R"({"type":"line","x":50,"y":30},{"type":"close"}])") +
           std::string(extra) + "}";
}

// The picture travels inside relId as a base64 data URL instead of a key registered through
// register_image; no row of this table registers an image.
std::string picture_url() {
    const auto png = png_picture(2, 2, [](std::uint32_t, std::uint32_t) {
        // One opaque colour over all four pixels: the rows test what the painter accepts around a
        // picture, so its content does not matter.
        return std::array<std::uint8_t, 4>{10, 20, 30, 255};
    });
    return "data:image/png;base64," + platform::hash::base64_encode(png);
}

// An image primitive 20 by 20 at (10, 10); as with shape, the extra text must begin with a comma.
std::string image(std::string_view extra) {
    return R"({"kind":"image","relId":")" + picture_url() + R"(","x":10,"y":10,"w":20,"h":20)" +
           std::string(extra) + "}";
}

// A tab run 100 wide at x 10 whose leaderGlyphs is the raw JSON given, so rows can pass any
// object, including refused keys or out-of-range values. The fixture registers chains only for
// DejaVu Sans, so a leader in family "Dots" is refused by its chain key, the family lowercased
// with both flags 0, unless a fontId names the face directly.
std::string leader_run(std::string_view leader) {
    return std::string(R"({"kind":"text","text":"\t","x":10,"baselineY":30,"width":100,)"
                       R"("font":"400 12px DejaVu Sans","color":"#000000","leaderGlyphs":)") +
           std::string(leader) + "}";
}

// One row: a name printed on a mismatch, the primitive JSON, the message the whole page is
// expected to fail with or "" when it must render, and any extra page keys.
struct RefusalCase {
    const char* name;
    std::string primitive;
    std::string expected;
    // Defaults to none, so most rows give three fields; the page border rows give an empty
    // primitive and put the borders here instead.
    std::string page_keys = "";
};

// Needs nothing beyond RasterPage, whose SetUp registers the DejaVu Sans faces that the text and
// leader rows shape with.
class PaintRefusals : public RasterPage {};

// Refusals and accepted cases are mixed, so a change that refuses too much fails as surely as one
// that refuses too little. Several rows fix the order of checks: a decoration with x 1e39 and a
// negative width reports the range error, not the width; a filter beside effects reports filter;
// and with fillPaint keys zeta and alpha the message names alpha, the first in byte order, not the
// first written.
TEST_F(PaintRefusals, EachPainterReportsWhatItDoesNotDraw) {
    // Some accepted rows show a check that is skipped: a stroke of width 0 draws nothing, so its
    // colour "nonsense" is never read; a shape box at x 1e39 renders without a transform and is
    // refused with one; a leader of size 0 is refused with advance 4 but renders with advance -2;
    // an image keyed rId404, which nothing registers, renders and its oversized crop is not read.
    // The glyph budget row asks for 500001 copies of the two-character glyph "..".
    const RefusalCase cases[] = {
        // Fills.
        {"pattern fill", shape(R"(,"fillPaint":{"kind":"pattern","patternPreset":"pct5"})"),
         "unsupported shape fillPaint kind: pattern"},
        {"conic gradient", shape(R"(,"fillPaint":{"kind":"gradient","gradientType":"conic"})"),
         "unsupported gradient type: conic"},
        {"unknown keys, first in byte order", shape(R"(,"fillPaint":{"zeta":1,"alpha":2})"),
         "unsupported shape fillPaint field: alpha"},
        {"none with a null colour", shape(R"(,"fillPaint":{"kind":"none","color":null})"),
         "unsupported shape color field for this fill kind"},
        {"none with a theme index",
         shape(R"(,"fill":"red","fillPaint":{"kind":"none","themeRefIndex":2})"), ""},
        {"solid with a gradient key", shape(R"(,"fillPaint":{"kind":"solid","stops":[]})"),
         "unsupported shape stops field for this fill kind"},
        {"fillPaint not an object", shape(R"(,"fillPaint":[])"),
         "shape fillPaint must be an object"},
        {"gradient picture key", shape(R"(,"fillPaint":{"kind":"gradient","pictureTile":1})"),
         "unsupported gradient fill field: pictureTile"},
        {"stops not an array", shape(R"(,"fillPaint":{"kind":"gradient","stops":"x"})"),
         "gradient stops must be an array"},
        {"stop not an object", shape(R"(,"fillPaint":{"kind":"gradient","stops":[1]})"),
         "gradient stop must be an object"},
        {"stop key", shape(R"(,"fillPaint":{"kind":"gradient","stops":[{"offset":0}]})"),
         "unsupported gradient stop field: offset"},
        {"stop position too large",
         shape(R"(,"fillPaint":{"kind":"gradient","stops":[{"position":1e39}]})"),
         "visual field is outside the raster coordinate range"},
        {"angle as text", shape(R"(,"fillPaint":{"kind":"gradient","angle":"90"})"),
         "visual field must be a number"},
        {"stop colour", shape(R"(,"fillPaint":{"kind":"gradient","stops":[{"color":"red"}]})"),
         "bad color: red"},
        // Strokes.
        {"dash names are case-sensitive",
         shape(R"(,"stroke":{"color":"#000","width":1,"dash":"Dash"})"),
         "unsupported shape dash style: Dash"},
        {"custom dash of one entry", shape(R"(,"strokePaint":{"customDash":[4]})"),
         "invalid stroke dash pattern"},
        {"custom dash of zeros", shape(R"(,"strokePaint":{"customDash":[0,0]})"),
         "invalid stroke dash pattern"},
        {"custom dash wins over any name",
         shape(R"(,"strokePaint":{"customDash":[4,-2],"dash":"nonsense"})"), ""},
        {"arrow head", shape(R"(,"strokePaint":{"headEnd":{},"tailEnd":{}})"),
         "unsupported shape stroke field: headEnd"},
        {"null arrow head", shape(R"(,"strokePaint":{"headEnd":null})"), ""},
        {"compound single, centred",
         shape(R"(,"strokePaint":{"compound":"single","alignment":"center"})"), ""},
        {"inset alignment", shape(R"(,"strokePaint":{"alignment":"inset"})"),
         "unsupported shape stroke alignment: inset"},
        {"double compound", shape(R"(,"strokePaint":{"compound":"dbl"})"),
         "unsupported shape stroke compound: dbl"},
        {"cap", shape(R"(,"strokePaint":{"cap":"arrow"})"), "unsupported shape stroke cap: arrow"},
        {"join", shape(R"(,"strokePaint":{"join":"sharp"})"),
         "unsupported shape stroke join: sharp"},
        {"miter limit as text", shape(R"(,"strokePaint":{"miterLimit":"4"})"),
         "visual field must be a number"},
        {"negative width", shape(R"(,"strokePaint":{"width":-1})"),
         "shape stroke width must be non-negative"},
        {"zero width strokes nothing", shape(R"(,"stroke":{"color":"nonsense","width":0})"), ""},
        {"strokePaint not an object", shape(R"(,"strokePaint":3)"),
         "shape strokePaint must be an object"},
        {"unknown stroke key", shape(R"(,"strokePaint":{"arrow":1})"),
         "unsupported shape strokePaint field: arrow"},
        // Shapes.
        {"effects", shape(R"(,"effects":[{"glow":1}])"), "unsupported shape field: effects"},
        {"empty path", R"({"kind":"shape","x":0,"y":0,"w":1,"h":1,"geometryPath":[]})",
         "shape path has no drawable commands"},
        {"two moves",
         R"({"kind":"shape","x":0,"y":0,"w":1,"h":1,"geometryPath":[)"
         R"({"type":"move","x":1,"y":1},{"type":"move","x":2,"y":2}]})",
         "shape path has no drawable commands"},
        {"move then close",
         R"({"kind":"shape","x":0,"y":0,"w":1,"h":1,"geometryPath":[)"
         R"({"type":"move","x":1,"y":1},{"type":"close"}]})",
         ""},
        {"huge box without a transform",
         R"({"kind":"shape","x":1e39,"y":0,"w":1,"h":1,"fill":"#f00","geometryPath":[)"
         R"({"type":"move","x":1,"y":1},{"type":"line","x":2,"y":2}]})",
         ""},
        {"huge box with a transform",
         R"({"kind":"shape","x":1e39,"y":0,"w":1,"h":1,"transform":{"rotation":90},)"
         R"("geometryPath":[{"type":"move","x":1,"y":1},{"type":"line","x":2,"y":2}]})",
         "display-list number is outside the raster coordinate range"},
        // Lines, page borders, decorations.
        {"line with an empty dash list",
         R"({"kind":"line","x1":0,"y1":5,"x2":50,"y2":5,"strokeWidth":1,"color":"#000","dash":[]})",
         "invalid stroke dash pattern"},
        {"line in a wave",
         R"({"kind":"line","x1":0,"y1":5,"x2":50,"y2":5,"strokeWidth":1,"color":"#000","borderStyle":"wave"})",
         ""},
        {"wave page border", "", "unsupported page border style: wave",
         R"("pageBorders":[{"x":5,"y":5,"w":100,"h":40,"top":{"width":1,"color":"#000","style":"wave"}}])"},
        {"page border colour", "", "bad color: ink",
         R"("pageBorders":[{"x":5,"y":5,"w":100,"h":40,"left":{"width":0,"color":"ink","style":"solid"}}])"},
        {"decoration of negative width",
         R"({"kind":"decoration","deco":"underline","x":1e39,"y":0,"w":-0.5,"h":1,"color":"#000"})",
         "display-list number is outside the raster coordinate range"},
        {"decoration of negative width, finite",
         R"({"kind":"decoration","deco":"underline","x":0,"y":0,"w":-0.5,"h":1,"color":"#000","style":"double"})",
         "decoration dimensions must be non-negative"},
        {"decoration past the float range",
         R"({"kind":"decoration","deco":"underline","x":3e38,"y":0,"w":3e38,"h":1,"color":"#000"})",
         "invalid decoration rectangle"},
        {"decoration colour after the box",
         R"({"kind":"decoration","deco":"strike","x":0,"y":0,"w":3,"h":1,"color":"ink"})",
         "bad color: ink"},
        // Pictures.
        {"filter before effects", image(R"(,"filter":"grayscale","effects":[1])"),
         "unsupported image field: filter"},
        {"effects", image(R"(,"effects":[1])"), "unsupported image field: effects"},
        {"border as an array", image(R"(,"border":[1])"), "image border must be an object"},
        {"border key", image(R"(,"border":{"size":2})"), "unsupported image border field: size"},
        {"border dash style", image(R"(,"border":{"width":1,"style":"wiggle"})"),
         "unsupported shape dash style: wiggle"},
        {"border of zero width", image(R"(,"border":{"width":0,"color":7})"), ""},
        {"crop side past the float range",
         image(R"(,"crop":{"top":1e39,"right":0,"bottom":0,"left":1e39})"),
         "display-list number is outside the raster coordinate range"},
        {"crop that leaves nothing",
         image(R"(,"crop":{"top":0,"right":0.5,"bottom":0,"left":0.5})"), ""},
        {"negative box from the frame",
         image(R"(,"contentFrame":{"w":-5},"border":{"width":2,"color":"ink"})"), ""},
        {"a skipped picture is not read further",
         R"({"kind":"image","relId":"rId404","x":1e39,"y":0,"w":1,"h":1,"crop":{"top":1e39,"right":0,"bottom":0,"left":0}})",
         ""},
        // Leaders.
        {"leader of size zero", leader_run(R"({"glyph":".","count":3,"advance":4,"size":0})"),
         "leader glyph size must be positive"},
        {"leader in a family without faces",
         leader_run(R"({"glyph":".","count":3,"advance":4,"font":"Dots"})"),
         "missing font chain for `dots|0|0`"},
        {"leader with a face id needs no chain",
         leader_run(R"({"glyph":".","count":3,"advance":4,"font":"Dots","fontId":0})"), ""},
        {"leader without an advance", leader_run(R"({"glyph":".","count":3})"), ""},
        {"leader advancing backwards",
         leader_run(R"({"glyph":".","count":3,"advance":-2,"size":0})"), ""},
        {"leader past the glyph budget", leader_run(R"({"glyph":"..","count":500001,"advance":1})"),
         "page exceeds the 1000000 painted glyph budget"},
    };
    // Each row renders as a whole default 160 by 60 page through the fixture, which turns a
    // display-list parse failure into a refusal too, so the expected text may come from either
    // stage.
    for (const RefusalCase& c : cases) {
        const std::string list = page_list(c.primitive, c.page_keys);
        // EXPECT rather than ASSERT, so every row runs and each mismatch prints its name and the
        // full page JSON.
        EXPECT_EQ(refusal(list), c.expected) << c.name << "\n" << list;
    }
}

}  // namespace
}  // namespace docx_raster
