// Rendered scenes compared with reference pictures in tests/data/render
// within the render tolerance (support/render_reference.hpp says how, and
// how to rewrite them).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "page_fixture.hpp"
#include "support/render_reference.hpp"
#include "platform/hash/base64.hpp"

namespace docx_raster {
namespace {

// A scene's name labels its failures and is also the name its reference picture is looked up by.
struct Scene {
    const char* name;
    std::string primitives;  // the page's primitives, JSON
    // These page keys replace the default whole, so a scene that sets a background or another size
    // must give width and height again.
    std::string page = R"("width":160,"height":60)";
};

// Unlike page_list, this takes the page keys as raw text, so a scene can give a fractional size
// such as 100.2, a background or pageBorders.
std::string page_json(const Scene& scene) {
    return R"({"pages":[{"pageIndex":0,)" + scene.page + R"(,"primitives":[)" + scene.primitives +
           "]}]}";
}

class RenderReference : public RasterPage {
  protected:
    // Glyph ids of the regular face for a text, as a glyph run carries them.
    std::string placed_glyphs(std::string_view text, float x, float y, float size) {
        // Shapes with the store's face 0, the same store the page renders from, so the ids and
        // advances match what a glyph run naming "fontId":0 draws.
        auto shaped = store_.shape_text(0, text, size, {}, ooxml_text::TextDirection::LeftToRight,
                                        std::nullopt);
        std::string out;
        // Each glyph gets the running pen x, moved on by its own x_advance, and every odd glyph
        // sits 3 further down: at y 24, glyphs 0, 2 and 4 are at 24 and glyphs 1, 3 and 5 at 27,
        // so the picture shows whether each glyph's own position is used.
        for (std::size_t i = 0; i < shaped->size(); ++i) {
            const auto& g = (*shaped)[i];
            if (i) out += ",";
            out += "{\"id\":" + std::to_string(g.glyph_id) + ",\"x\":" + std::to_string(x) +
                   ",\"y\":" + std::to_string(y + (i % 2 ? 3.0f : 0.0f)) +
                   ",\"cluster\":" + std::to_string(g.cluster) +
                   ",\"advance\":" + std::to_string(g.x_advance) + "}";
            x += g.x_advance;
        }
        // Objects joined by commas without brackets; the caller wraps them in "glyphs":[...].
        return out;
    }

