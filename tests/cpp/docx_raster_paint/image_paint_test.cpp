// Pictures on a page: where their bytes are found, what is skipped and
// counted instead of failing, and how they are cropped, turned, mirrored
// and faded in their box.

#include <gtest/gtest.h>

#include <zlib.h>

#include "docx_parse/package_parts/media.hpp"
#include "docx_parse/xml/zip_container.hpp"
#include "page_fixture.hpp"
#include "platform/hash/base64.hpp"
#include "support/corpus.hpp"

namespace docx_raster {
namespace {

using Pixel = std::array<std::uint8_t, 4>;
constexpr Pixel RED{255, 0, 0, 255};
constexpr Pixel GREEN{0, 255, 0, 255};
constexpr Pixel BLUE{0, 0, 255, 255};
constexpr Pixel BLACK{0, 0, 0, 255};

// Builds one image primitive as JSON. box is raw fields with no leading comma, and extra must
// begin with its own comma.
std::string image_at(std::string_view rel_id, std::string_view box, std::string_view extra = "") {
    return R"({"kind":"image","relId":")" + std::string(rel_id) + R"(",)" + std::string(box) +
           std::string(extra) + "}";
}

std::string data_url(const std::vector<std::uint8_t>& bytes) {
    return "data:image/png;base64," + platform::hash::base64_encode(bytes);
}

class ImagePaint : public RasterPage {
  protected:
    // Returns the page's skipped_images count, or all ones when render fails, so that a failed
    // render can never match an expected count.
    std::uint64_t skipped(std::string_view list) {
        auto rendered = render(list);
        EXPECT_TRUE(rendered) << rendered.error().message();
        return rendered ? rendered->skipped_images : ~std::uint64_t{0};
    }
    platform::codec::RgbaImage pixels_of(std::string_view list) {
        auto rendered = render(list);
        EXPECT_TRUE(rendered) << rendered.error().message();
        return decoded(*rendered);
    }
    // Reads one pixel in row-major order, 4 bytes each; x and y must lie inside the image.
    static Pixel at(const platform::codec::RgbaImage& image, std::uint32_t x, std::uint32_t y) {
        const std::size_t i = (std::size_t{y} * image.width + x) * 4;
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
    }
};

// A 2 × 2 red PNG built once, on first use, and shared by every test that needs a picture.
const std::vector<std::uint8_t>& small_picture() {
    static const auto png = png_picture(2, 2, [](std::uint32_t, std::uint32_t) { return RED; });
    return png;
}

TEST_F(ImagePaint, DataUrlsThatCannotBeReadAreSkippedAndCounted) {
    // A picture whose Base64 text ends in padding, for the unpadded case.
    std::string payload;
    // Widens the one-row picture until its Base64 ends in '=', because PNG lengths that are a
    // multiple of 3 encode with no padding.
    for (std::uint32_t width = 1; !payload.ends_with('='); ++width)
        payload = platform::hash::base64_encode(
            png_picture(width, 1, [](std::uint32_t, std::uint32_t) { return RED; }));
    std::string unpadded = payload;
    while (unpadded.back() == '=') unpadded.pop_back();
    ASSERT_NE(unpadded, payload);
    const std::string box = R"("x":0,"y":0,"w":10,"h":10)";
    // Only the padded ";base64," URL paints. The three broken URLs and the unregistered id are
    // each counted as skipped while the render itself still succeeds.
    EXPECT_EQ(skipped(page_list(image_at("data:image/png;base64," + unpadded, box))), 1u);
    EXPECT_EQ(skipped(page_list(image_at("data:image/png," + payload, box))), 1u);
    EXPECT_EQ(skipped(page_list(image_at("data:image/png;base64" + payload, box))), 1u);
    EXPECT_EQ(skipped(page_list(image_at("data:image/png;base64," + payload, box))), 0u);
    EXPECT_EQ(skipped(page_list(image_at("rId1", box))), 1u);  // nothing registered
}

TEST_F(ImagePaint, RegisteredImagesAreFoundInTheScopeTheyWereRegisteredFor) {
    // Files the picture under header-footer scope for the part rId1, so only a header carrying
    // rId1 finds rId5.
    register_image(ImageScope::HeaderFooter, "rId1", "rId5", small_picture());
    const std::string picture = image_at("rId5", R"("x":0,"y":0,"w":10,"h":10)");
    const std::string header =
        R"("header":{"rId":"rId1","kind":"header","y":0,"height":20,"primitives":[)" + picture +
        "]}";
    const std::string other_header =
        R"("header":{"rId":"rId2","kind":"header","y":0,"height":20,"primitives":[)" + picture +
        "]}";
    EXPECT_EQ(skipped(page_list("", header)), 0u);
    EXPECT_EQ(skipped(page_list(picture)), 1u);  // not the body's
    EXPECT_EQ(skipped(page_list("", other_header)), 1u);

    // Endnotes are filed with no owning id, and a footnote area does not find a picture filed for
    // endnotes.
    register_image(ImageScope::Endnotes, "", "rId5", small_picture());
    const std::string endnotes =
        R"("noteAreas":[{"kind":"endnote","primitives":[)" + picture + "]}]";
    const std::string footnotes =
        R"("noteAreas":[{"kind":"footnote","primitives":[)" + picture + "]}]";
    EXPECT_EQ(skipped(page_list("", endnotes)), 0u);
    EXPECT_EQ(skipped(page_list("", footnotes)), 1u);
}

TEST_F(ImagePaint, AnUndecodableImageIsRememberedAndNeverFailsThePage) {
    register_image(ImageScope::Body, "", "rId6",
                   {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g'});
    const std::string twice = image_at("rId6", R"("x":0,"y":0,"w":10,"h":10)") + "," +
                              image_at("rId6", R"("x":20,"y":0,"w":10,"h":10)");
    // Each draw of an unreadable picture counts as one skip, but the cache keeps a single
    // remembered failure across both renders.
    EXPECT_EQ(skipped(page_list(twice)), 2u);
    EXPECT_EQ(decoded_images_.size(), 1u);
    EXPECT_EQ(skipped(page_list(twice)), 2u);
    EXPECT_EQ(decoded_images_.size(), 1u);

    // Past 33,554,432 pixels: the header alone tells, nothing is decoded.
    std::vector<std::uint8_t> huge = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    // Width and height are big-endian 0x1770, that is 6000, then bit depth 8 and colour type 6:
    // 36,000,000 pixels.
    std::vector<std::uint8_t> chunk = {'I', 'H',  'D',  'R', 0, 0, 0x17, 0x70, 0,
                                       0,   0x17, 0x70, 8,   6, 0, 0,    0};  // 6000 × 6000
    const auto crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
    huge.insert(huge.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) huge.push_back(std::uint8_t(crc >> shift));
    register_image(ImageScope::Body, "", "rId7", huge);
    EXPECT_EQ(skipped(page_list(image_at("rId7", R"("x":0,"y":0,"w":10,"h":10)"))), 1u);
}

TEST_F(ImagePaint, CropShowsTheMiddleStretchedOverTheBox) {
    // Four bands of ten columns: red, green, blue, black; the crop keeps
    // the middle two.
    const auto bands = png_picture(40, 10, [](std::uint32_t x, std::uint32_t) {
        return std::array{RED, GREEN, BLUE, BLACK}[x / 10];
    });
    // Cropping a quarter from each side keeps source columns 10–29 and stretches them over 80 px.
    // Box x 0–39 is green and x 40–79 is blue, and x 100 falls outside the box on the white page.
    const auto image =
        pixels_of(page_list(image_at(data_url(bands), R"("x":0,"y":0,"w":80,"h":20)",
                                     R"(,"crop":{"top":0,"right":0.25,"bottom":0,"left":0.25})")));
    EXPECT_EQ(at(image, 10, 10), GREEN);
    EXPECT_EQ(at(image, 70, 10), BLUE);
    EXPECT_EQ(at(image, 100, 10), (Pixel{255, 255, 255, 255}));  // the box ends at 80
}

TEST_F(ImagePaint, TurnedAfterBeingMirroredAboutTheBoxCentre) {
    // Left half red, right half blue, in a box 40 × 20 centred on (30, 30).
    const auto halves =
        png_picture(20, 10, [](std::uint32_t x, std::uint32_t) { return x < 10 ? RED : BLUE; });
    // The 40 × 20 box spans x 10–50 and y 20–40. Turned 90° it covers x 20–40 and y 10–50, so (30,
    // 15) lies in the upper half and (30, 45) in the lower.
    const std::string box = R"("x":10,"y":20,"w":40,"h":20,"rotationDeg":90)";
    const auto turned = pixels_of(page_list(image_at(data_url(halves), box), "", 60, 60));
    EXPECT_EQ(at(turned, 30, 15), RED);  // a quarter turn clockwise: left goes up
    EXPECT_EQ(at(turned, 30, 45), BLUE);
    // flipH swaps the halves before the turn, so blue ends up on top.
    const auto mirrored =
        pixels_of(page_list(image_at(data_url(halves), box, R"(,"flipH":true)"), "", 60, 60));
    EXPECT_EQ(at(mirrored, 30, 15), BLUE);
    EXPECT_EQ(at(mirrored, 30, 45), RED);
}

TEST_F(ImagePaint, OpacityFadesThePictureAndItsFrame) {
    const auto black = png_picture(4, 4, [](std::uint32_t, std::uint32_t) { return BLACK; });
    // Black at opacity 0.5 over the white page gives about 128 in each channel.
    const auto image = pixels_of(
        page_list(image_at(data_url(black), R"("x":10,"y":10,"w":20,"h":20,"opacity":0.5)",
                           R"(,"border":{"width":2,"color":"#0000ff"})")));
    const Pixel grey = at(image, 20, 20);
    EXPECT_NEAR(grey[0], 128, 1);
    // The frame straddles the box's edge at x 10, drawn over the picture.
    const Pixel edge = at(image, 9, 20);
    EXPECT_NEAR(edge[0], 128, 1);
    EXPECT_EQ(edge[2], 255);
}

TEST_F(ImagePaint, EveryCorpusPictureIsPaintedOrCounted) {
    std::size_t pictures = 0;
    // Each media part of every corpus package is drawn cropped and framed. The render must succeed
    // with at most that one picture skipped, so formats it cannot read are counted rather than
    // fatal.
    for (const auto& file : testing_support::corpus_files()) {
        const std::string bytes = testing_support::file_bytes(file);
        auto entries = docx_parse::read_zip_container(bytes);
        if (!entries) continue;  // packages that do not open are the reader's concern
        const auto media = docx_parse::collect_media(*entries);
        for (const auto& [name, entry] : media.entries()) {
            if (!name.starts_with("word/")) continue;  // each entry is filed twice
            // Media entries hold Base64 text, and a part that does not decode fails the test.
            const auto payload = platform::hash::base64_decode(entry->base64);
            ASSERT_TRUE(payload) << name;
            register_image(ImageScope::Body, "", "rIdMedia", *payload);
            auto rendered = render(page_list(image_at(
                "rIdMedia", R"("x":5,"y":5,"w":60,"h":40)",
                R"(,"crop":{"top":0.1,"right":0,"bottom":0,"left":0.1},"border":{"width":1})")));
            ASSERT_TRUE(rendered) << file.filename() << " " << name << ": "
                                  << rendered.error().message();
            EXPECT_LE(rendered->skipped_images, 1u) << file.filename() << " " << name;
            ++pictures;
        }
    }
    // Ensures the corpus really supplied pictures, so the loop was not trivially empty.
    EXPECT_GT(pictures, 0u);
}

}  // namespace
}  // namespace docx_raster
