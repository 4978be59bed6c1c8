/*
 * Turns base64 data URLs into media bytes with a file extension, maps extensions to content types,
 * and keeps the content types part in step with new media. parse_image_data_url decodes the
 * payload and asks media_extension, which tries the declared MIME type before the bytes'
 * signature. highest_media_number reads the existing image part names. add_media_content_types
 * appends a Default for each missing extension and stores the text back only when it added one.
 */
#include "docx_parse/save/media_parts.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "docx_parse/save/attribute_scan.hpp"
#include "docx_parse/save/text_patch.hpp"
#include "platform/codec/image_codec.hpp"
#include "platform/hash/base64.hpp"

namespace docx_parse::save {

namespace {

constexpr std::string_view MEDIA_PREFIX = "word/media/";

// Compared exactly and case-sensitively with the whole MIME text. Both spellings of EMF and of WMF
// map to one extension.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> MIME_EXTENSIONS = {{
    {"image/png", "png"},
    {"image/gif", "gif"},
    {"image/bmp", "bmp"},
    {"image/jpeg", "jpeg"},
    {"image/jpg", "jpg"},
    {"image/tiff", "tiff"},
    {"image/webp", "webp"},
    {"image/svg+xml", "svg"},
    {"image/emf", "emf"},
    {"image/x-emf", "emf"},
    {"image/wmf", "wmf"},
    {"image/x-wmf", "wmf"},
}};

// The reverse direction, used for new Default entries. An extension not listed, including one that
// differs only in case, gets application/octet-stream.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> CONTENT_TYPES = {{
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"webp", "image/webp"},
    {"svg", "image/svg+xml"},
    {"wmf", "image/x-wmf"},
    {"emf", "image/x-emf"},
    {"bin", "application/octet-stream"},
}};

// Reached only when the MIME type is not in the table. A format the sniffer does not recognise, or
// one the switch does not name, yields "bin".
std::string_view signature_extension(std::string_view bytes) {
    using platform::codec::ImageFormat;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto format = platform::codec::sniff_image_format({data, bytes.size()});
    if (!format) return "bin";
    switch (*format) {
        case ImageFormat::Png:
            return "png";
        case ImageFormat::Jpeg:
            return "jpeg";
        case ImageFormat::Gif:
            return "gif";
        case ImageFormat::Bmp:
            return "bmp";
        case ImageFormat::Tiff:
            return "tiff";
        case ImageFormat::WebP:
            return "webp";
    }
    return "bin";
}

// The N of "word/media/imageN.ext", when the name has that form.
std::optional<std::uint64_t> media_image_number(std::string_view name) {
    constexpr std::string_view PREFIX = "word/media/image";
    if (!name.starts_with(PREFIX)) return std::nullopt;
    name.remove_prefix(PREFIX.size());
    std::uint64_t number = 0;
    // Digits must follow the prefix directly, and a '.' must follow the digits.
    // "word/media/image12.png" gives 12. "image.png", "image12" and "image1a.png" give nothing, as
    // does a number too large for 64 bits, which from_chars reports as an error.
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end == name.data() || end == name.data() + name.size() ||
        *end != '.')
        return std::nullopt;
    return number;
}

}  // namespace

std::expected<DataUrlImage, DocxReadError> parse_image_data_url(std::string_view url) {
    constexpr std::string_view SCHEME = "data:";
    constexpr std::string_view MARKER = ";base64,";
    const auto invalid = [] {
        return std::unexpected(serializer::save_error("invalid image data URL"));
    };
    if (!url.starts_with(SCHEME)) return invalid();
    url.remove_prefix(SCHEME.size());
    // The MIME type is everything before the first ";base64,", parameters included.
    // "data:image/png;name=a;base64,..." gives "image/png;name=a", which misses the table, so the
    // extension then comes from the bytes.
    const std::size_t marker = url.find(MARKER);
    if (marker == std::string_view::npos) return invalid();
    const std::string_view mime_type = url.substr(0, marker);
    const std::string_view payload = url.substr(marker + MARKER.size());
    if (mime_type.empty() || payload.empty()) return invalid();
    auto decoded = platform::hash::base64_decode(payload);
    if (!decoded) return std::unexpected(serializer::save_error("invalid image data URL base64"));
    DataUrlImage image;
    image.bytes.assign(reinterpret_cast<const char*>(decoded->data()), decoded->size());
    image.extension = media_extension(mime_type, image.bytes);
    return image;
}

std::string media_extension(std::string_view mime_type, std::string_view bytes) {
    // The declared type wins even when the bytes show another format.
    for (auto [type, extension] : MIME_EXTENSIONS)
        if (type == mime_type) return std::string(extension);
    return std::string(signature_extension(bytes));
}

std::string_view content_type_for_extension(std::string_view extension) {
    for (auto [known, type] : CONTENT_TYPES)
        if (known == extension) return type;
    return "application/octet-stream";
}

std::uint64_t highest_media_number(const serializer::PartStore& store) {
    std::uint64_t highest = 0;
    for (std::string_view name : store.part_names())
        if (auto number = media_image_number(name); number && *number > highest) highest = *number;
    return highest;
}

void add_media_content_types(serializer::PartStore& store,
                             const std::set<std::string, std::less<>>& extensions) {
    // Nothing is done without new extensions or without a content types part.
    if (extensions.empty()) return;
    auto text = current_part_text(store, CONTENT_TYPES_PART);
    if (!text) return;
    std::vector<std::string_view> collected;
    // Extensions come from media part names in store order. Each is kept only when the caller
    // asked for it, looked up as a string_view through the set's transparent comparator, and
    // duplicates keep their first place.
    for (std::string_view name : store.part_names()) {
        if (!name.starts_with(MEDIA_PREFIX)) continue;
        const std::size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || dot < MEDIA_PREFIX.size()) continue;
        const std::string_view extension = name.substr(dot + 1);
        if (!extensions.contains(extension)) continue;
        bool seen = false;
        for (std::string_view known : collected) seen = seen || known == extension;
        if (!seen) collected.push_back(extension);
    }
    bool changed = false;
    for (std::string_view extension : collected) {
        // An extension already present as any Extension attribute value is skipped. Each new
        // Default goes before the first "</Types>"; text lacking that tag is left unchanged.
        if (has_attribute_value(*text, "Extension", extension)) continue;
        auto inserted =
            insert_before_first(*text, "</Types>",
                                fmt::format("<Default Extension=\"{}\" ContentType=\"{}\"/>",
                                            extension, content_type_for_extension(extension)));
        if (!inserted) continue;
        *text = std::move(*inserted);
        changed = true;
    }
    if (changed) store.put_part(CONTENT_TYPES_PART, std::move(*text));
}

}  // namespace docx_parse::save
