#pragma once
// One text slice of a line turned into primitives: its background
// decorations, then its text, as glyph runs of registered faces when the
// build has font chains and the run is plain enough, else as one text
// primitive naming a CSS font, then its underline and strike.

#include <string>
#include <vector>

#include "docx_layout/display_build/text_slice.hpp"
#include "docx_layout/display_list/primitive.hpp"

namespace docx_layout {

// Never fails: whatever keeps the slice from glyph runs draws it as text.
void emit_text_run(std::vector<Primitive>& primitives, const TextSlice& slice);

// The chain a run's glyphs are looked up in: its family (Calibri when it has
// none) in lower case, "|", bold "1" or "0", "|", italic "1" or "0".
std::string run_chain_name(const RunAttrsIn& run);

// Whether the shaper keeps kerning on for the run at `font_size` px.
bool run_kerning_on(const RunAttrsIn& run, double font_size);

}  // namespace docx_layout
