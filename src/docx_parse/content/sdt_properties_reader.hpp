#pragma once
// Content-control properties: the control type, identity, locking and
// placeholder state, the settings of date, list, check box and gallery
// controls, the data binding, and the `w:sdtPr` and `w:sdtEndPr` kept
// whole so a save restores what the fields do not hold. Never fails.

#include <optional>
#include <string_view>
#include <vector>

#include "docx_parse/model/sdt_properties.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// `theme` serves the control's run properties only.
SdtProperties read_sdt_properties(const platform::xml::XmlElement* sdtPr,
                                  const platform::xml::XmlElement* sdtEndPr,
                                  const ooxml_drawingml::Theme* theme);

// Keeps the attributes of the control element `sdt` and of its content
// element in `properties`, as written.
void keep_control_attributes(const platform::xml::XmlElement& sdt, SdtProperties& properties);

// A property element's `w:val`, else, under another prefix, its own
// prefix's `val`.
std::optional<std::string_view> read_sdt_val(const platform::xml::XmlElement& element);

// A whole number from 0 to 4294967295, decimal or "0x" hexadecimal; a
// missing or blank text reads as 0.
std::optional<double> parse_integer_label(std::optional<std::string_view> text);

std::vector<SdtListItem> read_list_items(const platform::xml::XmlElement& list);

// `local` is "checkedState" or "uncheckedState".
std::optional<SdtCheckboxGlyph> read_checkbox_glyph(const platform::xml::XmlElement& checkbox,
                                                    std::string_view local);

}  // namespace docx_parse
