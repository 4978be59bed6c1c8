#pragma once
// The scope argument of register_image read into the raster's image scope.

#include <expected>
#include <string>
#include <string_view>

#include "docx_raster/images/image_key.hpp"

namespace python_call_rules {

using docx_raster::ImageScope;

// The scope, matching with ASCII letters folded to lower case; otherwise the
// ValueError text.
std::expected<ImageScope, std::string> parse_image_scope(std::string_view text);

}  // namespace python_call_rules
