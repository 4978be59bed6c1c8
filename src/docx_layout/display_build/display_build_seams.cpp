// The seams' neutral bodies; each leaves this file when its painter comes.

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

namespace json = platform::json;

std::string comment_author_color(std::string_view) { return "#000000"; }

void apply_comment_state(std::vector<Primitive>&, const CommentState&) {}

}  // namespace docx_layout
