/*
 * Collects package entries into the media map, the embedded font list and the normalised XML part
 * map, and resolves a picture's relationship ID to a media entry. Each media entry is Base64
 * encoded once and held through a shared pointer, so both keys of one entry and every picture
 * resolved to it point at the same text. Resolution tries the target rooted under word/ and as
 * written, matching names without regard to letter case.
 */
#include "docx_parse/package_parts/media.hpp"

#include <algorithm>
#include <memory>

#include "platform/core/ascii_case.hpp"
#include "platform/hash/base64.hpp"

namespace docx_parse {

namespace {

std::string_view after_last_slash(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

struct ExtensionType {
    std::string_view extension;
    std::string_view mime_type;
};
// Matched by extension without regard to case, first hit wins; jpg and jpeg, and tif and tiff,
// give the same type.
constexpr ExtensionType MEDIA_TYPES[] = {
    {"png", "image/png"},   {"jpg", "image/jpeg"},  {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},   {"bmp", "image/bmp"},   {"tif", "image/tiff"},
    {"tiff", "image/tiff"}, {"webp", "image/webp"}, {"svg", "image/svg+xml"},
    {"emf", "image/x-emf"}, {"wmf", "image/x-wmf"},
};

}  // namespace

std::string media_content_type(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A path with no dot is compared whole, so a bare name such as png still yields image/png.
    const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
    for (const auto& type : MEDIA_TYPES)
        if (platform::equals_ignoring_ascii_case(extension, type.extension))
            return std::string(type.mime_type);
    return "application/octet-stream";
}

MediaCollection collect_media(std::span<const PackageEntry> entries) {
    MediaCollection media;
    for (const PackageEntry& entry : entries) {
        // The prefix test here ignores case but the double keying below tests word/ exactly, so an
        // entry stored as Word/media/x.png is keyed only by its full name.
        if (!platform::starts_with_ignoring_ascii_case(entry.name, "word/media/")) continue;
        auto shared = std::make_shared<MediaEntry>();
        shared->path = entry.name;
        shared->filename = std::string(after_last_slash(entry.name));
        shared->mimeType = media_content_type(entry.name);
        shared->base64 = platform::hash::base64_encode(std::string_view(entry.data));
        shared->dataUrl = "data:" + shared->mimeType + ";base64," + shared->base64;
        std::shared_ptr<const MediaEntry> value = std::move(shared);
        // Pictures refer to media relative to word/ as often as from the root.
        if (entry.name.starts_with("word/")) {
            media.insert(entry.name, value);
            // substr(5) drops the five characters of word/, so word/media/x.png is also keyed as
            // media/x.png.
            media.insert(entry.name.substr(5), std::move(value));
        } else {
            media.insert(entry.name, std::move(value));
        }
    }
    return media;
}

ResolvedMedia resolve_media_part(std::string_view rel_id, const RelationshipMap* relationships,
                                 const MediaCollection& media) {
    ResolvedMedia resolved;
    if (rel_id.empty() || relationships == nullptr) return resolved;
    const Relationship* relationship = relationships->find(rel_id);
    if (relationship == nullptr) return resolved;

    const std::string_view written = relationship->target;
    std::string_view target = written;
    while (target.starts_with('/')) target.remove_prefix(1);
    const std::string rooted = "word/" + std::string(target);
    const std::string first = target.starts_with("word/") ? std::string(target) : rooted;

    resolved.filename = std::string(after_last_slash(written));
    for (std::string_view candidate : {std::string_view(first), target, std::string_view(rooted)}) {
        if (auto entry = media.find_shared_ignoring_case(candidate)) {
            // The source shares the entry's text: pictures never copy it.
            const std::string* text = entry->dataUrl.empty() ? &entry->base64 : &entry->dataUrl;
            resolved.mimeType = entry->mimeType;
            resolved.src = SharedText(std::shared_ptr<const std::string>(std::move(entry), text));
            return resolved;
        }
    }
    // With no match the filename and a MIME type from the written target remain, but no source is
    // set.
    resolved.mimeType = media_content_type(written);
    return resolved;
}

std::string normalize_part_path(std::string_view path) {
    while (path.starts_with('/')) path.remove_prefix(1);
    std::vector<std::string_view> segments;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        // Example: /a/./b/../c//d becomes a/c/d; a leading .. with nothing to pop is dropped.
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    std::string out;
    for (std::string_view segment : segments) {
        if (!out.empty()) out += '/';
        out += segment;
    }
    return out;
}

PackageXmlParts collect_xml_parts(std::span<const NamedPart> parts) {
    PackageXmlParts collected;
    for (const NamedPart& part : parts) collected.insert(normalize_part_path(part.name), part.bytes);
    return collected;
}

std::vector<EmbeddedFontPart> collect_embedded_fonts(std::span<const PackageEntry> entries) {
    std::vector<EmbeddedFontPart> fonts;
    for (const PackageEntry& entry : entries) {
        if (!platform::starts_with_ignoring_ascii_case(entry.name, "word/fonts/")) continue;
        // Font entries keep their stored name, letter case included.
        fonts.push_back({entry.name, platform::hash::base64_encode(std::string_view(entry.data))});
    }
    return fonts;
}

}  // namespace docx_parse
