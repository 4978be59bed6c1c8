#pragma once
// Colour attributes and `shd` elements into the model's colour and shading
// records, verbatim: no theme colour is resolved here.

#include <optional>
#include <string_view>

#include "docx_parse/model/color.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// Never absent: four missing inputs give a colour with every field absent.
ColorValue color_value_from_attrs(std::optional<std::string_view> value,
                                  std::optional<std::string_view> theme_color,
                                  std::optional<std::string_view> theme_tint,
                                  std::optional<std::string_view> theme_shade);

// Nothing for no element, or when neither colour, fill nor pattern is read.
std::optional<ShadingProperties> read_shading(const platform::xml::XmlElement* shd);

}  // namespace docx_parse
