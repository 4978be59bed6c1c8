#pragma once
// Header and footer parts, found through the main document part's
// relationships and read with the body's block reader.

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/stories/reading_context.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "docx_parse/xml/relationships.hpp"
#include "docx_parse/xml/zip_container.hpp"

namespace docx_parse {

// One record per header or footer relationship whose part exists, in
// relationship order. The first read error ends the whole read.
std::expected<HeaderFooterParts, DocxReadError> read_header_footer_parts(
    std::span<const PackageEntry> entries, const RelationshipMap& main_relationships,
    const ReadingContext& context);

// The paths of the header and footer parts that `relationships` name,
// resolved against `source_path`; refused targets are left out.
std::vector<std::string> header_footer_part_paths(std::span<const Relationship> relationships,
                                                  std::string_view source_path);

}  // namespace docx_parse
