/*
 * Tests resolve_image, which turns an image reference into a decoded, premultiplied image. It
 * works through a DecodedImageCache shared across pages and a PageImageState for each page. Data
 * URLs are decoded from their payload, and registered ids from the bytes and digest returned by a
 * RegisteredImageFinder. Failures are cached as well, so a broken image is not decoded again. Each
 * page is charged decoded pixels and bytes against its own budget, even when the image comes from
 * the cache. The last test drives the cache directly to show least-recently-used eviction by cost.
 */
#include "docx_raster/images/image_resolver.hpp"

#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/hash/base64.hpp"

namespace docx_raster {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Used for every digest and every resolve_image call; the tests depend only on it staying the same
// throughout.
constexpr std::uint64_t KEY = 0x1234;

// rgba must hold width × height × 4 bytes, in 8-bit RGBA. The encoder's output buffer is copied
// into the vector and then freed, along with the context.
Bytes encode_png(std::uint32_t width, std::uint32_t height, const Bytes& rgba) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(context, &ihdr);
    spng_encode_image(context, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t size = 0;
    int error = 0;
    auto* buffer = static_cast<std::uint8_t*>(spng_get_png_buffer(context, &size, &error));
    Bytes png(buffer, buffer + size);
    std::free(buffer);
    spng_ctx_free(context);
    return png;
}

// The signature and a valid header claiming the size, and no pixels: enough
// to be measured, never enough to decode. `tag` (0 or 1, the interlace
// method) tells apart headers of the same size.
Bytes png_header_only(std::uint32_t width, std::uint32_t height, std::uint8_t tag = 0) {
    // The PNG signature, then the big-endian length 13 of the IHDR data that follows.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    Bytes chunk = {'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(std::uint8_t(v >> shift));
    // Bit depth 8, colour type 6 (RGBA), compression 0, filter 0, then the interlace tag; no IDAT
    // or IEND chunk follows.
    chunk.insert(chunk.end(), {8, 6, 0, 0, tag});  // the interlace byte varies the bytes
    // The PNG CRC covers the chunk type and data but not the length, and is written big-endian
    // after them.
    const auto crc = crc32(0, chunk.data(), static_cast<uInt>(chunk.size()));
    png.insert(png.end(), chunk.begin(), chunk.end());
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(std::uint8_t(crc >> shift));
    return png;
}

std::string data_url(const Bytes& bytes) {
    return "data:image/png;base64," + platform::hash::base64_encode(bytes);
}

// The lambda holds the map by reference, so the map must outlive the finder. Each hit returns the
// bytes together with their digest under KEY.
RegisteredImageFinder finder(const std::map<std::string, Bytes, std::less<>>& images) {
    return [&images](std::string_view rel_id) -> std::optional<RegisteredImage> {
        const auto it = images.find(rel_id);
        if (it == images.end()) return std::nullopt;
        return RegisteredImage{it->second, registered_image_digest(it->second, KEY)};
    };
}

TEST(ImageResolver, DataUrlDecodesOncePerPageAndPremultiplies) {
    // The second pixel, 200,100,50 at alpha 128, premultiplies to 100,50,25: 200 × 128 / 255 ≈
    // 100.4, 100 × 128 / 255 ≈ 50.2, and 50 × 128 / 255 ≈ 25.1, each rounded to nearest.
    const std::string url = data_url(encode_png(2, 1, {200, 100, 50, 255, 200, 100, 50, 128}));
    DecodedImageCache cache;
    PageImageState page;
    const auto first = resolve_image(url, nullptr, KEY, cache, page);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 2u);
    EXPECT_EQ(first->image.premultiplied_rgba(), (Bytes{200, 100, 50, 255, 100, 50, 25, 128}));
    // The same image on the same page returns the same pointer, and the page is not charged again:
    // 2 pixels for the 2 × 1 image.
    EXPECT_EQ(resolve_image(url, nullptr, KEY, cache, page), first);
    EXPECT_EQ(page.counters.decoded_pixels, 2u);
    EXPECT_EQ(cache.size(), 1u);

    // A later page takes it from the cache and is charged for it again.
    PageImageState next;
    // A fresh page is charged the same 2 pixels and the same bytes, even though nothing is decoded
    // again.
    EXPECT_EQ(resolve_image(url, nullptr, KEY, cache, next), first);
    EXPECT_EQ(next.counters.decoded_pixels, 2u);
    EXPECT_EQ(next.counters.decoded_bytes, page.counters.decoded_bytes);
}

TEST(ImageResolver, UnreadableDataUrlsAreSkipped) {
    const std::string payload = platform::hash::base64_encode(encode_png(1, 1, {0, 0, 0, 255}));
    // The four bad URLs lack ";base64", lack the comma, contain a newline, or lack padding.
    const std::string line_broken = payload.substr(0, 8) + "\n" + payload.substr(8);
    std::string unpadded = payload;
    while (unpadded.back() == '=') unpadded.pop_back();
    // Guards the fixture: if the Base64 had no trailing '=', the unpadded URL would be valid and
    // the case would prove nothing.
    ASSERT_NE(unpadded, payload) << "the fixture needs padding to remove";
    for (const std::string& url :
         {"data:image/png," + payload, "data:image/png;base64" + payload,
          "data:image/png;base64," + line_broken, "data:image/png;base64," + unpadded}) {
        // A fresh cache and page for each URL keep one remembered failure from hiding the outcome
        // of another.
        DecodedImageCache cache;
        PageImageState page;
        EXPECT_EQ(resolve_image(url, nullptr, KEY, cache, page), nullptr) << url;
    }
}

