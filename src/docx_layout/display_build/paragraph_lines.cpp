#include "docx_layout/display_build/paragraph_lines.hpp"

namespace docx_layout {

void emit_paragraph_lines(std::vector<Primitive>&, const ParagraphFragmentIn&,
                          const ParagraphBlockIn&, const std::vector<LineIn>&, const BuildContext&,
                          const ParagraphPlacement&) {}

}  // namespace docx_layout
