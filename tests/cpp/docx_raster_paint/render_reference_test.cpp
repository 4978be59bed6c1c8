// Rendered scenes compared with reference pictures in tests/data/render:
// every channel within 2, at most 0.1% of pixels beyond. With
// TDX_UPDATE_RENDER_REFS=1 the references are written instead, to be looked
// at before they are committed. A failing scene leaves its render and a
// difference picture under render-failures/ in the test's directory.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "docx_raster/paint/page_render.hpp"
#include "ooxml_text/fonts/face_key.hpp"
#include "platform/codec/image_codec.hpp"
#include "platform/codec/png_encoder.hpp"
#include "support/test_fonts.hpp"

namespace docx_raster {
namespace {

namespace fs = std::filesystem;

constexpr int CHANNEL_TOLERANCE = 2;
constexpr double PIXELS_BEYOND = 0.001;

const fs::path REFERENCES = fs::path(TDX_DATA_DIR) / "render";

struct Scene {
    const char* name;
    std::string primitives;  // the page's primitives, JSON
    const char* page = R"("width":160,"height":60)";
};

std::string page_json(const Scene& scene) {
    return std::string(R"({"pages":[{"pageIndex":0,)") + scene.page + R"(,"primitives":[)" +
           scene.primitives + "]}]}";
}

std::vector<std::uint8_t> read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class RenderReference : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto regular = testing_support::font_file(testing_support::DEJAVU_SANS);
        const auto bold = testing_support::font_file(testing_support::DEJAVU_SANS_BOLD);
        faces_[ooxml_text::make_face_key("DejaVu Sans", false, false)].push_back(
            *store_.register_face(regular));
        faces_[ooxml_text::make_face_key("DejaVu Sans", true, false)].push_back(
            *store_.register_face(bold));
    }

    // Glyph ids of the regular face for a text, as a glyph run carries them.
    std::string placed_glyphs(std::string_view text, float x, float y, float size) {
        auto shaped = store_.shape_text(0, text, size, {}, ooxml_text::TextDirection::LeftToRight,
                                        std::nullopt);
        std::string out;
        for (std::size_t i = 0; i < shaped->size(); ++i) {
            const auto& g = (*shaped)[i];
            if (i) out += ",";
            out += "{\"id\":" + std::to_string(g.glyph_id) + ",\"x\":" + std::to_string(x) +
                   ",\"y\":" + std::to_string(y + (i % 2 ? 3.0f : 0.0f)) +
                   ",\"cluster\":" + std::to_string(g.cluster) +
                   ",\"advance\":" + std::to_string(g.x_advance) + "}";
            x += g.x_advance;
        }
        return out;
    }

    void check(const Scene& scene) {
        SCOPED_TRACE(scene.name);
        auto list = docx_layout::DisplayList::deserialize(page_json(scene));
        ASSERT_TRUE(list) << list.error().message();
        const PaintResources resources{store_, faces_, {}};
        auto rendered = render_page(*list, 0, resources, outlines_, images_);
        ASSERT_TRUE(rendered) << rendered.error().message();
        const fs::path reference = REFERENCES / (std::string(scene.name) + ".png");
        const char* update = std::getenv("TDX_UPDATE_RENDER_REFS");
        if (update && std::string(update) == "1") {
            write_file(reference, rendered->png);
            return;
        }
        ASSERT_TRUE(fs::exists(reference)) << reference << " is missing; write it with "
                                           << "TDX_UPDATE_RENDER_REFS=1";
        auto expected = platform::codec::decode_image(read_file(reference), 1 << 28);
        auto actual = platform::codec::decode_image(rendered->png, 1 << 28);
        ASSERT_TRUE(expected && actual);
        ASSERT_EQ(actual->width, expected->width);
        ASSERT_EQ(actual->height, expected->height);
        std::vector<std::uint8_t> difference(actual->pixels.size(), 255);
        std::size_t beyond = 0;
        for (std::size_t i = 0; i < actual->pixels.size(); i += 4) {
            int worst = 0;
            for (std::size_t c = 0; c < 4; ++c)
                worst = std::max(
                    worst, std::abs(int(actual->pixels[i + c]) - int(expected->pixels[i + c])));
            if (worst > CHANNEL_TOLERANCE) ++beyond;
            difference[i] = 255;
            difference[i + 1] = difference[i + 2] =
                static_cast<std::uint8_t>(255 - std::min(255, worst * 8));
        }
        const std::size_t pixels = actual->pixels.size() / 4;
        if (beyond > pixels * PIXELS_BEYOND) {
            const fs::path out = fs::current_path() / "render-failures";
            write_file(out / (std::string(scene.name) + ".png"), rendered->png);
            write_file(
                out / (std::string(scene.name) + "-diff.png"),
                *platform::codec::encode_png_rgba(actual->width, actual->height, difference));
            ADD_FAILURE() << beyond << " of " << pixels << " pixels differ; see " << out;
        }
    }

    ooxml_text::FontStore store_;
    FaceMap faces_;
    GlyphOutlineCache outlines_;
    DecodedImageCache images_;
};

std::string text(const char* words, float x, float y, const char* font, const char* extra = "",
                 int width = 120) {
    return std::string(R"({"kind":"text","text":")") + words + R"(","x":)" + std::to_string(x) +
           R"(,"baselineY":)" + std::to_string(y) + R"(,"width":)" + std::to_string(width) +
           R"(,"font":")" + font + R"(, sans-serif","color":"#202020")" + extra + "}";
}

constexpr const char* REGULAR_12 = "400 12px DejaVu Sans";

TEST_F(RenderReference, Scenes) {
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
    for (const auto& scene : scenes) check(scene);
}

TEST_F(RenderReference, GlyphRuns) {
    const std::string glyphs = placed_glyphs("Glyph run", 8, 24, 16);
    check(
        {"glyph_run",
         R"({"kind":"glyphRun","fontId":0,"size":16,"color":"#803000","text":"Glyph run","glyphs":[)" +
             glyphs +
             R"(]},{"kind":"glyphRun","fontId":0,"size":16,"color":"#000080","text":"Glyph run","rotationDeg":8,"horizontalScale":120,"glyphs":[)" +
             placed_glyphs("Glyph run", 8, 50, 16) + "]}"});
}

}  // namespace
}  // namespace docx_raster
