#pragma once
// `pPr` into the model's paragraph formatting, as written: no style
// resolved, no default applied, no unit converted.

#include <optional>

#include "docx_parse/model/paragraph_formatting.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// What a style or the document defaults can carry.
std::optional<ParagraphFormatting> read_paragraph_properties(const platform::xml::XmlElement* pPr,
                                                             const ooxml_drawingml::Theme* theme);

// A paragraph's own `pPr` (or the previous one inside `pPrChange`): adds
// explicit spacing, logical indents, the frame, and the paragraph mark's run
// formatting with its text effects.
std::optional<ParagraphFormatting> read_direct_paragraph_properties(
    const platform::xml::XmlElement& pPr, const ooxml_drawingml::Theme* theme);

std::optional<TabStop> read_tab_stop(const platform::xml::XmlElement& tab);

}  // namespace docx_parse