TEST(ImageResolver, RegisteredImagesAndRememberedFailures) {
    const std::map<std::string, Bytes, std::less<>> images = {
        {"rId5", encode_png(1, 1, {1, 2, 3, 255})},
        {"rId6", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
    };
    DecodedImageCache cache;
    PageImageState page;
    EXPECT_NE(resolve_image("rId5", finder(images), KEY, cache, page), nullptr);
    // rId7 is not in the map, so nothing is decoded and nothing is stored.
    EXPECT_EQ(resolve_image("rId7", finder(images), KEY, cache, page), nullptr);
    EXPECT_EQ(resolve_image("rId6", finder(images), KEY, cache, page), nullptr);
    // The second rId6 is answered from its remembered failure.
    EXPECT_EQ(resolve_image("rId6", finder(images), KEY, cache, page), nullptr);
    EXPECT_EQ(cache.size(), 2u);
    // There are two entries, rId5 and rId6's failure. A 1 × 1 RGBA image costs 4 bytes, and every
    // entry adds 128, the failed one included.
    EXPECT_EQ(cache.total_cost(), 4u + 128 + 128);

    PageImageState later;
    // A new page still reuses the stored failure and adds no entry.
    EXPECT_EQ(resolve_image("rId6", finder(images), KEY, cache, later), nullptr);
    EXPECT_EQ(cache.size(), 2u);
}

TEST(ImageResolver, OversizedImageFailsForGoodWithoutCharging) {
    const std::map<std::string, Bytes, std::less<>> images = {
        {"rId1", png_header_only(6000, 6000)}};
    DecodedImageCache cache;
    PageImageState page;
    // 6000 × 6000 = 36,000,000 pixels. The header alone rules it out, so no pixels are charged and
    // the failure is stored for every later page.
    EXPECT_EQ(resolve_image("rId1", finder(images), KEY, cache, page), nullptr);
    EXPECT_EQ(page.counters.decoded_pixels, 0u);
    ASSERT_EQ(cache.size(), 1u);
}

TEST(ImageResolver, PagePixelBudgetSkipsOnlyForThatPage) {
    // Measured but undecodable, so each is charged without 100 MB of pixels.
    const std::map<std::string, Bytes, std::less<>> images = {
        {"rId1", png_header_only(5000, 5000, 0)},
        {"rId2", png_header_only(5000, 5000, 1)},
        {"rId3", png_header_only(5000, 5001, 0)},
    };
    DecodedImageCache cache;
    PageImageState page;
    // rId1 and rId2 differ only in their interlace tag, so their bytes and digests differ and each
    // takes its own entry and charge.
    for (const char* id : {"rId1", "rId2", "rId3"})
        resolve_image(id, finder(images), KEY, cache, page);
    // 2 × 25,000,000 pixels are charged, at 8 bytes a pixel as the byte count shows. Adding rId3's
    // 25,005,000 would pass the page budget, so rId3 is skipped.
    EXPECT_EQ(page.counters.decoded_pixels, 50000000u);
    EXPECT_EQ(page.counters.decoded_bytes, 400000000u);
    EXPECT_EQ(cache.size(), 2u) << "the third was refused for the page, not remembered";

    PageImageState other;
    resolve_image("rId3", finder(images), KEY, cache, other);
    // On a fresh page rId3 fits, is charged 25,005,000 pixels, and is then stored as a failure
    // because it cannot decode.
    EXPECT_EQ(other.counters.decoded_pixels, 25005000u);
    EXPECT_EQ(cache.size(), 3u);
}

TEST(DecodedImageCache, LeastRecentlyUsedGoesFirstOncePastTheCostLimit) {
    // Three images of 90 MB each pass the 256 MiB cost limit together; the
    // cost follows the size, so no pixels are needed.
    const auto image = [] {
        // 4500 × 5000 × 4 = 90,000,000 bytes each. Two entries with 128 each (180,000,256) stay
        // under 268,435,456, and a third does not.
        return std::make_shared<const DecodedImage>(DecodedImage{4500, 5000, {}});
    };
    DecodedImageCache cache;
    cache.insert(1, image(), {});
    cache.insert(2, image(), {});
    // find refreshes entry 1, so entry 2 becomes the one evicted when 3 comes in.
    ASSERT_NE(cache.find(1), nullptr);  // now 2 is the least recently used
    cache.insert(3, image(), {});
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(cache.find(1), nullptr);
    EXPECT_EQ(cache.find(2), nullptr);
    EXPECT_NE(cache.find(3), nullptr);
    EXPECT_EQ(cache.total_cost(), 2 * (90'000'000u + 128));

    // A null image still costs 128 and fits under the limit, so nothing is evicted.
    cache.insert(4, nullptr, {});
    EXPECT_EQ(cache.total_cost(), 2 * (90'000'000u + 128) + 128);
}

}  // namespace
}  // namespace docx_raster
