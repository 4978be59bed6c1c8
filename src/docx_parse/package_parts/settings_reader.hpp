#pragma once
// The document settings part, reduced to the settings the engine uses.

#include <span>

#include "docx_parse/model/settings.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// `nodes` is the parsed part's top-level node list; an empty list gives the
// defaults. Never fails: odd values fall back to their defaults.
DocumentSettings read_settings_part(std::span<const platform::xml::XmlNode> nodes);

}  // namespace docx_parse
