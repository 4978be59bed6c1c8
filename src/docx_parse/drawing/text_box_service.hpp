#pragma once
// The block reader's text-box hook: a `w:drawing` holding a text box becomes
// a shape item in place of the drawing's placeholder, its blocks read with
// the block reader's own budgets one level deeper.

#include "docx_parse/content/block_context.hpp"

namespace docx_parse::drawing {

using TextBoxBodyReader = decltype(DrawingServices::read_text_box_body);

TextBoxBodyReader text_box_body_reader();

}  // namespace docx_parse::drawing
