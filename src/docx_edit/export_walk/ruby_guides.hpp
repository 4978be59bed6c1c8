#pragma once
// Ruby in the export. The story holds a ruby's base as text, and its guide
// (the reading printed above the base) as an attribute of that text; the
// export writes the base as text and then the guide, as the alt text of an
// unsupported inline naming w:ruby, so that a caller can draw or name it.

#include <optional>
#include <string>

#include "docx_edit/export_walk/inline_projection.hpp"
#include "docx_edit/export_walk/inline_readers.hpp"

namespace docx_edit::walk {

// The guide the attributes of a base's text carry, when they carry one.
std::optional<std::string> ruby_guide(const Attrs& attributes);

// Whether text with these attributes goes on with a base of this guide: a
// base the story cut into pieces (a comment starting inside it) gets its
// guide once, after its last piece.
bool continues_ruby(const Attrs& attributes, const std::string& guide);

// The inline of a guide, after its base, with its info diagnostic; the
// shell is the base's.
Inline ruby_guide_inline(WalkState& state, const InlineShell& shell, std::string guide);

}  // namespace docx_edit::walk
