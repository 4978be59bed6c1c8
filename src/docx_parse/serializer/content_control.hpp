#pragma once
// Content controls: their properties, replayed from the source markup when
// the model kept it, and the inline control around its inline content.

#include <string>

#include "docx_parse/model/inline.hpp"
#include "docx_parse/model/sdt_properties.hpp"
#include "docx_parse/serializer/context.hpp"

namespace docx_parse::serializer {

// "<w:sdtPr>…</w:sdtPr>" from the structured fields, also with no child.
std::string write_sdt_properties(const SdtProperties& properties);

// The properties text of a control: its stored `w:sdtPr` checked and
// replayed, or the structured fields written. A stored markup that is empty
// stands for a control whose source properties were empty and gives an
// empty `w:sdtPr`.
WriteResult sdt_properties_text(const SdtProperties& properties);
// The stored `w:sdtEndPr` checked and replayed, or the empty text.
WriteResult sdt_end_properties_text(const SdtProperties& properties);

// The start tag `tag` of a control element or of its content element
// ("<w:sdt>", "<w:sdtContent>", "<w:sdtContent/>") with the attributes the
// control's properties kept for that element.
std::string control_tag(std::string_view tag, const SdtProperties& properties);

WriteResult write_inline_sdt(const InlineSdt& control, SerializerContext& context);

}  // namespace docx_parse::serializer
