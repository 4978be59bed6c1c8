#pragma once
// What a text run looks like apart from its glyphs: its size and shifted
// baseline, CSS font text and colour, the text primitive of a slice drawn
// without glyph runs, and the highlight, comment, revision, underline and
// strike drawn with the text. Geometry is in fractions of the font size.

#include <optional>
#include <string>
#include <vector>

#include "docx_layout/display_build/text_slice.hpp"
#include "docx_layout/display_list/primitive.hpp"

namespace docx_layout {

// Px: the run's points at 96/72, 11 pt when it has none, 3/4 of that for
// superscript and subscript.
double effective_font_size(const RunAttrsIn& run);

// The line's baseline moved by the run's position and script.
double shifted_baseline(const RunAttrsIn& run, double baseline);

std::string run_text_color(const RunAttrsIn& run);

// "{italic }{small-caps }{700|400} {size}px {family}, sans-serif".
std::string css_font_text(const RunAttrsIn& run);

// "emboss", "imprint" or "shadow", in that order of precedence.
std::optional<std::string> text_effect_word(const RunAttrsIn& run);

// The run's own underline: from `underline` given as true or as an object.
std::optional<DecorationPrimitive> underline_decoration(const RunAttrsIn& run,
                                                        PrimitiveMetadata metadata, double x,
                                                        double shifted_baseline, double width);

// Highlight, comment range and revision tints, drawn before the text.
void push_background_decorations(std::vector<Primitive>& primitives, const TextSlice& slice,
                                 const PrimitiveMetadata& base);

// Appends the slice as one text primitive naming its CSS font.
void push_slice_text_primitive(std::vector<Primitive>& primitives, const TextSlice& slice,
                               PrimitiveMetadata&& base);

// Whether the slice draws an underline or a strike after its text.
bool has_foreground_decorations(const RunAttrsIn& run);

// Underline (the run's own, else the insertion's, else hidden text's) and
// strike, drawn after the text; the strike takes `base` itself.
void push_foreground_decorations(std::vector<Primitive>& primitives, const TextSlice& slice,
                                 PrimitiveMetadata&& base);

// The run's horizontal scale when it differs from 100 by more than rounding.
std::optional<DisplayNumber> run_horizontal_scale(const RunAttrsIn& run);

}  // namespace docx_layout
