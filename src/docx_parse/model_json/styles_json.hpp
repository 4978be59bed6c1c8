#pragma once
// The JSON form of the style sheet: document defaults, latent-style
// defaults, and the style definitions with a table style's conditional
// formats.

#include "docx_parse/model/styles.hpp"
#include "platform/json/record.hpp"

namespace docx_parse {

extern const platform::json::RecordCodec<DocDefaults, 2> DOC_DEFAULTS;
extern const platform::json::RecordCodec<LatentStyles, 6> LATENT_STYLES;
extern const platform::json::RecordCodec<TableStyleOverride, 6> TABLE_STYLE_OVERRIDE;
extern const platform::json::RecordCodec<StyleDefinition, 19> STYLE_DEFINITION;
extern const platform::json::RecordCodec<StyleSheet, 3> STYLE_SHEET;

}  // namespace docx_parse
