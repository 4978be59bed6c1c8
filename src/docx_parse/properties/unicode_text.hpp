#pragma once
// The little Unicode the readers need on UTF-8 text beyond white space:
// scalar decoding.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/utf8.hpp"

namespace docx_parse::properties {

using platform::next_scalar;

}  // namespace docx_parse::properties
