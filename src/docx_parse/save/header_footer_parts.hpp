#pragma once
// Header and footer parts written anew from the model, and made known to
// the content types and the main part's relationships. Parts no model entry
// reaches keep their source bytes.

#include <span>
#include <string_view>

#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

// One part per entry whose relationship has the matching type and an
// internal, non-empty target.
serializer::CheckResult write_header_footer_parts(std::span<const HeaderFooterEntry> headers,
                                                  std::span<const HeaderFooterEntry> footers,
                                                  const RelationshipMap& relationships,
                                                  serializer::PartStore& store,
                                                  serializer::SerializerContext& context);

serializer::WriteResult write_header_footer_part(const HeaderFooter& story,
                                                 serializer::SerializerContext& context);

// Adds the content-type overrides and the relationships that header and
// footer relationships of the main part lack.
serializer::CheckResult register_header_footer_parts(std::span<const Relationship> relationships,
                                                     serializer::PartStore& store);

}  // namespace docx_parse::save
