#pragma once
// Media, embedded font and diagram parts collected from the package entries,
// and the lookup of a picture's relationship in the collected media.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/media.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse {

// Every entry under word/media/ (any letter case), keyed by its stored name
// and, when it begins with "word/" exactly, also by the name without it.
MediaCollection collect_media(std::span<const PackageEntry> entries);

// The MIME type for a path's extension; "application/octet-stream" when
// unknown.
std::string media_content_type(std::string_view path);

// Never fails: an unknown Id or a missing part leaves fields absent.
ResolvedMedia resolve_media_part(std::string_view rel_id, const RelationshipMap* relationships,
                                 const MediaCollection& media);

// One stored name and its bytes; the package reader's map of XML parts.
struct NamedPart {
    std::string_view name;
    std::string_view bytes;
};

// Every part keyed by its normalised path; the bytes stay the caller's.
PackageXmlParts collect_xml_parts(std::span<const NamedPart> parts);

// Leading '/' dropped, empty and "." segments skipped, ".." pops; never
// fails and never climbs above the root.
std::string normalize_part_path(std::string_view path);

// Entries under word/fonts/ (any letter case) with their bytes in Base64.
std::vector<EmbeddedFontPart> collect_embedded_fonts(std::span<const PackageEntry> entries);

}  // namespace docx_parse
