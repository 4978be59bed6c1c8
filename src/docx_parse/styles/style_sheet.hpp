#pragma once
// The styles part: document defaults, latent style defaults and the w:style
// definitions, resolved along basedOn.

#include <expected>
#include <span>
#include <string_view>

#include "docx_parse/model/styles.hpp"
#include "docx_parse/xml/parse_budget.hpp"
#include "docx_parse/xml/read_error.hpp"
#include "ooxml_drawingml/theme/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// The whole part; `nodes` is its top-level node list (none gives an empty
// sheet). Fails only on the leafValues and nestingDepth limits.
std::expected<StyleSheet, DocxReadError> read_styles_part(
    std::span<const platform::xml::XmlNode> nodes, const ooxml_drawingml::Theme* theme,
    std::string_view part_name, ParseBudget& budget);

// The w:style children of the styles part's root, resolved.
std::expected<StyleMap, DocxReadError> read_styles(const platform::xml::XmlElement& root,
                                                   const ooxml_drawingml::Theme* theme,
                                                   std::string_view part_name, ParseBudget& budget);

}  // namespace docx_parse