    // Renders the scene twice with the same fixture, so the second render reuses the glyph-outline
    // and decoded-image cache objects of the first; equal bytes show those caches do not change
    // the output.
    void check(const Scene& scene) {
        SCOPED_TRACE(scene.name);
        auto rendered = render(page_json(scene));
        // An ASSERT here returns from check only, so the caller's loop goes on to the next scene.
        ASSERT_TRUE(rendered) << rendered.error().message();
        // The same page with the same fonts and images gives the same bytes.
        EXPECT_EQ(render(page_json(scene))->png, rendered->png);
        EXPECT_TRUE(testing_support::matches_render_reference(rendered->png, scene.name));
    }
};

// A text run in colour #202020; ", sans-serif" is added after the font inside the same JSON
// string, and extra must start with a comma. Width defaults to 120, and narrower runs such as the
// rotated ones pass their own.
std::string text(const char* words, float x, float y, const char* font, const char* extra = "",
                 int width = 120) {
    return std::string(R"({"kind":"text","text":")") + words + R"(","x":)" + std::to_string(x) +
           R"(,"baselineY":)" + std::to_string(y) + R"(,"width":)" + std::to_string(width) +
           R"(,"font":")" + font + R"(, sans-serif","color":"#202020")" + extra + "}";
}

constexpr const char* REGULAR_12 = "400 12px DejaVu Sans";

TEST_F(RenderReference, Scenes) {
    // alpha_rects uses the R"x(...)x" delimiter because its rgba(...) colour followed by a quote
    // would end a plain raw string early.
    const Scene scenes[] = {
        {"alpha_rects",
         R"({"kind":"rect","x":10,"y":10,"w":60,"h":30,"fill":"#ff0000"},)"
         R"x({"kind":"rect","x":40,"y":20,"w":60,"h":30,"fill":"rgba(0, 0, 255, 0.5)"},)x"
         R"({"kind":"rect","x":90.5,"y":5.25,"w":50,"h":20,"fill":"#00800080","opacity":0.5},)"
         R"({"kind":"rect","x":120,"y":30,"w":30,"h":20,"fill":"transparent"})",
         R"("width":160,"height":60,"background":"#f8f8f0")"},
        {"text_sizes", text("Small 9px text", 4, 12, "400 9px DejaVu Sans") + "," +
                           text("Twelve px: AVAWAy", 4, 28, REGULAR_12) + "," +
                           text("Big 22", 4, 54, "400 22px DejaVu Sans")},
        {"text_bold", text("Regular and", 4, 20, "400 14px DejaVu Sans") + "," +
                          text("Bold 700", 4, 44, "700 14px DejaVu Sans") + "," +
                          text("bold", 90, 44, "bold 14px 'DejaVu Sans'")},
        {"text_rotated", text("Quarter", 20, 30, REGULAR_12, R"(,"rotationDeg":90)", 50) + "," +
                             text("Tilted", 80, 40, REGULAR_12, R"(,"rotationDeg":-30)", 40)},
        {"text_scaled", text("Narrow 50%", 4, 20, REGULAR_12, R"(,"horizontalScale":50)") + "," +
                            text("Wide 150%", 4, 48, REGULAR_12, R"(,"horizontalScale":150)")},
        {"clip_groups",
         text("Clipped in a group", 4, 24, "400 16px DejaVu Sans",
              R"(,"clipGroup":{"id":"g","clip":{"x":10,"y":8,"w":70,"h":12.5}})") +
             "," +
             R"({"kind":"rect","x":0,"y":0,"w":160,"h":60,"fill":"#3060c0",)"
             R"("clipGroup":{"id":"g","clip":{"x":10,"y":8,"w":70,"h":12.5},"opacity":0.25}},)" +
             text("A wider clip", 4, 48, "400 16px DejaVu Sans",
                  R"(,"clipGroup":{"clip":{"x":30.5,"y":30,"w":100,"h":25}})")},
        {"paint_clip", text("Band of a run", 4, 24, "400 16px DejaVu Sans",
                            R"(,"paintClip":{"x":30,"y":100,"w":50.5,"h":1})") +
                           "," +
                           text("No width, nothing", 4, 48, REGULAR_12, R"(,"paintClip":{"x":4})")},
        {"right_to_left",
         text("שלום עולם", 10, 24, "400 16px DejaVu Sans", R"(,"rtl":true)") + "," +
             text("مرحبا بالعالم", 10, 50, "400 16px DejaVu Sans", R"(,"rtl":true)")},
        {"spacing",
         text("letters 3", 4, 20, REGULAR_12, R"(,"letterSpacing":3)") + "," +
             text("a word gap", 4, 44, REGULAR_12, R"(,"wordSpacing":8,"letterSpacing":-0.5)")},
        {"caps_and_alpha",
         text("straße caps", 4, 18, REGULAR_12, R"(,"allCaps":true)") + "," +
             text("hidden text", 4, 36, REGULAR_12, R"(,"hidden":true)") + "," +
             text("faded", 4, 54, REGULAR_12, R"(,"opacity":0.8,"hidden":true,"lang":"en")")},
        {"fractional_page",
         R"({"kind":"rect","x":0.5,"y":0.5,"w":99.2,"h":39.5,"fill":"#ffe0e0"},)" +
             text("Edge", 70, 30, REGULAR_12),
         R"("width":100.2,"height":40.5)"},
    };
    // Each scene is checked in turn; a failing one is traced by name and does not stop the rest.
    for (const auto& scene : scenes) check(scene);
}

TEST_F(RenderReference, GlyphRuns) {
    // The first run uses the zigzag positions as built; the second is the same text 26 lower (50
    // against 24), turned 8 degrees and scaled to 120% across.
    const std::string glyphs = placed_glyphs("Glyph run", 8, 24, 16);
    check(
        {"glyph_run",
         R"({"kind":"glyphRun","fontId":0,"size":16,"color":"#803000","text":"Glyph run","glyphs":[)" +
             glyphs +
             R"(]},{"kind":"glyphRun","fontId":0,"size":16,"color":"#000080","text":"Glyph run","rotationDeg":8,"horizontalScale":120,"glyphs":[)" +
             placed_glyphs("Glyph run", 8, 50, 16) + "]}"});
}

std::string line(float y, const char* style, const char* extra = "") {
    return R"({"kind":"line","x1":8,"y1":)" + std::to_string(y) + R"(,"x2":152,"y2":)" +
           std::to_string(y) + R"(,"strokeWidth":3,"color":"#203080","borderStyle":")" + style +
           R"(")" + extra + "}";
}

// A square shape whose box and path use the same page coordinates: a move to the top left corner,
// lines to the other three corners in clockwise order, then a close. extra goes after the path,
// before the closing brace.
std::string square_shape(float x, float y, float side, std::string_view extra) {
    const auto at = [](float a, float b) {
        return R"({"type":"line","x":)" + std::to_string(a) + R"(,"y":)" + std::to_string(b) + "}";
    };
    return R"({"kind":"shape","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
           R"(,"w":)" + std::to_string(side) + R"(,"h":)" + std::to_string(side) +
           R"(,"geometryPath":[{"type":"move","x":)" + std::to_string(x) + R"(,"y":)" +
           std::to_string(y) + "}," + at(x + side, y) + "," + at(x + side, y + side) + "," +
           at(x, y + side) + R"(,{"type":"close"}])" + std::string(extra) + "}";
}

// A decoration strip 144 by 2 from x 8 at height y; deco defaults to underline and the scenes also
// pass strike.
std::string decoration(float y, std::string_view extra, std::string_view deco = "underline") {
    return R"({"kind":"decoration","deco":")" + std::string(deco) + R"(","x":8,"y":)" +
           std::to_string(y) + R"(,"w":144,"h":2,"color":"#903020")" + std::string(extra) + "}";
}

// A picture with a distinct colour in each quarter and a dark ring, so a
// turn, a mirror or a crop shows.
std::string quarters_url() {
    // 32 by 24 pixels: a one-pixel ring on columns 0 and 31 and rows 0 and 23, and inside it four
    // quarters split at x 16 and y 12.
    const auto png = png_picture(32, 24, [](std::uint32_t x, std::uint32_t y) {
        if (x == 0 || y == 0 || x == 31 || y == 23)
            return std::array<std::uint8_t, 4>{40, 40, 40, 255};
        const bool right = x >= 16, low = y >= 12;
        return right ? (low ? std::array<std::uint8_t, 4>{240, 200, 40, 255}
                            : std::array<std::uint8_t, 4>{40, 120, 220, 255})
                     : (low ? std::array<std::uint8_t, 4>{60, 180, 90, 255}
                            : std::array<std::uint8_t, 4>{220, 60, 50, 255});
    });
    return "data:image/png;base64," + platform::hash::base64_encode(png);
}

// Every picture is framed 40 by 30, the same 4:3 ratio as its 32 by 24 source, so an uncropped,
// unturned picture is scaled evenly.
std::string picture(float x, float y, std::string_view extra) {
    return R"({"kind":"image","relId":")" + quarters_url() + R"(","x":)" + std::to_string(x) +
           R"(,"y":)" + std::to_string(y) + R"(,"w":40,"h":30)" + std::string(extra) + "}";
}

TEST_F(RenderReference, DrawingScenes) {
    std::string styles;
    const char* names[] = {"solid",      "double", "dotted",    "dashed",    "dashDot",
                           "dashDotDot", "triple", "thinThick", "thickThin", "wave",
                           "doubleWave", "groove", "ridge",     "inset",     "outset"};
    // Fifteen styles, one line each at y 10, 22, ..., 178 (10 + 12 × 14), which with the dash-list
    // line at 186 fits the 192 high page; only index 12, ridge, gets a secondary colour.
    for (int i = 0; i < 15; ++i) {
        if (i) styles += ",";
        styles +=
            line(10.0f + 12.0f * i, names[i], i == 12 ? R"(,"secondaryColor":"#c0d0ff")" : "");
    }
    styles +=
        R"(,{"kind":"line","x1":8,"y1":186,"x2":152,"y2":186,"strokeWidth":1,"color":"#000","borderStyle":"dashed","dash":[6,2,1,2],"opacity":0.6})";

    // In leader_row the first leader's 17 dots start at x 62 with step 4, so the last pen is at 62
    // + 4 × 16 = 126, before the page number at 136; the second leader runs right to left in a
    // colour of its own. page_borders puts zOrder "back" only on the outer frame, and its inner
    // frame has a left side of width 0.
    const Scene scenes[] = {
        {"line_styles", styles, R"("width":160,"height":192)"},
        {"page_borders", R"({"kind":"rect","x":20,"y":14,"w":120,"h":52,"fill":"#e0e8f8"})",
         R"("width":160,"height":80,"pageBorders":[)"
         R"({"x":12,"y":8,"w":136,"h":64,"zOrder":"back",)"
         R"("top":{"width":3,"color":"#304080","style":"double"},)"
         R"("right":{"width":2,"color":"#304080","style":"dotted"},)"
         R"("bottom":{"width":4,"color":"#304080","style":"groove"},)"
         R"("left":{"width":1.5,"color":"#304080","style":"dashed"}},)"
         R"({"x":24,"y":18,"w":112,"h":44,)"
         R"("top":{"width":4,"color":"#a04040","style":"outset"},)"
         R"("bottom":{"width":4,"color":"#a04040","style":"inset"},)"
         R"("left":{"width":0,"color":"#a04040","style":"solid"},)"
         R"("right":{"width":3,"color":"#a04040","style":"ridge"}}])"},
        {"dashed_strokes",
         square_shape(8, 8, 30, R"(,"stroke":{"color":"#202060","width":2,"dash":"sysDot"})") +
             "," +
             square_shape(
                 48, 8, 30,
                 R"(,"fill":"#f0e0c0","stroke":{"color":"#602020","width":3,"dash":"lgDashDot"},"strokePaint":{"cap":"round","join":"round"})") +
             "," +
             square_shape(
                 88, 8, 30,
                 R"(,"strokePaint":{"customDash":[3,1],"width":2,"color":"#206020","join":"bevel","cap":"square"})") +
             "," +
             square_shape(
                 128, 12, 22,
                 R"(,"transform":{"rotation":30},"stroke":{"color":"#000","width":1.5,"dash":"dash"})") +
             R"(,{"kind":"line","x1":8,"y1":50,"x2":152,"y2":50,"strokeWidth":2,"color":"#404040","dash":[8,3]})",
         R"("width":160,"height":60)"},
        {"gradients",
         square_shape(
             6, 6, 32,
             R"(,"fillPaint":{"kind":"gradient","stops":[{"position":0,"color":"#ff4000"},{"position":100000,"color":"#0040ff"}]})") +
             "," +
             square_shape(
                 44, 6, 32,
                 R"(,"fillPaint":{"kind":"gradient","angle":90,"stops":[{"position":0.2,"color":"#ffffff"},{"position":0.5,"color":"#20a040"},{"position":0.8,"color":"#00000040"}]})") +
             "," +
             square_shape(
                 82, 6, 32,
                 R"(,"fill":"#8040c0","fillPaint":{"kind":"gradient","gradientType":"radial","stops":[{"position":0,"color":"#ffffff"},{"position":1}]},"stroke":{"color":"#000","width":1})") +
             "," +
             square_shape(
                 120, 8, 28,
                 R"(,"transform":{"rotation":45,"flipH":true},"fillPaint":{"kind":"gradient","angle":45,"stops":[{"position":0,"color":"#e0e000"},{"position":1,"color":"#c00060"}]},"strokePaint":{"width":2,"dash":"dash","color":"#303030"})"),
         R"("width":160,"height":46)"},
        {"decorations",
         decoration(6, "") + "," + decoration(14, R"(,"dotted":true)") + "," +
             decoration(22, R"(,"dashed":true)") + "," +
             decoration(30, R"(,"style":"double")", "strike") + "," +
             decoration(38, R"(,"style":"wave")") + "," +
             R"({"kind":"decoration","deco":"highlight","x":8,"y":44,"w":144,"h":10,"color":"#ffe00080"},)" +
             text("Marked text", 10, 52, REGULAR_12),
         R"("width":160,"height":60)"},
        {"pictures",
         picture(4, 4, "") + "," +
             picture(
                 52, 4,
                 R"(,"crop":{"top":0.25,"right":0.1,"bottom":0,"left":0.25},"border":{"width":2,"color":"#000080","style":"dash"})") +
             "," + picture(104, 4, R"(,"rotationDeg":90,"flipH":true)") + "," +
             picture(
                 4, 42,
                 R"(,"flipV":true,"opacity":0.6,"revision":{"author":"a","date":"d","revisionId":"1","kind":"ins"})") +
             "," +
             picture(
                 52, 42,
                 R"(,"rotationDeg":20,"revision":{"author":"a","date":"d","revisionId":"2","kind":"del"})") +
             "," +
             picture(
                 104, 42,
                 R"(,"contentFrame":{"w":48},"crop":{"top":0,"right":0,"bottom":0.5,"left":0},"clipGroup":{"id":"c","clip":{"x":110,"y":44,"w":30,"h":20}})"),
         R"("width":160,"height":80)"},
        {"leader_row",
         text("Contents", 8, 20, REGULAR_12, "", 60) + "," +
             R"({"kind":"text","text":"\t","x":60,"baselineY":20,"width":70,"font":"400 12px DejaVu Sans","color":"#202020","leaderGlyphs":{"glyph":".","count":17,"x":62,"advance":4}},)" +
             text("12", 136, 20, REGULAR_12, "", 20) + "," +
             R"({"kind":"text","text":"\t","x":8,"baselineY":44,"width":140,"font":"700 14px DejaVu Sans","color":"#202020","leaderGlyphs":{"glyph":"-","count":20,"x":10,"advance":7,"rtl":true,"color":"#b03030"}})",
         R"("width":160,"height":60)"},
    };
    // As in Scenes, each one is rendered twice and matched against its reference picture.
    for (const auto& scene : scenes) check(scene);
}

}  // namespace
}  // namespace docx_raster
