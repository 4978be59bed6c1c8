#pragma once
// The little Unicode the readers need on UTF-8 text beyond white space:
// scalar decoding and cutting at a scalar count.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/utf8.hpp"

namespace docx_parse::properties {

using platform::next_scalar;

// The first n scalars of the text.
std::string truncate_chars(std::string_view text, std::size_t n);

}  // namespace docx_parse::properties
