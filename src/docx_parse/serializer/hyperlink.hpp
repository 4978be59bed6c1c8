#pragma once
// `w:hyperlink` around its content. The address outside the document is
// carried by the relationship id alone; this writer never adds relationships.

#include "docx_parse/model/inline.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

WriteResult write_hyperlink(const Hyperlink& hyperlink, SerializerContext& context);

}  // namespace docx_parse::serializer
