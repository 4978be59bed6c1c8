#pragma once
// Content-control records of the display list, built from a block's
// "sdtGroups" (outermost first). The builders and the tagging of a block's
// primitives are declared with the seams; this adds the copy painters use
// when they stamp a record they built once on several primitives.

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

SdtAttrs clone_sdt_attrs(const SdtAttrs& attrs);

}  // namespace docx_layout
