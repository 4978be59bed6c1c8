/*
 * Sorts an image reference into a registered ID, a Base64 data URL or an unreadable data URL, and
 * decodes a payload under the length cap.
 */
#include "docx_raster/images/data_url.hpp"

#include "platform/hash/base64.hpp"

namespace docx_raster {

ImageSourceRef classify_image_source(std::string_view rel_id) {
    if (!rel_id.starts_with("data:")) return {ImageSourceKind::Registered, {}};
    const auto comma = rel_id.find(',');
    if (comma == std::string_view::npos) return {ImageSourceKind::BadDataUrl, {}};
    // Only the text before the first comma must end in ";base64", so "data:image/png;base64,AAAA"
    // gives the payload AAAA.
    if (!rel_id.substr(0, comma).ends_with(";base64")) return {ImageSourceKind::BadDataUrl, {}};
    return {ImageSourceKind::DataUrl, rel_id.substr(comma + 1)};
}

std::optional<std::vector<std::uint8_t>> decode_data_url_payload(std::string_view payload) {
    if (payload.size() > MAX_DATA_URL_PAYLOAD) return std::nullopt;
    auto bytes = platform::hash::base64_decode(payload);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

}  // namespace docx_raster
