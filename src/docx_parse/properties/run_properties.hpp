#pragma once
// `rPr` into the model's run formatting, as written: no style resolved, no
// default applied, no unit converted. Theme font references are the one
// thing resolved here, and only when a theme is given.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "docx_parse/model/text_formatting.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

std::optional<TextFormatting> read_run_properties(const platform::xml::XmlElement* rPr,
                                                  const ooxml_drawingml::Theme* theme);

// The same, plus the Word 2010 text effects; what runs, content controls
// and tracked run changes use.
std::optional<TextFormatting> read_run_properties_with_effects(const platform::xml::XmlElement* rPr,
                                                               const ooxml_drawingml::Theme* theme);

// The w:val of the first child of that name when it is one of `allowed`.
std::optional<std::string> read_choice_val(const platform::xml::XmlElement& parent,
                                           std::string_view name,
                                           std::initializer_list<std::string_view> allowed);

// The trimmed tag when each '-'-separated part is 1 to 8 ASCII letters or
// digits and the whole is at most 63 characters.
std::optional<std::string> validate_language_tag(std::optional<std::string_view> tag);

}  // namespace docx_parse
