#pragma once
// An image primitive names its pixels either inline, as a Base64 data URL,
// or by the relationship ID of a registered image.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace docx_raster {

enum class ImageSourceKind : std::uint8_t {
    Registered,  // look the ID up among the registered images
    DataUrl,     // `payload` holds the Base64 text
    BadDataUrl,  // a data URL that cannot be read: the image is skipped
};

struct ImageSourceRef {
    ImageSourceKind kind = ImageSourceKind::Registered;
    std::string_view payload;  // views the caller's text
};

// Payloads longer than this are refused before any Base64 work.
inline constexpr std::size_t MAX_DATA_URL_PAYLOAD = 44739243;

ImageSourceRef classify_image_source(std::string_view rel_id);

// What decoding the payload will allocate, charged to the page first.
constexpr std::uint64_t base64_estimate(std::size_t payload_length) {
    return std::uint64_t{payload_length / 4} * 3;
}

// The payload's bytes under strict standard Base64, or nothing when it is
// too long or does not decode.
std::optional<std::vector<std::uint8_t>> decode_data_url_payload(std::string_view payload);

}  // namespace docx_raster
