#pragma once
// `w:sectPr` from a section's page setup.

#include <string>

#include "docx_parse/model/section.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

// The element, or the empty text when nothing would be written: a section
// never yields an empty `w:sectPr`.
WriteResult write_section_properties(const SectionProperties& section);

}  // namespace docx_parse::serializer
