#pragma once
// Every picture watermark of a header gets a relationship ID in that
// header's own relationships part before the header is written: a valid one
// is kept, an image relationship that already targets the media part is
// reused, otherwise one is added, making the media part from the data URL
// when the watermark has none yet.

#include <vector>

#include "docx_parse/model/header_footer.hpp"
#include "docx_parse/serializer/context.hpp"
#include "docx_parse/serializer/part_store.hpp"
#include "docx_parse/xml/relationships.hpp"

namespace docx_parse::save {

serializer::CheckResult write_watermark_media(std::vector<HeaderFooterEntry>& headers,
                                              const RelationshipMap& relationships,
                                              serializer::PartStore& store);

}  // namespace docx_parse::save
