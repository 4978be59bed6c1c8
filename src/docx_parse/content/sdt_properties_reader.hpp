#pragma once
// Content-control properties: the control type, and the `w:sdtPr` and
// `w:sdtEndPr` kept whole so a save restores what the fields do not hold.

#include "docx_parse/model/sdt_properties.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

SdtProperties read_sdt_properties(const platform::xml::XmlElement* sdtPr,
                                  const platform::xml::XmlElement* sdtEndPr,
                                  const ooxml_drawingml::Theme* theme);

}  // namespace docx_parse
