#pragma once
// Field-wise merges of formatting records: a derived style's formatting laid
// over its parent's. Each merge takes an optional base and an optional
// derived value; with one of them absent the result is a copy of the other.

#include <optional>

#include "docx_parse/model/borders.hpp"
#include "docx_parse/model/color.hpp"
#include "docx_parse/model/paragraph_formatting.hpp"
#include "docx_parse/model/text_formatting.hpp"

namespace docx_parse {

std::optional<TextFormatting> merge_text_formatting(const std::optional<TextFormatting>& base,
                                                    const std::optional<TextFormatting>& derived);
std::optional<ParagraphFormatting> merge_paragraph_formatting(
    const std::optional<ParagraphFormatting>& base,
    const std::optional<ParagraphFormatting>& derived);

// The same merges in place: `base` becomes the merge of itself and
// `derived`, with no copy of what it keeps. Style resolution folds whole
// chains this way.
void merge_text_formatting_into(std::optional<TextFormatting>& base,
                                const std::optional<TextFormatting>& derived);
void merge_paragraph_formatting_into(std::optional<ParagraphFormatting>& base,
                                     const std::optional<ParagraphFormatting>& derived);

// The table-side merges: border sides and shading colours merge field by
// field instead of being replaced whole.
std::optional<Borders> merge_border_set(const std::optional<Borders>& base,
                                        const std::optional<Borders>& derived);
std::optional<BorderSpec> merge_border_spec(const std::optional<BorderSpec>& base,
                                            const std::optional<BorderSpec>& derived);
std::optional<ShadingProperties> merge_shading(const std::optional<ShadingProperties>& base,
                                               const std::optional<ShadingProperties>& derived);
std::optional<ColorValue> merge_color(const std::optional<ColorValue>& base,
                                      const std::optional<ColorValue>& derived);

// The explicit font and the theme font of one script travel together: a
// derived style naming either replaces both.
void merge_font_slot_pair(std::optional<std::string>& font, std::optional<std::string>& theme,
                          const std::optional<std::string>& derived_font,
                          const std::optional<std::string>& derived_theme);

}  // namespace docx_parse
