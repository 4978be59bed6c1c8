/*
 * Tests how an image reference is sorted and how a data-URL payload is decoded.
 * classify_image_source looks only at the text's header to decide between a registered
 * relationship id, a usable data URL with its payload, and a malformed data URL.
 * decode_data_url_payload then accepts only padded standard Base64 no longer than
 * MAX_DATA_URL_PAYLOAD.
 */
#include "docx_raster/images/data_url.hpp"

#include <gtest/gtest.h>

#include <string>

namespace docx_raster {
namespace {

TEST(DataUrl, SourcesAreClassifiedByTheirHeader) {
    struct Case {
        std::string rel_id;
        ImageSourceKind kind;
        std::string payload;
    };
    // Only the exact lower-case "data:" prefix makes a data URL, so "Data:…" and a bare "data" are
    // registered ids. After the prefix, ";base64" must come directly before the first comma, and
    // the payload is everything after that comma, so "a,b" keeps its second comma.
    const Case cases[] = {
        {"rId5", ImageSourceKind::Registered, ""},
        {"data", ImageSourceKind::Registered, ""},
        {"Data:image/png;base64,AAAA", ImageSourceKind::Registered, ""},
        {"data:image/png;base64,iVBO", ImageSourceKind::DataUrl, "iVBO"},
        {"data:;base64,", ImageSourceKind::DataUrl, ""},
        {"data:image/png;base64,a,b", ImageSourceKind::DataUrl, "a,b"},
        {"data:image/png,iVBO", ImageSourceKind::BadDataUrl, ""},
        {"data:image/png;base64", ImageSourceKind::BadDataUrl, ""},
        {"data:image/png;base64x,AAAA", ImageSourceKind::BadDataUrl, ""},
        {"data:", ImageSourceKind::BadDataUrl, ""},
    };
    for (const auto& c : cases) {
        const auto source = classify_image_source(c.rel_id);
        EXPECT_EQ(source.kind, c.kind) << c.rel_id;
        EXPECT_EQ(source.payload, c.payload) << c.rel_id;
    }
}

TEST(DataUrl, PayloadsDecodeOnlyAsStrictBase64) {
    EXPECT_EQ(decode_data_url_payload("AQID"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(decode_data_url_payload("AQ=="), (std::vector<std::uint8_t>{1}));
    EXPECT_EQ(decode_data_url_payload(""), (std::vector<std::uint8_t>{}));
    // The refused payloads lack padding or have only part of it, hold whitespace or newlines, use
    // the URL-safe alphabet, have padding in front or too much of it, or, as in "AR==", leave
    // nonzero bits after the last whole byte.
    for (std::string bad : {"AQ", "AQ=", "AQ\nID", "AQ ID", "AR==", "AQ-_", "A===", "=AQI"})
        EXPECT_FALSE(decode_data_url_payload(bad).has_value()) << bad;
}

TEST(DataUrl, OverlongPayloadIsRefusedBeforeDecoding) {
    // at_limit is the longest multiple of 4 not above the limit, and over is the shortest multiple
    // of 4 above it, so both are well-formed Base64 and only their length decides the result.
    const std::string at_limit(MAX_DATA_URL_PAYLOAD - MAX_DATA_URL_PAYLOAD % 4, 'A');
    EXPECT_TRUE(decode_data_url_payload(at_limit).has_value());
    const std::string over(MAX_DATA_URL_PAYLOAD + 1 + 4 - (MAX_DATA_URL_PAYLOAD + 1) % 4, 'A');
    EXPECT_FALSE(decode_data_url_payload(over).has_value());
    // 7 characters estimate 3 bytes, which fits three bytes for each whole four-character group.
    EXPECT_EQ(base64_estimate(7), 3u);
    EXPECT_EQ(base64_estimate(MAX_DATA_URL_PAYLOAD), 33554430u);
}

}  // namespace
}  // namespace docx_raster
