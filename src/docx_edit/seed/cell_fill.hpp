#pragma once
// A table cell's fill colour resolved into one six-digit text: a theme
// colour looked up in the theme's colour scheme with its tint or shade
// applied, or a plain RGB fill passed on in upper case.

#include <cstdint>
#include <optional>
#include <string>

#include "docx_edit/seed/json_access.hpp"
#include "docx_parse/model/table_formatting.hpp"

namespace docx_edit::seed {

// Red in bits 16-23, green 8-15, blue 0-7.
using Rgb24 = std::uint32_t;

// From the formatting's JSON form or from its record.
std::optional<std::string> resolve_cell_fill(const JsonValue* formatting, const JsonValue* theme);
std::optional<std::string> resolve_cell_fill(const docx_parse::TableCellFormatting& formatting,
                                             const JsonValue* theme);

Rgb24 tint_channels(Rgb24 colour, double fraction);
Rgb24 shade_channels(Rgb24 colour, double fraction);

}  // namespace docx_edit::seed
