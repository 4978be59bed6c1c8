#pragma once
// The theme part: name, colour scheme and font scheme, with the defaults for
// whatever the part leaves out.

#include <optional>
#include <span>

#include "docx_parse/model/settings.hpp"
#include "docx_parse/model/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// `nodes` is the parsed part's top-level node list; an empty list gives the
// default theme. Never fails.
Theme read_theme_part(std::span<const platform::xml::XmlNode> nodes);

// Fills the empty east-Asian and complex-script typefaces of both font sets
// from their script fonts, for the languages the settings name.
void resolve_theme_font_scripts(Theme& theme, const std::optional<ThemeFontLanguages>& languages);

}  // namespace docx_parse
