#pragma once
// The document theme. The record and its defaults live with the DrawingML
// theme code, which must not depend on the WordprocessingML reader; the model
// names them here so readers and writers see one set of types.

#include "ooxml_drawingml/theme/theme.hpp"

namespace docx_parse {

using ooxml_drawingml::ColorScheme;
using ooxml_drawingml::FontScheme;
using ooxml_drawingml::Theme;
using ooxml_drawingml::ThemeFonts;

}  // namespace docx_parse
