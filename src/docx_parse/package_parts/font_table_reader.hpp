#pragma once
// Font information: one font set of a theme's font scheme, and the font
// table part with its embedded font references. Neither reader can fail.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "docx_parse/model/font_table.hpp"
#include "docx_parse/model/theme.hpp"
#include "platform/xml/element.hpp"

namespace docx_parse {

// The children of an a:majorFont or a:minorFont element.
ThemeFonts read_theme_fonts(const platform::xml::XmlElement& font_set);

// The w:font children of the font table's root; none without a root.
std::vector<FontTableEntry> read_font_table(const platform::xml::XmlElement* root);

// Nothing for a w:font without a non-empty w:name.
std::optional<FontTableEntry> read_font_table_entry(const platform::xml::XmlElement& font);

// `local_name` is embedRegular, embedBold, embedItalic or embedBoldItalic;
// only the first such child decides.
std::optional<FontEmbedding> read_font_embedding(const platform::xml::XmlElement& font,
                                                 std::string_view local_name);

}  // namespace docx_parse
