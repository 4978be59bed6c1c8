// The seams' neutral bodies; each leaves this file when its painter comes.

#include "docx_layout/display_build/display_build_seams.hpp"

namespace docx_layout {

namespace json = platform::json;

}  // namespace docx_layout
